#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/QuadTiling.h"
#include "engine/render/PictureMemory.h"
#include "engine/render/RenderQueue.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// Draws render queues through SDL's OpenGL renderer: one geometry call per
// batch, straight-alpha blending, linear filtering; an opaque picture drawn
// at full opacity is drawn without blending. The pictures waiting in the
// texture cache are uploaded a few rows at a time after each frame
// (uploadWaiting); one drawn before it is all there is finished at once.
// The CPU pixels are dropped once uploaded; the uploaded picture dies with
// the texture (or with this renderer, whichever goes first). New pixels given
// to a texture (a video's next frame) are sent into the GL texture it has,
// whole, when it is next drawn: no texture is made per frame.
class SdlRenderer final : public Renderer {
public:
    // On a window the caller keeps; null (logged) when no GL renderer exists.
    static std::unique_ptr<SdlRenderer> create(SDL_Window* window);
    // On a hidden window of its own: with SDL's offscreen video driver this is
    // GL over EGL with no display server. Starts SDL video when nobody has.
    static std::unique_ptr<SdlRenderer> createOffscreen(int widthPx, int heightPx);
    ~SdlRenderer() override;

    bool drawsPixels() const override { return true; }
    void render(const RenderQueue& queue, const Transform2D& designToPixels, Rgba clear) override;
    void present() override;
    // The frame drawn last, read back from GL. Read it before present():
    // a window's back buffer is undefined after the swap.
    bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override;
    std::size_t lastDrawCalls() const override { return drawCalls_; }
    std::size_t uploadWaiting(std::size_t bytes) override;

    // GL memory of the pictures uploaded here and alive now (4 bytes a
    // pixel), and the most there ever was.
    std::size_t textureBytes() const { return live_->bytes; }
    std::size_t peakTextureBytes() const { return live_->peak; }
    void resetPeakTextureBytes() { live_->resetPeak(); }
    // Pictures taken in so far (made or taken over).
    std::size_t picturesMade() const { return live_->made; }

    // Writes the frame drawn last as a PNG (same timing as readPixels).
    bool savePng(const std::string& path);
    // What GL says draws (GL_RENDERER), "" when it does not say.
    std::string glRendererName() const;
    // Waits until GL has finished every queued command (benchmarks: llvmpipe
    // drops queued work that nobody waits for).
    void finish();

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    int outputWidth() const;
    int outputHeight() const;
    // The uploaded picture of a texture, uploading it now when needed; null
    // when it cannot be drawn here.
    SDL_Texture* textureFor(Texture& texture);

    // What uploaded pictures share with the renderer: whether it is still
    // there (it then destroyed them) and the bytes they hold.
    struct Live : PictureMemory {};

private:
    SdlRenderer() = default;
    bool setUp(SDL_Window* window, bool ownsWindow);
    void drawBatch(const RenderQueue& queue, const RenderBatch& batch, bool translucent);
    // Uploads rows of `texture` up to about `bytes` (at least one row);
    // returns the bytes sent, 0 when it cannot be uploaded here.
    std::size_t uploadRows(Texture& texture, std::size_t bytes);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool ownsWindow_ = false;
    bool startedVideo_ = false;
    std::shared_ptr<Live> live_;  // uploaded pictures check it before destroying themselves
    void (*glFinish_)() = nullptr;
    std::size_t drawCalls_ = 0;
    std::vector<float> xy_;
    std::vector<bool> translucent_;  // by batch: some vertex below full opacity
    DrawGeometry batchGeometry_;
    DrawGeometry tiled_;
};

}  // namespace engine
