#pragma once

#include <functional>
#include <string>

#include "common/Fonts.h"
#include "engine/core/Geometry.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"

namespace engine {
class Menu;
class MenuItemImage;
class Node;
}  // namespace engine

class TouchScene;

// What the levels of every world do the same way: the loading screen on the
// way back to the map, and the finale of a solved level: the record of the
// level and its photo, the timetable of the steps that follow, the cheer and
// the sparkles, the name plate that slides up with the
// sound icon and the animal's name, the writing mascot that walks in beside
// it, the next button that bounces up at its right, the spoken name (once a
// second at most) and the animal's blinks.
class LevelFinale {
public:
    static constexpr const char* kNamePlate = "ui/name-bg.png";
    static constexpr const char* kSoundIcon = "ui/sound-icon.png";
    static constexpr const char* kNextButton = "ui/next-button.png";
    static constexpr const char* kNameFont = Fonts::kGame;
    static constexpr float kNameFontSize = 130.0f;
    static constexpr float kPlateSeconds = 0.5f;
    static constexpr float kMascotSeconds = 0.4f;
    static constexpr float kNextButtonSeconds = 1.0f;
    static constexpr float kNameVolume = 0.9f;
    static constexpr float kNameSoundBlockSeconds = 1.0f;
    static constexpr float kBackToMapSeconds = 2.0f;
    static constexpr const char* kBlinkKey = "showBlinkAnimation";
    static constexpr const char* kUnblockNameKey = "unblockNameSoundPlayback";

    // What a level shows at each step of its finale.
    struct Steps {
        std::function<void()> cheer;
        std::function<void()> reveal;  // the finished picture, the animal, the sparkles, the effect
        std::function<void()> name;
        std::function<void()> mascot;
        std::function<void()> animalActs;
        std::function<void()> nextButton;
    };
    // Seconds from each step to the next: cheer to reveal, reveal to name, and so on.
    struct Delays {
        float reveal;
        float name;
        float mascot;
        float animalActs;
        float nextButton;
    };
    // The world's timetable; any other id gets the polar one.
    static const Delays& delays(int world);

    // The level done and the next one open in its world's progress; its photo
    // unlocked and marked new, unless it was unlocked before; its animal's
    // action pictures on their way from the decoder.
    static void recordSolved(int world, int level);
    // The steps on the scene, on the world's timetable.
    static void run(engine::Node* scene, int world, Steps steps);

    // One way out: the world's loading screen, the level's content let go
    // behind it, then `open` 2 s later; nothing while a loading screen is
    // already up.
    static void leaveAfterLoading(TouchScene* scene, int world, std::function<void()> open);

    // "sounds/yay.mp3" or "sounds/wow.mp3", one of the two at random.
    static void playYaySound();
    static void playSparclesSound();

    // The plate, anchored at its bottom centre, starting just below the
    // bottom edge and sliding up to (centreX, bottomY) in its menu.
    static engine::MenuItemImage* namePlate(const std::string& name, engine::MenuItem::Callback action, float centreX,
                                            float bottomY);
    // The world's mascot, at the left edge and walking to 50 points right of
    // the plate's left edge; the caller adds it.
    static engine::Node* mascot(int world, float plateLeft);
    // Scale 0 at first, growing to full size in 1 s with a bounce, 100 points
    // in from the plate's right edge; the caller adds it.
    static engine::Button* nextButton(float plateRight, engine::Button::TouchHandler handler);
    // "sounds/<id>.mp3" at the name volume, or silent with the sound off.
    static void speakName(int animalId);
    // The name, unless `blocked`; then blocked until `unblock` runs a second later.
    static void speakNameOnce(engine::Node* scene, bool& blocked, int animalId, std::function<void(float)> unblock);
    // `blink` every 2-4 s (drawn once), the first a second from now.
    static void scheduleBlinks(engine::Node* scene, std::function<void(float)> blink);

private:
    LevelFinale() = delete;
};
