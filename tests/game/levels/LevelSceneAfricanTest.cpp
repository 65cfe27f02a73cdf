#include <cmath>
#include <filesystem>

#include "tests/support/SavannahTestSupport.h"
#include "app/AppShell.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "levels/LevelSceneAfrican.h"
#include "levels/WritingVovava.h"
#include "tests/support/RunningScene.h"

namespace {

// The start: 1 s wait, then a 1.5 s turn.
constexpr double kStartEnds = 2.5;

}  // namespace

class LevelSceneAfricanTest : public SavannahTest {
protected:
    LevelSceneAfrican* openLevel(int level = 1) {
        levelPictures(level);
        LevelSceneAfrican* scene = LevelSceneAfrican::create(level);
        EXPECT_NE(scene, nullptr);
        run(scene);
        frames(1);
        return scene;
    }

    // Past the start, with the cells put at the given steps (cell 1 first).
    LevelSceneAfrican* levelWithSteps(const std::vector<int>& steps, int level = 1) {
        LevelSceneAfrican* scene = openLevel(level);
        advance(kStartEnds + 0.1);
        EXPECT_FALSE(scene->areTouchesBlocked());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            engine::Sprite* cell = scene->getCells().at(i).get();
            cell->stopAllActions();
            cell->setTag(steps[i]);
            cell->setRotation(static_cast<float>(steps[i]) * 90.0f);
        }
        return scene;
    }

    static engine::Vec2 cellCentre(LevelSceneAfrican* scene, int i) { return scene->gridCellCenter(i); }

    // A tap on cell i, then the quarter turn and the check after it.
    static void tapCell(LevelSceneAfrican* scene, int i) {
        tap(cellCentre(scene, i));
        advance(0.3);
    }

    static std::vector<int> tags(LevelSceneAfrican* scene) {
        std::vector<int> out;
        for (const auto& cell : scene->getCells()) out.push_back(cell->tag());
        return out;
    }
};

TEST_F(LevelSceneAfricanTest, NineCellsFromTheBottomLeftShowThePartOfThePictureUnderThem) {
    LevelSceneAfrican* scene = openLevel();
    // The grid is as tall as the screen (1536), centred: it starts at 1024 - 768.
    EXPECT_FLOAT_EQ(scene->gridOriginX(), 256.0f);
    EXPECT_FLOAT_EQ(scene->cellSide(), 512.0f);
    struct Case {
        int cell;
        engine::Vec2 centre;
    };
    for (const Case& c : {Case{1, {512, 256}}, Case{3, {1536, 256}}, Case{4, {512, 768}}, Case{8, {1024, 1280}},
                          Case{9, {1536, 1280}}}) {
        EXPECT_EQ(scene->gridCellCenter(c.cell), c.centre) << "cell " << c.cell;
    }
    ASSERT_EQ(scene->getCells().size(), 9u);
    // The 2732-point picture is centred, so the grid's left edge is 342 points into it;
    // each cell leaves 4 points of white on every side, and texture rows run from the top.
    EXPECT_EQ(scene->getCells()[0]->textureRect(), engine::Rect(342 + 256 + 4, 1536 - 508, 504, 504));
    EXPECT_EQ(scene->getCells()[8]->textureRect(), engine::Rect(342 + 1280 + 4, 4, 504, 504));
    EXPECT_EQ(scene->getCells()[4]->position(), scene->gridCellCenter(5));
}

// Each level's picture has its ground at its own height: the solved animal
// stands there, its feet on it, in the middle of the screen.
TEST_F(LevelSceneAfricanTest, TheSolvedAnimalStandsOnItsLevelsGround) {
    struct Case {
        int level;
        float ground;
    };
    for (const Case& c : {Case{1, 357}, Case{10, 598}, Case{16, 469}}) {
        SCOPED_TRACE(c.level);
        LevelSceneAfrican* scene = levelWithSteps({4, 4, 4, 4, 3, 4, 4, 4, 4}, c.level);
        tapCell(scene, 5);
        ASSERT_TRUE(scene->isFinishing());
        advance(1.0);  // faded in
        AnimalAnimation* animal = scene->getFullAnimal();
        ASSERT_NE(animal, nullptr);
        EXPECT_EQ(animal->opacity(), 255);
        // The picture of 200 x 200 pixels is 400 points on each side.
        const engine::Rect shown = animal->cascadeBoundingBox();
        EXPECT_FLOAT_EQ(shown.minY(), c.ground);
        EXPECT_FLOAT_EQ(shown.midX(), kViewWidth / 2);
        EXPECT_FLOAT_EQ(shown.size.height, 400.0f);
    }
    // A level the savannah does not have stands nowhere in particular.
    for (int level : {0, 17}) {
        LevelSceneAfrican* scene = LevelSceneAfrican::create(level);
        ASSERT_NE(scene, nullptr);
        EXPECT_FLOAT_EQ(scene->animalPosition(), 0.0f) << "level " << level;
    }
}

