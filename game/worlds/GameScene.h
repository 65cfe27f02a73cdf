#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/WorldInfo.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"
#include "scenes/TouchScene.h"

namespace engine {
class Menu;
class MenuItemImage;
class MenuItemSprite;
class Scene;
class ScrollView;
}  // namespace engine

class AnimalAnimation;
class GameProgressInfo;

// What every world map shows the same way: the top menu with the close and
// volume buttons, the photo-book button with its attention animation, the
// restart button, the road into the book behind a loading screen and the
// back key. The maps add their landscape, animals and levels.
//
// The rules the three maps apply alike to their level animals live here too:
// placing the animals and their markers by level state, revealing a level
// solved since the last visit, the tap with its drag tolerance, visibility and
// scroll-to, the road into a level and back to the menu, the congratulation
// and the restart. A map fills in its world id, pictures and places.
class GameScene : public TouchScene {
public:
    static GameScene* create();

    bool init() override;
    void onEnter() override;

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

    // --- the level animals ---------------------------------------------------

    // A touch that ends within the tap tolerance of where it began opens the
    // playable level of the animal under it (the later animal of overlapping ones).
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // Whether the animal's test point (its x plus half its frame) is in view.
    bool isLevelItemVisible(AnimalAnimation* animal) const;
    // Out of view: the map jumps to put the animal at three quarters of the
    // screen and remembers that offset.
    void scrollToLevelItem(AnimalAnimation* animal);
    void showAnimalAnimation(AnimalAnimation* animal);
    // In view only: one time in eight the long animation, else a blink.
    void showRandomAnimation(AnimalAnimation* animal);

    void arrowAction(engine::Button* sender, engine::TouchEventType type);
    // The world's loading screen, 2 s, then preloadLevel and openLevelScene.
    void goToLevel(int level);
    virtual void preloadLevel(int level);
    // The map's own level scene; the base opens nothing.
    virtual void openLevelScene(int level);

    void showCongratsPopup();
    void showRestartAlert();
    // The world's progress reset, then reloadScene.
    void restartGame();
    virtual void reloadScene();

    engine::ScrollView* mapView() const { return mapView_; }
    const std::vector<engine::RefPtr<AnimalAnimation>>& animals() const { return animals_; }
    // The front layer's pieces side by side.
    float mapWidth() const { return mapWidth_; }
    engine::CustomEventListener* restartListener() const { return restartListener_.get(); }

    // In the map view's inner container.
    static constexpr int kMarkerZOrder = 100;
    // On the scene layer.
    static constexpr int kPopupZOrder = 10001;
    static constexpr float kRevealDelay = 1.0f;
    static constexpr float kLevelLoadingSeconds = 2.0f;
    static constexpr float kMenuLoadingSeconds = 1.0f;
    static constexpr const char* kRestartEvent = "RestartGameConfirmation";

    static constexpr int kTopMenuZOrder = 10000;
    static constexpr const char* kBookAnimation = "book";
    static constexpr float kBookFrameSeconds = 0.1f;
    static constexpr float kBookLoadingSeconds = 2.0f;
    static constexpr const char* kBookPicture = "ui/book/01.png";
    static constexpr const char* kNewPhotoBookPicture = "ui/book/07.png";
    // The button that starts the world again, once its last level is solved.
    static constexpr const char* kRestartPicture = "ui/restart.png";
    static constexpr const char* kCameraSound = "sounds/camera.mp3";
    static constexpr const char* kBookSound = "sounds/book.mp3";

protected:
    // Out of line: the animal list needs the animal's full type.
    GameScene();
    ~GameScene() override;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

    // How a world's level animals look and where they stand; the loop that
    // places them is shared.
    struct LevelLook {
        bool standsOnFeet = false;  // anchored at its bottom centre
        int animalZOrder = 0;
        // The open marker's stretch and its rise.
        float arrowStretchSeconds = 0;
        float arrowRiseSeconds = 0;
        std::function<engine::Vec2(int)> animalPosition;
        std::function<float(int)> markerY;
    };

    // The engine layer, the set-up and the world's store; false when the layer fails.
    bool initWorld(int worldId);
    // A horizontal map view at the visible origin that does not swallow touches.
    engine::ScrollView* newMapView() const;
    // Sized to the visible area over a map of mapWidth_, scrolled to the saved offset.
    void fitMapView(engine::ScrollView* view) const;
    // Animals and markers by level state, the reveals, the congratulation and
    // the restart button; then this visit's snapshot is written.
    void setupLevelAnimals(const LevelLook& look);
    // The book button with the road into this world's book, on the top menu.
    void addBookButton();
    // Only the map on the stage restarts: one built but never shown stays out of it.
    void listenForRestart();
    void removeRestartListener();
    // The world's loading screen, 1 s, then the game menu.
    void leaveForMenu();
    // The map offset is kept, then a 1-second fade to `scene`.
    void leaveForLevel(engine::Scene* scene);
    // The scene starts leaving: its other ways out do nothing from now on.
    void fadeTo(engine::Scene* scene);
    // The shared store, pointed at this world again: other scenes move it to theirs.
    GameProgressInfo* store() const;
    AnimalAnimation* animalForLevel(int level) const;
    // The world's, which its levels' and the menu's loading screens show.
    std::vector<std::string> loadingPicturesAhead() const override;
    void forgetContent() override;

    engine::Menu* topMenu = nullptr;                // a child
    engine::MenuItemSprite* bookButton = nullptr;   // added to the top menu by the map
    GameProgressInfo* progressInfo = nullptr;       // the map's world store

    int worldId_ = 0;
    engine::ScrollView* mapView_ = nullptr;  // a child of the layer
    engine::RefPtr<engine::CustomEventListener> restartListener_;
    std::vector<engine::RefPtr<AnimalAnimation>> animals_;  // index 0 = level 1
    engine::Vec2 touchStart_;
    float mapWidth_ = 0.0f;
    // Where the map view stood when it went behind the loading screen.
    std::optional<float> offsetAtLeaving_;

private:
    void addMarker(const LevelLook& look, int level, int state, float x);
    void addPopup(engine::Node* popup);
};
