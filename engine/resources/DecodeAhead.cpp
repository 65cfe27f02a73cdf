#include "engine/resources/DecodeAhead.h"

#include <cstring>

namespace engine {

void DecodeAhead::ask(std::size_t bytes, Start start) { asked_.push_back({bytes, std::move(start)}); }

void DecodeAhead::pump(std::size_t heldBytes, std::size_t limit) {
    while (!asked_.empty()) {
        const std::size_t next = asked_.front().bytes;
        const bool fits = limit == 0 || heldBytes + outBytes_ + next <= limit;
        // One larger than the room left goes alone, once the uploads have
        // brought what is held under the line.
        if (!fits && (out_ > 0 || heldBytes >= limit)) return;
        Asked a = std::move(asked_.front());
        asked_.pop_front();
        ++out_;
        outBytes_ += a.bytes;
        a.start();
    }
}

void DecodeAhead::cameBack(std::size_t bytes) {
    if (out_ > 0) --out_;
    outBytes_ -= bytes < outBytes_ ? bytes : outBytes_;
}

std::size_t rowIntakeBytes(std::size_t heldBytes, std::size_t line, std::size_t perRun) {
    if (line == 0) return perRun;
    if (heldBytes >= line) return 0;
    return perRun < line - heldBytes ? perRun : line - heldBytes;
}

std::size_t pngDecodedBytes(const unsigned char* head, std::size_t size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 24 || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return 0;
    const auto be32 = [&](std::size_t at) {
        return (std::size_t{head[at]} << 24) | (std::size_t{head[at + 1]} << 16) | (std::size_t{head[at + 2]} << 8) |
               std::size_t{head[at + 3]};
    };
    // A side larger than any picture may have (whose bytes might not even
    // fit a web page's size_t) is unknown, not a wrapped-round guess.
    const std::size_t width = be32(16), height = be32(20);
    if (width > kLargestPictureSide || height > kLargestPictureSide) return 0;
    return width * height * 4;
}

}  // namespace engine
