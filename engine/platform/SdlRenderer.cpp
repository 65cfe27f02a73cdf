/*
 * Draws a render queue through SDL's OpenGL renderer and uploads pictures as they are needed.
 * render() turns the vertices into pixel positions, then drawBatch gets each batch's picture from
 * textureFor and cuts repeated ones into tiles. uploadRows sends pixels in stripes, either within
 * uploadWaiting's byte budget or all at once when a picture is drawn before it is complete. The
 * upload state sits in the texture's backend slot, where a weak pointer to the renderer's Live
 * record tells whether the SDL picture still exists.
 */
#include "engine/platform/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/platform/SceneSnapshot.h"
#include "engine/render/Texture.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

constexpr const char* kTag = "render";

static_assert(sizeof(Rgba) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");
// drawBatch gives SDL the address of `u` alone, and SDL reads two floats from there.
static_assert(offsetof(RenderVertex, v) == offsetof(RenderVertex, u) + sizeof(float));

// What a texture's backend slot holds: the GL picture, the rows sent so far
// of which version of the pixels, and the renderer it belongs to, which may
// have gone first (it then destroyed the picture).
struct UploadedTexture {
    SDL_Texture* texture = nullptr;
    // Compared but never dereferenced, since that renderer may be gone; `live` settles the matter
    // if a new renderer sits at the same address.
    const SdlRenderer* owner = nullptr;
    std::weak_ptr<SdlRenderer::Live> live;
    std::size_t bytes = 0;
    // Rows [0, rowsDone) have been sent; the picture is complete when this reaches its height.
    int rowsDone = 0;
    bool opaque = false;
    std::uint32_t version = 0;
};

void destroyUploaded(void* handle) {
    auto* up = static_cast<UploadedTexture*>(handle);
    // Once the renderer is gone SDL has already freed the picture, so destroying it here would
    // free it twice; only the record is left to delete.
    if (auto live = up->live.lock()) {
        SDL_DestroyTexture(up->texture);
        live->remove(up->bytes);
    }
    delete up;
}

// WebGL is OpenGL ES 2 in a browser.
#ifdef __EMSCRIPTEN__
constexpr const char* kGLDriver = "opengles2";
#else
constexpr const char* kGLDriver = "opengl";
#endif

// What lies under a folded veil: its colour added onto the clear colour.
SDL_BlendMode addsBlendMode() {
    // Alpha does not scale the colour: a source of 40 over 100 gives 140, and the target's alpha
    // is replaced by the source's.
    static const SDL_BlendMode mode =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD);
    return mode;
}

void setRenderHints() {
    // SDL reads the driver hint while it creates a renderer, so the hints have to be set before
    // that.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, kGLDriver);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Window* window) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    // On failure the destructor cleans up what was made; the window stays the caller's.
    if (!r->setUp(window, false)) return nullptr;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int widthPx, int heightPx) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    // Video is started only if it is not running yet, and startedVideo_ makes the destructor stop
    // only what was started here.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            logf(kTag, "no video for offscreen drawing: %s", SDL_GetError());
            return nullptr;
        }
        r->startedVideo_ = true;
    }
    setRenderHints();
    // Sizes of zero or less are raised to one pixel.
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
    // Stored before the first step that can fail, so the destructor destroys an owned window even
    // when no renderer comes up.
    window_ = window;
    ownsWindow_ = ownsWindow;
    setRenderHints();
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
        logf(kTag, "no OpenGL renderer: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    // Another driver is logged but accepted: setUp still succeeds.
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && std::string(info.name) != kGLDriver) {
        logf(kTag, "expected the %s renderer, got %s", kGLDriver, info.name);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Looked up after the renderer has made its GL context. It may stay null, and finish() then
    // only flushes.
    glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    live_ = std::make_shared<Live>();
    return true;
}

