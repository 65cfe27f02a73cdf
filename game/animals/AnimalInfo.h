#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Label;
}  // namespace engine

// Display names of the 44 animals, in upper case as they are written on screen,
// in the language of the run (see common/Language.h).
class AnimalInfo {
public:
    // The name of animal 1-44; an empty text for any other id.
    static std::string getAnimalName(int animalId);

    // Some languages' names are long: shrinks the name's label (never grows
    // it) so that it fits on a plate of `plate` size beside `besideName`
    // points of icon and gaps, clear of the plate's rounded ends.
    static void fitNameOnPlate(engine::Label* name, engine::Size plate, float besideName);
};
