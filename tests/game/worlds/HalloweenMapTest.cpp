/*
 * Checks the Halloween map from the placing of its animals and markers to its scrolling layers,
 * the opening curtain, the way into a level and the end of the world. The helpers pick nodes out
 * of the scene by tag, layer order, type or picture. Level and shown states are set before
 * openMap, since the markers and the popup depend on them. Levels count from 1 while the tables
 * and the animal list count from 0, hence the level - 1 throughout.
 */
#include <algorithm>

#include "HalloweenMapTestSupport.h"
#include "animals/AnimalAnimation.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/ui/Button.h"
#include "levels/LevelSceneHalloween.h"
#include "popups/CongratsPopup.h"

namespace {

// One level's spot on the map, in points. An animal and its marker share x, so the marker adds
// just a height of its own.
struct Place {
    float x, y, markerY;
};
const Place kPlaces[8] = {
    {550, 510, 950}, {1040, 90, 450}, {1120, 820, 1300}, {2520, 20, 450},
    {3700, 50, 420}, {4050, 520, 850}, {4330, 930, 1330}, {4630, 450, 860},
};

// The animals carry the level number as their tag too, so the layer order is needed to tell a
// marker from its animal. Gives null when the level has no marker.
engine::Node* marker(GameSceneHalloween* map, int level) {
    for (engine::Node* child : map->mapView()->innerContainer()->children())
        if (child->tag() == level && child->localZOrder() == GameSceneHalloween::kMarkerZOrder) return child;
    return nullptr;
}

// The prefix makes a comparison check the kind of node as well as its picture: a tappable star and
// a plain one differ in both. A null node falls through both casts and gives an empty string.
std::string pictureOf(engine::Node* node) {
    if (auto* button = dynamic_cast<engine::Button*>(node)) return "button " + button->shownPicture();
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) return "sprite " + sprite->fileName();
    return "";
}

int popupsOf(GameSceneHalloween* map) {
    int count = 0;
    for (engine::Node* child : map->children())
        if (dynamic_cast<CongratsPopup*>(child) && child->localZOrder() == GameSceneHalloween::kPopupZOrder) ++count;
    return count;
}

// Searches the map's direct children, so the near frame, which uses the right2 picture as well but
// sits in a parallax node inside the scroll view, is not counted as curtain. An empty result means
// the curtain is gone or was never there.
std::vector<engine::Sprite*> curtain(GameSceneHalloween* map) {
    std::vector<engine::Sprite*> out;
    for (const char* piece : {"left", "right", "left2", "right2"})
        for (engine::Sprite* s : HalloweenMapTest::spritesOf(map, std::string("halloween/map/halloween-map-") + piece + ".png"))
            out.push_back(s);
    return out;
}

}  // namespace

TEST_F(HalloweenMapLayoutTest, AnimalsStandOnTheirPlacesWithTheMarkerOfTheirState) {
    // Three states appear side by side: 4 gives a star button, 2 the arrow and 1 a plain star
    // sprite. The shown states are the same, so no level has a change still to be shown.
    setStates({4, 4, 2, 1, 1, 1, 1, 1});
    setShown({4, 4, 2, 1, 1, 1, 1, 1});
    GameSceneHalloween* map = openMap();
    ASSERT_NEAR(map->mapWidth(), kMapWidth, 0.5f);
    EXPECT_NEAR(map->mapView()->innerContainerSize().width, kMapWidth, 0.5f);
    ASSERT_EQ(map->animals().size(), 8u);
    for (int level = 1; level <= 8; ++level) {
        AnimalAnimation* animal = map->animals()[level - 1].get();
        EXPECT_EQ(animal->tag(), level);
        EXPECT_EQ(animal->position(), engine::Vec2(kPlaces[level - 1].x, kPlaces[level - 1].y)) << level;
        engine::Node* m = marker(map, level);
        ASSERT_NE(m, nullptr) << level;
        EXPECT_FLOAT_EQ(m->position().x, kPlaces[level - 1].x);
        EXPECT_EQ(m->anchorPoint(), engine::Vec2(0.5f, 0));
    }
    EXPECT_FLOAT_EQ(map->animals()[0]->scale(), 0.5f);   // animal 37 solved
    EXPECT_FLOAT_EQ(map->animals()[1]->scale(), 0.33f);  // animal 38 solved
    EXPECT_EQ(pictureOf(marker(map, 1)), "button ui/star-on2.png");
    EXPECT_EQ(pictureOf(marker(map, 3)), "button ui/arrow2.png");
    EXPECT_EQ(pictureOf(marker(map, 4)), "sprite ui/star2.png");
    EXPECT_FLOAT_EQ(marker(map, 1)->position().y, 950.0f);
    // The arrow bobs up to 30 points above its place.
    float highest = 0;
    // The peak is taken over sixty single frames because a frame need not fall exactly on it,
    // which is also why the check below allows one point. Level 3's marker height is 1300, so the
    // peak is 1330.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        highest = std::max(highest, marker(map, 3)->position().y);
    }
    EXPECT_NEAR(highest, 1300.0f + 30.0f, 1.0f);

    // Numbers outside the tables give zero instead of reading past the end: animals stop at level
    // 8 and glimmers at 4.
    EXPECT_EQ(GameSceneHalloween::animalPosition(9), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(GameSceneHalloween::arrowPositionY(0), 0.0f);
    EXPECT_EQ(GameSceneHalloween::glimmerPosition(4), engine::Vec2(750, 180));
    EXPECT_EQ(GameSceneHalloween::glimmerPosition(5), engine::Vec2(0, 0));
}

