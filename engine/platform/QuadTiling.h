#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// Geometry ready for one draw call: pixel positions, colours and texture
// coordinates side by side, as SDL's geometry call takes them.
struct DrawGeometry {
    std::vector<float> xy;
    std::vector<Rgba> colors;
    std::vector<float> uv;
    std::vector<int> indices;

    void clear() { xy.clear(); colors.clear(); uv.clear(); indices.clear(); }
    std::size_t vertexCount() const { return colors.size(); }
    void addVertex(float x, float y, Rgba c, float u, float v);
};

// SDL draws texture coordinates in [0, 1] only, while a sprite whose texture
// rectangle is larger than its picture repeats the picture (tiled
// backgrounds). Each quad laid out as RenderQueue::addQuad does (indices
// a b c c b d, texture axes along the quad's edges) is cut into one quad per
// repeat of the picture with coordinates brought back into [0, 1]; other
// triangles get their coordinates clamped. `in` holds one batch.
void tileRepeatedTexture(const DrawGeometry& in, DrawGeometry& out);

// Whether any texture coordinate lies outside [0, 1].
bool needsTiling(const std::vector<float>& uv);

}  // namespace engine
