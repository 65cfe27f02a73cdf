#pragma once

#include <string>
#include <vector>

#include "tests/support/SceneTestSupport.h"
#include "animals/AnimalAnimation.h"
#include "common/Defaults.h"
#include "engine/core/Value.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScrollView.h"
#include "progress/BookProgressInfo.h"
#include "progress/GameProgressInfo.h"
#include "tests/support/WorldProgress.h"

// The savannah over stand-in pictures of known sizes (content scale 0.5: one
// pixel is two points):
//   front pieces 1600 px -> 3200 pt x 1.11 = 3552 pt each, map width 14208;
//   middle pieces 500 px -> 1000 pt x 1.25 = 1250 pt each;
//   sky tile 301 px -> 602 pt, so four tiles cover the 2048-point screen;
//   every animal picture 60 x 120 px -> 120 x 240 pt;
//   the puzzle picture 1366 x 768 px -> 2732 x 1536 pt, as tall as the screen.
// Marker pictures are made only where a test needs them.
class SavannahTest : public SceneTest {
protected:
    static constexpr float kFrontPiece = 3552.0f;
    static constexpr float kMapWidth = 4 * kFrontPiece;
    static constexpr float kSkyTile = 602.0f;
    static constexpr float kViewWidth = 2048.0f;
    static constexpr float kViewHeight = 1536.0f;

    void SetUp() override {
        SceneTest::SetUp();
        // As the menu does before any map opens.
        for (int world : {2, 1, 3}) GameProgressInfo::getSharedGameInfo(world)->setupGame();
        BookProgressInfo::getInstance()->setupBook();
    }

    void mapPictures() {
        for (int k = 1; k <= 4; ++k) picture("african/map/savannah-map3-" + n(k) + ".png", 1600, 4);
        for (int k = 1; k <= 3; ++k) picture("african/map/savannah-map2-" + n(k) + ".png", 500, 4);
        picture("african/map/savannah-map1.png", 301, 768);
        picture("african/map/savannah-map4.png", 100, 50);
        picture("african/map/savannah-map5.png", 100, 100);
        for (int i = 1; i <= 16; ++i) {
            picture("african/animals/" + n(i) + ".png", 60, 120);
            picture("african/animals/" + n(i) + "-1.png", 60, 120);
        }
    }

    void levelPictures(int level) {
        picture("african/animals/" + n(level) + "-puzzle.png", 1366, 768);
        picture("african/animals/" + n(level) + "-bg.png", 1366, 768);
        picture("african/animals/" + n(level) + "-1.png", 200, 200);
        picture("ui/name-bg.png", 600, 100);
        picture("ui/sound-icon.png", 40, 40);
        picture("ui/next-button.png", 80, 80);
    }

    static std::string n(int i) { return Defaults::convert_to_string(i); }
    static GameProgressInfo* savannah() { return GameProgressInfo::getSharedGameInfo(2); }

    // states[0] is level 1 of the savannah (key "21"); later levels keep their value.
    static void setStates(const std::vector<int>& states) { setLevelStates(savannah(), 21, states); }
    static void setShown(const std::vector<int>& states) { setShownStates(savannah(), 21, states); }
    // `count` levels done, the next one open, the rest locked.
    static std::vector<int> doneUpTo(int count) { return statesDoneUpTo(16, count); }
};
