#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

// Reads a PNG file a row at a time as RGBA (8 bits a channel, straight
// alpha, rows from the top), so a big picture can be cut into tiles as it
// decodes instead of being held whole, and a whole one is decoded straight
// into its own pixels. Interlaced files, whose rows do not come in order, are
// not read here (open says no): the caller decodes those as before.
class PngRows {
public:
    PngRows() = default;
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // Whether the file is a PNG this reader takes; its size is known then.
    bool open(const std::string& fullPath);
    int width() const { return width_; }
    int height() const { return height_; }
    // The next row's width x 4 bytes; false when the file is broken there.
    bool readRow(std::uint8_t* rgba);
    // Every row into `rgba` (sized to the whole picture); false as readRow.
    bool readAll(std::vector<std::uint8_t>& rgba);
    // Why the file could not be read, once open or readRow said no.
    const std::string& error() const { return error_; }

private:
    std::FILE* file_ = nullptr;
    void* png_ = nullptr;   // libpng's read state
    void* info_ = nullptr;  // and its picture info
    int width_ = 0, height_ = 0, rowsRead_ = 0;
    std::string error_;
    char message_[128] = {};  // where libpng writes its own
};

}  // namespace engine
