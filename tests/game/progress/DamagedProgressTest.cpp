#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

#include "ProgressFiles.h"
#include "engine/resources/PropertyList.h"
#include "progress/BookProgressInfo.h"
#include "progress/GameProgressInfo.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

const char* const kProgress = "gamePolar.xml";
const char* const kBook = "book.xml";
const char* const kBookShown = "bookInit.xml";

GameProgressInfo* world(int id) { return GameProgressInfo::getSharedGameInfo(id); }
BookProgressInfo* book() { return BookProgressInfo::getInstance(); }

void buildMenu() { GameProgressInfo::setupAllWorlds(); }

std::string key(int id) { return std::to_string(id); }

// Ten polar levels and three savannah levels solved, the maps scrolled.
ValueMap goodProgress() {
    ValueMap map;
    for (int id = 1; id <= 44; ++id) map[key(id)] = id == 1 || id == 21 || id == 37 ? 2 : 1;
    for (int id = 1; id <= 10; ++id) map[key(id)] = 4;
    map["11"] = 2;
    for (int id = 21; id <= 23; ++id) map[key(id)] = 4;
    map["24"] = 2;
    map["polar_map_offset_polar"] = -850.25;
    map["polar_map_offset_african"] = -120.5;
    map["polar_map_offset_halloween"] = 0.0;
    return map;
}

int firstRun(int id) { return id == 1 || id == 21 || id == 37 ? 2 : 1; }

// Where the level with this id lives: (world, level).
std::pair<int, int> levelOf(int id) { return id <= 20 ? std::pair{1, id} : id <= 36 ? std::pair{2, id - 20} : std::pair{3, id - 36}; }

std::vector<std::string> setAside(const WritableDir& dir, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind(name + ".damaged-", 0) == 0) out.push_back(e.path().string());
    return out;
}

// What the maps need to play on: every state one they can show, every world
// with a playable level, every offset a number at or left of the start.
void expectPlayable() {
    for (int w = 1; w <= 3; ++w) {
        SCOPED_TRACE(testing::Message() << "world " << w);
        bool playable = false;
        for (int level = 1; level <= GameProgressInfo::levelCount(w); ++level) {
            const int state = world(w)->getLevelState(level);
            EXPECT_TRUE(state >= 1 && state <= 4) << level << ": " << state;
            playable = playable || state >= 2;
        }
        EXPECT_TRUE(playable);
        const float offset = world(w)->getMapOffset();
        EXPECT_TRUE(std::isfinite(offset) && offset <= 0.0f) << offset;
    }
}

class DamagedProgress : public ::testing::Test {
protected:
    WritableDir dir;
};

