#pragma once

#include <string>

namespace engine {

class Renderer;

// Draws the director's running scene as it stands (no frame is stepped)
// with `renderer` at the director's frame size and writes it as a PNG.
bool saveSceneScreenshot(Renderer& renderer, const std::string& path);
// Writes the frame `renderer` drew last as a PNG.
bool saveFramePng(Renderer& renderer, const std::string& path);

}  // namespace engine
