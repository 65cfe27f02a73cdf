#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

// A glowing object of the Halloween map: a base picture with a glow over it
// whose brightness wanders within a bright or a dim phase. The phase switches
// every 7-11 seconds, or at once when the base is tapped.
class GlimmerEffect : public engine::Sprite {
public:
    static constexpr const char* kChangeKey = "switchState";
    static constexpr unsigned kChangeRepeats = 100000;
    static GlimmerEffect* create(int n);
    // The pictures of glimmer `n` (for the preload).
    static std::string basePicture(int n);
    static std::string topPicture(int n);

    virtual void setupEffect(int n);

    // Starts in a random phase and starts the phase timer.
    void onEnter() override;
    // Pauses and takes both pictures away.
    void onExit() override;

    void glimHigh();
    void glimLow();
    void scheduleChange();
    void unscheduleChange();
    void switchState(float dt);
    void buttonAction(engine::Button* sender, engine::TouchEventType type);

    bool isHigh() const { return high_; }
    engine::Button* baseButton() const { return baseButton_.get(); }
    engine::Sprite* topSprite() const { return topSprite_.get(); }

protected:
    GlimmerEffect() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    // Fades the glow to a level drawn from [low, high], then draws the next one.
    void flicker(bool high, int low, int highest);

    bool high_ = false;
    // Held here as well, so nothing dangles once leaving the stage took them away.
    engine::RefPtr<engine::Button> baseButton_;
    engine::RefPtr<engine::Sprite> topSprite_;
};