TEST_F(LevelSceneAfricanTest, TheStartTurnsEveryCellAwayAndTouchesWaitUntilItEnds) {
    LevelSceneAfrican* scene = openLevel();
    EXPECT_TRUE(scene->areTouchesBlocked());
    for (int tag : tags(scene)) {
        EXPECT_GE(tag, 1);
        EXPECT_LE(tag, 4);
    }
    advance(1.1);
    const auto turns = records("effect", LevelSceneAfrican::kTransitionSound);
    EXPECT_EQ(turns.size(), 9u);  // every cell, at the same moment
    for (const auto& r : turns) EXPECT_NEAR(r.time, turns.front().time, 1e-9);
    const auto volumes = records("effects-volume");
    ASSERT_FALSE(volumes.empty());
    EXPECT_FLOAT_EQ(volumes.back().volume, 0.15f);

    advance(kStartEnds - 1.1 - 0.1);
    EXPECT_TRUE(scene->areTouchesBlocked());
    advance(0.2);
    EXPECT_FALSE(scene->areTouchesBlocked());
    for (const auto& cell : scene->getCells()) EXPECT_NEAR(cell->rotation(), cell->tag() * 90.0f, 0.01f);
}

TEST_F(LevelSceneAfricanTest, ATapDuringTheStartOnlyClearsTheBlockAndTheNextOneSquaresTheCells) {
    LevelSceneAfrican* scene = openLevel();
    const std::vector<int> drawn = tags(scene);
    tap(cellCentre(scene, 1));
    EXPECT_EQ(tags(scene), drawn);
    advance(0.25);
    EXPECT_TRUE(scene->areTouchesBlocked());
    advance(0.1);
    EXPECT_FALSE(scene->areTouchesBlocked());  // 0.3 s after the tap, the start still running

    tap(cellCentre(scene, 2));
    advance(0.3);
    // The start turns stopped: every cell stands at its drawn step, cell 2 one quarter further.
    // (a cell keeps its tag; only the tapped one counts on from its step).
    std::vector<int> expected = drawn;
    expected[1] = (drawn[1] <= 3 ? drawn[1] : 0) + 1;
    EXPECT_EQ(tags(scene), expected);
    for (std::size_t i = 0; i < 9; ++i) {
        const float angle = scene->getCells()[i]->rotation();
        EXPECT_NEAR(std::fmod(angle + 3600.0f, 360.0f), std::fmod(expected[i] * 90.0f, 360.0f), 0.01f) << "cell " << i;
    }
}

TEST_F(LevelSceneAfricanTest, EveryTapTurnsTheCellOneQuarterForward) {
    struct Case {
        int step;
        int after;
        float angle;
    };
    // From 4 (a full circle at the start) the count starts again at 0 and goes on forward.
    for (const Case& c : {Case{1, 2, 180}, Case{2, 3, 270}, Case{3, 4, 360}, Case{4, 1, 450}}) {
        SCOPED_TRACE(c.step);
        LevelSceneAfrican* scene = levelWithSteps({1, c.step, 1, 1, 1, 1, 1, 1, 1});
        const std::size_t marks = records("effect").size();
        tapCell(scene, 2);
        EXPECT_EQ(scene->getCells()[1]->tag(), c.after);
        EXPECT_NEAR(scene->getCells()[1]->rotation(), c.angle, 0.01f);
        EXPECT_NEAR(scene->getCells()[0]->rotation(), 90.0f, 0.01f);  // the others stay
        const auto sounds = records("effect");
        ASSERT_EQ(sounds.size(), marks + 1);
        EXPECT_EQ(sounds.back().file.rfind("sounds/mar-", 0), 0u) << sounds.back().file;
        EXPECT_FALSE(scene->areTouchesBlocked());
        EXPECT_FALSE(scene->isFinishing());
    }
}

