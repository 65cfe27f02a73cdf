/*
 * Holds rules without state of its own that the world maps call for taps, scrolling, animal
 * pictures and markers. Two coordinate systems meet here: animals are placed in the scroll view's
 * inner container, touches come in screen points, and the container's x runs from 0 into the
 * negative as the map scrolls on. Resources picks the animals' files through pictureOnMap() too,
 * so a change to that rule also reaches the preloading.
 */
#include "worlds/WorldMapAnimals.h"

#include <algorithm>
#include <cmath>

#include "animals/AnimalAnimation.h"
#include "animals/AnimalFrames.h"
#include "progress/GameProgressInfo.h"
#include "worlds/DoneAnimalScale.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

namespace {

constexpr float kArrowSquash = 0.9f;
constexpr float kArrowRise = 30.0f;
constexpr float kArrowEaseRate = 2.0f;
constexpr int kLongAnimationOdds = 8;

}  // namespace

bool WorldMapAnimals::isTap(engine::Vec2 start, engine::Vec2 end) {
    // The limit itself still counts as a tap: from (0, 0) to (60, 80) is exactly 100.
    return std::hypot(end.x - start.x, end.y - start.y) <= kTapTolerance;
}

AnimalAnimation* WorldMapAnimals::animalAt(const Animals& animals, const engine::ScrollView* view,
                                           engine::Vec2 point) {
    if (!view) return nullptr;
    // Carries the animals' frames from the inner container to the screen, so the present scroll is
    // taken into account.
    const engine::Transform2D toScreen = view->innerContainer()->nodeToWorldTransform();
    AnimalAnimation* hit = nullptr;
    for (const auto& animal : animals)
        if (toScreen.applyToRect(animal->getOverallFrame()).contains(point)) hit = animal.get();
    return hit;
}

bool WorldMapAnimals::isVisible(const AnimalAnimation* animal, const engine::ScrollView* view, float viewWidth) {
    if (!animal || !view) return false;
    const float testX = animal->position().x + animal->getOverallFrame().size.width * 0.5f;
    const float scrolled = view->innerPosition().x;
    // Scrolled to x = -500 in a view 1000 wide, the map shows 500 to 1500, both ends included.
    return -scrolled <= testX && testX <= viewWidth - scrolled;
}

float WorldMapAnimals::offsetShowing(const AnimalAnimation* animal, float viewWidth) {
    // In a view 1000 wide an animal at 2000 gives 750 - 2000 = -1250. Near either end of the map
    // the result can lie outside it, which offsetInsideMap() corrects.
    return kScrollTargetShare * viewWidth - (animal ? animal->position().x : 0.0f);
}

float WorldMapAnimals::offsetInsideMap(float offset, float viewWidth, float mapWidth) {
    // A 6000 map in a 1000 view allows -5000 to 0. For a map narrower than the view the difference
    // is positive; min() turns it into 0, because std::clamp needs its lower bound not to exceed
    // the upper.
    const float farthest = std::min(0.0f, viewWidth - mapWidth);
    // std::clamp would hand a NaN straight back, as comparisons with it are false.
    if (std::isnan(offset)) return 0.0f;
    return std::clamp(offset, farthest, 0.0f);
}

float WorldMapAnimals::scaleOnMap(int animalId, int state) {
    return state == GameProgressInfo::kDone ? DoneAnimalScale::forAnimal(animalId) : 1.0f;
}

std::string WorldMapAnimals::pictureOnMap(int animalId, int state) {
    return AnimalAnimation::drawnAt(AnimalFrames::pictureForState(animalId, state), scaleOnMap(animalId, state));
}

void WorldMapAnimals::actRandomly(AnimalAnimation* animal) {
    if (!animal) return;
    if (engine::randomInt(1, kLongAnimationOdds) == 1) {
        animal->runLongAnimation();
    } else {
        animal->runShortAnimation();
    }
}

engine::Button* WorldMapAnimals::markerButton(const std::string& picture, int level, engine::Vec2 at,
                                              engine::Button::TouchHandler handler) {
    // One picture serves all the button's states, so the marker looks the same while pressed.
    engine::Button* marker = engine::Button::create(picture, picture, picture);
    if (!marker) return nullptr;
    marker->setTag(level);
    marker->setTouchHandler(std::move(handler));
    // Anchored at the middle of its foot, as markerStar() does, so both kinds of marker stand on
    // the same point.
    marker->setAnchorPoint({0.5f, 0});
    marker->setPosition(at);
    return marker;
}

engine::Sprite* WorldMapAnimals::markerStar(const std::string& picture, int level, engine::Vec2 at) {
    engine::Sprite* star = engine::Sprite::create(picture);
    if (!star) return nullptr;
    star->setTag(level);
    star->setAnchorPoint({0.5f, 0});
    star->setPosition(at);
    return star;
}

void WorldMapAnimals::bounce(engine::Button* arrow, float stretchSeconds, float riseSeconds) {
    if (!arrow) return;
    arrow->setScale(1.0f, kArrowSquash);
    engine::EaseIn* squash =
        engine::EaseIn::create(engine::ScaleBy::create(stretchSeconds, 1.0f, kArrowSquash), kArrowEaseRate);
    // The arrow starts squashed, so the reversed action comes first: height goes from 0.9 to 1 and
    // back to 0.9. Each round ends where it began, and repeating it does not make the arrow drift
    // in size.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create({squash->reverse(), squash})));
    engine::EaseOut* rise = engine::EaseOut::create(engine::MoveBy::create(riseSeconds, {0, kArrowRise}), kArrowEaseRate);
    // Runs beside the stretching as a separate action. The two stay in step only if both times are
    // equal: at 0.31 seconds each, a full round takes 0.62.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create({rise, rise->reverse()})));
}
