#pragma once

#include <span>
#include <string>

// The three worlds, one row each: what tells one world from another outside
// the layout of its own map and level. Every reader looks a world up here.
struct WorldInfo {
    static constexpr int kPolar = 1;
    static constexpr int kSavannah = 2;
    static constexpr int kHalloween = 3;
    static constexpr int kWorldCount = 3;
    // One id space across the worlds names every animal, level entry and photo.
    static constexpr int kAnimalCount = 44;

    int id;
    const char* name;  // in folder names and keys; the savannah is "african"
    int levelCount;
    int firstAnimalId;  // the animal of level 1
    const char* music;
    float musicLevel;  // with sound on
    const char* loadingPicture;
    const char* congratsPicture;
    const char* doneMarker;
    const char* openMarker;
    const char* lockedMarker;
    const char* bookTitle;
    const char* bookBackground;

    // The animal of level n of this world.
    int animalId(int level) const { return firstAnimalId + level - 1; }
    // The level of this world that shows the animal.
    int levelOf(int animalId) const { return animalId - firstAnimalId + 1; }
    bool hasAnimal(int animalId) const { return animalId >= firstAnimalId && animalId < firstAnimalId + levelCount; }
    // "polar/" and the like: the world's own picture folder.
    std::string folder() const { return std::string(name) + "/"; }

    // Polar, savannah, Halloween.
    static std::span<const WorldInfo> all();
    // Null for any other id.
    static const WorldInfo* find(int worldId);
    // The world whose levels show the animal; null outside 1-44.
    static const WorldInfo* ofAnimal(int animalId);
};
