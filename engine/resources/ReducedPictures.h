#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/Image.h"

namespace engine {

// A picture that is never drawn larger than a share of its size needs no more
// than about that share of its pixels a side. It is asked for by a name of its
// own, "file.png@6/16" (six sixteenths a side), which the texture cache
// decodes to that size, holds apart from the full picture, and lays out at the
// full picture's size in points.
struct PictureName {
    std::string file;         // the picture's file, as the game names it
    int sixteenths = kWhole;  // of its pixels kept a side, 1-16

    static constexpr int kWhole = 16;
    bool reduced() const { return sixteenths < kWhole; }
    // The name as the cache takes it (the plain file when nothing is cut).
    std::string name() const;
    // A plain name or a reduced one; a suffix out of range is part of the file's name.
    static PictureName parse(const std::string& name);
};

// The name of `file` drawn at most at `scale` (rounded up to sixteenths; the
// plain file from a scale of 1 or more, or one that is not a number).
std::string pictureDrawnAt(const std::string& file, float scale);

// A side of `side` pixels kept to `sixteenths` of it, rounded up (at least 1).
int reducedSide(int side, int sixteenths);

// Makes a picture smaller as its rows come from the top (a decoder's), so
// the full picture is never held: each new pixel is the mean of the old
// pixels it covers, partly covered ones counted by the share covered (a box
// filter of any ratio). Colours are weighted by their alpha, so the clear
// pixels around an animal give its edge no dark fringe; where nothing shows
// at all, the colours are averaged as they are.
class RowReducer {
public:
    // To width x height from fromWidth x fromHeight; each side no larger.
    RowReducer(int fromWidth, int fromHeight, int width, int height);

    bool done() const { return rowsIn_ >= fromHeight_; }
    // The next source row, fromWidth x 4 bytes of straight-alpha RGBA.
    void addRow(const std::uint8_t* rgba);
    // Once done: the smaller picture (moved out).
    ImagePixels take() { return std::move(out_); }

private:
    // Each new pixel's sums, 8 floats: r, g, b times alpha, alpha; r, g, b
    // as they are, and the weight.
    void finishRow(int row, const std::vector<float>& sums);

    int fromWidth_, fromHeight_;
    ImagePixels out_;
    // For each source column: the first new column it falls in and the share
    // of it that does (the rest falls in the next one).
    std::vector<int> column_;
    std::vector<float> share_;
    float rowSpan_;  // source rows a new row covers
    int rowsIn_ = 0;
    int current_ = 0;  // the new row the next source row starts in
    std::vector<float> now_, next_;  // the new row being summed and the one after
    std::vector<float> across_;      // a source row's sums by new column, one spare
};

// The whole picture reduced at once.
ImagePixels reducePicture(const ImagePixels& from, int width, int height);

}  // namespace engine
