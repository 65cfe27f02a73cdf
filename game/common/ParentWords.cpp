/*
 * Keeps the parent's words in a constant table, a row a language, found by exact code. current()
 * asks Language again at each call, so a reference taken before setCurrent stays with the earlier
 * language.
 */
#include "common/ParentWords.h"

#include "common/Language.h"
#include "common/LanguageRows.h"

#include <array>

namespace {

// The array size must equal the number of rows: a row left empty would have a null language, which
// findLanguageRow compares as a string.
const std::array<LanguageRow<ParentWords>, 8> kRows = {{
    {"en",
     {"For grown-ups", "Play again", "from the start?", "The games cannot be shown right now.",
      "MORE GAMES", "NEW"}},
    {"de",
     {"Für Erwachsene", "Noch einmal", "von vorn spielen?", "Die Spiele können gerade nicht gezeigt werden.",
      "MEHR SPIELE", "NEU"}},
    {"fr",
     {"Pour les grands", "Rejouer", "depuis le début ?", "Les jeux ne peuvent pas être affichés pour l'instant.",
      "PLUS DE JEUX", "NOUVEAU"}},
    {"es",
     {"Para adultos", "¿Jugar otra vez", "desde el principio?", "Ahora no se pueden mostrar los juegos.",
      "MÁS JUEGOS", "NUEVO"}},
    {"it",
     {"Per gli adulti", "Giocare di nuovo", "dall'inizio?", "Ora non è possibile mostrare i giochi.",
      "ALTRI GIOCHI", "NUOVO"}},
    {"pt",
     {"Para adultos", "Jogar de novo", "desde o começo?", "Agora não é possível mostrar os jogos.",
      "MAIS JOGOS", "NOVO"}},
    {"nl",
     {"Voor volwassenen", "Opnieuw spelen", "vanaf het begin?", "De spellen kunnen nu niet worden getoond.",
      "MEER SPELLEN", "NIEUW"}},
    {"pl",
     {"Dla dorosłych", "Zagrać jeszcze raz", "od początku?", "Nie można teraz pokazać gier.",
      "WIĘCEJ GIER", "NOWE"}},
}};

}  // namespace

const ParentWords& ParentWords::of(std::string_view languageCode) { return wordsOf(kRows, languageCode); }

const ParentWords& ParentWords::current() { return of(Language::current()); }

// Searches without the fallback, so "sv" gives false here although of("sv") returns the English
// words.
bool ParentWords::has(std::string_view languageCode) { return findLanguageRow(kRows, languageCode) != nullptr; }
