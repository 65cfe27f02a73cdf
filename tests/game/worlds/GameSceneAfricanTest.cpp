/*
 * Checks the savannah map as a player meets it: fixed sky, animals and their markers, scrolling,
 * taps that lead into levels, and what changes after a level is solved. Each test sets the solved
 * states, and sometimes the states last shown, before opening the map, because the map reads them
 * as it is built. The difference between the two sets drives the one-time events, and opening the
 * map brings the shown states up to date, so tests open it twice to prove that nothing repeats.
 */
#include "tests/support/SavannahTestSupport.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/ui/Button.h"
#include "levels/LevelSceneAfrican.h"
#include "popups/CongratsPopup.h"
#include "worlds/GameSceneAfrican.h"

class GameSceneAfricanTest : public SavannahTest {
protected:
    void SetUp() override {
        SavannahTest::SetUp();
        mapPictures();
    }

    static GameSceneAfrican* openMap() { return onStage(GameSceneAfrican::create()); }

    // Levels count from 1 and the list from 0; at() throws on a level outside the map. The pointer
    // is borrowed from the map and lives no longer than it.
    static AnimalAnimation* animal(GameSceneAfrican* map, int level) { return map->animals().at(level - 1).get(); }

    // The animal's frame is in the scrolling container's coordinates, so the result depends on the
    // current scroll and must be taken after the map has moved.
    static engine::Rect screenFrame(GameSceneAfrican* map, int level) {
        return map->mapView()->innerContainer()->nodeToWorldTransform().applyToRect(animal(map, level)->getOverallFrame());
    }

    // An animal carries its level as a tag too, so the z-order is what tells the marker from the
    // animal. Gives null when the level has no marker.
    static engine::Node* marker(GameSceneAfrican* map, int level) {
        for (engine::Node* child : map->mapView()->innerContainer()->children())
            if (child->tag() == level && child->localZOrder() == GameSceneAfrican::kMarkerZOrder) return child;
        return nullptr;
    }

    static int popupsOf(GameSceneAfrican* map) {
        int found = 0;
        for (engine::Node* child : map->children())
            if (dynamic_cast<CongratsPopup*>(child) && child->localZOrder() == GameSceneAfrican::kPopupZOrder) ++found;
        return found;
    }
};

TEST_F(GameSceneAfricanTest, TheSkyTilesCoverTheScreenAndNeverScroll) {
    GameSceneAfrican* map = openMap();
    ASSERT_NE(map->backdrop(), nullptr);
    EXPECT_EQ(map->backdrop()->parent(), map);
    EXPECT_EQ(map->backdrop()->localZOrder(), GameSceneAfrican::kBackdropZOrder);
    EXPECT_FLOAT_EQ(map->mapWidth(), kMapWidth);

    // A tile's bounding box is in its parent's space, so the parent's transform takes it to the
    // screen; using the tile's own would count its placement twice.
    auto tileEdges = [&] {
        std::vector<engine::Rect> boxes;
        for (engine::Node* tile : map->backdrop()->children())
            boxes.push_back(tile->parent()->nodeToWorldTransform().applyToRect(tile->boundingBox()));
        return boxes;
    };
    const auto before = tileEdges();
    ASSERT_EQ(before.size(), 4u);  // 0, 602, 1204, 1806: the last one reaches past 2048
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_FLOAT_EQ(before[i].minX(), kSkyTile * static_cast<float>(i));
        EXPECT_FLOAT_EQ(before[i].maxY(), 1536.0f);  // hanging from the top
    }
    EXPECT_GE(before.back().maxX(), kViewWidth);

    // Scrolling right moves the container left, so the far end is the view width minus the map
    // width, a negative number.
    map->mapView()->setInnerPosition({kViewWidth - kMapWidth, 0});  // the far end
    frames(2);
    const auto after = tileEdges();
    ASSERT_EQ(after.size(), before.size());
    // Exact equality is meant: the tiles must not shift at all while the map scrolls.
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]);
}

