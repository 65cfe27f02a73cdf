#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TaskQueue.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/FileUtils.h"

namespace engine {

namespace {
// Main thread only, like every node.
std::vector<VideoPlayer*>& livePlayers() {
    static std::vector<VideoPlayer*> players;
    return players;
}
}  // namespace

VideoPlayer* VideoPlayer::create() {
    return makeAutoreleased<VideoPlayer>([](VideoPlayer& p) { return p.init(); });
}

VideoPlayer::VideoPlayer() { livePlayers().push_back(this); }

VideoPlayer::~VideoPlayer() {
    auto& players = livePlayers();
    players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

void VideoPlayer::backgroundAll() {
    const std::vector<VideoPlayer*> players = livePlayers();
    for (VideoPlayer* player : players) player->onBackground();
}

void VideoPlayer::foregroundAll() {
    const std::vector<VideoPlayer*> players = livePlayers();
    for (VideoPlayer* player : players) player->onForeground();
}

bool VideoPlayer::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    scheduleUpdate();
    return true;
}

void VideoPlayer::setFileName(const std::string& name) {
    if (name == fileName_) return;
    fileName_ = name;
    // A new clip starts from its beginning at the next play.
    if (!playing_) {
        decoder_.reset();
        paused_ = false;
    }
}

void VideoPlayer::post(VideoEvent event) {
    RefPtr<VideoPlayer> self(this);
    TaskQueue::main().post([self, event] {
        if (self->listener_) self->listener_(self.get(), event);
    });
}

void VideoPlayer::play() {
    if (playing_) return;
    if (paused_ && decoder_) {
        paused_ = false;
        pausedByBackground_ = false;
        playing_ = true;
        post(VideoEvent::Playing);
        return;
    }
    paused_ = false;
    pausedByBackground_ = false;
    clock_ = 0.0;
    framesShown_ = 0;
    havePending_ = false;
    texture_.reset();
    std::string path = FileUtils::shared().fullPathFor(fileName_);
    if (path.empty()) reportMissingResource(fileName_);
    decoder_ = path.empty() ? nullptr : VideoDecoder::open(path);
    if (!decoder_ || !decoder_->next(pending_)) {
        // Nothing to show: the listener goes on as if the clip had been stopped.
        if (decoder_) logf("video", "no pictures in %s", fileName_.c_str());
        decoder_.reset();
        post(VideoEvent::Stopped);
        return;
    }
    havePending_ = true;
    playing_ = true;
    // The first picture is on screen at once, at time 0.
    show(pending_);
    havePending_ = decoder_->next(pending_);
    post(VideoEvent::Playing);
}

void VideoPlayer::pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    post(VideoEvent::Paused);
}

void VideoPlayer::stop() {
    if (!playing_ && !paused_) return;
    playing_ = false;
    paused_ = false;
    pausedByBackground_ = false;
    decoder_.reset();
    havePending_ = false;
    texture_.reset();
    post(VideoEvent::Stopped);
}

void VideoPlayer::onBackground() {
    if (!playing_) return;
    pause();
    pausedByBackground_ = true;
}

void VideoPlayer::onForeground() {
    if (pausedByBackground_ && paused_) play();
}

void VideoPlayer::show(VideoFrame& frame) {
    lastPts_ = frame.pts;
    ++framesShown_;
    Texture* t = Texture::createWithPixels(fileName_, frame.width, frame.height, std::move(frame.rgba), 1.0f);
    frame.rgba.clear();
    texture_ = t;
}

void VideoPlayer::finish() {
    playing_ = false;
    paused_ = false;
    decoder_.reset();
    havePending_ = false;
    post(VideoEvent::Completed);
}

void VideoPlayer::update(float dt) {
    Node::update(dt);
    if (!playing_ || !decoder_) return;
    clock_ += dt;
    // Half a millisecond of slack: 1/60 s steps do not add up exactly to the
    // clip's frame times.
    const double due = clock_ + 0.0005;
    if (havePending_ && pending_.pts <= due) {
        VideoFrame latest;
        int skipped = 0;
        while (havePending_ && pending_.pts <= due) {
            std::swap(latest, pending_);
            ++skipped;
            havePending_ = decoder_->next(pending_);
        }
        // Only the newest due picture becomes a texture; the ones it
        // overtook still count as shown.
        framesShown_ += skipped - 1;
        show(latest);
    }
    if (!havePending_ && clock_ + 0.0005 >= lastPts_ + decoder_->frameDuration()) finish();
}

Rect VideoPlayer::pictureRect() const {
    Size box = contentSize();
    if (!texture_) return {0, 0, box.width, box.height};
    Size pic = texture_->contentSize();
    if (box.width <= 0.0f || box.height <= 0.0f) return {0, 0, pic.width, pic.height};
    if (!keepAspect_ || pic.width <= 0.0f || pic.height <= 0.0f) return {0, 0, box.width, box.height};
    float scale = std::min(box.width / pic.width, box.height / pic.height);
    Size fit = pic * scale;
    return {(box.width - fit.width) * 0.5f, (box.height - fit.height) * 0.5f, fit.width, fit.height};
}

void VideoPlayer::draw(RenderQueue& queue, const Transform2D& nodeToWorld) {
    if (!texture_) return;
    RenderVertex corners[4];
    quadCorners(nodeToWorld, pictureRect(), corners);
    queue.addQuad(texture_.get(), corners);
}

void VideoPlayer::fillDump(NodeDumpExtras& extras) const {
    Node::fillDump(extras);
    if (!fileName_.empty()) extras.texture = fileName_;
}

}  // namespace engine
