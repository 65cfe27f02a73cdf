#pragma once

#include <string_view>

// The few sentences a parent reads, in the language of the names: the gate's
// title, the restart question and the note of a games page that cannot load.
// The children's pictures speak through animals; these must be understood.
struct ParentWords {
    const char* gateTitle;
    const char* restartFirstLine;
    const char* restartSecondLine;
    const char* gamesUnavailable;

    // The words of a language the game has; English for any other code.
    static const ParentWords& of(std::string_view languageCode);
    // Those of the language of this run (Language::current()).
    static const ParentWords& current();
    // Whether the language has words of its own (English always has).
    static bool has(std::string_view languageCode);
};
