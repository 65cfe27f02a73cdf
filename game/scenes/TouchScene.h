#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Action;
class Button;
class Call;
class Event;
class Image;
class MenuItemImage;
class Menu;
class MenuItemSprite;
class Scene;
class Sprite;
class Texture;
class Touch;
}  // namespace engine

// The base layer of every game scene: the visible metrics, touch and back-key
// listeners forwarding to overridable operations, the close and volume
// buttons, the press feedback that clicks and blocks double taps, the loading
// overlay and a pixel hit test.
class TouchScene : public engine::Layer {
public:
    static TouchScene* create();
    static engine::Scene* createScene();

    bool init() override;
    void onEnter() override;
    // Off the stage: the listeners, then the content (forgetContent) and every child.
    void onExit() override;

    // Touches of this layer; the base claims every touch and does nothing with it.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // Measures the visible area and installs the listeners; scenes call it while they are built.
    virtual void initialSetup();
    // A key was released; scenes act on the back key.
    virtual void androidBackAction(engine::KeyCode keyCode, engine::Event* event);

    void playClick();
    // Disabled at once, click, a 0.1 s dip and back, then `callback`, then
    // enabled again. Nothing happens without a button or a callback.
    void buttonTapped(engine::Button* button, engine::Call* callback, bool pressEffect);
    void menuItemTapped(engine::MenuItem* item, engine::Call* callback, bool pressEffect);
    void enableButton(engine::Button* button);
    void enableMenuItem(engine::MenuItem* item);

    // Top-left close and top-right volume items; the caller adds them to its menu.
    engine::MenuItemImage* setupCloseButton(engine::MenuItem::Callback callback);
    engine::MenuItemImage* setupVolumeButton(engine::MenuItem::Callback callback);
    // Sound off (tag 1) -> on (tag 0) and back, with the matching picture.
    void changeVolumeSettings(engine::MenuItemSprite* item);
    // A menu at the visible origin holding both, each through the press
    // feedback: close runs `onClose` once, and not at all once the scene is
    // leaving; volume toggles the sound. The caller adds it.
    engine::Menu* setupCloseAndVolumeMenu(std::function<void()> onClose);

    // A black overlay with the world's (or the book's) loading picture fading
    // in; it takes every touch and stays until the scene is replaced.
    void showLoading(int worldId);
    void showLoadingBook();
    // The way out behind the loading screen just shown: `timeline` (the wait
    // and the opening of the next scene) runs on the overlay, and at the end of
    // this frame's step, with the overlay over the scene and no way back left,
    // the scene's own content goes: its timers and actions stop, every child
    // but the overlay leaves, touches already begun end here, and the pictures
    // it alone showed leave the caches before the next scene's arrive.
    // Without an overlay the timeline runs on the scene and the content stays.
    void leaveBehindLoading(engine::Action* timeline);
    // Whether the content has gone behind the loading screen.
    bool isContentGone() const { return contentGone; }
    // As an action's call-back: `parent` drops `node`, with clean-up.
    void removeNode(engine::Node* node, engine::Node* parent);

    // A sprite at the visible origin that repeats `texture` over the screen:
    // its rectangle runs past the picture to the next power of two. Null
    // without a texture; the caller adds it.
    engine::Sprite* tiledBackground(engine::Texture* texture) const;

    // Whether the picture is not fully transparent under `point` (node space,
    // origin bottom-left) of a node of `size` showing `image`. Points on or
    // past the picture's edges read the nearest edge pixel.
    static bool tapsOnNonTransparent(engine::Vec2 point, const engine::Image* image, engine::Size size);

    // The close and sound buttons' pictures (the sound one either way), for
    // the preload of every scene that shows them.
    static std::vector<std::string> cornerPictures();

    static constexpr const char* kBookLoadingPicture = "ui/loading-book.png";
    static constexpr int kVolumeOnTag = 0;
    static constexpr int kVolumeOffTag = 1;
    static constexpr int kLoadingZOrder = 100001;
    static constexpr const char* kClickSound = "sounds/click.mp3";

    bool isLoadingShown() const { return loadingShown; }
    // One scene change at a time: once a loading screen shows, or the scene
    // has started leaving without one, its ways out (close, book, next, back)
    // do nothing.
    bool isLeaving() const { return loadingShown || leaving; }
    engine::Node* loadingOverlay() const { return loadingLayer; }
    engine::KeyListener* backKeyListener() const { return keyListener.get(); }

protected:
    TouchScene() = default;
    ~TouchScene() override;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

    engine::Size visibleSize;
    engine::Vec2 visibleCenter;
    engine::Vec2 visibleOrigin;
    bool loadingShown = false;
    bool leaving = false;  // on its way out without a loading screen (a fade, the close button)
    engine::Node* loadingLayer = nullptr;  // a child of the scene
    engine::RefPtr<engine::KeyListener> keyListener;

    // The loading pictures of the scene's ways out, asked for once it is on
    // (after what its entry frees), so that the frame of the tap that shows
    // one decodes nothing; none by default.
    virtual std::vector<std::string> loadingPicturesAhead() const;

    // Forgets what the scene keeps of its content (pointers to children,
    // lists of nodes, listeners of its own) when the children go; each scene
    // clears its own, then its base's.
    virtual void forgetContent();

private:
    void showLoadingPicture(const std::string& picture);
    void removeKeyListener();
    void letContentGo();

    bool contentGone = false;
    // The texture cache's request count when the loading screen went up:
    // what the next scene asks for comes after it.
    std::uint64_t loadingAskedAt = 0;
};
