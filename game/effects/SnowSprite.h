#pragma once

#include <string>
#include <vector>

#include "effects/EffectSprite.h"

// Falling snow: 20 to 40 flakes every 2 seconds, drifting right from above the
// screen down into the band that lies the area's height below the top edge,
// fading out on the way. Small flakes fall slower.
class SnowSprite : public EffectSprite {
public:
    // Every picture it draws (for the preload).
    static std::vector<std::string> pictures();
    static constexpr int kPictures = 6;
    static SnowSprite* create();

    void setupEffect() override;
    void addElement(float dt) override;
    float weightedRandomElementPosition() override;
    float weightedRandomElementScale() override;

protected:
    SnowSprite() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);
};
