#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

void RenderQueue::clear() {
    ++changes_;
    vertexCount_ = 0;
    indexCount_ = 0;
    batches_.clear();
    solids_.clear();
    veil_ = {0, 0, 0, 0};
}

void RenderQueue::startBatch(Texture* texture) {
    ++changes_;
    RenderBatch batch;
    batch.texture = texture;
    batch.firstIndex = static_cast<std::uint32_t>(indexCount_);
    batch.firstVertex = static_cast<std::uint32_t>(vertexCount_);
    batches_.push_back(batch);
}

void RenderQueue::growVertices(std::size_t more) {
    vertices_.resize(std::max({vertexCount_ + more, vertices_.size() * 2, std::size_t{64}}));
    vertexRoom_ = vertices_.size();
}

void RenderQueue::growIndices(std::size_t more) {
    indices_.resize(std::max({indexCount_ + more, indices_.size() * 2, std::size_t{96}}));
    indexRoom_ = indices_.size();
}

RenderVertex* RenderQueue::appendQuadSlow(Texture* texture) {
    RenderBatch& batch = batchFor(texture);
    RenderVertex* corners = takeVertices(4);
    const std::uint32_t* quad = takeIndices(6);
    if (!batch.quads) writeLooseQuadIndices(quad - indices_.data(), batch.vertexCount);
    batch.indexCount += 6;
    batch.vertexCount += 4;
    return corners;
}

void QuadWriter::reopen(Texture* texture) {
    flush();
    RenderQueue& q = queue_;
    if (q.vertexRoom_ - q.vertexCount_ < 4) q.growVertices(4);
    if (q.indexRoom_ - q.indexCount_ < 6) q.growIndices(6);
    q.batchFor(texture);
    // The room already there (last frame's length, or what growing gave): no vector grows for a run.
    const std::size_t quads = std::min((q.vertexRoom_ - q.vertexCount_) / 4, (q.indexRoom_ - q.indexCount_) / 6);
    texture_ = texture;
    start_ = at_ = q.vertices_.data() + q.vertexCount_;
    end_ = at_ + 4 * quads;
}

void QuadWriter::flush() {
    if (!start_) return;
    RenderQueue& q = queue_;
    const auto quads = static_cast<std::uint32_t>((at_ - start_) / 4);
    RenderBatch& batch = q.batches_.back();
    if (!batch.quads) {
        for (std::uint32_t k = 0; k < quads; ++k) q.writeLooseQuadIndices(q.indexCount_ + 6 * k, batch.vertexCount + 4 * k);
    }
    q.vertexCount_ += 4 * quads;
    q.indexCount_ += 6 * quads;
    batch.vertexCount += 4 * quads;
    batch.indexCount += 6 * quads;
    texture_ = nullptr;
    start_ = at_ = end_ = nullptr;
}

void RenderQueue::writeLooseQuadIndices(std::size_t at, std::uint32_t base) {
    writeQuadIndices(indices_.data() + at, base);
    forgetQuadRuns(at, 6);
}

void RenderQueue::writeQuadIndicesOf(const RenderBatch& batch) {
    for (std::uint32_t q = 0; q < batch.indexCount / 6; ++q) writeQuadIndices(indices_.data() + batch.firstIndex + 6 * q, 4 * q);
    forgetQuadRuns(batch.firstIndex, batch.indexCount);
}

void RenderQueue::forgetQuadRuns(std::size_t first, std::size_t count) const {
    if (count == 0) return;
    ++changes_;
    std::erase_if(quadRuns_, [&](const QuadRun& r) { return r.first < first + count && first < r.first + r.count; });
}

void RenderQueue::writeQuadIndicesWhereMissing() const {
    // Both lists run in index order: one walk compares them.
    thread_local std::vector<QuadRun> now;
    now.clear();
    std::size_t known = 0;
    for (const RenderBatch& batch : batches_) {
        if (!batch.quads || batch.indexCount == 0) continue;
        while (known < quadRuns_.size() && quadRuns_[known].first < batch.firstIndex) ++known;
        const bool there = known < quadRuns_.size() && quadRuns_[known].first == batch.firstIndex &&
                           quadRuns_[known].count >= batch.indexCount;
        if (!there)
            for (std::uint32_t q = 0; q < batch.indexCount / 6; ++q)
                writeQuadIndices(indices_.data() + batch.firstIndex + 6 * q, 4 * q);
        now.push_back({batch.firstIndex, batch.indexCount});
    }
    quadRuns_.swap(now);
    writtenIndexCount_ = indexCount_;
    writtenBatchCount_ = batches_.size();
    writtenChanges_ = changes_;
}

