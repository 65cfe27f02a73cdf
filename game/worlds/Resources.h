#pragma once

#include "minigames/GameMemory.h"
#include "minigames/GameQuiz.h"

// Warms the caches before a scene shows: sound effects through the audio
// engine, pictures through the texture cache's background loader, from the
// tap that shows the loading screen; the scene is built once they are ready
// (Director::whenPicturesReady), so it finds every picture decoded.
class Resources {
public:
    // The game logo's picture, under the intro video.
    static void preloadResourcesForGameLogo();
    // The menu's pictures: under the game logo, behind a map's or the memory
    // game's loading screen and under the quiz on the way back.
    static void preloadResourcesForGameMenu();
    // The memory game of this deal and the quiz of this question, before they are built.
    static void preloadResourcesForGameMemory(const GameMemory::Deal& deal);
    static void preloadResourcesForGameQuiz(const GameQuiz::Question& question);
    // The parental gate and the games page after it, as the gate is asked for.
    static void preloadResourcesForParentalControl();
    // Just before the polar / savannah map is built.
    static void preloadResourcesForGameScenePolar();
    static void preloadResourcesForGameSceneAfrican();
    static void preloadResourcesForGameSceneHalloween();
    // The map of world 1, 2 or 3 (others: nothing).
    static void preloadResourcesForWorldMap(int world);
    // Behind the 2-second book loading screen: what the book shows, by the
    // photos as they stand, and the polar animals' names.
    static void preloadResourcesForBookScene();
    // Behind the 2-second level loading screen; `level` counts within its world.
    static void preloadResourcesForLevelPolar(int level);
    static void preloadResourcesForLevelAfrican(int level);
    static void preloadResourcesForLevelHalloween(int level);

private:
    Resources() = delete;
};
