#pragma once

#include <cstddef>
#include <deque>
#include <functional>

namespace engine {

// Which pictures the page's decoder is asked for now. Every picture it hands
// back goes straight into the game's heap, and a web page's heap never gives
// memory back: asked for a map's hundred MiB at once, the decoder ran far
// ahead of the uploads and left the heap that large for good. So a picture
// is sent only while the decoded bytes not yet uploaded, with those of the
// pictures already sent, stay within the line; one larger than the room left
// goes alone once nothing else is out and the uploads (which go on every
// frame) have brought what is held under the line.
class DecodeAhead {
public:
    using Start = std::function<void()>;

    // `bytes`: its decoded size as its file says (0 when unknown).
    void ask(std::size_t bytes, Start start);
    // Starts the ones that now fit, in the order asked. `heldBytes`: decoded
    // and not yet uploaded; `limit` 0: no line.
    void pump(std::size_t heldBytes, std::size_t limit);
    // One sent came back (its bytes are among the held ones from now on).
    void cameBack(std::size_t bytes);

    std::size_t waiting() const { return asked_.size(); }
    std::size_t out() const { return out_; }

private:
    struct Asked {
        std::size_t bytes;
        Start start;
    };
    std::deque<Asked> asked_;
    std::size_t out_ = 0;
    std::size_t outBytes_ = 0;
};

// How many bytes of decoded rows a run of the frames takes into the heap now,
// where the rows wait outside it until taken: none once the pictures' bytes
// held there (not yet uploaded, being cut or coming in) reach the line, else
// a run's share at most, and no more than the room left. `line` 0: no line.
std::size_t rowIntakeBytes(std::size_t heldBytes, std::size_t line, std::size_t perRun);

// Twice the widest picture of the game: a picture said to be larger is refused.
constexpr std::size_t kLargestPictureSide = 8192;

// The decoded size (width x height x 4) a PNG file's header names; 0 for
// anything else, a header cut short or a side past kLargestPictureSide.
std::size_t pngDecodedBytes(const unsigned char* head, std::size_t size);

}  // namespace engine
