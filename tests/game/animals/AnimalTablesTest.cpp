#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "animals/AnimalFrames.h"
#include "animals/AnimalInfo.h"
#include "engine/core/Random.h"

namespace {

// Every animal as the game's design writes it down: its name, its action
// frames and its blink overlays, frames by number. In the action rows, a–b
// runs from a to b, a×k repeats a frame k times, (…)×k a group, and
// {…} rnd(a, b) repeats a group at least a and at most b times.
struct Row {
    int id;
    const char* name;
    const char* action;
    std::vector<int> blink;
};

const Row kRows[] = {
    {1, "WOLVERINE", "01–10, 01", {11}},
    {2, "WOLF", "01–04, 05×2, 04–01", {6}},
    {3, "REINDEER", "01–05, 04–01, 06, 07, 06, 01", {8}},
    {4, "ARCTIC FOX", "01–05, 06×2, 05–03, 01", {7}},
    {5, "SNOWY OWL", "01–05, {06} rnd(3, 7), 05–01", {7}},
    {6, "WEASEL", "01–05, 04–01", {6}},
    {7, "TUNDRA SWAN", "01, 03, 04, {03} rnd(3, 7), 04, {03} rnd(3, 10), 02, 01", {5}},
    {8, "PTARMIGAN",
     "01–04, 05×2, 04×5, 05×2, 04, 05×2, 04×5, 03, {02} rnd(5, 12), 03, 04×5, (05×2, 04)×3, 03, 02, 01", {6}},
    {9, "MUSKOX", "01, 02, (03×2, 04×2, 05×2, 06×2, 07×2, 06×2, 05×2, 04×2, 03×2, 02)×2, 01", {8}},
    {10, "HARE", "01–03, 02, 01, 04, 05, 04, 01, 06, 07, 06, 01, 08, 09, 08, 01", {10}},
    {11, "PUFFIN", "01–06, 07×5, 06×2, 05–01", {8}},
    {12, "TERN", "01–04, (05, 06, 05, 04)×3, 03, 02, 01", {7}},
    {13, "BELUGA", "{01–06, 05–02} rnd(2, 4), 01", {12}},
    {14, "ARCTIC LOON", "{01–06} rnd(3, 7)", {7}},
    {15, "WHALE", "{01–18} rnd(1, 3), 01", {20}},
    {16, "NARWHAL", "{01–09} rnd(1, 3), 01", {10}},
    {17, "SEAL", "01–08, 05, 02–07, 06–01", {9}},
    {18, "ORCA", "{01–09} rnd(1, 3), 01", {10}},
    {19, "WALRUS", "{01–16} rnd(1, 3)", {17}},
    {20, "POLAR BEAR", "01–07, {06, 05, 06, 07} rnd(2, 4), 06–01", {10, 9, 8}},
    {21, "RHINO", "1, {2×2, 3×2, 4×2, 3×2} rnd(3, 7), 2, 1", {5}},
    {22, "WARTHOG", "1–4, {5} rnd(7, 20), 4–1", {6}},
    {23, "GIRAFFE", "1–4, {5} rnd(2, 4), 4–1", {6}},
    {24, "MEERKAT", "1, 2, {3} rnd(7, 20), 2, 1", {4, 5}},
    {25, "BUFFALO", "1, 2, 3×2, 4, 5×2, 4–1", {6}},
    {26, "BABOON", "1–5, {6} rnd(3, 7), 5–1", {7}},
    {27, "ZEBRA", "1, {2×2, 3×2, 4×2, 3×2} rnd(3, 7), 2, 1", {5}},
    {28, "HIPPO", "1, 2, {3} rnd(7, 14), 2, 1", {4}},
    {29, "CHEETAH", "1–4, {5} rnd(4, 10), 4–1", {6}},
    {30, "CROCODILE", "1, 2, {3} rnd(3, 6), 2, 1", {4}},
    {31, "ELEPHANT", "1–5, 4–1", {10}},
    {32, "FLAMINGO", "1–4, {5} rnd(4, 8), 4–1", {8, 9}},
    {33, "ANTELOPE", "1–7, 6–1", {8}},
    {34, "HYENA", "1–3, {4, 5, 6, 5} rnd(5, 8), 4–1", {7}},
    {35, "OSTRICH", "1, 2, {3} rnd(5, 8), 2, 1", {4}},
    {36, "LION", "1–4, {5} rnd(2, 5), 4–1", {6, 7, 8, 9}},
    {37, "CAT", "{1–4, {5} rnd(1, 3), 4–1} rnd(2, 3)", {6}},
    {38, "SPIDER", "{1–3, 2, 1, 4, 5, 4, 1} rnd(2, 3)", {6, 7}},
    {39, "BAT", "1–4, {5} rnd(7, 13), 4–1", {6}},
    {40, "RAVEN", "1–4, 5×2, 4×5, 5×2, 4, 5×2, 4×5, 3, {2} rnd(5, 12), 3, 4×5, (5×2, 4)×3, 3, 2, 1", {6}},
    {41, "TOAD", "1–4, {5} rnd(5, 10), 4–1", {6}},
    {42, "RAT", "1–4, {5} rnd(1, 4), 4–1", {6}},
    {43, "OWL", "1–4, {5} rnd(5, 10), 4–1", {6}},
    {44, "SNAKE", "1–4, {5} rnd(1, 3), 4–1", {6}},
};

// A row's action notation as a pattern over "frame;" tokens, with the
// shortest and longest lists it allows.
class ActionPattern {
public:
    explicit ActionPattern(const std::string& notation) : text_(plain(notation)) {
        const Part all = sequence();
        regex_ = all.regex;
        shortest_ = all.shortest;
        longest_ = all.longest;
        ok_ = pos_ == text_.size();
    }
    bool parsed() const { return ok_; }
    bool matches(const std::string& tokens) const { return std::regex_match(tokens, std::regex(regex_)); }
    int shortest() const { return shortest_; }
    int longest() const { return longest_; }

private:
    struct Part {
        std::string regex;
        int shortest = 0;
        int longest = 0;
    };

