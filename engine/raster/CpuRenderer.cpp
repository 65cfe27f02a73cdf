/*
 * Turns queued batches into 32-bit pixels on the CPU. render works on the calling thread first,
 * moving corners into pixel space, settling how each batch is painted and recording shapes; then
 * the band pool clears and draws horizontal slices of the canvas side by side. Pictures hang off
 * their textures as Held records, which heldFor creates, takes over or refreshes for both
 * pictureFor and uploadWaiting. The shared Live block carries the byte count and the
 * half-converted picture, so textures and renderer may go in either order. A canvas must be set
 * with setTarget or setSize before pixels come out.
 */
#include "engine/raster/CpuRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/raster/RasterPicture.h"
#include "engine/render/Texture.h"
#include "engine/resources/TextureCache.h"

namespace engine {

using raster::Blend;
using raster::PixelVertex;

// What a texture's backend slot holds here: the picture, and the renderer
// counting it (which may have gone first; another CPU renderer then takes
// the picture over as it is).
struct CpuRenderer::Held {
    RasterPicture picture;
    const CpuRenderer* owner = nullptr;
    std::weak_ptr<Live> live;
    std::uint32_t version = 0;  // of the texture's pixels it was made from
};

namespace {

void destroyHeld(void* handle) {
    auto* held = static_cast<CpuRenderer::Held*>(handle);
    // A texture may outlive the renderer; then the lock gives null and just the delete is left to
    // do.
    if (auto live = held->live.lock()) {
        live->remove(held->picture.bytes());
        // Without this, the next uploadWaiting would go on converting a deleted picture.
        if (live->converting == held) live->converting = nullptr;
    }
    delete held;
}

}  // namespace

CpuRenderer::CpuRenderer(int bands)
    : pool_(bands > 0 ? bands : raster::BandPool::defaultBands()), live_(std::make_shared<Live>()) {
    // One scratch row per band, as the bands run at the same time and must not share one.
    scratch_.resize(pool_.bands());
}

CpuRenderer::~CpuRenderer() = default;

void CpuRenderer::setTarget(std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride) {
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<std::uint32_t>().swap(own_);
    canvas_ = {pixels, std::max(0, width), std::max(0, height), stride};
}

void CpuRenderer::setSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    // The canvas points into own_, so it has to be set again after this, which may move the
    // storage.
    own_.assign(static_cast<std::size_t>(width) * height, 0);
    canvas_ = {own_.data(), width, height, width};
}

CpuRenderer::Held* CpuRenderer::heldFor(Texture& texture) {
    if (texture.hasBackend(&destroyHeld)) {
        auto* held = static_cast<Held*>(texture.backendHandle());
        // The address alone is not enough: a new renderer may sit where a destroyed one was. Its
        // Live block tells them apart.
        if (held->owner != this || held->live.lock() != live_) {
            // A CPU renderer's before this one: the same form, counted here now.
            if (auto before = held->live.lock()) {
                before->bytes -= held->picture.bytes();
                if (before->converting == held) before->converting = nullptr;
            }
            held->owner = this;
            held->live = live_;
            live_->add(held->picture.bytes());
        }
        if (held->version != texture.pixelsVersion() && !texture.pixels().empty()) {
            // New pixels for the same picture: written over its own, whole.
            held->picture.replace(texture.pixels().data(), texture.pixels().size(), texture.isOpaque());
            held->version = texture.pixelsVersion();
            texture.dropPixels();
            if (live_->converting == held) live_->converting = nullptr;
        }
        return held;
    }
    const int w = texture.pixelWidth(), h = texture.pixelHeight();
    // The buffer must hold exactly width * height * 4 bytes, since the picture finds its rows from
    // the sizes alone.
    if (w <= 0 || h <= 0 || texture.pixels().size() != static_cast<std::size_t>(w) * h * 4) return nullptr;
    const bool opaque = texture.isOpaque();
    // Braces evaluate from left to right, so the version is read after the pixels have been taken.
    auto* held = new Held{RasterPicture(texture.takePixels(), w, h, opaque), this, live_, texture.pixelsVersion()};
    texture.setBackendHandle(held, &destroyHeld);  // another renderer's goes
    live_->add(held->picture.bytes());
    return held;
}

const RasterPicture* CpuRenderer::pictureFor(Texture& texture) {
    Held* held = heldFor(texture);
    if (!held) return nullptr;
    if (!held->picture.ready()) {
        // Drawn before uploadWaiting reached it: the rest now.
        held->picture.convert(SIZE_MAX);
        if (live_->converting == held) live_->converting = nullptr;
    }
    return &held->picture;
}

std::size_t CpuRenderer::uploadWaiting(std::size_t bytes) {
    TextureCache& cache = TextureCache::shared();
    std::size_t sent = 0;
    // The budget can be passed by part of a row, as convert does at least one. With 400-byte rows
    // and a budget of 1000, two rows make 800, then one more makes 1200.
    while (sent < bytes) {
        if (Held* held = live_->converting) {
            sent += held->picture.convert(bytes - sent);
            if (held->picture.ready()) live_->converting = nullptr;
            continue;
        }
        Texture* texture = cache.nextWaitingUpload();
        if (!texture) return sent;
        Held* held = heldFor(*texture);
        if (!held) {
            texture->dropPixels();  // it cannot be drawn here; do not try every frame
            continue;
        }
        if (!held->picture.ready()) live_->converting = held;
    }
    return sent;
}

