/*
 * Cuts pictures down to a number of sixteenths a side and builds and reads the names that ask for
 * it. pictureDrawnAt() turns a drawing scale into such a name, PictureName::parse() takes it apart
 * again, and reducedSide() gives the pixel size that goes with it. RowReducer does the averaging:
 * each source row is summed across into new columns, then shared between the new row being summed
 * and the one after. reducePicture() feeds it a picture already in memory.
 */
#include "engine/resources/ReducedPictures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr const char* kMark = "@";
constexpr const char* kOfWhole = "/16";
// Four floats that add and multiply together (SIMD where the compiler has it).
typedef float Four __attribute__((vector_size(16)));
}  // namespace

std::string PictureName::name() const {
    if (!reduced()) return file;
    return file + kMark + std::to_string(sixteenths) + kOfWhole;
}

PictureName PictureName::parse(const std::string& name) {
    const std::size_t at = name.rfind(kMark);
    const std::string ofWhole = kOfWhole;
    // The length test leaves room for at least one digit and keeps the unsigned lengths below from
    // wrapping. In "a.png@6/16" the mark is at 5 and the size is 10, just enough.
    if (at == std::string::npos || name.size() < at + 2 + ofWhole.size() ||
        name.compare(name.size() - ofWhole.size(), ofWhole.size(), ofWhole) != 0)
        return {name, kWhole};
    const std::string digits = name.substr(at + 1, name.size() - ofWhole.size() - at - 1);
    if (digits.empty() || digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return {name, kWhole};
    const int n = std::stoi(digits);
    // A leading zero is refused, so each reduced picture has one spelling: "@06/16" stays part of
    // a file's name.
    if (n < 1 || n >= kWhole || digits[0] == '0') return {name, kWhole};
    return {name.substr(0, at), n};
}

std::string pictureDrawnAt(const std::string& file, float scale) {
    if (!(scale > 0.0f) || scale >= 1.0f) return file;
    // The small subtraction stops a rounding error from costing a whole step: 6.00001 sixteenths
    // stays 6. A scale of 0.3 gives 4.8, so 5; 0.97 gives 16, which name() writes as the plain
    // file.
    const int n = std::clamp(static_cast<int>(std::ceil(scale * PictureName::kWhole - 1e-4f)), 1, PictureName::kWhole);
    return PictureName{file, n}.name();
}

int reducedSide(int side, int sixteenths) {
    if (side <= 0) return side;
    // 100 pixels at 6 sixteenths are 37.5, so 38.
    return std::max(1, (side * sixteenths + PictureName::kWhole - 1) / PictureName::kWhole);
}

RowReducer::RowReducer(int fromWidth, int fromHeight, int width, int height)
    : fromWidth_(std::max(0, fromWidth)), fromHeight_(std::max(0, fromHeight)) {
    // A source with any pixels keeps at least one a side, and no side grows, so a span is never
    // below 1 and a source pixel touches at most two new columns.
    width = std::clamp(width, fromWidth_ > 0 ? 1 : 0, fromWidth_);
    height = std::clamp(height, fromHeight_ > 0 ? 1 : 0, fromHeight_);
    out_ = {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    const double columnSpan = width > 0 ? static_cast<double>(fromWidth_) / width : 1.0;
    rowSpan_ = height > 0 ? static_cast<float>(static_cast<double>(fromHeight_) / height) : 1.0f;
    column_.resize(static_cast<std::size_t>(fromWidth_));
    share_.resize(static_cast<std::size_t>(fromWidth_));
    for (int x = 0; x < fromWidth_; ++x) {
        const int i = std::min(width - 1, static_cast<int>(x / columnSpan));
        column_[x] = i;
        // From 10 columns to 4 the span is 2.5: source column 2 gives 0.5 to new column 0 and the
        // rest to column 1. The last column takes its pixels whole, so rounding loses nothing at
        // the edge.
        share_[x] = i == width - 1 ? 1.0f : static_cast<float>(std::clamp((i + 1) * columnSpan - x, 0.0, 1.0));
    }
    for (std::vector<float>* sums : {&now_, &next_}) sums->assign(static_cast<std::size_t>(width) * 8, 0.0f);
    across_.assign(static_cast<std::size_t>(width + 1) * 8, 0.0f);
}

void RowReducer::addRow(const std::uint8_t* rgba) {
    if (done() || out_.width == 0) {
        // Still counted, so a loop that waits for done() ends even when there is no width.
        ++rowsIn_;
        return;
    }
    // Across first: the row's share of each new column, once, summed in
    // registers while the column stays the same (it moves on by one at most).
    float* __restrict sums = across_.data();
    const int* __restrict columns = column_.data();
    const float* __restrict shares = share_.data();
    Four weighted{}, plain{}, weightedAfter{}, plainAfter{};
    int column = 0;
    auto store = [&](int at, Four w, Four q) {
        std::memcpy(sums + static_cast<std::size_t>(at) * 8, &w, sizeof w);
        std::memcpy(sums + static_cast<std::size_t>(at) * 8 + 4, &q, sizeof q);
    };
    for (int x = 0; x < fromWidth_; ++x) {
        if (columns[x] != column) {
            store(column, weighted, plain);
            // What spilled over from the column just stored is the start of the next one.
            weighted = weightedAfter;
            plain = plainAfter;
            weightedAfter = Four{};
            plainAfter = Four{};
            column = columns[x];
        }
        const std::uint8_t* p = rgba + static_cast<std::size_t>(x) * 4;
        const Four colour = {float(p[0]), float(p[1]), float(p[2]), 1.0f};
        const Four alpha = {float(p[3]), float(p[3]), float(p[3]), float(p[3])};
        const Four bySelf = colour;           // r, g, b, 1
        const Four byAlpha = colour * alpha;  // r, g, b times alpha, alpha
        const float share = shares[x], rest = 1.0f - share;
        weighted += share * byAlpha;
        plain += share * bySelf;
        weightedAfter += rest * byAlpha;  // past the last column: left out
        plainAfter += rest * bySelf;
    }
    store(column, weighted, plain);
    const int y = rowsIn_;
    const int row = std::min(out_.height - 1, static_cast<int>(y / static_cast<double>(rowSpan_)));
    while (current_ < row) {
        finishRow(current_, now_);
        std::swap(now_, next_);
        std::fill(next_.begin(), next_.end(), 0.0f);
        ++current_;
    }
    // From 5 rows to 2 the span is 2.5: source row 2 is split in halves between new rows 0 and 1,
    // and source row 3 makes the loop above write out row 0.
    const float inThis =
        row == out_.height - 1 ? 1.0f
                               : static_cast<float>(std::clamp((row + 1) * static_cast<double>(rowSpan_) - y, 0.0, 1.0));
    const float inNext = 1.0f - inThis;
    const std::size_t n = static_cast<std::size_t>(out_.width) * 8;
    float* __restrict now = now_.data();
    float* __restrict next = next_.data();
    auto addShare = [n, sums](float* __restrict into, float share) {
        for (std::size_t k = 0; k < n; k += 4) {
            Four to, from;
            std::memcpy(&to, into + k, sizeof to);
            std::memcpy(&from, sums + k, sizeof from);
            to += share * from;
            std::memcpy(into + k, &to, sizeof to);
        }
    };
    addShare(now, inThis);
    if (inNext > 0.0f) addShare(next, inNext);
    ++rowsIn_;
    if (done()) {
        // A new row is otherwise written when a later one begins; nothing follows the last, so it
        // is written here.
        finishRow(current_, now_);
        if (current_ + 1 < out_.height) finishRow(current_ + 1, next_);
    }
}

void RowReducer::finishRow(int row, const std::vector<float>& sums) {
    std::uint8_t* out = out_.rgba.data() + static_cast<std::size_t>(row) * out_.width * 4;
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    for (int i = 0; i < out_.width; ++i) {
        const float* pm = &sums[static_cast<std::size_t>(i) * 8];
        const float* plain = pm + 4;
        const float weight = plain[3];
        if (weight <= 0.0f) continue;
        const float alpha = pm[3];
        // One opaque red pixel and one clear black pixel, equally covered, give red 65025 / 255 =
        // 255 and alpha 255 / 2 = 127.5, stored as 128: the edge stays pure red and only its alpha
        // halves.
        const float* colour = alpha > 0.0f ? pm : plain;
        const float by = 1.0f / (alpha > 0.0f ? alpha : weight);
        for (int c = 0; c < 3; ++c) out[i * 4 + c] = byte(colour[c] * by);
        out[i * 4 + 3] = byte(alpha / weight);
    }
}

ImagePixels reducePicture(const ImagePixels& from, int width, int height) {
    RowReducer reducer(from.width, from.height, width, height);
    const std::size_t rowBytes = static_cast<std::size_t>(from.width) * 4;
    // Too few bytes for the stated size give an empty picture instead of a read past the end.
    if (from.rgba.size() < rowBytes * from.height) return {};
    for (int y = 0; y < from.height; ++y) reducer.addRow(from.rgba.data() + rowBytes * y);
    return reducer.take();
}

}  // namespace engine
