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
    // it) to at most `room` points wide.
    static void fitName(engine::Label* name, float room);
    // The width between the rounded ends of a name plate of `plate` size.
    static float roomOnPlate(engine::Size plate);
};
