#pragma once

#include <string>
#include <string_view>
#include <vector>

// The 44 animals' names in every language of the game: written in capitals,
// as the plates and the photo book show them (UTF-8, accents and ß as the
// language writes them), and as the voice says them. Plain C++, shared by the
// game and the resource generator that speaks the names.
class AnimalNames {
public:
    // The name of animal 1-44 in `language`; "" for another id or a language
    // without names.
    static std::string_view written(std::string_view language, int animalId);
    // What the voice reads: the written name, unless the voice needs it put
    // another way ("MUSKOX" is read "musk ox").
    static std::string_view spoken(std::string_view language, int animalId);
    // Every language with a table of names, English first.
    static std::vector<std::string> languages();

private:
    AnimalNames() = delete;
};
