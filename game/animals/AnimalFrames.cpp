/*
 * Turns an animal id into picture paths: the map picture, the resting picture, the blink overlays
 * and the frame-by-frame script of its action. A script is a chain of calls on a FrameList, which
 * builds the paths in playing order and hands them over at the end. Scripts may draw random repeat
 * counts, so the same script can also run with draws off to learn which pictures it uses. The
 * world decides the path format, and both the scripts and the blinks go through frameName for it.
 * Nothing is kept between calls, and no file is looked up here.
 */
#include "animals/AnimalFrames.h"

#include <algorithm>
#include <cstdio>

#include "common/Defaults.h"
#include "common/WorldInfo.h"
#include "engine/core/Random.h"

namespace {

// Collects the frames of one animal's choreography.
class FrameList {
public:
    // Without draws every random repetition runs once: the frames a list
    // holds, whatever the counts.
    explicit FrameList(int animalId, bool draws = true) : id_(animalId), draws_(draws) {}

    // The other steps end up here, so the list holds finished paths; returning the list itself
    // lets a script read in playing order.
    FrameList& f(int frame) {
        names_.push_back(AnimalFrames::frameName(id_, frame));
        return *this;
    }
    // Every frame from a to b, upwards or downwards.
    FrameList& run(int a, int b) {
        // The end test comes after the push, so both ends are included and a == b gives one frame:
        // run(4, 1) adds 4, 3, 2, 1.
        int step = a <= b ? 1 : -1;
        for (int frame = a;; frame += step) {
            f(frame);
            if (frame == b) break;
        }
        return *this;
    }
    // Frame `frame` k times in a row.
    FrameList& same(int frame, int k) {
        for (int i = 0; i < k; ++i) f(frame);
        return *this;
    }
    template <class Body>
    FrameList& times(int k, Body body) {
        for (int i = 0; i < k; ++i) body();
        return *this;
    }
    // The body is repeated while its repetition number is within a fresh draw
    // from [low, high]: at least `low`, at most `high` times.
    template <class Body>
    FrameList& rnd(int low, int high, Body body) {
        // A single pass shows the same pictures as a drawn one only while `low` is at least 1, as
        // it is in every script below. With 0, actionPictures could list a picture the played
        // action skips.
        if (!draws_) {
            body();
            return *this;
        }
        // The limit is drawn again before each repetition, which favours short counts. With (3, 7)
        // the first three always pass, a fourth needs a draw of 4 or more, a fifth needs another
        // of 5 or more, and an eighth can never pass.
        for (int k = 1; k <= engine::randomInt(low, high); ++k) body();
        return *this;
    }
    // 1-4, frame 5 held a random number of times, 4-1.
    FrameList& holdFive(int low, int high) {
        // Eight fixed frames plus the hold: holdFive(2, 4) gives 10 to 12 frames, or 1.0 to 1.2 s.
        run(1, 4);
        rnd(low, high, [this] { f(5); });
        return run(4, 1);
    }
    // 1, 2, frame 3 held a random number of times, 2, 1.
    FrameList& holdThree(int low, int high) {
        f(1).f(2);
        rnd(low, high, [this] { f(3); });
        return f(2).f(1);
    }
    // The shared pattern of the ptarmigan and the raven.
    FrameList& hopAndPeck() {
        // 40 fixed frames plus 5 to 12 times frame 2 in the middle: 45 to 52 frames, about 5 s.
        run(1, 4).same(5, 2).same(4, 5).same(5, 2).f(4).same(5, 2).same(4, 5).f(3);
        rnd(5, 12, [this] { f(2); });
        f(3).same(4, 5);
        times(3, [this] { same(5, 2).f(4); });
        return f(3).f(2).f(1);
    }
    // 1, then 2 2 3 3 4 4 3 3 repeated, 2, 1.
    FrameList& sway() {
        // Each pass adds 8 frames, so 3 to 7 passes with the three single frames make 27 to 59.
        f(1);
        rnd(3, 7, [this] { same(2, 2).same(3, 2).same(4, 2).same(3, 2); });
        return f(2).f(1);
    }

