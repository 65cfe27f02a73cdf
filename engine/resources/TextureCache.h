#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

// Pictures by full path, shared by every sprite. Size in points = pixels /
// the director's content scale factor. Main thread; asynchronous loads are
// decoded by the picture decoder, away from the frame.
class TextureCache {
public:
    static TextureCache& shared();

    // Loads now, or returns the cached texture; null (logged as a missing
    // resource) when the picture is absent or unreadable.
    Texture* addImage(const std::string& name);
    // Decodes away from the frame and adds to the cache on the main thread (through
    // TaskQueue::main()); `done` is called there with the texture or null.
    // A picture already cached or already being loaded is not loaded again.
    void addImageAsync(const std::string& name, std::function<void(Texture*)> done = {});
    // The cached texture for a name, or null; loads nothing.
    Texture* find(const std::string& name);

    // Drops the textures that only the cache holds.
    void removeUnused();
    void removeAll();
    std::size_t size() const { return textures_.size(); }
    // Asynchronous loads not yet added to the cache.
    std::size_t loadsInFlight() const;

    ~TextureCache();

private:
    TextureCache();
    struct Waiting {
        std::string name;
        std::vector<std::function<void(Texture*)>> callbacks;
    };
    Texture* makeTexture(const std::string& name, const std::string& fullPath,
                         int w, int h, std::vector<std::uint8_t> rgba);

    std::map<std::string, RefPtr<Texture>> textures_;  // by full path
    std::map<std::string, Waiting> inFlight_;            // by full path, main thread only
};

}  // namespace engine
