/*
 * Turns the director's current scene into a PNG: a fresh queue is built and rendered, then the
 * pixels are read back and written with SDL_image.
 */
#include "engine/platform/SceneSnapshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/render/RenderQueue.h"

namespace engine {

bool saveSceneScreenshot(Renderer& renderer, const std::string& path) {
    Director& director = Director::shared();
    RenderQueue queue;
    director.buildRenderQueue(queue);
    renderer.render(queue, director.designToPixels(), director.clearColor());
    return saveFramePng(renderer, path);
}

bool saveFramePng(Renderer& renderer, const std::string& path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!renderer.readPixels(w, h, rgba)) return false;
    // The surface borrows the pixels of `rgba` without copying, so the vector has to outlive it.
    // Rows are packed, w * 4 bytes each.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) logf("render", "cannot write %s: %s", path.c_str(), IMG_GetError());
    // Frees the surface alone; the pixels stay the vector's.
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
