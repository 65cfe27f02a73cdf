// Our own drawings of the animals the emoji set gets wrong: tools/assetgen/animals/<id>-<slug>.svg,
// in their final colours, with each eye marked class="eye". An animal with a drawing is made from
// it alone; every other animal from its emoji.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct DrawnEye {
    double x, y, r;  // centre and radius in the 36 x 36 box the drawing is fitted into
};

struct AnimalDrawing {
    std::filesystem::path file;
    std::string svg;              // as drawn, ready for renderSvg
    std::vector<DrawnEye> eyes;   // from the shapes marked class="eye"
};

class AnimalDrawings {
public:
    AnimalDrawings() = default;
    // Reads every drawing in dir (none when dir is empty or missing); throws on a file that breaks
    // the drawing rules, so a mistake stops the build instead of showing a wrong animal.
    explicit AnimalDrawings(const std::filesystem::path& dir, int animalCount);
    const AnimalDrawing* find(int id) const;
    const std::vector<std::filesystem::path>& files() const { return files_; }

private:
    std::vector<std::optional<AnimalDrawing>> byId_;
    std::vector<std::filesystem::path> files_;
};

// Checks one drawing's text against the drawing rules and finds its eyes; throws with the reason.
AnimalDrawing readAnimalDrawing(const std::filesystem::path& file, const std::string& text);

}  // namespace assetgen
