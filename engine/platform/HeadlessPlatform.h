#pragma once

#include <memory>

#include "engine/platform/Platform.h"
#include "engine/platform/RendererChoice.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class CpuRenderer;
class SdlRenderer;

// No window and no wall clock: a frame takes as long as the machine needs.
// Frames draw nothing; a screenshot makes a renderer at the frame size the
// first time one is asked for (the one decideRenderer picks: the CPU
// renderer, or GL offscreen) and draws just that frame.
class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(Size framePx, RendererChoice renderer = RendererChoice::Auto);
    ~HeadlessPlatform() override;

    bool isHeadless() const override { return true; }
    Size frameSize() const override { return frame_; }
    Renderer& renderer() override { return null_; }
    void pollEvents() override {}
    void endFrame(bool) override {}
    bool saveScreenshot(const std::string& path) override;

private:
    Renderer* screenshotRenderer();

    Size frame_;
    RendererChoice choice_;
    NullRenderer null_;
    std::unique_ptr<SdlRenderer> gl_;
    std::unique_ptr<CpuRenderer> cpu_;
    bool failed_ = false;
};

}  // namespace engine
