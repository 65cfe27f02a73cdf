#pragma once

#include <memory>
#include <string>

#include "engine/platform/GLContextAttributes.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RendererChoice.h"

namespace engine {

// The platform of a run that is not headless: an SDL window on the desktop,
// the page's canvas in a browser (each build links its own). Null (logged)
// when it cannot be opened. `renderer` is what the desktop draws with (the
// page always draws with WebGL).
std::unique_ptr<Platform> openWindowPlatform(const std::string& title, Size windowSize,
                                             const GLContextAttributes& attrs, RendererChoice renderer);

}  // namespace engine
