#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/video/VideoFrames.h"

namespace engine {

enum class VideoEvent { Playing, Paused, Stopped, Completed };

// Plays a video file as a picture in the scene. The clip advances with the
// frame clock (its per-frame update), so headless it follows the director's
// virtual time; its clock starts with the first picture. A picture decoded
// late (in the web page, by a worker) leaves the one before on screen, and the
// clip's time goes on: a picture it overtook is skipped. The current picture
// is drawn fitted into the content size, centred (anchor (0.5, 0.5) by
// default), keeping the clip's aspect ratio when asked. Events reach the listener on the main thread, through the main
// task queue, never in the middle of the player's own update:
//  Playing   - play() started or resumed the clip;
//  Paused    - pause(), or the app went to the background while it played;
//  Stopped   - stop(), or play() of a file that cannot be opened or decoded
//              (also when no first picture comes within kOpenWait);
//  Completed - the last frame has had its time on screen (also when a frame
//              is kStallWait late: a stuck decoder never holds the game).
class VideoPlayer : public Node {
public:
    using EventListener = std::function<void(VideoPlayer*, VideoEvent)>;
    // Where clips' frames come from: the build's backend (VideoFrames::open) unless set.
    using FramesOpener = std::function<std::unique_ptr<VideoFrames>(const std::string& path)>;
    static void setFramesOpener(FramesOpener opener);

    static constexpr double kOpenWait = 5.0;   // seconds of game time for the first picture
    static constexpr double kStallWait = 2.0;  // seconds a picture may be late past its time

    static VideoPlayer* create();
    bool init() override;

    // Resource name ("clips/intro.mp4"); takes effect at the next play from the start.
    void setFileName(const std::string& name);
    const std::string& fileName() const { return fileName_; }
    void setKeepAspectRatio(bool keep) { keepAspect_ = keep; }
    bool keepAspectRatio() const { return keepAspect_; }
    void setEventListener(EventListener listener) { listener_ = std::move(listener); }

    // From the start, or on from where pause() left it.
    void play();
    void pause();
    void stop();
    bool isPlaying() const { return playing_; }

    // The app's lifecycle: a clip playing when the app leaves is paused
    // (Paused), and goes on when it comes back.
    void onBackground();
    void onForeground();
    // Every live player at once; the application calls the first when the
    // app leaves. Coming back is the game's call: it may move on instead.
    static void backgroundAll();
    static void foregroundAll();

    // Seconds of the clip played, and the frames shown since the last play from the start.
    double currentTime() const { return clock_; }
    int framesShown() const { return framesShown_; }
    Texture* currentTexture() const { return texture_.get(); }
    // The rectangle the picture fills, in the node's own space.
    Rect pictureRect() const;

    void update(float dt) override;
    void draw(RenderQueue& queue, const Transform2D& nodeToWorld) override;
    void fillDump(NodeDumpExtras& extras) const override;

protected:
    VideoPlayer();
    ~VideoPlayer() override;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    void post(VideoEvent event);
    // Shows the first picture when it is in, at time 0.
    bool start();
    void show(VideoFrame& frame);
    void finish();
    void fail();

    std::string fileName_;
    bool keepAspect_ = false;
    EventListener listener_;
    std::unique_ptr<VideoFrames> frames_;
    bool started_ = false;
    double waited_ = 0.0;  // for the first picture
    double lastPts_ = 0.0;
    double clock_ = 0.0;
    int framesShown_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool pausedByBackground_ = false;
    RefPtr<Texture> texture_;
};

}  // namespace engine
