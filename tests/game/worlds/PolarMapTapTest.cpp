#include "PolarMapTestSupport.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/ui/Button.h"
#include "levels/LevelScenePolar.h"

// --- what is in view, and where the map scrolls --------------------------------

TEST_F(PolarMapTapTest, AnAnimalIsInViewWhileItsRightEdgeIs) {
    GameScenePolar* map = openMap();
    AnimalAnimation* a = animal(map, 10);
    // The animal has the centre anchor: its x plus half its frame is its right edge.
    const float testX = a->position().x + a->getOverallFrame().size.width / 2;
    ASSERT_NEAR(a->getOverallFrame().size.width, 120.0f, 0.01f);
    struct Case {
        float innerX;
        bool visible;
    };
    const Case cases[] = {
        {-testX, true},                     // right edge on the left edge of the screen
        {-testX - 1, false},                // just past it
        {kViewWidth - testX, true},         // right edge on the right edge of the screen
        {kViewWidth - testX + 1, false},    // not yet in
        {-testX + 500, true},
    };
    for (const Case& c : cases) {
        map->mapView()->setInnerPosition({c.innerX, 0});
        EXPECT_EQ(map->isLevelItemVisible(a), c.visible) << "inner x " << c.innerX;
    }
}

TEST_F(PolarMapTapTest, TheOpenLevelOutOfViewIsBroughtToThreeQuartersOfTheScreen) {
    setStates(doneUpTo(14));  // level 15 open, far to the right
    GameScenePolar* map = openMap();
    const float x15 = animal(map, 15)->position().x;
    ASSERT_GT(x15, kViewWidth);
    const float expected = 0.75f * kViewWidth - x15;
    EXPECT_NEAR(map->mapView()->innerPosition().x, expected, 0.01f);
    EXPECT_NEAR(polar()->getMapOffset(), expected, 0.01f);
    EXPECT_TRUE(map->isLevelItemVisible(animal(map, 15)));
}

TEST_F(PolarMapTapTest, TheMapNeverScrollsPastTheEndOfItsLandscape) {
    // The last level stands 423 points before the map's end: three quarters
    // of the view would show 89 points past it.
    const float end = kViewWidth - kMapWidth;
    struct Case {
        const char* what;
        float saved;
    };
    for (const Case& c : {Case{"the last level brought into view", 0.0f},
                          Case{"an offset saved on a narrower screen", -6000.0f}}) {
        SCOPED_TRACE(c.what);
        setStates(doneUpTo(19));
        polar()->saveMapOffset(c.saved);
        GameScenePolar* map = openMap();
        EXPECT_FLOAT_EQ(map->mapView()->innerPosition().x, end);
        EXPECT_TRUE(map->isLevelItemVisible(animal(map, 20)));
        if (c.saved == 0.0f) {
            EXPECT_FLOAT_EQ(polar()->getMapOffset(), end);
        }
    }
}

TEST_F(PolarMapTapTest, TheOpenLevelAlreadyInViewKeepsTheSavedOffset) {
    setStates(doneUpTo(1));  // level 2 open, near the start
    polar()->saveMapOffset(-100.0f);
    GameScenePolar* map = openMap();
    EXPECT_FLOAT_EQ(map->mapView()->innerPosition().x, -100.0f);
    EXPECT_FLOAT_EQ(polar()->getMapOffset(), -100.0f);
}

// --- taps ------------------------------------------------------------------------------

TEST_F(PolarMapTapTest, ATouchEndingMoreThan100PointsAwayIsADragNotATap) {
    struct Case {
        float moved;
        bool opens;
    };
    for (const Case c : {Case{100.0f, true}, Case{100.1f, false}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.moved);
        GameScenePolar* map = openMap();  // level 1 open
        const engine::Rect frame = screenFrame(map, 1);
        // Up along the animal: a horizontal map does not move, so both ends stay on it.
        const engine::Vec2 from{frame.midX(), frame.minY() + 10};
        const engine::Vec2 to{from.x, from.y + c.moved};
        ASSERT_TRUE(frame.contains(to));
        audio->clearRecords();
        touch(from, to);
        EXPECT_EQ(map->isLoadingShown(), c.opens);
        EXPECT_EQ(records("effect", "sounds/click.mp3").size(), c.opens ? 1u : 0u);
        advance(2.1);
        EXPECT_EQ(preloadedLevels(), c.opens ? std::vector<int>{1} : std::vector<int>{});
        advance(1.0);
    }
}

