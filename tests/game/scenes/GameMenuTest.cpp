/*
 * Runs the game menu on the director with scratch pictures and checks its strip of logos, its
 * loading screen, its Back key handling and its words. Most tests build the menu with `runMenu`,
 * send touches at points taken from the logos, and step the game clock to see what happens at
 * which moment. Sounds are read back from the recording audio engine, and scene changes from the
 * director. Loops that build a menu in each round call `resetDirector` first, so that a scene left
 * by one case does not reach the next.
 */
#include <gtest/gtest.h>

#include "tests/support/RunningScene.h"

#include <filesystem>

#include "tests/support/SceneTestSupport.h"
#include "app/AppShell.h"
#include "common/ChildWords.h"
#include "common/Fonts.h"
#include "common/Language.h"
#include "engine/scene/Label.h"
#include "engine/resources/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "popups/MoreGames.h"
#include "progress/GameProgressInfo.h"
#include "scenes/GameMenu.h"
#include "tests/support/ScopedLanguage.h"

using namespace engine;

namespace {

// Left-to-right order on the strip. `widths`, the `logo` index in the cases and the title list all
// follow it, so a reordering must change them together.
const char* const kLogos[] = {GameMenu::kAfricanLogo, GameMenu::kMemoryLogo, GameMenu::kHalloweenLogo,
                              GameMenu::kPolarLogo};

class GameMenuTest : public SceneTest {
protected:
    void SetUp() override {
        // Comes first: `picture` writes into the scratch folder that the base creates.
        SceneTest::SetUp();
        // Logos of different widths (pixels; twice that in points), wide
        // enough together to scroll.
        const int widths[] = {150, 250, 200, 300};
        // In points the logos are 300, 500, 400 and 600 wide; with five gaps of 120 the strip is
        // 1800 + 600 = 2400 wide, more than the 2048 visible.
        for (int i = 0; i < 4; ++i) picture(kLogos[i], widths[i], 100);
        picture(GameMenu::kBackground, 64, 48);
        picture("moregames/bubble.png", 80, 80);
        for (const char* p : {"polar/ui/loading.png", "african/ui/loading.png", "halloween/ui/loading.png",
                              "ui/loading-book.png"})
            picture(p, 8, 8);
        shell = std::make_unique<AppShell>();
    }
    void TearDown() override {
        // The scenes go first, while the shell still exists. The base clean-up comes last, since
        // it also deletes the folders.
        Director::shared().reset();
        shell.reset();
        SceneTest::TearDown();
    }

    // A function that returns a value cannot use ASSERT, so a failed build is noted here and comes
    // back as null; callers check before going on. The one frame lets the new scene start running
    // before a test looks at it.
    GameMenu* runMenu() {
        GameMenu* menu = GameMenu::create();
        EXPECT_NE(menu, nullptr);
        if (menu) run(menu);
        frames(1);
        return menu;
    }
    static std::vector<Button*> logoButtons(GameMenu* menu) {
        std::vector<Button*> out;
        for (Node* child : menu->logoStrip()->innerContainer()->children())
            if (auto* b = dynamic_cast<Button*>(child)) out.push_back(b);
        return out;
    }
    // A point well inside the logo, away from the screen's centre where the
    // loading picture sits.
    static Vec2 onLogo(Button* logo) { return logo->convertToWorldSpace({30, logo->contentSize().height / 2}); }

    static bool shows(const std::string& scene) {
        return runningSceneName() == scene && !Director::shared().isInTransition();
    }

    std::unique_ptr<AppShell> shell;
};

TEST_F(GameMenuTest, StripStarts120InAndSpacesLogos120ApartWhateverTheirWidths) {
    // The game's own pictures when the build made them, else the scratch ones.
    const std::string built = VOVAVA_TEST_ASSETS_DIR;
    const bool real = std::filesystem::exists(built + "/ipad/games/ny-logo.png");
    if (real) useAssets(built);
    SCOPED_TRACE(real ? "generated pictures" : "scratch pictures");

    GameMenu* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    ScrollView* strip = menu->logoStrip();
    ASSERT_NE(strip, nullptr);
    const std::vector<Button*> logos = logoButtons(menu);
    ASSERT_EQ(logos.size(), 4u);

    // Left edge of the next logo. With the scratch pictures it runs 120, 540, 1160, 1680 and ends
    // at 2400, the full inner width, because a gap follows the last logo too.
    float x = 120;
    float widths = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kLogos[i]);
        Texture* texture = TextureCache::shared().addImage(kLogos[i]);
        ASSERT_NE(texture, nullptr);
        const float w = texture->contentSize().width;
        EXPECT_EQ(logos[i]->shownPicture(), kLogos[i]);
        // With this anchor a position means the middle of the left edge, so a logo's own width
        // does not shift its expected x.
        EXPECT_EQ(logos[i]->anchorPoint(), Vec2(0, 0.5f));
        EXPECT_FLOAT_EQ(logos[i]->position().x, x);
        EXPECT_FLOAT_EQ(logos[i]->position().y, 768 - 100);
        x += w + 120;
        widths += w;
    }
    EXPECT_FLOAT_EQ(strip->innerContainerSize().width, 120 + widths + 4 * 120);
    EXPECT_FLOAT_EQ(strip->innerContainerSize().height, 1536);
    EXPECT_EQ(strip->contentSize(), Director::shared().visibleSize());
    EXPECT_EQ(strip->direction(), ScrollView::Direction::Horizontal);
    EXPECT_FALSE(strip->isBounceEnabled());
    EXPECT_FALSE(strip->isSwallowingTouches());
}

