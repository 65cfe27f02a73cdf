#include "engine/render/RenderQueue.h"

#include <algorithm>

namespace engine {

void RenderQueue::clear() {
    vertexCount_ = 0;
    indexCount_ = 0;
    batches_.clear();
}

void RenderQueue::startBatch(Texture* texture) {
    RenderBatch batch;
    batch.texture = texture;
    batch.firstIndex = static_cast<std::uint32_t>(indexCount_);
    batch.firstVertex = static_cast<std::uint32_t>(vertexCount_);
    batches_.push_back(batch);
}

void RenderQueue::growVertices(std::size_t more) {
    vertices_.resize(std::max({vertexCount_ + more, vertices_.size() * 2, std::size_t{64}}));
}

void RenderQueue::growIndices(std::size_t more) {
    indices_.resize(std::max({indexCount_ + more, indices_.size() * 2, std::size_t{96}}));
}

RenderVertex* RenderQueue::appendQuadSlow(Texture* texture) {
    RenderBatch& batch = batchFor(texture);
    RenderVertex* corners = takeVertices(4);
    writeQuadIndices(takeIndices(6), batch.vertexCount);
    batch.indexCount += 6;
    batch.vertexCount += 4;
    return corners;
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
    const std::uint32_t base = batch.vertexCount;
    std::copy(vertices, vertices + vertexCount, takeVertices(vertexCount));
    std::uint32_t* out = takeIndices(indexCount);
    for (std::size_t i = 0; i < indexCount; ++i) out[i] = base + indices[i];
    batch.indexCount += static_cast<std::uint32_t>(indexCount);
    batch.vertexCount += static_cast<std::uint32_t>(vertexCount);
    if (texture && repeats) batch.repeats = true;
}

}  // namespace engine
