#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

class Texture;
class QuadWriter;

// One vertex in world design points; colour is the tint with the displayed
// opacity in alpha (straight alpha); u, v in [0, 1] of the texture.
struct RenderVertex {
    Vec2 position;
    Rgba color;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(RenderVertex) == 20, "a vertex is five packed words: the quad writer stores them so");

// A run of triangles that share one texture (null = untextured colour). Its
// vertices are the run [firstVertex, firstVertex + vertexCount) and its
// indices count from firstVertex, so a renderer hands both to the GPU as they are.
struct RenderBatch {
    Texture* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    // Some u or v lies outside [0, 1]: the picture repeats.
    bool repeats = false;
    // Only quads, laid out as addQuad lays them (four vertices, six indices each).
    bool quads = true;
    // Drawn by adding onto what is there, its colours already dimmed: it
    // lies under a veil folded into the clear colour (RenderQueue::foldVeil).
    bool adds = false;
};

// What one frame draws, in draw order, built by the scene traversal and
// handed to a renderer. Consecutive geometry with the same texture joins one
// batch, so a renderer issues one draw call per batch.
class RenderQueue {
public:
    void clear();
    // What is outside `view` (world design points) is left out: quads and
    // triangle runs wholly to one side of it add nothing. Unset, nothing is left out.
    void setView(const Rect& view) {
        viewMinX_ = view.minX();
        viewMinY_ = view.minY();
        viewMaxX_ = view.maxX();
        viewMaxY_ = view.maxY();
    }
    // Whether four corners lie wholly to one side of the view.
    bool outsideView(Vec2 a, Vec2 b, Vec2 c, Vec2 d) const {
        return (a.x < viewMinX_ && b.x < viewMinX_ && c.x < viewMinX_ && d.x < viewMinX_) ||
               (a.x > viewMaxX_ && b.x > viewMaxX_ && c.x > viewMaxX_ && d.x > viewMaxX_) ||
               (a.y < viewMinY_ && b.y < viewMinY_ && c.y < viewMinY_ && d.y < viewMinY_) ||
               (a.y > viewMaxY_ && b.y > viewMaxY_ && c.y > viewMaxY_ && d.y > viewMaxY_);
    }
    // Corners in order: bottom-left, bottom-right, top-left, top-right.
    void addQuad(Texture* texture, const RenderVertex (&corners)[4]);
    // The part (u0, v0)-(u1, v1) of `texture` (v0 at the top) over the node's
    // rectangle x0..x1, y0..y1 (y up): one quad, or for a tiled picture one
    // per tile that shows something there, sharing their edges exactly.
    void addPicture(Texture* texture, const Transform2D& nodeToWorld, const Rect& rect, float u0, float v0,
                    float u1, float v1, Rgba tint);
    // Indices are relative to `vertices`; u, v outside [0, 1] repeat the picture.
    void addTriangles(Texture* texture, const RenderVertex* vertices, std::size_t vertexCount,
                      const std::uint32_t* indices, std::size_t indexCount);

    // Room for one quad at the end of the queue, laid out as addQuad lays it:
    // the caller writes the four corners, in addQuad's order, before anything
    // else touches the queue. The traversal's path for sprites.
    RenderVertex* appendQuad(Texture* texture) {
        // Inline for the traversal's sake: the same texture as the quad
        // before, and room left from last frame.
        if (batches_.empty() || batches_.back().texture != texture || vertexRoom_ - vertexCount_ < 4 ||
            indexRoom_ - indexCount_ < 6)
            return appendQuadSlow(texture);
        RenderBatch& batch = batches_.back();
        RenderVertex* corners = vertices_.data() + vertexCount_;
        // A batch of quads alone gets its indices when they are asked for.
        if (!batch.quads) writeLooseQuadIndices(indexCount_, batch.vertexCount);
        vertexCount_ += 4;
        indexCount_ += 6;
        batch.indexCount += 6;
        batch.vertexCount += 4;
        return corners;
    }