SdlRenderer::~SdlRenderer() {
    // This has to come first: a texture that outlives the renderer then finds its weak pointer
    // expired and leaves the picture alone. The renderer goes before its window, and video last.
    live_.reset();  // SDL_DestroyRenderer frees every picture uploaded here
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
    if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    // The size stays 0 when SDL cannot tell it.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// Sends the next stripe of rows, making the SDL picture on the first call, and returns the bytes
// sent. 0 means that nothing could be sent from here.
std::size_t SdlRenderer::uploadRows(Texture& texture, std::size_t bytes) {
    auto* up = static_cast<UploadedTexture*>(texture.backendHandle());
    const int w = texture.pixelWidth(), h = texture.pixelHeight();
    if (up && (up->owner != this || up->live.expired())) return 0;  // another renderer's
    // An emptied pixel buffer fails this test too, as the expected size is above 0.
    if (w <= 0 || h <= 0 || texture.pixels().size() != static_cast<std::size_t>(w) * h * 4) return 0;
    if (!up) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) {
            logf(kTag, "cannot upload %s (%dx%d): %s", texture.name().c_str(), w, h, SDL_GetError());
            return 0;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        up = new UploadedTexture{t, this, live_, static_cast<std::size_t>(w) * h * 4, 0, texture.isOpaque(),
                                 texture.pixelsVersion()};
        // Hands the record over together with the function that deletes it. The bytes added to
        // live_ next are the ones destroyUploaded takes off again.
        texture.setBackendHandle(up, &destroyUploaded);
        live_->add(up->bytes);
    } else if (up->version != texture.pixelsVersion()) {
        // New pixels for the same picture: sent again into the GL texture it has.
        up->version = texture.pixelsVersion();
        up->rowsDone = 0;
        up->opaque = texture.isOpaque();
    }
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    // At least one row, so that a small budget still makes progress. A picture 256 pixels wide has
    // 1024 bytes a row: a budget of 5000 sends 4 rows, one of 500 sends 1.
    const std::size_t wanted = std::max<std::size_t>(1, bytes / rowBytes);
    // The limit to the rows left is applied before narrowing to int, which lets textureFor pass
    // SIZE_MAX for "everything".
    const int rows = static_cast<int>(std::min<std::size_t>(wanted, static_cast<std::size_t>(h - up->rowsDone)));
    const SDL_Rect stripe{0, up->rowsDone, w, rows};
    SDL_UpdateTexture(up->texture, &stripe, texture.pixels().data() + up->rowsDone * rowBytes,
                      static_cast<int>(rowBytes));
    up->rowsDone += rows;
    if (up->rowsDone >= h) texture.dropPixels();
    return rows * rowBytes;
}

std::size_t SdlRenderer::uploadWaiting(std::size_t bytes) {
    TextureCache& cache = TextureCache::shared();
    std::size_t sent = 0;
    // The total can pass `bytes` by less than one row, because uploadRows sends at least one.
    while (sent < bytes) {
        Texture* texture = cache.nextWaitingUpload();
        if (!texture) return sent;
        const std::size_t now = uploadRows(*texture, bytes - sent);
        if (now == 0) {
            texture->dropPixels();  // it cannot be drawn here; do not try every frame
            continue;
        }
        sent += now;
    }
    return sent;
}

SDL_Texture* SdlRenderer::textureFor(Texture& texture) {
    auto* up = static_cast<UploadedTexture*>(texture.backendHandle());
    // Usable as it is only if it was uploaded here, is complete and has the newest pixels.
    if (up && up->owner == this && !up->live.expired() && up->rowsDone >= texture.pixelHeight() &&
        up->version == texture.pixelsVersion())
        return up->texture;
    if (up && (up->owner != this || up->live.expired()) && texture.pixels().empty()) {
        // Uploaded by a renderer that is gone, and its pixels went with the upload.
        return nullptr;
    }
    // uploadRows refuses another renderer's record, so the slot is emptied first and the pixels
    // still at hand are uploaded afresh.
    if (up && up->owner != this) {
        texture.setBackendHandle(nullptr, [](void*) {});
        up = nullptr;
    }
    // Drawn before the frames after it had sent it all: the rest now.
    if (uploadRows(texture, SIZE_MAX) == 0) return nullptr;
    // Read again from the texture, as uploadRows may have only just made the record.
    return static_cast<UploadedTexture*>(texture.backendHandle())->texture;
}

