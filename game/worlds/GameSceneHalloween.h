#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/ui/Button.h"
#include "worlds/GameScene.h"

namespace engine {
class DrawNode;
class Scene;
class ScrollView;
}  // namespace engine

// The Halloween world's map: a short night forest with the eight animals of
// the world, each with its marker. Entered from the menu, the forest opens
// like a curtain; glimmers glow among the trees, leaves fall, a witch crosses
// the sky again and again, and a spider drops on its thread and, tapped,
// climbs back up while showering the map with ringing candies.
class GameSceneHalloween : public GameScene {
public:
    static constexpr int kWorldId = WorldInfo::kHalloween;
    // In the map view's inner container.
    static constexpr int kAnimalZOrder = 2;
    static constexpr int kGlimmerZOrder = 2;
    static constexpr int kLeavesZOrder = 100;
    // On the scene layer.
    static constexpr int kNightZOrder = -2;
    static constexpr int kBackdropZOrder = -1;
    static constexpr int kWitchZOrder = -1;
    static constexpr int kThreadZOrder = 11;
    static constexpr int kSpiderZOrder = 12;
    static constexpr int kCandyZOrder = 12;
    static constexpr int kForestBackZOrder = 999;
    static constexpr int kForestFrontZOrder = 1000;
    static constexpr float kCandyVolume = 0.3f;
    static constexpr const char* kCandySound = "sounds/bell-1.mp3";
    static constexpr const char* kSpiderKey = "launchSpider";
    // Where the spider hides, just above the top edge.
    static constexpr float kSpiderHideAbove = 120.0f;
    static constexpr float kSpiderSpeed = 300.0f;

    // `openForest`: play the forest opening each time the map goes on the stage.
    static engine::Scene* createScene(bool openForest);
    static GameSceneHalloween* create(bool openForest);

    void onEnter() override;

    void goToMainMenu() override;

    engine::ScrollView* parallaxBG();
    // Only the leaves take their area from it.
    static engine::Size mapImageSize();
    // Level 1-8 in inner-container points; (0, 0) for any other level.
    static engine::Vec2 animalPosition(int level);
    // 0 for a level outside 1-8.
    static float arrowPositionY(int level);
    // The done-animal scale of the level's animal.
    static float animalScale(int level);
    // Glimmer 1-4 in inner-container points; (0, 0) for others.
    static engine::Vec2 glimmerPosition(int glimmer);

    void setupAnimals();
    void setupGlimmers();
    void setupLeaves();
    // Four pieces of forest cover the screen and fly apart.
    void openForest();

    void preloadLevel(int level) override;
    void openLevelScene(int level) override;
    void reloadScene() override;

    // The night visitors.
    void setupWitch();
    void launchSpider(float dt);
    void spiderTapped(engine::Button* sender, engine::TouchEventType type);
    // One of 37 candy colours; k (1-37) picks it, anything else gives white.
    static engine::Rgb candyColor(int k);
    static engine::Rgb randomCandyColor();
    void playCandy();
    using TouchScene::removeNode;
    void removeNode(engine::Node* node);

    engine::Button* spider() const { return spider_; }
    engine::DrawNode* thread() const { return thread_; }
    bool witchGoesRight() const { return witchDirection_; }
    bool opensForest() const { return openForest_; }

protected:
    GameSceneHalloween() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

    bool initWithForest(bool open);
    void forgetContent() override;

private:
    engine::Button* spider_ = nullptr;    // a child, made on the first descent
    engine::DrawNode* thread_ = nullptr;  // a child, made with the spider
    bool witchDirection_ = true;
    bool openForest_ = false;
};
