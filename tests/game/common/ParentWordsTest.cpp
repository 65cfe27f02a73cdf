#include <gtest/gtest.h>

#include <string>

#include "common/Language.h"
#include "common/ParentWords.h"

// A language the game speaks the names in speaks to the parent too: a row
// forgotten when a language is added would leave the restart question in
// English under German names.
TEST(ParentWords, EveryLanguageOfTheNamesHasItsOwnWords) {
    const ParentWords& english = ParentWords::of("en");
    for (const std::string& code : Language::available()) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(ParentWords::has(code));
        const ParentWords& words = ParentWords::of(code);
        for (const char* text : {words.gateTitle, words.restartFirstLine, words.restartSecondLine, words.gamesUnavailable,
                                 words.moreGames, words.newGames})
            EXPECT_GT(std::string(text).size(), 0u);
        if (code != "en") {
            EXPECT_NE(std::string(words.gateTitle), english.gateTitle);
            EXPECT_NE(std::string(words.restartFirstLine), english.restartFirstLine);
            EXPECT_NE(std::string(words.gamesUnavailable), english.gamesUnavailable);
            EXPECT_NE(std::string(words.moreGames), english.moreGames);
            EXPECT_NE(std::string(words.newGames), english.newGames);
        }
    }
    EXPECT_FALSE(ParentWords::has("xx"));
    EXPECT_STREQ(ParentWords::of("xx").gateTitle, english.gateTitle);
}
