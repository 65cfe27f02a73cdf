/*
 * Holds the fixed table of worlds and answers lookups by world id or by animal id. World ids
 * double as row positions, and the animal ids run on from one row to the next; a compile-time
 * check keeps both true, so the lookups can rely on them.
 */
#include "common/WorldInfo.h"

#include <array>

namespace {
constexpr std::array<WorldInfo, WorldInfo::kWorldCount> kWorlds{{
    {WorldInfo::kPolar, "polar", 20, 1, "sounds/bg-polar.mp3", 0.85f, "polar/ui/loading.png",
     "polar/ui/congrats.png", "ui/star-on.png", "ui/arrow.png", "ui/star.png", "ui/book/bundle-polar-name.png",
     "ui/book/texture-polar.png"},
    {WorldInfo::kSavannah, "african", 16, 21, "sounds/bg-african.mp3", 0.45f, "african/ui/loading.png",
     "african/ui/congrats.png", "ui/star-on1.png", "ui/arrow.png", "ui/star1.png", "ui/book/bundle-african-name.png",
     "ui/book/texture-african.png"},
    {WorldInfo::kHalloween, "halloween", 8, 37, "sounds/bg-halloween.mp3", 0.45f, "halloween/ui/loading.png",
     "halloween/ui/congrats.png", "ui/star-on2.png", "ui/arrow2.png", "ui/star2.png",
     "ui/book/bundle-halloween-name.png", "ui/book/texture-halloween.png"},
}};

// The rows are in id order and the animal ids follow on without a gap.
constexpr bool rowsFollowOn() {
    int next = 1;
    for (std::size_t i = 0; i < kWorlds.size(); ++i) {
        if (kWorlds[i].id != static_cast<int>(i) + 1 || kWorlds[i].firstAnimalId != next) return false;
        next += kWorlds[i].levelCount;
    }
    // With level counts 20, 16 and 8, next goes 1, 21, 37, 45, and 45 is kAnimalCount + 1.
    return next == WorldInfo::kAnimalCount + 1;
}
// A row added, moved or resized without matching ids stops the build here; otherwise find would
// return the wrong world.
static_assert(rowsFollowOn());
}  // namespace

std::span<const WorldInfo> WorldInfo::all() { return kWorlds; }

const WorldInfo* WorldInfo::find(int worldId) {
    if (worldId < 1 || worldId > static_cast<int>(kWorlds.size())) return nullptr;
    return &kWorlds[worldId - 1];
}

const WorldInfo* WorldInfo::ofAnimal(int animalId) {
    // The ranges do not overlap, so at most one row matches; animal 21 is past polar's 1-20 and
    // gives the savannah.
    for (const WorldInfo& world : kWorlds)
        if (world.hasAnimal(animalId)) return &world;
    return nullptr;
}
