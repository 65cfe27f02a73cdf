/*
 * Prepares the stage that the Halloween map tests share: picture sizes, fresh progress for the
 * worlds and helpers to set states and open the map. The base set-up runs first, then the pictures
 * are registered and the progress is set up, so a test can go straight to setStates, setShown and
 * openMap, in that order. The map width constants follow from the registered picture sizes and
 * have to change with them.
 */
#pragma once

#include <string>
#include <vector>

#include "tests/support/SceneTestSupport.h"
#include "engine/core/Value.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "progress/GameProgressInfo.h"
#include "tests/support/WorldProgress.h"
#include "worlds/GameSceneHalloween.h"

// The Halloween map over stand-in pictures (content scale 0.5: a pixel is two points):
//   ground pieces 1200 px -> 2400 pt x 1.11 = 2664 pt each, map width 5328;
//   near frame pieces 500 px -> 1000 pt x 1.25 = 1250 pt;
//   animals 60 x 120 px -> 120 x 240 pt.
class HalloweenMapTest : public SceneTest {
public:
    // The layer's own sprites showing `file`.
    static std::vector<engine::Sprite*> spritesOf(engine::Node* layer, const std::string& file) {
        // Looks one level deep and at the exact file name, so a sprite nested in a scroll view or
        // parallax node is not found.
        std::vector<engine::Sprite*> out;
        for (engine::Node* child : layer->children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->fileName() == file) out.push_back(sprite);
        }
        return out;
    }

protected:
    static constexpr float kGroundPiece = 2664.0f;
    // Two ground pieces side by side: 2 x 2664 = 5328 points.
    static constexpr float kMapWidth = 2 * kGroundPiece;
    static constexpr float kViewWidth = 2048.0f;
    static constexpr float kViewHeight = 1536.0f;

    void SetUp() override {
        SceneTest::SetUp();
        picture("halloween/map/halloween-map4-1.png", 1200, 4);
        picture("halloween/map/halloween-map4-2.png", 1200, 4);
        picture("halloween/map/halloween-map1-1.png", 800, 300);
        picture("halloween/map/halloween-map2-1.png", 1100, 300);
        picture("halloween/map/halloween-map3-1.png", 1300, 300);
        picture("halloween/map/halloween-map5.png", 1200, 100);
        // The curtain and the near frame draw on the same set of pictures, so a new size here
        // changes both.
        for (const char* piece : {"left", "right", "left2", "right2"})
            picture(std::string("halloween/map/halloween-map-") + piece + ".png", 500, 600);
        picture("halloween/effects/witch.png", 100, 60);
        picture("halloween/effects/spider.png", 80, 110);
        for (int k = 1; k <= 10; ++k) picture("halloween/effects/candy-" + n(k) + ".png", 20, 20);
        // Every animal has two pictures of the same size, so its frame does not depend on which is
        // shown.
        for (int i = 1; i <= 8; ++i) {
            picture("halloween/animals/" + n(i) + ".png", 60, 120);
            picture("halloween/animals/" + n(i) + "-1.png", 60, 120);
        }
        for (int world : {2, 1, 3}) GameProgressInfo::getSharedGameInfo(world)->setupGame();
    }

    static std::string n(int i) { return std::to_string(i); }
    static GameProgressInfo* halloween() { return GameProgressInfo::getSharedGameInfo(3); }

    // states[0] is level 1 of Halloween (key "37").
    static void setStates(const std::vector<int>& states) { setLevelStates(halloween(), 37, states); }
    // Shown states are what the player has already seen on the map. A level whose two states
    // differ has a change still to be presented.
    static void setShown(const std::vector<int>& states) { setShownStates(halloween(), 37, states); }

    // Builds the map and puts it on the stage.
    static GameSceneHalloween* openMap(bool forest = false) { return onStage(GameSceneHalloween::create(forest)); }
};

// The empty subclasses share this set-up while giving each group of tests its own suite name.
class HalloweenMapLayoutTest : public HalloweenMapTest {};
class HalloweenMapVisitTest : public HalloweenMapTest {};
class NightVisitorsTest : public HalloweenMapTest {};
