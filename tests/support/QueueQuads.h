#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

// Render queues built by hand for the queue's own tests.

// A 2 x 2 picture whose every pixel has this alpha (255: opaque).
inline engine::RefPtr<engine::Texture> pictureOf(std::uint8_t alpha, const char* name) {
    return engine::Texture::createWithPixels(name, 2, 2, std::vector<std::uint8_t>(16, alpha), 1.0f);
}

// Corners of `r` in addQuad's order, the whole picture over it.
inline void quad(engine::RenderQueue& q, engine::Texture* t, engine::Rect r, engine::Rgba tint = {255, 255, 255, 255}) {
    const engine::RenderVertex c[4] = {{{r.minX(), r.minY()}, tint, 0, 1},
                                       {{r.maxX(), r.minY()}, tint, 1, 1},
                                       {{r.minX(), r.maxY()}, tint, 0, 0},
                                       {{r.maxX(), r.maxY()}, tint, 1, 0}};
    q.addQuad(t, c);
}
