/*
 * Checks how a language code is taken from a locale, chosen at start, turned into search folders
 * and kept as the run's current one. The first tests pass locales in as plain strings, so the
 * machine's own environment plays no part in them. Only the last test changes shared state, the
 * current language, and it ends with English in place again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Language.h"

namespace {

TEST(Language, LanguagePartOfALocaleOrATag) {
    // The part before the first separator counts, in lower case: "de_AT.UTF-8@euro" gives "de" and
    // "Es-419" gives "es". An empty result means no language: "C" and "POSIX" name none, "d" is
    // too short, "deutsch" too long, and "d3" and ".." are not made of letters.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"}, {"de_AT.UTF-8@euro", "de"}, {"fr_CA", "fr"}, {"pt_BR.utf8", "pt"},
        {"de-AT", "de"},       {"zh-Hant-TW", "zh"},       {"DE", "de"},    {"Es-419", "es"},
        {"ast_ES", "ast"},     {"sr@latin", "sr"},         {"C", ""},       {"C.UTF-8", ""},
        {"POSIX", ""},         {"", ""},                   {"d", ""},       {"deutsch", ""},
        {"../de", ""},         {"d3_DE", ""},              {"_DE", ""},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(Language::ofLocale(locale), language) << locale;
}

TEST(Language, TheRequestThenTheSystemsLocaleThenEnglish) {
    struct Case {
        const char* requested;
        std::vector<std::string> system;  // LC_ALL, LC_MESSAGES, LANG
        const char* chosen;
    };
    const Case cases[] = {
        {"", {"", "", ""}, "en"},                                  // nothing set at all
        {"", {"", "", "de_DE.UTF-8"}, "de"},                       // LANG alone
        {"", {"", "fr_FR.UTF-8", "de_DE.UTF-8"}, "fr"},            // LC_MESSAGES before LANG
        {"", {"it_IT.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8"}, "it"},  // LC_ALL before both
        {"", {"C", "", "de_DE.UTF-8"}, "en"},                      // LC_ALL=C wants no language
        {"", {"", "ja_JP.UTF-8", "de_DE.UTF-8"}, "en"},            // the first set one decides, even unknown
        {"", {"", "", "pt_PT.UTF-8"}, "pt"},
        {"", {"", "", "en_GB.UTF-8"}, "en"},
        {"es", {"", "", "de_DE.UTF-8"}, "es"},                     // the request wins
        {"PL", {"", "", ""}, "pl"},
        {"nl-BE", {"", "", "de_DE.UTF-8"}, "nl"},
        {"xx", {"", "", "de_DE.UTF-8"}, "de"},                     // a language we lack: the system's
        {"xx", {"", "", ""}, "en"},
        {"", {"de-CH"}, "de"},                                     // a browser's navigator.language
        {"fr", {"en-US"}, "fr"},                                   // and its ?lang=
        {"", {}, "en"},
    };
    for (const Case& c : cases) {
        // Built only for the failure message. The brackets keep empty entries visible, as in
        // "[C][][de_DE.UTF-8]".
        std::string system;
        for (const std::string& s : c.system) system += "[" + s + "]";
        EXPECT_EQ(Language::choose(c.requested, c.system), c.chosen) << "'" << c.requested << "' " << system;
    }
}

TEST(Language, EnglishFirstAndEachCodeTwoLowerCaseLetters) {
    const std::vector<std::string>& all = Language::available();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), "en");
    for (const std::string& code : all) {
        // A code passes only if ofLocale gives it back unchanged, so an entry "DE" would fail by
        // coming back as "de".
        EXPECT_EQ(Language::ofLocale(code), code);
        EXPECT_TRUE(Language::isAvailable(code)) << code;
    }
    for (const char* required : {"en", "de", "fr", "es", "it", "pt"}) EXPECT_TRUE(Language::isAvailable(required));
    EXPECT_FALSE(Language::isAvailable(""));
    EXPECT_FALSE(Language::isAvailable("xx"));
}

TEST(Language, EachLanguageFindsItsOwnFilesFirst) {
    // English has no folder of its own and gets the base folder alone; the others put theirs in
    // front and keep the base as fallback.
    EXPECT_EQ(Language::searchPaths("ipadhd", "en"), std::vector<std::string>{"ipadhd"});
    EXPECT_EQ(Language::searchPaths("ipad", "de"), (std::vector<std::string>{"ipad/de", "ipad"}));
    EXPECT_EQ(Language::searchPaths("ipadhd", "pt"), (std::vector<std::string>{"ipadhd/pt", "ipadhd"}));
    // Nothing but a language of the game becomes a folder.
    EXPECT_EQ(Language::searchPaths("ipadhd", "../x"), std::vector<std::string>{"ipadhd"});
}

TEST(Language, TheRunsLanguageTakesOnlyLanguagesOfTheGame) {
    // Holds only while nothing earlier in the same process has set another language.
    EXPECT_EQ(Language::current(), "en");
    Language::setCurrent("fr");
    EXPECT_EQ(Language::current(), "fr");
    // An unknown code does not keep the "fr" set before but falls back to English.
    Language::setCurrent("xx");
    EXPECT_EQ(Language::current(), "en");
}

}  // namespace
