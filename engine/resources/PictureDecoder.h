#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/PictureTiles.h"
#include "engine/resources/Image.h"

namespace engine {

// Decodes picture files in a web page's own decoder, away from the page's
// frames (the desktop decodes on the texture cache's worker thread instead).
// Pictures come back in the order they were asked for; `done` runs on the main
// thread (through TaskQueue::main()), with no picture when the file cannot be
// read or decoded.
class PictureDecoder {
public:
    // A picture whole, or only its tiles when the caller asked for it to be
    // cut as its rows came in (then it is never whole in the game's memory).
    struct Picture {
        ImagePixels whole;
        std::optional<TiledPixels> tiles;
    };
    using Done = std::function<void(std::optional<Picture>)>;
    // Asked once its size is known: how its rows are taken in (none: nobody
    // waits for it any more, and its rows are dropped as they come).
    enum class Rows { Whole, Cut, None };
    using TakeRows = std::function<Rows(int width, int height)>;
    // A picture cut as its rows come: rows of tiles [first, end) are cut, and
    // their tiles' pixels may be taken now (uploaded before the rest come).
    using TilesCut = std::function<void(TiledPixels& tiles, int first, int end)>;

    static PictureDecoder& shared();
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    void decode(const std::string& fullPath, Done done, TakeRows takeRows = {}, TilesCut tilesCut = {});
    // Takes in now every row of this picture the page's decoder has sent, for
    // a frame that cannot wait for it: true when the picture is complete
    // (its `done` has run), false when some of it is still to come.
    bool finishNow(const std::string& fullPath);
    // The decoded bytes of the pictures on their way into the game's memory.
    std::size_t receivingBytes() const;

private:
    PictureDecoder();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
