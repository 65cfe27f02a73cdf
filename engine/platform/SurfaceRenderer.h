#pragma once

#include <cstdint>

#include "engine/raster/CpuRenderer.h"

struct SDL_Surface;
struct SDL_Window;

namespace engine {

// The CPU renderer on a window with no GL: it draws straight into the
// window's own surface when the surface holds 32-bit pixels in its order,
// else into a frame of its own that present() converts into the surface.
// The surface is fetched again whenever the window has made a new one
// (after a resize or a change to full screen).
class SurfaceRenderer final : public Renderer {
public:
    explicit SurfaceRenderer(SDL_Window* window);

    bool drawsPixels() const override { return true; }
    void render(const RenderQueue& queue, const Transform2D& designToPixels, Rgba clear) override;
    void present() override;
    bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override;
    std::size_t lastDrawCalls() const override { return cpu_.lastDrawCalls(); }
    std::size_t uploadWaiting(std::size_t bytes) override { return cpu_.uploadWaiting(bytes); }

    // The surface's size in pixels (0 when the window has none).
    int outputWidth() const;
    int outputHeight() const;
    // Points the renderer at the window's current surface.
    void attach();
    CpuRenderer& cpu() { return cpu_; }

private:
    SDL_Window* window_;
    CpuRenderer cpu_;
    SDL_Surface* surface_ = nullptr;
    void* surfacePixels_ = nullptr;
    int width_ = 0, height_ = 0;
    bool direct_ = false;
};

}  // namespace engine
