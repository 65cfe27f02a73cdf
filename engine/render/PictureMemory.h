#pragma once

#include <algorithm>
#include <cstddef>

namespace engine {

// The bytes of pictures a renderer holds now and the most it ever held, and
// how many pictures it has taken in, as the renderers count them alike for
// the benchmarks (a picture given new pixels is not taken in again).
struct PictureMemory {
    std::size_t bytes = 0;
    std::size_t peak = 0;
    std::size_t made = 0;
    void add(std::size_t n) {
        bytes += n;
        peak = std::max(peak, bytes);
        ++made;
    }
    void remove(std::size_t n) { bytes -= n; }
    void resetPeak() { peak = bytes; }
};

}  // namespace engine
