/*
 * Turns a world id into a newly built map scene by calling the matching class; playForestOpening
 * reaches only the Halloween map.
 */
#include "worlds/WorldMaps.h"

#include "common/WorldInfo.h"
#include "worlds/GameSceneAfrican.h"
#include "worlds/GameSceneHalloween.h"
#include "worlds/GameScenePolar.h"

engine::Scene* WorldMaps::createScene(int worldId, bool playForestOpening) {
    switch (worldId) {
        case WorldInfo::kSavannah: return GameSceneAfrican::createScene();
        case WorldInfo::kHalloween: return GameSceneHalloween::createScene(playForestOpening);
        default: return GameScenePolar::createScene();
    }
}