    const std::vector<RenderVertex>& vertices() const {
        if (vertices_.size() != vertexCount_) vertices_.resize(vertexCount_);
        vertexRoom_ = vertexCount_;
        return vertices_;
    }
    // The indices of batches of quads alone are written here, when asked
    // for, and only where last time's are not there already: frame after
    // frame the same quads have the same indices.
    const std::vector<std::uint32_t>& indices() const {
        if (indices_.size() != indexCount_) indices_.resize(indexCount_);
        indexRoom_ = indexCount_;
        // Asked again with nothing changed (a renderer asks batch by batch): as it is.
        if (indexCount_ != writtenIndexCount_ || batches_.size() != writtenBatchCount_ || changes_ != writtenChanges_)
            writeQuadIndicesWhereMissing();
        return indices_;
    }
    const std::vector<RenderBatch>& batches() const { return batches_; }
    // The view's bounds, as setView set them: min x, min y, max x, max y.
    struct View {
        float minX, minY, maxX, maxY;
    };
    View view() const { return {viewMinX_, viewMinY_, viewMaxX_, viewMaxY_}; }

    // Leaves out every quad that lies wholly under opaque, axis-aligned quads
    // (or the opaque bands of tiles) queued after it, which cover it whatever
    // it shows, and cuts an axis-aligned quad that is mostly under them into
    // the pieces that show. Run once the frame is queued; costs nothing when
    // nothing opaque is queued.
    void hideCovered();
    // A translucent colour over the whole view (a night's tint, a fade) with
    // only opaque quads under it that fill the view without overlapping is
    // drawn as part of them: they are dimmed by what the veil hides and
    // added onto a clear colour that holds what the veil adds, and the veil
    // itself is left out. The same pixels, one screen fewer. Run before
    // hideCovered: what covers the quads after the veil may then cut them.
    void foldVeil();
    // The colour to clear the frame with: `background`, or what the veil
    // foldVeil folded adds (the background shows nowhere then).
    Rgba clearColor(Rgba background) const;

private:
    friend class QuadWriter;
    RenderBatch& batchFor(Texture* texture) {
        if (batches_.empty() || batches_.back().texture != texture) startBatch(texture);
        return batches_.back();
    }
    void startBatch(Texture* texture);
    RenderVertex* appendQuadSlow(Texture* texture);
    // Runs of indices_ that hold the indices of a batch of quads alone
    // starting at `first` (4k + 0, 1, 2, 2, 1, 3 for its k-th quad).
    struct QuadRun {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    void writeQuadIndicesWhereMissing() const;
    // A quad's indices written now, into a batch that holds other geometry too.
    [[gnu::noinline]] void writeLooseQuadIndices(std::size_t at, std::uint32_t base);
    // Writes the indices of a batch of quads alone now (it is to take other
    // geometry, or its indices are to change).
    void writeQuadIndicesOf(const RenderBatch& batch);
    // What is written over indices_[first, first + count) leaves the runs there.
    void forgetQuadRuns(std::size_t first, std::size_t count) const;
    static void writeQuadIndices(std::uint32_t* quad, std::uint32_t base) {
        quad[0] = base;
        quad[1] = base + 1;
        quad[2] = base + 2;
        quad[3] = base + 2;
        quad[4] = base + 1;
        quad[5] = base + 3;
    }
    void growVertices(std::size_t more);
    void growIndices(std::size_t more);
    RenderVertex* takeVertices(std::size_t n) {
        if (vertexRoom_ - vertexCount_ < n) growVertices(n);
        RenderVertex* out = vertices_.data() + vertexCount_;
        vertexCount_ += n;
        return out;
    }
    std::uint32_t* takeIndices(std::size_t n) {
        if (indexRoom_ - indexCount_ < n) growIndices(n);
        std::uint32_t* out = indices_.data() + indexCount_;
        indexCount_ += n;
        return out;
    }

