#pragma once

#include <optional>
#include <span>
#include <string>

#include "common/WorldInfo.h"
#include "engine/core/Value.h"
#include "engine/resources/StoredPropertyList.h"

// Level states of the three worlds and the last scroll offset of each world
// map, in "gamePolar.xml" of the writable folder (one file for all worlds),
// plus the shown-state snapshot "gamePolarInit.xml" the maps compare with.
// The files are kept in memory and every change is written through at once;
// a damaged file keeps every entry that can be read, and a file that cannot
// be read is never written over (see engine::StoredPropertyList). A state or
// offset out of its range reads as missing and is repaired like one.
class GameProgressInfo {
public:
    static constexpr int kLocked = 1;
    static constexpr int kOpen = 2;
    static constexpr int kDone = 4;
    static constexpr int kLevelIdCount = WorldInfo::kAnimalCount;

    // Selects the world the next operations act on (1 polar, 2 savannah, 3 Halloween).
    static GameProgressInfo* getSharedGameInfo(int worldId);

    // 20, 16 and 8 levels; 0 for any other world.
    static int levelCount(int worldId);
    // "polar", "african", "halloween"; empty for any other world.
    static std::string worldName(int worldId);

    // Level n of the current world as an id across all worlds: n, n + 20, n + 36.
    int levelIdConvertion(int level) const;

    std::string getMapPath() const;
    std::string getMapInitPath() const;
    engine::ValueMap getMap() const;
    engine::ValueMap getMapInit() const;
    // Writes are atomic; a failed one leaves the old file as it was.
    void saveMap(const engine::ValueMap& map) const;
    void saveMapInit(const engine::ValueMap& map) const;

    // Adds the current world's missing (or out-of-range) entries with their first-run values.
    // A file is written only when that changed something (or to set a damaged one aside).
    void setupGame();
    // setupGame for every world at once: one write of each file at most, none
    // when every entry is there already (the menu's build, at every visit).
    static void setupAllWorlds();
    // Puts the current world back to its first-run state; other worlds keep theirs.
    void resetGameProgress();
    // Marks the level done and opens the next one if it was locked.
    void setLevelDone(int level);
    // A missing or damaged entry answers its first-run value (2 for the first level, else 1).
    int getLevelState(int level) const;
    // Whether the level with this id (1..44, any world) is done; leaves worldId alone.
    bool isLevelIdDone(int levelId) const;
    // The state the snapshot holds for the level; 1 when missing.
    int getShownLevelState(int level) const;
    std::string getMapOffsetKey() const;
    // The saved offset of the current world's map; 0 when missing or not 0 or less.
    float getMapOffset() const;
    // Not kept when it is no number or to the right of the start.
    void saveMapOffset(float offset);

    int worldId = 1;

private:
    GameProgressInfo() = default;
    static GameProgressInfo& shared();
    // First-run state of a level id: open for the first level of a world.
    static int firstRunState(int levelId);
    static std::string offsetKey(int worldId);
    // Whether it changed either map.
    static bool fillWorld(int worldId, engine::ValueMap& progress, engine::ValueMap& shown, bool replace);
    // Fills the worlds and saves what changed.
    void setupWorlds(std::span<const int> worldIds) const;
    engine::StoredPropertyList& progressFile() const;
    engine::StoredPropertyList& shownFile() const;

    mutable std::optional<engine::StoredPropertyList> progress_;
    mutable std::optional<engine::StoredPropertyList> shown_;
};