TEST_F(LevelSceneAfricanTest, ATapOnTheWhiteLinesTurnsNothingAndTheNextTapIsUsedUpClearingTheBlock) {
    LevelSceneAfrican* scene = levelWithSteps({1, 1, 1, 1, 1, 1, 1, 1, 1});
    // Between cells 1 and 2, and left of the grid.
    for (engine::Vec2 miss : {engine::Vec2{768, 256}, engine::Vec2{100, 256}}) {
        SCOPED_TRACE(miss.x);
        tap(miss);
        advance(0.5);
        EXPECT_EQ(tags(scene), std::vector<int>(9, 1));
        EXPECT_TRUE(scene->areTouchesBlocked());

        tapCell(scene, 1);  // clears the block only
        EXPECT_EQ(scene->getCells()[0]->tag(), 1);
        advance(0.1);
        EXPECT_FALSE(scene->areTouchesBlocked());
    }
    tapCell(scene, 1);
    EXPECT_EQ(scene->getCells()[0]->tag(), 2);
}

TEST_F(LevelSceneAfricanTest, TheHintWigglesTheFirstCellNotUprightAndATapSquaresIt) {
    LevelSceneAfrican* scene = levelWithSteps({4, 4, 2, 1, 1, 1, 1, 1, 1});
    advance(4.0 - (kStartEnds + 0.1) - 1.0 / 60 + 0.2);  // the first hint comes 4 s after entry
    EXPECT_NEAR(scene->getCells()[0]->rotation(), 360.0f, 0.01f);
    EXPECT_NEAR(scene->getCells()[1]->rotation(), 360.0f, 0.01f);
    EXPECT_GT(std::fabs(scene->getCells()[2]->rotation() - 180.0f), 1.0f);
    EXPECT_NEAR(scene->getCells()[3]->rotation(), 90.0f, 0.01f);

    tapCell(scene, 9);
    EXPECT_NEAR(scene->getCells()[2]->rotation(), 180.0f, 0.01f);
    EXPECT_EQ(scene->getCells()[2]->tag(), 2);
    // The next hint comes 5 s after the tap, again on cell 3.
    advance(4.5);
    EXPECT_NEAR(scene->getCells()[2]->rotation(), 180.0f, 0.01f);
    advance(0.6);
    EXPECT_GT(std::fabs(scene->getCells()[2]->rotation() - 180.0f), 1.0f);
}

TEST_F(LevelSceneAfricanTest, AllCellsUprightAtTheStartStillNeedATurnOfFourQuarters) {
    LevelSceneAfrican* scene = levelWithSteps(std::vector<int>(9, 4));
    EXPECT_FALSE(scene->isFinishing());
    for (int turn = 1; turn <= 3; ++turn) {
        tapCell(scene, 5);
        EXPECT_FALSE(scene->isFinishing()) << "after turn " << turn;
    }
    tapCell(scene, 5);
    EXPECT_TRUE(scene->isFinishing());
    EXPECT_EQ(savannah()->getLevelState(1), GameProgressInfo::kDone);
}

