// Every language of the game speaks every animal's name and the dots' numbers in its own
// voice, and the game's search paths find the language's file before the English one.
#include "../../../tools/assetgen/ResourceNames.h"
#include "common/Language.h"
#include "engine/resources/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace rn = resource_names;

namespace {

const fs::path assetsDir = VOVAVA_TEST_ASSETS_DIR;

// A file that cannot be opened gives an empty string, which looksLikeMp3 then rejects by its size.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An ID3 tag or an MPEG audio frame at the start, as lame writes them.
bool looksLikeMp3(const std::string& bytes) {
    // Besides turning away stubs that hold little more than a header, this keeps the reads of
    // bytes[0] and bytes[1] below within the string.
    if (bytes.size() < 1024) return false;
    if (bytes.compare(0, 3, "ID3") == 0) return true;
    // A frame starts with eleven set bits: 0xFF, then the top three of the next byte, so FF FB
    // passes as 0xFB & 0xE0 is 0xE0. Without the casts a signed char 0xFF would be -1 and never
    // match.
    return static_cast<unsigned char>(bytes[0]) == 0xFF && (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
}

class SpokenSounds : public ::testing::Test {
protected:
    void SetUp() override {
        // Missing resources fail the test here, where the ResourceTree tests skip.
        ASSERT_TRUE(fs::exists(assetsDir / "manifest.txt")) << "no generated resources in " << assetsDir
                                                            << " (build the 'assets' target)";
        // The root and search paths belong to the shared FileUtils, so they are kept for TearDown;
        // left changed, they would steer the lookups of later tests in the same run.
        saved_ = engine::FileUtils::shared().searchPaths();
        savedRoot_ = engine::FileUtils::shared().assetsRoot();
        engine::FileUtils::shared().setAssetsRoot(assetsDir.string());
    }
    void TearDown() override {
        engine::FileUtils::shared().setAssetsRoot(savedRoot_);
        engine::FileUtils::shared().setSearchPaths(saved_);
    }

private:
    std::vector<std::string> saved_;
    std::string savedRoot_;
};

TEST_F(SpokenSounds, EachLanguageFindsItsOwnVoiceForEveryNameAndNumber) {
    engine::FileUtils& files = engine::FileUtils::shared();
    for (const char* folder : {"ipadhd", "ipad"}) {
        for (const std::string& language : Language::available()) {
            files.setSearchPaths(Language::searchPaths(folder, language));
            const fs::path own = assetsDir / folder / Language::folder(language);
            for (const std::string& name : rn::spokenSounds()) {
                SCOPED_TRACE(std::string(folder) + " " + language + " " + name);
                const std::string found = files.fullPathFor(name);
                ASSERT_FALSE(found.empty());
                // Checked before the comparison, so a missing recording is reported as such and
                // not as a wrong path or an error from equivalent().
                ASSERT_TRUE(fs::exists(own / name));
                // Compares the files themselves, so a different spelling of the same path still
                // passes.
                EXPECT_TRUE(fs::equivalent(found, own / name)) << found;
                const std::string bytes = bytesOf(found);
                EXPECT_TRUE(looksLikeMp3(bytes));
                // Spoken by the language's own voice, not a copy of the English file.
                if (language != Language::kFallback) {
                    // Compared by content, since a copied English recording would pass the path
                    // check above.
                    EXPECT_NE(bytes, bytesOf(assetsDir / folder / name));
                }
            }
        }
    }
}

// One sound, one picture and the font stand for the rest: under each language's search paths they
// must still resolve to the file directly in the ipadhd folder.
TEST_F(SpokenSounds, EveryOtherFileIsTheGamesOwnInEveryLanguage) {
    engine::FileUtils& files = engine::FileUtils::shared();
    for (const std::string& language : Language::available()) {
        files.setSearchPaths(Language::searchPaths("ipadhd", language));
        for (const std::string& name : {std::string("sounds/click.mp3"), std::string("ui/name-bg.png"),
                                        std::string(rn::handFont())}) {
            const std::string found = files.fullPathFor(name);
            ASSERT_FALSE(found.empty()) << language << " " << name;
            EXPECT_TRUE(fs::equivalent(found, assetsDir / "ipadhd" / name)) << language << " " << found;
        }
    }
}

}  // namespace
