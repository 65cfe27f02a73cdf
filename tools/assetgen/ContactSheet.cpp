// One picture for review: every animal's first frame, the maps scaled down, the UI pieces.
#include "Generator.h"
#include "ResourceNames.h"

#include <algorithm>
#include <string>
#include <vector>

namespace assetgen {
namespace {

namespace rn = resource_names;

constexpr int sheetWidth = 2400;
constexpr int cell = 150;

// Collects pictures in a layout first and draws them afterwards, because the sheet's height is
// known only once the last row is placed. Each call to cells or strip starts at the left margin
// and moves y_ below what it added; write then loads and paints the items. The pictures come from
// the half-size folder, so they must have been generated before.
class Sheet {
public:
    explicit Sheet(const Context& ctx) : ctx_(ctx) {}

    // Pictures scaled into cells, left to right, wrapping.
    void cells(const std::vector<std::string>& names, int size = cell) {
        int x = margin_;
        for (const auto& n : names) {
            // Wraps before a cell would cross the right margin. With size 180 and a step of 188,
            // 12 cells fit in a row, the last ending at 24 + 11 * 188 + 180 = 2272.
            if (x + size > sheetWidth - margin_) {
                x = margin_;
                y_ += size + gap_;
            }
            items_.push_back({n, x, y_, size, size});
            x += size + gap_;
        }
        // The row in progress has not been counted yet, so its height is added here, with a wider
        // gap to set groups apart.
        y_ += size + gap_ * 3;
    }

    // Pieces laid side by side as one strip of the given height.
    void strip(const std::vector<std::string>& names, int height) {
        // Loaded here for their proportions alone; write loads them again to draw.
        std::vector<Surface> parts;
        double total = 0;
        for (const auto& n : names) {
            parts.push_back(loadPng(ctx_.out.sd(n)));
            // Sums width over height, so total * height is the strip's full width at the wanted
            // height.
            total += double(cairo_image_surface_get_width(parts.back().get())) / cairo_image_surface_get_height(parts.back().get());
        }
        // Shrinks a strip that is too wide but never enlarges one: a total of 14 at height 200
        // needs 2800 of the 2352 available, so the scale is 0.84 and the height 168.
        double scale = std::min(1.0, (sheetWidth - 2.0 * margin_) / (total * height));
        int h = int(height * scale);
        int x = margin_;
        for (size_t i = 0; i < names.size(); ++i) {
            int w = int(h * double(cairo_image_surface_get_width(parts[i].get())) / cairo_image_surface_get_height(parts[i].get()));
            items_.push_back({names[i], x, y_, w, h, true});
            // No gap is added, so neighbouring map pieces touch and their seams can be judged.
            x += w;
        }
        y_ += h + gap_ * 3;
    }

