/*
 * Keeps a CPU renderer aimed at the window's surface, which SDL may replace at any resize.
 * render() calls attach() first, which sets up the target again only when the surface has changed;
 * present() converts the frame if it was drawn apart, then shows the surface.
 */
#include "engine/platform/SurfaceRenderer.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace engine {

SurfaceRenderer::SurfaceRenderer(SDL_Window* window) : window_(window) { attach(); }

void SurfaceRenderer::attach() {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) {
        // Logged only when a surface is lost, since render() comes here every frame.
        if (surface_) logf("render", "the window has no surface: %s", SDL_GetError());
        surface_ = nullptr;
        surfacePixels_ = nullptr;
        width_ = height_ = 0;
        cpu_.setSize(0, 0);
        return;
    }
    // The address alone is not enough: a new surface may be allocated where a freed one was, so
    // pixels and size are compared too.
    if (s == surface_ && s->pixels == surfacePixels_ && s->w == width_ && s->h == height_) return;
    surface_ = s;
    surfacePixels_ = s->pixels;
    width_ = s->w;
    height_ = s->h;
    // 0xAARRGGBB words, or the same with the alpha byte unused.
    const Uint32 format = s->format->format;
    // The stride is passed in 32-bit words (3200 bytes become 800), so the pitch must divide by 4.
    // A surface that needs locking has valid pixels only while locked, so it is never drawn into
    // directly.
    direct_ = (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) && s->pitch % 4 == 0 &&
              !SDL_MUSTLOCK(s);
    if (direct_) {
        cpu_.setTarget(static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
    } else {
        cpu_.setSize(s->w, s->h);
    }
}

// Asks SDL rather than width_, which keeps the old size until the next attach().
int SurfaceRenderer::outputWidth() const {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    return s ? s->w : 0;
}

int SurfaceRenderer::outputHeight() const {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    return s ? s->h : 0;
}

void SurfaceRenderer::render(const RenderQueue& queue, const Transform2D& designToPixels, Rgba clear) {
    attach();
    cpu_.render(queue, designToPixels, clear);
}

void SurfaceRenderer::present() {
    if (!surface_) return;
    if (!direct_ && cpu_.width() > 0) {
        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
        SDL_ConvertPixels(cpu_.width(), cpu_.height(), SDL_PIXELFORMAT_ARGB8888, cpu_.row(0), cpu_.width() * 4,
                          surface_->format->format, surface_->pixels, surface_->pitch);
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    }
    SDL_UpdateWindowSurface(window_);
}

bool SurfaceRenderer::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    // A new surface (after a resize) holds no frame yet; never read a freed one.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    // Compares without calling attach(), which would aim the renderer at a surface where nothing
    // has been drawn.
    if (!s || s != surface_ || s->pixels != surfacePixels_ || s->w != width_ || s->h != height_) return false;
    return cpu_.readPixels(width, height, rgba);
}

}  // namespace engine
