/*
 * Turns an animal id into the size factor of the solved animal by a bounds-checked read of a
 * constant table.
 */
#include "worlds/DoneAnimalScale.h"

namespace {

// Index = animal id - 1.
constexpr float kScales[DoneAnimalScale::kAnimalCount] = {
    // polar 1-20
    0.37f, 0.6f, 0.55f, 0.45f, 0.4f, 0.4f, 0.44f, 0.3f, 0.5f, 0.45f,
    0.25f, 0.25f, 0.4f, 0.22f, 0.6f, 0.45f, 0.3f, 0.6f, 0.6f, 0.75f,
    // savannah 21-36
    0.4f, 0.33f, 0.6f, 0.27f, 0.4f, 0.34f, 0.42f, 0.3f, 0.4f, 0.36f,
    0.54f, 0.4f, 0.42f, 0.35f, 0.44f, 0.52f,
    // Halloween 37-44
    0.5f, 0.33f, 0.45f, 0.4f, 0.32f, 0.3f, 0.4f, 0.52f,
};

}  // namespace

float DoneAnimalScale::forAnimal(int animalId) {
    if (animalId < 1 || animalId > kAnimalCount) return 1.0f;
    // Id 21 reads index 20, the first savannah factor, 0.4f.
    return kScales[animalId - 1];
}
