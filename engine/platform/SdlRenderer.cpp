#include "engine/platform/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr const char* kTag = "render";

static_assert(sizeof(Rgba) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");
static_assert(offsetof(RenderVertex, v) == offsetof(RenderVertex, u) + sizeof(float));

// What a texture's backend slot holds: the GL picture and the renderer it
// belongs to, which may have gone first (it then destroyed the picture).
struct UploadedTexture {
    SDL_Texture* texture = nullptr;
    const SdlRenderer* owner = nullptr;
    std::weak_ptr<int> ownerAlive;
};

void destroyUploaded(void* handle) {
    auto* up = static_cast<UploadedTexture*>(handle);
    if (!up->ownerAlive.expired()) SDL_DestroyTexture(up->texture);
    delete up;
}

// WebGL is OpenGL ES 2 in a browser.
#ifdef __EMSCRIPTEN__
constexpr const char* kGLDriver = "opengles2";
#else
constexpr const char* kGLDriver = "opengl";
#endif

void setRenderHints() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, kGLDriver);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Window* window) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    if (!r->setUp(window, false)) return nullptr;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int widthPx, int heightPx) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            logf(kTag, "no video for offscreen drawing: %s", SDL_GetError());
            return nullptr;
        }
        r->startedVideo_ = true;
    }
    setRenderHints();
    SDL_Window* window = SDL_CreateWindow("offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          std::max(1, widthPx), std::max(1, heightPx),
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        logf(kTag, "no offscreen GL window (%s driver): %s", SDL_GetCurrentVideoDriver(), SDL_GetError());
        return nullptr;  // the destructor stops the video it started
    }
    if (!r->setUp(window, true)) return nullptr;
    return r;
}

bool SdlRenderer::setUp(SDL_Window* window, bool ownsWindow) {
    window_ = window;
    ownsWindow_ = ownsWindow;
    setRenderHints();
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
        logf(kTag, "no OpenGL renderer: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && std::string(info.name) != kGLDriver) {
        logf(kTag, "expected the %s renderer, got %s", kGLDriver, info.name);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    alive_ = std::make_shared<int>(0);
    return true;
}

SdlRenderer::~SdlRenderer() {
    alive_.reset();  // SDL_DestroyRenderer frees every picture uploaded here
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
    if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

SDL_Texture* SdlRenderer::textureFor(Texture& texture) {
    if (auto* up = static_cast<UploadedTexture*>(texture.backendHandle())) {
        if (up->owner == this && !up->ownerAlive.expired()) return up->texture;
        if (texture.pixels().empty()) {
            // Uploaded by a renderer that is gone, and its pixels went with the upload.
            return nullptr;
        }
    }
    if (texture.pixelWidth() <= 0 || texture.pixelHeight() <= 0 || texture.pixels().empty()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture.pixelWidth(), texture.pixelHeight());
    if (!t) {
        logf(kTag, "cannot upload %s (%dx%d): %s", texture.name().c_str(), texture.pixelWidth(),
             texture.pixelHeight(), SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, texture.pixels().data(), texture.pixelWidth() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto* up = new UploadedTexture{t, this, alive_};
    texture.setBackendHandle(up, &destroyUploaded);
    texture.dropPixels();
    return t;
}

void SdlRenderer::render(const RenderQueue& queue, const Transform2D& designToPixels, Rgba clear) {
    drawCalls_ = 0;
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);

    const auto& vertices = queue.vertices();
    xy_.resize(vertices.size() * 2);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vec2 p = designToPixels.apply(vertices[i].position);
        xy_[2 * i] = p.x;
        xy_[2 * i + 1] = p.y;
    }
    for (const RenderBatch& batch : queue.batches()) drawBatch(queue, batch);
}

void SdlRenderer::drawBatch(const RenderQueue& queue, const RenderBatch& batch) {
    if (batch.indexCount == 0) return;
    SDL_Texture* texture = nullptr;
    if (batch.texture) {
        texture = textureFor(*batch.texture);
        if (!texture) return;  // a picture that cannot be drawn shows nothing
    }
    const auto& vertices = queue.vertices();
    const std::uint32_t* idx = queue.indices().data() + batch.firstIndex;
    std::uint32_t lo = idx[0], hi = idx[0];
    for (std::uint32_t i = 0; i < batch.indexCount; ++i) {
        lo = std::min(lo, idx[i]);
        hi = std::max(hi, idx[i]);
    }
    // Only this batch's vertices go to SDL, which checks every one it gets.
    indices_.resize(batch.indexCount);
    for (std::uint32_t i = 0; i < batch.indexCount; ++i) indices_[i] = static_cast<int>(idx[i] - lo);
    const int count = static_cast<int>(hi - lo + 1);
    const RenderVertex* first = &vertices[lo];

    bool tile = false;
    if (texture) {
        for (int i = 0; i < count && !tile; ++i) {
            tile = first[i].u < 0.0f || first[i].u > 1.0f || first[i].v < 0.0f || first[i].v > 1.0f;
        }
    }
    int rc;
    if (!tile) {
        rc = SDL_RenderGeometryRaw(renderer_, texture, &xy_[2 * lo], 2 * sizeof(float),
                                   reinterpret_cast<const SDL_Color*>(&first->color), sizeof(RenderVertex),
                                   &first->u, sizeof(RenderVertex), count, indices_.data(),
                                   static_cast<int>(indices_.size()), sizeof(int));
    } else {
        DrawGeometry& in = batchGeometry_;
        in.clear();
        for (int i = 0; i < count; ++i) in.addVertex(xy_[2 * (lo + i)], xy_[2 * (lo + i) + 1], first[i].color, first[i].u, first[i].v);
        in.indices = indices_;
        tileRepeatedTexture(in, tiled_);
        rc = SDL_RenderGeometryRaw(renderer_, texture, tiled_.xy.data(), 2 * sizeof(float),
                                   reinterpret_cast<const SDL_Color*>(tiled_.colors.data()), sizeof(SDL_Color),
                                   tiled_.uv.data(), 2 * sizeof(float), static_cast<int>(tiled_.vertexCount()),
                                   tiled_.indices.data(), static_cast<int>(tiled_.indices.size()), sizeof(int));
    }
    if (rc != 0) {
        logf(kTag, "draw of %s failed: %s", batch.texture ? batch.texture->name().c_str() : "colour", SDL_GetError());
        return;
    }
    ++drawCalls_;
}

void SdlRenderer::present() { SDL_RenderPresent(renderer_); }

void SdlRenderer::finish() {
    SDL_RenderFlush(renderer_);
    if (glFinish_) glFinish_();
}

bool SdlRenderer::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        logf(kTag, "cannot read the frame back: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlRenderer::savePng(const std::string& path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!readPixels(w, h, rgba)) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) logf(kTag, "cannot write %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
