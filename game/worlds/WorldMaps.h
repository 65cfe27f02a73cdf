#pragma once

namespace engine {
class Scene;
}

// Which map class shows which world: the one place a world id turns into its map.
class WorldMaps {
public:
    // The world's map scene; any id that is no world gets the polar map. The
    // Halloween forest opens only when asked (on the way in from the menu).
    static engine::Scene* createScene(int worldId, bool playForestOpening);
};