TEST_F(PolarMapTapTest, OfOverlappingAnimalsTheHigherLevelOpens) {
    animalPictures(400, 400);  // 800-point animals: neighbours overlap
    std::vector<int> all(20, GameProgressInfo::kOpen);
    setStates(all);
    GameScenePolar* map = openMap();
    map->mapView()->setInnerPosition({0, 0});

    // A point on screen under at least two animals.
    engine::Vec2 point;
    bool found = false;
    for (int i = 1; i <= 20 && !found; ++i) {
        for (int j = i + 1; j <= 20 && !found; ++j) {
            const engine::Rect a = screenFrame(map, i), b = screenFrame(map, j);
            const engine::Rect both = a.intersection(b);
            if (both.size.width > 4 && both.size.height > 4 && both.maxX() < kViewWidth && both.minX() > 0) {
                point = {both.midX(), both.midY()};
                found = true;
            }
        }
    }
    ASSERT_TRUE(found);
    std::vector<int> under;
    for (int i = 1; i <= 20; ++i)
        if (screenFrame(map, i).contains(point)) under.push_back(i);
    ASSERT_GE(under.size(), 2u);

    touch(point, point);
    advance(2.1);
    EXPECT_EQ(preloadedLevels(), std::vector<int>{under.back()});
}

TEST_F(PolarMapTapTest, ALockedAnimalDoesNothing) {
    GameScenePolar* map = openMap();
    const engine::Rect frame = screenFrame(map, 2);  // locked, in view
    const engine::Vec2 centre{frame.midX(), frame.midY()};
    ASSERT_FALSE(screenFrame(map, 1).contains(centre));
    touch(centre, centre);
    advance(2.5);
    EXPECT_FALSE(map->isLoadingShown());
    EXPECT_TRUE(records("effect", "sounds/click.mp3").empty());
    EXPECT_TRUE(preloadedLevels().empty());
}

TEST_F(PolarMapTapTest, MarkersOpenTheirLevelWhenTheTouchEnds) {
    setStates(doneUpTo(2));
    GameScenePolar* map = openMap();
    auto* arrow = dynamic_cast<engine::Button*>(marker(map, 3));
    ASSERT_NE(arrow, nullptr);
    // Held: behind the loading screen the markers leave the map.
    const engine::RefPtr<engine::Button> solved(dynamic_cast<engine::Button*>(marker(map, 1)));
    for (auto type : {engine::TouchEventType::Began, engine::TouchEventType::Moved, engine::TouchEventType::Cancelled})
        map->arrowAction(arrow, type);
    frames(1);
    EXPECT_FALSE(map->isLoadingShown());
    map->arrowAction(arrow, engine::TouchEventType::Ended);
    frames(1);
    EXPECT_TRUE(map->isLoadingShown());
    // A second tap behind the loading screen changes nothing.
    map->arrowAction(solved.get(), engine::TouchEventType::Ended);
    advance(2.1);
    EXPECT_EQ(preloadedLevels(), std::vector<int>{3});
}

TEST_F(PolarMapTapTest, OpeningALevelRemembersWhereTheMapWasAndShowsTheLevel) {
    setStates(doneUpTo(2));
    GameScenePolar* map = openMap();
    map->mapView()->setInnerPosition({-300, 0});  // a scroll by hand
    map->goToLevel(3);
    advance(1.9);
    EXPECT_FLOAT_EQ(polar()->getMapOffset(), 0.0f);  // nothing saved behind the loading screen yet
    advance(0.2);
    EXPECT_FLOAT_EQ(polar()->getMapOffset(), -300.0f);
    advance(1.0);
    EXPECT_NE(inRunningScene<LevelScenePolar>(), nullptr);
    EXPECT_EQ(inRunningScene<GameScenePolar>(), nullptr);
}

// Behind the level's loading screen the close button, the book and the back
// key do nothing: the child goes where the tap pointed, once.
TEST_F(PolarMapTapTest, BehindALevelsLoadingScreenNoOtherWayOutIsTaken) {
    picture("ui/close.png", 40, 40);
    picture("ui/sound-on.png", 40, 40);
    for (const char* way : {"close", "book", "back"}) {
        SCOPED_TRACE(way);
        setStates(doneUpTo(2));
        GameScenePolar* map = openMap();
        ASSERT_NE(map, nullptr);
        engine::RefPtr<GameScenePolar> keep(map);
        engine::MenuItem* close = nullptr;
        for (engine::Node* child : map->topMenuNode()->children())
            if (auto* item = dynamic_cast<engine::MenuItem*>(child); item && item != map->bookButtonItem())
                if (item->position().x < 1024 && item->position().y > 1000) close = item;
        ASSERT_NE(close, nullptr);
        // Where the buttons were: behind the loading screen they are gone.
        const engine::Vec2 closeAt = centreOf(close);
        const engine::Vec2 bookAt = centreOf(map->bookButtonItem());
        map->goToLevel(3);
        advance(0.5);
        ASSERT_TRUE(map->isLoadingShown());
        if (std::string(way) == "close") tap(closeAt);
        if (std::string(way) == "book") tap(bookAt);
        if (std::string(way) == "back") backKey();
        advance(2.8);
        EXPECT_NE(inRunningScene<LevelScenePolar>(), nullptr);
        advance(3.0);
        EXPECT_NE(inRunningScene<LevelScenePolar>(), nullptr) << "taken elsewhere after the level";
        EXPECT_FALSE(engine::Director::shared().isInTransition());
    }
}
