#pragma once

#include <string>
#include <vector>

#include "effects/EffectSprite.h"
#include "engine/core/Color.h"

// Falling leaves: two every 2 seconds, swinging and flipping over as they
// drift down and to the right across the area. Theme 1 tints them in autumn
// colours, theme 3 in dark Halloween colours; any other theme leaves the
// pictures' own colours. A wide area starts with leaves already on their way.
class LeavesSprite : public EffectSprite {
public:
    // Every picture it draws (for the preload).
    static std::vector<std::string> pictures();
    static constexpr int kPictures = 7;
    static LeavesSprite* create(int theme);

    void setupEffect() override;
    void addElement(float dt) override;
    float weightedRandomElementPosition() override;
    float weightedRandomElementScale() override;
    // Pre-fills a wide area.
    void onEnter() override;
    // Only pauses: the leaves stay where they are.
    void onExit() override;

    static engine::Rgb polarColor();
    static engine::Rgb halloweenColor();
    void colorElement(engine::Sprite* leaf);

protected:
    LeavesSprite() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);
};
