/*
 * Plays a clip by turning its stream of decoded pictures into a texture timed by the frame clock.
 * play() opens the frame source and tries to show a first picture; update() then advances the
 * clock, takes the pictures that are due and ends the clip once the last one has had its time. The
 * frame source lives from play() until the clip is stopped, completed or failed, and a pause keeps
 * it. Events go out through post(), so a listener runs later from the main task queue and may call
 * back into the player.
 */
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

VideoPlayer::FramesOpener& framesOpener() {
    static VideoPlayer::FramesOpener opener;
    return opener;
}

// Half a millisecond of slack: 1/60 s steps do not add up exactly to the
// clip's frame times.
constexpr double kSlack = 0.0005;
}  // namespace

// An empty opener brings back VideoFrames::open, since play() tests it before calling.
void VideoPlayer::setFramesOpener(FramesOpener opener) { framesOpener() = std::move(opener); }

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
        // Without the paused state and the old frames, play() cannot take its resume branch and go
        // on with the previous clip. A clip that is playing keeps its frames and only the name
        // changes.
        frames_.reset();
        paused_ = false;
    }
}

void VideoPlayer::post(VideoEvent event) {
    // The reference keeps the player alive until the task has run. listener_ is read at that time,
    // so one set or cleared in between is what counts.
    RefPtr<VideoPlayer> self(this);
    TaskQueue::main().post([self, event] {
        if (self->listener_) self->listener_(self.get(), event);
    });
}

void VideoPlayer::play() {
    if (playing_) return;
    // Resuming leaves the clock, the waiting time and the queued pictures as pause() left them.
    if (paused_ && frames_) {
        paused_ = false;
        pausedByBackground_ = false;
        playing_ = true;
        post(VideoEvent::Playing);
        return;
    }
    paused_ = false;
    pausedByBackground_ = false;
    clock_ = 0.0;
    waited_ = 0.0;
    started_ = false;
    framesShown_ = 0;
    texture_.reset();
    std::string path = FileUtils::shared().fullPathFor(fileName_);
    if (path.empty()) reportMissingResource(fileName_);
    if (!path.empty()) frames_ = framesOpener() ? framesOpener()(path) : VideoFrames::open(path);
    // No source, or one that has ended without a picture, stops at once. A source that has no
    // picture yet but has not ended counts as playing, and update() waits for it.
    if (!frames_ || (!start() && frames_->ended())) {
        // Nothing to show: the listener goes on as if the clip had been stopped.
        if (frames_) logf("video", "no pictures in %s", fileName_.c_str());
        frames_.reset();
        post(VideoEvent::Stopped);
        return;
    }
    playing_ = true;
    post(VideoEvent::Playing);
}

bool VideoPlayer::start() {
    VideoFrame* first = frames_->front();
    if (!first) return false;
    started_ = true;
    show(*first);
    // front() only lends the picture, so show() has to take its pixels before pop() gives the slot
    // up.
    frames_->pop();
    return true;
}

// Reached only before the first picture, so there is no texture to drop.
void VideoPlayer::fail() {
    logf("video", "no pictures from %s", fileName_.c_str());
    playing_ = false;
    paused_ = false;
    frames_.reset();
    post(VideoEvent::Stopped);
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
    frames_.reset();
    texture_.reset();
    post(VideoEvent::Stopped);
}

void VideoPlayer::onBackground() {
    if (!playing_) return;
    pause();
    // Set only when this call did the pausing, so a clip the game had paused itself stays paused
    // in onForeground().
    pausedByBackground_ = true;
}

void VideoPlayer::onForeground() {
    if (pausedByBackground_ && paused_) play();
}

void VideoPlayer::show(VideoFrame& frame) {
    lastPts_ = frame.pts;
    ++framesShown_;
    // One texture for the clip: each picture replaces the one before in it.
    if (!texture_ || !texture_->replacePixels(std::move(frame.rgba)))
        texture_ = Texture::createWithPixels(fileName_, frame.width, frame.height, std::move(frame.rgba), 1.0f);
    frame.rgba.clear();
}

// Unlike stop(), this keeps the texture: the last picture stays on screen after Completed.
void VideoPlayer::finish() {
    playing_ = false;
    paused_ = false;
    frames_.reset();
    post(VideoEvent::Completed);
}

void VideoPlayer::update(float dt) {
    Node::update(dt);
    if (!playing_ || !frames_) return;
    if (!started_) {
        // The clock does not move in the update that brings the first picture, so the next step
        // counts from 0.
        if (start()) return;
        waited_ += dt;
        if (frames_->ended() || waited_ >= kOpenWait) fail();
        return;
    }
    clock_ += dt;
    const double due = clock_ + kSlack;
    VideoFrame* next = frames_->front();
    // After a 0.1 s step from 0 at 25 frames a second, the pictures for 0.04 and 0.08 are both
    // due: the first is overwritten, the second shown. taken is 2, so 1 is added here and show()
    // adds the other.
    if (next && next->pts <= due) {
        VideoFrame latest;
        int taken = 0;
        while (next && next->pts <= due) {
            latest = std::move(*next);
            frames_->pop();
            ++taken;
            next = frames_->front();
        }
        // Only the newest due picture becomes a texture; the ones it
        // overtook still count as shown.
        framesShown_ += taken - 1;
        show(latest);
    }
    // With a last picture at 9.96 and 0.04 s a frame, the clip completes at 10.00. If the source
    // has not ended but has nothing queued, it is given until 12.00.
    const double shownUntil = lastPts_ + frames_->frameDuration();
    if (frames_->ended() && due >= shownUntil) {
        finish();
    } else if (!next && clock_ >= shownUntil + kStallWait) {
        logf("video", "%s: no picture for %.1f s, the clip ends here", fileName_.c_str(), kStallWait);
        finish();
    }
}

// A 1280 x 720 picture in an 800 x 800 box with the aspect kept scales by min(0.625, 1.11), giving
// 800 x 450 placed at y = 175. A box without area falls back to the picture's own size.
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
