/*
 * Decodes a PNG through libpng one row at a time into 8-bit RGBA. open comes first: it checks the
 * signature, sets up libpng's state and learns the size. After that readRow hands out rows in
 * order and readAll loops over it, both moving along rowsRead_. A row that fails leaves its reason
 * in error_, and readRow refuses from then on.
 */
#include "engine/resources/PngRows.h"

#include <csetjmp>

#include <png.h>

namespace engine {

namespace {

// libpng reports a fault by jumping back to the setjmp of the call that met
// it: each call is wrapped in a function of plain values alone, so no C++
// object's destructor is skipped.
void onError(png_structp png, png_const_charp message) {
    // 128 is the size of message_, which open passes as the error pointer; change the two
    // together.
    std::snprintf(static_cast<char*>(png_get_error_ptr(png)), 128, "%s", message);
    // libpng requires that an error handler does not return to it.
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}  // a file it can still read

bool readHeader(png_structp png, png_infop info, std::FILE* file, int* width, int* height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_read_info(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) return false;
    const png_byte type = png_get_color_type(png, info);
    // Everything as 8-bit RGBA, as the rest of the game holds pixels.
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Only for pictures with no alpha from either source: plain RGB grows from 3 to 4 bytes a
    // pixel, opaque.
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    // readRow's buffer holds width x 4 bytes, so any other row size is refused here: 100 pixels
    // must give 400.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(png_get_image_width(png, info)) * 4) return false;
    *width = static_cast<int>(png_get_image_width(png, info));
    *height = static_cast<int>(png_get_image_height(png, info));
    return true;
}

// The jump target dies with the function that called setjmp, so each row sets its own.
bool readOneRow(png_structp png, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_row(png, row, nullptr);
    return true;
}

}  // namespace

PngRows::~PngRows() {
    auto* png = static_cast<png_structp>(png_);
    auto* info = static_cast<png_infop>(info_);
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file_) std::fclose(file_);
}

bool PngRows::open(const std::string& fullPath) {
    if (png_ || file_) return false;  // one file a reader
    file_ = std::fopen(fullPath.c_str(), "rb");
    if (!file_) {
        error_ = "cannot open the file";
        return false;
    }
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, file_) != sizeof signature || png_sig_cmp(signature, 0, 8)) {
        error_ = "not a PNG";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, message_, onError, onWarning);
    if (!png) return false;
    png_ = png;
    png_infop info = png_create_info_struct(png);
    if (!info) return false;
    info_ = info;
    // The signature bytes are already consumed, so libpng must not look for them again.
    png_set_sig_bytes(png, 8);
    int width = 0, height = 0;
    if (!readHeader(png, info, file_, &width, &height)) {
        // An empty message_ means readHeader refused the file itself, without a libpng error.
        error_ = message_[0] ? message_ : "interlaced or of an unusual layout";
        return false;
    }
    width_ = width;
    height_ = height;
    return width_ > 0 && height_ > 0;
}

bool PngRows::readRow(std::uint8_t* rgba) {
    if (!png_ || rowsRead_ >= height_ || !error_.empty()) return false;
    if (!readOneRow(static_cast<png_structp>(png_), rgba)) {
        error_ = message_[0] ? message_ : "broken";
        return false;
    }
    ++rowsRead_;
    return true;
}

bool PngRows::readAll(std::vector<std::uint8_t>& rgba) {
    // Widened before multiplying, since a large picture's byte count can pass the range of int.
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    rgba.resize(rowBytes * height_);
    for (int y = rowsRead_; y < height_; ++y)
        if (!readRow(rgba.data() + y * rowBytes)) return false;
    return png_ != nullptr;
}

}  // namespace engine
