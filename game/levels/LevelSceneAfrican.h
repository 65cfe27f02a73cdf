#pragma once

#include <string>
#include <vector>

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

// A savannah level: the animal's picture cut into a 3 x 3 grid of cells
// that start turned by a random number of quarter turns; each tap turns a
// cell a further quarter. With every cell upright the level is recorded, the
// finished picture and the animated animal fade in, flowers drift, and the
// name plate, the writing mascot and a next button back to the map follow.
class LevelSceneAfrican : public TouchScene {
public:
    static engine::Scene* createScene(int level);
    static LevelSceneAfrican* create(int level);

    static constexpr int kWorldId = WorldInfo::kSavannah;
    static constexpr int kCellsInRow = 3;
    // The white lines between the cells are twice this wide, the frame once.
    static constexpr float kCellInset = 4.0f;
    static constexpr float kStartDelay = 1.0f;
    static constexpr float kStartTurnSeconds = 1.5f;
    static constexpr float kTurnSeconds = 0.2f;
    static constexpr float kCheckDelay = 0.05f;
    // A tap that comes while touches are blocked only clears the block, this much later.
    static constexpr float kUnblockSeconds = 0.3f;
    static constexpr float kFirstHintSeconds = 4.0f;
    static constexpr float kHintAfterTouchSeconds = 5.0f;
    static constexpr int kMenuZOrder = 10;
    static constexpr int kNamePlateZOrder = 1;  // inside the menu
    static constexpr int kNextButtonZOrder = 10;
    static constexpr int kMascotZOrder = 11;
    static constexpr const char* kHintKey = "animateNotTouchedParts";
    static constexpr const char* kTransitionSound = "sounds/transition.mp3";

    void onEnter() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void androidBackAction(engine::KeyCode keyCode, engine::Event* event) override;

    virtual bool initWithLevel(int level);

    // Building.
    void setupLevel();
    engine::Menu* setupMenu();
    // A sprite showing `rect` (points, from the top-left) of the file's picture.
    static engine::Sprite* cutSprite(const std::string& file, const engine::Rect& rect);
    float gridSide() const { return visibleSize.height; }
    float gridOriginX() const { return visibleCenter.x - gridSide() / 2; }
    static int numberOfCellsInRow() { return kCellsInRow; }
    float cellSide() const { return visibleSize.height / kCellsInRow; }
    static int numberOfCells() { return kCellsInRow * kCellsInRow; }
    // Cell i (1-9): row 1 at the bottom, left to right.
    engine::Vec2 gridCellCenter(int i) const;
    // How high above the visible origin the finished animal stands; 0 outside 1-16.
    float animalPosition() const;
    std::string animalName() const;

    // Play.
    void blockTouches() { touchesBlocked = true; }
    void unblockTouches() { touchesBlocked = false; }
    void animateNotTouchedParts(float dt);
    void checkIfFinished();
    void playPuzzlePlacedSound();
    void playTransitionSound();

    // Completion.
    void removePuzzles();
    void showBG();
    void showAnimal();
    void playYaySound();
    void playSparclesSound();
    void startEffect();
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
    const std::vector<engine::RefPtr<engine::Sprite>>& getCells() const { return cells; }
    engine::DrawNode* getGridNode() const { return gridNode; }
    engine::Sprite* getPuzzlePicture() const { return puzzlePicture; }
    engine::MenuItemImage* getNameItem() const { return nameItem; }
    engine::Menu* getMenu() const { return menu; }
    engine::Button* getNextButton() const { return nextButton; }
    engine::Sprite* getFinishedBackground() const { return finishedBackground; }
    AnimalAnimation* getFullAnimal() const { return fullAnimal; }
    bool isNameSoundBlocked() const { return nameSoundBlocked; }
    bool areTouchesBlocked() const { return touchesBlocked; }
    bool isFinishing() const { return finishing; }

protected:
    LevelSceneAfrican() = default;
    ~LevelSceneAfrican() override;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);
    void forgetContent() override;

    std::vector<engine::RefPtr<engine::Sprite>> cells;  // cell 1 first, retained
    engine::DrawNode* gridNode = nullptr;               // children of the scene
    engine::Sprite* puzzlePicture = nullptr;
    int level = 0;
    engine::MenuItemImage* nameItem = nullptr;
    engine::Menu* menu = nullptr;
    engine::Button* nextButton = nullptr;
    bool nameSoundBlocked = false;
    engine::Sprite* finishedBackground = nullptr;
    AnimalAnimation* fullAnimal = nullptr;
    bool touchesBlocked = false;

private:
    std::string puzzleFile() const;
    int animalId() const { return WorldInfo::find(kWorldId)->animalId(level); }
    void turnCells(engine::Vec2 touchLocation);
    void finish();
    // The child left while the turn that set the last cell upright was still
    // going: the level is solved all the same.
    void recordIfLastTurnUnderWay();
    // Set once every cell stands upright: the level is recorded and
    // celebrated once, and the grid takes no more taps.
    bool finishing = false;
    int turnsToCheck_ = 0;  // tapped turns whose check has not come yet
};
