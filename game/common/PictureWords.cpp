/*
 * Defines the kinds of line written over pictures and draws them as labels. Each kind pairs a
 * function that picks its words with a room, given in shares of the picture's size, a font size
 * and two colours. openFontAhead and renderAhead ask the shared font cache for the same font and
 * size that write uses later, so the work can be done before the line is needed. write then makes
 * the label, shrinks it to its room and adds it to the picture with its shadow beneath.
 */
#include "common/PictureWords.h"

#include "common/ChildWords.h"
#include "common/Fonts.h"
#include "engine/resources/FontCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <array>

namespace {
// Below the line by this share of its font size.
constexpr float kShadowDrop = 0.06f;
const engine::Rgba kInk(81, 76, 67, 255);  // the name plates' colour
const engine::Rgba kWhite(255, 255, 255, 255);
const engine::Rgba kYellow(255, 212, 59, 255);
const engine::Rgba kDeepPink(194, 24, 91, 255);
const engine::Rgba kSoftShadow(40, 30, 20, 170);
// Alpha 0 makes write leave out the shadow sprite altogether.
const engine::Rgba kNoShadow(0, 0, 0, 0);
using Lines = std::vector<std::string>;
}  // namespace

// Each line in the room its picture keeps for it.
const PictureWords PictureWords::kLoading{
    "loading", [](const ChildWords& w) { return Lines{w.loading}; }, WordRooms::kLoading, 96, kWhite, kSoftShadow};
const PictureWords PictureWords::kHooray{
    "hooray", [](const ChildWords& w) { return Lines{w.hooray}; }, WordRooms::kHooray, 180, kYellow, kDeepPink};
const PictureWords PictureWords::kFoundEveryAnimal{
    "found every animal", [](const ChildWords& w) { return Lines{w.foundEveryAnimal}; }, WordRooms::kFoundEveryAnimal, 80,
    kInk, kNoShadow};
const PictureWords PictureWords::kFoundEveryAnimalAtNight{
    "found every animal at night", [](const ChildWords& w) { return Lines{w.foundEveryAnimal}; }, WordRooms::kFoundEveryAnimal,
    80, kWhite, kNoShadow};
const PictureWords PictureWords::kWellDone{
    "well done", [](const ChildWords& w) { return Lines{w.wellDone}; }, WordRooms::kWellDone, 100, kYellow, kDeepPink};
const PictureWords PictureWords::kLogoTitle{
    "logo title", [](const ChildWords& w) { return Lines{w.winter, w.savannah, w.halloween, w.memory}; }, WordRooms::kLogoTitle, 110, kWhite, kSoftShadow};
const PictureWords PictureWords::kBookTitle{
    "book title", [](const ChildWords& w) { return Lines{w.winter, w.savannah, w.halloween}; }, WordRooms::kBookTitle, 110, kWhite, kSoftShadow};

std::span<const PictureWords* const> PictureWords::all() {
    // A new kind has to be added here by hand, or loops over all() miss it. The array is static
    // because the returned span only points into it.
    static const std::array<const PictureWords*, 7> kinds = {&kLoading,  &kHooray,     &kFoundEveryAnimal,
                                                             &kFoundEveryAnimalAtNight, &kWellDone, &kLogoTitle,
                                                             &kBookTitle};
    return kinds;
}

void PictureWords::openFontAhead() const { engine::FontCache::shared().openAhead(Fonts::kGame, fontSize); }

void PictureWords::renderAhead(const std::string& words) const {
    engine::FontCache::shared().renderAhead(Fonts::kGame, fontSize, words);
}

engine::Label* PictureWords::write(engine::Node& picture, const std::string& words) const {
    engine::Label* line = engine::Label::create(words, Fonts::kGame, fontSize);
    if (!line) return nullptr;
    line->setTextColor(ink);
    const engine::Size size = picture.contentSize();
    const engine::Size own = line->contentSize();
    // Starting from 1 means a line is shrunk but never enlarged: in a room 400 points wide, a line
    // of 800 gets 0.5 and one of 300 stays at 1. The tighter of width and height sets the one
    // scale, which keeps the letters' proportions.
    float scale = 1.0f;
    if (own.width > 0) scale = std::min(scale, size.width * room.width / own.width);
    if (own.height > 0) scale = std::min(scale, size.height * room.height / own.height);
    line->setScale(scale);
    line->setPosition(size.width * room.x, size.height * room.y);
    // The shadow is the line's child below it, so it fades and moves with it;
    // it shows the line's own glyphs, tinted, so the words are rendered once.
    if (shadow.a > 0 && line->texture()) {
        if (engine::Sprite* under = engine::Sprite::createWithTexture(line->texture())) {
            under->setColor(shadow.rgb());
            under->setOpacity(shadow.a);
            // Measured in the label's own points before scaling, so the drop shrinks with the
            // line: at font size 100 it is 6 points, and 3 on the picture at scale 0.5.
            under->setPosition(own.width / 2, own.height / 2 - fontSize * kShadowDrop);
            line->addChild(under, -1);
        }
    }
    line->setCascadeOpacityEnabled(true);
    picture.addChild(line);
    return line;
}
