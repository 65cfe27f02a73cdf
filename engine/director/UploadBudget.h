#pragma once

#include <cstddef>

namespace engine {

// What one frame uploads of the pictures that wait: pieces of `pieceBytes`
// until `frameBytes` are sent, and no further piece once the next would
// likely end past `frameSeconds` of uploading (it is judged by the piece
// before it: an upload costs what the GPU, or the browser's GPU process, can
// take now). The first piece always goes, so that every frame moves a loading
// on. Times are seconds on any clock that only goes forward.
class UploadBudget {
public:
    UploadBudget(std::size_t frameBytes, std::size_t pieceBytes, double frameSeconds, double startSeconds);

    // The bytes to ask of the next piece; 0 once the frame has had its share.
    std::size_t nextPiece(double nowSeconds) const;
    // A piece sent, `bytes` long (0: nothing was waiting), done at `nowSeconds`.
    void spent(std::size_t bytes, double nowSeconds);
    std::size_t sentBytes() const { return sent_; }

private:
    std::size_t frameBytes_;
    std::size_t pieceBytes_;
    double frameSeconds_;
    double start_;
    double lastEnd_;
    double lastPiece_ = 0.0;  // how long the piece before took
    std::size_t sent_ = 0;
    bool done_ = false;
};

}  // namespace engine
