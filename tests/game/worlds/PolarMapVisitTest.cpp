#include "PolarMapTestSupport.h"
#include "tests/support/RunningScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "popups/CongratsPopup.h"
#include "popups/RestartAlert.h"
#include "progress/BookProgressInfo.h"
#include "scenes/GameMenu.h"

namespace {

int popupsOf(GameScenePolar* map) {
    int count = 0;
    for (engine::Node* child : map->children())
        if (dynamic_cast<CongratsPopup*>(child) && child->localZOrder() == GameScenePolar::kPopupZOrder) ++count;
    return count;
}

void dispatch(const char* event) { engine::Director::shared().eventDispatcher().dispatchCustom(event); }

}  // namespace

TEST_F(PolarMapVisitTest, ALevelSolvedSinceTheLastVisitComesAliveOnceAfterOneSecond) {
    setStates(doneUpTo(3));
    setShown({4, 4, 2, 1});  // level 3 was open when the map was last built
    BookProgressInfo::getInstance()->setupBook();
    BookProgressInfo::getInstance()->setNew(true);
    GameScenePolar* map = openMap();
    const double built = now();
    // The snapshot now holds what this visit shows.
    EXPECT_EQ(polar()->getShownLevelState(3), 4);
    EXPECT_EQ(polar()->getShownLevelState(4), 2);

    advance(0.9);
    EXPECT_FALSE(animal(map, 3)->isAnimationLocked());
    EXPECT_TRUE(records("effect", "sounds/camera.mp3").empty());
    advance(0.15);
    // The long animation (random ones come at 2 s at the earliest).
    EXPECT_TRUE(animal(map, 3)->isAnimationLocked());
    EXPECT_FALSE(animal(map, 1)->isAnimationLocked());
    EXPECT_FALSE(animal(map, 2)->isAnimationLocked());
    auto camera = records("effect", "sounds/camera.mp3");
    ASSERT_EQ(camera.size(), 1u);  // the book button tells about the new photo
    EXPECT_NEAR(camera[0].time - built, 1.0, 2.0 / 60);

    // The next visit: no reveal.
    map = openMap();
    advance(1.05);
    EXPECT_FALSE(animal(map, 3)->isAnimationLocked());
}

TEST_F(PolarMapVisitTest, FinishingTheWorldCongratulatesOnceAndOffersARestartOnEveryVisit) {
    std::vector<int> all(20, GameProgressInfo::kDone);
    setStates(all);
    std::vector<int> shown(20, GameProgressInfo::kDone);
    shown[19] = GameProgressInfo::kOpen;
    setShown(shown);

    GameScenePolar* map = openMap();
    EXPECT_EQ(popupsOf(map), 1);
    EXPECT_EQ(map->topMenuNode()->childCount(), 4u);  // close, volume, restart, book

    map = openMap();
    EXPECT_EQ(popupsOf(map), 0);
    EXPECT_EQ(map->topMenuNode()->childCount(), 4u);

    map->showRestartAlert();
    bool alert = false;
    for (engine::Node* child : map->children())
        alert = alert || (dynamic_cast<RestartAlert*>(child) && child->localZOrder() == GameScenePolar::kPopupZOrder);
    EXPECT_TRUE(alert);
}

TEST_F(PolarMapVisitTest, ConfirmingTheRestartResetsTheWorldAndOpensAFreshMap) {
    std::vector<int> all(20, GameProgressInfo::kDone);
    setStates(all);
    setShown(all);
    GameProgressInfo::getSharedGameInfo(2)->setLevelDone(1);  // another world's progress stays
    polar()->saveMapOffset(-2000);
    GameScenePolar* old = openMap();
    ASSERT_NE(old->restartListener(), nullptr);

    dispatch("RestartGameConfirmation");
    EXPECT_EQ(polar()->getLevelState(1), 2);
    for (int level = 2; level <= 20; ++level) EXPECT_EQ(polar()->getLevelState(level), 1) << level;
    EXPECT_FLOAT_EQ(polar()->getMapOffset(), 0.0f);
    EXPECT_EQ(GameProgressInfo::getSharedGameInfo(2)->getLevelState(1), 4);

    advance(1.1);
    auto* fresh = inRunningScene<GameScenePolar>();
    ASSERT_NE(fresh, nullptr);
    auto* arrow = dynamic_cast<engine::Button*>(marker(fresh, 1));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->shownPicture(), "ui/arrow.png");
    EXPECT_EQ(fresh->topMenuNode()->childCount(), 3u);  // no restart any more
    EXPECT_EQ(popupsOf(fresh), 0);
}

