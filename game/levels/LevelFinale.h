#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"

namespace engine {
class MenuItemImage;
class Node;
}  // namespace engine

// What a solved level shows the same way in every world: the name plate that
// slides up with the sound icon and the animal's name, the writing mascot
// that walks in beside it, the next button that bounces up at its right, and
// the spoken name.
class LevelFinale {
public:
    static constexpr const char* kNamePlate = "ui/name-bg.png";
    static constexpr const char* kSoundIcon = "ui/sound-icon.png";
    static constexpr const char* kNextButton = "ui/next-button.png";
    static constexpr const char* kNameFont = "fonts/hts-hand.ttf";
    static constexpr float kNameFontSize = 130.0f;
    static constexpr float kPlateSeconds = 0.5f;
    static constexpr float kMascotSeconds = 0.4f;
    static constexpr float kNextButtonSeconds = 1.0f;
    static constexpr float kNameVolume = 0.9f;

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

private:
    LevelFinale() = delete;
};
