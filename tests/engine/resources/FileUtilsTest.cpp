/*
 * Checks how resource names become paths, where writable data goes, and how stored settings
 * survive, all on real files in temporary folders. A name is tried under each search path in turn
 * and then under the assets root, and hits are cached. The file lookup is one shared object, so
 * the tests that look up files set its root and search paths before they ask for anything. The
 * shared settings store takes its place from the writable folder, so moving that folder changes
 * which settings it answers with.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/TempDir.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/UserDefaults.h"

using namespace engine;

TEST(FileUtils, SearchPathsAreTriedInOrderThenTheRoot) {
    TempDir dir;
    dir.write("assets/ipadhd/ui/a.png", "hd a");
    dir.write("assets/ipad/ui/a.png", "sd a");
    dir.write("assets/ipad/ui/b.png", "sd b");
    dir.write("assets/sounds/click.mp3", "click");
    auto& files = FileUtils::shared();
    files.setAssetsRoot(dir / "assets");
    // Each file shows one step of the search: a.png is in both folders and the first wins, b.png
    // is only in the second, and click.mp3 is only under the root.
    files.setSearchPaths({"ipadhd", "ipad"});
    EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{"ipadhd", "ipad"}));

    EXPECT_EQ(files.fullPathFor("ui/a.png"), dir / "assets/ipadhd/ui/a.png");
    EXPECT_EQ(files.fullPathFor("ui/b.png"), dir / "assets/ipad/ui/b.png");
    EXPECT_EQ(files.fullPathFor("sounds/click.mp3"), dir / "assets/sounds/click.mp3");
    EXPECT_EQ(files.fullPathFor("ui/missing.png"), "");
    EXPECT_EQ(files.fullPathFor("ui"), "");  // a folder is not a resource
    EXPECT_TRUE(files.isFile("ui/b.png"));
    EXPECT_FALSE(files.isFile("ui/c.png"));
    auto bytes = files.readBytes("ui/a.png");
    // An assertion that stops the test, since the next line dereferences the result.
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "hd a");
    EXPECT_FALSE(files.readBytes("ui/missing.png"));

    // Replacing the list takes effect at once, cached hits included.
    files.setSearchPaths({"ipad"});
    EXPECT_EQ(files.fullPathFor("ui/a.png"), dir / "assets/ipad/ui/a.png");

    // Hits are remembered until the lookup cache is purged.
    std::filesystem::remove(dir / "assets/ipad/ui/a.png");
    // The path still comes back although the file is gone: a cached hit is not checked against the
    // disk.
    EXPECT_EQ(files.fullPathFor("ui/a.png"), dir / "assets/ipad/ui/a.png");
    files.purgeLookupCache();
    EXPECT_EQ(files.fullPathFor("ui/a.png"), "");
    // A miss is not remembered: a file that appears is found.
    dir.write("assets/ipad/ui/c.png", "c");
    EXPECT_TRUE(files.isFile("ui/c.png"));
}

TEST(FileUtils, NamesThatEscapeTheRootAreRefused) {
    TempDir dir;
    dir.write("secret.txt", "outside the assets");
    dir.write("assets/ipadhd/ui/a.png", "a");
    auto& files = FileUtils::shared();
    files.setAssetsRoot(dir / "assets");
    files.setSearchPaths({"ipadhd"});
    // Absolute paths and the empty name are refused, and so is any name with ".." as a whole part,
    // even "ui/..", which would lead no further than the folder it starts from.
    const std::string refused[] = {
        "../secret.txt", "ipadhd/../../secret.txt", "ui/../../../secret.txt",
        dir / "secret.txt", "/etc/passwd", "..", "ui/..", "",
    };
    for (const auto& name : refused) {
        EXPECT_FALSE(FileUtils::isSafeName(name)) << name;
        EXPECT_EQ(files.fullPathFor(name), "") << name;
        EXPECT_FALSE(files.readBytes(name)) << name;
    }
    // Dots inside a longer part are ordinary characters; only a part that is exactly ".." climbs.
    for (const char* name : {"ui/a.png", "ui/..a.png", "ui/a..png", "./ui/a.png"}) {
        EXPECT_TRUE(FileUtils::isSafeName(name)) << name;
    }
    EXPECT_TRUE(files.isFile("./ui/a.png"));
    // A search path is held to the same rule.
    files.setSearchPaths({"..", "ipadhd"});
    // The refused entry is dropped and the rest of the list still applies.
    EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{"ipadhd"}));
}

TEST(FileUtils, WritablePathIsCreatedAndEndsWithSlash) {
    TempDir dir;
    auto& files = FileUtils::shared();
    // Neither folder exists yet, so both levels have to be made.
    files.setWritablePath(dir / "data/deeper");
    EXPECT_EQ(files.writablePath(), dir / "data/deeper/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data/deeper"));

    // The default follows the user's data folder and the application's name.
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    std::string saved = old ? old : "";
    const std::string savedFolder = files.appFolder();
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    files.setAppFolderName("first-game");
    files.setWritablePath("");
    EXPECT_EQ(files.writablePath(), dir / "xdg/first-game/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/first-game"));
    // Named later, the default follows the new name; a folder set by hand stays.
    files.setAppFolderName("second-game");
    EXPECT_EQ(files.writablePath(), dir / "xdg/second-game/");
    for (const char* bad : {"", "..", "a/b"}) {
        files.setAppFolderName(bad);
        // A name that is empty, climbs or holds a slash is ignored, and the one before it stays in
        // force.
        EXPECT_EQ(files.appFolder(), "second-game") << bad;
    }
    files.setWritablePath(dir / "mine");
    // From here the folder was set by hand, so a new application name must not move it.
    files.setAppFolderName("third-game");
    EXPECT_EQ(files.writablePath(), dir / "mine/");
    // The name and the variable outlive this test in the process, so both are put back.
    files.setAppFolderName(savedFolder);
    // A variable that was not set is removed rather than set to an empty string, which would be a
    // different state.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

TEST(UserDefaults, ValuesPersistAcrossInstances) {
    TempDir dir;
    const std::string path = dir / "UserDefaults.xml";
    {
        // The first store goes out of scope before the second opens the same path, so what the
        // second answers can only have come from the file.
        UserDefaults first(path);
        EXPECT_FALSE(first.boolForKey("ParentalControlEvent"));
        EXPECT_TRUE(first.boolForKey("ParentalControlEvent", true));
        EXPECT_EQ(first.stringForKey("MoreGamesNew", "none"), "none");
        EXPECT_TRUE(first.setBoolForKey("ParentalControlEvent", true));
        // The angle brackets have to be escaped in the XML and come back as they were.
        EXPECT_TRUE(first.setStringForKey("MoreGamesNew", "2024-06 <new>"));
        // A stored false must differ from a missing key: below, it is asked for with a default of
        // true and still answers false.
        EXPECT_TRUE(first.setBoolForKey("off", false));
    }
    UserDefaults second(path);
    EXPECT_TRUE(second.boolForKey("ParentalControlEvent", false));
    EXPECT_FALSE(second.boolForKey("off", true));
    EXPECT_EQ(second.stringForKey("MoreGamesNew"), "2024-06 <new>");
    // Read without the store, to see that the value is kept as a boolean and not as text.
    const ValueMap onDisk = PropertyList::readValueMap(path);
    EXPECT_EQ(onDisk.at("ParentalControlEvent"), Value(true));

    // The shared store lives in the writable folder and follows it.
    FileUtils::shared().setWritablePath(dir / "w1");
    EXPECT_TRUE(UserDefaults::shared().setBoolForKey("sound", true));
    EXPECT_EQ(PropertyList::readValueMap(dir / "w1/UserDefaults.xml").at("sound"), Value(true));
    FileUtils::shared().setWritablePath(dir / "w2");
    // The second folder has no settings file yet, so the default answers and nothing carries over
    // from the first.
    EXPECT_FALSE(UserDefaults::shared().boolForKey("sound", false));

    // An unwritable file is reported, the value still answers in memory.
    UserDefaults broken(dir / "missing-folder/UserDefaults.xml");
    // The setter's result tells whether the file was written; the folder is missing, so it is
    // false.
    EXPECT_FALSE(broken.setStringForKey("k", "v"));
    EXPECT_EQ(broken.stringForKey("k"), "v");
}
