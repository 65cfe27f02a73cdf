#pragma once

namespace engine {

// Keys the game reacts to. Escape, Backspace and the Android back key all
// arrive as Back.
enum class KeyCode { Unknown, Back, Enter, Space, F11 };

}  // namespace engine