namespace {
bool outsideUnit(const RenderVertex& v) { return v.u < 0.0f || v.u > 1.0f || v.v < 0.0f || v.v > 1.0f; }
}  // namespace

void RenderQueue::addQuad(Texture* texture, const RenderVertex (&corners)[4]) {
    if (outsideView(corners[0].position, corners[1].position, corners[2].position, corners[3].position)) return;
    std::copy(corners, corners + 4, appendQuad(texture));
    if (texture && (outsideUnit(corners[0]) || outsideUnit(corners[1]) || outsideUnit(corners[2]) ||
                    outsideUnit(corners[3])))
        batches_.back().repeats = true;
}

void RenderQueue::addTriangles(Texture* texture, const RenderVertex* vertices, std::size_t vertexCount,
                               const std::uint32_t* indices, std::size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    // One quad laid out as addQuad lays it (a filled rectangle) goes as a
    // quad, so that it can hide what is under it or be hidden.
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 2, 1, 3};
    if (vertexCount == 4 && indexCount == 6 && std::equal(indices, indices + 6, kQuad)) {
        const RenderVertex corners[4] = {vertices[0], vertices[1], vertices[2], vertices[3]};
        addQuad(texture, corners);
        return;
    }
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    bool repeats = false;
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const RenderVertex& v = vertices[i];
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
        repeats = repeats || outsideUnit(v);
    }
    if (outsideView({minX, minY}, {maxX, minY}, {minX, maxY}, {maxX, maxY})) return;
    RenderBatch& batch = batchFor(texture);
    if (batch.quads && batch.indexCount > 0) writeQuadIndicesOf(batch);  // its indices are written out from now on
    const std::uint32_t base = batch.vertexCount;
    std::copy(vertices, vertices + vertexCount, takeVertices(vertexCount));
    std::uint32_t* out = takeIndices(indexCount);
    forgetQuadRuns(out - indices_.data(), indexCount);
    for (std::size_t i = 0; i < indexCount; ++i) out[i] = base + indices[i];
    batch.indexCount += static_cast<std::uint32_t>(indexCount);
    batch.vertexCount += static_cast<std::uint32_t>(vertexCount);
    batch.quads = false;
    if (texture && repeats) batch.repeats = true;
}

