#pragma once

#include "engine/core/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Scene;
}  // namespace engine

// The game's title picture for 1.5 s before the menu. It switches the sound
// on at every launch and starts the savannah music 0.5 s in. The back key quits.
class GameLogo : public engine::Layer {
public:
    static engine::Scene* createScene();
    static GameLogo* create();

    bool init() override;
    void onExit() override;
    virtual void androidBackAction(engine::KeyCode keyCode, engine::Event* event);

    void playBGMusic(float dt);
    void showGame(float dt);

    static constexpr const char* kPicture = "game-logo.png";
    static constexpr float kMusicDelay = 0.5f;
    static constexpr float kMenuDelay = 1.5f;

protected:
    GameLogo() = default;
    ~GameLogo() override;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    engine::RefPtr<engine::KeyListener> keyListener_;
};
