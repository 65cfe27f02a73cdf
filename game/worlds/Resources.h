#pragma once

// Warms the caches before a scene shows: sound effects through the audio
// engine, pictures through the texture cache's background loader. Nothing
// waits for these: a picture not cached yet is loaded when a scene asks.
class Resources {
public:
    // Just before the polar / savannah map is built.
    static void preloadResourcesForGameScenePolar();
    static void preloadResourcesForGameSceneAfrican();
    // Behind the 2-second book loading screen.
    static void preloadResourcesForBookScene();
    // Behind the 2-second level loading screen; `level` counts within its world.
    static void preloadResourcesForLevelPolar(int level);
    // The savannah and Halloween levels share this list.
    static void preloadResourcesForLevelAfrican(int level);

private:
    Resources() = delete;
};
