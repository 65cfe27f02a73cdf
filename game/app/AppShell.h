#pragma once

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "minigames/GameMemory.h"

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
    // which replaces the intro at once. Each scene is built once its pictures
    // are in, the scene before staying up meanwhile.
    void showGameMenu();
    void showGameScenePolar();
    void showGameSceneAfrican();
    void showGameSceneHalloween();
    // The map of the world (any other id: the polar map), as the three above.
    void showWorldMap(int worldId);
    void showGameSceneQuiz();
    // A game of a new deal, or of the deal whose pictures were asked for.
    void showGameSceneMemory();
    void showGameSceneMemory(const GameMemory::Deal& deal);
    // `atOnce`: built in this frame, its picture decoded here if it is not in yet.
    void showGameLogo(bool atOnce = false);

    // More games: the start-up check, then gate and page over the running scene.
    void loadMoreGamesUpdate();
    void moreGamesLoaded(const engine::HttpResponse* response);
    void showMoreGames();
    // The gate is laid over the scene once its pictures (and the games
    // page's) are in.
    void showParentalControl();
    void openMoreGames();
    void hideMoreGames();

    // The game's name for its save folder and in messages.
    static constexpr const char* kProgramName = "vovava-animals";
    // Scheme and host of the more-games server, from the command line.
    static constexpr const char* kMoreGamesHostOption = "--more-games-host";
    // "" when none was given: the more-games check is skipped.
    std::string moreGamesHost() const { return settings().option(kMoreGamesHostOption); }
    // The language of the animals' names; without it the system's locale decides.
    static constexpr const char* kLanguageOption = "--language";
    // What --version prints: the program and its version.
    static std::string versionText();

    // Sent with the more-games requests on every platform.
    std::string platform() const { return "ios"; }
    std::string bundleID() const { return "com.dovuzorgames.vovava.animals"; }

    // The system's locale settings, most binding first (LC_ALL, LC_MESSAGES,
    // LANG), as the start-up found them; the launch picks the language from
    // them unless the command line names one.
    void setSystemLocales(std::vector<std::string> locales) { systemLocales = std::move(locales); }

    // True from launch until the game logo has been asked for once.
    bool isIntroPending() const { return introPending; }
    engine::Node* moreGamesPage() const { return moreGamesNode.get(); }

    static constexpr const char* kParentalControlEventKey = "ParentalControlEvent";
    static constexpr const char* kParentalControlMoreGamesEvent = "ParentalControlMoreGamesEvent";
    static constexpr const char* kMoreGamesNewKey = "MoreGamesNew";

private:
    bool introPending = false;
    std::vector<std::string> systemLocales;
    // Held so that a page already gone with its scene is never touched again.
    engine::RefPtr<engine::Node> moreGamesNode;
};
