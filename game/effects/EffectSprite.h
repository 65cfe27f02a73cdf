#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

// Base of the drifting effects (snow, leaves, bubbles, flowers). The node
// itself shows nothing: every element is a sprite in one of the batch nodes,
// one batch per element picture, so an effect draws in as many batches as it
// has pictures however many elements are alive. A 2-second timer spawns the
// elements; each removes itself when its path ends.
class EffectSprite : public engine::Sprite {
public:
    // The key of the spawn timer on the node.
    static constexpr const char* kSpawnKey = "addElement";
    static constexpr float kSpawnInterval = 2.0f;
    static constexpr unsigned kSpawnRepeats = 100000;

    // One row of a scale table: rolls up to `lastRoll` (of 1..200) give a
    // divisor drawn from [low, high]; the scale is 10 / divisor.
    struct ScaleBand {
        int lastRoll;
        int low;
        int high;
    };

    void setTheme(int theme) { theme_ = theme; }
    int theme() const { return theme_; }

    // Takes the screen, builds the batches, stores the area and starts the
    // timer. Call before the node goes on the stage: the timer counts only
    // while the node is running.
    void launchEffectOnScreenWithSize(engine::Size size);
    // Stores the visible size and origin from the director.
    void initialSetup();
    void stopEffect();
    // Takes an element out of its batch, which releases it.
    void removeElement(engine::Sprite* element);

    engine::Size visibleSize() const { return visibleSize_; }
    engine::Vec2 origin() const { return origin_; }
    engine::Size areaSize() const { return areaSize_; }
    const std::vector<engine::RefPtr<engine::SpriteBatchNode>>& batches() const { return batches_; }
    // Elements alive in all batches together.
    std::size_t elementCount() const;

    void onEnter() override;
    // Snow and bubbles: leaving the stage drops every element and stops the timer.
    void onExit() override;

    virtual void launchEffect();
    virtual void setupEffect();
    virtual void addElement(float dt);
    virtual float weightedRandomElementPosition();
    virtual float weightedRandomElementScale();

protected:
    EffectSprite() = default;
    // Stops what the elements still run: their call-backs point back here.
    ~EffectSprite() override;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

    // One batch per picture, child of this node and kept in `batches`.
    void loadBatches(const std::vector<std::string>& pictures);
    // A new element showing the picture of a batch picked at random; `batch`
    // receives that batch. The element is not added anywhere yet.
    engine::Sprite* newElement(engine::SpriteBatchNode*& batch);
    // Spawns a wide area gets ahead of time when it goes on the stage: one
    // per whole screen width.
    int prefillCount() const;

    template <std::size_t N>
    static float scaleFromBands(const ScaleBand (&bands)[N]) {
        return scaleFromBands(bands, N);
    }
    static float scaleFromBands(const ScaleBand* bands, std::size_t count);
    // A whole number between two bounds cut toward zero, both included.
    static int randomBetween(float low, float high);

private:
    engine::Size visibleSize_;
    engine::Vec2 origin_;
    int theme_ = 0;
    engine::Size areaSize_;
    std::vector<engine::RefPtr<engine::SpriteBatchNode>> batches_;
};
