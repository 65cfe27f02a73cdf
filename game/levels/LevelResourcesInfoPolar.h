#pragma once

#include "engine/core/Geometry.h"

// What a polar level knows about its animal's pictures: where the outline and
// the finished animal are pinned to the screen centre, and where the visible
// area of each of the ten parts lies inside its (whole-animal-sized) picture.
class LevelResourcesInfoPolar {
public:
    static constexpr int kAnimals = 20;
    static constexpr int kParts = 10;

    LevelResourcesInfoPolar() = default;
    explicit LevelResourcesInfoPolar(int id) : animalId(id) {}

    // The anchor shared by the outline and the animated animal, so that the
    // animation covers the outline exactly; (0.5, 0.5) for animals without a row.
    engine::Vec2 fullAnimalAnchor() const;
    // The centre of part `part` (1-10)'s visible area, as a fraction of its
    // picture from the left and bottom edges; (0.5, 0.5) outside the table.
    engine::Vec2 partCenter(int part) const;

    int animalId = 0;
};
