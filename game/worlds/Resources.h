#pragma once

// Warms the caches before a scene shows: sound effects through the audio
// engine, pictures through the texture cache's background loader, from the
// tap that shows the loading screen; the scene is built once they are ready
// (Director::whenPicturesReady), so it finds every picture decoded.
class Resources {
public:
    // The game logo's picture, under the intro video.
    static void preloadResourcesForGameLogo();
    // The menu's pictures: under the game logo, and behind a map's loading
    // screen on the way back.
    static void preloadResourcesForGameMenu();
    // Just before the polar / savannah map is built.
    static void preloadResourcesForGameScenePolar();
    static void preloadResourcesForGameSceneAfrican();
    static void preloadResourcesForGameSceneHalloween();
    // The map of world 1, 2 or 3 (others: nothing).
    static void preloadResourcesForWorldMap(int world);
    // Behind the 2-second book loading screen.
    static void preloadResourcesForBookScene();
    // Behind the 2-second level loading screen; `level` counts within its world.
    static void preloadResourcesForLevelPolar(int level);
    static void preloadResourcesForLevelAfrican(int level);
    static void preloadResourcesForLevelHalloween(int level);

private:
    Resources() = delete;
};
