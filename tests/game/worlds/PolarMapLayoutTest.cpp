/*
 * Opens the polar map over pictures of known size and compares its geometry, markers and
 * decorations with numbers worked out by hand. Most tests go through openMap(), which puts the map
 * on the stage; the one about level states builds the map itself, so that it can look at the
 * markers before any frame has run. The landscape test scrolls the view and measures the layers
 * anew each time through layerOnScreen(). The animal test turns the table of drawn places into map
 * points and looks up each animal and marker by level.
 */
#include <algorithm>

#include "PolarMapTestSupport.h"
#include "effects/BubblesSprite.h"
#include "effects/ChristmasDecoration.h"
#include "effects/SnowSprite.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "worlds/DoneAnimalScale.h"

namespace {

// The pieces of one layer (by picture prefix), left to right, in world space.
std::vector<engine::Rect> layerOnScreen(engine::ParallaxNode* parallax, const std::string& prefix) {
    // No frame runs between a scroll and the measuring, so the layers are placed here by hand for
    // the scroll position just set.
    parallax->updateChildPositions();
    std::vector<engine::Rect> boxes;
    for (engine::Node* child : parallax->children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // "starts with" test. Children that are not sprites give a null cast and are skipped.
        if (sprite && sprite->fileName().rfind(prefix, 0) == 0)
            boxes.push_back(parallax->nodeToWorldTransform().applyToRect(sprite->boundingBox()));
    }
    // The order of the children is not relied on: once sorted, front() is the leftmost piece and
    // back() the one that ends the layer.
    std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.origin.x < b.origin.x; });
    return boxes;
}

// x and y are in the units of the drawing and must be scaled before use, while markerY is compared
// as it stands. Level 1 at 265, 270 lands at 265 * 6660 / 6193 = 284.98 and 270 * 1536 / 768 =
// 540.
struct Place {
    int level;
    float x, y, markerY;
};
// The map as drawn (6193 x 768 units) with the marker heights in points.
const Place kPlaces[] = {
    {1, 265, 270, 720},   {2, 580, 131, 550},   {3, 690, 450, 1200},  {4, 940, 255, 650},
    {5, 1300, 242, 720},  {6, 1700, 120, 350},  {7, 1900, 350, 920},  {8, 2120, 120, 430},
    {9, 2300, 400, 1100}, {10, 2500, 230, 700}, {11, 2880, 270, 700}, {12, 3110, 130, 390},
    {13, 3310, 160, 490}, {14, 3470, 300, 730}, {15, 3710, 130, 400}, {16, 4070, 170, 480},
    {17, 4150, 400, 980}, {18, 4580, 125, 540}, {19, 5200, 150, 550}, {20, 5800, 250, 900},
};

}  // namespace

