/*
 * Checks the tables of animal names in the languages of the game: that they are complete, well
 * formed, drawable in the game's font and in the right order. Most tests walk all languages and
 * all 44 ids through AnimalNames, and codePoints splits the UTF-8 text so that letters, not bytes,
 * are judged. The last test goes through AnimalInfo instead, which takes the language from the
 * run, and switches it for the length of a block.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <clocale>
#include <wctype.h>
#include <filesystem>
#include <locale.h>
#include <set>
#include <string>
#include <vector>

#include "animals/AnimalInfo.h"
#include "animals/AnimalNames.h"
#include "common/Language.h"
#include "tests/support/ScopedLanguage.h"

namespace {

constexpr int kAnimals = 44;

// The code points of UTF-8 text; an empty list for text that is not UTF-8.
std::vector<char32_t> codePoints(std::string_view text) {
    // An empty result stands for broken text, so whatever was decoded before the fault is thrown
    // away. É, the bytes C3 89, gives one entry: 3 from the first byte, moved up six bits, plus 9
    // from the second makes C9.
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte tell the length: 0 is one byte, 110 two, 1110 three,
        // 11110 four. Anything else, such as a continuation byte in first place, gets 0 and is
        // refused.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // Text that ends in the middle of a letter is refused here, before the loop below reads
        // past its end.
        if (length == 0 || i + length > text.size()) return {};
        // The mask strips the length bits: 7F moved right by 2 is 1F and leaves five bits, by 3 it
        // leaves four, by 4 three.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) return {};
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

TEST(AnimalNames, EveryLanguageOfTheGameHasATableAndNoTableIsLeftOver) {
    EXPECT_EQ(AnimalNames::languages(), Language::available());
}

TEST(AnimalNames, AllFortyFourInEveryLanguageWrittenInCapitals) {
    // A locale object of its own, passed to each query, so the process-wide locale stays as it is
    // for the other tests.
    locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    ASSERT_NE(unicode, locale_t(0)) << "the C.UTF-8 locale tells capitals from small letters";
    for (const std::string& language : Language::available()) {
        // Started afresh for each language: two languages may share a name, two animals in one
        // language may not.
        std::set<std::string_view> seen;
        for (int id = 1; id <= kAnimals; ++id) {
            const std::string_view name = AnimalNames::written(language, id);
            SCOPED_TRACE(language + " " + std::to_string(id) + " " + std::string(name));
            ASSERT_FALSE(name.empty());
            EXPECT_TRUE(seen.insert(name).second) << "two animals share the name";
            EXPECT_FALSE(AnimalNames::spoken(language, id).empty());
            const std::vector<char32_t> letters = codePoints(name);
            ASSERT_FALSE(letters.empty()) << "not UTF-8";
            // A letter is required at both ends, so a name cannot begin or end with a space or a
            // hyphen.
            EXPECT_TRUE(iswalpha_l(static_cast<wint_t>(letters.front()), unicode));
            EXPECT_TRUE(iswalpha_l(static_cast<wint_t>(letters.back()), unicode));
            for (size_t i = 0; i < letters.size(); ++i) {
                const wint_t c = static_cast<wint_t>(letters[i]);
                const bool separator = c == ' ' || c == '-';
                // This is why German names are written with the capital ẞ, as in VIELFRAẞ: the
                // small ß is a letter but no capital and would fail.
                EXPECT_TRUE(separator || iswupper_l(c, unicode)) << "U+" << std::hex << c << " is no capital";
                if (separator && i > 0) {
                    EXPECT_FALSE(letters[i - 1] == ' ' || letters[i - 1] == '-') << "two separators in a row";
                }
            }
        }
    }
    freelocale(unicode);
}

TEST(AnimalNames, EveryLetterIsInTheGamesFont) {
    const std::filesystem::path font = std::filesystem::path(VOVAVA_TEST_ASSETS_DIR) / "ipadhd/fonts/hts-hand.ttf";
    ASSERT_TRUE(std::filesystem::exists(font)) << font << ": build the assets target first";
    ASSERT_EQ(TTF_Init(), 0);
    // The size is of no matter here, since whether a glyph is provided does not depend on it.
    TTF_Font* face = TTF_OpenFont(font.c_str(), 24);
    ASSERT_NE(face, nullptr) << TTF_GetError();
    for (const std::string& language : Language::available())
        for (int id = 1; id <= kAnimals; ++id)
            for (char32_t c : codePoints(AnimalNames::written(language, id)))
                EXPECT_TRUE(TTF_GlyphIsProvided32(face, c))
                    << language << " " << id << ": U+" << std::hex << static_cast<unsigned>(c) << " has no glyph";
    // The font has to be closed while the library is still up, so this comes before TTF_Quit.
    TTF_CloseFont(face);
    TTF_Quit();
}

// A few rows of each table, spread over the three worlds, so that a row
// moved up or down, or two rows swapped, gives the wrong animal a name.
TEST(AnimalNames, RowsStandByTheirAnimals) {
    struct Case {
        const char* language;
        int id;
        const char* name;
    };
    // The gaps between the ids narrow a fault down: with a German row missing between 20 and 35,
    // EISBÄR still fits but 35 gets the name that belongs to 36.
    const Case cases[] = {
        {"en", 1, "WOLVERINE"},     {"en", 9, "MUSKOX"},           {"en", 20, "POLAR BEAR"}, {"en", 44, "SNAKE"},
        {"de", 1, "VIELFRAẞ"},      {"de", 20, "EISBÄR"},          {"de", 35, "STRAUẞ"},     {"de", 37, "KATZE"},
        {"fr", 5, "HARFANG DES NEIGES"}, {"fr", 9, "BŒUF MUSQUÉ"}, {"fr", 31, "ÉLÉPHANT"},   {"fr", 43, "HIBOU"},
        {"es", 4, "ZORRO ÁRTICO"},  {"es", 19, "MORSA"},           {"es", 38, "ARAÑA"},      {"es", 44, "SERPIENTE"},
        {"it", 11, "PULCINELLA DI MARE"}, {"it", 19, "TRICHECO"},  {"it", 32, "FENICOTTERO"}, {"it", 39, "PIPISTRELLO"},
        {"pt", 5, "CORUJA-DAS-NEVES"}, {"pt", 20, "URSO-POLAR"},   {"pt", 36, "LEÃO"},       {"pt", 44, "COBRA"},
        {"nl", 20, "IJSBEER"},      {"nl", 24, "STOKSTAARTJE"},    {"nl", 35, "STRUISVOGEL"}, {"nl", 41, "PAD"},
        {"pl", 13, "BIAŁUCHA"},     {"pl", 20, "NIEDŹWIEDŹ POLARNY"}, {"pl", 31, "SŁOŃ"},    {"pl", 44, "WĄŻ"},
    };
    for (const Case& c : cases) EXPECT_EQ(AnimalNames::written(c.language, c.id), c.name) << c.language << " " << c.id;
}

TEST(AnimalNames, TheVoiceReadsTheWrittenNameUnlessTheTableSaysHow) {
    // The written name is MUSKOX, and the table gives the voice a form of its own. The two below
    // have none and come back as written, capitals included.
    EXPECT_EQ(AnimalNames::spoken("en", 9), "musk ox");
    EXPECT_EQ(AnimalNames::spoken("en", 20), "POLAR BEAR");
    EXPECT_EQ(AnimalNames::spoken("de", 37), "KATZE");
}

TEST(AnimalNames, NothingForIdsOrLanguagesOutsideTheGame) {
    for (int id : {0, 45, -1}) {
        EXPECT_EQ(AnimalNames::written("en", id), "") << id;
        EXPECT_EQ(AnimalNames::spoken("de", id), "") << id;
    }
    // An unknown language gives nothing, even for a good id; there is no falling back to English.
    EXPECT_EQ(AnimalNames::written("xx", 1), "");
    EXPECT_EQ(AnimalNames::written("", 1), "");
}

TEST(AnimalInfo, NamesFollowTheRunsLanguage) {
    // Relies on the run starting in English, which the last line checks again once both blocks
    // have ended and their languages are put back.
    EXPECT_EQ(AnimalInfo::getAnimalName(37), "CAT");
    {
        ScopedLanguage german("de");
        EXPECT_EQ(AnimalInfo::getAnimalName(37), "KATZE");
        EXPECT_EQ(AnimalInfo::getAnimalName(45), "");
    }
    {
        ScopedLanguage french("fr");
        EXPECT_EQ(AnimalInfo::getAnimalName(5), "HARFANG DES NEIGES");
    }
    EXPECT_EQ(AnimalInfo::getAnimalName(5), "SNOWY OWL");
}

}  // namespace