TEST_F(GameMenuTest, BuildingWritesEveryProgressEntry) {
    // The menu is created but never run: building alone must write the entries.
    ASSERT_NE(GameMenu::create(), nullptr);
    const ValueMap progress = GameProgressInfo::getSharedGameInfo(1)->getMap();
    EXPECT_EQ(progress.size(), 47u);
    EXPECT_EQ(GameProgressInfo::getSharedGameInfo(1)->getMapInit().size(), 44u);
    for (const char* open : {"1", "21", "37"}) EXPECT_EQ(progress.at(open).asInt(), 2) << open;
    EXPECT_EQ(progress.at("2").asInt(), 1);
}

TEST_F(GameMenuTest, EachLogoShowsItsLoadingScreenStartsItsMusicAt05AndOpensItsGameAt2) {
    struct Case {
        int logo;
        const char* loading;
        const char* music;
        const char* opens;
    };
    const Case cases[] = {
        {0, "african/ui/loading.png", "sounds/bg-african.mp3", "GameSceneAfrican"},
        {1, "ui/loading-book.png", "sounds/bg-polar.mp3", "GameMemory"},
        {2, "halloween/ui/loading.png", "sounds/bg-halloween.mp3", "GameSceneHalloween"},
        {3, "polar/ui/loading.png", "sounds/bg-polar.mp3", "GameScenePolar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens);
        resetDirector();
        // Two cases expect the same polar track, so the value left by the previous round is
        // cleared first.
        Sounds::getInstance()->musicWorld = 0;
        GameMenu* menu = runMenu();
        ASSERT_NE(menu, nullptr);
        audio->clearRecords();

        tap(onLogo(logoButtons(menu)[c.logo]));
        const double tapped = now();
        ASSERT_TRUE(menu->isLoadingShown());
        ASSERT_NE(menu->loadingOverlay(), nullptr);
        auto* picture = find<Button>(menu->loadingOverlay());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->shownPicture(), c.loading);
        EXPECT_EQ(menu->loadingOverlay()->localZOrder(), TouchScene::kLoadingZOrder);
        // No click and no press effect on a logo.
        EXPECT_TRUE(records("effect").empty());

        // At 0.45 s there is no music yet; at 0.55 s there is exactly one record, which must lie
        // near 0.5.
        advance(0.45);
        EXPECT_TRUE(records("music").empty());
        advance(0.1);
        auto music = records("music");
        ASSERT_EQ(music.size(), 1u);
        EXPECT_EQ(music[0].file, c.music);
        EXPECT_NEAR(music[0].time - tapped, 0.5, 0.02);

        // 0.45 + 0.1 + 1.35 = 1.9 s after the tap, still in the menu; 0.1 s later the transition
        // runs, and 1.1 s more let it finish.
        advance(1.35);
        EXPECT_FALSE(Director::shared().isInTransition());
        advance(0.1);
        EXPECT_TRUE(Director::shared().isInTransition());
        advance(1.1);
        EXPECT_TRUE(shows(c.opens));
    }
}

TEST_F(GameMenuTest, TouchThatStartsOnALogoAndEndsElsewhereOpensNothing) {
    // Without the drag no move is sent, so the position of the lift alone must be enough to
    // cancel.
    for (bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "dragged off" : "lifted elsewhere");
        resetDirector();
        GameMenu* menu = runMenu();
        ASSERT_NE(menu, nullptr);
        audio->clearRecords();
        const Vec2 start = onLogo(logoButtons(menu)[3]);
        // The logos are centred at y 668 and the scratch ones are 200 points high, so y 100 lies
        // well below them.
        const Vec2 away{start.x, 100};
        Director::shared().touchBegan(0, start);
        frames(1);
        if (drag) {
            Director::shared().touchMoved(0, away);
            frames(1);
        }
        Director::shared().touchEnded(0, away);
        frames(1);
        // Longer than the 2 s a logo needs to open its game, so a late start would still be
        // caught.
        advance(3.0);
        EXPECT_FALSE(menu->isLoadingShown());
        EXPECT_TRUE(records("music").empty());
        EXPECT_FALSE(Director::shared().isInTransition());
        EXPECT_EQ(inRunningScene<GameMenu>(), menu);
    }
}

