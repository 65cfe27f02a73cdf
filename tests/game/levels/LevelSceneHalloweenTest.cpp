/*
 * Plays the connect-the-dots level with simulated touches on the test clock and checks the dots,
 * the drag, the hint, the finale and the ways out. Tests open a level with start(), which leaves
 * it in `level`, then send down, move and up at dot positions and let time pass between them.
 * Results are read from the level's getters, from the recorded sounds with their times, and from
 * the progress and book stores. The last test renders the scene twice and compares pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "animals/AnimalAnimation.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/MenuItemImage.h"
#include "levels/LevelSceneHalloween.h"
#include "levels/WritingVovava.h"
#include "progress/BookProgressInfo.h"
#include "progress/GameProgressInfo.h"
#include "tests/support/RunningScene.h"
#include "worlds/GameSceneHalloween.h"

using engine::Director;
using engine::Vec2;

namespace {

constexpr int kLevel = 1;  // animal 37, with leaves

// Adds the level's pictures and fresh progress for world 3 to the common level fixture. `level` is
// a plain pointer to the level opened last and owns nothing, so a test that needs the level beyond
// a scene change must hold its own reference.
class LevelSceneHalloweenTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        picture("halloween/animals/1-bg.png", 400, 300, {20, 30, 60, 255});
        for (int k = 1; k <= 10; ++k) {
            picture("halloween/ui/" + std::to_string(k) + "-off.png", 160, 160);
            picture("halloween/ui/" + std::to_string(k) + "-on.png", 160, 160, {250, 240, 90, 255});
        }
        picture("halloween/animals/1-1.png", 300, 300);
        picture("ui/hand.png", 100, 130);
        finalePictures("halloween");
        GameProgressInfo::getSharedGameInfo(3)->setupGame();
        BookProgressInfo::getInstance()->setupBook();
    }

    // Can be called repeatedly in one test: each call runs a new scene and points `level` at the
    // level found in it. When no scene is created it returns null and `level` keeps its old value,
    // so callers assert on the result.
    LevelSceneHalloween* start(int id = kLevel) {
        engine::Scene* scene = LevelSceneHalloween::createScene(id);
        if (!scene) return nullptr;
        Director::shared().runWithScene(scene);
        frames(1);
        level = find<LevelSceneHalloween>(scene);
        return level;
    }

    Vec2 at(int k) const { return level->dot(k)->position(); }
    std::array<int, 10> tags() const {
        // Dots count from 1 and the array from 0. In the expected values 2 marks the lit dot, 1
        // the dot to join next and 0 the others.
        std::array<int, 10> out{};
        for (int k = 1; k <= 10; ++k) out[k - 1] = level->dot(k)->tag();
        return out;
    }

    // One finger from the lit dot over every later one, waiting out each block.
    void joinAll() {
        down(at(level->getLitCount()));
        // The lit count is read once, for the start value; k then counts up by itself. From dot 1
        // this makes nine moves, to dots 2 to 10. Without the wait after each move the next one
        // would fall into the join block. The finger is still down at the end, so the caller
        // decides when to lift it.
        for (int k = level->getLitCount() + 1; k <= 10; ++k) {
            move(at(k));
            advance(LevelSceneHalloween::kJoinBlockSeconds + 0.05);
        }
    }
    // The size of the result tells how often a sound was played, and its values tell when.
    std::vector<double> timesOf(const std::string& file) const {
        std::vector<double> out;
        for (const auto& r : records("effect", file)) out.push_back(r.time);
        return out;
    }

    LevelSceneHalloween* level = nullptr;
};

// Which table place each dot stands on.
std::vector<int> placesOf(LevelSceneHalloween* scene) {
    // Compares each dot's position with the ten table places; a dot that stands on none of them
    // gives 0.
    std::vector<int> places;
    for (int k = 1; k <= 10; ++k) {
        int found = 0;
        for (int p = 1; p <= 10; ++p)
            if (scene->dot(k)->position() == scene->dotPosition(p)) found = p;
        places.push_back(found);
    }
    return places;
}

}  // namespace

TEST_F(LevelSceneHalloweenTest, DotsAreNumberedAroundThePathFromAnyStartInEitherDirection) {
    struct Case {
        int start;
        bool backwards;
        std::array<int, 10> places;
    };
    // The places form a ring, so counting wraps between 1 and 10. From place 7 backwards, dot 7
    // stands on place 1 and dot 8 on place 10.
    const Case cases[] = {
        {7, true, {7, 6, 5, 4, 3, 2, 1, 10, 9, 8}},
        {1, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {10, false, {10, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {1, true, {1, 10, 9, 8, 7, 6, 5, 4, 3, 2}},
    };
    for (const Case& c : cases)
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(LevelSceneHalloween::positionOfDot(k, c.start, c.backwards), c.places[k - 1])
                << "start " << c.start << " dot " << k;

    // Arguments outside the tables, such as 9 as the first or 11 as the second, give a zero
    // offset; the animal's position for 0 is zero as well.
    EXPECT_EQ(LevelSceneHalloween::dotOffset(3, 2), Vec2(100, 670));
    EXPECT_EQ(LevelSceneHalloween::dotOffset(8, 10), Vec2(-470, 200));
    EXPECT_EQ(LevelSceneHalloween::dotOffset(9, 1), Vec2(0, 0));
    EXPECT_EQ(LevelSceneHalloween::dotOffset(1, 11), Vec2(0, 0));
    EXPECT_FLOAT_EQ(LevelSceneHalloween::animalPosition(8), 406.0f);
    EXPECT_FLOAT_EQ(LevelSceneHalloween::animalPosition(0), 0.0f);

    // Built levels: every dot on its own place, each next one a step further
    // the same way round, and both ways turn up.
    std::set<int> steps;
    // The direction is drawn anew for each level. If both ways are equally likely, twelve levels
    // that all run the same way come up about once in 2048 tries.
    for (int run = 0; run < 12; ++run) {
        ASSERT_NE(start(), nullptr);
        const std::vector<int> places = placesOf(level);
        EXPECT_EQ(std::set<int>(places.begin(), places.end()).size(), 10u);
        // Adding 10 keeps the remainder from going negative across the wrap: from place 10 to 1 it
        // is (1 - 10 + 10) % 10 = 1, forwards, and from 1 to 10 it is 19 % 10 = 9, backwards.
        const int step = (places[1] - places[0] + 10) % 10;
        EXPECT_TRUE(step == 1 || step == 9) << step;
        for (int k = 1; k < 10; ++k) EXPECT_EQ((places[k] - places[k - 1] + 10) % 10, step);
        steps.insert(step);
        for (int k = 1; k <= 10; ++k) {
            EXPECT_GE(level->dot(k)->scale(), 0.8f);
            EXPECT_LE(level->dot(k)->scale(), 1.0f);
        }
    }
    EXPECT_EQ(steps.size(), 2u);
}

TEST_F(LevelSceneHalloweenTest, TheFirstDotLightsAfterOneSecondAndSpeaksItsNumber) {
    ASSERT_NE(start(), nullptr);
    // The tags are set from the first frame, while the lit picture, a child of the dot, is added
    // only with the spoken number.
    EXPECT_EQ(tags(), (std::array<int, 10>{2, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(level->dot(1)->childCount(), 0u);
    advance(0.9);
    EXPECT_TRUE(timesOf("sounds/n1.mp3").empty());
    advance(0.15);
    ASSERT_EQ(timesOf("sounds/n1.mp3").size(), 1u);
    ASSERT_EQ(level->dot(1)->childCount(), 1u);
    auto* on = dynamic_cast<engine::Sprite*>(level->dot(1)->children().front());
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->fileName(), "halloween/ui/1-on.png");
    EXPECT_EQ(on->anchorPoint(), Vec2(0, 0));
}

TEST_F(LevelSceneHalloweenTest, OnlyADragFromTheLitDotOntoTheNextNumberJoins) {
    ASSERT_NE(start(), nullptr);
    advance(1.1);

    // From anywhere but the lit dot nothing is drawn.
    down(at(2) + Vec2(300, 0));
    move(at(2));
    EXPECT_EQ(level->getLitCount(), 1);
    EXPECT_TRUE(level->getTrailNode()->isEmpty());
    up(at(2));

    // Within 20 points of the start: no trail, no join.
    down(at(1));
    // A shift of 12 and 16 is exactly 20 points long (144 + 256 = 400), so the limit itself still
    // counts as no drag.
    move(at(1) + Vec2(12, 16));
    EXPECT_TRUE(level->getTrailNode()->isEmpty());
    // Over the wrong number: a trail, but no join.
    move(at(3));
    EXPECT_EQ(level->getLitCount(), 1);
    EXPECT_FALSE(level->getTrailNode()->isEmpty());
    EXPECT_TRUE(level->getJoinLines().empty());
    // Onto the next number.
    move(at(2));
    EXPECT_EQ(level->getLitCount(), 2);
    ASSERT_EQ(level->getJoinLines().size(), 1u);
    EXPECT_EQ(timesOf("sounds/n2.mp3").size(), 1u);
    EXPECT_EQ(tags(), (std::array<int, 10>{0, 2, 1, 0, 0, 0, 0, 0, 0, 0}));
    // The drag passes on to the dot just joined without a lift, which is what lets one finger join
    // several dots in a row. Zero, after the lift, means no drag.
    EXPECT_EQ(level->getDragStartDot(), 2);
    up(at(2));
    EXPECT_EQ(level->getDragStartDot(), 0);
    EXPECT_TRUE(level->getTrailNode()->isEmpty());
    EXPECT_EQ(level->getJoinLines().size(), 1u);  // the joining line stays

    // The old dot is no start any more.
    advance(1.0);
    // The second that has passed outlasts the join block, and dot 3 is the next number, so only
    // the wrong starting dot can prevent the join here.
    down(at(1));
    move(at(3));
    EXPECT_EQ(level->getLitCount(), 2);
    up(at(3));
}

TEST_F(LevelSceneHalloweenTest, AJoinWaitsHalfASecondBeforeTheNextCanJoin) {
    ASSERT_NE(start(), nullptr);
    // Dot 1 can be dragged from at once, before its lit picture appears at one second.
    down(at(1));
    move(at(2));
    ASSERT_EQ(level->getLitCount(), 2);
    EXPECT_TRUE(level->areTouchesBlocked());
    // This move and the one 0.4 s later fall inside the block and join nothing; the move after 0.5
    // s does.
    move(at(3));
    advance(0.4);
    move(at(3) + Vec2(2, 0));
    EXPECT_EQ(level->getLitCount(), 2);
    advance(0.1);
    EXPECT_FALSE(level->areTouchesBlocked());
    move(at(3));
    EXPECT_EQ(level->getLitCount(), 3);
    up(at(3));
}

TEST_F(LevelSceneHalloweenTest, TheTenthJoinFinishesWhenTheFingerLiftsAndOnlyOnce) {
    ASSERT_NE(start(), nullptr);
    advance(1.1);
    joinAll();
    ASSERT_EQ(level->getLitCount(), 10);
    // Finishing has two stages: the tenth join makes the level complete, but the finale and the
    // recording wait for the finger to lift. Until then the level's state stays open.
    EXPECT_TRUE(level->isLevelComplete());
    EXPECT_FALSE(level->isFinishing());
    EXPECT_EQ(GameProgressInfo::getSharedGameInfo(3)->getLevelState(1), GameProgressInfo::kOpen);
    // No dot is a target any longer, and the tags end on the last.
    EXPECT_EQ(tags(), (std::array<int, 10>{0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(timesOf("sounds/n" + std::to_string(k) + ".mp3").size(), 1u) << k;

    up(at(10));
    // The finale's times below count from this lift; the running totals stand beside the waits.
    const double lifted = now();
    ASSERT_TRUE(level->isFinishing());
    GameProgressInfo* progress = GameProgressInfo::getSharedGameInfo(3);
    EXPECT_EQ(progress->getLevelState(1), GameProgressInfo::kDone);
    EXPECT_EQ(progress->getLevelState(2), GameProgressInfo::kOpen);
    EXPECT_TRUE(BookProgressInfo::getInstance()->getPhotoState(37));
    EXPECT_TRUE(BookProgressInfo::getInstance()->getNewState());
    const size_t cheers = timesOf("sounds/yay.mp3").size() + timesOf("sounds/wow.mp3").size();
    EXPECT_EQ(cheers, 1u);
    ASSERT_NE(level->getFinishedBackground(), nullptr);
    ASSERT_NE(level->getFullAnimal(), nullptr);
    EXPECT_EQ(level->getFullAnimal()->localZOrder(), 3);
    EXPECT_EQ(level->getFullAnimal()->position(), Vec2(1024, 364));

    advance(1.1);
    EXPECT_EQ(level->getNameItem(), nullptr);
    EXPECT_EQ(find<WritingVovava>(level), nullptr);
    advance(0.15);  // 1.25 s
    EXPECT_NE(level->getNameItem(), nullptr);
    EXPECT_EQ(find<WritingVovava>(level), nullptr);
    advance(0.1);  // 1.35 s
    EXPECT_NE(find<WritingVovava>(level), nullptr);
    EXPECT_TRUE(timesOf("sounds/37.mp3").empty());
    advance(0.6);  // 1.95 s: the animal acts and says its name at 0.9
    const auto names = timesOf("sounds/37.mp3");
    ASSERT_EQ(names.size(), 1u);
    // Allows two frames of 1/60 s, since things happen on whole frames and not at exact times.
    EXPECT_NEAR(names[0] - lifted, 1.9, 2.0 / 60);
    const auto volumes = records("effects-volume");
    ASSERT_FALSE(volumes.empty());
    EXPECT_FLOAT_EQ(volumes.back().volume, 0.9f);
    EXPECT_EQ(level->getNextButton(), nullptr);
    advance(1.0);  // 2.95 s
    EXPECT_NE(level->getNextButton(), nullptr);

    // Later touches finish nothing again.
    down(at(10));
    move(at(1));
    up(at(1));
    advance(3);
    EXPECT_EQ(timesOf("sounds/yay.mp3").size() + timesOf("sounds/wow.mp3").size(), 1u);
    EXPECT_EQ(level->getLitCount(), 10);
}

// The child joins the tenth dot and presses back before lifting the finger:
// the finger's lift never comes behind the loading screen, and the level is
// solved all the same. With a dot still to join, nothing is recorded.
TEST_F(LevelSceneHalloweenTest, LeavingBeforeTheFingerLiftsFromTheTenthDotStillRecordsTheLevel) {
    struct Case {
        const char* what;
        int lastJoined;
        int state;
    };
    const Case cases[] = {
        {"all ten joined", 10, GameProgressInfo::kDone},
        {"the tenth still to join", 9, GameProgressInfo::kOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameProgressInfo* progress = GameProgressInfo::getSharedGameInfo(3);
        // The first case ends with level 1 done and photo 37 unlocked. Progress and book both
        // start afresh, or the second case would read what the first one left.
        progress->resetGameProgress();
        std::filesystem::remove(engine::FileUtils::shared().writablePath() + "book.xml");
        BookProgressInfo::getInstance()->setupBook();
        ASSERT_NE(start(), nullptr);
        // Holds the level while the map's scene takes its place, so `level` stays valid until the
        // end of the case.
        engine::RefPtr<LevelSceneHalloween> keep(level);
        advance(1.1);
        down(at(1));
        for (int k = 2; k <= c.lastJoined; ++k) {
            move(at(k));
            advance(LevelSceneHalloween::kJoinBlockSeconds + 0.05);
        }
        // Taken before leaving, while the level is still the running scene; the lift at the end of
        // the case needs it.
        const Vec2 finger = at(c.lastJoined);
        backKey();
        ASSERT_TRUE(level->isLoadingShown());
        advance(3.5);
        EXPECT_EQ(runningSceneName(), "GameSceneHalloween");
        EXPECT_EQ(progress->getLevelState(1), c.state);
        // Level 2 opens only through the recording of level 1, so it must still be locked when a
        // dot was left to join.
        EXPECT_EQ(progress->getLevelState(2), c.state == GameProgressInfo::kDone ? GameProgressInfo::kOpen
                                                                               : GameProgressInfo::kLocked);
        EXPECT_EQ(BookProgressInfo::getInstance()->getPhotoState(37), c.state == GameProgressInfo::kDone);
        // Lifts the finger only now, after the checks, so that the next case starts with no finger
        // down.
        up(finger);
    }
}

TEST_F(LevelSceneHalloweenTest, TheHandShowsTheNextStrokeOnlyWhileNoFingerIsDown) {
    ASSERT_NE(start(), nullptr);
    advance(1.8);
    EXPECT_EQ(level->getHand(), nullptr);
    advance(0.3);  // 2.1 s
    ASSERT_NE(level->getHand(), nullptr);
    EXPECT_EQ(level->getHand()->localZOrder(), 100);
    EXPECT_FALSE(level->getTrailNode()->isEmpty());  // the faint line from dot 1 to dot 2
    advance(1.0);
    EXPECT_GT(level->getHand()->opacity(), 0);

    down(at(5) + Vec2(400, 0));
    // A touch away from the dots is enough to remove the hint's line.
    EXPECT_TRUE(level->getTrailNode()->isEmpty());
    advance(4.0);  // the finger stays down
    // The hand is faded out, not removed, so from here on its opacity is checked and not whether
    // it exists.
    EXPECT_EQ(level->getHand()->opacity(), 0);
    up(at(5) + Vec2(400, 0));
    // The idle time starts again at the lift: nothing shows after 1.9 s, and the hand is visible
    // by 2.3 s.
    advance(1.9);
    EXPECT_EQ(level->getHand()->opacity(), 0);
    advance(0.4);
    EXPECT_GT(level->getHand()->opacity(), 0);
}

TEST_F(LevelSceneHalloweenTest, TheNextButtonLeadsBackToTheMapWithoutTheCurtain) {
    ASSERT_NE(start(), nullptr);
    advance(1.1);
    joinAll();
    up(at(10));
    advance(4.0);
    ASSERT_NE(level->getNextButton(), nullptr);
    const Vec2 button = level->getNextButton()->position();
    down(button);
    up(button);
    advance(0.2);
    EXPECT_TRUE(level->isLoadingShown());
    advance(1.7);
    // 1.9 s after the tap the loading screen is still up; the map must be there by 3.4 s.
    EXPECT_EQ(find<GameSceneHalloween>(Director::shared().runningScene()), nullptr);
    advance(1.5);
    auto* map = find<GameSceneHalloween>(Director::shared().runningScene());
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->opensForest());
}

// The night over the level, drawn as part of its picture (the renderer
// folds it in), shows the pixels of the picture with the night laid over it.
TEST_F(LevelSceneHalloweenTest, TheNightLooksTheSameDrawnAsPartOfThePicture) {
    constexpr int kW = 512, kH = 384;
    Director::shared().setFrameSize({kW, kH});
    std::vector<std::uint8_t> rgba;
    const int w = 1700, h = 1300;  // a little over the screen at the level's 1.25
    // The colours vary over the whole picture, so that a shifted or wrongly mixed pixel shows up.
    // x / 7 reaches 242 and y / 6 reaches 216, both within a byte.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x / 7), static_cast<std::uint8_t>(y / 6),
                                     static_cast<std::uint8_t>((x + y) % 256), 255});
    // Replaces the fixture's plain picture of the same name, so it has to come before start()
    // builds the level.
    pixels("halloween/animals/1-bg.png", w, h, rgba);
    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createOffscreen(kW, kH);
    if (!renderer) GTEST_SKIP() << "no offscreen GL";
    ASSERT_NE(start(), nullptr);
    frames(90);  // the first dot is lit

    Director& d = Director::shared();
    engine::RenderQueue folded, layered;
    d.buildRenderQueue(folded);
    // Without this check the test could pass by comparing two queues of which neither was folded.
    ASSERT_NE(folded.clearColor(d.clearColor()), d.clearColor()) << "the night was folded into the picture";
    // The second queue is filled by visiting the scene directly, with the same view, which leaves
    // the night as a layer of its own. No frame runs between the two, so both hold the same
    // moment.
    layered.setView({d.visibleOrigin(), d.visibleSize()});
    d.runningScene()->visit(layered, engine::Transform2D::identity(), 255);
    layered.hideCovered();
    auto shoot = [&](const engine::RenderQueue& q) {
        renderer->render(q, d.designToPixels(), d.clearColor());
        int fw = 0, fh = 0;
        std::vector<std::uint8_t> frame;
        EXPECT_TRUE(renderer->readPixels(fw, fh, frame));
        return frame;
    };
    const std::vector<std::uint8_t> a = shoot(layered), b = shoot(folded);
    ASSERT_EQ(a.size(), b.size());
    int worst = 0;
    // The bytes are widened to int before the subtraction, so a negative difference is kept and
    // its size is measured correctly.
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    // Two steps out of 255 leave room for rounding, as the two ways mix the colours at different
    // points.
    EXPECT_LE(worst, 2);
}
