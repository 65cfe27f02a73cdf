#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TaskQueue.h"
#include "engine/render/PictureTiles.h"
#include "engine/render/Texture.h"
#include "engine/resources/Image.h"
#include "engine/resources/TileCuts.h"

namespace engine {

// Pictures by full path, shared by every sprite. Size in points = pixels /
// the content scale (set by the director). Main thread, except for the decoding
// of asynchronous loads, which runs on the cache's own worker thread. Every
// picture is decoded once: a picture asked for now while the worker has it
// is taken from the worker, not decoded a second time. A big picture is cut
// into tiles on the same thread that decodes it (see PictureTiles.h); in a
// web page, whose decoder hands back whole pictures, a few bands a frame, and
// the picture's load ends only with its last band.
class TextureCache {
public:
    static TextureCache& shared();

    // What a load keeps: the texture, or also an image of the same decode
    // for pixel reads (hit tests), which Image::create then hands out.
    enum class Keep { Texture, TextureAndImage };

    // Loads now, or returns the cached texture; null (logged as a missing
    // resource) when the picture is absent or unreadable. A reduced name
    // ("file.png@6/16", see ReducedPictures.h) is a picture of its own,
    // decoded to that size and laid out at the file's. A picture on its
    // way from the worker is waited for (or taken off its list and decoded here).
    Texture* addImage(const std::string& name);
    // Decodes on the worker and adds to the cache on the main thread (through
    // TaskQueue::main()); `done` is called there with the texture or null.
    // A picture already cached or already being loaded is not loaded again.
    void addImageAsync(const std::string& name, std::function<void(Texture*)> done = {},
                       Keep keep = Keep::Texture);
    // The image kept by a load that asked for it, or null.
    Image* keptImage(const std::string& name);
    // The cached texture for a name, or null; loads nothing.
    Texture* find(const std::string& name);
    // Whether a name (reduced or not) names a file that is there.
    static bool exists(const std::string& name);
    // Waits for every asynchronous load and adds it to the cache now, with its
    // callbacks (headless runs: the same frames whatever the worker's speed).
    void finishLoads();

    // Pixels per point of the textures made from now on; ignored unless > 0.
    void setContentScale(float scale);
    float contentScale() const { return contentScale_; }

    // Drops the textures (and kept images) that only the cache holds.
    void removeUnused();
    // Drops this one picture (and its kept image) when only the cache holds it.
    void removeIfUnused(const std::string& name);
    // Every addImage and addImageAsync counts as one request; a texture
    // remembers the last that asked for it.
    std::uint64_t requestCount() const { return requests_; }
    // Drops the textures (and kept images) that only the cache holds and
    // that nothing has asked for since request `mark`.
    void removeUnusedAskedBefore(std::uint64_t mark);
    void removeAll();
    // The bytes of the pictures (and kept images) the cache has let go so
    // far, as drawn: a caller that hands freed memory back to the system
    // watches it grow.
    std::uint64_t bytesLetGo() const { return bytesLetGo_; }
    std::size_t size() const { return textures_.size(); }
    // Asynchronous loads not yet added to the cache.
    std::size_t loadsInFlight() const;

    // Pictures decoded so far: by the worker, on the main thread (a frame
    // that waits for the file), and by Image::create for pixel reads of a
    // picture no load kept an image of (also on the main thread).
    struct DecodeCounts {
        std::size_t onWorker = 0;
        std::size_t onMainThread = 0;
        std::size_t forImages = 0;
    };
    DecodeCounts decodeCounts() const;
    void countImageDecode();

    // What the cache holds now, in bytes (4 a pixel): its pictures as drawn,
    // the part of them not yet uploaded, the images kept for pixel reads, and
    // what the worker decoded that the main thread has not collected yet.
    struct Held {
        std::size_t pictures = 0;
        std::size_t bytes = 0;
        std::size_t waitingUpload = 0;
        std::size_t images = 0;
        std::size_t decodedNotCollected = 0;
        std::size_t loadsInFlight = 0;
        std::string decoding;  // the picture the worker decodes now, or empty
        // Each picture's full path and bytes as drawn, the biggest first.
        std::vector<std::pair<std::string, std::size_t>> byPicture;
    };
    Held held() const;

