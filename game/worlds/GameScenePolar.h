#pragma once

#include "engine/core/Geometry.h"
#include "worlds/GameScene.h"

namespace engine {
class Scene;
class ScrollView;
}  // namespace engine

// The winter world's map: a landscape several screens wide in three parallax
// layers, the twenty animals standing on it with a marker each (a star for a
// locked level, a bouncing arrow for the open one, a lit star for a solved
// one). It brings the open level into view, opens a level when its animal or
// marker is tapped, plays the long animation of a level solved since the last
// visit, congratulates once when the world is complete and offers a restart.
class GameScenePolar : public GameScene {
public:
    static constexpr int kWorldId = WorldInfo::kPolar;
    // In the map view's inner container.
    static constexpr int kBackgroundZOrder = 0;
    static constexpr int kAnimalZOrder = 2;
    static constexpr int kEffectsZOrder = 10;

    static engine::Scene* createScene();
    static GameScenePolar* create();

    bool init() override;
    void onEnter() override;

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
    void putOnHat();
    void setupSnow();
    void setupBubbles();

    void preloadLevel(int level) override;
    void openLevelScene(int level) override;
    void reloadScene() override;

protected:
    GameScenePolar() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);
};