    // The en dash and the times sign as '-' and 'x'; no spaces.
    static std::string plain(const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s.compare(i, 3, "\xE2\x80\x93") == 0) {
                out += '-';
                i += 2;
            } else if (s.compare(i, 2, "\xC3\x97") == 0) {
                out += 'x';
                i += 1;
            } else if (s[i] != ' ') {
                out += s[i];
            }
        }
        return out;
    }
    bool eat(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) return ++pos_, true;
        return false;
    }
    int number() {
        int n = 0;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            n = n * 10 + (text_[pos_++] - '0');
        if (pos_ == start) ok_ = false;
        return n;
    }
    static Part repeated(const Part& p, int low, int high) {
        return {"(?:" + p.regex + "){" + std::to_string(low) + "," + std::to_string(high) + "}", p.shortest * low,
                p.longest * high};
    }
    Part sequence() {
        Part all;
        do {
            Part p = item();
            all.regex += p.regex;
            all.shortest += p.shortest;
            all.longest += p.longest;
        } while (eat(','));
        return all;
    }
    Part item() {
        Part p;
        if (eat('(')) {
            p = sequence();
            if (!eat(')')) ok_ = false;
        } else if (eat('{')) {
            Part body = sequence();
            if (!eat('}') || text_.compare(pos_, 4, "rnd(") != 0) ok_ = false;
            pos_ += 4;
            const int low = number();
            eat(',');
            const int high = number();
            if (!eat(')')) ok_ = false;
            return repeated(body, low, high);
        } else {
            const int a = number();
            const int b = eat('-') ? number() : a;
            for (int f = a;; f += a <= b ? 1 : -1) {
                p.regex += std::to_string(f) + ";";
                ++p.shortest;
                if (f == b) break;
            }
            p.longest = p.shortest;
        }
        if (eat('x')) {
            const int k = number();
            return repeated(p, k, k);
        }
        return p;
    }

    std::string text_;
    std::size_t pos_ = 0;
    bool ok_ = true;
    std::string regex_;
    int shortest_ = 0;
    int longest_ = 0;
};

// The file of frame f: two digits in the polar folders, the plain number
// after the animal's number within its world elsewhere.
std::string frameFile(int id, int frame) {
    char two[8];
    std::snprintf(two, sizeof two, "%02d", frame);
    if (id <= 20) return "polar/animals/full/" + std::to_string(id) + "/" + two + ".png";
    if (id <= 36) return "african/animals/" + std::to_string(id - 20) + "-" + std::to_string(frame) + ".png";
    return "halloween/animals/" + std::to_string(id - 36) + "-" + std::to_string(frame) + ".png";
}

