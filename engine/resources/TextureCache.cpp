#include "engine/resources/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/core/TaskQueue.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/PictureDecoder.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache instance;
    return instance;
}

TextureCache::TextureCache() {
    // Built first, so they outlive the cache at exit.
    TaskQueue::main();
    FileUtils::shared();
    PictureDecoder::shared();
}

TextureCache::~TextureCache() = default;

Texture* TextureCache::makeTexture(const std::string& name, const std::string& fullPath,
                                   int w, int h, std::vector<std::uint8_t> rgba) {
    Texture* texture = Texture::createWithPixels(name, w, h, std::move(rgba),
                                                 Director::shared().contentScaleFactor());
    if (texture) textures_[fullPath] = texture;
    return texture;
}

Texture* TextureCache::addImage(const std::string& name) {
    std::string path = FileUtils::shared().fullPathFor(name);
    if (path.empty()) {
        reportMissingResource(name);
        return nullptr;
    }
    auto hit = textures_.find(path);
    if (hit != textures_.end()) return hit->second.get();
    // Asked for now while still on its way from the worker: decode here; the
    // worker's copy is dropped when it arrives.
    auto pixels = Image::decodeFile(path);
    if (!pixels) {
        reportMissingResource(name);
        return nullptr;
    }
    return makeTexture(name, path, pixels->width, pixels->height, std::move(pixels->rgba));
}

void TextureCache::addImageAsync(const std::string& name, std::function<void(Texture*)> done) {
    std::string path = FileUtils::shared().fullPathFor(name);
    if (path.empty()) {
        reportMissingResource(name);
        if (done) TaskQueue::main().post([done = std::move(done)] { done(nullptr); });
        return;
    }
    auto hit = textures_.find(path);
    if (hit != textures_.end()) {
        if (done) {
            RefPtr<Texture> texture = hit->second;
            TaskQueue::main().post([done = std::move(done), texture] { done(texture.get()); });
        }
        return;
    }
    auto waiting = inFlight_.find(path);
    if (waiting != inFlight_.end()) {
        if (done) waiting->second.callbacks.push_back(std::move(done));
        return;
    }
    Waiting& entry = inFlight_[path];
    entry.name = name;
    if (done) entry.callbacks.push_back(std::move(done));
    PictureDecoder::shared().decode(path, [this, name, path](std::optional<ImagePixels> pixels) {
        auto waiting = inFlight_.find(path);
        std::vector<std::function<void(Texture*)>> callbacks;
        if (waiting != inFlight_.end()) {
            callbacks = std::move(waiting->second.callbacks);
            inFlight_.erase(waiting);
        }
        Texture* texture = nullptr;
        auto hit = textures_.find(path);
        if (hit != textures_.end()) {
            texture = hit->second.get();  // a synchronous load got there first
        } else if (pixels) {
            texture = makeTexture(name, path, pixels->width, pixels->height, std::move(pixels->rgba));
        } else {
            reportMissingResource(name);
        }
        RefPtr<Texture> keep = texture;  // a callback may purge the cache
        for (auto& callback : callbacks) callback(texture);
    });
}

Texture* TextureCache::find(const std::string& name) {
    std::string path = FileUtils::shared().fullPathFor(name);
    if (path.empty()) return nullptr;
    auto hit = textures_.find(path);
    return hit == textures_.end() ? nullptr : hit->second.get();
}

void TextureCache::removeUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAll() { textures_.clear(); }

std::size_t TextureCache::loadsInFlight() const { return inFlight_.size(); }

}  // namespace engine
