#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/SdlRenderer.h"

// A frame read back from the GL renderer, probed at chosen pixels. Edges differ
// slightly between GL drivers, so colours are compared with a tolerance and
// probes sit away from edges.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    static Frame read(engine::Renderer& renderer) {
        Frame f;
        EXPECT_TRUE(renderer.readPixels(f.width, f.height, f.rgba));
        return f;
    }
    engine::Rgba at(int x, int y) const {  // y counts rows from the top
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

inline ::testing::AssertionResult colorNear(const Frame& f, int x, int y, engine::Rgb want, int tolerance = 6) {
    engine::Rgba got = f.at(x, y);
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(got.r) << ", "
                                         << int(got.g) << ", " << int(got.b) << "), expected (" << int(want.r)
                                         << ", " << int(want.g) << ", " << int(want.b) << ") +- " << tolerance;
}

// Solid-colour picture of w x h pixels; `fill(x, y)` gives each pixel (rows from the top).
template <class Fill>
std::vector<std::uint8_t> picture(int w, int h, Fill fill) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Rgba c = fill(x, y);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
        }
    return px;
}

// The offscreen GL renderer, or a failed test saying why there is none.
inline std::unique_ptr<engine::SdlRenderer> offscreenRenderer(int w, int h) {
    auto r = engine::SdlRenderer::createOffscreen(w, h);
    EXPECT_TRUE(r) << "no offscreen OpenGL renderer: these tests need SDL_VIDEODRIVER=offscreen with Mesa's EGL "
                      "(packages libegl1 libegl-mesa0 libgl1-mesa-dri)";
    return r;
}
