#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Scene;
class VideoPlayer;
}  // namespace engine

// The maker's intro video on a white screen; the game logo follows 0.2 s
// after the video ends or is interrupted. The back key quits.
class CompanyLogo : public engine::Layer {
public:
    static engine::Scene* createScene();
    static CompanyLogo* create();

    bool init() override;
    void onExit() override;
    virtual void androidBackAction(engine::KeyCode keyCode, engine::Event* event);

    void setupPlayer();
    void playIntro(float dt);
    void showGameLogo(float dt);

    static constexpr const char* kVideoFile = "dovuzor.mp4";
    static constexpr float kPlayDelay = 0.01f;
    static constexpr float kGameLogoDelay = 0.2f;

    engine::VideoPlayer* videoPlayer() const { return videoPlayer_; }

protected:
    CompanyLogo() = default;
    ~CompanyLogo() override;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    engine::Size visibleSize_;
    engine::VideoPlayer* videoPlayer_ = nullptr;  // a child of the layer
    engine::RefPtr<engine::KeyListener> keyListener_;
    bool handedOver_ = false;  // the game logo has been asked for
};