TEST_F(PolarMapLayoutTest, LayersMeetTheRightEdgeTogetherAtTheEndOfTheMap) {
    GameScenePolar* map = openMap();
    ASSERT_NEAR(map->mapWidth(), kMapWidth, 0.5f);
    EXPECT_NEAR(map->mapView()->innerContainerSize().width, kMapWidth, 0.5f);
    EXPECT_FLOAT_EQ(map->mapView()->innerContainerSize().height, kViewHeight);
    EXPECT_FLOAT_EQ(map->mapView()->contentSize().width, kViewWidth);
    auto* parallax = find<engine::ParallaxNode>(map->mapView());
    ASSERT_NE(parallax, nullptr);

    // At the start every layer begins at the left edge; the far hills hang from the top.
    auto front = layerOnScreen(parallax, "polar/map/map-bcg3-");
    auto middle = layerOnScreen(parallax, "polar/map/map-bcg2-");
    auto back = layerOnScreen(parallax, "polar/map/map-bcg1-");
    ASSERT_EQ(front.size(), 3u);
    ASSERT_EQ(middle.size(), 3u);
    ASSERT_EQ(back.size(), 2u);
    // Pieces must join without gaps: the front ones start at 0, 2220 and 4440, the middle ones at
    // 0, 1250 and 2500.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(front[k].origin.x, k * kFrontPiece, 0.5f);
        EXPECT_NEAR(front[k].origin.y, 0, 0.01f);
        EXPECT_NEAR(middle[k].origin.x, k * 1250.0f, 0.5f);
    }
    // Here the top edge is checked, not the bottom one: each piece must reach 1536, whatever its
    // height.
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(back[k].origin.x, k * kBackPiece, 0.5f);
        EXPECT_NEAR(back[k].maxY(), kViewHeight, 0.01f);
    }

    // Scrolled to the end: each layer's right edge is the screen's right edge.
    const float end = -(kMapWidth - kViewWidth);
    // The inner position becomes 2048 - 6660 = -4612. To end at the same edge, the 3750-point
    // middle layer may move only 1702 points and the 2288-point back layer only 240.
    map->mapView()->setInnerPosition({end, 0});
    EXPECT_NEAR(layerOnScreen(parallax, "polar/map/map-bcg3-").back().maxX(), kViewWidth, 0.5f);
    EXPECT_NEAR(layerOnScreen(parallax, "polar/map/map-bcg2-").back().maxX(), kViewWidth, 0.5f);
    EXPECT_NEAR(layerOnScreen(parallax, "polar/map/map-bcg1-").back().maxX(), kViewWidth, 0.5f);

    // Halfway the slower layers have travelled their share only.
    map->mapView()->setInnerPosition({end / 2, 0});
    // A layer's share is its own spare width over the map's: 1702 / 4612 = 0.369 for the middle
    // and 240 / 4612 = 0.052 for the back. At half the scroll, -2306, they stand at about -851 and
    // -120.
    const float middleRatio = (kMiddleWidth - kViewWidth) / (kMapWidth - kViewWidth);
    const float backRatio = (2 * kBackPiece - kViewWidth) / (kMapWidth - kViewWidth);
    EXPECT_NEAR(layerOnScreen(parallax, "polar/map/map-bcg2-").front().origin.x, middleRatio * end / 2, 0.5f);
    EXPECT_NEAR(layerOnScreen(parallax, "polar/map/map-bcg1-").front().origin.x, backRatio * end / 2, 0.5f);
}

TEST_F(PolarMapLayoutTest, AnimalsAndMarkersStandWhereTheMapWasDrawn) {
    GameScenePolar* map = openMap();
    ASSERT_EQ(map->animals().size(), 20u);
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.level);
        // The two axes have different factors, about 1.075 across and exactly 2 up, so they are
        // converted separately.
        const engine::Vec2 expected{p.x * kMapWidth / 6193.0f, p.y * kViewHeight / 768.0f};
        EXPECT_NEAR(map->animalPosition(p.level).x, expected.x, 0.05f);
        EXPECT_NEAR(map->animalPosition(p.level).y, expected.y, 0.05f);
        EXPECT_NEAR(animal(map, p.level)->position().x, expected.x, 0.05f);
        EXPECT_EQ(animal(map, p.level)->tag(), p.level);
        EXPECT_FLOAT_EQ(GameScenePolar::arrowPositionY(p.level), p.markerY);
        // Animal and marker carry the same tag, so marker() also goes by the z order; it returns
        // null when the level has none.
        engine::Node* m = marker(map, p.level);
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(m->position().x, expected.x, 0.05f);
        // Anchored at the middle of its bottom edge, a marker stands on its position, and a change
        // of its vertical scale leaves its foot in place.
        EXPECT_FLOAT_EQ(m->anchorPoint().x, 0.5f);
        EXPECT_FLOAT_EQ(m->anchorPoint().y, 0.0f);
    }
    // Levels just outside 1 to 20, and a negative one, must give zeros instead of reading beyond
    // the tables.
    for (int level : {0, 21, -3}) {
        EXPECT_EQ(map->animalPosition(level), engine::Vec2(0, 0)) << level;
        EXPECT_FLOAT_EQ(GameScenePolar::arrowPositionY(level), 0.0f) << level;
    }
}

