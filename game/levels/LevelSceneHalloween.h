#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "common/WorldInfo.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "scenes/TouchScene.h"

namespace engine {
class DrawNode;
class Menu;
class MenuItemImage;
}  // namespace engine

class AnimalAnimation;

// A Halloween level: ten numbered dots lie around the hidden animal. The lit
// dot is where the child starts; drawing from it onto the next number joins
// the two with a line, lights that dot and speaks its number. With all ten
// joined and the finger lifted, the level is recorded, the animal comes alive
// on its background with its name on a plate, the mascot writes, and a next
// button leads back to the Halloween map. A hand shows the next stroke when
// the child waits.
class LevelSceneHalloween : public TouchScene {
public:
    static engine::Scene* createScene(int level);
    static LevelSceneHalloween* create(int level);

    static constexpr int kWorldId = WorldInfo::kHalloween;
    static constexpr int kDots = 10;
    // Dot roles, kept in their tags.
    static constexpr int kOtherDot = 0;
    static constexpr int kTargetDot = 1;
    static constexpr int kCurrentDot = 2;
    // The finger must leave the start of the touch by more than this before anything is drawn.
    static constexpr float kDrawSlack = 20.0f;
    static constexpr float kJoinBlockSeconds = 0.5f;
    static constexpr float kFirstLightSeconds = 1.0f;
    static constexpr float kHintSeconds = 2.0f;
    // The dotted trail: one dot of this radius every this many points.
    static constexpr float kTrailStep = 40.0f;
    static constexpr float kTrailDotRadius = 6.0f;
    static constexpr float kLineWidth = 6.0f;
    static constexpr int kMenuZOrder = 10000;
    static constexpr int kHandZOrder = 100;
    static constexpr const char* kHintKey = "animateNotTouchedParts";
    static constexpr const char* kUnblockKey = "unblockTouches";
    static constexpr const char* kFirstLightKey = "circleOn";

    void onEnter() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void androidBackAction(engine::KeyCode keyCode, engine::Event* event) override;

    virtual bool initWithLevel(int level);

    // Building.
    engine::Menu* setupMenu();
    void setupLevel();
    // Position p (1-10) of this level's path; (0, 0) outside the table.
    engine::Vec2 dotPosition(int p) const;
    static engine::Vec2 dotOffset(int level, int p);
    // Which position dot k (1-10) takes when numbering starts at `start` (1-10)
    // and runs forwards (`backwards` false) or backwards along the path.
    static int positionOfDot(int k, int start, bool backwards);
    // Height of the finished animal's feet above the visible origin; 0 outside 1-8.
    float animalPosition() const;
    static float animalPosition(int level);
    std::string animalName() const;
    // The level's animal across all worlds.
    int animalId() const { return WorldInfo::find(kWorldId)->animalId(level); }

    // Play.
    void blockTouches();
    void unblockTouches(float dt);
    // Lights dot litCount and hands the current and target roles on.
    void circleOn();
    void playNumberSound(int k);
    void animateNotTouchedParts(float dt);
    void hideHand();

    // Completion.
    void levelFinished();
    void playYaySound();
    void showBG();
    void showAnimal();
    void playSparclesSound();
    void startLeaves();
    void showName();
    void showVovava();
    void showAnimalAnimation();
    void showBlinkAnimation(float dt);
    void playAnimalName();
    void unblockNameSoundPlayback(float dt);
    void showNextButton();
    void nextButtonPressed(engine::Button* sender, engine::TouchEventType type);

    // Leaving.
    void goToGameScene();
    void openGameScene();

    // For tests and the scene dump's readers.
    int getLevel() const { return level; }
    int getLitCount() const { return litCount; }
    int getDragStartDot() const { return dragStartDot; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getDots() const { return dots; }
    engine::Sprite* dot(int k) const;
    engine::DrawNode* getTrailNode() const { return trailNode; }
    // The lines that join reached dots, in the order they were drawn.
    const std::vector<engine::DrawNode*>& getJoinLines() const { return joinLines; }
    engine::Sprite* getHand() const { return hand; }
    engine::Sprite* getFinishedBackground() const { return finishedBackground; }
    AnimalAnimation* getFullAnimal() const { return fullAnimal; }
    engine::MenuItemImage* getNameItem() const { return nameItem; }
    engine::Button* getNextButton() const { return nextButton; }
    bool isLevelComplete() const { return levelComplete; }
    bool areTouchesBlocked() const { return touchesBlocked; }
    bool isNameSoundBlocked() const { return nameSoundBlocked; }
    bool isFinishing() const { return finishing; }

protected:
    LevelSceneHalloween() = default;
    ~LevelSceneHalloween() override;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);
    void forgetContent() override;

    std::vector<engine::RefPtr<engine::Sprite>> dots;  // dot k is element k - 1, retained
    int level = 0;
    int litCount = 1;
    engine::Menu* menu = nullptr;
    engine::MenuItemImage* nameItem = nullptr;
    engine::Button* nextButton = nullptr;
    engine::Vec2 touchStartLocation;
    engine::Sprite* hand = nullptr;
    engine::Sprite* finishedBackground = nullptr;
    AnimalAnimation* fullAnimal = nullptr;
    bool nameSoundBlocked = false;
    bool levelComplete = false;
    bool touchesBlocked = false;
    int dragStartDot = 0;
    engine::DrawNode* trailNode = nullptr;

private:
    void endTouch();
    // The child left with all ten dots joined and the finger still down: the
    // level is solved all the same.
    void recordIfAllJoinedUnlifted();
    // Dots of the trail every 40 points from `from` towards `to`, stopping 40 short of it.
    void drawTrail(engine::Vec2 from, engine::Vec2 to, engine::Rgba color);
    std::string backgroundFile() const;
    std::vector<engine::DrawNode*> joinLines;  // children
    // Set when the completion starts: it runs once.
    bool finishing = false;
};
