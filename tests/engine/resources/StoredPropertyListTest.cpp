#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/resources/PropertyList.h"
#include "engine/resources/StoredPropertyList.h"
#include "engine/resources/UserDefaults.h"
#include "tests/support/TempDir.h"

using namespace engine;
using S = PropertyList::ReadStatus;

namespace {

// The files set aside next to `name`, oldest first.
std::vector<std::string> setAside(const TempDir& dir, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string file = e.path().filename().string();
        if (file.rfind(name + ".damaged-", 0) == 0) out.push_back(e.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(StoredPropertyList, AMissingFileIsAFirstRunAndEverySaveIsReadBack) {
    TempDir dir;
    StoredPropertyList file(dir / "gamePolar.xml");
    EXPECT_EQ(file.status(), S::Missing);
    EXPECT_TRUE(file.map().empty());
    ASSERT_TRUE(file.write({{"1", 2}, {"polar_map_offset_polar", -10.5f}, {"gone", Value()}}));
    EXPECT_EQ(file.status(), S::Ok);
    // In memory exactly as a fresh read of the file gives it.
    EXPECT_EQ(file.map(), PropertyList::readValueMap(dir / "gamePolar.xml"));
    EXPECT_EQ(file.map().at("polar_map_offset_polar"), Value(-10.5));
    EXPECT_FALSE(file.map().count("gone"));
    EXPECT_TRUE(setAside(dir, "gamePolar.xml").empty());
}

// Another program (or a test) replacing or editing the file is seen at the
// next use; so is the file going away.
TEST(StoredPropertyList, ChangesBehindItsBackAreReadAtTheNextUse) {
    TempDir dir;
    const std::string path = dir / "book.xml";
    StoredPropertyList file(path);
    ASSERT_TRUE(file.write({{"1", false}}));
    ASSERT_TRUE(PropertyList::writeValueMap({{"1", true}, {"new", true}}, path));
    EXPECT_EQ(file.map(), (ValueMap{{"1", true}, {"new", true}}));
    dir.write("book.xml", "<plist version=\"1.0\"><dict><key>2</key><true/></dict></plist>");  // in place
    EXPECT_EQ(file.map(), (ValueMap{{"2", true}}));
    std::filesystem::remove(path);
    EXPECT_EQ(file.status(), S::Missing);
    EXPECT_TRUE(file.map().empty());
}

// A damaged file: what can be read is kept, and the file is set aside whole
// before the first save over it, once.
TEST(StoredPropertyList, ADamagedFileIsSetAsideOnceBeforeItIsRepaired) {
    TempDir dir;
    const std::string broken =
        "<plist version=\"1.0\"><dict><key>1</key><integer>4</integer><key>polar_map_offset_polar</key><real></real>"
        "<key>2</key><integer>4</integer><key>3</key><inte";
    const std::string path = dir.write("gamePolar.xml", broken);
    StoredPropertyList file(path);
    EXPECT_EQ(file.status(), S::Damaged);
    EXPECT_EQ(file.map(), (ValueMap{{"1", 4}, {"2", 4}}));
    EXPECT_TRUE(setAside(dir, "gamePolar.xml").empty());  // reading alone sets nothing aside

    ValueMap repaired = file.map();
    repaired["3"] = 2;
    ASSERT_TRUE(file.write(repaired));
    const auto aside = setAside(dir, "gamePolar.xml");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readText(aside[0]), broken);
    EXPECT_EQ(file.status(), S::Ok);
    EXPECT_EQ(PropertyList::read(path).map, repaired);

    ASSERT_TRUE(file.write({{"1", 4}}));
    EXPECT_EQ(setAside(dir, "gamePolar.xml").size(), 1u);

    // Damaged again later (another cut): a second copy, the first one kept.
    dir.write("gamePolar.xml", "garbage");
    ASSERT_TRUE(file.write({{"1", 4}}));
    ASSERT_EQ(setAside(dir, "gamePolar.xml").size(), 2u);
    EXPECT_EQ(readText(setAside(dir, "gamePolar.xml")[0]) + readText(setAside(dir, "gamePolar.xml")[1]),
              broken + "garbage");
}

// Too big to be ours: not read at all, set aside, and replaced by what the
// game writes.
TEST(StoredPropertyList, AnOversizedFileCountsAsDamaged) {
    TempDir dir;
    std::string huge = "<plist version=\"1.0\"><dict>";
    for (int i = 0; huge.size() < 4096; ++i) huge += "<key>" + std::to_string(i) + "</key><integer>1</integer>";
    huge += "</dict></plist>";
    const std::string path = dir.write("gamePolar.xml", huge);
    StoredPropertyList file(path, 1024);
    EXPECT_EQ(file.status(), S::Damaged);
    EXPECT_TRUE(file.map().empty());
    ASSERT_TRUE(file.write({{"1", 2}}));
    ASSERT_EQ(setAside(dir, "gamePolar.xml").size(), 1u);
    EXPECT_EQ(readText(setAside(dir, "gamePolar.xml")[0]), huge);
    EXPECT_EQ(file.map(), (ValueMap{{"1", 2}}));
}

// A file that is there but cannot be read is never written over: an I/O
// error must not turn saved progress into a first run. Once it reads again,
// saving works again.
TEST(StoredPropertyList, AnUnreadableFileIsLeftAloneUntilItReadsAgain) {
    TempDir dir;
    const std::string path = dir / "gamePolar.xml";
    struct Case {
        const char* what;
        void (*make)(const std::string&);
        void (*undo)(const std::string&);
    };
    const Case cases[] = {
        {"a folder in its place", [](const std::string& p) { std::filesystem::create_directory(p); },
         [](const std::string& p) { std::filesystem::remove(p); }},
        {"a link to itself", [](const std::string& p) { std::filesystem::create_symlink(p, p); },
         [](const std::string& p) { std::filesystem::remove(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(path);
        StoredPropertyList file(path);
        EXPECT_EQ(file.status(), S::Unreadable);
        EXPECT_TRUE(file.map().empty());
        EXPECT_FALSE(file.write({{"1", 2}}));
        const auto kind = std::filesystem::symlink_status(path).type();
        EXPECT_TRUE(kind == std::filesystem::file_type::directory || kind == std::filesystem::file_type::symlink);
        EXPECT_TRUE(setAside(dir, "gamePolar.xml").empty());
        c.undo(path);
        EXPECT_EQ(file.status(), S::Missing);
        EXPECT_TRUE(file.write({{"1", 2}}));
        EXPECT_EQ(PropertyList::readValueMap(path), (ValueMap{{"1", 2}}));
        std::filesystem::remove(path);
    }
}

TEST(StoredPropertyList, UnfinishedSavesAreClearedOnFirstUse) {
    TempDir dir;
    const std::string path = dir.write("book.xml", "<plist version=\"1.0\"><dict><key>1</key><true/></dict></plist>");
    dir.write("book.xml.tmp-Ab12Cd", "<plist version=\"1.0\"><di");
    dir.write("book.xml.tmp-zzzzzz", "");
    dir.write("book.xml.keep", "x");
    StoredPropertyList file(path);
    EXPECT_EQ(file.map(), (ValueMap{{"1", true}}));
    EXPECT_FALSE(dir.exists("book.xml.tmp-Ab12Cd"));
    EXPECT_FALSE(dir.exists("book.xml.tmp-zzzzzz"));
    EXPECT_TRUE(dir.exists("book.xml.keep"));
}

// User defaults ride on the same file rules: good entries of a damaged file
// answer, and a set that cannot be saved waits in memory for the next one.
TEST(UserDefaults, DamagedFileKeepsItsGoodEntriesAndUnsavedSetsWait) {
    TempDir dir;
    const std::string path = dir.write("UserDefaults.xml",
                                       "<plist version=\"1.0\"><dict><key>MoreGamesNew</key><true/>"
                                       "<key>ParentalControlEvent</key><string>ParentalControlMoreGamesEvent</str");
    UserDefaults defaults(path);
    EXPECT_TRUE(defaults.boolForKey("MoreGamesNew"));
    EXPECT_EQ(defaults.stringForKey("ParentalControlEvent", "none"), "none");
    ASSERT_TRUE(defaults.setStringForKey("ParentalControlEvent", "ParentalControlMoreGamesEvent"));
    EXPECT_EQ(setAside(dir, "UserDefaults.xml").size(), 1u);
    EXPECT_EQ(PropertyList::readValueMap(path),
              (ValueMap{{"MoreGamesNew", true}, {"ParentalControlEvent", "ParentalControlMoreGamesEvent"}}));

    std::filesystem::remove(path);
    std::filesystem::create_directory(path);  // cannot be read or saved for a while
    EXPECT_FALSE(defaults.setBoolForKey("MoreGamesNew", false));
    EXPECT_FALSE(defaults.boolForKey("MoreGamesNew", true));
    std::filesystem::remove(path);
    ASSERT_TRUE(defaults.setBoolForKey("sound", true));
    EXPECT_EQ(PropertyList::readValueMap(path), (ValueMap{{"MoreGamesNew", false}, {"sound", true}}));
}
