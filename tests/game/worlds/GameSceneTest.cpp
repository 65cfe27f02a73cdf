/*
 * Drives a small world map with taps, the back key and stepped time, and checks its book button,
 * its restart button and the ways of leaving it. The fixture registers the pictures, then runMap
 * sets the new-photo flag, builds the map, puts it on the stage and clears the audio log, so a
 * test's records begin with its own actions. The flag and the page-turn animation live in shared
 * objects outside the map, so the flag has to be set again for every map built. Tests move time
 * with frames() and advance() and compare it with what the records hold.
 */
#include <gtest/gtest.h>

#include "tests/support/SceneTestSupport.h"
#include "app/AppShell.h"
#include "tests/support/RunningScene.h"
#include "engine/actions/InstantActions.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "progress/BookProgressInfo.h"
#include "scenes/GameMenu.h"
#include "worlds/GameScene.h"

using namespace engine;

namespace {

// A map reduced to what the base gives: top menu and book button.
class TestMap : public GameScene {
public:
    // A failed init ends the building before any set-up step runs. The button goes into topMenu
    // last, once the menu and the button have both had their set-up calls.
    static TestMap* create(int worldId) {
        return makeAutoreleased<TestMap>([worldId](TestMap& map) {
            if (!map.init()) return false;
            map.initialSetup();
            map.setupMenu();
            // The callback holds the map by reference and the world number by copy, so the map has
            // to be alive whenever the button fires. goToBookScene is wrapped in a Call and handed
            // to menuItemTapped instead of being called here, which leaves room for the press
            // feedback first.
            map.setupBookButton([&map, worldId](MenuItem* item) {
                map.menuItemTapped(item, Call::create([&map, worldId] { map.goToBookScene(worldId); }), true);
            });
            map.topMenu->addChild(map.bookButton);
            return true;
        });
    }
    // Counting instead of changing scene keeps the map running after a back key, so a test can
    // carry on with the same map and see whether a later key press was ignored.
    void goToMainMenu() override { ++mainMenuCalls; }
    int mainMenuCalls = 0;

protected:
    TestMap() = default;
    // The constructor is protected, so the factory template needs friendship to build a TestMap.
    // The declaration has to match that template's signature.
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);
};

class GameSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Sizes are in pixels and the stage uses two points a pixel, so 65 x 55 here is the 130 x
        // 110 button that the position test expects. A change here has to be carried over to that
        // test.
        for (const char* n : {"01", "02", "03", "04", "05", "06", "07"})
            picture(std::string("ui/book/") + n + ".png", 65, 55);
        picture("ui/close.png", 40, 40);
        picture("ui/sound-on.png", 40, 40);
        picture("ui/restart.png", 60, 30);
        picture("ui/loading-book.png", 8, 8);
        BookProgressInfo::getInstance()->setupBook();
    }

    // The flag is set before the map is created, so the button picture can already follow it. One
    // frame then runs and the log is cleared, which keeps anything played on entry out of the
    // test's counts.
    TestMap* runMap(bool newPhoto) {
        BookProgressInfo::getInstance()->setNew(newPhoto);
        TestMap* map = TestMap::create(1);
        // ASSERT_NE would not compile here, because it returns without a value and this function
        // returns a pointer. Callers therefore repeat the null check with an ASSERT of their own.
        EXPECT_NE(map, nullptr);
        if (map) run(map);
        frames(1);
        audio->clearRecords();
        return map;
    }
    // Gives an empty string when the button's image is not a sprite or has no texture, so a
    // comparison fails with a readable message instead of crashing.
    static std::string shownFrame(TestMap* map) {
        auto* sprite = dynamic_cast<Sprite*>(map->bookButtonItem()->normalImage());
        return sprite && sprite->texture() ? sprite->texture()->name() : std::string();
    }
};

TEST_F(GameSceneTest, BookButtonPictureFollowsTheNewPhotoFlagAndSitsBottomLeft) {
    struct Case {
        bool newPhoto;
        const char* picture;
    };
    for (const Case& c : {Case{false, "ui/book/01.png"}, Case{true, "ui/book/07.png"}}) {
        SCOPED_TRACE(c.picture);
        resetDirector();
        TestMap* map = runMap(c.newPhoto);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(shownFrame(map), c.picture);
        // 130 x 110 points: 50 in from both edges.
        EXPECT_EQ(map->bookButtonItem()->position(), Vec2(65 + 50, 55 + 50));
        EXPECT_EQ(map->bookButtonItem()->contentSize(), Size(130, 110));
        EXPECT_EQ(map->topMenuNode()->localZOrder(), GameScene::kTopMenuZOrder);
    }
}

