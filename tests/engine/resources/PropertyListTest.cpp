/*
 * Tests the reading and writing of property lists, above all that saved data is not lost when a
 * file is damaged or a save is interrupted. Maps go out as XML and are read back by a strict
 * parser that gives all or nothing, or by a lenient one that keeps the entries it can still trust;
 * a file read reports a status beside the map so callers can tell a first run from damage. Writes
 * replace the target whole, which the last test checks by killing a writer again and again.
 */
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

// One map with all the kinds and extremes that must survive unchanged: integer limits, very small
// and very large reals, markup characters, outer spaces, empty containers and an empty key. The
// cut test expects each entry back as well, so anything added here must be storable.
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

// Wraps entries in a well-formed file, so that a test case can put its damage in the body alone.
// The body is not escaped or checked.
std::string plistText(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

}  // namespace

TEST(PropertyList, EveryValueKindRoundTrips) {
    TempDir dir;
    const std::string path = dir / "gamePolar.xml";
    const ValueMap original = everyKind();
    ASSERT_TRUE(PropertyList::writeValueMap(original, path));
    const ValueMap read = PropertyList::readValueMap(path);
    EXPECT_EQ(read, original);
    // The types are checked by name too, so that a zero stays an integer and does not come back as
    // a real or a boolean.
    EXPECT_EQ(read.at("zero").type(), Value::Type::Int);
    EXPECT_EQ(read.at("offset").type(), Value::Type::Double);
    EXPECT_EQ(read.at("yes").type(), Value::Type::Bool);

    const std::string xml = readText(path);
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test.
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
    // A float widened to double has extra digits: -0.1f is about -0.10000000149. The file should
    // hold the short form, -0.1, and that must still read back to the same float.
    const float values[] = {0.0f, -0.1f, 1.0f / 3.0f, -2047.75f, 123456.789f, 1e-30f};
    ValueMap map;
    for (std::size_t i = 0; i < std::size(values); ++i) map[std::to_string(i)] = values[i];
    map["null"] = Value();  // nothing to write: left out
    ASSERT_TRUE(PropertyList::writeValueMap(map, path));
    const ValueMap read = PropertyList::readValueMap(path);
    // The size also proves that the null entry is gone.
    ASSERT_EQ(read.size(), std::size(values));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const Value& v = read.at(std::to_string(i));
        // Whole numbers such as 0.0f must keep their kind and not turn into integers.
        EXPECT_EQ(v.type(), Value::Type::Double);
        // Exact equality on purpose: a difference in the last bit is a failure.
        EXPECT_EQ(v.asFloat(), values[i]) << i;
    }
    EXPECT_NE(readText(path).find("<real>-0.1</real>"), std::string::npos);
}