    // Moves the names out, so it has to be the last call on a list.
    std::vector<std::string> take() { return std::move(names_); }

private:
    int id_;
    bool draws_;
    std::vector<std::string> names_;
};

// One script per animal; the lambdas run at once, while `l` is alive, so capturing it by reference
// holds. An id without a case returns an empty list. A frame used here needs its picture under the
// path frameName builds.
std::vector<std::string> actionFrames(int id, bool draws = true) {
    FrameList l(id, draws);
    switch (id) {
    case 1: l.run(1, 10).f(1); break;
    case 2: l.run(1, 4).same(5, 2).run(4, 1); break;
    case 3: l.run(1, 5).run(4, 1).f(6).f(7).f(6).f(1); break;
    case 4: l.run(1, 5).same(6, 2).run(5, 3).f(1); break;
    case 5: l.run(1, 5).rnd(3, 7, [&] { l.f(6); }).run(5, 1); break;
    case 6: l.run(1, 5).run(4, 1); break;
    case 7:
        l.f(1).f(3).f(4).rnd(3, 7, [&] { l.f(3); }).f(4).rnd(3, 10, [&] { l.f(3); }).f(2).f(1);
        break;
    case 8: l.hopAndPeck(); break;
    case 9:
        l.f(1).f(2);
        // Each pass is 19 frames and ends on 2, from where the next pass climbs again; with the
        // opening 1, 2 and the closing 1 the list has 41.
        l.times(2, [&] {
            l.same(3, 2).same(4, 2).same(5, 2).same(6, 2).same(7, 2);
            l.same(6, 2).same(5, 2).same(4, 2).same(3, 2).f(2);
        });
        l.f(1);
        break;
    case 10: l.run(1, 3).f(2).f(1).f(4).f(5).f(4).f(1).f(6).f(7).f(6).f(1).f(8).f(9).f(8).f(1); break;
    case 11: l.run(1, 6).same(7, 5).same(6, 2).run(5, 1); break;
    case 12: l.run(1, 4).times(3, [&] { l.f(5).f(6).f(5).f(4); }).f(3).f(2).f(1); break;
    // A pass goes up to 6 and back to 2, so the next one's frame 1 completes the swing and the
    // last f(1) brings the animal to rest. Case 14 has no such closing frame and ends on 6.
    case 13: l.rnd(2, 4, [&] { l.run(1, 6).run(5, 2); }).f(1); break;
    case 14: l.rnd(3, 7, [&] { l.run(1, 6); }); break;
    case 15: l.rnd(1, 3, [&] { l.run(1, 18); }).f(1); break;
    case 16:
    case 18: l.rnd(1, 3, [&] { l.run(1, 9); }).f(1); break;
    case 17: l.run(1, 8).f(5).run(2, 7).run(6, 1); break;
    case 19: l.rnd(1, 3, [&] { l.run(1, 16); }); break;
    // The repeated part ends on 7, where it began, so any count joins smoothly to the way down
    // from 6.
    case 20: l.run(1, 7).rnd(2, 4, [&] { l.f(6).f(5).f(6).f(7); }).run(6, 1); break;
    case 21:
    case 27: l.sway(); break;
    case 22: l.holdFive(7, 20); break;
    case 23: l.holdFive(2, 4); break;
    case 24: l.holdThree(7, 20); break;
    case 25: l.f(1).f(2).same(3, 2).f(4).same(5, 2).run(4, 1); break;
    case 26: l.run(1, 5).rnd(3, 7, [&] { l.f(6); }).run(5, 1); break;
    case 28: l.holdThree(7, 14); break;
    case 29: l.holdFive(4, 10); break;
    case 30: l.holdThree(3, 6); break;
    case 31: l.run(1, 5).run(4, 1); break;
    case 32: l.holdFive(4, 8); break;
    case 33: l.run(1, 7).run(6, 1); break;
    case 34: l.run(1, 3).rnd(5, 8, [&] { l.f(4).f(5).f(6).f(5); }).run(4, 1); break;
    case 35: l.holdThree(5, 8); break;
    case 36: l.holdFive(2, 5); break;
    case 37: l.rnd(2, 3, [&] { l.holdFive(1, 3); }); break;
    case 38: l.rnd(2, 3, [&] { l.run(1, 3).f(2).f(1).f(4).f(5).f(4).f(1); }); break;
    case 39: l.holdFive(7, 13); break;
    case 40: l.hopAndPeck(); break;
    case 41: l.holdFive(5, 10); break;
    case 42: l.holdFive(1, 4); break;
    case 43: l.holdFive(5, 10); break;
    case 44: l.holdFive(1, 3); break;
    default: break;
    }
    return l.take();
}

// Blink frames are numbered after those the same animal's action shows, so the two never share a
// picture. Numbers may leave a gap (13 acts with 1-6 and blinks with 12), and the order counts: 20
// plays 10, 9, 8.
std::vector<int> blinkFrames(int id) {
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
    case 22: case 23: case 25: case 29: case 37: case 39: case 40: case 41: case 42: case 43: case 44:
        return {6};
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

// The world an id falls in, ids past either end counted with the nearest world.
const WorldInfo& worldOf(int id) {
    // The results are dereferenced at once, so all three worlds must be known to WorldInfo. Only
    // the first ids of the later two worlds are compared, which relies on the order polar,
    // savannah, Halloween.
    const WorldInfo& savannah = *WorldInfo::find(WorldInfo::kSavannah);
    const WorldInfo& halloween = *WorldInfo::find(WorldInfo::kHalloween);
    if (id < savannah.firstAnimalId) return *WorldInfo::find(WorldInfo::kPolar);
    return id < halloween.firstAnimalId ? savannah : halloween;
}
bool isPolar(int id) { return worldOf(id).id == WorldInfo::kPolar; }
// The savannah's and Halloween's pictures are numbered within their world.
std::string picturePrefix(int id) {
    // Animal 24 is the savannah's fourth, so its prefix is "african/animals/4".
    const WorldInfo& world = worldOf(id);
    return world.folder() + "animals/" + Defaults::convert_to_string(world.levelOf(id));
}

}  // namespace

std::string AnimalFrames::frameName(int animalId, int frame) {
    // Checked first, because worldOf would place an outside id in the nearest world and a path
    // would come out.
    if (!isValidId(animalId)) return {};
    if (isPolar(animalId)) {
        char suffix[16];
        // Polar frames have at least two digits (5 becomes "05.png"); the other worlds' are not
        // padded. Sixteen bytes hold any int with the ending.
        std::snprintf(suffix, sizeof suffix, "%02d.png", frame);
        return "polar/animals/full/" + Defaults::convert_to_string(animalId) + "/" + suffix;
    }
    return picturePrefix(animalId) + "-" + Defaults::convert_to_string(frame) + ".png";
}

std::string AnimalFrames::emptyFrameName(int animalId) {
    if (isPolar(animalId)) return "polar/animals/map/" + Defaults::convert_to_string(animalId) + ".png";
    return picturePrefix(animalId) + ".png";
}

std::string AnimalFrames::pictureForState(int animalId, int state) {
    return state == 1 || state == 2 ? emptyFrameName(animalId) : firstFrameName(animalId);
}

// Spells out the path of frame 1 by itself, so a change to the format in frameName has to be made
// here too.
std::string AnimalFrames::firstFrameName(int animalId) {
    if (isPolar(animalId)) return "polar/animals/full/" + Defaults::convert_to_string(animalId) + "/01.png";
    return picturePrefix(animalId) + "-1.png";
}

std::vector<std::string> AnimalFrames::longActionFrameNames(int animalId) { return actionFrames(animalId); }

std::vector<std::string> AnimalFrames::actionPictures(int animalId) {
    std::vector<std::string> pictures;
    // Draws are off, so the result is the same on each call and can identify the action. Animal 7
    // runs 1, 3, 4, 3, 4, 3, 2, 1 and yields 1, 3, 4, 2: first showing decides the order, not the
    // number.
    for (std::string& name : actionFrames(animalId, false))
        if (std::find(pictures.begin(), pictures.end(), name) == pictures.end()) pictures.push_back(std::move(name));
    return pictures;
}

std::vector<std::string> AnimalFrames::blinkFrameNames(int animalId) {
    std::vector<std::string> names;
    for (int frame : blinkFrames(animalId)) names.push_back(frameName(animalId, frame));
    return names;
}

bool AnimalFrames::shouldFloat(int animalId) {
    return animalId == 13 || animalId == 15 || animalId == 16 || animalId == 18;
}
