#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TempDir.h"
#include "engine/resources/PropertyList.h"

using namespace engine;

namespace {

ValueMap everyKind() {
    ValueMap nested{{"level", 4}, {"name", "polar bear"}, {"open", true}};
    return ValueMap{
        {"zero", 0},
        {"negative", -7},
        {"intMax", INT_MAX},
        {"intMin", INT_MIN},
        {"realZero", 0.0},
        {"offset", -1234.5678},
        {"tenth", 0.1},
        {"pi", 3.141592653589793},
        {"tiny", 1e-300},
        {"huge", -1.7976931348623157e308},
        {"yes", true},
        {"no", false},
        {"text", "a < b & \"c\" > 'd'"},
        {"spaces", "  leading and trailing  "},
        {"empty", ""},
        {"unicode", "Eisbär ❄"},
        {"list", ValueVector{1, -2.5, "three", false, ValueVector{}, nested}},
        {"emptyList", ValueVector{}},
        {"emptyDict", ValueMap{}},
        {"dict", ValueMap{{"inner", nested}, {"3", 4}}},
        {"", "empty key"},
    };
}

}  // namespace

TEST(PropertyList, EveryValueKindRoundTrips) {
    TempDir dir;
    const std::string path = dir / "gamePolar.xml";
    const ValueMap original = everyKind();
    ASSERT_TRUE(PropertyList::writeValueMap(original, path));
    const ValueMap read = PropertyList::readValueMap(path);
    EXPECT_EQ(read, original);
    EXPECT_EQ(read.at("zero").type(), Value::Type::Int);
    EXPECT_EQ(read.at("offset").type(), Value::Type::Double);
    EXPECT_EQ(read.at("yes").type(), Value::Type::Bool);

    const std::string xml = readText(path);
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << xml.substr(0, 80);
    EXPECT_NE(xml.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""), std::string::npos);
    EXPECT_NE(xml.find("<plist version=\"1.0\">"), std::string::npos);
    EXPECT_NE(xml.find("<key>zero</key>"), std::string::npos);
    EXPECT_NE(xml.find("<integer>0</integer>"), std::string::npos);
    EXPECT_NE(xml.find("<integer>-7</integer>"), std::string::npos);
    EXPECT_NE(xml.find("<true/>"), std::string::npos);
    EXPECT_NE(xml.find("<false/>"), std::string::npos);
    EXPECT_NE(xml.find("<real>-1234.5678</real>"), std::string::npos);
}

TEST(PropertyList, FloatsAreRealsThatReadBackToTheSameFloat) {
    TempDir dir;
    const std::string path = dir / "f.xml";
    const float values[] = {0.0f, -0.1f, 1.0f / 3.0f, -2047.75f, 123456.789f, 1e-30f};
    ValueMap map;
    for (std::size_t i = 0; i < std::size(values); ++i) map[std::to_string(i)] = values[i];
    map["null"] = Value();  // nothing to write: left out
    ASSERT_TRUE(PropertyList::writeValueMap(map, path));
    const ValueMap read = PropertyList::readValueMap(path);
    ASSERT_EQ(read.size(), std::size(values));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const Value& v = read.at(std::to_string(i));
        EXPECT_EQ(v.type(), Value::Type::Double);
        EXPECT_EQ(v.asFloat(), values[i]) << i;
    }
    EXPECT_NE(readText(path).find("<real>-0.1</real>"), std::string::npos);
}