TEST_F(PolarMapVisitTest, RandomAnimationsOnlyStirAnimalsInView) {
    std::vector<int> all(20, GameProgressInfo::kDone);
    setStates(all);
    setShown(all);
    GameScenePolar* map = openMap();
    map->mapView()->setInnerPosition({0, 0});
    ASSERT_TRUE(map->isLevelItemVisible(animal(map, 1)));
    ASSERT_FALSE(map->isLevelItemVisible(animal(map, 20)));

    // Every solved animal's turn comes within 2-6 s.
    bool firstStirred = false, lastStirred = false;
    for (int i = 0; i < 7 * 60; ++i) {
        frames(1);
        firstStirred = firstStirred || animal(map, 1)->isAnimationLocked();
        lastStirred = lastStirred || animal(map, 20)->isAnimationLocked();
    }
    EXPECT_TRUE(firstStirred);
    EXPECT_FALSE(lastStirred);

    advance(10);  // whatever runs has ended
    map->showRandomAnimation(animal(map, 20));
    EXPECT_FALSE(animal(map, 20)->isAnimationLocked());
}

TEST_F(PolarMapVisitTest, AMapThatIsGoneNoLongerHearsTheRestart) {
    std::vector<int> all(20, GameProgressInfo::kDone);
    setStates(all);
    setShown(all);
    openMap();
    run(GameMenu::create());
    frames(1);
    ASSERT_EQ(inRunningScene<GameScenePolar>(), nullptr);
    // A map built but never shown goes too.
    ASSERT_NE(GameScenePolar::create(), nullptr);
    engine::AutoreleasePool::shared().drain();

    dispatch("RestartGameConfirmation");
    frames(1);
    EXPECT_EQ(polar()->getLevelState(20), 4);
}

TEST_F(PolarMapVisitTest, TheBackKeyLeavesForTheMenuBehindTheLoadingScreen) {
    GameScenePolar* map = openMap();
    backKey();
    EXPECT_TRUE(map->isLoadingShown());
    backKey();  // ignored behind the loading screen
    advance(0.9);
    EXPECT_NE(inRunningScene<GameScenePolar>(), nullptr);
    advance(0.7);
    EXPECT_NE(inRunningScene<GameMenu>(), nullptr);
}

// The restart alert's yes can land in the very moment another way out began
// (its press ends a tenth of a second after the tap): the world is kept and
// the child goes where the first way pointed, once.
TEST_F(PolarMapVisitTest, ARestartConfirmedAsTheMapStartsLeavingIsIgnored) {
    std::vector<int> all(20, GameProgressInfo::kDone);
    setStates(all);
    setShown(all);
    struct Case {
        const char* way;
        void (*leave)(GameScenePolar*);
        const char* lands;
    };
    const Case cases[] = {
        {"to the menu", [](GameScenePolar* map) { map->goToMainMenu(); }, "GameMenu"},
        {"to a level", [](GameScenePolar* map) { map->goToLevel(20); }, "LevelScenePolar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        GameScenePolar* map = openMap();
        c.leave(map);
        dispatch("RestartGameConfirmation");  // the same frame, before the map's content goes
        EXPECT_EQ(polar()->getLevelState(1), GameProgressInfo::kDone);
        EXPECT_EQ(polar()->getLevelState(20), GameProgressInfo::kDone);
        advance(4.0);
        EXPECT_EQ(runningSceneName(), c.lands);
        EXPECT_FALSE(engine::Director::shared().isInTransition());
    }
}
