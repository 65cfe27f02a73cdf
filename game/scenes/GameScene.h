#pragma once

#include "engine/scene/MenuItem.h"
#include "scenes/TouchScene.h"

namespace engine {
class Menu;
class MenuItemImage;
class MenuItemSprite;
}  // namespace engine

class GameProgressInfo;

// What every world map shows the same way: the top menu with the close and
// volume buttons, the photo-book button with its attention animation, the
// restart button, the road into the book behind a loading screen and the
// back key. The maps add their landscape, animals and levels.
class GameScene : public TouchScene {
public:
    static GameScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The touch-scene set-up, then the book's entries.
    void initialSetup() override;
    // Back to the menu (through goToMainMenu) unless a loading screen is up.
    void androidBackAction(engine::KeyCode keyCode, engine::Event* event) override;
    // Each map leaves for the menu its own way.
    virtual void goToMainMenu();

    // The top menu at z 10000 with the close and volume buttons.
    void setupMenu();
    // Book button: the new-photo picture when the book holds one; the map adds it to the top menu.
    void setupBookButton(engine::MenuItem::Callback callback);
    // One item width left of the volume button; the caller adds it to the top menu.
    engine::MenuItemImage* setupResetGameButton(engine::MenuItem::Callback callback);
    // Camera click, then the pages turn (0.5-1.4 s) with the book sound at 1.0 s;
    // nothing unless the book holds a new photo.
    void animateBookButtonIfNeeded(float dt);

    void goToBookScene(int worldId);
    void preloadBook();
    void openBookScene(int worldId);
    void openGameMenu();
    void playCameraSound();
    void playBookSound();

    engine::Menu* topMenuNode() const { return topMenu; }
    engine::MenuItemSprite* bookButtonItem() const { return bookButton; }

    static constexpr int kTopMenuZOrder = 10000;
    static constexpr const char* kBookAnimation = "book";
    static constexpr float kBookFrameSeconds = 0.1f;
    static constexpr float kBookLoadingSeconds = 2.0f;
    static constexpr const char* kBookPicture = "ui/book/01.png";
    static constexpr const char* kNewPhotoBookPicture = "ui/book/07.png";
    static constexpr const char* kCameraSound = "sounds/camera.mp3";
    static constexpr const char* kBookSound = "sounds/book.mp3";

protected:
    GameScene() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

    engine::Menu* topMenu = nullptr;                // a child
    engine::MenuItemSprite* bookButton = nullptr;   // added to the top menu by the map
    GameProgressInfo* progressInfo = nullptr;       // the map's world store
};
