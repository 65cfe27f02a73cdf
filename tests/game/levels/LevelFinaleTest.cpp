/*
 * Checks what recording a solved level writes: the level's state in its own world's progress, and
 * the photo in the one book that the worlds share. The fixture sets up both stores first; no level
 * scene is opened, and the tests read the result back through the shared getters.
 */
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "levels/LevelFinale.h"
#include "progress/BookProgressInfo.h"
#include "progress/GameProgressInfo.h"

namespace {

class LevelFinaleTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        for (int world : {1, 2, 3}) GameProgressInfo::getSharedGameInfo(world)->setupGame();
        BookProgressInfo::getInstance()->setupBook();
    }
};

// A solved level is recorded in its own world, and its photo is the animal's id across worlds.
TEST_F(LevelFinaleTest, ASolvedLevelIsDoneOpensTheNextAndUnlocksItsAnimalsPhoto) {
    struct Case {
        int world;
        int level;
        int photo;
    };
    // The photo number is the level plus an offset for its world, here 0, 20 and 36: level 7 of
    // world 3 gives 36 + 7 = 43.
    const Case cases[] = {{1, 3, 3}, {2, 4, 24}, {3, 7, 43}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        BookProgressInfo* book = BookProgressInfo::getInstance();
        // Clears the mark left by the case before, so the last check proves that this call set it.
        book->setNew(false);
        LevelFinale::recordSolved(c.world, c.level);
        GameProgressInfo* progress = GameProgressInfo::getSharedGameInfo(c.world);
        EXPECT_EQ(progress->getLevelState(c.level), GameProgressInfo::kDone);
        EXPECT_EQ(progress->getLevelState(c.level + 1), GameProgressInfo::kOpen);
        EXPECT_TRUE(book->getPhotoState(c.photo));
        EXPECT_FALSE(book->getPhotoState(c.photo - 1));
        EXPECT_TRUE(book->getNewState());
    }
}

TEST_F(LevelFinaleTest, NoWorldRecordsNothing) {
    const auto progressBefore = GameProgressInfo::getSharedGameInfo(1)->getMap();
    const auto bookBefore = BookProgressInfo::getInstance()->getBook();
    LevelFinale::recordSolved(0, 1);
    EXPECT_EQ(GameProgressInfo::getSharedGameInfo(1)->getMap(), progressBefore);
    EXPECT_EQ(BookProgressInfo::getInstance()->getBook(), bookBefore);
}

}  // namespace