TEST_F(GameSceneTest, WithoutANewPhotoTheBookButtonStaysStillAndSilent) {
    TestMap* map = runMap(false);
    ASSERT_NE(map, nullptr);
    // The animation is asked for outright, so the silence that follows comes from the flag being
    // off and not from the call being left out.
    map->animateBookButtonIfNeeded(0);
    advance(2.0);
    EXPECT_TRUE(records("effect").empty());
    // An absent cache entry shows that the page turn was not even built. This needs a cache
    // without a "book" entry left over from an earlier test.
    EXPECT_EQ(AnimationCache::shared().find("book"), nullptr);
    EXPECT_EQ(shownFrame(map), "ui/book/01.png");
}

TEST_F(GameSceneTest, NewPhotoCameraAtOnceBookSoundAtOneSecondPagesTurnAndEndOn07) {
    TestMap* map = runMap(true);
    ASSERT_NE(map, nullptr);
    const double start = now();
    map->animateBookButtonIfNeeded(0);
    frames(1);
    auto camera = records("effect", "sounds/camera.mp3");
    ASSERT_EQ(camera.size(), 1u);
    EXPECT_NEAR(camera[0].time - start, 0.0, 0.02);
    EXPECT_FLOAT_EQ(camera[0].volume, 0.7f);

    // Nine frames of 0.1 s with the third up at 0.7 s put the first at 0.5 s and the end at 1.4 s.
    // Subtracting the time already spent makes the look fall mid-frame, at 0.75 s; one more second
    // leads to 1.75 s, past the book sound and the last page.
    advance(0.75 - (now() - start));  // frame 3 of 9 is up from 0.7 s to 0.8 s
    EXPECT_EQ(shownFrame(map), "ui/book/03.png");
    advance(1.0);
    auto book = records("effect", "sounds/book.mp3");
    ASSERT_EQ(book.size(), 1u);
    EXPECT_NEAR(book[0].time - start, 1.0, 0.02);
    EXPECT_EQ(shownFrame(map), "ui/book/07.png");
    // With no action left running, 07 is the resting picture and not a frame caught in passing.
    EXPECT_EQ(map->bookButtonItem()->normalImage()->runningActionCount(), 0u);
}

TEST_F(GameSceneTest, PageTurnIsBuiltOnceWithItsNineFrames) {
    TestMap* map = runMap(true);
    ASSERT_NE(map, nullptr);
    map->animateBookButtonIfNeeded(0);
    Animation* first = AnimationCache::shared().find("book");
    ASSERT_NE(first, nullptr);
    advance(2.0);
    map->animateBookButtonIfNeeded(0);
    // Comparing the pointer, not just the frame names, shows that the second run reuses the cached
    // animation.
    EXPECT_EQ(AnimationCache::shared().find("book"), first);
    // The turn starts and ends on 07, the picture the button already shows for a new photo, so it
    // begins without a jump. Listing 06 and 07 twice holds each for 0.2 s.
    const std::vector<std::string> expected = {"ui/book/07.png", "ui/book/02.png", "ui/book/03.png",
                                               "ui/book/04.png", "ui/book/05.png", "ui/book/06.png",
                                               "ui/book/06.png", "ui/book/07.png", "ui/book/07.png"};
    EXPECT_EQ(first->frameNames(), expected);
    EXPECT_FLOAT_EQ(first->delayPerFrame(), 0.1f);
    EXPECT_EQ(AnimationCache::shared().size(), 1u);
}

TEST_F(GameSceneTest, RestartButtonSitsOneItemWidthLeftOfTheVolumeButton) {
    TestMap* map = runMap(false);
    ASSERT_NE(map, nullptr);
    MenuItemImage* restart = map->setupResetGameButton({});
    ASSERT_NE(restart, nullptr);
    // The expected centre is x = 2048 - (120 + 80) = 1848 and y = 1536 - 40 = 1496. One item width
    // further right, at 1968, is the place of the volume button.
    const float w = 120, h = 60;  // 60 x 30 pixels
    EXPECT_NEAR(restart->position().x, 2048 - (w + 2 * (w / 3)), 1e-3);
    EXPECT_NEAR(restart->position().y, 1536 - 2 * (h / 3), 1e-3);
}

