#pragma once

#include <string>

namespace engine {

class SdlRenderer;

// Draws the director's running scene as it stands (no frame is stepped)
// with `renderer` at the director's frame size and writes it as a PNG.
bool saveSceneScreenshot(SdlRenderer& renderer, const std::string& path);

}  // namespace engine
