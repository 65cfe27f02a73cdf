#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

// Pictures by full path, shared by every sprite. Size in points = pixels /
// the content scale (set by the director). Main thread, except for the
// decoding of asynchronous loads, which runs on the cache's own worker thread.
class TextureCache {
public:
    static TextureCache& shared();

    // Loads now, or returns the cached texture; null (logged as a missing
    // resource) when the picture is absent or unreadable.
    Texture* addImage(const std::string& name);
    // Decodes on the worker and adds to the cache on the main thread (through
    // TaskQueue::main()); `done` is called there with the texture or null.
    // A picture already cached or already being loaded is not loaded again.
    void addImageAsync(const std::string& name, std::function<void(Texture*)> done = {});
    // The cached texture for a name, or null; loads nothing.
    Texture* find(const std::string& name);

    // Pixels per point of the textures made from now on; ignored unless > 0.
    void setContentScale(float scale);
    float contentScale() const { return contentScale_; }

    // Drops the textures that only the cache holds.
    void removeUnused();
    void removeAll();
    std::size_t size() const { return textures_.size(); }
    // Asynchronous loads not yet added to the cache.
    std::size_t loadsInFlight() const;

    ~TextureCache();

private:
    TextureCache();
    struct Job {
        std::string name;
        std::string fullPath;
    };
    struct Waiting {
        std::string name;
        std::vector<std::function<void(Texture*)>> callbacks;
    };
    void workerLoop();
    Texture* makeTexture(const std::string& name, const std::string& fullPath,
                         int w, int h, std::vector<std::uint8_t> rgba);

    float contentScale_ = 1.0f;
    std::map<std::string, RefPtr<Texture>> textures_;  // by full path
    std::map<std::string, Waiting> inFlight_;            // by full path, main thread only

    mutable std::mutex jobMutex_;
    std::condition_variable jobReady_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