TEST_F(PolarMapLayoutTest, EachStateHasItsMarkerAndSolvedAnimalsTheirScale) {
    // Levels 1 to 3 are done, 4 is open and 5 to 20 are locked; the branches below follow this
    // split.
    setStates(doneUpTo(3));
    GameScenePolar* map = GameScenePolar::create();  // not running yet: the arrow has not moved
    ASSERT_NE(map, nullptr);

    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        engine::Node* m = marker(map, level);
        ASSERT_NE(m, nullptr);
        const float scale = level <= 3 ? DoneAnimalScale::forAnimal(level) : 1.0f;
        EXPECT_FLOAT_EQ(animal(map, level)->scale(), scale);
        // A solved one's picture is decoded to the size it stands at, and it
        // stands as big as the file's 120 x 240 points at its scale.
        const std::string solved[] = {"polar/animals/full/1/01.png@6/16", "polar/animals/full/2/01.png@10/16",
                                      "polar/animals/full/3/01.png@9/16"};
        // The array has entries for the three done levels only, so the condition must be tested
        // before it is indexed.
        EXPECT_EQ(animal(map, level)->getPicture()->fileName(),
                  level <= 3 ? solved[level - 1] : "polar/animals/map/" + n(level) + ".png");
        EXPECT_NEAR(animal(map, level)->getOverallFrame().size.width, 120 * scale, 1e-3);
        EXPECT_NEAR(animal(map, level)->getOverallFrame().size.height, 240 * scale, 1e-3);
        // The states are 4 for done, 2 for open and 1 for locked.
        EXPECT_EQ(animal(map, level)->getState(), level <= 3 ? 4 : level == 4 ? 2 : 1);
        // The cast is null for a plain sprite. That is expected for locked levels, so it is
        // asserted in the branches and not here.
        auto* button = dynamic_cast<engine::Button*>(m);
        if (level <= 3) {
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->shownPicture(), "ui/star-on.png");
            EXPECT_FLOAT_EQ(m->position().y, GameScenePolar::arrowPositionY(level));
        } else if (level == 4) {
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->shownPicture(), "ui/arrow.png");
            // Before its first hop the arrow is already pressed flat to 0.9, the lowest point of
            // the stretch measured in the next test.
            EXPECT_FLOAT_EQ(m->scaleX(), 1.0f);
            EXPECT_FLOAT_EQ(m->scaleY(), 0.9f);
        } else {
            // A locked level's star is a plain picture: it takes no touches.
            EXPECT_EQ(button, nullptr);
            auto* star = dynamic_cast<engine::Sprite*>(m);
            ASSERT_NE(star, nullptr);
            EXPECT_EQ(star->fileName(), "ui/star.png");
        }
    }
    // The map goes on the stage only after the checks, as running frames would move the arrow away
    // from its starting shape.
    run(map);
}

TEST_F(PolarMapLayoutTest, TheOpenLevelsArrowHopsAndStretches) {
    GameScenePolar* map = openMap();
    engine::Node* arrow = marker(map, 1);
    ASSERT_NE(arrow, nullptr);
    const float base = GameScenePolar::arrowPositionY(1);
    // The starting values lie outside anything the arrow can reach, so the first frame replaces
    // them all.
    float lowest = 1e9f, highest = -1e9f, flattest = 9, tallest = 0;
    // At 60 frames a second 38 frames last 0.633 s, a little more than one hop, so both ends of
    // the movement are seen.
    for (int i = 0; i < 2 * 38; ++i) {  // two hops of 0.62 s
        frames(1);
        lowest = std::min(lowest, arrow->position().y);
        highest = std::max(highest, arrow->position().y);
        flattest = std::min(flattest, arrow->scaleY());
        tallest = std::max(tallest, arrow->scaleY());
        EXPECT_FLOAT_EQ(arrow->scaleX(), 1.0f);
    }
    // The arrow is sampled once a frame and may pass its turning points between two samples, hence
    // the tolerance of a whole point.
    EXPECT_NEAR(lowest, base, 1.0f);
    EXPECT_NEAR(highest, base + 30, 1.0f);
    EXPECT_NEAR(flattest, 0.9f, 0.01f);
    EXPECT_NEAR(tallest, 1.0f, 0.01f);
}

