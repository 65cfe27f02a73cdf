#include "animals/AnimalInfo.h"

#include <algorithm>

#include "animals/AnimalNames.h"
#include "common/Language.h"
#include "engine/scene/Label.h"

namespace {
// The plates' ends are rounded with 0.45 of their height; text stays this far in.
constexpr float kEndMarginOfHeight = 0.3f;
}  // namespace

std::string AnimalInfo::getAnimalName(int animalId) {
    return std::string(AnimalNames::written(Language::current(), animalId));
}

void AnimalInfo::fitName(engine::Label* name, float room) {
    if (!name) return;
    const float width = name->contentSize().width;
    if (width <= 0 || room <= 0) return;
    name->setScale(std::min(1.0f, room / width));
}

float AnimalInfo::roomOnPlate(engine::Size plate) { return plate.width - 2 * kEndMarginOfHeight * plate.height; }
