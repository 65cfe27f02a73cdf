#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// One decoded picture: RGBA, 4 bytes a pixel, rows from the top.
struct VideoFrame {
    int width = 0;
    int height = 0;
    double pts = 0.0;  // seconds from the start of the stream
    std::vector<std::uint8_t> rgba;
};

}  // namespace engine
