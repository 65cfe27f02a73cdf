/*
 * Drives an AppShell frame by frame and checks what a player would see and hear: the start-up run
 * of company video, game logo and menu, the scene switches, the way to the background and back,
 * and the command line. The fixture holds one shell, and the tests step frames until an expected
 * scene or sound record appears. Checks go through shared singletons such as the Director,
 * FileUtils and Language, so what one case sets has to be put back or set again before the next.
 * The frame size and the locales must be in place before the launch, because the launch picks the
 * folders from them.
 */
#include <gtest/gtest.h>

#include "tests/support/RunningScene.h"

#include "tests/support/ShellTestSupport.h"
#include "app/AppShell.h"
#include "app/CompanyLogo.h"
#include "app/GameLogo.h"
#include <filesystem>

#include "common/Fonts.h"
#include "common/Language.h"
#include "popups/ParentalControl.h"
#include "minigames/GameMemory.h"
#include "scenes/GameMenu.h"
#include "engine/events/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/FontCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/UserDefaults.h"
#include "engine/video/VideoPlayer.h"

using namespace engine;

namespace {

// Tests either call launch() or, when something must be set on the shell first, build it
// themselves into the same member, so that TearDown clears up after both.
class AppShellTest : public ShellTest {
protected:
    // ASSERT_TRUE returns from this helper only, not from the test that called it. A declined
    // launch is recorded as a failure, but the caller's next lines still run.
    void launch() {
        // The assignment builds the new shell before it destroys the old one. A test that launches
        // twice therefore resets `shell` first, so that two shells never exist side by side.
        shell = std::make_unique<AppShell>();
        ASSERT_TRUE(shell->onLaunch());
    }
    void TearDown() override {
        // The Director is reset while the shell still exists, and the base class goes last.
        // Whatever the reset takes down can still reach the shell.
        Director::shared().reset();
        shell.reset();
        ShellTest::TearDown();
    }

    // Steps frame by frame until `done` holds; the time it held, or -1.
    template <class Pred>
    static double stepUntil(Pred done, double limit) {
        // `limit` is a time on the now() clock and not a duration, which is why callers pass sums
        // such as logoAt + 1.0. A frame is stepped before the first check, so a condition that
        // already holds is reported one frame later.
        while (now() < limit) {
            frames(1);
            if (done()) return now();
        }
        return -1;
    }

    // The scene runs and no fade is under way.
    static bool showsScene(const std::string& name) {
        return runningSceneName() == name && !Director::shared().isInTransition();
    }

