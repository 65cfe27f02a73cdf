#pragma once

#include <cstddef>
#include <string>

namespace engine {

// What the page's heap held of pictures when it last reached a new high (a
// web page's heap never gives back what it once held, so its high is what
// the page keeps for good). Checked after each frame and each decoded row
// taken in; noted each time the high passes the last note by a step.
class HeapPeak {
public:
    void check();
    // The last note, as JSON: the heap's high and when (the page's clock,
    // ms), its bytes in use then, and of them the pictures' bytes waiting
    // for upload, being cut into tiles, coming in from the decoder, and the
    // images kept for pixel reads; and the pictures decoded on the main
    // thread so far (by frames that could not wait).
    const std::string& report() const { return report_; }

private:
    std::size_t noted_ = 0;
    std::string report_ = "{}";
};

HeapPeak& heapPeak();

}  // namespace engine
