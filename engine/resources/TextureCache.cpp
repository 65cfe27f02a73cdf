/*
 * Turns picture names into shared textures, and into images where a load asks for them. An
 * asynchronous load waits in inFlight_ until complete() makes its texture and runs its callbacks.
 * Its pixels come from one worker thread, through jobs_, finished_ and a posted collect(), or on a
 * web page from the browser's decoder through takeDecoded(). addImage() and finishLoads() cannot
 * wait their turn and fetch pixels with takeNow(). jobMutex_ guards what the worker shares; the
 * maps of textures, images and waiting loads are used without it and belong to the main thread.
 */
#include "engine/resources/TextureCache.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TaskQueue.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PictureDecoder.h"
#include "engine/resources/ReducedPictures.h"
#ifndef __EMSCRIPTEN__
#include "engine/resources/PngRows.h"
#endif

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache instance;
    return instance;
}

TextureCache::TextureCache() {
    // Built first, so they outlive the cache and its worker at exit.
    TaskQueue::main();
    FileUtils::shared();
}

// The flag is set under the lock, so the worker cannot miss it between testing its condition and
// going to sleep. A decode already running is waited for by join(); the worker then sees the flag,
// drops the result and posts no task that would use the cache after its end.
TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(jobMutex_);
        stopping_ = true;
        jobs_.clear();
    }
    jobReady_.notify_all();
    jobDone_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void TextureCache::setContentScale(float scale) {
    // Zero, negative and not-a-number scales are ignored. The scale is read when a texture is
    // made, so set it before loading.
    if (scale > 0.0f) contentScale_ = scale;
}

// A reduced picture is held under its file's full path with the reduction's
// suffix, apart from the file at full size.
std::string TextureCache::keyFor(const std::string& name) {
    PictureName picture = PictureName::parse(name);
    picture.file = FileUtils::shared().fullPathFor(picture.file);
    // Tested before the suffix goes back on: a file not found would otherwise give "@6/16", which
    // is not empty, and callers know a missing picture by its empty key.
    return picture.file.empty() ? std::string() : picture.name();
}

bool TextureCache::exists(const std::string& name) { return !keyFor(name).empty(); }

// The reduction comes before prepare(), so the smaller size decides whether tiles are needed,
// while layout keeps the file's own. A 1000 x 500 file at 6 sixteenths becomes 375 x 188 pixels
// and is still laid out as 1000 x 500.
std::optional<TextureCache::Decoded> TextureCache::reduced(ImagePixels whole, int sixteenths, Keep keep) {
    const int fileWidth = whole.width, fileHeight = whole.height;
    auto out = prepare(reducePicture(whole, reducedSide(fileWidth, sixteenths), reducedSide(fileHeight, sixteenths)),
                       keep);
    if (out) out->layout = {fileWidth, fileHeight};
    return out;
}