// Each kind of damage to the progress file: what is kept, what is set aside,
// and that the menu's repair leaves a file the game plays on.
TEST_F(DamagedProgress, EachKindKeepsWhatCanBeReadAndIsSetAsideBeforeTheRepair) {
    const ValueMap good = goodProgress();
    const std::string goodXml = engine::PropertyList::toXml(good);
    auto withEntry = [&](const std::string& k, const std::string& element) {
        std::string xml = goodXml;
        const std::size_t at = xml.find("<key>" + k + "</key>");
        const std::size_t end = xml.find("<key>", at + 1);
        return xml.replace(at, end - at, "<key>" + k + "</key>" + element);
    };
    struct Case {
        const char* what;
        std::function<std::optional<std::string>()> text;  // none: no file at all
        bool setAside;
        std::size_t kept;  // good entries that must survive, at least
    };
    const std::string half = goodXml.substr(0, goodXml.size() / 2);
    const Case cases[] = {
        {"missing", [] { return std::nullopt; }, false, 0},
        {"one empty real among 47", [&] { return withEntry("polar_map_offset_polar", "<real></real>"); }, true, 46},
        {"one word for a state", [&] { return withEntry("7", "<integer>done</integer>"); }, true, 46},
        {"cut in half", [&] { return half; }, true, 20},
        {"zero bytes", [] { return std::string(); }, true, 0},
        {"garbage", [] { return std::string("\x89PNG\r\n\x1a\n\0\0garbage", 18); }, true, 0},
        {"a block of zeros over the middle",
         [&] {
             std::string xml = goodXml;
             return xml.replace(xml.size() / 2, 40, std::string(40, '\0'));
         },
         true, 45},
        {"key not UTF-8", [&] { return withEntry("9", "<integer>4</integer><key>\xff\xfe</key><integer>4</integer>"); },
         true, 47},
        {"over a megabyte",
         [&] {
             std::string xml = goodXml;
             std::string pad;
             for (int i = 0; pad.size() < (1u << 20); ++i) pad += "<key>pad" + std::to_string(i) + "</key><integer>0</integer>";
             return xml.insert(xml.find("</dict>"), pad);
         },
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& aside : setAside(dir, kProgress)) std::filesystem::remove(aside);
        const std::optional<std::string> damaged = c.text();
        std::filesystem::remove(dir.file(kProgress));
        if (damaged) dir.write(kProgress, *damaged);

        // Before any repair the game already sees every entry that survived,
        // each with its saved value, and first-run values for the rest.
        const ValueMap survived = engine::PropertyList::read(dir.file(kProgress)).map;
        std::size_t kept = 0;
        for (const auto& [k, v] : good) {
            if (!survived.count(k)) continue;
            EXPECT_EQ(survived.at(k), v) << k;
            ++kept;
        }
        EXPECT_GE(kept, c.kept);
        for (int id = 1; id <= 44; ++id) {
            auto [w, level] = levelOf(id);
            const int expected = survived.count(key(id)) ? good.at(key(id)).asInt() : firstRun(id);
            EXPECT_EQ(world(w)->getLevelState(level), expected) << id;
        }
        EXPECT_EQ(world(1)->getMapOffset(), survived.count("polar_map_offset_polar") ? -850.25f : 0.0f);
        expectPlayable();

        buildMenu();
        const auto aside = setAside(dir, kProgress);
        ASSERT_EQ(aside.size(), c.setAside ? 1u : 0u);
        if (c.setAside) {
            EXPECT_EQ(readText(aside[0]), *damaged);
        }
        PlistEntries repaired;
        ASSERT_TRUE(readPlistText(dir.read(kProgress), repaired)) << "the repaired file is a good property list";
        EXPECT_EQ(repaired.size(), 47u);
        EXPECT_EQ(world(1)->getLevelState(10), survived.count("10") ? 4 : 1);
        expectPlayable();
    }
}

// Well-formed files with states and offsets no map can show: each bad value
// costs that entry only, and the menu's repair puts its first-run value back.
TEST_F(DamagedProgress, ValuesOutOfRangeReadAsMissingAndAreRepaired) {
    struct Case {
        const char* key;
        Value value;
        int levelId;  // 0: an offset
    };
    const Case cases[] = {
        {"3", 0, 3},           {"4", -7, 4},        {"5", 99, 5},         {"6", 5e9, 6},
        {"7", std::nan(""), 7}, {"8", 2.5, 8},       {"9", "4", 9},        {"12", true, 12},
        {"1", 1, 1},           {"21", 0, 21},       {"37", -1, 37},       {"13", ValueVector{4}, 13},
        {"polar_map_offset_polar", std::nan(""), 0}, {"polar_map_offset_african", 1e30, 0},
        {"polar_map_offset_halloween", "far", 0},
    };
    ValueMap map = goodProgress();
    for (const Case& c : cases) map[c.key] = c.value;
    ASSERT_TRUE(engine::PropertyList::writeValueMap(map, dir.file(kProgress)));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.levelId == 0) continue;
        auto [w, level] = levelOf(c.levelId);
        EXPECT_EQ(world(w)->getLevelState(level), firstRun(c.levelId));
    }
    EXPECT_EQ(world(1)->getLevelState(10), 4);  // its neighbours are untouched
    EXPECT_EQ(world(1)->getLevelState(11), 2);
    expectPlayable();

    buildMenu();
    PlistEntries repaired = entriesOf(dir, kProgress);
    ASSERT_EQ(repaired.size(), 47u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.levelId == 0) {
            EXPECT_EQ(repaired[c.key].element, "real");
            EXPECT_EQ(std::stod(repaired[c.key].text), 0.0);
        } else {
            EXPECT_EQ(repaired[c.key], (PlistEntry{"integer", std::to_string(firstRun(c.levelId))}));
        }
    }
    EXPECT_EQ(repaired["10"], (PlistEntry{"integer", "4"}));
    EXPECT_TRUE(setAside(dir, kProgress).empty());  // a well-formed file holds nothing more to keep
    // A scroll that went wrong is not stored either.
    world(1)->saveMapOffset(std::nanf(""));
    world(1)->saveMapOffset(25.0f);
    EXPECT_EQ(world(1)->getMapOffset(), 0.0f);
}

