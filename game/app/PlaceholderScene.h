#pragma once

#include <functional>
#include <string>

#include "scenes/TouchScene.h"

namespace engine {
class Scene;
}

// Stands in for a scene that is not written yet and says which one it is.
// As a full scene, the back key and the close button return to the menu; the
// menu's own stand-in ends the app on the back key, like the menu. As an
// overlay over the running scene (a gate or a page), it blocks the touches
// below and its close button runs `onClose`.
class PlaceholderScene : public TouchScene {
public:
    using CloseHandler = std::function<void(engine::Node* overlay)>;

    static engine::Scene* createScene(const std::string& standsFor);
    static PlaceholderScene* create(const std::string& standsFor);
    static PlaceholderScene* createOverlay(const std::string& standsFor, CloseHandler onClose);

    const std::string& standsFor() const { return standsFor_; }
    bool isMenu() const { return standsFor_ == "GameMenu"; }

    void androidBackAction(engine::KeyCode keyCode, engine::Event* event) override;

protected:
    PlaceholderScene() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    bool initWith(const std::string& standsFor, CloseHandler onClose);
    void close();

    std::string standsFor_;
    CloseHandler onClose_;
    bool overlay_ = false;
};
