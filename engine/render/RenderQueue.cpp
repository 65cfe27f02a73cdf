#include "engine/render/RenderQueue.h"

namespace engine {

void RenderQueue::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

RenderBatch& RenderQueue::batchFor(Texture* texture) {
    if (batches_.empty() || batches_.back().texture != texture) {
        batches_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), 0});
    }
    return batches_.back();
}

void RenderQueue::addQuad(Texture* texture, const RenderVertex (&corners)[4]) {
    RenderBatch& batch = batchFor(texture);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    const std::uint32_t quad[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
    indices_.insert(indices_.end(), quad, quad + 6);
    batch.indexCount += 6;
}

void RenderQueue::addTriangles(Texture* texture, const RenderVertex* vertices, std::size_t vertexCount,
                               const std::uint32_t* indices, std::size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    RenderBatch& batch = batchFor(texture);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    batch.indexCount += static_cast<std::uint32_t>(indexCount);
}

}  // namespace engine
