/*
 * Asks ahead for the sounds and pictures that a coming scene will use, one function for each scene
 * or level. Requests run through the small helpers below, sounds to the audio engine and pictures
 * to the texture cache, and no result is handed back. File names are put together here from
 * numbers, so names and piece counts have to follow those the scenes use.
 * preloadResourcesForWorldMap() joins a landscape with what the maps share and with pictures
 * chosen by the player's progress.
 */
#include "worlds/Resources.h"

#include <string>
#include <vector>

#include "animals/AnimalFrames.h"
#include "app/GameLogo.h"
#include "book/BookScene.h"
#include "common/Defaults.h"
#include "effects/BubblesSprite.h"
#include "effects/FlowersSprite.h"
#include "effects/GlimmerEffect.h"
#include "effects/LeavesSprite.h"
#include "effects/SnowSprite.h"
#include "common/WorldInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/resources/TextureCache.h"
#include "levels/LevelSceneHalloween.h"
#include "worlds/GameScene.h"
#include "worlds/WorldMapAnimals.h"
#include "progress/GameProgressInfo.h"
#include "popups/MoreGamesScene.h"
#include "popups/ParentalControl.h"
#include "scenes/GameMenu.h"

namespace {

void sound(const std::string& file) { engine::AudioEngine::shared().preloadEffect(file); }
// Asynchronous: the call returns without waiting for the picture to be decoded.
void picture(const std::string& file) { engine::TextureCache::shared().addImageAsync(file); }
// A picture the level also reads pixel by pixel (hit tests): one decode for both.
void pictureAndImage(const std::string& file) {
    // Keeping the image beside the texture costs memory twice, so this is for pictures whose
    // pixels are read later.
    engine::TextureCache::shared().addImageAsync(file, {}, engine::TextureCache::Keep::TextureAndImage);
}
std::string number(int n) { return Defaults::convert_to_string(n); }
void pictures(const std::vector<std::string>& files) {
    for (const std::string& file : files) picture(file);
}
// The close and sound buttons every map and level shows.
void corners() { pictures(TouchScene::cornerPictures()); }

}  // namespace

void Resources::preloadResourcesForGameLogo() { picture(GameLogo::kPicture); }

void Resources::preloadResourcesForGameMenu() {
    pictures(GameMenu::pictures());
    GameMenu::renderWordsAhead();
}

// The deal must be made first and the same one given to the game, since only that deal's pictures
// are asked for.
void Resources::preloadResourcesForGameMemory(const GameMemory::Deal& deal) {
    sound(GameMemory::kTransitionSound);
    pictures(deal.pictures());
}

// answerIndex is used as an index without a check, so it must lie within animalIds. With ids 4, 9,
// 15 and answerIndex 1 the sound is sounds/9.mp3.
void Resources::preloadResourcesForGameQuiz(const GameQuiz::Question& question) {
    // The name the plate speaks.
    sound("sounds/" + number(question.animalIds[static_cast<std::size_t>(question.answerIndex)]) + ".mp3");
    pictures(question.pictures());
}

void Resources::preloadResourcesForParentalControl() {
    pictures(ParentalControl::pictures());
    pictures(MoreGamesScene::pictures());
}

// The maps' landscapes, piece by piece as the map scenes lay them out.
void Resources::preloadResourcesForGameScenePolar() {
    sound("sounds/click.mp3");
    // The counts 2, 3 and 3 match the pieces GameScenePolar::parallaxBG() lays out. A piece added
    // there needs adding here too, or it is loaded only while the map is being built.
    for (int i = 1; i <= 2; ++i) picture("polar/map/map-bcg1-" + number(i) + ".png");
    for (int i = 1; i <= 3; ++i) picture("polar/map/map-bcg2-" + number(i) + ".png");
    for (int i = 1; i <= 3; ++i) picture("polar/map/map-bcg3-" + number(i) + ".png");
    pictures(SnowSprite::pictures());
    pictures(BubblesSprite::pictures());
    picture("polar/effects/light2.png");
    picture("polar/effects/hat.png");
}

void Resources::preloadResourcesForGameSceneAfrican() {
    sound("sounds/click.mp3");
    for (int i = 1; i <= 3; ++i) picture("african/map/savannah-map2-" + number(i) + ".png");
    for (int i = 1; i <= 4; ++i) picture("african/map/savannah-map3-" + number(i) + ".png");
    // These three are single pictures and carry no piece number.
    picture("african/map/savannah-map4.png");
    picture("african/map/savannah-map5.png");
    picture("african/map/savannah-map1.png");
    pictures(FlowersSprite::pictures());
}

