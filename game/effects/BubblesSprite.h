#pragma once

#include <string>
#include <vector>

#include "effects/EffectSprite.h"

// Rising bubbles: three every 2 seconds from below the bottom edge, climbing
// about one step a frame and swaying along a sine of their height, fading out
// over the top third of the area and gone at its top.
class BubblesSprite : public EffectSprite {
public:
    // Every picture it draws (for the preload).
    static std::vector<std::string> pictures();
    static constexpr int kPictures = 9;
    static BubblesSprite* create();

    void setupEffect() override;
    void addElement(float dt) override;
    float weightedRandomElementPosition() override;
    float weightedRandomElementScale() override;
    // One step of the climb from `from`; at the top of the area the bubble goes.
    void step(engine::Sprite* bubble, engine::Vec2 from);

protected:
    BubblesSprite() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);
};