// Runs on the worker as well as on the main thread, so it must not touch the cache's maps or
// counters. Everything it needs comes in through the key and keep, and an empty result means the
// picture could not be decoded.
std::optional<TextureCache::Decoded> TextureCache::decode(const std::string& key, Keep keep) {
    const PictureName picture = PictureName::parse(key);
    const std::string& fullPath = picture.file;
#ifndef __EMSCRIPTEN__
    // A big picture no image is kept of is cut as its rows decode: never
    // held whole beside its tiles.
    PngRows png;
    if (png.open(fullPath)) {
        // Once the file has opened as a PNG, a bad row ends the decode with nothing; only a file
        // that does not open here goes on to the general decoder below.
        const auto broken = [&] {
            logLine("resources", "cannot decode " + fullPath + ": " + png.error());
            return std::nullopt;
        };
        if (picture.reduced()) {
            // Reduced as its rows come: the full picture is never held.
            RowReducer reducer(png.width(), png.height(), reducedSide(png.width(), picture.sixteenths),
                               reducedSide(png.height(), picture.sixteenths));
            std::vector<std::uint8_t> row(static_cast<std::size_t>(png.width()) * 4);
            while (!reducer.done()) {
                if (!png.readRow(row.data())) return broken();
                reducer.addRow(row.data());
            }
            auto out = prepare(reducer.take(), keep);
            if (out) out->layout = {png.width(), png.height()};
            return out;
        }
        // When an image is wanted too, the whole picture is needed anyway, so it is read in full
        // further down and prepare() cuts the tiles from it.
        if (keep == Keep::Texture && needsTiles(png.width(), png.height())) {
            RowCutter cut(png.width(), png.height());
            for (; !cut.done(); cut.rowWritten())
                if (!png.readRow(cut.nextRow())) return broken();
            Decoded out;
            out.tiles = cut.takeTiles();
            return out;
        }
        ImagePixels whole{png.width(), png.height(), {}};
        if (!png.readAll(whole.rgba)) return broken();
        return prepare(std::move(whole), keep);
    }
#endif
    auto pixels = Image::decodeFile(fullPath);
    if (pixels && picture.reduced()) return reduced(std::move(*pixels), picture.sixteenths, keep);
    return prepare(std::move(pixels), keep);
}

// A small picture comes out as whole pixels only, a big one as tiles only, and a big one with an
// image wanted as both. A failed decode passes through as nothing.
std::optional<TextureCache::Decoded> TextureCache::prepare(std::optional<ImagePixels> pixels, Keep keep) {
    if (!pixels) return std::nullopt;
    Decoded out;
    if (needsTiles(pixels->width, pixels->height)) {
        // Cut before the pixels are moved into the result below.
        out.tiles = cutIntoTiles(pixels->width, pixels->height, pixels->rgba);
        if (keep == Keep::Texture) return out;  // the whole picture goes
    }
    out.whole = std::move(*pixels);
    return out;
}

Texture* TextureCache::makeTexture(const std::string& name, const std::string& fullPath, Decoded decoded,
                                   Keep keep) {
    ImagePixels& whole = decoded.whole;
    // The image is made first because the texture moves the pixels away. They can be absent even
    // when an image is asked for: a big picture decoded before that request came back as tiles
    // alone.
    if (keep == Keep::TextureAndImage && !whole.rgba.empty()) {
        // The image takes the whole picture; a small texture needs its own copy.
        ImagePixels forImage = decoded.tiles ? std::move(whole) : whole;
        if (Image* image = Image::createWithPixels(name, std::move(forImage))) images_[fullPath] = image;
    }
    Texture* texture =
        decoded.tiles ? Texture::createTiled(name, std::move(*decoded.tiles), contentScale_, decoded.made)
                      : Texture::createWithPixels(name, whole.width, whole.height, std::move(whole.rgba),
                                                  contentScale_);
    if (texture) {
        // A width of 0 means no other size was recorded, and the texture keeps the size of its
        // pixels.
        if (decoded.layout.width > 0) texture->layOutAs(decoded.layout.width, decoded.layout.height);
        textures_[fullPath] = texture;
        // Keys are queued, not references, so waiting for upload does not keep a picture in use;
        // nextWaitingUpload() skips keys whose texture has gone.
        uploadOrder_.push_back(fullPath);
    }
    return texture;
}

// The pointer returned is held by the cache, not by the caller: take a reference to keep it past a
// later removal. A failed decode stores nothing, so the next call tries again.
Texture* TextureCache::addImage(const std::string& name) {
    std::string path = keyFor(name);
    if (path.empty()) {
        reportMissingResource(name);
        return nullptr;
    }
    // Request numbers only rise, so comparing one with a mark tells whether a picture was asked
    // for since.
    askedAt_[path] = ++requests_;
    auto hit = textures_.find(path);
    if (hit != textures_.end()) return hit->second.get();
    // Joins the load already under way instead of decoding twice; the callbacks waiting on it run
    // before this returns.
    if (inFlight_.count(path)) return complete(path, takeNow(path));
    auto decoded = decode(path, Keep::Texture);
    ++mainThreadDecodes_;
    if (!decoded) {
        reportMissingResource(name);
        return nullptr;
    }
    return makeTexture(name, path, std::move(*decoded), Keep::Texture);
}