// The names as "frame;" tokens; a name that is no frame file of the animal reads "?;".
std::string tokens(int id, const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        int found = -1;
        for (int f = 1; f <= 30 && found < 0; ++f)
            if (name == frameFile(id, f)) found = f;
        out += (found < 0 ? std::string("?") : std::to_string(found)) + ";";
    }
    return out;
}

TEST(AnimalTables, EveryAnimalHasItsNameActionAndBlink) {
    ASSERT_EQ(std::size(kRows), static_cast<std::size_t>(AnimalFrames::kAnimalCount));
    engine::Random::shared().seed(20240601);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(AnimalInfo::getAnimalName(row.id), row.name);
        // The resting picture is the first frame of the action.
        EXPECT_EQ(AnimalFrames::firstFrameName(row.id), frameFile(row.id, 1));

        std::vector<std::string> blink;
        for (int f : row.blink) blink.push_back(frameFile(row.id, f));
        EXPECT_EQ(AnimalFrames::blinkFrameNames(row.id), blink);

        const ActionPattern pattern(row.action);
        if (!pattern.parsed()) {
            ADD_FAILURE() << "unreadable row: " << row.action;
            continue;
        }
        int shortest = 1 << 30, longest = 0;
        bool matched = true;
        for (int draw = 0; draw < 300 && matched; ++draw) {
            const std::vector<std::string> names = AnimalFrames::longActionFrameNames(row.id);
            const std::string list = tokens(row.id, names);
            if (!pattern.matches(list)) {
                ADD_FAILURE() << "action frames of " << row.id << " are not " << row.action << "\n got " << list;
                matched = false;
            }
            shortest = std::min(shortest, static_cast<int>(names.size()));
            longest = std::max(longest, static_cast<int>(names.size()));
        }
        if (!matched) continue;
        // The fewest repetitions are the likeliest; a random count does vary.
        EXPECT_EQ(shortest, pattern.shortest());
        EXPECT_LE(longest, pattern.longest());
        if (pattern.longest() > pattern.shortest()) {
            EXPECT_GT(longest, shortest);
        }
    }
}

// The check above would pass a table that agrees with a wrong game: it must
// itself tell a swapped frame or a repeat count out of range.
TEST(AnimalTables, ThePatternsTellAWrongListFromARightOne) {
    struct Case {
        const char* notation;
        const char* list;
        bool matches;
    };
    const Case cases[] = {
        {"01–04, 05×2, 04–01", "1;2;3;4;5;5;4;3;2;1;", true},
        {"01–04, 05×2, 04–01", "1;2;4;3;5;5;4;3;2;1;", false},  // two frames swapped
        {"01–04, 05×2, 04–01", "1;2;3;4;5;4;3;2;1;", false},    // one repeat short
        {"1–4, {5} rnd(2, 4), 4–1", "1;2;3;4;5;5;5;5;4;3;2;1;", true},
        {"1–4, {5} rnd(2, 4), 4–1", "1;2;3;4;5;4;3;2;1;", false},  // fewer than the least
        {"1–4, {5} rnd(2, 4), 4–1", "1;2;3;4;5;5;5;5;5;4;3;2;1;", false},  // more than the most
        {"{1–4, {5} rnd(1, 3), 4–1} rnd(2, 3)", "1;2;3;4;5;4;3;2;1;1;2;3;4;5;5;5;4;3;2;1;", true},
        {"(05, 06)×2, 01", "5;6;5;6;1;", true},
        {"(05, 06)×2, 01", "5;6;6;5;1;", false},
        {"01–03", "1;2;?;", false},  // a name that is no frame file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.notation) + " / " + c.list);
        const ActionPattern pattern(c.notation);
        ASSERT_TRUE(pattern.parsed());
        EXPECT_EQ(pattern.matches(c.list), c.matches);
    }
    EXPECT_EQ(ActionPattern("1–4, {5} rnd(2, 4), 4–1").shortest(), 10);
    EXPECT_EQ(ActionPattern("1–4, {5} rnd(2, 4), 4–1").longest(), 12);
}

}  // namespace
