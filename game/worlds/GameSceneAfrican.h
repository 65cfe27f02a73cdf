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
class SpriteBatchNode;
}  // namespace engine

class AnimalAnimation;

// The savannah's map: sixteen animals on a landscape that scrolls over a
// fixed sky, with a far hill that barely moves, a bush in front of the
// animals and flowers drifting over it all. Markers, taps, reveals of levels
// solved since the last visit, the world's congratulation and its restart
// work as on the other maps.
class GameSceneAfrican : public GameScene {
public:
    static constexpr int kWorldId = 2;
    static constexpr int kFirstAnimalId = 21;  // level n is animal n + 20
    // In the map view's inner container.
    static constexpr int kParallaxZOrder = -1;
    static constexpr int kAnimalZOrder = 0;
    static constexpr int kFlowersZOrder = 10;
    static constexpr int kForegroundZOrder = 50;
    static constexpr int kMarkerZOrder = 100;
    // On the scene layer.
    static constexpr int kBackdropZOrder = -5;
    static constexpr int kPopupZOrder = 10001;
    static constexpr float kRevealDelay = 1.0f;
    static constexpr float kLevelLoadingSeconds = 2.0f;
    static constexpr float kMenuLoadingSeconds = 1.0f;
    static constexpr const char* kRestartEvent = "RestartGameConfirmation";
    static constexpr const char* kBackdropPicture = "african/map/savannah-map1.png";

    static engine::Scene* createScene();
    static GameSceneAfrican* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void goToMainMenu() override;

    engine::ScrollView* parallaxBG();
    // The whole landscape as drawn; here it only sizes the flowers.
    static engine::Size mapImageSize();
    // Level 1-16 in inner-container points; (0, 0) for any other level.
    static engine::Vec2 animalPosition(int level);
    // The height of a level's marker in inner-container points; 0 for any other level.
    static float arrowPositionY(int level);
    // A solved animal's scale on this map.
    static float animalScale(int level);

    void setupAnimals();
    void setupFlowers();

    bool isLevelItemVisible(AnimalAnimation* animal) const;
    void scrollToLevelItem(AnimalAnimation* animal);
    void showAnimalAnimation(AnimalAnimation* animal);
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
    engine::SpriteBatchNode* backdrop() const { return backdrop_; }
    const std::vector<engine::RefPtr<AnimalAnimation>>& animals() const { return animals_; }
    // The four front pieces side by side.
    float mapWidth() const { return mapWidth_; }
    engine::CustomEventListener* restartListener() const { return restartListener_.get(); }

protected:
    GameSceneAfrican() = default;
    ~GameSceneAfrican() override;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    GameProgressInfo* store() const;
    AnimalAnimation* animalForLevel(int level) const;
    void addBackdrop();
    void addMarker(int level, int state, float x);
    void revealLater(int level);
    void stirNowAndThen(int level);
    void removeRestartListener();
    void addPopup(engine::Node* popup);

    engine::ScrollView* mapView_ = nullptr;  // a child of the layer
    engine::RefPtr<engine::CustomEventListener> restartListener_;
    std::vector<engine::RefPtr<AnimalAnimation>> animals_;  // index 0 = level 1
    engine::Vec2 touchStart_;
    engine::SpriteBatchNode* backdrop_ = nullptr;  // a child of the layer
    float mapWidth_ = 0.0f;
};