void RenderQueue::addPicture(Texture* texture, const Transform2D& t, const Rect& rect, float u0, float v0, float u1,
                             float v1, Rgba tint) {
    const float x0 = rect.minX(), x1 = rect.maxX(), y0 = rect.minY(), y1 = rect.maxY();
    if (!texture || !texture->isTiled()) {
        const RenderVertex corners[4] = {{t.apply({x0, y0}), tint, u0, v1},
                                         {t.apply({x1, y0}), tint, u1, v1},
                                         {t.apply({x0, y1}), tint, u0, v0},
                                         {t.apply({x1, y1}), tint, u1, v0}};
        addQuad(texture, corners);
        return;
    }
    if (!(u1 > u0) || !(v1 > v0) || !(x1 > x0) || !(y1 > y0)) return;
    if (outsideView(t.apply({x0, y0}), t.apply({x1, y0}), t.apply({x0, y1}), t.apply({x1, y1}))) return;

    // The picture's pixels shown, px0..px1 across and py0..py1 down. Every
    // corner goes through the same sums from its picture pixel, so tiles
    // that meet share their corners exactly.
    const float pw = static_cast<float>(texture->pixelWidth()), ph = static_cast<float>(texture->pixelHeight());
    const float px0 = u0 * pw, px1 = u1 * pw, py0 = v0 * ph, py1 = v1 * ph;
    auto nodeX = [&](float px) { return x0 + (px - px0) / (px1 - px0) * (x1 - x0); };
    auto nodeY = [&](float py) { return y1 - (py - py0) / (py1 - py0) * (y1 - y0); };
    const float size = static_cast<float>(texture->tileSize());
    const int columns = texture->tileColumns(), rows = texture->tileRows();
    const int c0 = std::clamp(static_cast<int>(std::floor(px0 / size)), 0, columns - 1);
    const int c1 = std::clamp(static_cast<int>(std::ceil(px1 / size)) - 1, 0, columns - 1);
    const int r0 = std::clamp(static_cast<int>(std::floor(py0 / size)), 0, rows - 1);
    const int r1 = std::clamp(static_cast<int>(std::ceil(py1 / size)) - 1, 0, rows - 1);
    // An opaque band hides what is under it only where it stays axis-aligned and solid.
    constexpr float kTurnNoise = 1e-6f;  // sin and cos of quarter turns in floats
    const bool mayHide = tint.a == 255 && ((std::fabs(t.b) < kTurnNoise && std::fabs(t.c) < kTurnNoise) ||
                                           (std::fabs(t.a) < kTurnNoise && std::fabs(t.d) < kTurnNoise));
    const auto& tiles = texture->tiles();
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const Texture::Tile& tile = tiles[static_cast<std::size_t>(r) * columns + c];
            if (!tile.texture) continue;  // nothing shows there
            const float a = std::max(px0, tile.content.minX()), b = std::min(px1, tile.content.maxX());
            const float top = std::max(py0, tile.content.minY()), bottom = std::min(py1, tile.content.maxY());
            if (!(b > a) || !(bottom > top)) continue;
            auto tu = [&](float px) { return tile.u0 + (px - tile.x) / tile.width * (tile.u1 - tile.u0); };
            auto tv = [&](float py) { return tile.v0 + (py - tile.y) / tile.height * (tile.v1 - tile.v0); };
            const RenderVertex corners[4] = {{t.apply({nodeX(a), nodeY(bottom)}), tint, tu(a), tv(bottom)},
                                             {t.apply({nodeX(b), nodeY(bottom)}), tint, tu(b), tv(bottom)},
                                             {t.apply({nodeX(a), nodeY(top)}), tint, tu(a), tv(top)},
                                             {t.apply({nodeX(b), nodeY(top)}), tint, tu(b), tv(top)}};
            const std::size_t before = vertexCount_;
            addQuad(tile.texture.get(), corners);
            if (vertexCount_ == before || !mayHide || tile.solid.size.width <= 0) continue;
            const float sa = std::max(a, tile.solid.minX()), sb = std::min(b, tile.solid.maxX());
            const float st = std::max(top, tile.solid.minY()), sd = std::min(bottom, tile.solid.maxY());
            if (!(sb > sa) || !(sd > st)) continue;
            const Vec2 p = t.apply({nodeX(sa), nodeY(sd)}), q = t.apply({nodeX(sb), nodeY(st)});
            solids_.push_back({static_cast<std::uint32_t>(before),
                               {std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(q.x - p.x), std::fabs(q.y - p.y)}});
        }
    }
}