void Resources::preloadResourcesForGameSceneHalloween() {
    sound("sounds/click.mp3");
    // The names follow no single numbering, so they are spelled out: "map4-2" becomes
    // halloween/map/halloween-map4-2.png.
    for (const char* piece : {"map1-1", "map2-1", "map3-1", "map4-1", "map4-2", "map5", "map-left", "map-left2",
                              "map-right", "map-right2"})
        picture(std::string("halloween/map/halloween-") + piece + ".png");
    for (int n = 1; n <= 4; ++n) {
        picture(GlimmerEffect::basePicture(n));
        picture(GlimmerEffect::topPicture(n));
    }
    picture("halloween/effects/witch.png");
    pictures(LeavesSprite::pictures());
}

void Resources::preloadResourcesForWorldMap(int world) {
    // Only the landscape depends on this choice; the pictures after the switch are put together in
    // the same way for each world.
    switch (world) {
        case WorldInfo::kPolar: preloadResourcesForGameScenePolar(); break;
        case WorldInfo::kSavannah: preloadResourcesForGameSceneAfrican(); break;
        case WorldInfo::kHalloween: preloadResourcesForGameSceneHalloween(); break;
        default: break;
    }
    corners();
    picture(GameScene::kBookPicture);
    picture(GameScene::kNewPhotoBookPicture);
    if (const WorldInfo* markers = WorldInfo::find(world))
        for (const char* file : {markers->doneMarker, markers->openMarker, markers->lockedMarker}) picture(file);
    // Each animal as the map will show it, from the progress as it stands.
    const WorldInfo* info = WorldInfo::find(world);
    // An unknown world leaves info null and so progress null as well. The loop and the restart
    // check test progress first, which keeps them from reading levelCount through a null info.
    GameProgressInfo* progress = info ? GameProgressInfo::getSharedGameInfo(world) : nullptr;
    for (int level = 1; progress && level <= info->levelCount; ++level)
        picture(WorldMapAnimals::pictureOnMap(info->animalId(level), progress->getLevelState(level)));
    // The restart picture is asked for only once the world's last level is solved.
    if (progress && progress->getLevelState(info->levelCount) == GameProgressInfo::kDone)
        picture(GameScene::kRestartPicture);
}

// The polar levels' full pictures and backgrounds, which the book does not
// show, are not among them: forty pictures of 300 MiB held for nothing.
void Resources::preloadResourcesForBookScene() {
    // The polar animals' sounds carry the ids 1 to 20, the same numbers as their levels.
    for (int n = 1; n <= 20; ++n) sound("sounds/" + number(n) + ".mp3");
    pictures(BookScene::pictures());
}

void Resources::preloadResourcesForLevelPolar(int level) {
    // The common start of the level's file names: level 7 gives "polar/animals/cut/7", then
    // "-full.png" or "-cut-1.png" is added.
    const std::string cut = "polar/animals/cut/" + number(level);
    sound("sounds/" + number(level) + ".mp3");
    sound("sounds/sparcles.mp3");
    picture(cut + "-full.png");
    picture(cut + "-bg.png");
    picture(cut + "-empty.png");
    picture("ui/name-bg.png");
    picture("ui/sound-icon.png");
    picture("ui/next-button.png");
    // Only the ten cut pieces keep their pixels in memory; the full picture, the background and
    // the empty one are held as textures alone.
    for (int k = 1; k <= 10; ++k) pictureAndImage(cut + "-cut-" + number(k) + ".png");
    corners();
}

void Resources::preloadResourcesForLevelAfrican(int level) {
    // The savannah sounds follow the twenty polar ones, so level 3 plays sounds/23.mp3. The
    // pictures below are numbered within the world and use the level as it is.
    sound("sounds/" + number(level + 20) + ".mp3");
    sound("sounds/sparcles.mp3");
    sound("sounds/transition.mp3");
    picture("african/animals/" + number(level) + "-puzzle.png");
    picture("african/animals/" + number(level) + "-bg.png");
    corners();
}

void Resources::preloadResourcesForLevelHalloween(int level) {
    sound("sounds/sparcles.mp3");
    picture("halloween/animals/" + number(level) + "-bg.png");
    // Each dot has an unlit and a lit picture. The count comes from the level scene's own
    // constant, so a change there carries over to the preloading.
    for (int k = 1; k <= LevelSceneHalloween::kDots; ++k) {
        picture("halloween/ui/" + number(k) + "-off.png");
        picture("halloween/ui/" + number(k) + "-on.png");
    }
    picture("ui/hand.png");
    corners();
}