TEST_F(GameMenuTest, SecondLogoWhileLoadingIsIgnored) {
    GameMenu* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    audio->clearRecords();
    const auto logos = logoButtons(menu);
    tap(onLogo(logos[3]));
    // Still before the music at 0.5 s, so a second accepted tap would show as another record or as
    // the African game.
    advance(0.3);
    tap(onLogo(logos[0]));
    advance(4.0);
    auto music = records("music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "sounds/bg-polar.mp3");
    EXPECT_TRUE(shows("GameScenePolar"));
}

TEST_F(GameMenuTest, BackKeyQuitsExceptWhileAGameIsLoading) {
    for (bool loading : {true, false}) {
        SCOPED_TRACE(loading ? "loading" : "idle");
        resetDirector();
        GameMenu* menu = runMenu();
        ASSERT_NE(menu, nullptr);
        // The key comes right after the tap, while the loading picture is up and the menu is still
        // the running scene.
        if (loading) tap(onLogo(logoButtons(menu)[1]));
        backKey();
        EXPECT_EQ(Director::shared().hasEnded(), !loading);
    }
}

TEST_F(GameMenuTest, EnteringDropsUnusedPicturesAndEveryAnimation) {
    picture("stale.png", 4, 4);
    ASSERT_NE(TextureCache::shared().addImage("stale.png"), nullptr);
    AnimationCache::shared().add(Animation::createWithFiles({"stale.png"}, 0.1f, false), "book");
    // Releases what the calls above left in the pool; a pending reference could keep the stale
    // picture counted as used.
    AutoreleasePool::shared().drain();

    GameMenu* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(AnimationCache::shared().size(), 0u);
    EXPECT_EQ(TextureCache::shared().find("stale.png"), nullptr);
    // What the menu shows stays.
    EXPECT_NE(TextureCache::shared().find(GameMenu::kPolarLogo), nullptr);
}

TEST_F(GameMenuTest, MoreGamesBubbleSitsTopLeftAndRaisesShowMoreGames) {
    GameMenu* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    MoreGames* bubble = find<MoreGames>(menu);
    ASSERT_NE(bubble, nullptr);
    // 200 points in from the left and from the top: y grows upwards, so 1536 - 200 = 1336.
    EXPECT_EQ(bubble->position(), Vec2(200, 1536 - 200));
    EXPECT_FLOAT_EQ(bubble->scale(), 0.8f);
    EventCounter shown("ShowMoreGames");
    tap(centreOf(bubble->bubbleButton()));
    EXPECT_EQ(shown.count, 1);
    EXPECT_TRUE(records("effect").empty());
}

// The logos name their games, and the loading picture says it loads, in the run's language.
TEST_F(GameMenuTest, LogosAndLoadingPictureSpeakTheRunsLanguage) {
    const std::filesystem::path font = std::filesystem::path(VOVAVA_TEST_ASSETS_DIR) / "ipad" / Fonts::kGame;
    const std::filesystem::path to = std::filesystem::path(assetsDir()) / "ipad" / Fonts::kGame;
    std::filesystem::create_directories(to.parent_path());
    std::error_code ec;
    // The fixture's folder starts with scratch pictures alone, so the real font is copied in. The
    // `error_code` form reports a failure instead of throwing, and the assert below then stops the
    // test with a reason.
    std::filesystem::copy_file(font, to, ec);
    ASSERT_FALSE(ec) << "the game's font is needed for the words";
    for (const std::string& code : Language::available()) {
        SCOPED_TRACE(code);
        // Set before the menu is built, so that its titles are made in this language.
        ScopedLanguage language(code);
        const ChildWords& words = ChildWords::of(code);
        resetDirector();
        GameMenu* menu = runMenu();
        ASSERT_NE(menu, nullptr);
        const std::vector<Button*> logos = logoButtons(menu);
        ASSERT_EQ(logos.size(), 4u);
        const char* titles[] = {words.savannah, words.memory, words.halloween, words.winter};
        for (int i = 0; i < 4; ++i) {
            Label* title = find<Label>(logos[i]);
            ASSERT_NE(title, nullptr) << i;
            EXPECT_EQ(title->string(), titles[i]);
        }
        tap(onLogo(logos[3]));
        // No time is advanced after the tap: the overlay must be there within the tap's own two
        // frames.
        ASSERT_NE(menu->loadingOverlay(), nullptr);
        Label* loading = find<Label>(menu->loadingOverlay());
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->string(), words.loading);
    }
}

}  // namespace
