#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "minigames/GameMemory.h"
#include "scenes/TouchScene.h"

namespace engine {
class ScrollView;
}

// The hub: a scrolling strip of game logos over a background, and the
// more-games bubble. A tapped logo shows that game's loading screen, switches
// the music and opens the game 2 s later. Building the menu makes sure every
// progress entry exists; entering it frees what the last game left cached.
class GameMenu : public TouchScene {
public:
    static GameMenu* create();
    static engine::Scene* createScene();
    // Every picture the menu shows when it is built, for its preload.
    static std::vector<std::string> pictures();
    // The words over its logos, in the child's language, as it writes them
    // (PictureWords::kLogoTitle), in its logos' order.
    static std::vector<std::string> titles();
    // Renders its words ahead from now until its build (which then renders
    // none): the font opened, then a line, each kWordAheadInterval apart, so
    // that a late frame of several steps still does one of them. Every road
    // to the menu starts it with the menu's pictures; the build stops it.
    static void renderWordsAhead();
    static constexpr float kWordAheadInterval = 0.1f;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The back key quits, except while a game is loading.
    void androidBackAction(engine::KeyCode keyCode, engine::Event* event) override;

    void setupMenu();
    void setupMoreGames();

    // Logo handlers: only a touch that ends on the logo counts, and none
    // while a game is already loading.
    void showGameAfrican(engine::Button* sender, engine::TouchEventType type);
    void showGameMemory(engine::Button* sender, engine::TouchEventType type);
    void showGameHalloween(engine::Button* sender, engine::TouchEventType type);
    void showGamePolar(engine::Button* sender, engine::TouchEventType type);
    // No logo is bound to the quiz.
    void showGameQuiz(engine::Button* sender, engine::TouchEventType type);

    void openGamePolar();
    void openGameAfrican();
    void openGameHalloween();
    void openGameMemory();
    void openGameQuiz();
    void playBGMusic(int worldId);

    engine::ScrollView* logoStrip() const { return strip; }

    static constexpr const char* kBackground = "games/bg.png";
    static constexpr const char* kAfricanLogo = "games/african-logo.png";
    static constexpr const char* kMemoryLogo = "games/memories-logo.png";
    static constexpr const char* kHalloweenLogo = "games/halloween-logo.png";
    static constexpr const char* kPolarLogo = "games/ny-logo.png";
    static constexpr float kLogoGap = 120.0f;
    static constexpr float kLogoDrop = 100.0f;
    static constexpr float kMusicDelay = 0.5f;
    static constexpr float kOpenDelay = 1.5f;

protected:
    GameMenu() = default;
    ~GameMenu() override;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    std::vector<std::string> loadingPicturesAhead() const override;
    void forgetContent() override;
    // Loading screen now, the music 0.5 s later, the game 1.5 s after that.
    void startLoading(int musicWorld, bool bookLoading, int loadingWorld, void (GameMenu::*open)());

    engine::ScrollView* strip = nullptr;  // a child, reached by tests and dumps
    // Drawn at the memory logo's tap, so that its pictures decode behind the loading screen.
    std::optional<GameMemory::Deal> memoryDeal;
};