TEST_F(HalloweenMapLayoutTest, TheNearFrameOutrunsTheMapSoItsRightPieceOnlyShowsAtTheEnd) {
    GameSceneHalloween* map = openMap();
    engine::Sprite* right = nullptr;
    engine::ParallaxNode* near = nullptr;
    for (engine::Node* child : map->mapView()->innerContainer()->children()) {
        auto* parallax = dynamic_cast<engine::ParallaxNode*>(child);
        if (!parallax) continue;
        for (engine::Node* piece : parallax->children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(piece);
            // Both pointers are set together, so the null check on right below covers near as
            // well.
            if (sprite && sprite->fileName() == "halloween/map/halloween-map-right2.png") right = sprite, near = parallax;
        }
    }
    ASSERT_NE(right, nullptr);
    // No frame runs between scrolling and measuring, so the parallax node has to be told to move
    // its children; otherwise the old position would be read.
    auto onScreen = [&](float scrolled) {
        map->mapView()->setInnerPosition({scrolled, 0});
        near->updateChildPositions();
        return near->convertToWorldSpace(right->position()).x;
    };
    EXPECT_NEAR(onScreen(0), kMapWidth, 0.5f);
    // Scrolled fully left this is -(5328 - 2048) = -3280. The near frame moves 1.1 times as far,
    // so the piece lands at 5328 - 3608 = 1720 and its left edge at 1720 - 375 = 1345, inside the
    // 2048 wide view. Halfway, the edge is still at 3524 - 375 = 3149.
    const float end = -(kMapWidth - kViewWidth);
    EXPECT_NEAR(onScreen(end), kMapWidth + 1.1f * end, 0.5f);
    // Its left edge (anchor 0.3 of 1250 points) is on the screen only at the end.
    EXPECT_LT(onScreen(end) - 0.3f * 1250, kViewWidth);
    EXPECT_GT(onScreen(end / 2) - 0.3f * 1250, kViewWidth);
    // The sky stays put.
    ASSERT_EQ(spritesOf(map, "halloween/map/halloween-map1-1.png").size(), 1u);
    EXPECT_EQ(spritesOf(map, "halloween/map/halloween-map1-1.png")[0]->position(), engine::Vec2(1024, 1536));
}

