#include "common/ChildWords.h"

#include "common/Language.h"
#include "common/WorldInfo.h"

#include <array>

namespace {

struct Row {
    const char* language;
    ChildWords words;
};

const std::array<Row, 8> kRows = {{
    {"en", {"Loading...", "Hooray!", "You found every animal!", "Well done!", "Winter", "Savannah", "Halloween", "Memory"}},
    {"de",
     {"Wird geladen...", "Hurra!", "Du hast alle Tiere gefunden!", "Gut gemacht!", "Winter", "Savanne", "Halloween",
      "Merkspiel"}},
    {"fr",
     {"Chargement...", "Bravo !", "Tu as trouvé tous les animaux !", "Bien joué !", "Hiver", "Savane", "Halloween",
      "Mémoire"}},
    {"es",
     {"Cargando...", "¡Hurra!", "¡Encontraste todos los animales!", "¡Muy bien!", "Invierno", "Sabana", "Halloween",
      "Memoria"}},
    {"it",
     {"Caricamento...", "Evviva!", "Hai trovato tutti gli animali!", "Bravo!", "Inverno", "Savana", "Halloween",
      "Memoria"}},
    {"pt",
     {"Carregando...", "Viva!", "Você encontrou todos os animais!", "Muito bem!", "Inverno", "Savana", "Halloween",
      "Memória"}},
    {"nl",
     {"Laden...", "Hoera!", "Je hebt alle dieren gevonden!", "Goed gedaan!", "Winter", "Savanne", "Halloween",
      "Geheugen"}},
    {"pl",
     {"Ładowanie...", "Hurra!", "Wszystkie zwierzęta znalezione!", "Brawo!", "Zima", "Sawanna", "Halloween",
      "Pamięć"}},
}};

const Row* find(std::string_view code) {
    for (const Row& row : kRows)
        if (code == row.language) return &row;
    return nullptr;
}

}  // namespace

const ChildWords& ChildWords::of(std::string_view languageCode) {
    const Row* row = find(languageCode);
    return row ? row->words : kRows.front().words;
}

const ChildWords& ChildWords::current() { return of(Language::current()); }

bool ChildWords::has(std::string_view languageCode) { return find(languageCode) != nullptr; }

const char* ChildWords::worldName(int worldId) const {
    switch (worldId) {
        case WorldInfo::kPolar: return winter;
        case WorldInfo::kSavannah: return savannah;
        case WorldInfo::kHalloween: return halloween;
        default: return "";
    }
}
