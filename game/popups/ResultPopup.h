#pragma once

#include "engine/core/Geometry.h"
#include "engine/ui/Button.h"
#include "popups/Popup.h"

// The result of a memory game: one to three stars that pop in one after
// another, with a cheer. Closing it raises "ResultScreenClosed".
class ResultPopup : public Popup {
public:
    static ResultPopup* create(int stars);

    void initOptions(int stars);
    void onEnter() override;
    void onExit() override;

    void showStars(float dt);
    // Box coordinates of star i; the middle one stands highest. (0, 0) past 3.
    static engine::Vec2 starsPosition(int i);
    void starSound();
    void playYay();
    void hideCongrats(engine::Button* sender, engine::TouchEventType phase);

    int stars() const { return starsCount; }

    static constexpr const char* kBoxPicture = "ui/congrats.png";
    static constexpr const char* kYaySound = "sounds/yay.mp3";
    static constexpr const char* kClosedEvent = "ResultScreenClosed";
    static constexpr float kStarsDelay = 0.5f;
    static constexpr float kFirstStarDelay = 0.1f;
    static constexpr float kStarSpacing = 0.7f;
    static constexpr float kStarPopSeconds = 0.5f;

protected:
    ResultPopup() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    using Popup::initOptions;
    int starsCount = 0;
};