TEST_F(LevelSceneAfricanTest, SolvingRecordsTheLevelOnceAndRunsTheFinale) {
    LevelSceneAfrican* scene = levelWithSteps({4, 4, 4, 4, 3, 4, 4, 4, 4});
    EXPECT_FALSE(BookProgressInfo::getInstance()->getPhotoState(21));
    tap(cellCentre(scene, 5));
    const double tapped = now();
    // The turn (0.2 s) and the short wait (0.05 s) come first.
    while (!scene->isFinishing() && now() - tapped < 1.0) frames(1);
    ASSERT_TRUE(scene->isFinishing());
    const double finished = now();
    EXPECT_NEAR(finished - tapped, 0.25, 2.0 / 60);
    EXPECT_EQ(savannah()->getLevelState(1), GameProgressInfo::kDone);
    EXPECT_EQ(savannah()->getLevelState(2), GameProgressInfo::kOpen);
    EXPECT_TRUE(BookProgressInfo::getInstance()->getPhotoState(21));
    EXPECT_TRUE(BookProgressInfo::getInstance()->getNewState());
    ASSERT_NE(scene->getFullAnimal(), nullptr);
    EXPECT_EQ(scene->getFullAnimal()->getAnimalId(), 21);
    EXPECT_FLOAT_EQ(scene->getFullAnimal()->position().y, 357.0f);

    // Taps while the finale runs turn nothing and celebrate nothing again.
    for (int i = 0; i < 8; ++i) {
        tap(cellCentre(scene, 1 + i % 9));
        advance(0.1);
    }
    EXPECT_EQ(tags(scene), std::vector<int>(9, 4));
    EXPECT_EQ(scene->getCells().size(), 9u);  // still there before 1.2 s
    advance(1.25 - (now() - finished));
    EXPECT_TRUE(scene->getCells().empty());
    EXPECT_EQ(scene->getGridNode(), nullptr);
    EXPECT_EQ(scene->getPuzzlePicture(), nullptr);
    ASSERT_NE(scene->getNameItem(), nullptr);
    EXPECT_EQ(scene->getNameItem()->parent(), scene->getMenu());
    EXPECT_EQ(count<WritingVovava>(scene), 0);
    advance(0.1);
    EXPECT_EQ(count<WritingVovava>(scene), 1);
    EXPECT_EQ(scene->getNextButton(), nullptr);
    advance(1.6);
    ASSERT_NE(scene->getNextButton(), nullptr);
    advance(3.0);

    EXPECT_EQ(count<WritingVovava>(scene), 1);
    EXPECT_EQ(count<engine::MenuItemImage>(scene->getMenu()), 3);  // close, volume, name plate
    const auto cheers = records("effect", "sounds/yay.mp3").size() + records("effect", "sounds/wow.mp3").size();
    EXPECT_EQ(cheers, 1u);
    EXPECT_EQ(records("effect", "sounds/sparcles.mp3").size(), 1u);
    const auto names = records("effect", "sounds/21.mp3");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NEAR(names[0].time - finished, 1.9, 2.0 / 60);
}

TEST_F(LevelSceneAfricanTest, APhotoAlreadyUnlockedIsNotMarkedNewAgain) {
    BookProgressInfo::getInstance()->unlockPhoto(21);
    BookProgressInfo::getInstance()->setNew(false);
    LevelSceneAfrican* scene = levelWithSteps({4, 4, 4, 4, 3, 4, 4, 4, 4});
    tapCell(scene, 5);
    ASSERT_TRUE(scene->isFinishing());
    EXPECT_FALSE(BookProgressInfo::getInstance()->getNewState());
}

// The child taps the last cell upright and presses back before its turn
// ends: the turn stops behind the loading screen, and the level is solved
// all the same. A grid that is not whole, or whole with no turn of the
// child's under way, records nothing.
TEST_F(LevelSceneAfricanTest, LeavingWhileTheLastTurnRunsStillRecordsTheLevel) {
    struct Case {
        const char* what;
        std::vector<int> steps;
        bool tapCell5;
        int state;
    };
    const std::vector<Case> cases = {
        {"the last cell turning upright", {4, 4, 4, 4, 3, 4, 4, 4, 4}, true, GameProgressInfo::kDone},
        {"another cell still turned", {4, 4, 4, 4, 3, 4, 4, 4, 2}, true, GameProgressInfo::kOpen},
        {"all upright from the start, no tap", std::vector<int>(9, 4), false, GameProgressInfo::kOpen},
    };
    AppShell shell;  // the level asks the running shell for the map
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        savannah()->resetGameProgress();
        std::filesystem::remove(engine::FileUtils::shared().writablePath() + "book.xml");
        BookProgressInfo::getInstance()->setupBook();
        engine::RefPtr<LevelSceneAfrican> scene(levelWithSteps(c.steps));
        if (c.tapCell5) tap(cellCentre(scene.get(), 5));
        backKey();
        ASSERT_TRUE(scene->isLoadingShown());
        advance(3.5);
        EXPECT_EQ(runningSceneName(), "GameSceneAfrican");
        EXPECT_EQ(savannah()->getLevelState(1), c.state);
        EXPECT_EQ(BookProgressInfo::getInstance()->getPhotoState(21), c.state == GameProgressInfo::kDone);
    }
}

TEST_F(LevelSceneAfricanTest, TheBackKeyShowsTheLoadingScreenOnceAndIsIgnoredBehindIt) {
    LevelSceneAfrican* scene = levelWithSteps({1, 1, 1, 1, 1, 1, 1, 1, 1});
    backKey();
    EXPECT_TRUE(scene->isLoadingShown());
    const std::size_t children = scene->childCount();
    backKey();
    EXPECT_EQ(scene->childCount(), children);  // no second overlay
}
