#pragma once

#include <vector>

#include "common/WorldInfo.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/resources/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "levels/LevelResourcesInfoPolar.h"
#include "scenes/TouchScene.h"

namespace engine {
class Menu;
class MenuItemImage;
}  // namespace engine

class AnimalAnimation;

// A polar level: ten picture parts lie around the screen and the child drags
// each onto the animal's outline; one dropped close enough snaps into place.
// When the last part is in, the level is recorded, the finished animal comes
// alive with its name on a plate, the mascot writes, and a next button leads
// back to the polar map.
class LevelScenePolar : public TouchScene {
public:
    static constexpr int kWorldId = WorldInfo::kPolar;
    static engine::Scene* createScene(int level);
    static LevelScenePolar* create(int level);

    // A dropped part is in place when the lower-left corners of its picture
    // and of the outline are at most this far apart.
    static constexpr float kSnapDistance = 65.0f;
    // Finger motion smaller than this (accumulated) does not move a part yet.
    static constexpr float kDragThreshold = 2.0f;
    static constexpr float kFirstHintSeconds = 10.0f;
    static constexpr float kHintAfterTouchSeconds = 5.0f;
    static constexpr int kMenuZOrder = 10000;
    static constexpr const char* kHintKey = "animateNotTouchedParts";

    void onEnter() override;
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void androidBackAction(engine::KeyCode keyCode, engine::Event* event) override;

    virtual bool initWithLevel(int level);

    // Building.
    void setupLevel(int level);
    engine::Sprite* setupBackground();
    engine::Menu* setupMenu();
    // Start slot k (1-10) around the screen edges, from the scene's origin; (0, 0) for others.
    engine::Vec2 initialPartPosition(int k) const;

    // Play.
    void animateNotTouchedParts(float dt);
    bool puzzleFinished() const { return parts.empty(); }
    void puzzlePartPlaced();
    void playPuzzlePlacedSound();

    // Completion.
    void playYaySound();
    void showBG();
    void showFullAnimal();
    void playSparclesSound();
    void startEffect();
    void startSnow();
    void startLeaves();
    void startBubbles();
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

    // For tests, benchmarks and the scene dump's readers.
    int getLevel() const { return level; }
    const LevelResourcesInfoPolar& getResources() const { return resources; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getParts() const { return parts; }
    const std::vector<engine::RefPtr<engine::Image>>& getPartImages() const { return partImages; }
    engine::Sprite* getDraggedPart() const { return draggedPart; }
    engine::Sprite* getEmptyPicture() const { return emptyPicture; }
    engine::Button* getNextButton() const { return nextButton; }
    engine::MenuItemImage* getNameItem() const { return nameItem; }
    AnimalAnimation* getFullAnimal() const { return fullAnimal; }
    int getZCounter() const { return zCounter; }
    bool isPartDragged() const { return partDragged; }
    bool isPartMoved() const { return partMoved; }
    bool isNameSoundBlocked() const { return nameSoundBlocked; }
    bool isFinishing() const { return finishing; }

protected:
    LevelScenePolar() = default;
    ~LevelScenePolar() override;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);
    // The loose parts and their decoded pictures go with the children.
    void forgetContent() override;

    LevelResourcesInfoPolar resources;
    int level = 0;
    std::vector<engine::RefPtr<engine::Sprite>> parts;       // loose parts, retained
    std::vector<engine::RefPtr<engine::Image>> partImages;   // by part tag, retained
    engine::Sprite* draggedPart = nullptr;                   // not owned
    engine::Sprite* emptyPicture = nullptr;                  // child of the scene
    engine::Menu* menu = nullptr;
    engine::Button* nextButton = nullptr;
    engine::MenuItemImage* nameItem = nullptr;
    AnimalAnimation* fullAnimal = nullptr;
    engine::Vec2 touchLocation;
    engine::Vec2 lastAppliedLocation;
    int zCounter = 2;
    float partWidth = 0;
    float partHeight = 0;
    bool partMoved = false;
    bool partDragged = false;
    bool nameSoundBlocked = false;

private:
    void dropPart();
    void scheduleHint(float delay);
    // The child left while the last part was still on its way into place:
    // the level is solved all the same.
    void recordIfLastPartSnapping();
    std::string animalFile(const std::string& suffix) const;
    // Set once the last part is in: the completion runs only once even when
    // two snap moves end together.
    bool finishing = false;
    int partsSnapping_ = 0;  // dropped in place, their snap moves not ended yet
};
