/*
 * Makes the renderer for screenshots on the first request and keeps it for later ones. The choice
 * can be decided twice: before GL is started, then again with GL's renderer string, which may send
 * the GL renderer away in favour of the CPU one.
 */
#include "engine/platform/HeadlessPlatform.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/SceneSnapshot.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/raster/CpuRenderer.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(Size framePx, RendererChoice renderer) : frame_(framePx), choice_(renderer) {}

// Defaulted here because unique_ptr needs the complete renderer types to delete them.
HeadlessPlatform::~HeadlessPlatform() = default;

Renderer* HeadlessPlatform::screenshotRenderer() {
    if (gl_) return gl_.get();
    if (cpu_) return cpu_.get();
    // Set only when GL was asked for by name and did not start, so the attempt is not repeated for
    // each screenshot.
    if (failed_) return nullptr;
    const int w = static_cast<int>(std::lround(frame_.width)), h = static_cast<int>(std::lround(frame_.height));
    const bool renderNode = hasRenderNode();
    RendererDecision decision = decideRenderer(choice_, renderNode, std::nullopt);
    if (decision.gl) {
        gl_ = SdlRenderer::createOffscreen(w, h);
        if (gl_) {
            // Under Auto, a name such as llvmpipe turns the decision to the CPU.
            decision = decideRenderer(choice_, renderNode, gl_->glRendererName());
            if (!decision.gl) gl_.reset();
        } else if (choice_ == RendererChoice::Auto) {
            decision = {false, "the CPU renderer: GL did not start"};
        } else {
            failed_ = true;
            logLine("platform", "screenshots need an offscreen OpenGL renderer (SDL_VIDEODRIVER=offscreen, Mesa EGL)");
            return nullptr;
        }
    }
    if (!decision.gl) {
        cpu_ = std::make_unique<CpuRenderer>();
        cpu_->setSize(w, h);
    }
    logf("platform", "screenshots drawn with %s", decision.why.c_str());
    return gl_ ? static_cast<Renderer*>(gl_.get()) : cpu_.get();
}

bool HeadlessPlatform::saveScreenshot(const std::string& path) {
    Renderer* renderer = screenshotRenderer();
    return renderer && saveSceneScreenshot(*renderer, path);
}

}  // namespace engine
