#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine {
class Node;
class ScrollView;
class Sprite;
}  // namespace engine

class AnimalAnimation;

// The rules every world map applies alike to the animals standing on it and
// to their markers: what counts as a tap, which animal a tap hits, when an
// animal is in view, where the map jumps to show one, how a solved animal
// stirs and how the open level's arrow bounces.
class WorldMapAnimals {
public:
    using Animals = std::vector<engine::RefPtr<AnimalAnimation>>;

    // A touch that ends farther than this from where it began was a drag of the map.
    static constexpr float kTapTolerance = 100.0f;
    // The open level's animal is brought to this share of the view's width.
    static constexpr float kScrollTargetShare = 0.75f;

    static bool isTap(engine::Vec2 start, engine::Vec2 end);
    // The animal under a screen point; of overlapping ones the last in the list.
    static AnimalAnimation* animalAt(const Animals& animals, const engine::ScrollView* view, engine::Vec2 point);
    // Whether the animal's test point (its x plus half its frame) is in the
    // view's width at the current scroll; the height plays no part.
    static bool isVisible(const AnimalAnimation* animal, const engine::ScrollView* view, float viewWidth);
    // The inner-container x that puts the animal at three quarters of the view.
    static float offsetShowing(const AnimalAnimation* animal, float viewWidth);
    // `offset` kept on the map: neither end of the landscape comes inside the
    // view (on a wide screen the last level's place would otherwise show the
    // map's end, and the first drag would snap back).
    static float offsetInsideMap(float offset, float viewWidth, float mapWidth);
    // How big an animal in a progress state stands on its map: a solved one
    // at its own scale (DoneAnimalScale), any other at full size; and the
    // picture it shows there, decoded to that size.
    static float scaleOnMap(int animalId, int state);
    static std::string pictureOnMap(int animalId, int state);
    // One time in eight the long animation, else the short one.
    static void actRandomly(AnimalAnimation* animal);

    // A marker button of `picture` standing on (x, markerY), tagged with the level.
    static engine::Button* markerButton(const std::string& picture, int level, engine::Vec2 at,
                                        engine::Button::TouchHandler handler);
    // The locked level's star: a plain picture that does not react.
    static engine::Sprite* markerStar(const std::string& picture, int level, engine::Vec2 at);
    // Squashed to 0.9 in height, the arrow stretches and squashes again over
    // `stretchSeconds` while it rises 30 points and falls over `riseSeconds`.
    static void bounce(engine::Button* arrow, float stretchSeconds, float riseSeconds);

private:
    WorldMapAnimals() = delete;
};