    std::unique_ptr<AppShell> shell;
};

// The switch lies between 768 and 769: a frame 768 high still takes "ipad" at scale 0.5, one 769
// high takes "ipadhd" at 1.0.
TEST_F(AppShellTest, FrameHeightPicksTheResourceFolderAndContentScale) {
    struct Case {
        float height;
        const char* folder;
        float scale;
    };
    const Case cases[] = {{600, "ipad", 0.5f}, {768, "ipad", 0.5f}, {769, "ipadhd", 1.0f}, {1536, "ipadhd", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Director::shared().reset();
        Director::shared().setFrameSize({c.height * 4 / 3, c.height});
        // Two made-up paths are set so that the exact comparison below shows the launch replacing
        // the list. Had it appended its folder, three entries would remain.
        FileUtils::shared().setSearchPaths({"earlier", "paths"});
        shell.reset();
        launch();
        EXPECT_EQ(FileUtils::shared().searchPaths(), std::vector<std::string>{c.folder});
        EXPECT_FLOAT_EQ(Director::shared().contentScaleFactor(), c.scale);
        // Pictures and text are made at the scale they are shown at.
        EXPECT_FLOAT_EQ(TextureCache::shared().contentScale(), c.scale);
        EXPECT_FLOAT_EQ(FontCache::shared().contentScale(), c.scale);
        EXPECT_EQ(Director::shared().designResolution(), Size(2048, 1536));
        // The frames are all 4:3 like the design size of 2048 x 1536, so the full design height is
        // visible whatever the pixel height.
        EXPECT_FLOAT_EQ(Director::shared().visibleSize().height, 1536);
        EXPECT_NE(inRunningScene<CompanyLogo>(), nullptr);
        EXPECT_TRUE(shell->isIntroPending());
    }
}

// The first locale that is not empty decides, in the order LC_ALL, LC_MESSAGES, LANG. "C" in
// LC_ALL therefore hides the German LANG and gives English, and so does a language the game lacks,
// such as Japanese. English has no folder of its own, so its search path is the picture folder
// alone.
TEST_F(AppShellTest, TheLocalesLanguageSearchesItsOwnFolderFirst) {
    struct Case {
        std::vector<std::string> locales;  // LC_ALL, LC_MESSAGES, LANG
        float height;
        const char* language;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {{"", "", "de_DE.UTF-8"}, 768, "de", {"ipad/de", "ipad"}},
        {{"", "fr_FR.UTF-8", "de_DE.UTF-8"}, 1536, "fr", {"ipadhd/fr", "ipadhd"}},
        {{"C", "", "de_DE.UTF-8"}, 1536, "en", {"ipadhd"}},
        {{"", "", "ja_JP.UTF-8"}, 768, "en", {"ipad"}},
        {{}, 768, "en", {"ipad"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Director::shared().reset();
        Director::shared().setFrameSize({c.height * 4 / 3, c.height});
        shell = std::make_unique<AppShell>();
        // The locales have to reach the shell before onLaunch(), which chooses the language. That
        // is why this test does not use launch(), which builds and launches in one step.
        shell->setSystemLocales(c.locales);
        ASSERT_TRUE(shell->onLaunch());
        EXPECT_EQ(Language::current(), c.language);
        EXPECT_EQ(FileUtils::shared().searchPaths(), c.paths);
        shell.reset();
        // The language is global and outlives the shell. Without this line the next case or test
        // would start in the language of this one.
        Language::setCurrent(Language::kFallback);
    }
}

// A shell given its settings through a short run whose own launch declines,
// so that the test launches it afterwards on the frame it chooses.
class SettingsThenLaunchShell : public AppShell {
public:
    bool onLaunch() override { return false; }
    // The qualified call goes past the override above and runs the real launch.
    bool launchNow() { return AppShell::onLaunch(); }
};

// The first part only parses arguments, on a shell that is never launched. The second launches
// with the option "es" against a German locale and expects Spanish.
TEST_F(AppShellTest, TheLanguageOptionWinsOverTheLocaleAndTakesOnlyTheGamesLanguages) {
    AppShell game;
    auto parse = [&](std::vector<const char*> args) {
        args.insert(args.begin(), nullptr);
        return Settings::parse(static_cast<int>(args.size()), args.data(), game.commandLine());
    };
    // Upper case, a full locale name and a dashed region are all accepted, and the option keeps
    // the text as it was typed: "PT" stays "PT".
    for (const char* good : {"es", "PT", "de_AT.UTF-8", "nl-BE"}) {
        Settings::Parsed ok = parse({"--language", good});
        ASSERT_TRUE(ok.settings) << ok.message;
        EXPECT_EQ(ok.settings->option(AppShell::kLanguageOption), good);
    }
    // "C" passes as a locale, where it means English, but not as a value of the option. A refused
    // value gives no settings, exit status 2 and a message that lists the codes.
    for (const char* bad : {"xx", "C", "../de"}) {
        Settings::Parsed no = parse({"--language", bad});
        EXPECT_FALSE(no.settings) << bad;
        EXPECT_EQ(no.exitStatus, 2);
        EXPECT_NE(no.message.find("en de fr es it pt"), std::string::npos) << no.message;
    }
    EXPECT_NE(parse({"--help"}).message.find("--language CODE"), std::string::npos);
    Settings::Parsed version = parse({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.message, AppShell::versionText() + "\n");
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with the name, whatever version follows.
    EXPECT_EQ(AppShell::versionText().rfind("vovava-animals ", 0), 0u) << AppShell::versionText();

    auto runner = std::make_unique<SettingsThenLaunchShell>();
    Settings settings;
    settings.headless = true;
    settings.seed = 1;
    settings.options[AppShell::kLanguageOption] = "es";
    // Since the launch is declined here, this run only leaves the settings with the shell for
    // launchNow() to use.
    runner->run(settings);
    resetDirectorTo({1024, 768});
    runner->setSystemLocales({"", "", "de_DE.UTF-8"});
    ASSERT_TRUE(runner->launchNow());
    EXPECT_EQ(Language::current(), "es");
    EXPECT_EQ(FileUtils::shared().searchPaths(), (std::vector<std::string>{"ipad/es", "ipad"}));
    // This shell is a local variable, so TearDown does not look after it. The same order is kept
    // by hand: the Director first, then the shell, then the global language.
    Director::shared().reset();
    runner.reset();
    Language::setCurrent(Language::kFallback);
}

// The game names itself and brings its own option; the engine only parses.
TEST_F(AppShellTest, TheCommandLineKnowsTheGamesNameAndItsMoreGamesHost) {
    AppShell game;
    const CommandLine& line = game.commandLine();
    EXPECT_EQ(line.program, "vovava-animals");
    auto parse = [&](std::vector<const char*> args) {
        args.insert(args.begin(), nullptr);  // no name from the system
        return Settings::parse(static_cast<int>(args.size()), args.data(), line);
    };
    Settings::Parsed ok = parse({"--more-games-host", "https://games.example"});
    ASSERT_TRUE(ok.settings) << ok.message;
    EXPECT_EQ(ok.settings->option(AppShell::kMoreGamesHostOption), "https://games.example");

    Settings::Parsed help = parse({"--help"});
    EXPECT_NE(help.message.find("Usage: vovava-animals"), std::string::npos) << help.message;
    EXPECT_NE(help.message.find("--more-games-host URL"), std::string::npos) << help.message;
    EXPECT_NE(help.message.find("ipadhd/ and ipad/"), std::string::npos) << help.message;

    // The scheme is checked while parsing, and the error begins with the program's name so that it
    // reads well in a terminal.
    Settings::Parsed bad = parse({"--more-games-host", "ftp://games.example"});
    EXPECT_FALSE(bad.settings);
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_NE(bad.message.find("vovava-animals: --more-games-host"), std::string::npos) << bad.message;
    // The server is reached over https only; a test server on this machine may speak plain http.
    EXPECT_FALSE(parse({"--more-games-host", "http://games.example"}).settings);
    EXPECT_TRUE(parse({"--more-games-host", "http://127.0.0.1:8080"}).settings);
}

TEST_F(AppShellTest, IntroVideoThenGameLogoWithSavannahMusicThenMenu) {
    if (!haveFfmpeg()) GTEST_SKIP() << "ffmpeg is needed to make the clip";
    ASSERT_TRUE(clip("dovuzor.mp4", 0.5));
    picture("game-logo.png", 300, 200);
    launch();

    CompanyLogo* intro = inRunningScene<CompanyLogo>();
    ASSERT_NE(intro, nullptr);
    VideoPlayer* player = intro->videoPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->isVisible());
    EXPECT_EQ(player->fileName(), "dovuzor.mp4");
    // The player is as wide as the screen and twice as high, 3072 points.
    EXPECT_EQ(player->contentSize(), Size(Director::shared().visibleSize().width, 2 * 1536));
    frames(2);  // 0.01 s: the clip starts
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(player->isVisible());

    // The clip ends at 0.5 s; 0.2 s later the game logo, with no fade.
    const double logoAt = stepUntil([] { return inRunningScene<GameLogo>() != nullptr; }, 3.0);
    ASSERT_GT(logoAt, 0);
    // The small allowance is for rounding in the summed frame times. The logo may come up to 0.1 s
    // late, but not early.
    EXPECT_GE(logoAt, 0.5 + 0.2 - 1e-6);
    EXPECT_LE(logoAt, 0.5 + 0.2 + 0.1);
    EXPECT_FALSE(Director::shared().isInTransition());
    EXPECT_FALSE(shell->isIntroPending());
    EXPECT_TRUE(Sounds::getInstance()->soundOn);
    auto fx = records("effects-volume");
    ASSERT_FALSE(fx.empty());
    EXPECT_FLOAT_EQ(fx.back().volume, 0.7f);

    // The savannah music 0.5 s after the logo, at 0.45, looping.
    const double musicAt = stepUntil([this] { return !records("music").empty(); }, logoAt + 1.0);
    ASSERT_GT(musicAt, 0);
    // stepUntil() sees a change only at a frame's end, so the measured gap can be off by one
    // frame.
    EXPECT_NEAR(musicAt - logoAt, 0.5, Director::kFrameSeconds + 1e-6);
    auto music = records("music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "sounds/bg-african.mp3");
    EXPECT_TRUE(music[0].loop);
    EXPECT_FLOAT_EQ(music[0].volume, 0.45f);

    // 1.5 s after the logo the menu fades in over 1 s.
    const double fadeAt = stepUntil([] { return Director::shared().isInTransition(); }, logoAt + 3.0);
    ASSERT_GT(fadeAt, 0);
    EXPECT_NEAR(fadeAt - logoAt, 1.5, Director::kFrameSeconds + 1e-6);
    advance(1.1);
    EXPECT_TRUE(showsScene("GameMenu"));
    // The menu carries on with the music that the logo started. A second record would mean that
    // the track began again.
    EXPECT_EQ(records("music").size(), 1u);
}

TEST_F(AppShellTest, AVideoThatCannotPlayGoesOnToTheGameLogo) {
    launch();  // no clip in the assets
    const double logoAt = stepUntil([] { return inRunningScene<GameLogo>() != nullptr; }, 2.0);
    ASSERT_GT(logoAt, 0);
    // Without a clip the logo still waits for the start at 0.01 s and the 0.2 s pause, which makes
    // 0.21 s.
    EXPECT_NEAR(logoAt, 0.01 + 0.2, 3 * Director::kFrameSeconds);
}

TEST_F(AppShellTest, TheMenusWordsAreRenderedALineAtATimeBeforeEachOfItsBuildsAndTheMenuTakesThem) {
    const std::filesystem::path font = std::filesystem::path(VOVAVA_TEST_ASSETS_DIR) / "ipad" / Fonts::kGame;
    const std::filesystem::path to = assetPath(Fonts::kGame);
    std::filesystem::create_directories(to.parent_path());
    // With an error code the copy reports a missing font instead of throwing, so the assertion
    // below can say what is needed.
    std::error_code ec;
    std::filesystem::copy_file(font, to, ec);
    ASSERT_FALSE(ec) << "the game's font is needed for the words";
    launch();
    ASSERT_GT(stepUntil([] { return inRunningScene<GameLogo>() != nullptr; }, 2.0), 0);
    FontCache& fonts = FontCache::shared();
    const std::size_t lines = GameMenu::titles().size();
    // Within the logo's first second, at most one line a frame and never two
    // frames running: the font is opened first, then a line each 0.1 s.
    std::vector<double> linesAt;
    // The loop runs to second 1.0 on the clock, not for one second. `before` starts with the
    // present count, so a line rendered earlier would be missing from linesAt and the size check
    // would fail.
    for (std::size_t before = fonts.aheadCount(); now() < 1.0;) {
        frames(1);
        const std::size_t count = fonts.aheadCount();
        EXPECT_LE(count, before + 1) << "at " << now();
        if (count > before) linesAt.push_back(now());
        before = count;
    }
    ASSERT_EQ(linesAt.size(), lines);
    for (std::size_t i = 1; i < linesAt.size(); ++i)
        EXPECT_GE(linesAt[i] - linesAt[i - 1], GameMenu::kWordAheadInterval - 1e-6) << "line " << i;
    // The menu writes each of them: every line rendered ahead is taken.
    ASSERT_GT(stepUntil([] { return inRunningScene<GameMenu>() != nullptr; }, 5.0), 0);
    EXPECT_EQ(fonts.aheadCount(), 0u);

    // On the way back from a game they are rendered ahead again, under its
    // loading screen, and the menu's build takes every one.
    shell->showGameSceneMemory();
    advance(1.0);
    ASSERT_NE(inRunningScene<GameMemory>(), nullptr);
    inRunningScene<GameMemory>()->goToGameMenu();
    // The menu's build takes the lines and brings the count back to 0. Only the highest count on
    // the way shows that all of them were ready before it.
    std::size_t most = 0;
    while (inRunningScene<GameMenu>() == nullptr && now() < 30.0) {
        frames(1);
        most = std::max(most, fonts.aheadCount());
    }
    ASSERT_NE(inRunningScene<GameMenu>(), nullptr);
    EXPECT_EQ(most, lines);
    EXPECT_EQ(fonts.aheadCount(), 0u);
}

TEST_F(AppShellTest, ForegroundDuringTheVideoJumpsToTheGameLogoOnce) {
    if (!haveFfmpeg()) GTEST_SKIP() << "ffmpeg is needed to make the clip";
    ASSERT_TRUE(clip("dovuzor.mp4", 3.0));
    launch();
    advance(0.5);
    ASSERT_NE(inRunningScene<CompanyLogo>(), nullptr);
    ASSERT_TRUE(inRunningScene<CompanyLogo>()->videoPlayer()->isPlaying());

    shell->enterBackground();
    EXPECT_FALSE(Director::shared().isAnimating());
    EXPECT_EQ(records("pause").size(), 1u);
    const double pausedAt = now();
    advance(1.0);  // nothing runs in the background
    // The clock itself must stand still: advance() has no effect while the Director is not
    // animating.
    EXPECT_DOUBLE_EQ(now(), pausedAt);
    EXPECT_NE(inRunningScene<CompanyLogo>(), nullptr);

    shell->enterForeground();
    EXPECT_TRUE(Director::shared().isAnimating());
    EXPECT_FALSE(shell->isIntroPending());
    frames(1);
    // The pointer is kept so that the loop can tell this logo from a second one that would look
    // the same.
    GameLogo* logo = inRunningScene<GameLogo>();
    ASSERT_NE(logo, nullptr);
    // No second game logo from the interrupted video, no second play of it.
    for (int i = 0; i < 80; ++i) {
        frames(1);
        EXPECT_EQ(inRunningScene<CompanyLogo>(), nullptr);
        // Once the fade to the menu begins, the running scene is no longer the logo alone, so the
        // comparison has to stop here.
        if (Director::shared().isInTransition()) break;
        EXPECT_EQ(inRunningScene<GameLogo>(), logo);
    }
    advance(1.2);
    EXPECT_TRUE(showsScene("GameMenu"));
    auto music = records("music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "sounds/bg-african.mp3");
}

TEST_F(AppShellTest, ForegroundAfterTheGameLogoOnlyRestartsTheMusic) {
    launch();
    // The fade to the menu begins at about 1.71 s, so at 0.9 s the logo still stands and its music
    // has already started.
    advance(0.9);  // game logo at about 0.21 s, music 0.5 s later
    GameLogo* logo = inRunningScene<GameLogo>();
    ASSERT_NE(logo, nullptr);
    ASSERT_EQ(records("music").size(), 1u);

    shell->enterBackground();
    shell->enterForeground();
    frames(1);
    EXPECT_EQ(inRunningScene<GameLogo>(), logo);
    auto music = records("music");
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[1].file, "sounds/bg-african.mp3");
    EXPECT_FLOAT_EQ(music[1].volume, 0.45f);
}

// Enter is released first to show that not every key ends the app. The second launch repeats the
// check on the logo, which is up from about 0.21 s to 1.71 s, so 0.4 s falls inside.
TEST_F(AppShellTest, BackKeyOnEitherIntroSceneEndsTheApp) {
    launch();
    Director::shared().keyReleased(KeyCode::Enter);
    frames(1);
    EXPECT_FALSE(Director::shared().hasEnded());
    Director::shared().keyReleased(KeyCode::Back);
    frames(1);
    EXPECT_TRUE(Director::shared().hasEnded());

    Director::shared().reset();
    Director::shared().setFrameSize({1024, 768});
    shell.reset();
    launch();
    advance(0.4);
    ASSERT_NE(inRunningScene<GameLogo>(), nullptr);
    Director::shared().keyReleased(KeyCode::Back);
    frames(1);
    EXPECT_TRUE(Director::shared().hasEnded());
}

TEST_F(AppShellTest, EverySceneSwitchFadesIntoItsSceneAndTheMenuQuits) {
    launch();
    // The logo comes at about 0.21 s, the fade starts 1.5 s later and lasts 1 s, so the menu is
    // settled at about 2.71 s.
    advance(3.0);  // intro without a video, game logo, menu
    ASSERT_TRUE(showsScene("GameMenu"));
    struct Switch {
        void (AppShell::*show)();
        const char* name;
    };
    const Switch switches[] = {{&AppShell::showGameScenePolar, "GameScenePolar"},
                               {&AppShell::showGameSceneAfrican, "GameSceneAfrican"},
                               {&AppShell::showGameSceneHalloween, "GameSceneHalloween"},
                               {&AppShell::showGameSceneMemory, "GameMemory"},
                               {&AppShell::showGameSceneQuiz, "GameQuiz"}};
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        (shell.get()->*s.show)();
        frames(1);
        EXPECT_TRUE(Director::shared().isInTransition());  // a 1-second fade
        advance(1.0);
        ASSERT_TRUE(showsScene(s.name));
        // Each scene's own way back is its suite's business; the shell's is the menu.
        shell->showGameMenu();
        advance(1.1);
        ASSERT_TRUE(showsScene("GameMenu"));
        EXPECT_FALSE(Director::shared().hasEnded());
    }
    Director::shared().keyReleased(KeyCode::Back);
    frames(1);
    EXPECT_TRUE(Director::shared().hasEnded());
}

// Two steps lead to the page. The first event puts the gate over the scene and records its purpose
// under "ParentalControlEvent"; the success event opens the page only if that record still names
// More Games.
TEST_F(AppShellTest, MoreGamesEventsOpenTheGateThenThePageOverTheRunningScene) {
    launch();
    shell->hideMoreGames();  // nothing opened yet: nothing to do
    Scene* running = Director::shared().runningScene();
    const std::size_t before = running->childCount();
    EventDispatcher& events = Director::shared().eventDispatcher();

    events.dispatchCustom("ShowMoreGames");
    ASSERT_EQ(running->childCount(), before + 1);
    Node* gate = running->children().back();
    EXPECT_EQ(gate->localZOrder(), 1000);
    EXPECT_NE(dynamic_cast<ParentalControl*>(gate), nullptr);
    EXPECT_EQ(UserDefaults::shared().stringForKey("ParentalControlEvent"), "ParentalControlMoreGamesEvent");

    // Another purpose on record: success opens nothing.
    UserDefaults::shared().setStringForKey("ParentalControlEvent", "SomethingElse");
    events.dispatchCustom("ParentalControlSuccess");
    EXPECT_EQ(shell->moreGamesPage(), nullptr);

    UserDefaults::shared().setStringForKey("ParentalControlEvent", "ParentalControlMoreGamesEvent");
    events.dispatchCustom("ParentalControlSuccess");
    Node* page = shell->moreGamesPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parent(), running);
    shell->hideMoreGames();
    EXPECT_EQ(page->parent(), nullptr);
    EXPECT_EQ(shell->moreGamesPage(), nullptr);
    shell->hideMoreGames();
}

// Only the exact body "true" counts as yes. Any other body with status 200, even "TRUE" or an
// empty one, stores false, while a failed request or a 404 leaves the stored value alone.
TEST_F(AppShellTest, NewGamesAnswerIsStoredOnlyFromAnOkResponse) {
    launch();
    struct Case {
        bool succeeded;
        long status;
        const char* body;
        bool stored;  // what "MoreGamesNew" holds afterwards, starting from true
    };
    const Case cases[] = {{true, 200, "true", true},    {true, 200, "false", false}, {true, 200, "true\n", false},
                          {true, 200, "TRUE", false},   {true, 200, "", false},      {true, 404, "false", true},
                          {false, 0, "false", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Each case starts from true, so a false afterwards can only come from this answer.
        UserDefaults::shared().setBoolForKey("MoreGamesNew", true);
        HttpResponse response;
        response.succeeded = c.succeeded;
        response.statusCode = c.status;
        response.body = c.body;
        shell->moreGamesLoaded(&response);
        EXPECT_EQ(UserDefaults::shared().boolForKey("MoreGamesNew"), c.stored);
    }
    UserDefaults::shared().setBoolForKey("MoreGamesNew", true);
    // A null response is treated like a failed one, and the stored value stays.
    shell->moreGamesLoaded(nullptr);
    EXPECT_TRUE(UserDefaults::shared().boolForKey("MoreGamesNew"));
    EXPECT_EQ(shell->platform(), "ios");
    EXPECT_EQ(shell->bundleID(), "com.dovuzorgames.vovava.animals");
}

}  // namespace
