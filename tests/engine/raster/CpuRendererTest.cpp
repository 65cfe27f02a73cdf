/*
 * Draws small scenes with the CPU renderer and checks the resulting pixels and the memory held for
 * them. A case fills a RenderQueue with textures owned by a Pictures, drawWith renders it and
 * reads the frame back, and compare reduces two frames to a worst difference and a share. The same
 * cases run against the GL renderer within tolerances, and against other band counts to the byte.
 * The later tests build their own queues and watch shared edges and texture memory. A Pictures has
 * to outlive the render it feeds, and the autorelease pool is drained before memory is expected
 * back at zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/support/TestPictures.h"
#include "engine/core/Ref.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/raster/CpuRenderer.h"
#include "engine/render/PictureTiles.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

using namespace engine;

namespace {

constexpr int kSize = 160;
// Maps y to height - y: with 160, y = 0 goes to 160 and y = 160 to 0.
constexpr Transform2D flipOf(float height) { return {1, 0, 0, -1, 0, height}; }
const Transform2D kFlip = flipOf(kSize);
const Rgba kClear{30, 40, 50, 255};

std::vector<std::uint8_t> picture(int w, int h, const std::function<Rgba(int, int)>& at) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = at(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    return rgba;
}

// A body of changing colour with soft edges and a clear hole.
Rgba soft(int x, int y) {
    // r is 0 at the centre and 1 on an ellipse 36 wide and 26 high in half-axes. Alpha is full up
    // to r = 0.3, about 45 at r = 1, and gone from r = 1.15 on.
    const float dx = (x - 40.0f) / 36.0f, dy = (y - 30.0f) / 26.0f;
    const float r = std::sqrt(dx * dx + dy * dy);
    const auto a = static_cast<std::uint8_t>(std::clamp((1.15f - r) * 300.0f, 0.0f, 255.0f));
    // The hole is 7 by 6 pixels with a hard edge, and keeps its colour under zero alpha, so
    // filtering straight and premultiplied colours gives different results around it.
    const bool hole = x > 30 && x < 38 && y > 20 && y < 27;
    return {static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 4), static_cast<std::uint8_t>(200 - x),
            hole ? std::uint8_t{0} : a};
}
// The casts wrap, so red runs 255 at x = 51 and then 4 at x = 52: hard colour steps inside a
// picture whose alpha is 255 throughout.
Rgba solid(int x, int y) {
    return {static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(255 - y * 3),
            static_cast<std::uint8_t>((x * y) % 256), 255};
}

// Each renderer takes its textures' pixels as its own, so every draw gets fresh ones.
struct Pictures {
    // The queue is given bare pointers; these references keep the textures alive. Growing the
    // vector moves the references, not the textures, so pointers handed out earlier stay good.
    std::vector<RefPtr<Texture>> held;
    Texture* make(int w, int h, Rgba (*at)(int, int)) {
        held.emplace_back(Texture::createWithPixels("p", w, h, picture(w, h, at), 1.0f));
        return held.back().get();
    }
    Texture* tiled(int w, int h, Rgba (*at)(int, int), int tile) {
        held.emplace_back(Texture::createTiled("t", cutIntoTiles(w, h, picture(w, h, at), tile), 1.0f));
        return held.back().get();
    }
};

const Rgba kWhite{255, 255, 255, 255};
const Rect kPicture{0, 0, 80, 60};

// Turns and scales evenly about the origin first, then moves by x, y, so the picture's own (0, 0)
// lands exactly on (x, y).
Transform2D placed(float x, float y, float scale = 1, float degrees = 0) {
    Transform2D r = Transform2D::rotation(degrees);
    return {r.a * scale, r.b * scale, r.c * scale, r.d * scale, x, y};
}

void colourTriangles(RenderQueue& q) {
    // The two triangles share the edge from corner 1 to corner 2. Alpha differs between corners
    // too, so it has to be interpolated along with the colour.
    const RenderVertex v[] = {{{10, 10}, {255, 0, 0, 255}, 0, 0},
                              {{150, 30}, {0, 255, 0, 200}, 0, 0},
                              {{60, 150}, {0, 0, 255, 90}, 0, 0},
                              {{140, 140}, {250, 250, 0, 255}, 0, 0}};
    const std::uint32_t idx[] = {0, 1, 2, 2, 1, 3};
    q.addTriangles(nullptr, v, 4, idx, 6);
}

struct Case {
    const char* name;
    std::function<void(RenderQueue&, Pictures&)> build;
    // Channels of nearly every pixel within `near`; a few (soft alpha edges,
    // where GL filters straight colour and this renderer premultiplied) within `far`.
    int near = 3;
    int far = 12;
    // The share of pixels allowed beyond `near`, not beyond `far`: 0.02 of 160 x 160 is 512
    // pixels. No pixel at all may pass `far`.
    double farShare = 0.02;
    bool folds = false;  // the frame's pictures lie under a folded veil
};

struct Comparison {
    int worst = 0;
    double shareOverNear = 0;
};

// A pixel counts once, by its worst colour channel; alpha is left out. Differences of 2, 5 and 1
// with `near` 3 make a pixel of 5 that is over. Both frames must be of one size, since b is read
// at a's indexes.
Comparison compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int near) {
    Comparison c;
    std::size_t over = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int px = 0;
        for (int k = 0; k < 3; ++k) px = std::max(px, std::abs(a[i + k] - b[i + k]));
        c.worst = std::max(c.worst, px);
        over += px > near;
    }
    c.shareOverNear = static_cast<double>(over) / static_cast<double>(a.size() / 4);
    return c;
}

std::vector<std::uint8_t> drawWith(Renderer& r, const Case& c) {
    // Declared before the queue, so the textures are released only after the queue is gone.
    Pictures pictures;
    RenderQueue q;
    q.setView({0, 0, kSize, kSize});
    c.build(q, pictures);
    // Without this check the case could pass with the veil drawn as an ordinary quad, since both
    // renderers would still agree.
    if (c.folds)
        EXPECT_TRUE(std::any_of(q.batches().begin(), q.batches().end(), [](const RenderBatch& b) { return b.adds; }))
            << "the veil was folded";
    r.render(q, kFlip, kClear);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // EXPECT and not ASSERT here: a gtest ASSERT returns without a value, which a function
    // returning pixels cannot do.
    EXPECT_TRUE(r.readPixels(w, h, rgba));
    EXPECT_EQ(w, kSize);
    EXPECT_EQ(h, kSize);
    return rgba;
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"opaque picture on the pixel grid",
         [](RenderQueue& q, Pictures& p) {
             q.addPicture(p.make(80, 60, solid), placed(20, 30), kPicture, 0, 0, 1, 1, kWhite);
         }},
        {"soft picture off the pixel grid",
         [](RenderQueue& q, Pictures& p) {
             // The fractions .37 and .81 put each drawn pixel between picture pixels, so filtering
             // is at work over the whole picture.
             q.addPicture(p.make(80, 60, soft), placed(20.37f, 30.81f), kPicture, 0, 0, 1, 1, kWhite);
         }},
        {"opaque picture scaled and turned",
         [](RenderQueue& q, Pictures& p) {
             q.addPicture(p.make(80, 60, solid), placed(70, 20, 1.37f, 33), kPicture, 0, 0, 1, 1, kWhite);
         }},
        {"soft picture scaled down, tinted and faded",
         [](RenderQueue& q, Pictures& p) {
             // The backdrop spans 5 to 149 across and 5 to 113 up, so the smaller picture, ending
             // near 82 and 78, blends over picture colours alone and not over the clear colour.
             q.addPicture(p.make(80, 60, solid), placed(5, 5, 1.8f), kPicture, 0, 0, 1, 1, kWhite);
             q.addPicture(p.make(80, 60, soft), placed(33.5f, 41.25f, 0.61f), kPicture, 0, 0, 1, 1,
                          {220, 120, 60, 140});
         }},
        {"colour triangles with a colour at each corner",
         [](RenderQueue& q, Pictures& p) {
             q.addPicture(p.make(80, 60, solid), placed(0, 0, 2), kPicture, 0, 0, 1, 1, kWhite);
             colourTriangles(q);
         }},
        {"pictures added under a folded veil",
         [](RenderQueue& q, Pictures& p) {
             // Cut at 64, the 160 pixels of each side make tiles of 64, 64 and 32: nine tiles
             // under the veil.
             Texture* back = p.tiled(160, 160, solid, 64);
             q.addPicture(back, Transform2D::identity(), {0, 0, kSize, kSize}, 0, 0, 1, 1, kWhite);
             const RenderVertex veil[4] = {{{0, 0}, {20, 30, 120, 110}, 0, 0},
                                           {{kSize, 0}, {20, 30, 120, 110}, 0, 0},
                                           {{0, kSize}, {20, 30, 120, 110}, 0, 0},
                                           {{kSize, kSize}, {20, 30, 120, 110}, 0, 0}};
             q.addQuad(nullptr, veil);
             // Has to follow addQuad: the veil must already be in the queue to be folded.
             q.foldVeil();
         },
         3, 12, 0.02, true},
        {"a repeating picture",
         [](RenderQueue& q, Pictures& p) {
             Texture* t = p.make(80, 60, solid);
             // 3.2 copies over 140 pixels make each 43.75 wide, and 2.5 over 120 make each 48
             // high, so the picture is shrunk and its last copies are cut short.
             const RenderVertex v[] = {{{10, 20}, kWhite, 0, 2.5f},
                                       {{150, 20}, kWhite, 3.2f, 2.5f},
                                       {{10, 140}, kWhite, 0, 0},
                                       {{150, 140}, kWhite, 3.2f, 0}};
             const std::uint32_t idx[] = {0, 1, 2, 2, 1, 3};
             q.addTriangles(t, v, 4, idx, 6);
         },
         // GL draws a repeat as copies cut at the picture's edge, each filtered
         // clamped; here the filter wraps across the seam: those columns differ.
         3, 255, 0.02},
        {"tiles sharing edges, scaled off the grid",
         [](RenderQueue& q, Pictures& p) {
             q.addPicture(p.make(80, 60, solid), placed(0, 0, 2), kPicture, 0, 0, 1, 1, kWhite);
             // Tile edges fall between pixels, the first inner one at 9.3 + 16 x 1.77 = 37.62. The
             // tint's alpha of 200 would make a pixel covered by two tiles show.
             q.addPicture(p.tiled(80, 60, soft, 16), placed(9.3f, 14.7f, 1.77f), kPicture, 0, 0, 1, 1,
                          {255, 255, 255, 200});
         }},
    };
    return all;
}

}  // namespace

TEST(CpuRenderer, DrawsWhatTheGLRendererDraws) {
    auto gl = SdlRenderer::createOffscreen(kSize, kSize);
    if (!gl) GTEST_SKIP() << "no offscreen GL to compare with";
    CpuRenderer cpu(3);
    cpu.setSize(kSize, kSize);
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto a = drawWith(*gl, c);
        const auto b = drawWith(cpu, c);
        // Stops here on unequal sizes, because compare would otherwise read past the shorter
        // frame.
        ASSERT_EQ(a.size(), b.size());
        const Comparison near = compare(a, b, c.near);
        EXPECT_LE(near.shareOverNear, c.farShare) << "worst channel difference " << near.worst;
        EXPECT_LE(near.worst, c.far);
        AutoreleasePool::shared().drain();
    }
}

TEST(CpuRenderer, BandsDoNotChangeAPixel) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (int bands : {1, 2, 5}) {
        CpuRenderer cpu(bands);
        ASSERT_EQ(cpu.bands(), bands);
        // 163 rows divide evenly by neither 2 nor 5, so the bands cannot all be equally high.
        cpu.setSize(kSize, kSize + 3);
        Pictures pictures;
        RenderQueue q;
        // All cases are piled into one queue, so a single frame per band count exercises every
        // kind of drawing.
        for (const Case& c : cases()) c.build(q, pictures);
        cpu.render(q, kFlip, kClear);
        int w = 0, h = 0;
        frames.emplace_back();
        ASSERT_TRUE(cpu.readPixels(w, h, frames.back()));
        AutoreleasePool::shared().drain();
    }
    EXPECT_TRUE(frames[0] == frames[1]);
    EXPECT_TRUE(frames[0] == frames[2]);
}

// One see-through colour laid in pieces that tile the frame: on the left as
// rectangles meeting off the pixel grid, on the right as triangles meeting
// on pixel centres. Every pixel is covered once: no gap, no double blend.
TEST(CpuRenderer, ShapesThatShareAnEdgeNeitherGapNorOverlap) {
    CpuRenderer cpu(2);
    cpu.setSize(kSize, kSize);
    RenderQueue q;
    // Over black, red comes to 200 x 128 / 255, about 100. A gap would leave 0 and a double blend
    // about 150, so either stands out.
    const Rgba half{200, 100, 0, 128};
    auto piece = [&](float x0, float x1, float y0, float y1, bool triangles) {
        // Texture coordinates that do not follow the axes make two triangles of a quad.
        const float u = triangles ? 1.0f : 0.0f;
        const RenderVertex v[4] = {{{x0, y0}, half, 0, 0},
                                   {{x1, y0}, half, u, 0},
                                   {{x0, y1}, half, 0, u},
                                   {{x1, y1}, half, 0, 0}};
        q.addQuad(nullptr, v);
    };
    // Pixel 50 has its centre at 50.5, past the edge at 50.3, so it belongs to the right-hand
    // rectangle alone.
    for (float x : {0.0f, 50.3f})
        for (float y : {0.0f, 77.7f}) piece(x, x == 0 ? 50.3f : 80, y, y == 0 ? 77.7f : kSize, false);
    // The edges at 120.5 and 40.5 run through pixel centres, where only a consistent tie rule
    // gives the pixel to one side.
    for (float x : {80.0f, 120.5f})
        for (float y : {0.0f, 40.5f}) piece(x, x == 80 ? 120.5f : kSize, y, y == 0 ? 40.5f : kSize, true);
    cpu.render(q, Transform2D::identity(), {0, 0, 0, 255});
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(cpu.readPixels(w, h, rgba));
    // The first pixel is checked against the expected value with a tolerance of 1, then serves as
    // the exact measure for all others.
    const std::uint8_t once = rgba[0];
    EXPECT_NEAR(once, 100, 1);
    int wrong = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) wrong += rgba[i] != once;
    EXPECT_EQ(wrong, 0);
}

TEST(CpuRenderer, APictureFreedWithItsNodeFreesItsMemory) {
    CpuRenderer cpu(1);
    cpu.setSize(32, 32);
    {
        Pictures pictures;
        RenderQueue q;
        q.addPicture(pictures.make(80, 60, solid), placed(0, 0), kPicture, 0, 0, 1, 1, kWhite);
        // kFlip is made for 160 rows, so the picture lands on rows 100 to 160, outside this 32-row
        // frame; its memory is counted in full all the same.
        cpu.render(q, kFlip, kClear);
        EXPECT_EQ(cpu.textureBytes(), 80u * 60 * 4);
        EXPECT_TRUE(pictures.held.back()->pixels().empty()) << "the texture's pixels moved, not copied";
        // Draining inside the block leaves `held` to drop its reference at the closing brace,
        // before the count is read again.
        AutoreleasePool::shared().drain();
    }
    EXPECT_EQ(cpu.textureBytes(), 0u);
    EXPECT_EQ(cpu.peakTextureBytes(), 80u * 60 * 4);
}

// Pictures waiting in the cache are converted a bounded number of bytes a
// frame, one after the other; one drawn before its turn is finished then.
TEST(CpuRenderer, WaitingPicturesAreConvertedAFewRowsAFrameAndDrawWhole) {
    TempDir dir;
    // 64 x 64: red rows above, blue below; 16 KiB each, 256 bytes a row.
    std::vector<std::uint8_t> halves = picture(64, 64, [](int, int y) {
        return y < 32 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
    });
    ASSERT_TRUE(savePng(dir / "ipadhd/first.png", 64, 64, halves));
    ASSERT_TRUE(savePng(dir / "ipadhd/second.png", 64, 64, halves));
    FileUtils::shared().setAssetsRoot(dir.path());
    FileUtils::shared().setSearchPaths({"ipadhd"});
    TextureCache& cache = TextureCache::shared();
    // The cache is shared by the whole process; pictures left in it could take their turn before
    // these two.
    cache.removeAll();
    RefPtr<Texture> first = cache.addImage("first.png");
    RefPtr<Texture> second = cache.addImage("second.png");
    ASSERT_TRUE(first && second);

    CpuRenderer cpu(2);
    cpu.setSize(64, 64);
    cpu.uploadWaiting(4096);  // 16 rows of the first
    EXPECT_TRUE(first->pixels().empty()) << "its pixels moved into the renderer";
    EXPECT_FALSE(second->pixels().empty()) << "the next waits its turn";
    // The whole picture's 64 x 64 x 4 bytes are counted from the first converted rows on.
    EXPECT_EQ(cpu.textureBytes(), 16384u);

    // Drawn now: its last 48 rows are converted first.
    RenderQueue q;
    q.addPicture(first.get(), Transform2D::identity(), {0, 0, 64, 64}, 0, 0, 1, 1, {255, 255, 255, 255});
    cpu.render(q, flipOf(64), {0, 0, 0, 255});
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(cpu.readPixels(w, h, rgba));
    auto at = [&](int x, int y) { return Rgb{rgba[(y * w + x) * 4], rgba[(y * w + x) * 4 + 1], rgba[(y * w + x) * 4 + 2]}; };
    EXPECT_EQ(at(32, 8), (Rgb{255, 0, 0}));
    // Row 56 lies beyond the 16 rows converted earlier, so blue here shows that the draw finished
    // the picture.
    EXPECT_EQ(at(32, 56), (Rgb{0, 0, 255}));

    // Four times 4096 bytes is exactly the second picture. It suffices because the draw left
    // nothing of the first to convert.
    for (int frame = 0; frame < 4; ++frame) cpu.uploadWaiting(4096);
    EXPECT_TRUE(second->pixels().empty());
    EXPECT_EQ(cache.nextWaitingUpload(), nullptr);
    EXPECT_EQ(cpu.textureBytes(), 32768u);

    // The local references, the cache and the pool can each keep a texture alive, so all three let
    // go before the count is read.
    first = nullptr;
    second = nullptr;
    cache.removeAll();
    AutoreleasePool::shared().drain();
    EXPECT_EQ(cpu.textureBytes(), 0u);
}