    // At most about this many decoded bytes wait for a renderer to upload
    // them before the worker pauses (0: no limit, for when nothing uploads):
    // decoding far ahead of the uploads would hold a scene's pictures twice.
    void setDecodeAhead(std::size_t bytes);
    // Counts again what waits for upload, once a frame after the uploads,
    // and lets the worker go on when it has room (in a web page: the next
    // frame may cut tiles again).
    void refreshBacklog();
    // Decoded bytes here not yet uploaded, counted now (pictures being cut
    // into tiles included), and the line set by setDecodeAhead.
    std::size_t heldPixelBytes() const;
    std::size_t decodeAhead() const;

    // The oldest cached texture (or tile of a tiled one) that still holds
    // its pixels (not yet uploaded by a renderer), or null: renderers upload
    // these a part each frame.
    Texture* nextWaitingUpload();

    ~TextureCache();

private:
    TextureCache();
    struct Job {
        std::string name;
        std::string fullPath;
        Keep keep = Keep::Texture;
    };
    // The file's size a reduced picture is laid out at (0: its own).
    struct Layout {
        int width = 0, height = 0;
    };
    struct Waiting {
        std::string name;
        Keep keep = Keep::Texture;
        Layout layout;  // set once the page's decoder gave the file's size
        std::vector<std::function<void(Texture*)>> callbacks;
        // A big picture's tiles made as its rows came, by tile index: they
        // upload before the picture is whole.
        std::vector<RefPtr<Texture>> early;
    };
    // A picture as the worker leaves it: cut into tiles when it is big, and
    // whole when it is small or an image of it is kept.
    struct Decoded {
        ImagePixels whole;
        std::optional<TiledPixels> tiles;
        Layout layout;
        std::vector<RefPtr<Texture>> made;  // tiles made already, by index (see Waiting::early)
    };
    // The full path of the file, or of the file and its reduction.
    static std::string keyFor(const std::string& name);
    static std::optional<Decoded> decode(const std::string& key, Keep keep);
    static std::optional<Decoded> reduced(ImagePixels whole, int sixteenths, Keep keep);
    static std::optional<Decoded> prepare(std::optional<ImagePixels> pixels, Keep keep);
    void workerLoop();
    // The decoded pixels of a load in flight, now: from the worker's results,
    // off its list (decoded here), or waited for while the worker decodes it.
    std::optional<Decoded> takeNow(const std::string& fullPath);
    // A load in flight ends: the texture (made unless one exists) and its callbacks.
    Texture* complete(const std::string& fullPath, std::optional<Decoded> pixels);
    // The page's decoder's pixels for a load in flight: its tiles when it
    // was cut as its rows came, else a big picture goes to the cuts, the load
    // ending when they are done.
    void takeDecoded(const std::string& fullPath, std::optional<ImagePixels> pixels, std::optional<TiledPixels> tiles);
    Decoded fromCut(const std::string& fullPath, TileCuts::Cut cut) const;
    void collect(const std::string& fullPath);
    Texture* makeTexture(const std::string& name, const std::string& fullPath, Decoded decoded, Keep keep);

    float contentScale_ = 1.0f;
    std::map<std::string, RefPtr<Texture>> textures_;  // by full path
    std::map<std::string, RefPtr<Image>> images_;      // by full path, kept for pixel reads
    std::map<std::string, std::uint64_t> askedAt_;     // by full path: the last request for it
    std::size_t uploadsWaitingBytes() const;  // of the textures made, not yet uploaded
    std::size_t earlyTileBytes() const;       // of the tiles made early, not yet uploaded

    std::uint64_t requests_ = 0;
    std::uint64_t bytesLetGo_ = 0;
    std::map<std::string, Waiting> inFlight_;            // by full path, main thread only
    std::deque<std::string> uploadOrder_;                // full paths, oldest first
    // About an upload's worth a frame (4 MiB; the cut reads a MiB in about a ms in a page).
    TileCuts cuts_{TaskQueue::main(), 4u << 20};
    std::size_t mainThreadDecodes_ = 0;
    std::size_t imageDecodes_ = 0;

    mutable std::mutex jobMutex_;
    std::condition_variable jobReady_;
    std::condition_variable jobDone_;
    std::deque<Job> jobs_;
    std::map<std::string, std::optional<Decoded>> finished_;  // decoded, not yet collected
    std::size_t finishedBytes_ = 0;
    std::size_t backlog_ = 0;      // decoded bytes not yet uploaded, as last counted
    std::size_t decodeAhead_ = 0;  // 0: no limit
    std::size_t workerDecodes_ = 0;
    std::string decoding_;  // full path of the worker's current job
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
