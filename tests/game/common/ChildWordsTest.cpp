#include <gtest/gtest.h>

#include <string>

#include "common/ChildWords.h"
#include "common/Language.h"
#include "common/WorldInfo.h"

// A language the game speaks the names in has the words of the children's
// pictures too: a row forgotten when a language is added would leave
// "Loading..." in English under Polish names.
TEST(ChildWords, EveryLanguageOfTheNamesHasItsOwnWords) {
    const ChildWords& english = ChildWords::of("en");
    for (const std::string& code : Language::available()) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(ChildWords::has(code));
        const ChildWords& words = ChildWords::of(code);
        for (const char* text : {words.loading, words.hooray, words.foundEveryAnimal, words.wellDone, words.winter,
                                 words.savannah, words.halloween, words.memory})
            EXPECT_GT(std::string(text).size(), 0u);
        // The sentences differ in every language; a world's name may be the same word.
        if (code != "en")
            for (auto field : {&ChildWords::loading, &ChildWords::hooray, &ChildWords::foundEveryAnimal,
                               &ChildWords::wellDone, &ChildWords::savannah, &ChildWords::memory})
                EXPECT_NE(std::string(words.*field), english.*field);
    }
    EXPECT_FALSE(ChildWords::has("xx"));
    EXPECT_STREQ(ChildWords::of("xx").loading, english.loading);
}

TEST(ChildWords, WorldNamesByWorld) {
    const ChildWords& german = ChildWords::of("de");
    EXPECT_STREQ(german.worldName(WorldInfo::kPolar), german.winter);
    EXPECT_STREQ(german.worldName(WorldInfo::kSavannah), "Savanne");
    EXPECT_STREQ(german.worldName(WorldInfo::kHalloween), german.halloween);
    EXPECT_STREQ(german.worldName(0), "");
    EXPECT_STREQ(ChildWords::of("pl").worldName(WorldInfo::kPolar), "Zima");
}
