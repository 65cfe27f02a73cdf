/*
 * Checks how the level states and map offsets of three worlds are kept in one progress file,
 * beside a second file that holds a snapshot of the states shown on the map. Each test works in
 * its own folder, drives the store through `buildMenu` and `world`, and compares the result
 * through the getters, the raw XML or both. State 1 is a locked level, 2 an open one and 4 a
 * solved one. Stored ids run through all worlds: 1 to 20, 21 to 36 and 37 to 44.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "ProgressFiles.h"
#include "engine/resources/PropertyList.h"
#include "progress/GameProgressInfo.h"

namespace {

const char* const kProgress = "gamePolar.xml";
const char* const kShown = "gamePolarInit.xml";

GameProgressInfo* world(int id) { return GameProgressInfo::getSharedGameInfo(id); }

// What the menu does every time it is built.
void buildMenu() { GameProgressInfo::setupAllWorlds(); }

// Which file stands at the path: a save renames a new one into place.
ino_t inodeOf(const std::string& path) {
    // Zero stands for a missing file, so a caller must rule it out before comparing, or two
    // missing files would look like one unchanged file. Equal text alone could not tell a skipped
    // save from one that wrote the same values.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Gives -1, which no level state uses, both for a missing entry and for one that is not an integer
// element, so a wrong element type fails the comparison too.
int stored(const PlistEntries& e, int levelId) {
    auto it = e.find(std::to_string(levelId));
    return it == e.end() || it->second.element != "integer" ? -1 : std::stoi(it->second.text);
}

class GameProgress : public ::testing::Test {
protected:
    WritableDir dir;
};

TEST_F(GameProgress, FirstMenuBuildWritesEveryLevelAndOffsetInThePlistFormat) {
    ASSERT_FALSE(dir.exists(kProgress));
    buildMenu();

    PlistEntries progress;
    ASSERT_TRUE(readPlistText(dir.read(kProgress), progress)) << dir.read(kProgress);
    // 44 level states plus 3 map offsets.
    EXPECT_EQ(progress.size(), 47u);
    for (int id = 1; id <= 44; ++id) {
        bool first = id == 1 || id == 21 || id == 37;
        // `operator[]` adds an empty entry for a missing id, which then fails the comparison
        // instead of ending the test.
        EXPECT_EQ(progress[std::to_string(id)], (PlistEntry{"integer", first ? "2" : "1"})) << id;
    }
    for (const char* name : {"polar", "african", "halloween"}) {
        const PlistEntry& offset = progress[std::string("polar_map_offset_") + name];
        EXPECT_EQ(offset.element, "real") << name;
        EXPECT_EQ(std::stod(offset.text), 0.0) << name;
    }

    PlistEntries shown;
    ASSERT_TRUE(readPlistText(dir.read(kShown), shown));
    EXPECT_EQ(shown.size(), 44u);
    for (int id = 1; id <= 44; ++id) EXPECT_EQ(shown[std::to_string(id)], (PlistEntry{"integer", "1"})) << id;

    // The getters take the number within the world: level 1 of world 2 is id 21. Level 1 of world
    // 3 is open in the progress file, yet its shown state comes from the snapshot and is 1.
    EXPECT_EQ(world(1)->getLevelState(1), 2);
    EXPECT_EQ(world(2)->getLevelState(1), 2);
    EXPECT_EQ(world(3)->getLevelState(2), 1);
    EXPECT_EQ(world(3)->getShownLevelState(1), 1);
}

TEST_F(GameProgress, LevelIdsAndPathsAndOffsetKeys) {
    // Each world adds the number of levels in the worlds before it, 0, 20 or 36: 20 + 3 = 23 and
    // 36 + 8 = 44.
    EXPECT_EQ(world(1)->levelIdConvertion(7), 7);
    EXPECT_EQ(world(2)->levelIdConvertion(3), 23);
    EXPECT_EQ(world(3)->levelIdConvertion(8), 44);
    EXPECT_EQ(world(2)->getMapPath(), dir.file(kProgress));
    EXPECT_EQ(world(3)->getMapPath(), dir.file(kProgress));
    EXPECT_EQ(world(1)->getMapInitPath(), dir.file(kShown));
    EXPECT_EQ(world(1)->getMapOffsetKey(), "polar_map_offset_polar");
    EXPECT_EQ(world(2)->getMapOffsetKey(), "polar_map_offset_african");
    EXPECT_EQ(world(3)->getMapOffsetKey(), "polar_map_offset_halloween");
}

TEST_F(GameProgress, LaterMenuBuildsKeepEveryValue) {
    buildMenu();
    world(1)->setLevelDone(1);
    world(2)->setLevelDone(1);
    world(3)->saveMapOffset(-850.25f);
    engine::ValueMap shown = world(1)->getMap();  // what a map writes after it was built
    world(1)->saveMapInit(shown);
    PlistEntries progressBefore = entriesOf(dir, kProgress);
    PlistEntries shownBefore = entriesOf(dir, kShown);
    // `entriesOf` gives an empty map for an unreadable file; without this check two failed reads
    // would compare as equal.
    ASSERT_EQ(progressBefore.size(), 47u);

    // Taken after the set-up's own saves, because each save puts a new file at the path.
    const ino_t progressFile = inodeOf(dir.file(kProgress)), shownFile = inodeOf(dir.file(kShown));
    ASSERT_NE(progressFile, 0u);

    buildMenu();
    EXPECT_EQ(entriesOf(dir, kProgress), progressBefore);
    EXPECT_EQ(entriesOf(dir, kShown), shownBefore);
    EXPECT_EQ(world(1)->getLevelState(1), 4);
    EXPECT_EQ(world(1)->getLevelState(2), 2);
    EXPECT_EQ(world(3)->getMapOffset(), -850.25f);
    // With every entry there the visit writes nothing.
    EXPECT_EQ(inodeOf(dir.file(kProgress)), progressFile);
    EXPECT_EQ(inodeOf(dir.file(kShown)), shownFile);

    // One entry lost in each file: the next build puts it back and keeps the rest.
    for (const char* name : {kProgress, kShown}) {
        engine::ValueMap map = engine::PropertyList::read(dir.file(name)).map;
        map.erase("40");
        ASSERT_TRUE(engine::PropertyList::writeValueMap(map, dir.file(name)));
    }
    buildMenu();
    PlistEntries progress = entriesOf(dir, kProgress);
    // Id 40 is level 4 of world 3, locked by default. It is checked alone and then dropped from
    // both maps, so the remaining entries can be compared in one go.
    EXPECT_EQ(stored(progress, 40), 1);
    progress.erase("40");
    progressBefore.erase("40");
    EXPECT_EQ(progress, progressBefore);
    EXPECT_EQ(stored(entriesOf(dir, kShown), 40), 1);
    EXPECT_EQ(entriesOf(dir, kShown).size(), shownBefore.size());
}

TEST_F(GameProgress, SetLevelDoneMarksTheLevelAndOpensOnlyALockedNextOne) {
    struct Case {
        int world, level;
        int doneId;
        int nextId;       // 0: none to look at
        int nextBefore;   // prepared state of nextId
        int nextAfter;
    };
    // In the first row, level 3 of world 2 is id 20 + 3 = 23 and becomes 4, while id 24 goes from
    // 1 to 2. A next level already at 2 or 4 must not move.
    const Case cases[] = {
        {2, 3, 23, 24, 1, 2},   // the next savannah level opens
        {1, 20, 20, 21, 2, 2},  // the last polar level leaves the savannah's first alone
        {2, 16, 36, 37, 2, 2},
        {3, 8, 44, 0, 0, 0},    // the very last level opens nothing
        {1, 5, 5, 6, 4, 4},     // a solved next level is never re-locked
        {1, 6, 6, 7, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << " level " << c.level);
        // Without the file the build starts from the defaults, so no case inherits levels solved
        // by the one before.
        std::filesystem::remove(dir.file(kProgress));
        buildMenu();
        engine::ValueMap map = world(1)->getMap();
        if (c.nextId) map[std::to_string(c.nextId)] = c.nextBefore;
        world(1)->saveMap(map);
        std::string shownBefore = dir.read(kShown);
        PlistEntries before = entriesOf(dir, kProgress);

        world(c.world)->setLevelDone(c.level);
        PlistEntries after = entriesOf(dir, kProgress);
        EXPECT_EQ(stored(after, c.doneId), 4);
        if (c.nextId) {
            EXPECT_EQ(stored(after, c.nextId), c.nextAfter);
        }
        // Nothing else moves, and the snapshot stays as it was.
        for (auto& [k, v] : before) {
            // With `nextId` 0 the second key is "0", which no entry has, so all entries but the
            // solved one are compared.
            if (k != std::to_string(c.doneId) && k != std::to_string(c.nextId)) {
                EXPECT_EQ(after[k], v) << k;
            }
        }
        // The loop walks the old keys and would not notice an added one; the count does.
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(dir.read(kShown), shownBefore);
    }
}

TEST_F(GameProgress, SolvingADoneLevelAgainKeepsItDone) {
    buildMenu();
    world(1)->setLevelDone(1);
    world(1)->setLevelDone(2);
    // Level 2 is solved by now, so this repeat must not set it back from 4 to 2.
    world(1)->setLevelDone(1);
    EXPECT_EQ(world(1)->getLevelState(1), 4);
    EXPECT_EQ(world(1)->getLevelState(2), 4);
    EXPECT_EQ(world(1)->getLevelState(3), 2);
    EXPECT_EQ(world(1)->getLevelState(4), 1);
}

TEST_F(GameProgress, LevelNumbersOutsideTheWorldChangeNothing) {
    buildMenu();
    std::string before = dir.read(kProgress);
    world(1)->setLevelDone(0);
    world(1)->setLevelDone(21);   // would be the savannah's first level
    world(2)->setLevelDone(17);   // would be the Halloween's first level
    world(3)->setLevelDone(9);    // id 45: no such level
    // 36 - 36 = 0, just below the first id.
    world(3)->setLevelDone(-36);
    EXPECT_EQ(dir.read(kProgress), before);
}

TEST_F(GameProgress, ResetTouchesOnlyTheCurrentWorld) {
    buildMenu();
    for (int w = 1; w <= 3; ++w) {
        // Leaves ids 1 to 5, 21 to 25 and 37 to 41 at 4, and 6, 26 and 42 at 2.
        for (int level = 1; level <= 5; ++level) world(w)->setLevelDone(level);
        world(w)->saveMapOffset(-100.0f * w);
    }
    engine::ValueMap solvedSnapshot = world(1)->getMap();
    // Puts solved states into the snapshot. Its defaults are all 1, so a reset that skipped this
    // file would otherwise go unnoticed.
    world(1)->saveMapInit(solvedSnapshot);
    PlistEntries progressBefore = entriesOf(dir, kProgress);
    PlistEntries shownBefore = entriesOf(dir, kShown);

    world(3)->resetGameProgress();
    PlistEntries progress = entriesOf(dir, kProgress);
    PlistEntries shown = entriesOf(dir, kShown);
    for (int id = 1; id <= 36; ++id) {
        std::string k = std::to_string(id);
        EXPECT_EQ(progress[k], progressBefore[k]) << k;
        EXPECT_EQ(shown[k], shownBefore[k]) << k;
    }
    for (int id = 37; id <= 44; ++id) {
        EXPECT_EQ(stored(progress, id), id == 37 ? 2 : 1) << id;
        EXPECT_EQ(stored(shown, id), 1) << id;
    }
    EXPECT_EQ(progress["polar_map_offset_polar"], progressBefore["polar_map_offset_polar"]);
    EXPECT_EQ(progress["polar_map_offset_african"], progressBefore["polar_map_offset_african"]);
    EXPECT_EQ(world(3)->getMapOffset(), 0.0f);
    EXPECT_EQ(world(1)->getMapOffset(), -100.0f);
}

TEST_F(GameProgress, MapOffsetsAreRealsThatReadBackExactly) {
    buildMenu();
    // -0.1 and -1234.567 have no exact binary form, so too few digits in the text would show.
    // -16777216 is -2^24, and the closing 0 must replace an earlier value.
    const float offsets[] = {-0.1f, -1234.567f, -16777216.0f, 0.0f};
    for (float offset : offsets) {
        world(2)->saveMapOffset(offset);
        EXPECT_EQ(world(2)->getMapOffset(), offset);
        EXPECT_EQ(world(2)->getMap()["polar_map_offset_african"].asFloat(), offset);
        PlistEntry entry = entriesOf(dir, kProgress)["polar_map_offset_african"];
        EXPECT_EQ(entry.element, "real");
        EXPECT_EQ(std::stof(entry.text), offset) << entry.text;
    }
    EXPECT_EQ(world(1)->getMapOffset(), 0.0f);
    EXPECT_EQ(world(3)->getMapOffset(), 0.0f);
}

TEST_F(GameProgress, SolvingOnAFileWithoutTheNextEntryOpensIt) {
    // Only level 3 of the savannah is known: the next one is treated as locked.
    dir.write(kProgress, plist("<key>23</key><integer>2</integer>\n"));
    world(2)->setLevelDone(3);
    PlistEntries e = entriesOf(dir, kProgress);
    EXPECT_EQ(stored(e, 23), 4);
    EXPECT_EQ(stored(e, 24), 2);
    // Solving writes just the two ids it touches; the other defaults are not filled in.
    EXPECT_EQ(e.size(), 2u);
    // The first level of a world is open on the first run, so it is not "opened" again.
    dir.write(kProgress, plist(""));
    world(1)->setLevelDone(20);
    EXPECT_EQ(entriesOf(dir, kProgress).size(), 1u);
    // Id 21 is not in the file, so this 2 is the default for a world's first level.
    EXPECT_EQ(world(2)->getLevelState(1), 2);
}

TEST_F(GameProgress, AFailedWriteLeavesTheGameRunningAndTheOtherFileWritten) {
    // A folder where the snapshot should be: that write fails, the progress write does not.
    std::filesystem::create_directory(dir.file(kShown));
    buildMenu();
    EXPECT_EQ(entriesOf(dir, kProgress).size(), 47u);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(kShown)));
    EXPECT_EQ(world(1)->getShownLevelState(1), 1);
    world(1)->resetGameProgress();
    EXPECT_EQ(world(1)->getLevelState(1), 2);
}

}  // namespace
