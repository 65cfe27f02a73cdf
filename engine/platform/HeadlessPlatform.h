#pragma once

#include <memory>

#include "engine/platform/Platform.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class SdlRenderer;

// No window and no wall clock: a frame takes as long as the machine needs.
// Frames draw nothing; a screenshot makes an offscreen GL renderer at the
// frame size the first time one is asked for and draws just that frame.
class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(Size framePx);
    ~HeadlessPlatform() override;

    bool isHeadless() const override { return true; }
    Size frameSize() const override { return frame_; }
    Renderer& renderer() override { return null_; }
    void pollEvents() override {}
    void endFrame(bool) override {}
    bool saveScreenshot(const std::string& path) override;

private:
    Size frame_;
    NullRenderer null_;
    std::unique_ptr<SdlRenderer> offscreen_;
    bool offscreenFailed_ = false;
};

}  // namespace engine