namespace {

constexpr float kCoverSlack = 1e-3f;  // float noise between edges meant to meet

bool holds(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() - kCoverSlack && inner.maxX() <= outer.maxX() + kCoverSlack &&
           inner.minY() >= outer.minY() - kCoverSlack && inner.maxY() <= outer.maxY() + kCoverSlack;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() - kCoverSlack && b.minX() < a.maxX() - kCoverSlack &&
           a.minY() < b.maxY() - kCoverSlack && b.minY() < a.maxY() - kCoverSlack;
}

// What of `r` lies outside every cover, as rectangles: the part of a piece
// beside the first cover that overlaps it is cut into up to four pieces,
// each tried against the covers after that one. `out` holds at most
// `maxShown` of them (and `complete` says whether that is all). False when
// the search takes too long (then neither says anything).
bool uncovered(const Rect& r, const std::vector<Rect>& covers, std::vector<Rect>& out, std::size_t maxShown,
               bool& complete) {
    constexpr int kMaxCuts = 2048;
    struct Piece {
        Rect rect;
        std::size_t from;
    };
    thread_local std::vector<Piece> stack;
    stack.clear();
    out.clear();
    complete = true;
    stack.push_back({r, 0});
    int made = 0;
    while (!stack.empty()) {
        const Piece p = stack.back();
        stack.pop_back();
        if (p.rect.size.width <= kCoverSlack || p.rect.size.height <= kCoverSlack) continue;
        std::size_t k = p.from;
        while (k < covers.size() && !overlaps(covers[k], p.rect)) ++k;
        if (k == covers.size()) {
            if (out.size() < maxShown) out.push_back(p.rect);
            else complete = false;
            continue;
        }
        const Rect& c = covers[k];
        if (holds(c, p.rect)) continue;
        if (++made > kMaxCuts) return false;
        const float x0 = p.rect.minX(), x1 = p.rect.maxX(), y0 = p.rect.minY(), y1 = p.rect.maxY();
        const float cy0 = std::max(y0, c.minY()), cy1 = std::min(y1, c.maxY());
        if (c.minY() > y0) stack.push_back({{x0, y0, x1 - x0, c.minY() - y0}, k + 1});
        if (c.maxY() < y1) stack.push_back({{x0, c.maxY(), x1 - x0, y1 - c.maxY()}, k + 1});
        if (c.minX() > x0) stack.push_back({{x0, cy0, c.minX() - x0, cy1 - cy0}, k + 1});
        if (c.maxX() < x1) stack.push_back({{c.maxX(), cy0, x1 - c.maxX(), cy1 - cy0}, k + 1});
    }
    return true;
}

// Cuts off the sides of `box` that a cover spans from edge to edge.
void trimBy(Rect& box, const std::vector<Rect>& covers) {
    for (int pass = 0; pass < 2; ++pass) {
        for (const Rect& c : covers) {
            const float x0 = box.minX(), x1 = box.maxX(), y0 = box.minY(), y1 = box.maxY();
            if (x1 <= x0 || y1 <= y0) return;
            if (c.minX() <= x0 + kCoverSlack && c.maxX() >= x1 - kCoverSlack) {
                if (c.minY() <= y0 + kCoverSlack && c.maxY() > y0) box = {x0, c.maxY(), x1 - x0, y1 - c.maxY()};
                else if (c.maxY() >= y1 - kCoverSlack && c.minY() < y1) box = {x0, y0, x1 - x0, c.minY() - y0};
            } else if (c.minY() <= y0 + kCoverSlack && c.maxY() >= y1 - kCoverSlack) {
                if (c.minX() <= x0 + kCoverSlack && c.maxX() > x0) box = {c.maxX(), y0, x1 - c.maxX(), y1 - y0};
                else if (c.maxX() >= x1 - kCoverSlack && c.minX() < x1) box = {x0, y0, c.minX() - x0, y1 - y0};
            }
        }
    }
}

// Texture coordinate at `p` between positions p0 (t0) and p1 (t1).
float along(float p, float p0, float p1, float t0, float t1) { return t0 + (p - p0) / (p1 - p0) * (t1 - t0); }

}  // namespace

void RenderQueue::addCover(Rect box) {
    constexpr std::size_t kMaxCovers = 256;
    if (box.size.width <= 0 || box.size.height <= 0) return;
    // Tiles of one picture come side by side: a cover that meets another
    // along a whole edge joins it, so what straddles their seam is found covered.
    for (std::size_t i = 0; i < covers_.size();) {
        const Rect& c = covers_[i];
        const bool rowMates = c.minY() == box.minY() && c.maxY() == box.maxY() &&
                              (c.minX() == box.maxX() || c.maxX() == box.minX());
        const bool columnMates = c.minX() == box.minX() && c.maxX() == box.maxX() &&
                                 (c.minY() == box.maxY() || c.maxY() == box.minY());
        if (!rowMates && !columnMates) {
            ++i;
            continue;
        }
        const float x0 = std::min(c.minX(), box.minX()), y0 = std::min(c.minY(), box.minY());
        box = {x0, y0, std::max(c.maxX(), box.maxX()) - x0, std::max(c.maxY(), box.maxY()) - y0};
        covers_[i] = covers_.back();
        covers_.pop_back();
        i = 0;
    }
    if (covers_.size() < kMaxCovers) covers_.push_back(box);
}

