#pragma once

#include <string>
#include <vector>

#include "tests/support/SceneTestSupport.h"
#include "animals/AnimalAnimation.h"
#include "common/Defaults.h"
#include "engine/core/Value.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScrollView.h"
#include "progress/GameProgressInfo.h"
#include "tests/support/WorldProgress.h"
#include "worlds/GameScenePolar.h"

// The polar map over stand-in pictures of known sizes (content scale 0.5:
// one pixel is two points):
//   front pieces 1000 px -> 2000 pt x 1.11 = 2220 pt each, map width 6660;
//   middle pieces 500 px -> 1000 pt x 1.25 = 1250 pt each, 3750 in all;
//   back pieces 400 px -> 800 pt x 1.43 = 1144 pt each, 2288 in all;
//   every animal picture 60 x 120 px -> 120 x 240 pt.
// Marker pictures are left out, so markers never stand in the way of a tap
// on an animal.
class PolarMapTest : public SceneTest {
protected:
    static constexpr float kFrontPiece = 2220.0f;
    static constexpr float kMapWidth = 3 * kFrontPiece;
    static constexpr float kMiddleWidth = 3 * 1250.0f;
    static constexpr float kBackPiece = 1144.0f;
    static constexpr float kViewWidth = 2048.0f;
    static constexpr float kViewHeight = 1536.0f;

    void SetUp() override {
        SceneTest::SetUp();
        for (int k = 1; k <= 3; ++k) picture("polar/map/map-bcg3-" + n(k) + ".png", 1000, 4);
        for (int k = 1; k <= 3; ++k) picture("polar/map/map-bcg2-" + n(k) + ".png", 500, 4);
        for (int k = 1; k <= 2; ++k) picture("polar/map/map-bcg1-" + n(k) + ".png", 400, 4);
        animalPictures(60, 120);
        // As the menu does before any map opens.
        for (int world : {2, 1, 3}) GameProgressInfo::getSharedGameInfo(world)->setupGame();
    }

    void animalPictures(int w, int h) {
        for (int i = 1; i <= 20; ++i) {
            picture("polar/animals/map/" + n(i) + ".png", w, h);
            picture("polar/animals/full/" + n(i) + "/01.png", w, h);
        }
    }

    static std::string n(int i) { return Defaults::convert_to_string(i); }
    static GameProgressInfo* polar() { return GameProgressInfo::getSharedGameInfo(1); }

    // states[0] is level 1; levels past the list keep their value.
    static void setStates(const std::vector<int>& states) { setLevelStates(polar(), 1, states); }
    static void setShown(const std::vector<int>& states) { setShownStates(polar(), 1, states); }
    // `count` levels done, the next one open, the rest locked.
    static std::vector<int> doneUpTo(int count) { return statesDoneUpTo(20, count); }

    // Builds the map and puts it on the stage (a second call replaces the first).
    static GameScenePolar* openMap() { return onStage(GameScenePolar::create()); }

    static AnimalAnimation* animal(GameScenePolar* map, int level) { return map->animals().at(level - 1).get(); }

    // An animal's frame on the screen.
    static engine::Rect screenFrame(GameScenePolar* map, int level) {
        return map->mapView()->innerContainer()->nodeToWorldTransform().applyToRect(animal(map, level)->getOverallFrame());
    }

    // The marker of a level: the node of that tag at the markers' z in the map.
    static engine::Node* marker(GameScenePolar* map, int level) {
        for (engine::Node* child : map->mapView()->innerContainer()->children())
            if (child->tag() == level && child->localZOrder() == GameScenePolar::kMarkerZOrder) return child;
        return nullptr;
    }

    // Which levels' resources were asked for: the level that opened.
    std::vector<int> preloadedLevels() const {
        std::vector<int> levels;
        for (int i = 1; i <= 20; ++i)
            if (!records("preload", "sounds/" + n(i) + ".mp3").empty()) levels.push_back(i);
        return levels;
    }
};

// One fixture name per file, so the suites read as what they test.
class PolarMapLayoutTest : public PolarMapTest {};
class PolarMapTapTest : public PolarMapTest {};
class PolarMapVisitTest : public PolarMapTest {};
