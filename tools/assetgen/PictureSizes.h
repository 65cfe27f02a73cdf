// Every picture's size in ipadhd pixels (= points); the ipad copies are exactly half.
// Chosen so the scenes' layout formulas give a full screen on every shape from 4:3 (2048 x 1536
// points) to 21:9: a 2560 x 1080 screen shows 1536 x 2560 / 1080 = 3641 points across, so the
// full-screen pictures are 3642 wide, or 2914 where the scene shows them at 1.25.
#pragma once

#include <stdexcept>
#include <string>

namespace assetgen {

struct PictureSize {
    int width;
    int height;
};

struct SizeEntry {
    const char* key;  // a resource name, or a pattern key for numbered sets
    PictureSize size;
};

inline constexpr SizeEntry pictureSizes[] = {
    // Polar map: front 3 x 3720 (x 1.11 = 12387 points wide, 1536 high), middle and back narrower.
    {"polar/map/front", {3720, 1384}},
    {"polar/map/middle", {1980, 1000}},
    {"polar/map/back", {1560, 1076}},
    // Savannah map: front 4 x 2790 (x 1.11 = 12388 points), top-hung middle, sun, backdrop tile, bush.
    {"african/map/front", {2790, 1384}},
    {"african/map/middle", {1660, 1000}},
    {"african/map/savannah-map5.png", {520, 520}},
    {"african/map/savannah-map1.png", {512, 1536}},
    {"african/map/savannah-map4.png", {760, 380}},
    // Halloween map: front 2 x 2324 (x 1.11 = 5160 points), fixed sky, far layers, curtain and frame.
    {"halloween/map/front", {2324, 1384}},
    {"halloween/map/halloween-map1-1.png", {2548, 1076}},  // the fixed sky, at 1.43: 3644 across
    {"halloween/map/halloween-map2-1.png", {3040, 1230}},
    {"halloween/map/halloween-map3-1.png", {3520, 1230}},
    {"halloween/map/halloween-map5.png", {3200, 400}},
    {"halloween/map/curtain", {1200, 1240}},
    {"halloween/map/frame", {1000, 1240}},
    // Level pictures. Full-screen ones are shown at 1.25: 2914 x 1240 covers 3642 x 1550.
    {"level/scene", {2914, 1240}},
    {"level/tile", {512, 512}},
    {"african/puzzle", {3642, 1536}},
    {"halloween/dot", {160, 160}},
    {"mascot", {320, 440}},
    // Intro, menu.
    {"game-logo.png", {3642, 1536}},
    {"games/bg.png", {3642, 1536}},
    {"games/logo", {760, 860}},
    // Buttons and markers.
    {"ui/close.png", {170, 170}},
    {"ui/sound-on.png", {170, 170}},
    {"ui/sound-off.png", {170, 170}},
    {"ui/restart.png", {170, 170}},
    {"ui/next-button.png", {220, 220}},
    {"ui/yes.png", {300, 190}},
    {"ui/no.png", {300, 190}},
    {"ui/restart-bg.png", {1300, 860}},
    {"ui/congrats.png", {984, 1000}},
    {"ui/result-star", {220, 220}},
    {"ui/loading", {1100, 760}},
    {"ui/name-bg.png", {1700, 240}},
    {"ui/sound-icon.png", {150, 150}},
    {"ui/hand.png", {200, 260}},
    {"ui/arrow", {120, 170}},
    {"ui/star", {110, 110}},
    {"ui/star-on", {150, 150}},
    {"world/congrats", {1400, 1000}},
    // Photo book.
    {"ui/book/frame", {260, 220}},
    {"ui/book/texture", {512, 512}},
    {"ui/book/title", {1200, 220}},
    {"ui/book/name-bg.png", {560, 120}},
    // Parental lock and more games.
    {"lock/bg.png", {1200, 1200}},
    {"lock/close.png", {150, 150}},
    {"lock/calc-button.png", {190, 190}},
    {"moregames/bubble.png", {320, 320}},
    {"moregames/moregames.png", {260, 70}},
    {"moregames/whale.png", {180, 120}},
    {"moregames/new.png", {120, 120}},
    {"moregames/dovuzor.png", {560, 150}},
    // Memory cards.
    {"memory/card", {360, 360}},
    // Decorations and drifting effects.
    {"polar/effects/hat.png", {420, 560}},
    {"polar/effects/light2.png", {64, 64}},
    {"halloween/effects/witch.png", {560, 440}},
    {"halloween/effects/spider.png", {160, 220}},
    {"halloween/effects/candy", {100, 100}},
    {"halloween/effects/glimmer", {260, 260}},
    {"effects/snow", {96, 96}},
    {"effects/leaf", {120, 120}},
    {"effects/bubble", {110, 110}},
    {"effects/flower", {120, 120}},
};

inline PictureSize pictureSize(const std::string& key) {
    for (const auto& e : pictureSizes)
        if (key == e.key) return e.size;
    throw std::runtime_error("no picture size for " + key);
}

// Animal frames by animal id (1-44). Polar frames are also the size of the animal's puzzle pieces;
// savannah frames keep headroom above the animal for its hop; Halloween frames are big enough for
// their level's numbered dots, round which the animal is drawn.
inline constexpr PictureSize animalFrameSizes[44] = {
    {1000, 640}, {1000, 760}, {900, 960}, {820, 760}, {760, 900}, {1000, 700}, {980, 800}, {800, 760},
    {1000, 700}, {880, 760}, {720, 900}, {1000, 620}, {1100, 620}, {960, 720}, {1200, 640}, {1200, 640},
    {960, 640}, {1100, 700}, {1000, 720}, {980, 860},                                   // polar 1-20
    {1000, 760}, {900, 700}, {800, 1100}, {600, 800}, {1000, 760}, {800, 800}, {820, 900}, {1000, 720},
    {1000, 700}, {1100, 560}, {1000, 900}, {700, 1000}, {800, 860}, {900, 760}, {760, 1000}, {900, 860},  // 21-36
    {1120, 800}, {1200, 1040}, {760, 1120}, {1200, 900}, {1120, 1000}, {1120, 1000}, {800, 1040}, {1120, 860},  // 37-44
};

}  // namespace assetgen

namespace assetgen {

// Scale of a finished animal on its map and (x 0.85) in the photo book; the map picture of an
// animal is its frame at this scale, so the "to be discovered" shape matches the finished animal.
inline constexpr double doneAnimalScale[44] = {
    0.37, 0.6,  0.55, 0.45, 0.4,  0.4,  0.44, 0.3,  0.5,  0.45, 0.25, 0.25, 0.4,  0.22, 0.6,
    0.45, 0.3,  0.6,  0.6,  0.75, 0.4,  0.33, 0.6,  0.27, 0.4,  0.34, 0.42, 0.3,  0.4,  0.36,
    0.54, 0.4,  0.42, 0.35, 0.44, 0.52, 0.5,  0.33, 0.45, 0.4,  0.32, 0.3,  0.4,  0.52};

inline PictureSize animalMapPictureSize(int id) {
    PictureSize f = animalFrameSizes[id - 1];
    auto even = [](double v) { return 2 * int(v / 2 + 0.5); };
    return {even(f.width * doneAnimalScale[id - 1]), even(f.height * doneAnimalScale[id - 1])};
}

}  // namespace assetgen
