#pragma once

#include "engine/core/Geometry.h"
#include "worlds/GameScene.h"

namespace engine {
class Scene;
class ScrollView;
class SpriteBatchNode;
}  // namespace engine

// The savannah's map: sixteen animals on a landscape that scrolls over a
// fixed sky, with a far hill that barely moves, a bush in front of the
// animals and flowers drifting over it all. Markers, taps, reveals of levels
// solved since the last visit, the world's congratulation and its restart
// work as on the other maps.
class GameSceneAfrican : public GameScene {
public:
    static constexpr int kWorldId = WorldInfo::kSavannah;
    // In the map view's inner container.
    static constexpr int kParallaxZOrder = -1;
    static constexpr int kAnimalZOrder = 0;
    static constexpr int kFlowersZOrder = 10;
    static constexpr int kForegroundZOrder = 50;
    // On the scene layer.
    static constexpr int kBackdropZOrder = -5;
    static constexpr const char* kBackdropPicture = "african/map/savannah-map1.png";
    // The front hills stand on the bottom edge; the middle hills hang this
    // far below the top edge, and the sky shows wherever neither reaches.
    static constexpr float kFrontScale = 1.11f;
    static constexpr float kMiddleScale = 1.25f;
    static constexpr float kMiddleDrop = 10.0f;

    static engine::Scene* createScene();
    static GameSceneAfrican* create();

    bool init() override;
    void onEnter() override;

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

    void preloadLevel(int level) override;
    void openLevelScene(int level) override;
    void reloadScene() override;

    engine::SpriteBatchNode* backdrop() const { return backdrop_; }

protected:
    GameSceneAfrican() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);
    void forgetContent() override;

private:
    void addBackdrop();

    engine::SpriteBatchNode* backdrop_ = nullptr;  // a child of the layer
};
