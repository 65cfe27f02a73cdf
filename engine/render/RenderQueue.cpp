#include "engine/render/RenderQueue.h"

#include <algorithm>

namespace engine {

void RenderQueue::clear() {
    vertexCount_ = 0;
    indexCount_ = 0;
    batches_.clear();
}

void RenderQueue::startBatch(Texture* texture) {
    batches_.push_back({texture, static_cast<std::uint32_t>(indexCount_), 0});
}

void RenderQueue::growVertices(std::size_t more) {
    vertices_.resize(std::max({vertexCount_ + more, vertices_.size() * 2, std::size_t{64}}));
}

void RenderQueue::growIndices(std::size_t more) {
    indices_.resize(std::max({indexCount_ + more, indices_.size() * 2, std::size_t{96}}));
}

RenderVertex* RenderQueue::appendQuadSlow(Texture* texture) {
    RenderBatch& batch = batchFor(texture);
    const auto base = static_cast<std::uint32_t>(vertexCount_);
    RenderVertex* corners = takeVertices(4);
    writeQuadIndices(takeIndices(6), base);
    batch.indexCount += 6;
    return corners;
}

void RenderQueue::addQuad(Texture* texture, const RenderVertex (&corners)[4]) {
    std::copy(corners, corners + 4, appendQuad(texture));
}

void RenderQueue::addTriangles(Texture* texture, const RenderVertex* vertices, std::size_t vertexCount,
                               const std::uint32_t* indices, std::size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    RenderBatch& batch = batchFor(texture);
    const auto base = static_cast<std::uint32_t>(vertexCount_);
    std::copy(vertices, vertices + vertexCount, takeVertices(vertexCount));
    std::uint32_t* out = takeIndices(indexCount);
    for (std::size_t i = 0; i < indexCount; ++i) out[i] = base + indices[i];
    batch.indexCount += static_cast<std::uint32_t>(indexCount);
}

}  // namespace engine
