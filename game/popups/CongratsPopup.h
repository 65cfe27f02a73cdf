#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "popups/Popup.h"

class MoreGames;

// The world-completed picture of a map, with a close button and the
// more-games bubble. A tap on the picture closes it too.
class CongratsPopup : public Popup {
public:
    static CongratsPopup* create(int world);

    void initOptions(int world);
    void hideCongrats(engine::Button* sender, engine::TouchEventType phase);

    // "african/ui/congrats.png", "halloween/ui/congrats.png", else the polar one.
    static std::string pictureForWorld(int world);

    engine::MenuItem* closeItem() const { return close; }
    MoreGames* moreGames() const { return bubble; }

    static constexpr const char* kClosePicture = "lock/close.png";
    static constexpr float kBubbleScale = 0.8f;

protected:
    CongratsPopup() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    using Popup::initOptions;
    engine::MenuItem* close = nullptr;  // child of the box's menu
    MoreGames* bubble = nullptr;        // child of the popup
};
