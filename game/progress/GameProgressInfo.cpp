#include "progress/GameProgressInfo.h"

#include <cmath>
#include <vector>

#include "common/Defaults.h"
#include "common/WorldInfo.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

using engine::Value;
using engine::ValueMap;

namespace {
constexpr const char* kTag = "progress";

std::string key(int levelId) { return Defaults::convert_to_string(levelId); }

bool isFirstLevel(int levelId) {
    const WorldInfo* world = WorldInfo::ofAnimal(levelId);
    return world && world->firstAnimalId == levelId;
}

// A state the maps can show: a whole number from 1 to 4 (3 reads as open).
// Anything else (0, -7, 99, 5e9, NaN, a word) would leave a map without
// markers: it reads as missing.
bool isShownState(const Value& v, int) {
    if (!v.isNumber()) return false;
    const double d = v.asDouble();
    return d >= GameProgressInfo::kLocked && d <= GameProgressInfo::kDone && d == std::floor(d);
}

// In the progress file the first level of a world is never locked, or the
// world could not be played at all.
bool isProgressState(const Value& v, int levelId) {
    return isShownState(v, levelId) && !(isFirstLevel(levelId) && v.asInt() == GameProgressInfo::kLocked);
}

using StateRule = bool (*)(const Value&, int);

// The state of an entry, or `fallback` when it is missing or breaks the rule.
int stateOf(const ValueMap& map, int levelId, int fallback, StateRule valid = isProgressState) {
    auto it = map.find(key(levelId));
    if (it == map.end() || !valid(it->second, levelId)) return fallback;
    return it->second.asInt();
}

// A scroll offset: 0 or to the left, and a number (a NaN blanks the map).
bool isValidOffset(const Value& v) { return v.isNumber() && std::isfinite(v.asDouble()) && v.asDouble() <= 0.0; }
}  // namespace

GameProgressInfo& GameProgressInfo::shared() {
    static GameProgressInfo instance;
    return instance;
}

GameProgressInfo* GameProgressInfo::getSharedGameInfo(int worldId) {
    GameProgressInfo& instance = shared();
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

int GameProgressInfo::firstRunState(int levelId) { return isFirstLevel(levelId) ? kOpen : kLocked; }

std::string GameProgressInfo::getMapPath() const {
    return engine::FileUtils::shared().writablePath() + "gamePolar.xml";
}

std::string GameProgressInfo::getMapInitPath() const {
    return engine::FileUtils::shared().writablePath() + "gamePolarInit.xml";
}

engine::StoredPropertyList& GameProgressInfo::progressFile() const {
    return engine::StoredPropertyList::at(progress_, getMapPath());
}

engine::StoredPropertyList& GameProgressInfo::shownFile() const {
    return engine::StoredPropertyList::at(shown_, getMapInitPath());
}

ValueMap GameProgressInfo::getMap() const { return progressFile().map(); }

ValueMap GameProgressInfo::getMapInit() const { return shownFile().map(); }

// The game carries on after a failed write: the store says why and keeps the old file.
void GameProgressInfo::saveMap(const ValueMap& map) const { progressFile().write(map); }

void GameProgressInfo::saveMapInit(const ValueMap& map) const { shownFile().write(map); }

std::string GameProgressInfo::offsetKey(int worldId) { return "polar_map_offset_" + worldName(worldId); }

std::string GameProgressInfo::getMapOffsetKey() const { return offsetKey(worldId); }

bool GameProgressInfo::fillWorld(int worldId, ValueMap& progress, ValueMap& shown, bool replace) {
    const WorldInfo* world = WorldInfo::find(worldId);
    if (!world) return false;
    bool changed = false;
    // A value out of its range is repaired like a missing one.
    auto put = [replace, &changed](ValueMap& map, const std::string& k, Value v, auto valid) {
        auto it = map.find(k);
        if (it == map.end()) {
            map.emplace(k, std::move(v));
            changed = true;
        } else if (replace || !valid(it->second)) {
            if (!replace) engine::logLine(kTag, "repaired \"" + k + "\": " + it->second.asString() + " is out of range");
            changed = changed || !(it->second == v);
            it->second = std::move(v);
        }
    };
    for (int n = 1; n <= world->levelCount; ++n) {
        const int id = world->animalId(n);
        put(progress, key(id), Value(firstRunState(id)), [id](const Value& v) { return isProgressState(v, id); });
        put(shown, key(id), Value(kLocked), [id](const Value& v) { return isShownState(v, id); });
    }
    if (world->levelCount > 0) put(progress, offsetKey(worldId), Value(0.0f), isValidOffset);
    return changed;
}

void GameProgressInfo::setupWorlds(std::span<const int> worldIds) const {
    ValueMap progress = getMap();
    ValueMap shown = getMapInit();
    bool changed = false;
    for (int id : worldIds) changed = fillWorld(id, progress, shown, false) || changed;
    // A damaged file is rewritten even when every entry survived: it is set
    // aside first, as at any repair. Anything else that changed nothing is
    // left as it is, so a visit to the menu costs no write.
    using Status = engine::PropertyList::ReadStatus;
    if (changed || progressFile().status() == Status::Damaged) saveMap(progress);
    if (changed || shownFile().status() == Status::Damaged) saveMapInit(shown);
}

void GameProgressInfo::setupGame() { setupWorlds(std::span<const int>(&worldId, 1)); }

void GameProgressInfo::setupAllWorlds() {
    std::vector<int> ids;
    for (const WorldInfo& world : WorldInfo::all()) ids.push_back(world.id);
    shared().setupWorlds(ids);  // the selected world stays selected
}

void GameProgressInfo::resetGameProgress() {
    ValueMap progress = getMap();
    ValueMap shown = getMapInit();
    fillWorld(worldId, progress, shown, true);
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
    if (id != kLevelIdCount && stateOf(progress, id + 1, firstRunState(id + 1)) == kLocked)
        progress[key(id + 1)] = Value(kOpen);
    saveMap(progress);
}

int GameProgressInfo::getLevelState(int level) const {
    const int id = levelIdConvertion(level);
    return stateOf(progressFile().map(), id, firstRunState(id));
}

bool GameProgressInfo::isLevelIdDone(int levelId) const {
    return stateOf(progressFile().map(), levelId, kLocked) == kDone;
}

int GameProgressInfo::getShownLevelState(int level) const {
    // The snapshot's first levels start at 1 like all the others.
    return stateOf(shownFile().map(), levelIdConvertion(level), kLocked, isShownState);
}

float GameProgressInfo::getMapOffset() const {
    const ValueMap& progress = progressFile().map();
    auto it = progress.find(getMapOffsetKey());
    if (it == progress.end() || !isValidOffset(it->second)) return 0.0f;
    return it->second.asFloat();
}

void GameProgressInfo::saveMapOffset(float offset) {
    if (levelCount(worldId) == 0) return;  // no map, no offset
    if (!isValidOffset(Value(offset))) return;  // a broken scroll must not be kept
    ValueMap progress = getMap();
    progress[getMapOffsetKey()] = Value(offset);
    saveMap(progress);
}