void TextureCache::addImageAsync(const std::string& name, std::function<void(Texture*)> done, Keep keep) {
    std::string path = keyFor(name);
    if (path.empty()) {
        reportMissingResource(name);
        // Posted, as for a texture already held, so the callback does not run inside the caller's
        // own call.
        if (done) TaskQueue::main().post([done = std::move(done)] { done(nullptr); });
        return;
    }
    askedAt_[path] = ++requests_;
    auto hit = textures_.find(path);
    if (hit != textures_.end()) {
        if (done) {
            // The task holds a reference, so the texture outlives a purge that comes before the
            // callback runs.
            RefPtr<Texture> texture = hit->second;
            TaskQueue::main().post([done = std::move(done), texture] { done(texture.get()); });
        }
        return;
    }
    auto waiting = inFlight_.find(path);
    if (waiting != inFlight_.end()) {
        if (done) waiting->second.callbacks.push_back(std::move(done));
        // The wish is only ever raised, from texture to texture and image. A queued job is changed
        // as well; one the worker has begun keeps its old wish, yet a small picture comes back
        // whole and still gets its image.
        if (keep == Keep::TextureAndImage && waiting->second.keep != keep) {
            waiting->second.keep = keep;
            std::lock_guard<std::mutex> lock(jobMutex_);
            for (Job& job : jobs_)
                if (job.fullPath == path) job.keep = keep;
        }
        return;
    }
    // The entry is made before decoding is asked for, because the decoder's callbacks and
    // complete() look the load up by its key.
    Waiting& entry = inFlight_[path];
    entry.name = name;
    entry.keep = keep;
    if (done) entry.callbacks.push_back(std::move(done));
#ifdef __EMSCRIPTEN__
    // A web page has no worker threads: the browser's own decoder does the
    // work, away from the page's frames.
    // A big picture no image is kept of is cut as its rows come in: never
    // whole in the page's heap beside its tiles.
    // A reduced picture comes whole and is reduced here (see takeDecoded).
    PictureDecoder::shared().decode(
        PictureName::parse(path).file,
        [this, path](std::optional<PictureDecoder::Picture> picture) {
            {
                std::lock_guard<std::mutex> lock(jobMutex_);
                ++workerDecodes_;
            }
            if (!picture) return takeDecoded(path, std::nullopt, std::nullopt);
            takeDecoded(path, std::move(picture->whole), std::move(picture->tiles));
        },
        [this, path](int width, int height) {
            using Rows = PictureDecoder::Rows;
            auto waiting = inFlight_.find(path);
            if (waiting == inFlight_.end()) return Rows::None;  // taken by a frame that could not wait
            const bool cut = waiting->second.keep == Keep::Texture && needsTiles(width, height) &&
                             !PictureName::parse(path).reduced();
            return cut ? Rows::Cut : Rows::Whole;
        },
        [this, path](TiledPixels& tiles, int first, int end) {
            auto waiting = inFlight_.find(path);
            if (waiting == inFlight_.end()) return;
            std::vector<RefPtr<Texture>>& early = waiting->second.early;
            // One slot for each tile of the picture, empty until its rows are cut, so that the
            // index matches the tile when complete() hands these textures on.
            early.resize(tiles.tiles.size());
            // The range counts rows of tiles: with 4 columns, rows 1 up to 3 are tiles 4 to 11.
            const std::size_t from = static_cast<std::size_t>(first) * tiles.columns;
            const std::size_t to = std::min(tiles.tiles.size(), static_cast<std::size_t>(end) * tiles.columns);
            for (std::size_t i = from; i < to; ++i)
                early[i] = Texture::createTile(waiting->second.name, tiles.tiles[i], contentScale_);
        });
#else
    {
        std::lock_guard<std::mutex> lock(jobMutex_);
        jobs_.push_back({name, path, keep});
        // The thread starts with the first load queued and then serves all later ones, one at a
        // time.
        if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    }
    jobReady_.notify_one();
#endif
}

