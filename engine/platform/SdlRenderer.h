#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/QuadTiling.h"
#include "engine/render/RenderQueue.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// Draws render queues through SDL's OpenGL renderer: one geometry call per
// batch, straight-alpha blending, linear filtering. A texture is uploaded the
// first time it is drawn and its CPU pixels are dropped then; the uploaded
// picture dies with the texture (or with this renderer, whichever goes first).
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

    // Writes the frame drawn last as a PNG (same timing as readPixels).
    bool savePng(const std::string& path);
    // Waits until GL has finished every queued command (benchmarks: llvmpipe
    // drops queued work that nobody waits for).
    void finish();

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    int outputWidth() const;
    int outputHeight() const;
    // The uploaded picture of a texture, uploading it now when needed; null
    // when it cannot be drawn here.
    SDL_Texture* textureFor(Texture& texture);

private:
    SdlRenderer() = default;
    bool setUp(SDL_Window* window, bool ownsWindow);
    void drawBatch(const RenderQueue& queue, const RenderBatch& batch);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool ownsWindow_ = false;
    bool startedVideo_ = false;
    std::shared_ptr<int> alive_;  // uploaded pictures check it before destroying themselves
    void (*glFinish_)() = nullptr;
    std::size_t drawCalls_ = 0;
    std::vector<float> xy_;
    std::vector<int> indices_;
    DrawGeometry batchGeometry_;
    DrawGeometry tiled_;
};

}  // namespace engine