TEST_F(HalloweenMapVisitTest, TheForestOpensOnlyWhenTheMapIsBuiltToOpenIt) {
    GameSceneHalloween* closed = openMap(false);
    EXPECT_TRUE(curtain(closed).empty());

    GameSceneHalloween* map = openMap(true);
    auto pieces = curtain(map);
    ASSERT_EQ(pieces.size(), 4u);
    engine::Sprite* frontLeft = spritesOf(map, "halloween/map/halloween-map-left.png")[0];
    // The far left piece is the right2 picture turned round by a negative scale, so the name and
    // the side do not match.
    engine::Sprite* backLeft = spritesOf(map, "halloween/map/halloween-map-right2.png")[0];
    EXPECT_EQ(frontLeft->localZOrder(), 1000);
    EXPECT_EQ(backLeft->localZOrder(), 999);
    EXPECT_FLOAT_EQ(backLeft->scaleX(), -1.25f);  // the mirrored far pair
    // The width is read while the piece is still on the map. frontLeft is not used again once the
    // near pieces have left.
    const float w = frontLeft->boundingBox().size.width;
    // At 0.25 s the near pair has not started, as it waits 0.3 s. The next steps look at 1.95 s,
    // just after the near pair's end at 1.9 s, and at 3.65 s, just after the far pair's end at 3.6
    // s.
    advance(0.25);
    EXPECT_FLOAT_EQ(frontLeft->position().x, 0.0f);
    advance(1.7);  // 0.3 + 1.6 s: the near pieces are gone
    EXPECT_TRUE(spritesOf(map, "halloween/map/halloween-map-left.png").empty());
    EXPECT_EQ(curtain(map).size(), 2u);
    EXPECT_GT(w, 0.0f);
    advance(1.7);  // 0.6 + 3 s
    EXPECT_TRUE(curtain(map).empty());
}

TEST_F(HalloweenMapVisitTest, TappingTheOpenAnimalOpensItsLevelBehindTheLoadingScreen) {
    picture("halloween/ui/loading.png", 300, 200);
    GameSceneHalloween* map = openMap();
    AnimalAnimation* first = map->animals()[0].get();
    // The animal's frame is in the scroll container's coordinates, while touches are in world
    // coordinates, so it is transformed before its middle is taken.
    const engine::Rect frame =
        map->mapView()->innerContainer()->nodeToWorldTransform().applyToRect(first->getOverallFrame());
    const engine::Vec2 on{frame.midX(), frame.midY()};

    touch(on, on + engine::Vec2(0, 150));  // a drag of the map
    EXPECT_FALSE(map->isLoadingShown());
    touch(on, on);
    EXPECT_TRUE(map->isLoadingShown());
    EXPECT_EQ(records("effect", "sounds/click.mp3").size(), 1u);
    // The level's own list, from the tap: the loading screen hides its loading.
    EXPECT_EQ(records("preload", "sounds/sparcles.mp3").size(), 1u);
    EXPECT_TRUE(records("preload", "sounds/21.mp3").empty());
    // The level is still absent 1.9 s after the tap and is running at 3.2 s, once the wait and the
    // transition are over.
    advance(1.9);
    EXPECT_EQ(inRunningScene<LevelSceneHalloween>(), nullptr);
    advance(1.3);
    auto* level = inRunningScene<LevelSceneHalloween>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getLevel(), 1);
}

TEST_F(HalloweenMapVisitTest, FinishingTheWorldCongratulatesOnceAndOffersARestart) {
    const std::vector<int> all(8, GameProgressInfo::kDone);
    std::vector<int> shown = all;
    // Level 8 is done but was last shown as open, and that difference is what calls up the popup.
    // On the second opening nothing is set again, so the popup's absence shows that the first
    // opening recorded the change.
    shown[7] = GameProgressInfo::kOpen;
    setStates(all);
    setShown(shown);
    GameSceneHalloween* map = openMap();
    EXPECT_EQ(popupsOf(map), 1);
    EXPECT_EQ(map->topMenuNode()->childCount(), 4u);  // close, volume, restart, book
    map = openMap();
    EXPECT_EQ(popupsOf(map), 0);
    EXPECT_EQ(map->topMenuNode()->childCount(), 4u);

    // The restart comes back without the curtain.
    engine::Director::shared().eventDispatcher().dispatchCustom("RestartGameConfirmation");
    EXPECT_EQ(halloween()->getLevelState(1), GameProgressInfo::kOpen);
    EXPECT_EQ(halloween()->getLevelState(8), GameProgressInfo::kLocked);
    advance(1.1);
    auto* fresh = inRunningScene<GameSceneHalloween>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, map);
    EXPECT_FALSE(fresh->opensForest());
    EXPECT_TRUE(curtain(fresh).empty());
}