namespace {
std::size_t bytesOf(const ImagePixels& whole, const std::optional<TiledPixels>& tiles) {
    std::size_t bytes = whole.rgba.size();
    if (tiles)
        for (const PictureTile& t : tiles->tiles) bytes += t.rgba.size();
    return bytes;
}
}  // namespace

void TextureCache::setDecodeAhead(std::size_t bytes) {
    {
        std::lock_guard<std::mutex> lock(jobMutex_);
        // Zero sets no limit. The worker is woken because a higher limit may let it go on at once.
        decodeAhead_ = bytes;
    }
    jobReady_.notify_all();
}

std::size_t TextureCache::earlyTileBytes() const {
    std::size_t held = 0;
    for (const auto& [path, waiting] : inFlight_)
        for (const RefPtr<Texture>& tile : waiting.early)
            if (tile) held += tile->heldPixelBytes();
    return held;
}

std::size_t TextureCache::uploadsWaitingBytes() const {
    std::size_t held = earlyTileBytes();
    for (const std::string& path : uploadOrder_) {
        auto hit = textures_.find(path);
        if (hit != textures_.end()) held += hit->second->heldPixelBytes();
    }
    return held;
}

std::size_t TextureCache::heldPixelBytes() const { return cuts_.pixelBytes() + uploadsWaitingBytes(); }

std::size_t TextureCache::decodeAhead() const {
    std::lock_guard<std::mutex> lock(jobMutex_);
    return decodeAhead_;
}

// The only place where backlog_ falls, so with a limit set it has to be called regularly or the
// worker stays asleep. With a limit of 100, 70 waiting for upload and 20 finished make 90, and one
// more decode may begin; if that yields 50, the worker stops at 140 until uploads bring the sum
// below 100. The limit can thus be passed by one picture.
void TextureCache::refreshBacklog() {
    cuts_.newFrame();
    // Measured before the lock is taken, as it reads only what the main thread owns.
    const std::size_t held = uploadsWaitingBytes();
    {
        std::lock_guard<std::mutex> lock(jobMutex_);
        backlog_ = held + finishedBytes_;
    }
    jobReady_.notify_all();
}

void TextureCache::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(jobMutex_);
            jobReady_.wait(lock, [this] {
                return stopping_ || (!jobs_.empty() && (decodeAhead_ == 0 || backlog_ < decodeAhead_));
            });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            decoding_ = job.fullPath;
        }
        // Decoded without the lock, so the main thread can queue, take and count meanwhile.
        auto pixels = decode(job.fullPath, job.keep);
        {
            std::lock_guard<std::mutex> lock(jobMutex_);
            if (stopping_) return;
            decoding_.clear();
            const std::size_t bytes = pixels ? bytesOf(pixels->whole, pixels->tiles) : 0;
            finishedBytes_ += bytes;
            backlog_ += bytes;
            // A failed decode is stored too, as an empty entry: takeNow() waits for the key to
            // appear and would otherwise never wake.
            finished_[job.fullPath] = std::move(pixels);
            ++workerDecodes_;
        }
        jobDone_.notify_all();
        // Posted even if takeNow() has the result by then; collect() finds no entry and returns.
        TaskQueue::main().post([this, path = std::move(job.fullPath)] { collect(path); });
    }
}

