#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/resources/Image.h"

namespace engine {

// Decodes picture files in a web page's own decoder, away from the page's
// frames (the desktop decodes on the texture cache's worker thread instead).
// Pictures come back in the order they were asked for; `done` runs on the main
// thread (through TaskQueue::main()), with no pixels when the file cannot be
// read or decoded.
class PictureDecoder {
public:
    using Done = std::function<void(std::optional<ImagePixels>)>;

    static PictureDecoder& shared();
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    void decode(const std::string& fullPath, Done done);

private:
    PictureDecoder();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
