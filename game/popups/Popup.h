#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/ColorLayer.h"

namespace engine {
class Button;
class Call;
class Event;
class Label;
class Menu;
class MenuItem;
class MenuItemSprite;
class Touch;
}  // namespace engine

// A modal window: a translucent black layer over the whole screen that
// swallows every touch, with one picture in the middle (the box) that springs
// open when the popup reaches the stage and shrinks away when it is hidden.
// Popups talk to the scenes through custom events and by leaving their parent.
class Popup : public engine::ColorLayer {
public:
    static engine::Rgba getBackgroundColor() { return engine::Rgba(0, 0, 0, 200); }

    void onEnter() override;
    void onExit() override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // Metrics and touch blocking; subclasses start their set-up with it.
    virtual void initOptions();
    // Box at scale 0; the last step of every subclass's set-up.
    virtual void initEnded();

    // The box shrinks in 0.2 s, then the popup leaves its parent. Only the
    // first call counts; from then on the popup's buttons do nothing.
    void hide();
    bool isHiding() const { return hiding; }
    // Press effect of the popup's buttons: a click and a 0.1 s dip to 90 %
    // and back, then `then`. A new press of the same item restarts it, so
    // only the last press's action runs.
    void buttonTapped(engine::MenuItem* item, engine::Call* then);
    void playClick();

    engine::Button* boxNode() const { return box; }

    // The box: `picture` at the centre, as a button (what a touch on it does
    // is the popup's choice), and on it, at its origin, the menu for its buttons.
    engine::Menu* setupBox(const std::string& picture);
    // A button of one picture whose tap runs `action` through the press effect.
    // With `onPress`, each tap asks it first: false drops the tap (no click,
    // no dip, no action).
    engine::MenuItemSprite* pressButton(const std::string& picture, std::function<void()> action,
                                        std::function<bool()> onPress = {});
    // A line of words for the parent on the box, centred across it at height
    // `y` of the box, made smaller when it would be wider than `room`.
    engine::Label* addLine(const std::string& text, float fontSize, float y, float room);
    static engine::Rgba inkColor() { return engine::Rgba(50, 49, 49, 255); }

    static constexpr float kOpenSeconds = 0.3f;
    static constexpr float kHideSeconds = 0.2f;
    static constexpr float kPressSeconds = 0.1f;
    static constexpr float kPressScale = 0.9f;
    static constexpr const char* kClickSound = "sounds/click.mp3";

protected:
    Popup() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

    // The shared factory: a colour layer of the visible size, then `setUp`.
    template <class T>
    static T* createPopup(const std::function<void(T&)>& setUp) {
        return engine::makeAutoreleased<T>([&setUp](T& popup) {
            if (!popup.initWithColor(getBackgroundColor(), engine::Director::shared().visibleSize())) return false;
            setUp(popup);
            return true;
        });
    }

    engine::Size visibleSize;
    engine::Vec2 center;
    engine::Vec2 origin;
    engine::Button* box = nullptr;  // a child; every animation runs on it

private:
    bool hiding = false;
};
