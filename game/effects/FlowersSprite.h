#pragma once

#include <string>
#include <vector>

#include "effects/EffectSprite.h"

// Drifting flowers: two every 2 seconds, growing from nothing and floating up
// and to the right out of the top of the area while they spin. A wide area
// starts with flowers already on their way.
class FlowersSprite : public EffectSprite {
public:
    // Every picture it draws (for the preload).
    static std::vector<std::string> pictures();
    static constexpr int kPictures = 7;
    static FlowersSprite* create();

    void setupEffect() override;
    void addElement(float dt) override;
    float weightedRandomElementPosition() override;
    float weightedRandomElementScale() override;
    // Pre-fills a wide area.
    void onEnter() override;
    // Only pauses: the flowers stay where they are.
    void onExit() override;

protected:
    FlowersSprite() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);
};