void SdlRenderer::render(const RenderQueue& queue, const Transform2D& designToPixels, Rgba clear) {
    drawCalls_ = 0;
    const Rgba seen = queue.clearColor(clear);
    SDL_SetRenderDrawColor(renderer_, seen.r, seen.g, seen.b, seen.a);
    SDL_RenderClear(renderer_);

    // The one pass over the vertices: to pixels, and whether a batch has
    // anything below full opacity (an opaque picture then still blends).
    const auto& vertices = queue.vertices();
    const auto& batches = queue.batches();
    // Laid out like the queue's vertices, two floats each, so drawBatch finds a batch at 2 *
    // firstVertex. Both buffers are members and keep their capacity between frames.
    xy_.resize(vertices.size() * 2);
    translucent_.assign(batches.size(), false);
    const Transform2D& t = designToPixels;
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const std::size_t end = batches[b].firstVertex + batches[b].vertexCount;
        unsigned alpha = 255;
        for (std::size_t i = batches[b].firstVertex; i < end; ++i) {
            const RenderVertex& v = vertices[i];
            // With a = 2, c = 0 and tx = 10, a design x of 5 lands on pixel 20.
            xy_[2 * i] = t.a * v.position.x + t.c * v.position.y + t.tx;
            xy_[2 * i + 1] = t.b * v.position.x + t.d * v.position.y + t.ty;
            // The AND stays 255 only if each alpha is 255: 255 & 128 is 128. It is a test for full
            // opacity, not the lowest alpha.
            alpha &= v.color.a;
        }
        translucent_[b] = alpha != 255;
    }
    // Queue order is kept, since later batches paint over earlier ones.
    for (std::size_t b = 0; b < batches.size(); ++b) drawBatch(queue, batches[b], translucent_[b]);
}

void SdlRenderer::drawBatch(const RenderQueue& queue, const RenderBatch& batch, bool translucent) {
    if (batch.indexCount == 0 || batch.vertexCount == 0) return;
    SDL_Texture* texture = nullptr;
    if (batch.texture) {
        texture = textureFor(*batch.texture);
        if (!texture) return;  // a picture that cannot be drawn shows nothing
        // textureFor gave a picture, so the record is there and needs no null check.
        const auto* up = static_cast<const UploadedTexture*>(batch.texture->backendHandle());
        // The mode stays on the texture between draws, so it is set for each batch. Blending is
        // skipped only when both the picture and the batch's vertices are fully opaque.
        SDL_SetTextureBlendMode(texture, batch.adds                    ? addsBlendMode()
                                         : up->opaque && !translucent ? SDL_BLENDMODE_NONE
                                                                      : SDL_BLENDMODE_BLEND);
    } else {
        // Without a texture, SDL takes the blend mode from the renderer's draw state.
        SDL_SetRenderDrawBlendMode(renderer_, batch.adds    ? addsBlendMode()
                                              : translucent ? SDL_BLENDMODE_BLEND
                                                            : SDL_BLENDMODE_NONE);
    }
    const RenderVertex* first = &queue.vertices()[batch.firstVertex];
    const float* xy = &xy_[2 * batch.firstVertex];
    const int count = static_cast<int>(batch.vertexCount);
    // The queue's indices count from the batch's first vertex, as SDL takes them.
    static_assert(sizeof(int) == sizeof(std::uint32_t));
    const int* idx = reinterpret_cast<const int*>(queue.indices().data() + batch.firstIndex);
    int rc;
    if (!batch.repeats) {
        // SDL takes a separate stride for each attribute: colours and texture coordinates are read
        // in place from the queue, and only the positions come from xy_.
        rc = SDL_RenderGeometryRaw(renderer_, texture, xy, 2 * sizeof(float),
                                   reinterpret_cast<const SDL_Color*>(&first->color), sizeof(RenderVertex),
                                   &first->u, sizeof(RenderVertex), count, idx,
                                   static_cast<int>(batch.indexCount), sizeof(int));
    } else {
        DrawGeometry& in = batchGeometry_;
        in.clear();
        // Copying starts at the batch's first vertex, so the indices fit the copy unchanged.
        for (int i = 0; i < count; ++i) in.addVertex(xy[2 * i], xy[2 * i + 1], first[i].color, first[i].u, first[i].v);
        in.indices.assign(idx, idx + batch.indexCount);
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
    // Counts only the draws SDL accepted; skipped and failed batches are left out.
    ++drawCalls_;
}

void SdlRenderer::present() { SDL_RenderPresent(renderer_); }

void SdlRenderer::finish() {
    // The flush has to come first: it passes SDL's batched commands to GL, and glFinish waits only
    // for what GL has been given.
    SDL_RenderFlush(renderer_);
    if (glFinish_) glFinish_();
}

bool SdlRenderer::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    // Casting the width first makes the whole product a size_t, where int could overflow.
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        logf(kTag, "cannot read the frame back: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlRenderer::savePng(const std::string& path) { return saveFramePng(*this, path); }

std::string SdlRenderer::glRendererName() const {
    using GetString = const unsigned char* (*)(unsigned);
    // Asked through SDL's lookup, with a context current. The text belongs to GL, and the caller
    // gets a copy.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace engine