void TextureCache::takeDecoded(const std::string& fullPath, std::optional<ImagePixels> pixels,
                               std::optional<TiledPixels> tiles) {
    auto waiting = inFlight_.find(fullPath);
    if (waiting == inFlight_.end()) return;  // taken already by a frame that could not wait
    if (tiles) {
        // Cut as its rows came; an image asked for meanwhile decodes on its own.
        Decoded cut;
        cut.tiles = std::move(tiles);
        complete(fullPath, std::move(cut));
        return;
    }
    const PictureName picture = PictureName::parse(fullPath);
    // The size is kept in the waiting entry because cutting may end later, when the full picture
    // is gone.
    if (pixels && picture.reduced()) {
        // The page's decoder hands back the file's size: reduced here, before any cut.
        waiting->second.layout = {pixels->width, pixels->height};
        pixels = reducePicture(*pixels, reducedSide(pixels->width, picture.sixteenths),
                               reducedSide(pixels->height, picture.sixteenths));
    }
    // Failed and small pictures are finished at once. A big one goes to cuts_ and completes when
    // its tiles are ready; fromCut() reads the waiting entry before complete() erases it.
    if (!pixels || !needsTiles(pixels->width, pixels->height)) {
        auto out = prepare(std::move(pixels), waiting->second.keep);
        if (out) out->layout = waiting->second.layout;
        complete(fullPath, std::move(out));
        return;
    }
    cuts_.add(fullPath, std::move(*pixels),
              [this, fullPath](TileCuts::Cut cut) { complete(fullPath, fromCut(fullPath, std::move(cut))); });
}

TextureCache::Decoded TextureCache::fromCut(const std::string& fullPath, TileCuts::Cut cut) const {
    Decoded out;
    out.tiles = std::move(cut.tiles);
    // Kept whole only when a load asked for an image of it, by now.
    auto waiting = inFlight_.find(fullPath);
    if (waiting != inFlight_.end()) out.layout = waiting->second.layout;
    if (waiting != inFlight_.end() && waiting->second.keep == Keep::TextureAndImage) out.whole = std::move(cut.whole);
    return out;
}

// Gets the pixels of a load in flight without waiting for its turn; the caller must pass them to
// complete(). Call it only for a key in inFlight_: off the web, a key that is neither queued,
// being decoded nor finished would be waited for without end.
std::optional<TextureCache::Decoded> TextureCache::takeNow(const std::string& fullPath) {
#ifdef __EMSCRIPTEN__
    // The page's decoder cannot be waited for: a picture whose rows have all
    // come is taken in and cut to its end here; one not yet back is decoded
    // here, and its copy is dropped when it comes.
    if (PictureDecoder::shared().finishNow(fullPath) && !inFlight_.count(fullPath)) return std::nullopt;
    if (auto cut = cuts_.finishNow(fullPath)) return fromCut(fullPath, std::move(*cut));
    ++mainThreadDecodes_;
    auto waiting = inFlight_.find(fullPath);
    return decode(fullPath, waiting != inFlight_.end() ? waiting->second.keep : Keep::Texture);
#endif
    std::unique_lock<std::mutex> lock(jobMutex_);
    auto queued = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.fullPath == fullPath; });
    if (queued != jobs_.end()) {
        // Not started: decoded here instead of waiting behind the others.
        const Keep keep = queued->keep;
        jobs_.erase(queued);
        // Released before the decode, so the worker can go on with the other jobs meanwhile.
        lock.unlock();
        ++mainThreadDecodes_;
        return decode(fullPath, keep);
    }
    // Not queued any more, so the worker is on it or has finished it. When the cache is stopping
    // there may be no result, hence the check that follows.
    jobDone_.wait(lock, [&] { return stopping_ || finished_.count(fullPath) > 0; });
    auto done = finished_.find(fullPath);
    if (done == finished_.end()) return std::nullopt;
    // Taken off before the entry leaves the map, by the same measure that added it, so the sum
    // returns to zero once everything is collected.
    finishedBytes_ -= done->second ? bytesOf(done->second->whole, done->second->tiles) : 0;
    return std::move(finished_.extract(done).mapped());
}