void RenderQueue::hideCovered() {
    bool anyOpaque = !solids_.empty();
    for (const RenderBatch& b : batches_)
        anyOpaque = anyOpaque || (b.quads && !b.repeats && (!b.texture || b.texture->isOpaque()));
    if (!anyOpaque) return;

    // Walk back from the last quad, gathering covers; each quad gets what of
    // it shows: all of it (kept), nothing (dropped) or pieces.
    constexpr std::size_t kMaxPieces = 64;
    covers_.clear();
    pieces_.clear();
    fate_.assign(vertexCount_, {});  // by a quad's first vertex
    bool changed = false;
    std::size_t solid = solids_.size();
    for (std::size_t bi = batches_.size(); bi-- > 0;) {
        const RenderBatch& batch = batches_[bi];
        if (!batch.quads || batch.indexCount != (batch.vertexCount / 4) * 6) continue;
        const bool opaqueTexture = !batch.repeats && (!batch.texture || batch.texture->isOpaque());
        for (std::uint32_t q = batch.vertexCount / 4; q-- > 0;) {
            const std::uint32_t first = batch.firstVertex + 4 * q;
            const RenderVertex* v = vertices_.data() + first;
            // Its own opaque band, if it has one, hides only what came before it.
            const Rect* ownBand = nullptr;
            while (solid > 0 && solids_[solid - 1].vertex > first) --solid;
            if (solid > 0 && solids_[solid - 1].vertex == first) ownBand = &solids_[solid - 1].rect;

            // Only what is on screen needs covering.
            const Rect box = onScreenBox(v);
            if (box.size.width <= 0 || box.size.height <= 0) continue;
            // Upright (x runs v0 -> v1), or turned a quarter (x runs v0 -> v2).
            auto near = [](float a, float b) { return std::fabs(a - b) <= kCoverSlack; };
            const bool upright = near(v[0].position.x, v[2].position.x) && near(v[1].position.x, v[3].position.x) &&
                                 near(v[0].position.y, v[1].position.y) && near(v[2].position.y, v[3].position.y);
            const bool turned = near(v[0].position.x, v[1].position.x) && near(v[2].position.x, v[3].position.x) &&
                                near(v[0].position.y, v[2].position.y) && near(v[1].position.y, v[3].position.y);
            const bool axisAligned = upright || turned;
            // Cut into pieces only where texture and colour run along the axes.
            const bool plain = upright && !batch.repeats && v[0].u == v[2].u && v[1].u == v[3].u &&
                               v[0].v == v[1].v && v[2].v == v[3].v && v[0].color == v[1].color &&
                               v[0].color == v[2].color && v[0].color == v[3].color;
            if (!covers_.empty()) {
                Fate& fate = fate_[first];
                const std::size_t start = pieces_.size();
                thread_local std::vector<Rect> shows;
                bool complete = false;
                const bool known = uncovered(box, covers_, shows, plain ? kMaxPieces : 1, complete);
                if (known && complete && shows.empty()) {
                    fate.hidden = true;
                    changed = true;
                    continue;
                }
                double left = 0;
                for (const Rect& r : shows) left += static_cast<double>(r.size.width) * r.size.height;
                const double area = static_cast<double>(box.size.width) * box.size.height;
                // Pieces only when they save much: each costs four vertices.
                if (plain && known && complete && left < 0.9 * area) {
                    pieces_.insert(pieces_.end(), shows.begin(), shows.end());
                    fate.firstPiece = static_cast<std::uint32_t>(start);
                    fate.pieceCount = static_cast<std::uint32_t>(shows.size());
                    changed = true;
                } else if (plain) {
                    // Too many pieces: at least the sides a cover spans go.
                    Rect cut = box;
                    trimBy(cut, covers_);
                    if (cut.size.width <= 0 || cut.size.height <= 0) {
                        fate.hidden = true;
                        changed = true;
                        continue;
                    }
                    if (!(cut == box)) {
                        pieces_.push_back(cut);
                        fate.firstPiece = static_cast<std::uint32_t>(start);
                        fate.pieceCount = 1;
                        changed = true;
                    }
                }
            }
            const bool solidTint = (v[0].color.a & v[1].color.a & v[2].color.a & v[3].color.a) == 255;
            if (opaqueTexture && solidTint && axisAligned) addCover(box);
            else if (ownBand && ownBand->intersects(box)) addCover(ownBand->intersection(box));
        }
    }
    if (changed) rebuildWithFates();
}

