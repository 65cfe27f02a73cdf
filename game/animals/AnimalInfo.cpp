#include "animals/AnimalInfo.h"

#include <array>

namespace {
// Index = animal id - 1: polar 1-20, savannah 21-36, Halloween 37-44.
constexpr std::array<const char*, 44> kNames = {
    "WOLVERINE", "WOLF",     "REINDEER", "ARCTIC FOX", "SNOWY OWL", "WEASEL",      "TUNDRA SWAN",
    "PTARMIGAN", "MUSKOX",   "HARE",     "PUFFIN",     "TERN",      "BELUGA",      "ARCTIC LOON",
    "WHALE",     "NARWHAL",  "SEAL",     "ORCA",       "WALRUS",    "POLAR BEAR",  "RHINO",
    "WARTHOG",   "GIRAFFE",  "MEERKAT",  "BUFFALO",    "BABOON",    "ZEBRA",       "HIPPO",
    "CHEETAH",   "CROCODILE", "ELEPHANT", "FLAMINGO",  "ANTELOPE",  "HYENA",       "OSTRICH",
    "LION",      "CAT",      "SPIDER",   "BAT",        "RAVEN",     "TOAD",        "RAT",
    "OWL",       "SNAKE",
};
}  // namespace

std::string AnimalInfo::getAnimalName(int animalId) {
    if (animalId < 1 || animalId > static_cast<int>(kNames.size())) return {};
    return kNames[animalId - 1];
}
