/*
 * Decides, piece by piece, how much a frame may still upload: the caller asks nextPiece(), sends
 * that much and reports it through spent(), whose timing shapes the next answer.
 */
#include "engine/director/UploadBudget.h"

#include <algorithm>

namespace engine {

UploadBudget::UploadBudget(std::size_t frameBytes, std::size_t pieceBytes, double frameSeconds, double startSeconds)
    : frameBytes_(frameBytes),
      pieceBytes_(std::max<std::size_t>(1, pieceBytes)),
      frameSeconds_(frameSeconds),
      start_(startSeconds),
      lastEnd_(startSeconds) {}

std::size_t UploadBudget::nextPiece(double nowSeconds) const {
    if (done_ || sent_ >= frameBytes_) return 0;
    // With a 4 ms limit, 3 ms gone and a last piece of 2 ms, 5 exceeds 4 and the frame stops.
    if (sent_ > 0 && (nowSeconds - start_) + lastPiece_ > frameSeconds_) return 0;
    return std::min(pieceBytes_, frameBytes_ - sent_);
}

void UploadBudget::spent(std::size_t bytes, double nowSeconds) {
    if (bytes == 0) {
        done_ = true;  // nothing waits: no piece is asked for again this frame
        return;
    }
    sent_ += bytes;
    lastPiece_ = std::max(0.0, nowSeconds - lastEnd_);
    lastEnd_ = nowSeconds;
}

}  // namespace engine