void RenderQueue::rebuildWithFates() {
    thread_local std::vector<RenderVertex> vertices;
    thread_local std::vector<std::uint32_t> indices;
    thread_local std::vector<RenderBatch> batches;
    vertices.clear();
    indices.clear();
    batches.clear();
    // Room for all that may come out (every quad kept, plus the pieces), so
    // a scene's first frames do not grow the vectors piece by piece.
    vertices.reserve(vertexCount_ + 4 * pieces_.size());
    indices.reserve(indexCount_ + 6 * pieces_.size());
    batches.reserve(batches_.size());
    for (const RenderBatch& in : batches_) {
        RenderBatch out = in;
        out.firstVertex = static_cast<std::uint32_t>(vertices.size());
        out.firstIndex = static_cast<std::uint32_t>(indices.size());
        out.vertexCount = out.indexCount = 0;
        const bool byQuad = in.quads && in.indexCount == (in.vertexCount / 4) * 6;
        if (!byQuad) {
            vertices.insert(vertices.end(), vertices_.begin() + in.firstVertex,
                            vertices_.begin() + in.firstVertex + in.vertexCount);
            indices.insert(indices.end(), indices_.begin() + in.firstIndex,
                           indices_.begin() + in.firstIndex + in.indexCount);
            out.vertexCount = in.vertexCount;
            out.indexCount = in.indexCount;
            batches.push_back(out);
            continue;
        }
        auto emit = [&](const RenderVertex (&c)[4]) {
            const std::uint32_t base = out.vertexCount;
            vertices.insert(vertices.end(), c, c + 4);
            for (std::uint32_t k : {0u, 1u, 2u, 2u, 1u, 3u}) indices.push_back(base + k);
            out.vertexCount += 4;
            out.indexCount += 6;
        };
        for (std::uint32_t q = 0; q < in.vertexCount / 4; ++q) {
            const RenderVertex* v = vertices_.data() + in.firstVertex + 4 * q;
            const Fate& fate = fate_[in.firstVertex + 4 * q];
            if (fate.hidden) continue;
            if (fate.pieceCount == 0) {
                const RenderVertex c[4] = {v[0], v[1], v[2], v[3]};
                emit(c);
                continue;
            }
            // Axis-aligned: x runs v0 -> v1 with u, y runs v0 -> v2 with v.
            for (std::uint32_t k = 0; k < fate.pieceCount; ++k) {
                const Rect& r = pieces_[fate.firstPiece + k];
                const float xa = v[0].position.x, xb = v[1].position.x, ya = v[0].position.y, yb = v[2].position.y;
                const float ux0 = along(r.minX(), xa, xb, v[0].u, v[1].u), ux1 = along(r.maxX(), xa, xb, v[0].u, v[1].u);
                const float vy0 = along(r.minY(), ya, yb, v[0].v, v[2].v), vy1 = along(r.maxY(), ya, yb, v[0].v, v[2].v);
                const Rgba c = v[0].color;
                const RenderVertex piece[4] = {{{r.minX(), r.minY()}, c, ux0, vy0},
                                               {{r.maxX(), r.minY()}, c, ux1, vy0},
                                               {{r.minX(), r.maxY()}, c, ux0, vy1},
                                               {{r.maxX(), r.maxY()}, c, ux1, vy1}};
                emit(piece);
            }
        }
        batches.push_back(out);
    }
    vertices_.swap(vertices);
    indices_.swap(indices);
    batches_.swap(batches);
    vertexCount_ = vertexRoom_ = vertices_.size();
    indexCount_ = indexRoom_ = indices_.size();
    // Every index was written out above.
    ++changes_;
    quadRuns_.clear();
    for (const RenderBatch& batch : batches_)
        if (batch.quads && batch.indexCount > 0) quadRuns_.push_back({batch.firstIndex, batch.indexCount});
}

Rect RenderQueue::onScreenBox(const RenderVertex* v) const {
    const float minX = std::max(std::min({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x}), viewMinX_);
    const float maxX = std::min(std::max({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x}), viewMaxX_);
    const float minY = std::max(std::min({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y}), viewMinY_);
    const float maxY = std::min(std::max({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y}), viewMaxY_);
    return {minX, minY, maxX - minX, maxY - minY};
}

namespace {

// `top` at its alpha over `under`, as blending lays it.
std::uint8_t over(std::uint8_t top, std::uint8_t under, unsigned alpha) {
    return static_cast<std::uint8_t>((top * alpha + under * (255u - alpha) + 127u) / 255u);
}

}  // namespace

