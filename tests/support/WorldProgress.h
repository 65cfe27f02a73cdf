#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "progress/GameProgressInfo.h"

// A world's saved level states, set straight in its progress files.
// states[0] belongs to the world's first level, whose key is `firstKey`
// ("1" in the polar world, "21" in the savannah, "37" at Halloween); levels
// past the list keep their value.
inline void setLevelStates(GameProgressInfo* world, int firstKey, const std::vector<int>& states) {
    engine::ValueMap map = world->getMap();
    for (std::size_t i = 0; i < states.size(); ++i)
        map[std::to_string(firstKey + static_cast<int>(i))] = engine::Value(states[i]);
    world->saveMap(map);
}
// The same for the states the map last showed.
inline void setShownStates(GameProgressInfo* world, int firstKey, const std::vector<int>& states) {
    engine::ValueMap map = world->getMapInit();
    for (std::size_t i = 0; i < states.size(); ++i)
        map[std::to_string(firstKey + static_cast<int>(i))] = engine::Value(states[i]);
    world->saveMapInit(map);
}

// Of `levels` levels, the first `done` done, the next one open, the rest locked.
inline std::vector<int> statesDoneUpTo(int levels, int done) {
    std::vector<int> states(static_cast<std::size_t>(levels), GameProgressInfo::kLocked);
    for (int i = 0; i < levels; ++i) {
        if (i < done) states[i] = GameProgressInfo::kDone;
        else if (i == done) states[i] = GameProgressInfo::kOpen;
    }
    return states;
}
