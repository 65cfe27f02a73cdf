/*
 * Turns a folder of hand-drawn SVG files into a table indexed by animal id, each entry holding the
 * SVG text and the position of its eyes. The constructor matches file names to ids and hands each
 * text to readAnimalDrawing, which rejects forbidden elements, makes sure each eye shape has an
 * id, and then asks librsvg where those ids land. A broken rule throws with the file's name, so a
 * finished table holds checked drawings. A lookup for an animal without one gives a null pointer.
 */
#include "AnimalDrawings.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace assetgen {
namespace {

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Handle {
    RsvgHandle* h = nullptr;
    ~Handle() {
        if (h) g_object_unref(h);
    }
};

[[noreturn]] void fail(const fs::path& file, const std::string& why) {
    throw std::runtime_error("animal drawing " + file.filename().string() + ": " + why);
}

}  // namespace

AnimalDrawing readAnimalDrawing(const fs::path& file, const std::string& text) {
    // Only flat shapes: what a later renderer or the sticker edge could draw differently is kept out.
    static const std::regex banned("<\\s*(linearGradient|radialGradient|pattern|filter|mask|clipPath|text|image|"
                                   "foreignObject|script|style)\\b");
    std::smatch m;
    if (std::regex_search(text, m, banned)) fail(file, "<" + m[1].str() + "> is not allowed");
    static const std::regex outside("href\\s*=\\s*\"\\s*[^#\"\\s]");
    if (std::regex_search(text, outside)) fail(file, "refers to another file");

    // Give each eye an id so the renderer can say where it ends up, transforms and all.
    static const std::regex shape("<(circle|ellipse)\\b[^>]*>");
    // Matches eye as a whole word among other classes: class="left eye" counts, class="eyebrow"
    // does not.
    static const std::regex eyeClass("\\bclass\\s*=\\s*\"[^\"]*\\beye\\b[^\"]*\"");
    static const std::regex idAttr("\\bid\\s*=\\s*\"([^\"]+)\"");
    std::string svg;
    std::vector<std::string> eyeIds;
    size_t last = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), shape); it != std::sregex_iterator(); ++it) {
        std::string tag = it->str();
        if (!std::regex_search(tag, eyeClass)) continue;
        std::smatch idm;
        std::string id;
        if (std::regex_search(tag, idm, idAttr)) {
            id = idm[1].str();
        } else {
            id = "assetgen-eye-" + std::to_string(eyeIds.size() + 1);
            // Goes in right after the element name: for circle the offset is 1 + 6 = 7, just
            // before the first attribute.
            tag.insert(1 + (*it)[1].length(), " id=\"" + id + "\"");
        }
        // Copies the text since the last eye unchanged, which includes circles and ellipses
        // skipped above because they are not eyes.
        svg.append(text, last, it->position() - last);
        svg += tag;
        last = it->position() + it->length();
        eyeIds.push_back(id);
    }
    svg.append(text, last, std::string::npos);
    if (eyeIds.empty()) fail(file, "no <circle> or <ellipse> with class=\"eye\"");

    GError* err = nullptr;
    // Handle releases the librsvg object on each way out, including when fail throws in the loop
    // below.
    Handle h{rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err)};
    if (!h.h) {
        std::string msg = err ? err->message : "unknown";
        if (err) g_error_free(err);
        fail(file, "not readable SVG: " + msg);
    }
    AnimalDrawing d{file, svg, {}};
    // The same 36 x 36 box that DrawnEye is measured in, so the results need no further scaling.
    const RsvgRectangle box{0, 0, 36, 36};
    for (const std::string& id : eyeIds) {
        RsvgRectangle ink, logical;
        if (!rsvg_handle_get_geometry_for_layer(h.h, ("#" + id).c_str(), &box, &ink, &logical, &err)) {
            std::string msg = err ? err->message : "unknown";
            if (err) g_error_free(err);
            fail(file, "eye " + id + ": " + msg);
        }
        if (logical.width <= 0 || logical.height <= 0) fail(file, "eye " + id + " has no size");
        // Centre of the box, and half its shorter side as radius: a box at (10, 12) sized 4 x 6
        // gives centre (12, 15) and radius 2.
        d.eyes.push_back({logical.x + logical.width / 2, logical.y + logical.height / 2,
                          std::min(logical.width, logical.height) / 2});
    }
    return d;
}

AnimalDrawings::AnimalDrawings(const fs::path& dir, int animalCount) : byId_(size_t(animalCount)) {
    // Leaves byId_ at full length with empty slots, so find still works and returns null.
    if (dir.empty() || !fs::is_directory(dir)) return;
    static const std::regex name("([0-9]+)-[a-z0-9-]+\\.svg");
    for (const auto& entry : fs::directory_iterator(dir)) {
        const fs::path& p = entry.path();
        if (p.extension() != ".svg") continue;
        std::smatch m;
        const std::string base = p.filename().string();
        if (!std::regex_match(base, m, name)) fail(p, "name it <id>-<slug>.svg, the slug in lower case");
        const int id = std::stoi(m[1].str());
        if (id < 1 || id > animalCount) fail(p, "no animal has id " + m[1].str());
        if (byId_[id - 1]) fail(p, "animal " + m[1].str() + " already has " + byId_[id - 1]->file.filename().string());
        // Ids start at 1 and slots at 0, here and in find.
        byId_[id - 1] = readAnimalDrawing(p, readText(p));
        files_.push_back(p);
    }
    // Directory order is unspecified; sorting gives callers of files() the same list each time.
    std::sort(files_.begin(), files_.end());
}

const AnimalDrawing* AnimalDrawings::find(int id) const {
    if (id < 1 || id > int(byId_.size()) || !byId_[id - 1]) return nullptr;
    return &*byId_[id - 1];
}

}  // namespace assetgen
