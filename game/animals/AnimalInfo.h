#pragma once

#include <string>

// Display names of the 44 animals, in upper case as they are written on screen.
class AnimalInfo {
public:
    // The name of animal 1-44; an empty text for any other id.
    static std::string getAnimalName(int animalId);
};
