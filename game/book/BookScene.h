#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/Fonts.h"
#include "common/WorldInfo.h"
#include "engine/core/Geometry.h"
#include "engine/ui/Button.h"
#include "scenes/TouchScene.h"

namespace engine {
class Scene;
class ScrollView;
class Sprite;
}  // namespace engine

// The photo album: one long page with a place for each of the 44 animals in
// three sections (winter 1-20, savannah 21-36, Halloween 37-44). An unlocked
// photo shows the animal with its name and speaks the name when tapped; a
// locked place shows the animal's locked picture. A photo unlocked since the
// book was last shown is revealed once, with a sparkle, and the page jumps
// to it. The background and the section title follow the scroll.
class BookScene : public TouchScene {
public:
    static constexpr int kPhotoCount = WorldInfo::kAnimalCount;

    static constexpr int kBackgroundZOrder = -1;
    static constexpr int kTitleZOrder = 0;
    static constexpr int kPageZOrder = 1;
    static constexpr int kMenuZOrder = 2;

    static constexpr float kPhotoScaleFactor = 0.85f;
    static constexpr float kLockedScale = 0.85f;
    static constexpr float kNameBlockSeconds = 1.0f;
    static constexpr float kSparklesDelay = 1.0f;
    static constexpr float kNameVolume = 0.9f;
    // Half the width of the band in which two backgrounds cross-fade.
    static constexpr float kCrossFadeHalf = 125.0f;

    static constexpr const char* kNamePlate = "ui/book/name-bg.png";
    static constexpr const char* kSoundIcon = "ui/sound-icon.png";
    static constexpr const char* kNameFont = Fonts::kGame;
    static constexpr float kNameFontSize = 52.0f;
    static constexpr const char* kSparklesSound = "sounds/sparcles.mp3";

    static engine::Scene* createScene(int world);
    static BookScene* create(int world);
    // Every picture the book shows when it is built, by the photos as the
    // book's progress stands, for its preload.
    static std::vector<std::string> pictures();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The back key leaves for the map the book was opened from.
    void androidBackAction(engine::KeyCode keyCode, engine::Event* event) override;

    void setupMenu();
    void setupBundleStyle();
    engine::Sprite* setupBackgroundPolar();
    engine::Sprite* setupBackgroundAfrican();
    engine::Sprite* setupBackgroundHalloween();
    void setupScrollView();

    static float getPolarWidth() { return getSectionWidth(WorldInfo::kPolar); }
    static float getAfricanWidth() { return getSectionWidth(WorldInfo::kSavannah); }
    static float getHalloweenWidth() { return getSectionWidth(WorldInfo::kHalloween); }
    // The width of a world's section of the page; 0 for no world.
    static float getSectionWidth(int worldId);
    // Where a world's section starts on the page.
    static float getSectionStart(int worldId);
    // Nudges that keep neighbouring photos apart; (0, 0) for most ids.
    static engine::Vec2 getShift(int id);
    // Where a photo's bottom centre stands on the page.
    static engine::Vec2 getPhotoPosition(int id);
    // The picture of a place that is still locked, and the photo itself,
    // each decoded to the size the book draws it at.
    static std::string lockedPicture(int id);
    static std::string photoPicture(int id);

    // Whether the node's right edge (x plus half its box) is on screen.
    bool isAnimalVisible(engine::Node* node) const;
    // Off screen: the page jumps to put the node at three quarters of the screen.
    void scrollToAnimal(engine::Node* node);
    // A page position with neither end of the page inside the screen.
    float keptOnPage(float x) const;

    void photoAction(engine::Button* sender, engine::TouchEventType type);
    // Ignored while the last name still plays (1 s).
    void playAnimalName(const std::string& path);
    void unblockNameSoundPlayback(float dt);
    void playSparclesSound();
    // The close button: the map of the book's world, built once its pictures
    // are in (the book stays up meanwhile).
    void goToGameScene();

    int worldId() const { return world; }
    engine::ScrollView* pageView() const { return page; }
    bool isNameSoundBlocked() const { return nameSoundBlocked; }
    bool hasRevealed() const { return revealed; }
    engine::Sprite* titleForWorld(int worldId) const;
    engine::Sprite* backgroundForWorld(int worldId) const;
    engine::Node* menuNode() const { return menu; }

protected:
    BookScene() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    bool initWithWorld(int worldId);
    engine::Sprite* setupBackground(const std::string& texture);
    void addPhoto(int id);

    // All children of the layer (or of the page), by world id - 1; cleared when it leaves the stage.
    std::array<engine::Sprite*, WorldInfo::kWorldCount> titles{};
    std::array<engine::Sprite*, WorldInfo::kWorldCount> backgrounds{};
    int world = WorldInfo::kPolar;
    engine::ScrollView* page = nullptr;
    bool nameSoundBlocked = false;
    bool revealed = false;
    engine::Node* menu = nullptr;
};
