#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/ui/Button.h"
#include "scenes/GameScene.h"

namespace engine {
class Scene;
class ScrollView;
}  // namespace engine

class AnimalAnimation;

// The winter world's map: a landscape several screens wide in three parallax
// layers, the twenty animals standing on it with a marker each (a star for a
// locked level, a bouncing arrow for the open one, a lit star for a solved
// one). It brings the open level into view, opens a level when its animal or
// marker is tapped, plays the long animation of a level solved since the last
// visit, congratulates once when the world is complete and offers a restart.
class GameScenePolar : public GameScene {
public:
    static constexpr int kWorldId = 1;
    // A touch that ends farther than this from where it began was a drag of the map.
    static constexpr float kTapTolerance = 100.0f;
    // In the map view's inner container.
    static constexpr int kBackgroundZOrder = 0;
    static constexpr int kAnimalZOrder = 2;
    static constexpr int kEffectsZOrder = 10;
    static constexpr int kMarkerZOrder = 100;
    // On the scene layer.
    static constexpr int kPopupZOrder = 10001;
    static constexpr float kRevealDelay = 1.0f;
    static constexpr float kLevelLoadingSeconds = 2.0f;
    static constexpr float kMenuLoadingSeconds = 1.0f;
    static constexpr const char* kRestartEvent = "RestartGameConfirmation";

    static engine::Scene* createScene();
    static GameScenePolar* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void goToMainMenu() override;

    engine::ScrollView* parallaxBG();
    // The map as the artist drew it; animal positions are given in these units.
    static engine::Size mapImageSize();
    float itemOffsetX(float x) const;
    float itemOffsetY(float y) const;
    // Level 1-20 in inner-container points; (0, 0) for any other level.
    engine::Vec2 animalPosition(int level) const;
    // The height of a level's marker in inner-container points; 0 for any other level.
    static float arrowPositionY(int level);

    void setupAnimals();
    void setupSnow();
    void setupBubbles();

    // Whether the animal's right edge (its x plus half its frame) is in view.
    bool isLevelItemVisible(AnimalAnimation* animal) const;
    // Out of view: the map jumps to put the animal at three quarters of the
    // screen and remembers that offset.
    void scrollToLevelItem(AnimalAnimation* animal);
    void showAnimalAnimation(AnimalAnimation* animal);
    // In view only: one time in eight the long animation, else a blink.
    void showRandomAnimation(AnimalAnimation* animal);

    void arrowAction(engine::Button* sender, engine::TouchEventType type);
    void goToLevel(int level);
    void preloadLevel(int level);
    void openLevelScene(int level);

    void showCongratsPopup();
    void showRestartAlert();
    void restartGame();
    void reloadScene();

    engine::ScrollView* mapView() const { return mapView_; }
    const std::vector<engine::RefPtr<AnimalAnimation>>& animals() const { return animals_; }
    // The map width: the front layer's three pieces side by side.
    float mapWidth() const { return mapWidth_; }
    engine::CustomEventListener* restartListener() const { return restartListener_.get(); }

protected:
    GameScenePolar() = default;
    ~GameScenePolar() override;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    // The shared store, pointed at this world again: other scenes move it to theirs.
    GameProgressInfo* store() const;
    AnimalAnimation* animalForLevel(int level) const;
    void addMarker(int level, int state, engine::Vec2 animalAt);
    void removeRestartListener();

    engine::ScrollView* mapView_ = nullptr;  // a child of the layer
    engine::RefPtr<engine::CustomEventListener> restartListener_;
    std::vector<engine::RefPtr<AnimalAnimation>> animals_;  // index 0 = level 1
    engine::Vec2 touchStart_;
    float mapWidth_ = 0.0f;
};