TEST(PropertyList, MissingMalformedAndForeignFilesReadAsEmpty) {
    TempDir dir;
    const char* cases[] = {
        "",
        "not xml at all",
        "\xff\xfe\x00garbage",
        "<?xml version=\"1.0\"?><dict><key>1</key><integer>2</integer></dict>",  // no plist root
        "<plist version=\"1.0\"><array><integer>1</integer></array></plist>",   // root is no dict
        "<plist version=\"1.0\"><dict><key>1</key></dict></plist>",              // key without value
        "<plist version=\"1.0\"><dict><integer>1</integer></dict></plist>",      // value without key
        "<plist version=\"1.0\"><dict><key>1</key><integer>2</integer><integer>3</integer></dict></plist>",
        "<plist version=\"1.0\"><dict><key>1</key><integer>12abc</integer></dict></plist>",
        "<plist version=\"1.0\"><dict><key>1</key><integer></integer></dict></plist>",
        "<plist version=\"1.0\"><dict><key>1</key><real>fast</real></dict></plist>",
        "<plist version=\"1.0\"><dict><key>1</key><banana/></dict></plist>",
        "<plist version=\"1.0\"><dict><key>1</key><integer>2</integer></dict><dict/></plist>",
        // Well-formed start, broken later: tinyxml2 keeps the first entry unless we check.
        "<plist version=\"1.0\"><dict><key>1</key><integer>2</integer><key>2</integer></dict></plist>",
    };
    for (const char* text : cases) {
        const std::string path = dir.write("bad.xml", text);
        EXPECT_TRUE(PropertyList::readValueMap(path).empty()) << text;
    }
    EXPECT_TRUE(PropertyList::readValueMap(dir / "absent.xml").empty());
    EXPECT_TRUE(PropertyList::readValueMap(dir.path()).empty());  // a folder

    // Every truncation of a real file reads as nothing or as the whole map.
    const ValueMap full = everyKind();
    const std::string xml = PropertyList::toXml(full);
    const std::size_t end = xml.rfind('>') + 1;
    for (std::size_t len = 0; len < xml.size(); ++len) {
        ValueMap read;
        PropertyList::parseXml(xml.substr(0, len), read);
        if (len < end) {
            ASSERT_TRUE(read.empty()) << "cut at " << len;
        } else {
            ASSERT_EQ(read, full) << "cut at " << len;
        }
    }

    // Entities are not expanded: the text stays literal and no other file is read.
    const std::string secret = dir.write("secret.txt", "top secret");
    const std::string xxe = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file://" + secret +
                            "\">]><plist version=\"1.0\"><dict><key>k</key><string>&x;</string></dict></plist>";
    const ValueMap read = PropertyList::readValueMap(dir.write("xxe.xml", xxe));
    if (!read.empty()) {
        EXPECT_EQ(read.at("k").asString().find("top secret"), std::string::npos);
    }
}

TEST(PropertyList, FailedWriteIsReportedAndKeepsTheOldFile) {
    TempDir dir;
    EXPECT_FALSE(PropertyList::writeValueMap({{"1", 2}}, dir / "no/such/folder/gamePolar.xml"));
    // A regular file where the folder should be.
    dir.write("plain", "x");
    EXPECT_FALSE(PropertyList::writeValueMap({{"1", 2}}, dir / "plain/gamePolar.xml"));
    // The target is a folder: rename cannot replace it; nothing is left behind.
    std::filesystem::create_directory(dir / "occupied");
    dir.write("occupied/keep", "k");
    EXPECT_FALSE(PropertyList::writeValueMap({{"1", 2}}, dir / "occupied"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "occupied"));
    std::size_t entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 2u);  // "plain" and "occupied", no temporary file

    // A good write replaces the file whole.
    const std::string path = dir / "book.xml";
    ASSERT_TRUE(PropertyList::writeValueMap({{"1", true}, {"new", false}}, path));
    ASSERT_TRUE(PropertyList::writeValueMap({{"2", true}}, path));
    EXPECT_EQ(PropertyList::readValueMap(path), (ValueMap{{"2", true}}));
}

// A child rewrites the file in a loop, alternating two versions of different
// sizes, and is killed at random moments: the file must always parse to one
// of the two complete versions.
TEST(PropertyList, KillMidWriteLeavesOldOrNewFile) {
    TempDir dir;
    const std::string path = dir / "gamePolar.xml";
    ValueMap a, b;
    for (int i = 1; i <= 3000; ++i) {
        a[std::to_string(i)] = i;
        b[std::to_string(i)] = -i * 0.5;
    }
    b["polar_map_offset_polar"] = -512.25;
    ASSERT_TRUE(PropertyList::writeValueMap(a, path));

    std::mt19937 rng(20240607);
    std::uniform_int_distribution<int> pause(0, 8000);
    for (int round = 0; round < 40; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (unsigned k = 0;; ++k) PropertyList::writeValueMap(k % 2 ? a : b, path);
        }
        usleep(static_cast<useconds_t>(pause(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const ValueMap read = PropertyList::readValueMap(path);
        ASSERT_TRUE(read == a || read == b) << "torn file after round " << round << ", " << read.size()
                                             << " entries";
    }
}
