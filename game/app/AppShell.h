#pragma once

#include <string>

#include "engine/app/Application.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
struct HttpResponse;
}  // namespace engine

// The game's application object: screen and resource set-up at launch, the
// two custom-event listeners that live for the whole run, background and
// foreground, and the scene switches every scene uses to move around.
class AppShell : public engine::Application {
public:
    AppShell();
    ~AppShell() override;

    // The running application as the game's shell; null when there is none
    // (or it is not the game's).
    static AppShell* shared();

    // The picture set for a screen this many pixels high: "ipad" (half size)
    // up to 768 pixels, "ipadhd" above.
    static const char* resourceSetFor(float frameHeight);

    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
    void chooseGLContextAttributes() override;

    // Scene switches: a 1-second fade through black, except the game logo,
    // which replaces the intro at once.
    void showGameMenu();
    void showGameScenePolar();
    void showGameSceneAfrican();
    void showGameSceneHalloween();
    void showGameSceneQuiz();
    void showGameSceneMemory();
    void showGameLogo();

    // More games: the start-up check, then gate and page over the running scene.
    void loadMoreGamesUpdate();
    void moreGamesLoaded(const engine::HttpResponse* response);
    void showMoreGames();
    void showParentalControl();
    void openMoreGames();
    void hideMoreGames();

    // Sent with the more-games requests on every platform.
    std::string platform() const { return "ios"; }
    std::string bundleID() const { return "com.dovuzorgames.vovava.animals"; }

    // True from launch until the game logo has been shown once.
    bool isIntroPending() const { return introPending; }
    engine::Node* moreGamesPage() const { return moreGamesNode.get(); }

    static constexpr const char* kParentalControlEventKey = "ParentalControlEvent";
    static constexpr const char* kParentalControlMoreGamesEvent = "ParentalControlMoreGamesEvent";
    static constexpr const char* kMoreGamesNewKey = "MoreGamesNew";

private:
    bool introPending = false;
    // Held so that a page already gone with its scene is never touched again.
    engine::RefPtr<engine::Node> moreGamesNode;
};
