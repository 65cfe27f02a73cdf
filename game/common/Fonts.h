#pragma once

// The game's one font: names on plates and in the book, the gate's question,
// the quiz, notes on the more-games page.
namespace Fonts {
inline constexpr const char* kGame = "fonts/hts-hand.ttf";
}