    void write() {
        // y_ already lies below the last group; the margin closes the sheet at the bottom.
        Canvas c(sheetWidth, y_ + margin_);
        c.fillRect(0, 0, c.width(), c.height(), hex(0x5E6A78));
        for (const Item& it : items_) {
            Surface s = loadPng(ctx_.out.sd(it.name));
            double w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
            // Strip pieces scale by height alone, as their width was derived from the same
            // proportions. Cells take the smaller ratio: a 300 x 200 picture in a 180 cell gets
            // 0.6 and becomes 180 x 120.
            double scale = it.stretch ? it.h / h : std::min(it.w / w, it.h / h);
            if (!it.stretch) c.fillRect(it.x, it.y, it.w, it.h, hex(0x738191));
            // Centres a picture in its cell; strip pieces start exactly at their own x.
            double ox = it.stretch ? it.x : it.x + (it.w - w * scale) / 2;
            double oy = it.stretch ? it.y : it.y + (it.h - h * scale) / 2;
            c.drawSurface(s.get(), ox, oy, scale);
        }
        cairo_surface_write_to_png(c.surface(), (ctx_.out.root() / "contact-sheet.png").c_str());
    }

private:
    struct Item {
        std::string name;
        int x, y, w, h;
        // Set for strip pieces, which get no cell background and no centring. Proportions are kept
        // either way.
        bool stretch = false;
    };
    // Held by reference, so the context must outlive the sheet.
    const Context& ctx_;
    std::vector<Item> items_;
    int y_ = 24, margin_ = 24, gap_ = 8;
};

}  // namespace

// Lists the picture names group by group; the order of the calls is the order down the sheet. A
// name whose file cannot be loaded makes loadPng throw, so the list must keep up with what is
// generated.
void writeContactSheet(const Context& ctx) {
    Sheet sheet(ctx);
    std::vector<std::string> animals;
    for (int id = 1; id <= rn::animalCount; ++id) animals.push_back(rn::animalFirstFrame(id));
    sheet.cells(animals, 180);
    std::vector<std::string> moves;
    for (int id : {1, 10, 15, 20, 23, 38}) {
        // Shows at most the first 6 action frames, fewer if the animal has fewer, followed by its
        // blink frames.
        for (int f = 1; f <= std::min(6, rn::animalActionFrameCount(id)); ++f) moves.push_back(rn::animalFrameName(id, f));
        for (int f : rn::animalBlinkFrames(id)) moves.push_back(rn::animalFrameName(id, f));
    }
    sheet.cells(moves, 110);
    // Animal 20 serves as the sample for the cut-out pieces.
    std::vector<std::string> cut = {rn::polarCutEmpty(20), rn::polarCutBackground(20)};
    for (int k = 1; k <= 10; ++k) cut.push_back(rn::polarCutPart(20, k));
    std::vector<std::string> maps;
    // Takes each third animal, 1, 4, 7 and so on, as a sample of the map pictures.
    for (int id = 1; id <= rn::animalCount; id += 3) maps.push_back(rn::animalMapPicture(id));
    cut.insert(cut.end(), maps.begin(), maps.end());
    sheet.cells(cut, 130);
    sheet.strip({"polar/map/map-bcg1-1.png", "polar/map/map-bcg1-2.png"}, 160);
    sheet.strip({"polar/map/map-bcg2-1.png", "polar/map/map-bcg2-2.png", "polar/map/map-bcg2-3.png"}, 130);
    sheet.strip({"polar/map/map-bcg3-1.png", "polar/map/map-bcg3-2.png", "polar/map/map-bcg3-3.png"}, 200);
    sheet.strip({"african/map/savannah-map2-1.png", "african/map/savannah-map2-2.png", "african/map/savannah-map2-3.png",
                 "african/map/savannah-map5.png", "african/map/savannah-map1.png", "african/map/savannah-map1.png"}, 130);
    sheet.strip({"african/map/savannah-map3-1.png", "african/map/savannah-map3-2.png", "african/map/savannah-map3-3.png",
                 "african/map/savannah-map3-4.png"}, 200);
    // These map pieces are compared at one height, whatever their own sizes.
    sheet.strip({"halloween/map/halloween-map1-1.png", "halloween/map/halloween-map2-1.png", "halloween/map/halloween-map3-1.png"}, 150);
    sheet.strip({"halloween/map/halloween-map4-1.png", "halloween/map/halloween-map4-2.png", "halloween/map/halloween-map-left.png",
                 "halloween/map/halloween-map-right.png", "halloween/map/halloween-map-left2.png", "halloween/map/halloween-map-right2.png"}, 200);
    sheet.cells({rn::polarCutFull(3), rn::savannahPuzzle(7), rn::savannahBackground(2), rn::halloweenBackground(1),
                 "game-logo.png", "games/bg.png", "games/african-logo.png", "games/memories-logo.png",
                 "games/halloween-logo.png", "games/ny-logo.png", rn::loadingPicture(1), rn::loadingPicture(2),
                 rn::loadingPicture(3), "ui/loading-book.png"}, 160);
    std::vector<std::string> ui = {"ui/close.png", "ui/sound-on.png", "ui/sound-off.png", "ui/restart.png",
                                   "ui/next-button.png", "ui/yes.png", "ui/no.png", "ui/arrow.png", "ui/arrow2.png",
                                   "ui/star.png", "ui/star1.png", "ui/star2.png", "ui/star-on.png", "ui/star-on1.png",
                                   "ui/star-on2.png", "ui/s1.png", "ui/sound-icon.png", "ui/hand.png"};
    // Frames are numbered from 1, like the other numbered pictures gathered below.
    for (int k = 1; k <= 7; ++k) ui.push_back(rn::bookFrame(k));
    for (const char* n : {"ui/name-bg.png", "ui/restart-bg.png", "ui/congrats.png", "polar/ui/congrats.png",
                          "african/ui/congrats.png", "halloween/ui/congrats.png", "lock/bg.png", "lock/calc-button.png",
                          "lock/close.png", "moregames/bubble.png", "moregames/whale.png", "moregames/new.png",
                          "moregames/moregames.png", "moregames/dovuzor.png", "ui/book/texture-polar.png",
                          "ui/book/texture-african.png", "ui/book/texture-halloween.png", "ui/book/bundle-polar-name.png",
                          "ui/book/name-bg.png"})
        ui.push_back(n);
    for (int k = 1; k <= 6; ++k) ui.push_back(rn::memoryCover(k));
    ui.push_back(rn::memoryFace(20));
    sheet.cells(ui, 110);
    std::vector<std::string> fx;
    for (int w = 1; w <= 3; ++w) {
        // Kept in a variable so that begin and end belong to the same list.
        auto m = rn::mascotPictures(w);
        fx.insert(fx.end(), m.begin(), m.end());
    }
    for (int n = 1; n <= 6; ++n) fx.push_back(rn::snowFlake(n));
    for (int n = 1; n <= 7; ++n) fx.push_back(rn::leaf(n));
    for (int n = 1; n <= 9; ++n) fx.push_back(rn::bubble(n));
    for (int n = 1; n <= 7; ++n) fx.push_back(rn::flower(n));
    for (int n = 1; n <= 10; ++n) fx.push_back(rn::candy(n));
    // Base and top of each glimmer go in together, so they stand side by side; the dots below are
    // paired off and on in the same way.
    for (int n = 1; n <= 4; ++n) {
        fx.push_back(rn::glimmerBase(n));
        fx.push_back(rn::glimmerTop(n));
    }
    for (int k = 1; k <= 3; ++k) {
        fx.push_back(rn::halloweenDotOff(k));
        fx.push_back(rn::halloweenDotOn(k));
    }
    for (const char* n : {"halloween/effects/witch.png", "halloween/effects/spider.png", "polar/effects/hat.png",
                          "polar/effects/light2.png", "african/map/savannah-map4.png"})
        fx.push_back(n);
    sheet.cells(fx, 100);
    // Must come last: items added after it would not be drawn.
    sheet.write();
}

}  // namespace assetgen
