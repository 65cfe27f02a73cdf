#pragma once

#include <string_view>

// The words a child sees on the game's pictures, in the language of the names:
// the pictures are drawn without them and the game writes them over (see
// PictureWords). The game's own name stays as it is in every language.
struct ChildWords {
    const char* loading;          // under the loading picture's animal
    const char* hooray;           // a world's congratulations, at the top
    const char* foundEveryAnimal; // and under its three animals
    const char* wellDone;         // the memory game's result
    const char* winter;           // the worlds on the menu's logos and the book's ribbons
    const char* savannah;
    const char* halloween;
    const char* memory;           // the memory game's logo

    // The words of a language the game has; English for any other code.
    static const ChildWords& of(std::string_view languageCode);
    // Those of the language of this run (Language::current()).
    static const ChildWords& current();
    // Whether the language has words of its own (English always has).
    static bool has(std::string_view languageCode);
    // The name of a world by its id (polar, savannah, Halloween); "" for another.
    const char* worldName(int worldId) const;
};