TEST_F(GameSceneAfricanTest, AnimalsStandOnTheirFeetWithTheMarkerOfTheirState) {
    picture("ui/star-on1.png", 20, 20);
    picture("ui/arrow.png", 20, 20);
    picture("ui/star1.png", 20, 20);
    setStates(doneUpTo(2));  // 1, 2 done, 3 open, the rest locked
    GameSceneAfrican* map = openMap();
    ASSERT_EQ(map->animals().size(), 16u);

    struct Case {
        int level;
        engine::Vec2 feet;
        float markerY;
    };
    // The first, an early and the last level, covering done, open and locked. Feet are the middle
    // of the frame's bottom edge, whatever scale the animal has.
    for (const Case& c : {Case{1, {620, 420}, 800}, Case{3, {2300, 400}, 1250}, Case{16, {11600, 400}, 900}}) {
        AnimalAnimation* a = animal(map, c.level);
        // Animal numbers here run 20 ahead of the levels: level 1 is animal 21 and level 16 is
        // animal 36.
        EXPECT_EQ(a->getAnimalId(), c.level + 20);
        EXPECT_EQ(a->tag(), c.level);
        EXPECT_EQ(a->localZOrder(), GameSceneAfrican::kAnimalZOrder);
        const engine::Rect frame = a->getOverallFrame();
        EXPECT_NEAR(frame.minY(), c.feet.y, 0.01f) << "level " << c.level;
        EXPECT_NEAR(frame.midX(), c.feet.x, 0.01f) << "level " << c.level;
        engine::Node* m = marker(map, c.level);
        ASSERT_NE(m, nullptr) << "level " << c.level;
        EXPECT_FLOAT_EQ(m->position().x, c.feet.x);
        EXPECT_NEAR(m->position().y, c.markerY, 31.0f);  // the open arrow bobs 30 points
    }
    EXPECT_FLOAT_EQ(animal(map, 1)->scaleX(), 0.4f);  // done: the scale of animal 21
    EXPECT_FLOAT_EQ(animal(map, 2)->scaleX(), 0.33f);
    // The animal of an open level keeps its full size; the smaller scales belong to solved ones.
    EXPECT_FLOAT_EQ(animal(map, 3)->scaleX(), 1.0f);

    auto* done = dynamic_cast<engine::Button*>(marker(map, 1));
    auto* open = dynamic_cast<engine::Button*>(marker(map, 3));
    ASSERT_NE(done, nullptr);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(done->shownPicture(), "ui/star-on1.png");
    EXPECT_EQ(open->shownPicture(), "ui/arrow.png");
    engine::Node* locked = marker(map, 4);
    ASSERT_NE(locked, nullptr);
    // A locked level is marked with a plain sprite, while done and open ones get buttons.
    EXPECT_EQ(dynamic_cast<engine::Button*>(locked), nullptr);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(locked)->fileName(), "ui/star1.png");
}

TEST_F(GameSceneAfricanTest, TheOpenArrowsStretchAndRiseDriftOutOfStep) {
    picture("ui/arrow.png", 20, 20);
    GameSceneAfrican* map = openMap();  // level 1 open
    engine::Node* arrow = marker(map, 1);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->scaleY(), 0.9f, 0.02f);
    // Full height after 0.32 s; highest after 0.37 s; back down at 0.74 s while the
    // stretch is already in its second round (it squashed again at 0.64 s).
    advance(0.32);
    EXPECT_NEAR(arrow->scaleY(), 1.0f, 0.02f);
    advance(0.05);
    EXPECT_NEAR(arrow->position().y, 800 + 30, 1.0f);
    // 0.32 + 0.05 + 0.27 = 0.64 s, the end of the first stretch round, while the rise is still on
    // its way down.
    advance(0.27);
    EXPECT_NEAR(arrow->scaleY(), 0.9f, 0.02f);
    advance(0.10);
    EXPECT_NEAR(arrow->position().y, 800, 2.0f);
    EXPECT_GT(arrow->scaleY(), 0.95f);
}