// What a read makes of each kind of file: only a missing file is a first
// run; a broken one keeps every entry that can still be read; one that cannot
// be read at all says so (and must then be left alone).
TEST(PropertyList, ReadVerdictsAndWhatEachKindOfDamageKeeps) {
    TempDir dir;
    using S = PropertyList::ReadStatus;
    const std::string good = "<key>1</key><integer>4</integer><key>2</key><integer>2</integer>";
    struct Case {
        const char* what;
        std::string text;
        S status;
        // The entries that must be left, no more and no fewer.
        ValueMap kept;
    };
    // The damage mostly sits before or between good entries, so the reader has to find its place
    // again after it. An entry goes as a whole: a bad real inside an array drops the array and its
    // key. Of two values after one key the first counts, so key 1 keeps 4 and not 3. The last case
    // ends in "<integ", which loses key 2 and leaves key 1.
    const Case cases[] = {
        {"good", plistText(good), S::Ok, {{"1", 4}, {"2", 2}}},
        {"empty", "", S::Damaged, {}},
        {"not xml", "not xml at all", S::Damaged, {}},
        {"binary", std::string("\xff\xfe\x00garbage", 10), S::Damaged, {}},
        {"no plist root", "<?xml version=\"1.0\"?><dict>" + good + "</dict>", S::Damaged, {{"1", 4}, {"2", 2}}},
        {"root is no dict", "<plist version=\"1.0\"><array><integer>1</integer></array></plist>", S::Damaged, {}},
        {"key without value", plistText("<key>0</key>" + good), S::Damaged, {{"1", 4}, {"2", 2}}},
        {"last key without value", plistText(good + "<key>3</key>"), S::Damaged, {{"1", 4}, {"2", 2}}},
        {"value without key", plistText("<integer>1</integer>" + good), S::Damaged, {{"1", 4}, {"2", 2}}},
        {"two values", plistText("<key>1</key><integer>4</integer><integer>3</integer><key>2</key><integer>2</integer>"),
         S::Damaged, {{"1", 4}, {"2", 2}}},
        {"junk integer", plistText("<key>0</key><integer>12abc</integer>" + good), S::Damaged, {{"1", 4}, {"2", 2}}},
        {"empty integer", plistText(good + "<key>3</key><integer></integer>"), S::Damaged, {{"1", 4}, {"2", 2}}},
        {"empty real", plistText("<key>off</key><real></real>" + good), S::Damaged, {{"1", 4}, {"2", 2}}},
        {"word for a real", plistText("<key>off</key><real>fast</real>" + good), S::Damaged, {{"1", 4}, {"2", 2}}},
        {"unknown element", plistText("<key>0</key><banana/>" + good), S::Damaged, {{"1", 4}, {"2", 2}}},
        {"bad inside a nested value", plistText("<key>0</key><array><real>x</real></array>" + good), S::Damaged,
         {{"1", 4}, {"2", 2}}},
        {"second dict", "<plist version=\"1.0\"><dict>" + good + "</dict><dict/></plist>", S::Damaged,
         {{"1", 4}, {"2", 2}}},
        {"broken tag later", "<plist version=\"1.0\"><dict>" + good + "<key>3</integer></dict></plist>", S::Damaged,
         {{"1", 4}, {"2", 2}}},
        {"key not UTF-8", plistText("<key>\xc3\x28</key><integer>1</integer>" + good), S::Damaged, {{"1", 4}, {"2", 2}}},
        {"text not UTF-8", plistText(good + "<key>name</key><string>B\xe4r</string>"), S::Damaged, {{"1", 4}, {"2", 2}}},
        {"garbage between entries",
         plistText("<key>1</key><integer>4</integer>\x01\x02<<junk>><key>2</key><integer>2</integer>"), S::Damaged,
         {{"1", 4}, {"2", 2}}},
        {"zeros over the middle",
         plistText("<key>1</key><integer>4</integer>" + std::string(32, '\0') + "<key>2</key><integer>2</integer>"),
         S::Damaged, {{"1", 4}, {"2", 2}}},
        {"cut in a value", plistText(good).substr(0, plistText(good).find("<integer>2") + 6), S::Damaged, {{"1", 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.write("case.xml", c.text);
        const PropertyList::ReadResult r = PropertyList::read(path);
        EXPECT_EQ(r.status, c.status) << PropertyList::statusName(r.status) << ": " << r.problem;
        EXPECT_EQ(r.map, c.kept);
        // A reason is given exactly when the status is not Ok.
        EXPECT_EQ(r.problem.empty(), c.status == S::Ok) << r.problem;
        // The short form returns the same entries but no status, so its callers cannot tell damage
        // from a short file.
        EXPECT_EQ(PropertyList::readValueMap(path), c.kept);
    }

    // Nothing there is a first run; something there that cannot be read is not.
    EXPECT_EQ(PropertyList::read(dir / "absent.xml").status, S::Missing);
    // Opening a folder can succeed, so it has to be told apart from both a missing file and an
    // empty one.
    EXPECT_EQ(PropertyList::read(dir.path()).status, S::Unreadable);  // a folder
    std::filesystem::create_symlink("loop.xml", dir / "loop.xml");
    // A link that points to itself exists but leads nowhere readable, so it must not pass for a
    // first run.
    EXPECT_EQ(PropertyList::read(dir / "loop.xml").status, S::Unreadable);
    std::filesystem::create_symlink("nowhere.xml", dir / "dangling.xml");
    // Here the link's target does not exist, which counts the same as no file.
    EXPECT_EQ(PropertyList::read(dir / "dangling.xml").status, S::Missing);

    // Past the size limit a file is not read at all.
    const std::string big = dir.write("big.xml", plistText(good));
    // The limit is in bytes, and the XML declaration and the opening tags alone pass 64.
    EXPECT_EQ(PropertyList::read(big, 64).status, S::Damaged);
    // Nothing is salvaged from a file over the limit, although its entries are good.
    EXPECT_TRUE(PropertyList::read(big, 64).map.empty());
    EXPECT_EQ(PropertyList::read(big).status, S::Ok);
}

// A save cut short at any byte: the strict reader sees nothing or all, the
// lenient one keeps every entry before the cut, exactly as it was.
TEST(PropertyList, EveryCutKeepsTheEntriesBeforeIt) {
    const ValueMap full = everyKind();
    const std::string xml = PropertyList::toXml(full);
    // One past the last closing bracket. Anything after it is only trailing space, so a cut from
    // here on still leaves a whole document.
    const std::size_t end = xml.rfind('>') + 1;
    // The count from the cut one byte shorter, to check that more bytes never mean fewer entries.
    std::size_t keptBefore = 0;
    for (std::size_t len = 0; len <= xml.size(); ++len) {
        const std::string cut = xml.substr(0, len);
        ValueMap strict, lenient;
        // The result is judged by the map: on failure the strict parser must leave it empty and
        // not half filled.
        PropertyList::parseXml(cut, strict);
        const bool whole = PropertyList::salvageXml(cut, lenient);
        if (len < end) {
            ASSERT_TRUE(strict.empty()) << "cut at " << len;
            ASSERT_FALSE(whole) << "cut at " << len;
        } else {
            ASSERT_EQ(strict, full) << "cut at " << len;
            ASSERT_TRUE(whole) << "cut at " << len;
        }
        for (const auto& [key, value] : lenient) {
            ASSERT_TRUE(full.count(key)) << "cut at " << len << ": " << key;
            // An entry is kept exact or not at all. A number cut after "-1234.5" still looks like
            // a number, but must not be taken for -1234.5678.
            ASSERT_EQ(value, full.at(key)) << "cut at " << len << ": " << key;
        }
        ASSERT_GE(lenient.size(), keptBefore) << "cut at " << len;
        keptBefore = lenient.size();
    }
    // The last pass used the full text, so by then each entry has been found.
    EXPECT_EQ(keptBefore, full.size());
    // Half a real progress file keeps about half of its levels.
    ValueMap levels;
    // Every third level gets 4 and the others 1.
    for (int id = 1; id <= 44; ++id) levels[std::to_string(id)] = id % 3 == 0 ? 4 : 1;
    const std::string text = PropertyList::toXml(levels);
    ValueMap half;
    PropertyList::salvageXml(text.substr(0, text.size() / 2), half);
    // Half of 44 is 22. The bounds leave room for the header's share of the text and for keys of
    // different lengths.
    EXPECT_GE(half.size(), 15u);
    EXPECT_LT(half.size(), 30u);
}

TEST(PropertyList, EntitiesAreNotExpanded) {
    TempDir dir;
    const std::string secret = dir.write("secret.txt", "top secret");
    // Declares an entity that names a local file and uses it as a value; a parser that loaded it
    // would put that file's text into the map.
    const std::string xxe = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file://" + secret +
                            "\">]><plist version=\"1.0\"><dict><key>k</key><string>&x;</string></dict></plist>";
    const ValueMap read = PropertyList::readValueMap(dir.write("xxe.xml", xxe));
    // Refusing the file altogether is fine too; what counts is that the other file's text does not
    // appear.
    if (!read.empty()) {
        EXPECT_EQ(read.at("k").asString().find("top secret"), std::string::npos);
    }
}

// A file declared UTF-8 holds only UTF-8: entries whose key or text is not
// valid XML text are left out, and what is written reads back whole.
TEST(PropertyList, KeysAndTextsThatAreNotXmlTextAreLeftOut) {
    // Each text with whether XML 1.0 in UTF-8 may hold it. The bad ones include bytes that look
    // like sequences but are overlong, surrogates or out of range, and a sequence cut after two of
    // its three bytes.
    const std::pair<std::string, bool> texts[] = {
        {"Eisb\xc3\xa4r \xe2\x9d\x84", true}, {"tab\tand\nline", true}, {"\xf0\x9f\x90\xbb", true},
        {"B\xe4r", false},         // Latin-1
        {"\xc3\x28", false},        // broken sequence
        {"\xc0\xaf", false},        // overlong slash
        {"\xed\xa0\x80", false},    // a surrogate
        {"\xf4\x90\x80\x80", false},  // past U+10FFFF
        {"\xef\xbf\xbe", false},    // U+FFFE
        {"bell\x07", false},        // a control character XML forbids
        {"cut \xe2\x9d", false},
    };
    ValueMap map{{"keep", 1}};
    ValueMap expected{{"keep", 1}};
    int n = 0;
    for (const auto& [text, ok] : texts) {
        SCOPED_TRACE(n);
        EXPECT_EQ(PropertyList::isXmlText(text), ok);
        // Each text is tried twice, as a key here and as a value under a plain key on the next
        // line, because either one alone is enough to drop an entry.
        map[text] = n;
        map["text" + std::to_string(n)] = text;
        if (ok) {
            expected[text] = n;
            expected["text" + std::to_string(n)] = text;
        }
        ++n;
    }
    // Inside a list only the bad item is left out, so the items after it move up by one.
    map["list"] = ValueVector{1, std::string("B\xe4r"), "ok"};
    expected["list"] = ValueVector{1, "ok"};
    const std::string xml = PropertyList::toXml(map);
    EXPECT_TRUE(PropertyList::isXmlText(xml));
    ValueMap read;
    ASSERT_TRUE(PropertyList::parseXml(xml, read));
    EXPECT_EQ(read, expected);
    // Gives in memory what a write and a read would give, so a caller can compare with a file
    // without writing one.
    EXPECT_EQ(PropertyList::asStored(map), expected);
}

TEST(PropertyList, FailedWriteIsReportedAndKeepsTheOldFile) {
    TempDir dir;
    // Missing folders are not created; the write just fails.
    EXPECT_FALSE(PropertyList::writeValueMap({{"1", 2}}, dir / "no/such/folder/gamePolar.xml"));
    // A regular file where the folder should be.
    dir.write("plain", "x");
    EXPECT_FALSE(PropertyList::writeValueMap({{"1", 2}}, dir / "plain/gamePolar.xml"));
    // The target is a folder: rename cannot replace it; nothing is left behind.
    std::filesystem::create_directory(dir / "occupied");
    // A folder with something in it cannot be replaced by renaming a file or a folder over it.
    dir.write("occupied/keep", "k");
    EXPECT_FALSE(PropertyList::writeValueMap({{"1", 2}}, dir / "occupied"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "occupied"));
    // Counts what is left in the top folder, to show that the failed write removed its temporary
    // file.
    std::size_t entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 2u);  // "plain" and "occupied", no temporary file

    // A good write replaces the file whole.
    const std::string path = dir / "book.xml";
    ASSERT_TRUE(PropertyList::writeValueMap({{"1", true}, {"new", false}}, path));
    ASSERT_TRUE(PropertyList::writeValueMap({{"2", true}}, path));
    // The keys of the first write are gone: a write replaces the map and does not merge into it.
    EXPECT_EQ(PropertyList::readValueMap(path), (ValueMap{{"2", true}}));
}

// A child rewrites the file in a loop, alternating two versions of different
// sizes, and is killed at random moments: the file must always parse to one
// of the two complete versions.
TEST(PropertyList, KillMidWriteLeavesOldOrNewFile) {
    TempDir dir;
    const std::string path = dir / "gamePolar.xml";
    // Thousands of entries make each write long enough for a kill to land inside it. One map holds
    // integers and the other reals, plus a key of its own, so a mixture of the two would equal
    // neither.
    ValueMap a, b;
    for (int i = 1; i <= 3000; ++i) {
        a[std::to_string(i)] = i;
        b[std::to_string(i)] = -i * 0.5;
    }
    b["polar_map_offset_polar"] = -512.25;
    // The file has to exist before the first round, since a child may be killed before it finishes
    // any write.
    ASSERT_TRUE(PropertyList::writeValueMap(a, path));

    // A fixed seed repeats the same pauses on each run, though where a kill lands still depends on
    // timing.
    std::mt19937 rng(20240607);
    // In microseconds, so up to 8 milliseconds.
    std::uniform_int_distribution<int> pause(0, 8000);
    for (int round = 0; round < 200; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // This loop does not end, so the child leaves only by being killed. It must not return
            // into the test, where it would run the parent's checks and clean up the parent's
            // folder.
            for (unsigned k = 0;; ++k) PropertyList::writeValueMap(k % 2 ? a : b, path);
        }
        usleep(static_cast<useconds_t>(pause(rng)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone; otherwise it could still be writing while the file
        // is read below.
        waitpid(child, &status, 0);
        // The child must have been ended by a signal and not have left by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        const ValueMap read = PropertyList::readValueMap(path);
        // No partly kept map is accepted: a salvaged file with most of its entries would fail here
        // too.
        ASSERT_TRUE(read == a || read == b) << "torn file after round " << round << ", " << read.size()
                                             << " entries";
    }

    // The saves that were cut short left their temporaries; the next start
    // clears those and nothing else.
    dir.write("gamePolar.xml.backup", "mine");
    // Too short to be a temporary of ours, which ends in exactly six characters after "tmp-"; a
    // cleanup that looked only at the beginning of the name would delete it.
    dir.write("gamePolar.xml.tmp-ab", "not ours: wrong length");
    dir.write("book.xml.tmp-abcdef", "another file's");
    // Counts files with both the right beginning and the right length, the same two signs the
    // cleanup has to go by.
    const auto temporaries = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("gamePolar.xml.tmp-", 0) == 0 &&
                e.path().filename().string().size() == std::string("gamePolar.xml.tmp-XXXXXX").size())
                ++n;
        return n;
    };
    // How many are left depends on where the kills landed, so the expected number is counted here
    // and not fixed.
    const int left = temporaries();
    EXPECT_EQ(PropertyList::removeStaleTemporaries(path), left);
    EXPECT_EQ(temporaries(), 0);
    // The saved file itself and the three lookalikes must all survive the cleanup.
    for (const char* other : {"gamePolar.xml", "gamePolar.xml.backup", "gamePolar.xml.tmp-ab", "book.xml.tmp-abcdef"})
        EXPECT_TRUE(dir.exists(other)) << other;
}