    // The vectors keep last frame's length between clear() and the next
    // frame's end, so a frame writes into storage that is already there
    // (appending element by element costs more than the traversal itself);
    // the counts say what is in use, and the getters cut the vectors to them.
    mutable std::vector<RenderVertex> vertices_;
    mutable std::vector<std::uint32_t> indices_;
    mutable std::vector<QuadRun> quadRuns_;
    // What the indices were last written for: the counts, and `changes_`,
    // which whatever else moves or writes indices counts up.
    mutable std::size_t writtenIndexCount_ = 0;
    mutable std::size_t writtenBatchCount_ = 0;
    mutable std::uint64_t writtenChanges_ = ~std::uint64_t{0};
    mutable std::uint64_t changes_ = 0;
    std::size_t vertexCount_ = 0;
    std::size_t indexCount_ = 0;
    // The vectors' sizes, kept beside the counts: the traversal's test for
    // room then needs no division by the vertex's size.
    mutable std::size_t vertexRoom_ = 0;
    mutable std::size_t indexRoom_ = 0;
    std::vector<RenderBatch> batches_;
    void addCover(Rect box);
    // The opaque band of a tile quad (world points), by the quad's first vertex.
    struct Solid {
        std::uint32_t vertex;
        Rect rect;
    };
    std::vector<Solid> solids_;
    // hideCovered's scratch, kept between frames: the covers found so far,
    // and by quad what of it shows (all, nothing, or pieces).
    struct Fate {
        bool hidden = false;
        std::uint32_t firstPiece = 0;
        std::uint32_t pieceCount = 0;
    };
    void rebuildWithFates();
    std::vector<Rect> covers_;
    std::vector<Rect> pieces_;
    std::vector<Fate> fate_;
    void applyVeil(std::size_t veilBatch, Rgba veil);
    Rgba veil_{0, 0, 0, 0};
    float viewMinX_ = -1e30f, viewMinY_ = -1e30f, viewMaxX_ = 1e30f, viewMaxY_ = 1e30f;
    // The box of the quad at `v` cut to the view (empty, or NaN, when off it).
    Rect onScreenBox(const RenderVertex* v) const;
};

// Quads written one after another straight into a queue, laid out as
// appendQuad lays them, the queue's counts brought up to date once a run
// instead of once a quad: the traversal's path for a parent's many small
// sprites. Nothing else may touch the queue while a run is open: queue()
// (or flush()) closes it first.
class QuadWriter {
public:
    explicit QuadWriter(RenderQueue& queue) : queue_(queue), view_(queue.view()) {}
    ~QuadWriter() { flush(); }
    QuadWriter(const QuadWriter&) = delete;
    QuadWriter& operator=(const QuadWriter&) = delete;

    const RenderQueue::View& view() const { return view_; }
    // Room for one quad of `texture`: the caller writes its four corners.
    [[gnu::always_inline]] RenderVertex* next(Texture* texture) {
        if (texture != texture_ || at_ == end_) reopen(texture);
        RenderVertex* out = at_;
        at_ += 4;
        return out;
    }
    // Closes the run: the quads written so far are in the queue.
    void flush();
    RenderQueue& queue() {
        flush();
        return queue_;
    }

private:
    void reopen(Texture* texture);