TEST_F(GameSceneTest, BackKeyGoesToTheMenuExceptBehindTheBookLoadingScreen) {
    TestMap* map = runMap(false);
    ASSERT_NE(map, nullptr);
    backKey();
    EXPECT_EQ(map->mainMenuCalls, 1);

    tap(centreOf(map->bookButtonItem()));
    EXPECT_EQ(records("effect", "sounds/click.mp3").size(), 1u);
    // The press feedback (0.2 s), then the loading screen.
    while (!map->isLoadingShown() && now() < 1.0) frames(1);
    ASSERT_TRUE(map->isLoadingShown());
    const double shown = now();
    backKey();
    EXPECT_EQ(map->mainMenuCalls, 1);

    // The book's names (and pictures) are asked for as the screen goes up, and the book opens 2 s later.
    EXPECT_EQ(records("preload").size(), 20u);
    // Looks just before and just after the 2 s mark: nothing is moving at 1.95 s, and the
    // transition is on at 2.05 s. Another 1.1 s lets it finish, so the running scene is the book.
    advance(1.95 - (now() - shown));
    EXPECT_FALSE(Director::shared().isInTransition());
    advance(0.1);
    EXPECT_TRUE(Director::shared().isInTransition());
    advance(1.1);
    EXPECT_EQ(runningSceneName(), "BookScene");
}

TEST_F(GameSceneTest, CloseButtonReturnsToTheGameMenu) {
    AppShell shell;
    TestMap* map = runMap(false);
    ASSERT_NE(map, nullptr);
    MenuItem* close = nullptr;
    // The close button has no accessor, so it is found by place: an image item in the left half
    // and above y = 1000. The book button is also on the left, but at the bottom.
    for (Node* child : map->topMenuNode()->children())
        if (auto* item = dynamic_cast<MenuItemImage*>(child); item && item->position().x < 1024 && item != map->bookButtonItem())
            if (item->position().y > 1000) close = item;
    ASSERT_NE(close, nullptr);
    tap(centreOf(close));
    advance(1.5);
    EXPECT_NE(inRunningScene<GameMenu>(), nullptr);
    EXPECT_FALSE(Director::shared().isInTransition());
}

// One way out at a time: once the map shows a loading screen or has started
// leaving, a second tap on the book or the close button, or the back key,
// does nothing; the first way out is the one taken, once.
TEST_F(GameSceneTest, OnlyTheFirstWayOutIsTakenAndOnlyOnce) {
    AppShell shell;
    enum Way { Book, Close, Back };
    struct Case {
        const char* what;
        Way first, second;
        double gap;
        const char* lands;
    };
    // The gaps fall on either side of the 0.2 s press feedback: at 0.1 s the first button is still
    // being pressed, at 0.3 s its way out has begun.
    const Case cases[] = {
        {"book twice", Book, Book, 0.3, "BookScene"},
        {"book twice, the second during the first's press", Book, Book, 0.1, "BookScene"},
        {"book, then close", Book, Close, 0.3, "BookScene"},
        {"book, then close during its press", Book, Close, 0.1, "BookScene"},
        {"close, then book during its press", Close, Book, 0.1, "GameMenu"},
        {"close, then book", Close, Book, 0.3, "GameMenu"},
        {"close twice", Close, Close, 0.3, "GameMenu"},
        {"close, then back", Close, Back, 0.3, "GameMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetDirector();
        TestMap* map = runMap(false);
        ASSERT_NE(map, nullptr);
        // Leaving the map would otherwise release it; the extra reference lets mainMenuCalls be
        // read after another scene has taken over.
        RefPtr<TestMap> keep(map);
        MenuItem* close = nullptr;
        for (Node* child : map->topMenuNode()->children())
            if (auto* item = dynamic_cast<MenuItemImage*>(child); item && item != map->bookButtonItem())
                if (item->position().x < 1024 && item->position().y > 1000) close = item;
        ASSERT_NE(close, nullptr);
        // Where the buttons were: behind a loading screen they are gone.
        const Vec2 bookAt = centreOf(map->bookButtonItem());
        const Vec2 closeAt = centreOf(close);
        auto take = [&](Way way) {
            if (way == Back) backKey();
            else tap(way == Book ? bookAt : closeAt);
        };
        const double t0 = now();
        take(c.first);
        // Measured from before the first tap, so any time the tap itself takes counts towards the
        // gap.
        advance(t0 + c.gap - now());
        take(c.second);
        advance(4.0);
        EXPECT_EQ(runningSceneName(), c.lands);
        EXPECT_FALSE(Director::shared().isInTransition());
        // An upper bound, because the cases that leave by the close button need not prepare a book
        // at all.
        EXPECT_LE(records("preload").size(), 20u) << "the book was prepared twice";
        EXPECT_EQ(map->mainMenuCalls, 0);
        audio->clearRecords();
        advance(3.0);  // nothing else is on its way
        EXPECT_EQ(runningSceneName(), c.lands);
        EXPECT_FALSE(Director::shared().isInTransition());
    }
}

}  // namespace