TEST_F(GameSceneAfricanTest, TheOpenLevelOutOfViewComesToThreeQuartersOfTheScreen) {
    setStates(doneUpTo(9));  // level 10 open at x 6850
    GameSceneAfrican* map = openMap();
    // Three quarters of 2048 is 1536, so the container moves to 1536 - 6850 = -5314. Level 1, at x
    // 620, then lies at -4694, far off the left edge.
    const float expected = 0.75f * kViewWidth - 6850.0f;
    EXPECT_NEAR(map->mapView()->innerPosition().x, expected, 0.01f);
    // The map also stores the offset in the progress info, not just in its own view.
    EXPECT_NEAR(savannah()->getMapOffset(), expected, 0.01f);
    EXPECT_TRUE(map->isLevelItemVisible(animal(map, 10)));
    EXPECT_FALSE(map->isLevelItemVisible(animal(map, 1)));
}

TEST_F(GameSceneAfricanTest, TapsOpenOnlyPlayableLevelsAndADragOpensNothing) {
    setStates(doneUpTo(1));  // level 1 done, 2 open, 3 locked
    struct Case {
        int level;
        float moved;
        bool opens;
    };
    // The limit is inclusive: a finger that moved 100 points still taps, while 100.5 makes it a
    // drag. Level 3 is locked and ignores even a still finger.
    for (const Case& c : {Case{1, 0, true}, Case{2, 100.0f, true}, Case{2, 100.5f, false}, Case{3, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " moved " << c.moved);
        GameSceneAfrican* map = openMap();
        // Measured anew for every case, since each one opens a new map that may be scrolled
        // differently.
        const engine::Rect frame = screenFrame(map, c.level);
        // One point above the feet, to be inside the frame and not on its edge.
        const engine::Vec2 from{frame.midX(), frame.minY() + 1};
        touch(from, {from.x, from.y + c.moved});
        EXPECT_EQ(map->isLoadingShown(), c.opens);
        advance(2.1 + 1.1);  // the loading screen, then the fade
        auto* level = inRunningScene<LevelSceneAfrican>();
        EXPECT_EQ(level != nullptr, c.opens);
        if (level) {
            EXPECT_EQ(level->getLevel(), c.level);
            // Records pile up across the cases, but the two playable levels have different
            // animals, 21 and 22, so one cannot pass on the other's preload.
            EXPECT_FALSE(records("preload", "sounds/" + n(c.level + 20) + ".mp3").empty());
        }
    }
}

TEST_F(GameSceneAfricanTest, FinishingTheWorldCongratulatesOnceAndOffersARestart) {
    std::vector<int> all(16, GameProgressInfo::kDone);
    setStates(all);
    std::vector<int> shown = all;
    // Everything is solved, but the last level was still open when the map was last shown, which
    // makes finishing the world news.
    shown[15] = GameProgressInfo::kOpen;
    setShown(shown);

    GameSceneAfrican* map = openMap();
    EXPECT_EQ(popupsOf(map), 1);
    EXPECT_EQ(map->topMenuNode()->childCount(), 4u);  // close, volume, restart, book
    // The first opening stored the new states as shown, so the second finds no news and no popup,
    // while the restart item stays.
    map = openMap();
    EXPECT_EQ(popupsOf(map), 0);
    EXPECT_EQ(map->topMenuNode()->childCount(), 4u);
}

TEST_F(GameSceneAfricanTest, ALevelSolvedSinceTheLastVisitComesAliveOnce) {
    setStates(doneUpTo(3));
    setShown({4, 4, 2, 1});  // level 3 was open last time
    GameSceneAfrican* map = openMap();
    // Marked as shown as soon as the map opens, before the animal has moved, so leaving early does
    // not bring the event back.
    EXPECT_EQ(savannah()->getShownLevelState(3), 4);
    // The event is due one second in: not yet at 0.9 s, under way at 1.05 s.
    advance(0.9);
    EXPECT_FALSE(animal(map, 3)->isAnimationLocked());
    advance(0.15);
    EXPECT_TRUE(animal(map, 3)->isAnimationLocked());

    // The same moment on a second visit, where the stored state leaves nothing to bring alive.
    map = openMap();
    advance(1.05);
    EXPECT_FALSE(animal(map, 3)->isAnimationLocked());
}
