#pragma once

#include <string_view>

// The few words a parent reads, in the language of the names: the gate's
// title, the restart question, the note of a games page that cannot load, and
// the words on the more-games bubble (drawn into its pictures by the resource
// generator). The words on the children's pictures are ChildWords'.
struct ParentWords {
    const char* gateTitle;
    const char* restartFirstLine;
    const char* restartSecondLine;
    const char* gamesUnavailable;
    const char* moreGames;  // on the bubble, in capitals
    const char* newGames;   // its badge when the maker has new games

    // The words of a language the game has; English for any other code.
    static const ParentWords& of(std::string_view languageCode);
    // Those of the language of this run (Language::current()).
    static const ParentWords& current();
    // Whether the language has words of its own (English always has).
    static bool has(std::string_view languageCode);
};