void CpuRenderer::render(const RenderQueue& queue, const Transform2D& designToPixels, Rgba clear) {
    drawCalls_ = 0;
    shapes_.clear();
    const Rgba seen = queue.clearColor(clear);
    const std::uint32_t clearWord = std::uint32_t{seen.a} << 24 | std::uint32_t{seen.r} << 16 |
                                    std::uint32_t{seen.g} << 8 | seen.b;
    const auto& vertices = queue.vertices();
    const auto& indices = queue.indices();
    const Transform2D& t = designToPixels;
    for (const RenderBatch& batch : queue.batches()) {
        if (batch.indexCount == 0 || batch.vertexCount == 0) continue;
        raster::Paint paint;
        if (batch.texture) {
            // The shapes keep this pointer until the bands have drawn. The Held is on the heap, so
            // later batches do not move it.
            paint.picture = pictureFor(*batch.texture);
            if (!paint.picture) continue;  // a picture that cannot be drawn shows nothing
        }
        // The shapes copy what they need from the corners, so one buffer can serve batch after
        // batch.
        corners_.resize(batch.vertexCount);
        unsigned alpha = 255;
        for (std::uint32_t i = 0; i < batch.vertexCount; ++i) {
            const RenderVertex& v = vertices[batch.firstVertex + i];
            PixelVertex& p = corners_[i];
            p.x = t.a * v.position.x + t.c * v.position.y + t.tx;
            p.y = t.b * v.position.x + t.d * v.position.y + t.ty;
            p.color = v.color;
            p.u = v.u;
            p.v = v.v;
            // Stays 255 only if every corner has alpha 255: a single 254 clears a bit for good.
            alpha &= v.color.a;
        }
        // As the GL renderer: an opaque picture or colour at full opacity replaces what is there.
        const bool translucent = alpha != 255;
        paint.blend = batch.adds ? Blend::Add
                      : (paint.picture ? paint.picture->opaque() && !translucent : !translucent) ? Blend::Copy
                                                                                                 : Blend::Over;
        paint.wrap = batch.repeats;
        const std::uint32_t* idx = indices.data() + batch.firstIndex;
        // Four corners and six indices a quad: 8 corners with 12 indices give 48 on both sides.
        // The corners are then taken in order and the indices not read.
        if (batch.quads && batch.indexCount * 4 == batch.vertexCount * 6) {
            for (std::uint32_t q = 0; q + 4 <= batch.vertexCount; q += 4) {
                const PixelVertex(&quad)[4] = *reinterpret_cast<const PixelVertex(*)[4]>(&corners_[q]);
                shapes_.addQuad(quad, paint);
            }
        } else {
            for (std::uint32_t i = 0; i + 3 <= batch.indexCount; i += 3) {
                // Indices count from the batch's first vertex; a triangle pointing past its
                // corners is dropped whole.
                if (idx[i] >= batch.vertexCount || idx[i + 1] >= batch.vertexCount || idx[i + 2] >= batch.vertexCount)
                    continue;
                shapes_.addTriangle(corners_[idx[i]], corners_[idx[i + 1]], corners_[idx[i + 2]], paint);
            }
        }
        ++drawCalls_;
    }
    if (!canvas_.pixels || canvas_.width <= 0 || canvas_.height <= 0) return;
    const int bands = pool_.bands(), height = canvas_.height;
    pool_.run([&](int band) {
        // A band ends where the next begins, by the same formula, so no row is missed or drawn
        // twice: 10 rows in 4 bands are cut at 0, 2, 5, 7 and 10.
        const int y0 = static_cast<int>(static_cast<long long>(height) * band / bands);
        const int y1 = static_cast<int>(static_cast<long long>(height) * (band + 1) / bands);
        // A band clears its own rows before drawing on them, and the pictures were converted
        // before the bands started, so no lock is needed here.
        for (int y = y0; y < y1; ++y) std::fill_n(canvas_.row(y), canvas_.width, clearWord);
        shapes_.draw(canvas_, y0, y1, scratch_[band]);
    });
}

bool CpuRenderer::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (!canvas_.pixels || canvas_.width <= 0 || canvas_.height <= 0) return false;
    width = canvas_.width;
    height = canvas_.height;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    std::uint8_t* out = rgba.data();
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = canvas_.row(y);
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint32_t p = row[x];
            // From 0xAARRGGBB to the byte order r, g, b, a, whatever the machine's byte order; the
            // values are passed on as the frame holds them.
            out[0] = static_cast<std::uint8_t>(p >> 16);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p);
            out[3] = static_cast<std::uint8_t>(p >> 24);
        }
    }
    return true;
}

}  // namespace engine
