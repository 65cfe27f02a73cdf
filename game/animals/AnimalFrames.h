#pragma once

#include <string>
#include <vector>

#include "common/WorldInfo.h"

// The picture names of every animal: its map and first-frame pictures, the
// frames of its action animation (played at 0.1 s a frame) and its blink
// overlays. Ids are 1-20 polar, 21-36 savannah, 37-44 Halloween; any other id
// has no frames at all.
class AnimalFrames {
public:
    static constexpr int kAnimalCount = WorldInfo::kAnimalCount;
    static bool isValidId(int animalId) { return animalId >= 1 && animalId <= kAnimalCount; }

    // Frame `frame` of the animal: "polar/animals/full/5/05.png", "african/animals/4-3.png",
    // "halloween/animals/2-6.png"; empty for an id outside 1-44.
    static std::string frameName(int animalId, int frame);
    // The picture on the map before the level is solved.
    static std::string emptyFrameName(int animalId);
    // The resting picture of the finished animal (frame 1).
    static std::string firstFrameName(int animalId);
    // What an animal shows in a progress state: the map picture while open
    // (1, 2), its first frame otherwise.
    static std::string pictureForState(int animalId, int state);

    // A new list each call; the random repeat counts are drawn while it is built.
    static std::vector<std::string> longActionFrameNames(int animalId);
    // Each picture the action shows, once, in order of first showing; draws nothing.
    static std::vector<std::string> actionPictures(int animalId);
    // The overlay pictures for a blink, in order.
    static std::vector<std::string> blinkFrameNames(int animalId);

    // The sea animals bob up and down: beluga, whale, narwhal, orca.
    static bool shouldFloat(int animalId);
};
