#include "progress/GameProgressInfo.h"

#include "common/Defaults.h"
#include "common/WorldInfo.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PropertyList.h"

using engine::Value;
using engine::ValueMap;

namespace {
std::string key(int levelId) { return Defaults::convert_to_string(levelId); }

// The integer of a state entry, or `fallback` when the entry is missing or not a number.
int stateOf(const ValueMap& map, const std::string& k, int fallback) {
    auto it = map.find(k);
    if (it == map.end() || !it->second.isNumber()) return fallback;
    return it->second.asInt();
}
}  // namespace

GameProgressInfo* GameProgressInfo::getSharedGameInfo(int worldId) {
    static GameProgressInfo instance;
    instance.worldId = worldId;
    return &instance;
}

int GameProgressInfo::levelCount(int worldId) {
    const WorldInfo* world = WorldInfo::find(worldId);
    return world ? world->levelCount : 0;
}

std::string GameProgressInfo::worldName(int worldId) {
    const WorldInfo* world = WorldInfo::find(worldId);
    return world ? world->name : std::string();
}

int GameProgressInfo::levelIdConvertion(int level) const {
    const WorldInfo* world = WorldInfo::find(worldId);
    return world ? world->animalId(level) : level;
}

int GameProgressInfo::firstRunState(int levelId) {
    const WorldInfo* world = WorldInfo::ofAnimal(levelId);
    return world && world->firstAnimalId == levelId ? kOpen : kLocked;
}

std::string GameProgressInfo::getMapPath() const {
    return engine::FileUtils::shared().writablePath() + "gamePolar.xml";
}

std::string GameProgressInfo::getMapInitPath() const {
    return engine::FileUtils::shared().writablePath() + "gamePolarInit.xml";
}

ValueMap GameProgressInfo::getMap() const { return engine::PropertyList::readValueMap(getMapPath()); }

ValueMap GameProgressInfo::getMapInit() const { return engine::PropertyList::readValueMap(getMapInitPath()); }

// The game carries on after a failed write; the atomic writer keeps the old file intact.
void GameProgressInfo::saveMap(const ValueMap& map) const {
    (void)engine::PropertyList::writeValueMap(map, getMapPath());
}

void GameProgressInfo::saveMapInit(const ValueMap& map) const {
    (void)engine::PropertyList::writeValueMap(map, getMapInitPath());
}

std::string GameProgressInfo::getMapOffsetKey() const { return "polar_map_offset_" + worldName(worldId); }

void GameProgressInfo::fillWorld(ValueMap& progress, ValueMap& shown, bool replace) const {
    auto put = [replace](ValueMap& map, const std::string& k, Value v) {
        if (replace)
            map[k] = std::move(v);
        else
            map.emplace(k, std::move(v));
    };
    for (int n = 1; n <= levelCount(worldId); ++n) {
        std::string k = key(levelIdConvertion(n));
        put(progress, k, Value(n == 1 ? kOpen : kLocked));
        put(shown, k, Value(kLocked));
    }
    if (levelCount(worldId) > 0) put(progress, getMapOffsetKey(), Value(0.0f));
}

void GameProgressInfo::setupGame() {
    ValueMap progress = getMap();
    ValueMap shown = getMapInit();
    fillWorld(progress, shown, false);
    saveMap(progress);
    saveMapInit(shown);
}

void GameProgressInfo::resetGameProgress() {
    ValueMap progress = getMap();
    ValueMap shown = getMapInit();
    fillWorld(progress, shown, true);
    saveMap(progress);
    saveMapInit(shown);
}

void GameProgressInfo::setLevelDone(int level) {
    // Only the levels of the current world: a stray number must not mark
    // another world's level.
    if (level < 1 || level > levelCount(worldId)) return;
    int id = levelIdConvertion(level);
    ValueMap progress = getMap();
    progress[key(id)] = Value(kDone);
    if (id != kLevelIdCount && stateOf(progress, key(id + 1), firstRunState(id + 1)) == kLocked)
        progress[key(id + 1)] = Value(kOpen);
    saveMap(progress);
}

int GameProgressInfo::getLevelState(int level) const {
    int id = levelIdConvertion(level);
    return stateOf(getMap(), key(id), firstRunState(id));
}

int GameProgressInfo::getShownLevelState(int level) const {
    return stateOf(getMapInit(), key(levelIdConvertion(level)), kLocked);
}

float GameProgressInfo::getMapOffset() const {
    ValueMap progress = getMap();
    auto it = progress.find(getMapOffsetKey());
    if (it == progress.end() || !it->second.isNumber()) return 0.0f;
    return it->second.asFloat();
}

void GameProgressInfo::saveMapOffset(float offset) {
    if (levelCount(worldId) == 0) return;  // no map, no offset
    ValueMap progress = getMap();
    progress[getMapOffsetKey()] = Value(offset);
    saveMap(progress);
}