Texture* TextureCache::complete(const std::string& fullPath, std::optional<Decoded> pixels) {
    auto waiting = inFlight_.find(fullPath);
    // The load may have been completed already, on a web page even inside takeNow(); the answer is
    // then whatever texture is held.
    if (waiting == inFlight_.end()) return find(fullPath);
    const std::string name = waiting->second.name;
    const Keep keep = waiting->second.keep;
    std::vector<std::function<void(Texture*)>> callbacks = std::move(waiting->second.callbacks);
    if (pixels && pixels->tiles) pixels->made = std::move(waiting->second.early);
    // Erased before any callback runs, so a callback can ask for the same picture again without
    // joining a load that is over. Everything needed from the entry is taken out first.
    inFlight_.erase(waiting);
    Texture* texture = nullptr;
    auto hit = textures_.find(fullPath);
    if (hit != textures_.end()) {
        texture = hit->second.get();
    } else if (pixels) {
        texture = makeTexture(name, fullPath, std::move(*pixels), keep);
    } else {
        reportMissingResource(name);
    }
    RefPtr<Texture> held = texture;  // a callback may purge the cache
    // After a failure the callbacks still run, with a null texture.
    for (auto& callback : callbacks) callback(texture);
    return texture;
}

void TextureCache::collect(const std::string& fullPath) {
    std::optional<Decoded> pixels;
    {
        std::lock_guard<std::mutex> lock(jobMutex_);
        auto done = finished_.find(fullPath);
        if (done == finished_.end()) return;  // already taken by a load that could not wait
        finishedBytes_ -= done->second ? bytesOf(done->second->whole, done->second->tiles) : 0;
        pixels = std::move(finished_.extract(done).mapped());
    }
    // Called with the lock released: a callback may start another load, which takes jobMutex_
    // itself and would deadlock here.
    complete(fullPath, std::move(pixels));
}

void TextureCache::finishLoads() {
    while (!inFlight_.empty()) {
        // The key is copied because complete() erases the entry it comes from. Starting from the
        // front each time copes with callbacks that add or finish loads; those they add are
        // finished too.
        const std::string path = inFlight_.begin()->first;
        complete(path, takeNow(path));
    }
}

// Only looks: nothing is loaded, and the request number stays as it was, so a find does not spare
// a picture from removeUnusedAskedBefore().
Texture* TextureCache::find(const std::string& name) {
    std::string path = keyFor(name);
    if (path.empty()) return nullptr;
    auto hit = textures_.find(path);
    return hit == textures_.end() ? nullptr : hit->second.get();
}

Image* TextureCache::keptImage(const std::string& name) {
    std::string path = keyFor(name);
    if (path.empty()) return nullptr;
    auto hit = images_.find(path);
    return hit == images_.end() ? nullptr : hit->second.get();
}

Texture* TextureCache::nextWaitingUpload() {
    while (!uploadOrder_.empty()) {
        auto hit = textures_.find(uploadOrder_.front());
        // The front key stays while its texture still has something to hand out, so a tiled
        // picture can be uploaded over several calls, before the pictures behind it.
        if (hit != textures_.end())
            if (Texture* next = hit->second->nextWithPixels()) return next;
        uploadOrder_.pop_front();  // gone, or uploaded when first drawn
    }
    // Then the tiles of big pictures still coming in, as they were cut.
    for (const auto& [path, waiting] : inFlight_)
        for (const RefPtr<Texture>& tile : waiting.early)
            if (tile && !tile->pixels().empty()) return tile.get();
    return nullptr;
}