TEST_F(PolarMapLayoutTest, DecorationsSnowAndBubblesSitOnTheMap) {
    GameScenePolar* map = openMap();
    // Children of the inner container scroll with the landscape; the effects are looked for here
    // and not on the map scene itself.
    engine::Node* inner = map->mapView()->innerContainer();

    auto* snow = find<SnowSprite>(inner);
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(snow->parent(), inner);
    EXPECT_EQ(snow->localZOrder(), GameScenePolar::kEffectsZOrder);
    EXPECT_NEAR(snow->areaSize().width, kMapWidth, 0.5f);
    // The snow's area is 0.75 * 1536 = 1152 points high and as wide as the whole map.
    EXPECT_FLOAT_EQ(snow->areaSize().height, 0.75f * kViewHeight);

    auto* bubbles = find<BubblesSprite>(inner);
    ASSERT_NE(bubbles, nullptr);
    EXPECT_EQ(bubbles->localZOrder(), GameScenePolar::kEffectsZOrder);
    // Unlike the snow, the bubbles cover just one screen's width and 384 points of height,
    // starting at the x of animal 14.
    EXPECT_FLOAT_EQ(bubbles->areaSize().width, kViewWidth);
    EXPECT_FLOAT_EQ(bubbles->areaSize().height, 0.25f * kViewHeight);
    EXPECT_FLOAT_EQ(bubbles->position().x, animal(map, 14)->position().x);
    EXPECT_FLOAT_EQ(bubbles->position().y, 0.0f);

    auto* tree = find<ChristmasDecoration>(inner);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->position(), engine::Vec2(2720, 500));
    EXPECT_EQ(tree->localZOrder(), GameScenePolar::kBackgroundZOrder);
    // The Christmas hat: on the last animal's head (its brim in the animal's
    // upper part, towards its head on the left), drawn in front of it.
    bool hat = false;
    const AnimalAnimation* bear = nullptr;
    // The marker of level 20 has the tag 20 as well, so the cast to AnimalAnimation is what picks
    // out the animal.
    for (engine::Node* child : inner->children())
        if (auto* a = dynamic_cast<AnimalAnimation*>(child); a && a->tag() == 20) bear = a;
    ASSERT_NE(bear, nullptr);
    // Bear and hat are children of the same container, so the frame and the hat's position can be
    // compared without conversion.
    const engine::Rect b = bear->getOverallFrame();
    for (engine::Node* child : inner->children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->fileName() == "polar/effects/hat.png") {
            hat = true;
            EXPECT_GT(sprite->localZOrder(), bear->localZOrder());
            // With the animal centred at about 6237, 500 and 120 x 240 points large, the hat must
            // lie between 6177 and 6237 across and between 440 and 620 up.
            EXPECT_GT(sprite->position().x, b.minX());
            EXPECT_LT(sprite->position().x, b.midX());
            EXPECT_GT(sprite->position().y, b.minY() + b.size.height / 4);
            EXPECT_LT(sprite->position().y, b.maxY());
        }
    }
    // The checks above run only if a hat is met; without this flag a map with no hat would pass.
    EXPECT_TRUE(hat);

    // The top menu: close, volume and book; no restart while the world is unfinished.
    ASSERT_NE(map->topMenuNode(), nullptr);
    // A finished world has a fourth item, the restart button, so the exact count also shows that
    // it is absent here.
    EXPECT_EQ(map->topMenuNode()->childCount(), 3u);
    EXPECT_EQ(map->bookButtonItem()->parent(), map->topMenuNode());
}
