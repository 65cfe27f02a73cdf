// animal-sheet: all 44 animals as the game shows them, each with the name the game writes under
// it, world by world on one picture (the README's docs/animals.png).
//
//   animal-sheet --assets DIR --out FILE
//
// Reads the generated still frames from DIR/ipad; the names come from the game's own table.
#include "Canvas.h"
#include "ResourceNames.h"
#include "animals/AnimalInfo.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

namespace fs = std::filesystem;
namespace rn = resource_names;
using namespace assetgen;

namespace {

constexpr int columns = 10;
constexpr int cellWidth = 200, cellHeight = 230, picture = 170, margin = 24, header = 64;

struct World {
    const char* title;
    int first, last;
    unsigned tile, text;
};

const World worlds[] = {
    {"Polar", 1, 20, 0xCFE8F7, 0x1E4E79},
    {"Savannah", 21, 36, 0xF6DDA8, 0x7A4A12},
    {"Halloween", 37, 44, 0x4B2A7A, 0xF1E7FF},
};

// Rounds up to whole rows: 16 animals, 21 to 36, give (15 + 10) / 10 = 2, and 8 give (7 + 10) / 10
// = 1.
int rowsOf(const World& w) { return (w.last - w.first + columns) / columns; }

}  // namespace

int main(int argc, char** argv) {
    fs::path assets, out;
    // Takes arguments in pairs, so a last option without its value is not read and the check below
    // reports the usage.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--assets") assets = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
    }
    if (assets.empty() || out.empty()) {
        std::fprintf(stderr, "usage: animal-sheet --assets DIR --out FILE\n");
        return 2;
    }
    try {
        int height = margin;
        // Must add up the same heights as the drawing loop's y; here 24 + 548 + 548 + 318 = 1438.
        for (const World& w : worlds) height += header + rowsOf(w) * cellHeight + margin;
        Canvas c(margin * 2 + columns * cellWidth, height);
        c.fillRect(0, 0, c.width(), c.height(), hex(0xF7F4EE));
        int y = margin;
        for (const World& w : worlds) {
            c.text(w.title, c.width() / 2.0, y + header / 2.0, 40, hex(0x4A4A4A));
            y += header;
            for (int id = w.first; id <= w.last; ++id) {
                const int k = id - w.first;
                // Fills rows left to right: id 31 in the world starting at 21 has k = 10, so
                // column 0 of the second row.
                const double x = margin + (k % columns) * cellWidth, top = y + (k / columns) * cellHeight;
                c.roundedRect(x + 6, top + 4, cellWidth - 12, cellHeight - 8, 22);
                c.setColor(hex(w.tile));
                cairo_fill(c.cr());
                Surface s = loadPng(assets / "ipad" / rn::animalFirstFrame(id));
                const double sw = cairo_image_surface_get_width(s.get()), sh = cairo_image_surface_get_height(s.get());
                // Fits the frame into 170 x 156 with its proportions kept: a 200 x 200 frame gets
                // min(0.85, 0.78) = 0.78 and is drawn 156 high.
                const double scale = std::min(picture / sw, (picture - 14) / sh);
                c.drawSurface(s.get(), x + (cellWidth - sw * scale) / 2, top + 12 + (picture - 14 - sh * scale) / 2, scale);
                // The last argument shrinks a long name until it leaves 12 points free on each
                // side of the cell.
                c.text(AnimalInfo::getAnimalName(id), x + cellWidth / 2.0, top + cellHeight - 34, 24, hex(w.text), nullptr, 0,
                       cellWidth - 24);
            }
            y += rowsOf(w) * cellHeight + margin;
        }
        // Written once all cells are drawn, so a frame that fails to load ends in the catch below
        // before the output file is touched.
        if (cairo_surface_write_to_png(c.surface(), out.c_str()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + out.string());
        std::printf("animal-sheet: %s\n", out.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "animal-sheet: %s\n", e.what());
        return 1;
    }
}
