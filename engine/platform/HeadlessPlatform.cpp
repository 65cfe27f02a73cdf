#include "engine/platform/HeadlessPlatform.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/SceneSnapshot.h"
#include "engine/platform/SdlRenderer.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(Size framePx) : frame_(framePx) {}

HeadlessPlatform::~HeadlessPlatform() = default;

bool HeadlessPlatform::saveScreenshot(const std::string& path) {
    if (!offscreen_ && !offscreenFailed_) {
        offscreen_ = SdlRenderer::createOffscreen(static_cast<int>(std::lround(frame_.width)),
                                                  static_cast<int>(std::lround(frame_.height)));
        if (!offscreen_) {
            offscreenFailed_ = true;
            logLine("platform", "screenshots need an offscreen OpenGL renderer (SDL_VIDEODRIVER=offscreen, Mesa EGL)");
        }
    }
    if (!offscreen_) return false;
    return saveSceneScreenshot(*offscreen_, path);
}

}  // namespace engine