// An I/O error on a good file must not turn it into a first run: nothing is
// written over it, the game plays on with first-run answers, and once the
// file reads again every solved level is still there.
TEST_F(DamagedProgress, AnUnreadableFileIsNeverWrittenOver) {
    ASSERT_TRUE(engine::PropertyList::writeValueMap(goodProgress(), dir.file("saved.xml")));
    std::filesystem::create_symlink(dir.file(kProgress), dir.file(kProgress));  // a loop: ELOOP on open
    EXPECT_EQ(world(1)->getLevelState(1), 2);
    expectPlayable();
    buildMenu();
    world(1)->setLevelDone(1);
    world(1)->saveMapOffset(-10.0f);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(kProgress)));
    EXPECT_TRUE(setAside(dir, kProgress).empty());

    std::filesystem::remove(dir.file(kProgress));
    std::filesystem::rename(dir.file("saved.xml"), dir.file(kProgress));
    EXPECT_EQ(world(1)->getLevelState(10), 4);
    EXPECT_EQ(world(1)->getMapOffset(), -850.25f);
}

// The book: a cut keeps the photos before it; a photo entry that is no flag
// is repaired; and a level done before a stop that kept its photo locked
// gets the photo, to be revealed as new.
TEST_F(DamagedProgress, TheBookKeepsItsPhotosAndEveryDoneLevelHasOne) {
    buildMenu();
    book()->setupBook();
    for (int level = 1; level <= 10; ++level) world(1)->setLevelDone(level);
    for (int id = 1; id <= 9; ++id) book()->unlockPhoto(id);  // the stop came before photo 10
    book()->setNew(false);
    book()->saveShownState();

    const std::string good = dir.read(kBook);
    dir.write(kBook, good.substr(0, good.find("<key>new</key>")));
    EXPECT_TRUE(book()->getPhotoState(1));
    EXPECT_TRUE(book()->getPhotoState(9));
    EXPECT_FALSE(book()->getPhotoState(10));

    book()->setupBook();
    EXPECT_EQ(setAside(dir, kBook).size(), 1u);
    for (int id = 1; id <= 44; ++id) EXPECT_EQ(book()->getPhotoState(id), id <= 10) << id;
    EXPECT_TRUE(book()->getNewState());  // photo 10 was never shown
    EXPECT_EQ(entriesOf(dir, kBook).size(), 45u);
    EXPECT_EQ(entriesOf(dir, kBookShown).size(), 45u);

    // Flags of the wrong kind are repaired; a photo already shown brings no "new".
    book()->setNew(false);
    book()->saveShownState();
    dir.write(kBook, plist("<key>2</key><string>true</string><key>10</key><integer>1</integer><key>new</key><real>1</real>"));
    book()->setupBook();
    PlistEntries e = entriesOf(dir, kBook);
    EXPECT_EQ(e["2"], (PlistEntry{"true", ""}));   // done level 2
    EXPECT_EQ(e["10"], (PlistEntry{"true", ""}));
    EXPECT_EQ(e["11"], (PlistEntry{"false", ""}));
    EXPECT_EQ(e["new"], (PlistEntry{"false", ""}));
}

}  // namespace
