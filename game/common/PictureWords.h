#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/WordRooms.h"
#include "engine/core/Color.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

struct ChildWords;

// The words over a picture drawn without them: where each line goes on its
// picture, how big and in what colours, and which of the child's words it is.
// The game writes them in the language of the run with its own font.
struct PictureWords {
    const char* name;  // what the line is, for messages
    // Every line of this kind a language shows (a logo or a ribbon shows any world's name).
    std::vector<std::string> (*lines)(const ChildWords&);
    // The room its picture keeps for it; a longer line is made smaller to fit.
    WordRoom room;
    float fontSize;  // in the picture's points, before any fitting
    engine::Rgba ink;
    engine::Rgba shadow;  // a copy under the line, a little lower, for the picture's busy colours

    // Writes the line onto `picture` (the picture's node, its content size the
    // picture's) and returns it; null without the font.
    engine::Label* write(engine::Node& picture, const std::string& text) const;
    // Renders the line now for the write that comes later (a scene not yet
    // built); opening the font first, in a frame of its own, spreads the work.
    void openFontAhead() const;
    void renderAhead(const std::string& text) const;

    static const PictureWords kLoading;
    static const PictureWords kHooray;
    static const PictureWords kFoundEveryAnimal;
    static const PictureWords kFoundEveryAnimalAtNight;  // on the Halloween congratulations' dark sky
    static const PictureWords kWellDone;
    static const PictureWords kLogoTitle;  // a world's (or the memory game's) name on its menu logo
    static const PictureWords kBookTitle;  // a world's name on its ribbon in the book

    // Every kind above, for the tests over languages.
    static std::span<const PictureWords* const> all();
};
