#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"

namespace engine {
class Call;
class Label;
class Scene;
class Sprite;
class WebView;
}  // namespace engine

// The maker's games page, laid over the running scene: a white sheet, the
// close button and the maker's logo on a top strip, and the web view below.
// Links to the app store are handed to the system instead of the web view.
class MoreGamesScene : public engine::Layer {
public:
    // A scene node holding a new page; the shell adds it over the running scene.
    static engine::Scene* createScene();
    static MoreGamesScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Close button: when the touch ends, the press feedback, then the page goes.
    void closeWebView(engine::Button* sender, engine::TouchEventType type);
    // Disabled at once, click, dip to 90 % and back, `callback`, enabled again.
    void buttonTapped(engine::Button* button, engine::Call* callback);
    void enableButton(engine::Button* button);
    void hideFromParent();
    void playClick();

    // The web view's loading filter: store links go to the system, other
    // https pages load, anything else is refused.
    bool shouldStartLoading(const std::string& url);

    // host + "/games/?id=" + bundle id + "&platform=" + platform, from the
    // running shell and its more-games host; "" when there is none.
    static std::string gamesPageUrl();
    // Whether the address is https on the app store's web host (or under it).
    static bool isStoreLink(const std::string& url);

    engine::WebView* webView() const { return webview; }
    engine::Button* closeButton() const { return close; }
    engine::Sprite* logoSprite() const { return logo; }
    // The note shown instead of a page when there is none to show, or null.
    engine::Label* unavailableNote() const { return unavailable; }

    // The page's pictures, for its preload.
    static std::vector<std::string> pictures() { return {kClosePicture, kLogoPicture, kWhalePicture}; }

    static constexpr const char* kClosePicture = "ui/close.png";
    static constexpr const char* kLogoPicture = "moregames/dovuzor.png";
    static constexpr const char* kClickSound = "sounds/click.mp3";
    static constexpr const char* kWhalePicture = "moregames/whale.png";
    static constexpr const char* kStoreHost = "play.google.com";
    static constexpr float kPressSeconds = 0.1f;
    static constexpr float kPressScale = 0.9f;

protected:
    MoreGamesScene() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    void showUnavailable();

    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    engine::Size halfSize;
    engine::WebView* webview = nullptr;  // children; owned by the tree
    engine::Button* close = nullptr;
    engine::Sprite* logo = nullptr;
    engine::Label* unavailable = nullptr;
};
