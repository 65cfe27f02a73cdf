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

void AnimalInfo::fitNameOnPlate(engine::Label* name, engine::Size plate, float besideName) {
    if (!name) return;
    const float width = name->contentSize().width;
    const float room = plate.width - 2 * kEndMarginOfHeight * plate.height - besideName;
    if (width <= 0 || room <= 0) return;
    name->setScale(std::min(1.0f, room / width));
}
