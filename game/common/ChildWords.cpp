/*
 * Holds the child's words in eight languages in one constant table and hands out references into
 * it, so a lookup copies nothing. Codes are compared exactly as given: one without a row gets the
 * first row's words, and has() tells that case from a real match.
 */
#include "common/ChildWords.h"

#include "common/Language.h"
#include "common/LanguageRows.h"
#include "common/WorldInfo.h"

#include <array>

namespace {

// The words are filled in by position, so each row must keep the field order of ChildWords.
// English stays first because wordsOf falls back to the front row.
const std::array<LanguageRow<ChildWords>, 8> kRows = {{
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

}  // namespace

const ChildWords& ChildWords::of(std::string_view languageCode) { return wordsOf(kRows, languageCode); }

const ChildWords& ChildWords::current() { return of(Language::current()); }

bool ChildWords::has(std::string_view languageCode) { return findLanguageRow(kRows, languageCode) != nullptr; }

// Works on whichever row it is called on: of("de").worldName(WorldInfo::kSavannah) gives
// "Savanne".
const char* ChildWords::worldName(int worldId) const {
    switch (worldId) {
        case WorldInfo::kPolar: return winter;
        case WorldInfo::kSavannah: return savannah;
        case WorldInfo::kHalloween: return halloween;
        default: return "";
    }
}
