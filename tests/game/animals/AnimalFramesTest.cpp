/*
 * Checks the rules that turn an animal's id into picture names and lists of frames. The random
 * tests seed the shared random source themselves and then compare lists, counts or the next number
 * drawn, so they hold whatever ran before. Ids 1 to 44 are in the game; outside that range the
 * functions answer with empty results instead of failing, and the callers build on that.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "animals/AnimalFrames.h"
#include "animals/AnimalInfo.h"
#include "engine/core/Random.h"

namespace {

using Names = std::vector<std::string>;

// Ids run on through the worlds, while the files of the second and third start again at 1: 24 is 4
// after taking off 20, and 38 is 2 after taking off 36. Only the polar frame numbers are padded to
// two digits.
TEST(AnimalFrames, FileNamesOfTheThreeWorlds) {
    EXPECT_EQ(AnimalFrames::frameName(5, 5), "polar/animals/full/5/05.png");
    EXPECT_EQ(AnimalFrames::frameName(15, 18), "polar/animals/full/15/18.png");
    EXPECT_EQ(AnimalFrames::frameName(24, 3), "african/animals/4-3.png");
    EXPECT_EQ(AnimalFrames::frameName(31, 10), "african/animals/11-10.png");
    EXPECT_EQ(AnimalFrames::frameName(38, 6), "halloween/animals/2-6.png");
    EXPECT_EQ(AnimalFrames::emptyFrameName(20), "polar/animals/map/20.png");
    EXPECT_EQ(AnimalFrames::emptyFrameName(21), "african/animals/1.png");
    EXPECT_EQ(AnimalFrames::emptyFrameName(44), "halloween/animals/8.png");
    EXPECT_EQ(AnimalFrames::firstFrameName(7), "polar/animals/full/7/01.png");
    EXPECT_EQ(AnimalFrames::firstFrameName(36), "african/animals/16-1.png");
    EXPECT_EQ(AnimalFrames::firstFrameName(37), "halloween/animals/1-1.png");
}

// Each repetition draws anew, so long lists are rarer than with one fixed draw:
// for 3-6 repetitions, six happen with chance 3/4 * 2/4 * 1/4 (about 9 %), not 1/4.
TEST(AnimalFrames, EveryRepetitionDrawsAnew) {
    engine::Random::shared().seed(7);
    std::map<std::size_t, int> counts;
    const int runs = 4000;
    for (int i = 0; i < runs; ++i) ++counts[AnimalFrames::longActionFrameNames(30).size()];
    // Four names are fixed and the repetitions add three to six, which gives 7 to 10. This check
    // has to come before the lookups below, because counts[10] would add a missing key and change
    // the size.
    EXPECT_EQ(counts.size(), 4u);  // 7, 8, 9 or 10 names
    double six = counts[10] / double(runs);
    double three = counts[7] / double(runs);
    EXPECT_GT(six, 0.06);
    EXPECT_LT(six, 0.13);
    // Three repetitions happen when the first draw that can stop the loop does so, a chance of
    // 1/4. For six the chance is 3/32, about 0.094, and both ranges leave room around these
    // values.
    EXPECT_GT(three, 0.21);
    EXPECT_LT(three, 0.29);
}

TEST(AnimalFrames, SameSeedSameList) {
    engine::Random::shared().seed(5);
    Names a = AnimalFrames::longActionFrameNames(8);
    engine::Random::shared().seed(5);
    EXPECT_EQ(AnimalFrames::longActionFrameNames(8), a);
}

// What is fetched ahead of an action: every picture any draw can show, each
// once, without taking a number from the game's random sequence.
TEST(AnimalFrames, ActionPicturesAreWhatEveryDrawShowsAndDrawNothing) {
    for (int id = 1; id <= AnimalFrames::kAnimalCount; ++id) {
        SCOPED_TRACE(id);
        engine::Random::shared().seed(11);
        const Names pictures = AnimalFrames::actionPictures(id);
        // The next number serves as a probe: if actionPictures had drawn one, this would be the
        // second of the sequence, and the fresh start from the same seed below would give another.
        const int next = engine::randomInt(0, 1 << 30);
        engine::Random::shared().seed(11);
        EXPECT_EQ(engine::randomInt(0, 1 << 30), next) << "a number was drawn";
        std::set<std::string> shown;
        // One list may leave out a picture that another draw shows, so the names of thirty draws
        // are put together before comparing.
        for (int run = 0; run < 30; ++run)
            for (const std::string& name : AnimalFrames::longActionFrameNames(id)) shown.insert(name);
        EXPECT_EQ(std::set<std::string>(pictures.begin(), pictures.end()), shown);
        // The comparison of sets above hides doubles; a name listed twice would make the set
        // smaller than the list.
        EXPECT_EQ(std::set<std::string>(pictures.begin(), pictures.end()).size(), pictures.size()) << "each once";
    }
    EXPECT_TRUE(AnimalFrames::actionPictures(45).empty());
}

TEST(AnimalFrames, IdsOutsideTheGameHaveNoFrames) {
    for (int id : {0, 45, -1, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(AnimalFrames::longActionFrameNames(id).empty());
        EXPECT_TRUE(AnimalFrames::blinkFrameNames(id).empty());
        EXPECT_EQ(AnimalFrames::frameName(id, 1), "");
        EXPECT_FALSE(AnimalFrames::shouldFloat(id));
        EXPECT_EQ(AnimalInfo::getAnimalName(id), "");
    }
}

TEST(AnimalFrames, OnlyTheSeaAnimalsFloat) {
    // 14 and 17 lie between the floating ids and stay still, so the rule is a list of ids and not
    // a range.
    for (int id = 1; id <= 44; ++id)
        EXPECT_EQ(AnimalFrames::shouldFloat(id), id == 13 || id == 15 || id == 16 || id == 18) << id;
}

// Each name exactly is in the animal tables' test; here what every name is made of.
TEST(AnimalInfo, NamesAreCapitalsAndSingleSpacesAndAllDifferent) {
    std::map<std::string, int> seen;
    for (int id = 1; id <= 44; ++id) {
        std::string name = AnimalInfo::getAnimalName(id);
        EXPECT_FALSE(name.empty()) << id;
        // Counted in bytes, which here equals letters, since the loop below admits nothing but A
        // to Z and spaces. Names with accents would fail, so the test relies on the run's language
        // being English.
        EXPECT_LE(name.size(), 11u) << name;
        EXPECT_EQ(name.find("  "), std::string::npos) << name;
        for (char c : name) EXPECT_TRUE((c >= 'A' && c <= 'Z') || c == ' ') << name;
        // The old count is compared before it goes up, so the first animal with a name sees 0 and
        // a second one sees 1.
        EXPECT_EQ(seen[name]++, 0) << "two animals called " << name;
    }
}

}  // namespace