namespace {
std::size_t bytesOf(const Texture& texture) { return texture.pictureBytes(); }
std::size_t bytesOf(const Image& image) { return image.bytes().size(); }

// Those held by the map alone and not spared go; their bytes are added to `letGo`.
template <class Map, class Spare> void removeOnlyHeld(Map& map, Spare spare, std::uint64_t& letGo) {
    for (auto it = map.begin(); it != map.end();) {
        // A count of 1 is the map's own reference. The bytes are added before erase, which may
        // destroy the object.
        if (it->second->referenceCount() == 1 && !spare(it->first)) {
            letGo += bytesOf(*it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace

// No request number is above the largest value, so nothing is spared for being recent.
void TextureCache::removeUnused() { removeUnusedAskedBefore(UINT64_MAX); }

void TextureCache::removeIfUnused(const std::string& name) {
    const std::string path = keyFor(name);
    if (path.empty()) return;
    auto texture = textures_.find(path);
    if (texture == textures_.end() || texture->second->referenceCount() != 1) return;
    auto image = images_.find(path);
    // Texture and image go together or not at all here: an image in use elsewhere keeps its
    // texture too. removeUnusedAskedBefore() judges the two apart.
    if (image != images_.end() && image->second->referenceCount() != 1) return;
    bytesLetGo_ += bytesOf(*texture->second);
    textures_.erase(texture);
    if (image != images_.end()) {
        bytesLetGo_ += bytesOf(*image->second);
        images_.erase(image);
    }
    askedAt_.erase(path);
}

// With a mark of 10, an unused picture last asked for at 12 stays and one asked for at 10 goes. A
// key without a number is not spared.
void TextureCache::removeUnusedAskedBefore(std::uint64_t mark) {
    auto askedSince = [&](const std::string& path) {
        auto asked = askedAt_.find(path);
        return asked != askedAt_.end() && asked->second > mark;
    };
    removeOnlyHeld(textures_, askedSince, bytesLetGo_);
    removeOnlyHeld(images_, askedSince, bytesLetGo_);
    for (auto it = askedAt_.begin(); it != askedAt_.end();) {
        // Loads in flight keep their numbers, so a picture that arrives after this still counts as
        // recently asked for.
        if (!textures_.count(it->first) && !images_.count(it->first) && !inFlight_.count(it->first))
            it = askedAt_.erase(it);
        else
            ++it;
    }
}

// Drops the cache's references only: a texture held elsewhere lives on, though its bytes are
// counted as let go. Loads in flight are not stopped and will put their textures into the emptied
// maps.
void TextureCache::removeAll() {
    for (const auto& [path, texture] : textures_) bytesLetGo_ += bytesOf(*texture);
    for (const auto& [path, image] : images_) bytesLetGo_ += bytesOf(*image);
    textures_.clear();
    images_.clear();
    askedAt_.clear();
    uploadOrder_.clear();
}

std::size_t TextureCache::loadsInFlight() const { return inFlight_.size(); }

TextureCache::DecodeCounts TextureCache::decodeCounts() const {
    // The worker changes its count under this lock.
    std::lock_guard<std::mutex> lock(jobMutex_);
    return {workerDecodes_, mainThreadDecodes_, imageDecodes_};
}

void TextureCache::countImageDecode() { ++imageDecodes_; }

TextureCache::Held TextureCache::held() const {
    Held out;
    for (const auto& [path, texture] : textures_) {
        const std::size_t bytes = texture->pictureBytes();
        ++out.pictures;
        out.bytes += bytes;
        out.waitingUpload += texture->heldPixelBytes();
        out.byPicture.emplace_back(path, bytes);
    }
    for (const auto& [path, image] : images_) out.images += image->bytes().size();
    out.waitingUpload += earlyTileBytes();
    out.loadsInFlight = inFlight_.size();
    {
        std::lock_guard<std::mutex> lock(jobMutex_);
        out.decodedNotCollected = finishedBytes_;
        out.decoding = decoding_;
    }
    // Largest first; pictures of equal size keep the order of the map.
    std::stable_sort(out.byPicture.begin(), out.byPicture.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

}  // namespace engine