    RenderQueue& queue_;
    RenderQueue::View view_;  // the view does not change during a traversal
    Texture* texture_ = nullptr;
    RenderVertex* start_ = nullptr;  // the run's first quad
    RenderVertex* at_ = nullptr;
    RenderVertex* end_ = nullptr;    // the room's end: at_ == end_ opens a new run
};

// A sprite's quad: the rectangle (0, 0, w, h) of node space through `t`,
// in addQuad's order, tinted, showing (u0, v0)-(u1, v1) of its picture
// (`uv`, v0 at the top). Written into what `room(texture)` gives, or left
// out when it lies wholly to one side of `view`. The corners are the sums
// of Transform2D::apply less its products with zero, so the same corners.
// Two forms that write the same bytes: plain, and SSE2 where there is SSE2.
template <class Room>
[[gnu::always_inline]] inline void writeRectQuadPlain(const RenderQueue::View& view, const Transform2D& t, float w,
                                                      float h, const float (&uv)[4], Rgba tint, Texture* texture,
                                                      Room&& room) {
    const float aw = t.a * w, bw = t.b * w, ch = t.c * h, dh = t.d * h;
    const Vec2 p0{t.tx, t.ty}, p1{aw + t.tx, bw + t.ty}, p2{ch + t.tx, dh + t.ty}, p3{(aw + ch) + t.tx, (bw + dh) + t.ty};
    if ((p0.x < view.minX && p1.x < view.minX && p2.x < view.minX && p3.x < view.minX) ||
        (p0.x > view.maxX && p1.x > view.maxX && p2.x > view.maxX && p3.x > view.maxX) ||
        (p0.y < view.minY && p1.y < view.minY && p2.y < view.minY && p3.y < view.minY) ||
        (p0.y > view.maxY && p1.y > view.maxY && p2.y > view.maxY && p3.y > view.maxY))
        return;
    RenderVertex* v = room(texture);
    v[0] = {p0, tint, uv[0], uv[3]};
    v[1] = {p1, tint, uv[2], uv[3]};
    v[2] = {p2, tint, uv[0], uv[1]};
    v[3] = {p3, tint, uv[2], uv[1]};
}

#if defined(__SSE2__)
template <class Room>
[[gnu::always_inline]] inline void writeRectQuadSse2(const RenderQueue::View& view, const Transform2D& t, float w,
                                                     float h, const float (&uv)[4], Rgba tint, Texture* texture,
                                                     Room&& room) {
    const __m128 products = _mm_mul_ps(_mm_loadu_ps(&t.a), _mm_set_ps(h, h, w, w));  // aw bw ch dh
    const __m128 translation = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&t.tx));
    const __m128 origin = _mm_movelh_ps(translation, translation);  // tx ty tx ty
    const __m128 p12 = _mm_add_ps(products, origin);                 // p1 and p2
    const __m128 far = _mm_add_ps(_mm_add_ps(products, _mm_movehl_ps(products, products)), origin);
    const __m128 p03 = _mm_movelh_ps(origin, far);  // p0 and p3
    const __m128 low = _mm_set_ps(view.minY, view.minX, view.minY, view.minX);
    const __m128 high = _mm_set_ps(view.maxY, view.maxX, view.maxY, view.maxX);
    // Bits 0 and 2: x of p0 and p1, of p3 and p2 beyond the edge; bits 1 and 3 the same for y.
    const int below = _mm_movemask_ps(_mm_and_ps(_mm_cmplt_ps(p03, low), _mm_cmplt_ps(p12, low)));
    const int above = _mm_movemask_ps(_mm_and_ps(_mm_cmpgt_ps(p03, high), _mm_cmpgt_ps(p12, high)));
    if (((below & (below >> 2)) | (above & (above >> 2))) & 3) return;
    auto* out = reinterpret_cast<char*>(room(texture));
    const __m128 uvs = _mm_loadu_ps(uv);                                       // u0 v0 u1 v1
    const __m128 bottom = _mm_shuffle_ps(uvs, uvs, _MM_SHUFFLE(3, 2, 3, 0));  // u0 v1, u1 v1
    const __m128 top = _mm_shuffle_ps(uvs, uvs, _MM_SHUFFLE(1, 2, 1, 0));     // u0 v0, u1 v0
    _mm_storel_pi(reinterpret_cast<__m64*>(out), p03);
    _mm_storel_pi(reinterpret_cast<__m64*>(out + 20), p12);
    _mm_storeh_pi(reinterpret_cast<__m64*>(out + 40), p12);
    _mm_storeh_pi(reinterpret_cast<__m64*>(out + 60), p03);
    for (int k = 0; k < 4; ++k) std::memcpy(out + 20 * k + 8, &tint, 4);
    _mm_storel_pi(reinterpret_cast<__m64*>(out + 12), bottom);
    _mm_storeh_pi(reinterpret_cast<__m64*>(out + 32), bottom);
    _mm_storel_pi(reinterpret_cast<__m64*>(out + 52), top);
    _mm_storeh_pi(reinterpret_cast<__m64*>(out + 72), top);
}
#endif

template <class Room>
[[gnu::always_inline]] inline void writeRectQuad(const RenderQueue::View& view, const Transform2D& t, float w, float h,
                                                 const float (&uv)[4], Rgba tint, Texture* texture, Room&& room) {
#if defined(__SSE2__)
    writeRectQuadSse2(view, t, w, h, uv, tint, texture, room);
#else
    writeRectQuadPlain(view, t, w, h, uv, tint, texture, room);
#endif
}

// A drawing backend: SDL's OpenGL renderer in a window or offscreen, or null.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Whether drawing does anything; the director skips the traversal when not.
    virtual bool drawsPixels() const = 0;
    // `designToPixels` maps world design points (y up) to the target's pixels (y down).
    virtual void render(const RenderQueue& queue, const Transform2D& designToPixels, Rgba clear) = 0;
    virtual void present() = 0;
    // The last rendered frame as RGBA rows from the top; false where there is none.
    virtual bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) = 0;
    virtual std::size_t lastDrawCalls() const = 0;
    // Uploads up to `bytes` of the pictures that wait in the texture cache
    // (a part of one picture at a time; a row goes whole); the null renderer
    // keeps them. The bytes sent, 0 when none wait.
    virtual std::size_t uploadWaiting(std::size_t bytes) { (void)bytes; return 0; }
};

class NullRenderer final : public Renderer {
public:
    bool drawsPixels() const override { return false; }
    void render(const RenderQueue& queue, const Transform2D&, Rgba) override { lastBatches_ = queue.batches().size(); }
    void present() override {}
    bool readPixels(int&, int&, std::vector<std::uint8_t>&) override { return false; }
    std::size_t lastDrawCalls() const override { return lastBatches_; }

private:
    std::size_t lastBatches_ = 0;
};

}  // namespace engine