void RenderQueue::foldVeil() {
    veil_ = {0, 0, 0, 0};
    // Under the veil each pixel must be drawn once: the quads there are
    // checked pairwise, so only a short run of them is worth it.
    constexpr std::size_t kMaxUnder = 512;
    thread_local std::vector<Rect> under;
    under.clear();
    double covered = 0;
    for (std::size_t bi = 0; bi < batches_.size(); ++bi) {
        const RenderBatch& batch = batches_[bi];
        if (batch.vertexCount == 0) continue;
        // The veil: an upright colour quad over the whole view, first in its
        // batch (lines and dots drawn after it may share the batch).
        static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 2, 1, 3};
        if (!batch.texture && batch.vertexCount >= 4 && batch.indexCount >= 6 &&
            (batch.quads || std::equal(kQuad, kQuad + 6, indices_.data() + batch.firstIndex))) {
            const RenderVertex* v = vertices_.data() + batch.firstVertex;
            const Rgba c = v[0].color;
            const bool uniform = c == v[1].color && c == v[2].color && c == v[3].color;
            const bool upright = v[0].position.x == v[2].position.x && v[1].position.x == v[3].position.x &&
                                 v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y;
            const bool coversView =
                std::min(v[0].position.x, v[1].position.x) <= viewMinX_ &&
                std::max(v[0].position.x, v[1].position.x) >= viewMaxX_ &&
                std::min(v[0].position.y, v[2].position.y) <= viewMinY_ &&
                std::max(v[0].position.y, v[2].position.y) >= viewMaxY_;
            // What follows it in the batch must not reuse its corners.
            const std::uint32_t* rest = indices_.data() + batch.firstIndex + 6;
            const bool apart = batch.quads ||
                               std::all_of(rest, rest + (batch.indexCount - 6), [](std::uint32_t i) { return i >= 4; });
            if (uniform && upright && coversView && apart && c.a > 0 && c.a < 255) {
                // The clear colour then shows nowhere: it can hold what the veil adds.
                const double view =
                    (static_cast<double>(viewMaxX_) - viewMinX_) * (static_cast<double>(viewMaxY_) - viewMinY_);
                constexpr double kAreaNoise = 0.01;  // square points: no pixel's centre fits in a gap that small
                if (covered >= view - kAreaNoise) applyVeil(bi, c);
                return;
            }
        }
        if (!batch.quads || batch.repeats || batch.indexCount != (batch.vertexCount / 4) * 6) return;
        if (batch.texture && !batch.texture->isOpaque()) return;
        for (std::uint32_t q = 0; q < batch.vertexCount / 4; ++q) {
            const RenderVertex* v = vertices_.data() + batch.firstVertex + 4 * q;
            if ((v[0].color.a & v[1].color.a & v[2].color.a & v[3].color.a) != 255) return;
            const Rect box = onScreenBox(v);
            if (!(box.size.width > 0) || !(box.size.height > 0)) continue;  // off screen: draws nothing there is
            // Quads that meet along an edge share it exactly and draw its pixels once.
            for (const Rect& r : under)
                if (box.minX() < r.maxX() && r.minX() < box.maxX() && box.minY() < r.maxY() && r.minY() < box.maxY())
                    return;
            if (under.size() == kMaxUnder) return;
            under.push_back(box);
            covered += static_cast<double>(box.size.width) * box.size.height;
        }
    }
}

void RenderQueue::applyVeil(std::size_t veilBatch, Rgba veil) {
    // Under the veil a pixel shows (1 - a) of what is drawn there plus a of
    // the veil's colour: the first part is the quads dimmed, the second the
    // clear colour under them, and adding them draws each pixel in one pass.
    for (std::size_t bi = 0; bi < veilBatch; ++bi) {
        RenderBatch& batch = batches_[bi];
        batch.adds = true;
        for (std::uint32_t i = batch.firstVertex; i < batch.firstVertex + batch.vertexCount; ++i) {
            Rgba& c = vertices_[i].color;
            c.r = over(0, c.r, veil.a);
            c.g = over(0, c.g, veil.a);
            c.b = over(0, c.b, veil.a);
        }
    }
    // The veil is its batch's first quad: the batch starts after it.
    RenderBatch& batch = batches_[veilBatch];
    batch.firstVertex += 4;
    batch.vertexCount -= 4;
    batch.firstIndex += 6;
    batch.indexCount -= 6;
    ++changes_;
    // A batch of quads alone keeps its indices' pattern from its new start.
    if (!batch.quads) {
        for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) indices_[i] -= 4;
        forgetQuadRuns(batch.firstIndex, batch.indexCount);
    }
    veil_ = veil;
}

Rgba RenderQueue::clearColor(Rgba background) const {
    if (veil_.a == 0) return background;
    return {over(veil_.r, 0, veil_.a), over(veil_.g, 0, veil_.a), over(veil_.b, 0, veil_.a), background.a};
}

}  // namespace engine
