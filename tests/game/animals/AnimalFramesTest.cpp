#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "animals/AnimalFrames.h"
#include "animals/AnimalInfo.h"
#include "engine/core/Random.h"

namespace {

using Names = std::vector<std::string>;

std::string polar(int id, const char* frame) {
    return "polar/animals/full/" + std::to_string(id) + "/" + frame + ".png";
}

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

TEST(AnimalFrames, FixedListsInFull) {
    EXPECT_EQ(AnimalFrames::longActionFrameNames(1),
              (Names{polar(1, "01"), polar(1, "02"), polar(1, "03"), polar(1, "04"), polar(1, "05"), polar(1, "06"),
                     polar(1, "07"), polar(1, "08"), polar(1, "09"), polar(1, "10"), polar(1, "01")}));
    EXPECT_EQ(AnimalFrames::longActionFrameNames(4),
              (Names{polar(4, "01"), polar(4, "02"), polar(4, "03"), polar(4, "04"), polar(4, "05"), polar(4, "06"),
                     polar(4, "06"), polar(4, "05"), polar(4, "04"), polar(4, "03"), polar(4, "01")}));
    auto s = [](int n) { return "african/animals/5-" + std::to_string(n) + ".png"; };
    EXPECT_EQ(AnimalFrames::longActionFrameNames(25),
              (Names{s(1), s(2), s(3), s(3), s(4), s(5), s(5), s(4), s(3), s(2), s(1)}));
}

// Every list, drawn many times: its length stays within the bounds its
// random repetitions allow, and it starts on the animal's resting picture.
TEST(AnimalFrames, ActionListLengthsStayWithinTheirBounds) {
    struct Bounds {
        int low, high;
    };
    const std::map<int, Bounds> lengths = {
        {1, {11, 11}},  {2, {10, 10}},  {3, {13, 13}},  {4, {11, 11}},  {5, {13, 17}},  {6, {9, 9}},
        {7, {12, 23}},  {8, {45, 52}},  {9, {41, 41}},  {10, {17, 17}}, {11, {18, 18}}, {12, {19, 19}},
        {13, {21, 41}}, {14, {18, 42}}, {15, {19, 55}}, {16, {10, 28}}, {17, {21, 21}}, {18, {10, 28}},
        {19, {16, 48}}, {20, {21, 29}}, {21, {27, 59}}, {22, {15, 28}}, {23, {10, 12}}, {24, {11, 24}},
        {25, {11, 11}}, {26, {13, 17}}, {27, {27, 59}}, {28, {11, 18}}, {29, {12, 18}}, {30, {7, 10}},
        {31, {9, 9}},   {32, {12, 16}}, {33, {13, 13}}, {34, {27, 39}}, {35, {9, 12}},  {36, {10, 13}},
        {37, {18, 33}}, {38, {18, 27}}, {39, {15, 21}}, {40, {45, 52}}, {41, {13, 18}}, {42, {9, 12}},
        {43, {13, 18}}, {44, {9, 11}},
    };
    engine::Random::shared().seed(20240601);
    for (const auto& [id, b] : lengths) {
        SCOPED_TRACE(id);
        int shortest = 1 << 30, longest = 0;
        for (int i = 0; i < 400; ++i) {
            Names names = AnimalFrames::longActionFrameNames(id);
            int n = static_cast<int>(names.size());
            shortest = std::min(shortest, n);
            longest = std::max(longest, n);
            ASSERT_FALSE(names.empty());
            ASSERT_EQ(names.front(), AnimalFrames::firstFrameName(id));
        }
        EXPECT_GE(shortest, b.low);
        EXPECT_LE(longest, b.high);
        // The fewest repetitions are the likeliest, so the shortest list does come up.
        EXPECT_EQ(shortest, b.low);
        if (b.low != b.high) {
            EXPECT_GT(longest, shortest) << "the count is drawn";
        }
    }
}

// Each repetition draws anew, so long lists are rarer than with one fixed draw:
// for 3-6 repetitions, six happen with chance 3/4 * 2/4 * 1/4 (about 9 %), not 1/4.
TEST(AnimalFrames, EveryRepetitionDrawsAnew) {
    engine::Random::shared().seed(7);
    std::map<std::size_t, int> counts;
    const int runs = 4000;
    for (int i = 0; i < runs; ++i) ++counts[AnimalFrames::longActionFrameNames(30).size()];
    EXPECT_EQ(counts.size(), 4u);  // 7, 8, 9 or 10 names
    double six = counts[10] / double(runs);
    double three = counts[7] / double(runs);
    EXPECT_GT(six, 0.06);
    EXPECT_LT(six, 0.13);
    EXPECT_GT(three, 0.21);
    EXPECT_LT(three, 0.29);
}

TEST(AnimalFrames, ShapesOfTheRandomLists) {
    engine::Random::shared().seed(99);
    for (int i = 0; i < 200; ++i) {
        Names v22 = AnimalFrames::longActionFrameNames(22);
        for (std::size_t k = 4; k + 4 < v22.size(); ++k) ASSERT_EQ(v22[k], "african/animals/2-5.png");
        ASSERT_EQ(v22.back(), "african/animals/2-1.png");

        Names v14 = AnimalFrames::longActionFrameNames(14);
        ASSERT_EQ(v14.back(), polar(14, "06"));

        Names v19 = AnimalFrames::longActionFrameNames(19);
        ASSERT_EQ(v19.size() % 16, 0u);
        ASSERT_EQ(v19.back(), polar(19, "16"));

        // Two or three passes 1-4, 5 one to three times, 4-1.
        Names v37 = AnimalFrames::longActionFrameNames(37);
        ASSERT_EQ(v37.back(), "halloween/animals/1-1.png");
        int passes = 0;
        std::size_t k = 0;
        while (k < v37.size()) {
            for (int f : {1, 2, 3, 4}) ASSERT_EQ(v37[k++], "halloween/animals/1-" + std::to_string(f) + ".png");
            int fives = 0;
            while (v37[k] == "halloween/animals/1-5.png") ++fives, ++k;
            ASSERT_GE(fives, 1);
            ASSERT_LE(fives, 3);
            for (int f : {4, 3, 2, 1}) ASSERT_EQ(v37[k++], "halloween/animals/1-" + std::to_string(f) + ".png");
            ++passes;
        }
        ASSERT_GE(passes, 2);
        ASSERT_LE(passes, 3);
    }
}

TEST(AnimalFrames, SameSeedSameList) {
    engine::Random::shared().seed(5);
    Names a = AnimalFrames::longActionFrameNames(8);
    engine::Random::shared().seed(5);
    EXPECT_EQ(AnimalFrames::longActionFrameNames(8), a);
}

TEST(AnimalFrames, BlinkOverlays) {
    const std::map<int, Names> special = {
        {1, {polar(1, "11")}},
        {20, {polar(20, "10"), polar(20, "09"), polar(20, "08")}},
        {24, {"african/animals/4-4.png", "african/animals/4-5.png"}},
        {31, {"african/animals/11-10.png"}},
        {32, {"african/animals/12-8.png", "african/animals/12-9.png"}},
        {36, {"african/animals/16-6.png", "african/animals/16-7.png", "african/animals/16-8.png",
              "african/animals/16-9.png"}},
        {38, {"halloween/animals/2-6.png", "halloween/animals/2-7.png"}},
        {44, {"halloween/animals/8-6.png"}},
    };
    for (int id = 1; id <= 44; ++id) {
        Names names = AnimalFrames::blinkFrameNames(id);
        auto it = special.find(id);
        if (it != special.end())
            EXPECT_EQ(names, it->second) << id;
        else
            EXPECT_EQ(names.size(), 1u) << id;
        // An overlay is never the resting picture itself.
        for (const auto& n : names) EXPECT_NE(n, AnimalFrames::firstFrameName(id)) << id;
    }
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
    for (int id = 1; id <= 44; ++id)
        EXPECT_EQ(AnimalFrames::shouldFloat(id), id == 13 || id == 15 || id == 16 || id == 18) << id;
}

TEST(AnimalInfo, Names) {
    const std::pair<int, const char*> cases[] = {{1, "WOLVERINE"}, {5, "SNOWY OWL"}, {14, "ARCTIC LOON"},
                                                 {20, "POLAR BEAR"}, {21, "RHINO"},   {30, "CROCODILE"},
                                                 {36, "LION"},       {37, "CAT"},     {43, "OWL"},
                                                 {44, "SNAKE"}};
    for (const auto& [id, name] : cases) EXPECT_EQ(AnimalInfo::getAnimalName(id), name) << id;
    std::map<std::string, int> seen;
    for (int id = 1; id <= 44; ++id) {
        std::string name = AnimalInfo::getAnimalName(id);
        EXPECT_FALSE(name.empty()) << id;
        EXPECT_LE(name.size(), 11u) << name;
        EXPECT_EQ(name.find("  "), std::string::npos) << name;
        for (char c : name) EXPECT_TRUE((c >= 'A' && c <= 'Z') || c == ' ') << name;
        EXPECT_EQ(seen[name]++, 0) << "two animals called " << name;
    }
}

}  // namespace
