#pragma once

// How big a solved animal stands on its map and in the photo book, by animal
// id (1-20 polar, 21-36 savannah, 37-44 Halloween). The pictures are drawn at
// very different sizes; these factors make the animals look right together.
class DoneAnimalScale {
public:
    static constexpr int kAnimalCount = 44;

    // 1.0 for an id outside 1-44.
    static float forAnimal(int animalId);

private:
    DoneAnimalScale() = delete;
};
