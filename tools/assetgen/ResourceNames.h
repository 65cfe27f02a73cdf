// Every resource file name the game loads, built from the same patterns the scenes use.
// Pure C++ with no dependencies but the game's list of languages, so the game, the asset
// generator and the tests can share it.
#pragma once

#include <string>
#include <vector>

#include "common/Language.h"

namespace resource_names {

inline std::string dec(int n) { return std::to_string(n); }

// Pads 7 to "07" and leaves 10 as it is. The polar frames in animalFrameName and the book frames
// need this padding, so calling dec there would name other files.
inline std::string twoDigits(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

// World ids: 1 polar, 2 savannah ("african"), 3 Halloween.
inline std::string worldName(int worldId) {
    // An id outside 1 to 3 gives an empty name rather than an error, so a path built from it
    // starts with a slash, as in "/ui/loading.png".
    switch (worldId) {
    case 1: return "polar";
    case 2: return "african";
    case 3: return "halloween";
    default: return "";
    }
}

// The three counts add up to the 44 animals: 20 + 16 + 8. An unknown world has 0 levels, so loops
// bounded by this run no times.
inline int levelCount(int worldId) { return worldId == 1 ? 20 : worldId == 2 ? 16 : worldId == 3 ? 8 : 0; }

// Sizes the frame-count table below and bounds the loops over animals. Raising it alone leaves the
// new table entries at 0, and the id ranges written into the functions below stay as they are.
constexpr int animalCount = 44;

// Animal ids 1-20 polar, 21-36 savannah, 37-44 Halloween.
inline int animalWorld(int id) { return id <= 20 ? 1 : id > 36 ? 3 : 2; }
// Restarts the count at 1 in each world: 20 stays 20, 21 becomes 1, 36 becomes 16, 37 becomes 1
// and 44 becomes 8. The split must agree with animalWorld, because the two are combined into one
// path. Ids are not checked: 45 would come out as Halloween number 9.
inline int animalNumberInWorld(int id) { return id <= 20 ? id : id > 36 ? id - 36 : id - 20; }

// Polar animals have a folder each, under their id; the others share one folder per world and are
// told apart by number: 5 gives "polar/animals/full/5/", 23 gives "african/animals/3-".
inline std::string animalFramePrefix(int id) {
    if (id <= 20) return "polar/animals/full/" + dec(id) + "/";
    return worldName(animalWorld(id)) + "/animals/" + dec(animalNumberInWorld(id)) + "-";
}

// Polar frame numbers are padded and the others are not: animal 5, frame 3 is
// "polar/animals/full/5/03.png", while animal 37, frame 2 is "halloween/animals/1-2.png".
inline std::string animalFrameName(int id, int frame) {
    return animalFramePrefix(id) + (id <= 20 ? twoDigits(frame) : dec(frame)) + ".png";
}

inline std::string animalFirstFrame(int id) { return animalFrameName(id, 1); }

// The "to be discovered" picture of an animal on its map (and its locked book place).
inline std::string animalMapPicture(int id) {
    // Outside the polar world this picture lies among the frames; "african/animals/2.png" has no
    // dash and so differs from the frame "african/animals/2-1.png".
    if (id <= 20) return "polar/animals/map/" + dec(id) + ".png";
    return worldName(animalWorld(id)) + "/animals/" + dec(animalNumberInWorld(id)) + ".png";
}

// Highest frame number that any action list of the animal plays; its lists use every frame 1..count.
inline int animalActionFrameCount(int id) {
    // One entry an animal, in id order, so id N reads counts[N - 1]. More than 44 entries would
    // not compile; fewer would silently fill the end with 0 frames.
    static const int counts[animalCount] = {
        10, 5, 7, 6, 6, 5, 4, 5, 7, 9, 7, 6, 6, 6, 18, 9, 8, 9, 16, 7,   // polar 1-20
        4, 5, 5, 3, 5, 6, 4, 3, 5, 3, 5, 5, 7, 6, 3, 5,                  // savannah 21-36
        5, 5, 5, 5, 5, 5, 5, 5};                                         // Halloween 37-44
    // The range check keeps an unknown id from reading outside the table; it gets 0, and a loop
    // over frames 1 to 0 does nothing.
    return id >= 1 && id <= animalCount ? counts[id - 1] : 0;
}

// Frames of the blink overlays, in the order the animal lists them.
inline std::vector<int> animalBlinkFrames(int id) {
    // Each number listed here lies above the animal's animalActionFrameCount, so requiredPictures
    // can add both sets without naming a frame twice. Keep it so when a count grows. There may be
    // a gap: animal 13 plays frames 1 to 6 and blinks with 12, and 7 to 11 are not required.
    switch (id) {
    case 1: return {11};
    case 2: case 6: case 8: return {6};
    case 3: case 9: case 11: return {8};
    case 4: case 5: case 12: case 14: return {7};
    case 7: return {5};
    case 10: case 16: case 18: return {10};
    case 13: return {12};
    case 15: return {20};
    case 17: return {9};
    case 19: return {17};
    case 20: return {10, 9, 8};
    case 21: case 27: return {5};
    case 22: case 23: case 25: case 29: case 37: case 39: case 40: case 41: case 42: case 43: case 44: return {6};
    case 24: return {4, 5};
    case 26: case 34: return {7};
    case 28: case 30: case 35: return {4};
    case 31: return {10};
    case 32: return {8, 9};
    case 33: return {8};
    case 36: return {6, 7, 8, 9};
    case 38: return {6, 7};
    default: return {};
    }
}

// Polar puzzle pieces of animal N (1-20).
inline std::string polarCutBackground(int n) { return "polar/animals/cut/" + dec(n) + "-bg.png"; }
inline std::string polarCutEmpty(int n) { return "polar/animals/cut/" + dec(n) + "-empty.png"; }
inline std::string polarCutFull(int n) { return "polar/animals/cut/" + dec(n) + "-full.png"; }
inline std::string polarCutPart(int n, int k) { return "polar/animals/cut/" + dec(n) + "-cut-" + dec(k) + ".png"; }
constexpr int polarPartCount = 10;

// Savannah grid puzzle of level n (1-16).
inline std::string savannahPuzzle(int n) { return "african/animals/" + dec(n) + "-puzzle.png"; }
inline std::string savannahBackground(int n) { return "african/animals/" + dec(n) + "-bg.png"; }

// Halloween dot-to-dot of level n (1-8), dots k (1-10).
inline std::string halloweenBackground(int n) { return "halloween/animals/" + dec(n) + "-bg.png"; }
inline std::string halloweenDotOff(int k) { return "halloween/ui/" + dec(k) + "-off.png"; }
inline std::string halloweenDotOn(int k) { return "halloween/ui/" + dec(k) + "-on.png"; }
// Bounds the dot pictures and also the spoken numbers in spokenSounds, so a change here asks for
// both new pictures and new recordings in each language.
constexpr int halloweenDotCount = 10;

inline std::string loadingPicture(int worldId) { return worldName(worldId) + "/ui/loading.png"; }
inline std::string congratsPicture(int worldId) { return worldName(worldId) + "/ui/congrats.png"; }

// The writing mascot: c-1-1 still, c-2-1..3 writing, c-3-1..3 looking, c-3-4 blink.
inline std::vector<std::string> mascotPictures(int worldId) {
    const std::string p = worldName(worldId) + "/ui/writing-vovava/";
    return {p + "c-1-1.png", p + "c-2-1.png", p + "c-2-2.png", p + "c-2-3.png",
            p + "c-3-1.png", p + "c-3-2.png", p + "c-3-3.png", p + "c-3-4.png"};
}

inline std::string bookFrame(int k) { return "ui/book/" + twoDigits(k) + ".png"; }
inline std::string memoryFace(int id) { return "memory/" + dec(id) + ".png"; }
inline std::string memoryCover(int k) { return "memory/origami/" + dec(k) + ".png"; }

inline std::string snowFlake(int n) { return "polar/effects/snow/sf-" + dec(n) + ".png"; }
inline std::string leaf(int n) { return "polar/effects/leaves/" + dec(n) + ".png"; }
inline std::string bubble(int n) { return "polar/effects/bubbles/bb" + dec(n) + ".png"; }
inline std::string flower(int n) { return "african/effects/flr-" + dec(n) + ".png"; }
inline std::string candy(int n) { return "halloween/effects/candy-" + dec(n) + ".png"; }
inline std::string glimmerBase(int n) { return "halloween/effects/" + dec(n) + "-base.png"; }
inline std::string glimmerTop(int n) { return "halloween/effects/" + dec(n) + "-top.png"; }
// The numbered sets start at 1, so each count is also the highest number in its set.
// requiredPictures loops up to these.
constexpr int snowFlakeCount = 6, leafCount = 7, bubbleCount = 9, flowerCount = 7, candyCount = 10, glimmerCount = 4;

inline std::vector<std::string> polarMapLayers() {
    return {"polar/map/map-bcg1-1.png", "polar/map/map-bcg1-2.png", "polar/map/map-bcg2-1.png",
            "polar/map/map-bcg2-2.png", "polar/map/map-bcg2-3.png", "polar/map/map-bcg3-1.png",
            "polar/map/map-bcg3-2.png", "polar/map/map-bcg3-3.png"};
}

inline std::vector<std::string> savannahMapLayers() {
    return {"african/map/savannah-map1.png",   "african/map/savannah-map2-1.png", "african/map/savannah-map2-2.png",
            "african/map/savannah-map2-3.png", "african/map/savannah-map3-1.png", "african/map/savannah-map3-2.png",
            "african/map/savannah-map3-3.png", "african/map/savannah-map3-4.png", "african/map/savannah-map4.png",
            "african/map/savannah-map5.png"};
}

inline std::vector<std::string> halloweenMapLayers() {
    return {"halloween/map/halloween-map1-1.png",   "halloween/map/halloween-map2-1.png",
            "halloween/map/halloween-map3-1.png",   "halloween/map/halloween-map4-1.png",
            "halloween/map/halloween-map4-2.png",   "halloween/map/halloween-map5.png",
            "halloween/map/halloween-map-left.png", "halloween/map/halloween-map-right.png",
            "halloween/map/halloween-map-left2.png", "halloween/map/halloween-map-right2.png"};
}

// Pictures that are neither animals, maps nor numbered sets.
inline std::vector<std::string> fixedPictures() {
    return {
        "game-logo.png",
        "games/bg.png", "games/african-logo.png", "games/memories-logo.png", "games/halloween-logo.png", "games/ny-logo.png",
        "ui/close.png", "ui/sound-on.png", "ui/sound-off.png", "ui/restart.png", "ui/next-button.png",
        "ui/yes.png", "ui/no.png", "ui/restart-bg.png", "ui/congrats.png", "ui/s1.png", "ui/s2.png", "ui/s3.png",
        "ui/loading-book.png", "ui/name-bg.png", "ui/sound-icon.png", "ui/hand.png",
        "ui/arrow.png", "ui/arrow2.png", "ui/star.png", "ui/star1.png", "ui/star2.png",
        "ui/star-on.png", "ui/star-on1.png", "ui/star-on2.png",
        "ui/book/texture-polar.png", "ui/book/texture-african.png", "ui/book/texture-halloween.png",
        "ui/book/bundle-polar-name.png", "ui/book/bundle-african-name.png", "ui/book/bundle-halloween-name.png",
        "ui/book/name-bg.png",
        "lock/bg.png", "lock/close.png", "lock/calc-button.png",
        "moregames/bubble.png", "moregames/moregames.png", "moregames/whale.png", "moregames/new.png",
        "moregames/dovuzor.png",
        "polar/effects/hat.png", "polar/effects/light2.png",
        "halloween/effects/witch.png", "halloween/effects/spider.png",
    };
}

// Starts from the fixed list and appends the sets one by one: map layers, pictures per world, per
// animal, per level, then the small numbered sets. Names are not checked for repeats, so a name
// put into two of the sources would appear twice.
inline std::vector<std::string> requiredPictures() {
    std::vector<std::string> v = fixedPictures();
    auto add = [&v](const std::vector<std::string>& more) { v.insert(v.end(), more.begin(), more.end()); };
    add(polarMapLayers());
    add(savannahMapLayers());
    add(halloweenMapLayers());
    for (int w = 1; w <= 3; ++w) {
        v.push_back(loadingPicture(w));
        v.push_back(congratsPicture(w));
        add(mascotPictures(w));
    }
    // Animal 1, for instance, adds 13 names: its map picture, action frames 1 to 10, blink frame
    // 11 and its memory face.
    for (int id = 1; id <= animalCount; ++id) {
        v.push_back(animalMapPicture(id));
        for (int f = 1; f <= animalActionFrameCount(id); ++f) v.push_back(animalFrameName(id, f));
        for (int f : animalBlinkFrames(id)) v.push_back(animalFrameName(id, f));
        v.push_back(memoryFace(id));
    }
    for (int n = 1; n <= levelCount(1); ++n) {
        v.push_back(polarCutBackground(n));
        v.push_back(polarCutEmpty(n));
        v.push_back(polarCutFull(n));
        for (int k = 1; k <= polarPartCount; ++k) v.push_back(polarCutPart(n, k));
    }
    for (int n = 1; n <= levelCount(2); ++n) {
        v.push_back(savannahPuzzle(n));
        v.push_back(savannahBackground(n));
    }
    for (int n = 1; n <= levelCount(3); ++n) v.push_back(halloweenBackground(n));
    for (int k = 1; k <= halloweenDotCount; ++k) {
        v.push_back(halloweenDotOff(k));
        v.push_back(halloweenDotOn(k));
    }
    // The 7 book frames and 6 card covers have no named count, so these limits have to change
    // together with the pictures.
    for (int k = 1; k <= 7; ++k) v.push_back(bookFrame(k));
    for (int k = 1; k <= 6; ++k) v.push_back(memoryCover(k));
    for (int n = 1; n <= snowFlakeCount; ++n) v.push_back(snowFlake(n));
    for (int n = 1; n <= leafCount; ++n) v.push_back(leaf(n));
    for (int n = 1; n <= bubbleCount; ++n) v.push_back(bubble(n));
    for (int n = 1; n <= flowerCount; ++n) v.push_back(flower(n));
    for (int n = 1; n <= candyCount; ++n) v.push_back(candy(n));
    for (int n = 1; n <= glimmerCount; ++n) {
        v.push_back(glimmerBase(n));
        v.push_back(glimmerTop(n));
    }
    return v;
}

inline std::string animalNameSound(int id) { return "sounds/" + dec(id) + ".mp3"; }
// The letter n keeps the spoken number 3, "sounds/n3.mp3", apart from the name of animal 3,
// "sounds/3.mp3".
inline std::string numberSound(int k) { return "sounds/n" + dec(k) + ".mp3"; }
inline std::string musicLoop(int worldId) { return "sounds/bg-" + worldName(worldId) + ".mp3"; }
inline std::string bellSound(int n) { return "sounds/bell-" + dec(n) + ".mp3"; }
inline std::string marimbaSound(int n) { return "sounds/mar-" + dec(n) + ".mp3"; }

// The two cheers of a solved level (the memory game's result plays the first).
inline const char* yaySound() { return "sounds/yay.mp3"; }
inline const char* wowSound() { return "sounds/wow.mp3"; }

// The files each language speaks in its own voice: the cheers, every name and the dots' numbers.

inline std::vector<std::string> spokenSounds() {
    // Gives 56 plain names, 2 cheers, 10 numbers and 44 animals, without a language folder;
    // localized adds that.
    std::vector<std::string> v = {yaySound(), wowSound()};
    for (int k = 1; k <= halloweenDotCount; ++k) v.push_back(numberSound(k));
    for (int id = 1; id <= animalCount; ++id) v.push_back(animalNameSound(id));
    return v;
}

// Five effects, three loops, six bells, four marimba notes and the 56 spoken files: 74 names in
// the game's own folder.
inline std::vector<std::string> requiredSounds() {
    std::vector<std::string> v = {"sounds/click.mp3", "sounds/camera.mp3", "sounds/book.mp3", "sounds/sparcles.mp3",
                                  "sounds/transition.mp3"};
    for (int w = 1; w <= 3; ++w) v.push_back(musicLoop(w));
    // The 6 here and the 4 below must match the note tables in addSoundJobs, which makes one file
    // for each note.
    for (int n = 1; n <= 6; ++n) v.push_back(bellSound(n));
    for (int n = 1; n <= 4; ++n) v.push_back(marimbaSound(n));
    for (auto& s : spokenSounds()) v.push_back(s);
    return v;
}

// A language's own copy of a file, in its folder next to the game's
// ("de/sounds/3.mp3"); English files are the game's own.
inline std::string localized(const std::string& language, const std::string& name) {
    // An empty folder means the plain name is used; adding the slash anyway would give
    // "/sounds/3.mp3".
    const std::string folder = Language::folder(language);
    return folder.empty() ? name : folder + "/" + name;
}

// The pictures that carry words a parent reads, drawn again in each language.
inline std::vector<std::string> wordedPictures() { return {"moregames/moregames.png", "moregames/new.png"}; }

inline const char* introVideo() { return "dovuzor.mp4"; }
inline const char* handFont() { return "fonts/hts-hand.ttf"; }

// The desktop icon, one square picture a size, beside the resource folders and laid out
// as the system's icon theme keeps them ("icons/hicolor/48x48/apps/vovava-animals.png").
inline std::vector<int> iconSizes() { return {16, 22, 24, 32, 48, 64, 128, 256, 512}; }
// The size is not compared with iconSizes. requiredNames does not list these pictures, as they lie
// beside the resource folders and not in them.
inline std::string iconPicture(int size) {
    return "icons/hicolor/" + dec(size) + "x" + dec(size) + "/apps/vovava-animals.png";
}

// Every file that must exist in both resource folders.
inline std::vector<std::string> requiredNames() {
    std::vector<std::string> v = requiredPictures();
    for (auto& s : requiredSounds()) v.push_back(s);
    // The plain names are already in from requiredSounds, so a language without a folder is passed
    // over; otherwise its 56 files would be listed twice. Each other language adds 56 sounds here
    // and 2 worded pictures below.
    for (const std::string& language : Language::available())
        if (!Language::folder(language).empty())
            for (const std::string& s : spokenSounds()) v.push_back(localized(language, s));
    for (const std::string& language : Language::available())
        if (!Language::folder(language).empty())
            for (const std::string& p : wordedPictures()) v.push_back(localized(language, p));
    v.push_back(introVideo());
    v.push_back(handFont());
    return v;
}

}  // namespace resource_names
