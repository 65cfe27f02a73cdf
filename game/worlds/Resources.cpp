#include "worlds/Resources.h"

#include <string>

#include "common/Defaults.h"
#include "common/WorldInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/resources/TextureCache.h"

namespace {

void sound(const std::string& file) { engine::AudioEngine::shared().preloadEffect(file); }
void picture(const std::string& file) { engine::TextureCache::shared().addImageAsync(file); }
std::string number(int n) { return Defaults::convert_to_string(n); }

}  // namespace

// The maps' landscapes, piece by piece as the map scenes lay them out.
void Resources::preloadResourcesForGameScenePolar() {
    sound("sounds/click.mp3");
    for (int i = 1; i <= 2; ++i) picture("polar/map/map-bcg1-" + number(i) + ".png");
    for (int i = 1; i <= 3; ++i) picture("polar/map/map-bcg2-" + number(i) + ".png");
    for (int i = 1; i <= 3; ++i) picture("polar/map/map-bcg3-" + number(i) + ".png");
}

void Resources::preloadResourcesForGameSceneAfrican() {
    sound("sounds/click.mp3");
    for (int i = 1; i <= 3; ++i) picture("african/map/savannah-map2-" + number(i) + ".png");
    for (int i = 1; i <= 4; ++i) picture("african/map/savannah-map3-" + number(i) + ".png");
    picture("african/map/savannah-map4.png");
    picture("african/map/savannah-map5.png");
}

void Resources::preloadResourcesForGameSceneHalloween() {
    sound("sounds/click.mp3");
    for (const char* piece : {"map1-1", "map2-1", "map3-1", "map4-1", "map4-2", "map5", "map-left", "map-left2",
                              "map-right", "map-right2"})
        picture(std::string("halloween/map/halloween-") + piece + ".png");
}

void Resources::preloadResourcesForWorldMap(int world) {
    switch (world) {
        case WorldInfo::kPolar: preloadResourcesForGameScenePolar(); break;
        case WorldInfo::kSavannah: preloadResourcesForGameSceneAfrican(); break;
        case WorldInfo::kHalloween: preloadResourcesForGameSceneHalloween(); break;
        default: break;
    }
}

void Resources::preloadResourcesForBookScene() {
    for (int n = 1; n <= 20; ++n) {
        sound("sounds/" + number(n) + ".mp3");
        picture("polar/animals/cut/" + number(n) + "-full.png");
        picture("polar/animals/cut/" + number(n) + "-bg.png");
    }
}

void Resources::preloadResourcesForLevelPolar(int level) {
    const std::string cut = "polar/animals/cut/" + number(level);
    sound("sounds/" + number(level) + ".mp3");
    sound("sounds/sparcles.mp3");
    picture(cut + "-full.png");
    picture(cut + "-bg.png");
    picture(cut + "-empty.png");
    picture("ui/name-bg.png");
    picture("ui/sound-icon.png");
    picture("ui/next-button.png");
    for (int k = 1; k <= 10; ++k) picture(cut + "-cut-" + number(k) + ".png");
}

void Resources::preloadResourcesForLevelAfrican(int level) {
    sound("sounds/" + number(level + 20) + ".mp3");
    sound("sounds/sparcles.mp3");
    sound("sounds/transition.mp3");
    picture("african/animals/" + number(level) + "-puzzle.png");
    picture("african/animals/" + number(level) + "-bg.png");
}

void Resources::preloadResourcesForLevelHalloween(int level) {
    sound("sounds/sparcles.mp3");
    picture("halloween/animals/" + number(level) + "-bg.png");
}
