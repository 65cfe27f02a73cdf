#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

enum class VideoEvent { Playing, Paused, Stopped, Completed };

// Plays a video file as a picture in the scene. The clip advances with the
// frame clock (its per-frame update), so headless it follows the director's
// virtual time. The current picture is drawn fitted into the content size,
// centred (anchor (0.5, 0.5) by default), keeping the clip's aspect ratio
// when asked. Events reach the listener on the main thread, through the main
// task queue, never in the middle of the player's own update:
//  Playing   - play() started or resumed the clip;
//  Paused    - pause(), or the app went to the background while it played;
//  Stopped   - stop(), or play() of a file that cannot be opened or decoded;
//  Completed - the last frame has had its time on screen.
class VideoPlayer : public Node {
public:
    using EventListener = std::function<void(VideoPlayer*, VideoEvent)>;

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
    void show(VideoFrame& frame);
    void finish();

    std::string fileName_;
    bool keepAspect_ = false;
    EventListener listener_;
    std::unique_ptr<VideoDecoder> decoder_;
    VideoFrame pending_;
    bool havePending_ = false;
    double lastPts_ = 0.0;
    double clock_ = 0.0;
    int framesShown_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool pausedByBackground_ = false;
    RefPtr<Texture> texture_;
};

}  // namespace engine
