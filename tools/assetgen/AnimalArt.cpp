// The 44 animals: a resting picture built from our own drawing (or an emoji) with a sticker edge,
// then every action frame as a pose of it (what a hanging animal holds on to stays still), the
// blink overlays, the map silhouette, the memory card, and the polar cut sets and savannah
// puzzles that are cut from the same picture.
#include "AnimalPortrait.h"
#include "Generator.h"
#include "Landscapes.h"
#include "PartCentres.h"
#include "PictureSizes.h"
#include "ResourceNames.h"
#include "StickerEdge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {
namespace {

namespace rn = resource_names;

// Swing: a hanging animal sways about the point it hangs from.
enum class Motion { Hop, Lean, Squash, Stretch, Wag, Swim, Swing };
// How the frame numbers of the action list move: up to the last and back (Ramp), round a loop
// that starts again at frame 1 (Cycle), or separate gestures of two frames each (Pairs).
enum class Shape { Ramp, Cycle, Pairs };

struct Eye {
    double x, y, r;  // in the emoji's 36 x 36 box
};

struct AnimalStyle {
    const char* code;  // the emoji, for an animal without a drawing of its own in animals/
    Motion motion;
    Shape shape;
    std::vector<Eye> eyes;
};

const AnimalStyle& style(int id) {
    static const std::vector<AnimalStyle> styles = {
        {nullptr, Motion::Hop, Shape::Cycle, {}},  // 1 wolverine (drawn)
        {nullptr, Motion::Lean, Shape::Ramp, {}},  // 2 wolf (drawn)
        {nullptr, Motion::Lean, Shape::Ramp, {}},  // 3 reindeer (drawn)
        {nullptr, Motion::Hop, Shape::Ramp, {}},  // 4 arctic fox (drawn)
        {nullptr, Motion::Wag, Shape::Ramp, {}},  // 5 snowy owl (drawn)
        {nullptr, Motion::Stretch, Shape::Ramp, {}},  // 6 weasel (drawn)
        {"1f9a2", Motion::Lean, Shape::Ramp, {}},  // 7 tundra swan
        {nullptr, Motion::Lean, Shape::Ramp, {}},  // 8 ptarmigan (drawn)
        {nullptr, Motion::Wag, Shape::Ramp, {}},  // 9 muskox (drawn)
        {nullptr, Motion::Hop, Shape::Pairs, {}},  // 10 hare (drawn)
        {nullptr, Motion::Stretch, Shape::Ramp, {}},  // 11 puffin (drawn)
        {nullptr, Motion::Hop, Shape::Ramp, {}},  // 12 tern (drawn)
        {nullptr, Motion::Swim, Shape::Ramp, {}},  // 13 beluga (drawn)
        {nullptr, Motion::Wag, Shape::Cycle, {}},  // 14 arctic loon (drawn)
        {nullptr, Motion::Swim, Shape::Cycle, {}},  // 15 whale (drawn)
        {nullptr, Motion::Swim, Shape::Cycle, {}},  // 16 narwhal (drawn)
        {nullptr, Motion::Squash, Shape::Ramp, {}},  // 17 seal (drawn)
        {nullptr, Motion::Swim, Shape::Cycle, {}},  // 18 orca (drawn)
        {nullptr, Motion::Wag, Shape::Cycle, {}},  // 19 walrus (drawn)
        {nullptr, Motion::Lean, Shape::Ramp, {}},  // 20 polar bear (drawn)
        {nullptr, Motion::Wag, Shape::Ramp, {}},  // 21 rhino (drawn)
        {nullptr, Motion::Squash, Shape::Ramp, {}},  // 22 warthog (drawn)
        {"1f992", Motion::Lean, Shape::Ramp, {{8.772, 4.09, 0.985}}},  // 23 giraffe
        {nullptr, Motion::Stretch, Shape::Ramp, {}},  // 24 meerkat (drawn)
        {"1f403", Motion::Lean, Shape::Ramp, {}},  // 25 buffalo
        {"1f412", Motion::Hop, Shape::Ramp, {{6.35, 8.371, 1.1}}},  // 26 baboon
        {nullptr, Motion::Wag, Shape::Ramp, {}},  // 27 zebra (drawn)
        {"1f99b", Motion::Squash, Shape::Ramp, {{10, 18.5, 1}}},  // 28 hippo
        {"1f406", Motion::Lean, Shape::Ramp, {{4, 17, 1}}},  // 29 cheetah
        {nullptr, Motion::Squash, Shape::Ramp, {}},  // 30 crocodile (drawn)
        {"1f418", Motion::Lean, Shape::Ramp, {{6.5, 14.141, 1.5}}},  // 31 elephant
        {"1f9a9", Motion::Stretch, Shape::Ramp, {{6.356, 4.499, 0.98}}},  // 32 flamingo
        {nullptr, Motion::Hop, Shape::Ramp, {}},  // 33 antelope (drawn)
        {nullptr, Motion::Wag, Shape::Ramp, {}},  // 34 hyena (drawn)
        {nullptr, Motion::Lean, Shape::Ramp, {}},  // 35 ostrich (drawn)
        {nullptr, Motion::Squash, Shape::Ramp, {}},  // 36 lion (drawn)
        {nullptr, Motion::Stretch, Shape::Ramp, {}},  // 37 cat (drawn)
        {nullptr, Motion::Squash, Shape::Pairs, {}},  // 38 spider (drawn)
        {nullptr, Motion::Swing, Shape::Ramp, {}},  // 39 bat (drawn)
        {nullptr, Motion::Lean, Shape::Ramp, {}},  // 40 raven (drawn)
        {nullptr, Motion::Squash, Shape::Ramp, {}},  // 41 toad (drawn)
        {nullptr, Motion::Lean, Shape::Ramp, {}},  // 42 rat (drawn)
        {nullptr, Motion::Wag, Shape::Ramp, {}},  // 43 owl (drawn)
        {nullptr, Motion::Wag, Shape::Ramp, {}},  // 44 snake (drawn)
    };
    return styles[id - 1];
}

Rgba edgeColour(int world) { return hex(stickerEdgeColour(world)); }

// The animal at rest, filling its frame as the table of its world wants.
struct RestPicture {
    Surface image;
    PixelBox box;
    Surface perch;                     // what the animal holds on to, kept still under every pose; or null
    double pivotX = 0, pivotY = 0;     // feet, or the grip of a hanging animal: the point the poses turn and squash about
    std::vector<Eye> eyes;             // in frame pixels
    std::vector<Rgba> lids;            // the colour of each eye's closed lid
    double headX = 0, headY = 0;       // where a glint goes when the eyes are unknown
    double hopRoom = 0;
};

uint32_t* pixels(cairo_surface_t* s, int& stride) {
    cairo_surface_flush(s);
    stride = cairo_image_surface_get_stride(s) / 4;
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
}

int alphaAt(cairo_surface_t* s, int x, int y) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    int stride;
    uint32_t* p = pixels(s, stride);
    return int(p[y * stride + x] >> 24);
}

// Distance (in probe pixels) from every probe pixel to the nearest opaque one, or with
// toOpaque false, to the nearest clear one: how deep inside the paint a point lies.
std::vector<float> distanceField(cairo_surface_t* probe, bool toOpaque = true) {
    int w = cairo_image_surface_get_width(probe), h = cairo_image_surface_get_height(probe), stride;
    const uint32_t* p = pixels(probe, stride);
    const float far = 1e6f;
    std::vector<float> d(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) d[size_t(y) * w + x] = ((p[y * stride + x] >> 24) > 128) == toOpaque ? 0 : far;
    auto relax = [&](int x, int y, int dx, int dy, float cost) {
        int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
        float& v = d[size_t(y) * w + x];
        v = std::min(v, d[size_t(ny) * w + nx] + cost);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            relax(x, y, -1, 0, 1), relax(x, y, 0, -1, 1), relax(x, y, -1, -1, 1.414f), relax(x, y, 1, -1, 1.414f);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            relax(x, y, 1, 0, 1), relax(x, y, 0, 1, 1), relax(x, y, 1, 1, 1.414f), relax(x, y, -1, 1, 1.414f);
        }
    return d;
}

// Places the picture in a polar frame so that as many puzzle part centres as possible fall on it:
// tries placements (an emoji also mirrored and stretched) and keeps the one that leaves the fewest
// centres off, then (for our drawings) the fewest only under the sticker edge, then the largest.
void fitToPartCentres(int id, cairo_surface_t* probe, const PixelBox& pb, double W, double H, double edge,
                      bool ownDrawing, double& sx, double& sy, double& ox, double& oy, double& flip) {
    const int pw = cairo_image_surface_get_width(probe);
    const double unit = pw / 36.0;  // probe pixels per emoji unit
    std::vector<float> dist = distanceField(probe);
    std::vector<float> depth = distanceField(probe, false);
    const double bx0 = pb.x0 / unit, by0 = pb.y0 / unit, bw = pb.width() / unit, bh = pb.height() / unit;
    const double baseX = W * 0.92 / bw, baseY = H * 0.92 / bh;
    // Room for the sticker edge inside the frame, so it is never cut off at the border.
    const double mx = std::max(0.02, (edge + 2) / W), my = std::max(0.02, (edge + 2) / H);
    double best = -1e18;
    for (double f : {1.0, -1.0})
        for (double kx = 0.7; kx <= 1.1; kx += 0.05)
            for (double ky = 0.7; ky <= 1.1; ky += 0.05) {
                // our drawings face left already and keep their proportions: only their size varies
                if (ownDrawing && (f < 0 || ky > 0.7 + 1e-9)) continue;
                double cx = baseX * kx, cy = baseY * ky;
                if (ownDrawing) cx = cy = std::min(baseX, baseY) * kx;
                if (cx > cy * 1.35 || cy > cx * 1.35) continue;
                double contentW = bw * cx, contentH = bh * cy;
                for (double px = mx; px + contentW / W <= 1 - mx + 1e-9; px += 0.02)
                    for (double py = my; py + contentH / H <= 1 - my + 1e-9; py += 0.02) {
                        // content box left/top at (px W, py H)
                        double tox = f > 0 ? px * W - bx0 * cx : px * W + (bx0 + bw) * cx;
                        double toy = py * H - by0 * cy;
                        double score = 0;
                        for (int k = 0; k < rn::polarPartCount; ++k) {
                            const auto& c = rn::polarPartCentres[id - 1][k];
                            double vx = (c.x * W - tox) / (f * cx), vy = ((1 - c.y) * H - toy) / cy;
                            int ix = int(vx * unit), iy = int(vy * unit);
                            const bool off = ix < 0 || iy < 0 || ix >= pw || iy >= pw;
                            const double toFrame = (cx + cy) / 2 / unit;  // probe pixels to frame pixels
                            const double d = (off ? 1e4 : dist[size_t(iy) * pw + ix]) * toFrame;
                            const double in = (off ? 0 : depth[size_t(iy) * pw + ix]) * toFrame;
                            // Covered first: on the picture or under its sticker edge (all an
                            // emoji can do). Then our drawings put their own paint under as
                            // many centres as they can, comfortably inside the outline.
                            score += d <= edge * 0.7 ? 1e8 : -d;
                            if (ownDrawing && in >= edge * 0.5) score += 1e5;
                        }
                        score += contentW * contentH * 1e-3 - std::fabs(cx / cy - 1) * 200;
                        if (score > best) best = score, sx = cx, sy = cy, ox = tox, oy = toy, flip = f;
                    }
            }
}

Rgba sampleColour(cairo_surface_t* s, double x, double y) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int ix = std::clamp(int(x), 0, w - 1), iy = std::clamp(int(y), 0, h - 1);
    int stride;
    uint32_t v = pixels(s, stride)[iy * stride + ix];
    double a = (v >> 24) / 255.0;
    if (a < 0.9) return {0, 0, 0, 0};
    return {((v >> 16) & 255) / 255.0 / a, ((v >> 8) & 255) / 255.0 / a, (v & 255) / 255.0 / a, 1};
}

// The colour a closed eye's lid takes: the paint that surrounds the eye most, read from the
// animal alone, so neither the sticker edge nor a small mark beside the eye (a comb, a stripe)
// colours the lid.
Rgba lidColour(cairo_surface_t* animal, const Eye& e) {
    struct Bucket {
        int count = 0;
        double r = 0, g = 0, b = 0;
    };
    std::vector<Bucket> buckets(16 * 16 * 16);
    for (double k : {1.4, 1.55, 1.7})
        for (int i = 0; i < 32; ++i) {
            const double a = i * 2 * M_PI / 32;
            Rgba c = sampleColour(animal, e.x + k * e.r * std::cos(a), e.y + k * e.r * std::sin(a));
            if (c.a == 0) continue;
            auto q = [](double v) { return std::clamp(int(v * 16), 0, 15); };
            Bucket& bk = buckets[size_t(q(c.r) * 256 + q(c.g) * 16 + q(c.b))];
            ++bk.count, bk.r += c.r, bk.g += c.g, bk.b += c.b;
        }
    auto most = std::max_element(buckets.begin(), buckets.end(),
                                 [](const Bucket& x, const Bucket& y) { return x.count < y.count; });
    if (most->count == 0) return hex(0xD9C2A0);  // an eye with no paint round it: a neutral skin
    return {most->r / most->count, most->g / most->count, most->b / most->count, 1};
}

// Whether a drawing's viewBox is exactly its frame: then its coordinates are frame pixels.
bool drawnToFrame(const std::string& svg, const PictureSize& size) {
    double x = -1, y = -1, w = 0, h = 0;
    const size_t at = svg.find("viewBox=\"");
    if (at == std::string::npos || std::sscanf(svg.c_str() + at + 9, "%lf %lf %lf %lf", &x, &y, &w, &h) != 4) return false;
    return x == 0 && y == 0 && w == size.width && h == size.height;
}

// A drawing's perch, <g class="perch"> with no group inside, apart from the animal: the drawing
// without it, and the drawing of it alone (empty when it has none).
struct PerchSplit {
    std::string animal, perch;
};

PerchSplit splitPerch(const std::string& svg) {
    const size_t start = svg.find("<g class=\"perch\"");
    if (start == std::string::npos) return {svg, ""};
    const size_t inner = svg.find('>', start) + 1, close = svg.find("</g>", inner);
    if (close == std::string::npos || svg.find("<g", inner) < close)
        throw std::runtime_error("a drawing's perch is one group with no group inside");
    const size_t end = close + 4;
    const size_t rootEnd = svg.find('>', svg.find("<svg")) + 1, tail = svg.rfind("</svg>");
    return {svg.substr(0, start) + svg.substr(end),
            svg.substr(0, rootEnd) + "\n" + svg.substr(start, end - start) + "\n" + svg.substr(tail)};
}

// The frame's picture: the still perch, if any, under the animal's.
Surface onPerch(const RestPicture& rest, Surface animal) {
    if (!rest.perch) return animal;
    Canvas c(cairo_image_surface_get_width(animal.get()), cairo_image_surface_get_height(animal.get()));
    cairo_set_source_surface(c.cr(), rest.perch.get(), 0, 0);
    cairo_paint(c.cr());
    cairo_set_source_surface(c.cr(), animal.get(), 0, 0);
    cairo_paint(c.cr());
    return c.takeSurface();
}

RestPicture buildRest(const Context& ctx, int id) {
    const AnimalStyle& st = style(id);
    const int world = rn::animalWorld(id);
    const PictureSize size = animalFrameSizes[id - 1];
    const double W = size.width, H = size.height;
    // Our drawings carry their final colours and face left already.
    const AnimalDrawing* drawing = ctx.drawings.find(id);
    const PerchSplit parts = splitPerch(animalSvg(ctx, id));
    const std::string& svg = parts.animal;
    std::vector<Eye> eyes = st.eyes;
    if (drawing) {
        eyes.clear();
        for (const DrawnEye& e : drawing->eyes) eyes.push_back({e.x, e.y, e.r});
    }

    // Where the emoji's drawing lies inside its 36 x 36 box.
    Canvas probe(360, 360);
    renderSvg(probe.cr(), svg, 0, 0, 360);
    PixelBox pb = opaqueBox(probe.surface());
    double bx0 = pb.x0 / 10.0, by0 = pb.y0 / 10.0, bw = pb.width() / 10.0, bh = pb.height() / 10.0;

    const double edge = stickerEdgeWidth(size.width, size.height);
    double rx0, rx1, ry0, ry1;
    if (world == 1) {  // the puzzle's part centres spread over nearly the whole picture
        rx0 = W * 0.05, rx1 = W * 0.95, ry0 = H * 0.05, ry1 = H * 0.96;
    } else {           // room above for the hop, feet on the bottom edge
        rx0 = W * 0.05, rx1 = W * 0.95, ry0 = H * 0.17, ry1 = H - edge - 2;
    }
    double sx = (rx1 - rx0) / bw, sy = (ry1 - ry0) / bh;
    double flip = 1;
    if (world == 1) {
        sx = std::min(sx, sy * 1.3);
        sy = std::min(sy, sx * 1.3);
    } else {
        sx = sy = std::min(sx, sy);
    }
    double ox = (rx0 + rx1) / 2 - (bx0 + bw / 2) * sx;
    double oy = ry1 - (by0 + bh) * sy;
    const bool asDrawn = world == 3 && drawing;
    if (asDrawn && !drawnToFrame(drawing->svg, size))
        throw std::runtime_error("animal " + std::to_string(id) + ": a Halloween drawing goes round its level's dots, so its viewBox is its frame, 0 0 " +
                                 std::to_string(size.width) + " " + std::to_string(size.height));
    if (asDrawn) {
        // Drawn round its level's numbered dots, in frame pixels: placed as drawn, or the dots
        // would no longer lie on its outline. The 36-unit box holds the frame centred (meet).
        sx = sy = std::max(W, H) / 36;
        ox = -(std::max(W, H) - W) / 2;
        oy = -(std::max(W, H) - H) / 2;
    }
    if (world == 1) fitToPartCentres(id, probe.surface(), pb, W, H, edge, drawing != nullptr, sx, sy, ox, oy, flip);

    // The drawing (or its perch) with its sticker edge under it.
    auto sticker = [&](const std::string& drawn, Canvas& body, Canvas& edgeLayer) {
        cairo_save(body.cr());
        cairo_translate(body.cr(), ox, oy);
        cairo_scale(body.cr(), sx * flip, sy);
        renderSvg(body.cr(), drawn, 0, 0, 36);
        cairo_restore(body.cr());
        cairo_surface_flush(body.surface());
        paintStickerEdge(edgeLayer, body.surface(), edge, edgeColour(world));
    };
    Canvas body(size.width, size.height), edgeLayer(size.width, size.height);
    sticker(svg, body, edgeLayer);

    if (world == 1) {
        // Every part must be opaque at its centre, or a touch on its start slot cannot pick it.
        // A white bridge out to a centre would show as a bar or lump, so the drawing itself has
        // to lie under every centre.
        cairo_surface_flush(edgeLayer.surface());
        for (int k = 0; k < rn::polarPartCount; ++k) {
            const auto& pc = rn::polarPartCentres[id - 1][k];
            const int px = int(pc.x * W), py = int((1 - pc.y) * H);
            if (alphaAt(edgeLayer.surface(), px, py) < 250 || alphaAt(edgeLayer.surface(), px + 6, py) < 250)
                throw std::runtime_error("animal " + std::to_string(id) + ": the centre of puzzle part " +
                                         std::to_string(k + 1) + " (" + std::to_string(px) + ", " + std::to_string(py) +
                                         ") lies off the picture; draw the animal over it");
        }
    }

    Canvas rest(size.width, size.height);
    cairo_set_source_surface(rest.cr(), edgeLayer.surface(), 0, 0);
    cairo_paint(rest.cr());
    cairo_set_source_surface(rest.cr(), body.surface(), 0, 0);
    cairo_paint(rest.cr());

    RestPicture r;
    r.image = rest.takeSurface();
    r.box = opaqueBox(r.image.get());
    r.pivotX = (r.box.x0 + r.box.x1) / 2.0;
    r.pivotY = st.motion == Motion::Swing ? r.box.y0 : r.box.y1;
    if (!parts.perch.empty()) {
        Canvas perchBody(size.width, size.height), perchEdge(size.width, size.height);
        sticker(parts.perch, perchBody, perchEdge);
        cairo_set_source_surface(perchEdge.cr(), perchBody.surface(), 0, 0);
        cairo_paint(perchEdge.cr());
        r.perch = perchEdge.takeSurface();
    }
    for (const Eye& e : eyes) {
        r.eyes.push_back({ox + flip * e.x * sx, oy + e.y * sy, e.r * (sx + sy) / 2});
        r.lids.push_back(lidColour(body.surface(), r.eyes.back()));
    }
    r.headX = flip > 0 ? r.box.x0 + r.box.width() * 0.24 : r.box.x1 - r.box.width() * 0.24;
    r.headY = r.box.y0 + r.box.height() * 0.24;
    r.hopRoom = world == 1 || asDrawn ? std::max(0.0, r.box.y0 - 2.0) : H * 0.15;
    return r;
}

struct Pose {
    double dx = 0, dy = 0, angle = 0, sx = 1, sy = 1;
    bool aboutCentre = false;
};

double smooth(double t) { return t * t * (3 - 2 * t); }

Pose motionPose(Motion m, double a, double wave, double hopRoom, double H) {
    // a: 0 at rest .. 1 at the far pose; wave: -1 .. 1 for swinging motions
    Pose p;
    switch (m) {
    case Motion::Hop:
        p.dy = -a * std::min(hopRoom, H * 0.15);
        p.sy = 1 + 0.05 * a;
        p.sx = 1 - 0.04 * a;
        break;
    case Motion::Lean: p.angle = -a * 9 * M_PI / 180; break;
    case Motion::Squash:
        p.sy = 1 - 0.14 * a;
        p.sx = 1 + 0.1 * a;
        break;
    case Motion::Stretch:
        p.sy = 1 + 0.1 * a;
        p.sx = 1 - 0.06 * a;
        break;
    case Motion::Wag:
        p.angle = wave * 7 * M_PI / 180;
        p.aboutCentre = true;
        break;
    case Motion::Swim:
        p.dy = -a * std::min(hopRoom, H * 0.08);
        p.angle = wave * 5 * M_PI / 180;
        p.aboutCentre = true;
        break;
    case Motion::Swing: p.angle = wave * 6 * M_PI / 180; break;
    }
    return p;
}

Pose framePose(int id, int frame, const RestPicture& rest, double H) {
    const AnimalStyle& st = style(id);
    const int count = rn::animalActionFrameCount(id);
    if (frame <= 1 || count <= 1) return {};
    switch (st.shape) {
    case Shape::Ramp: {
        double a = smooth(double(frame - 1) / (count - 1));
        return motionPose(st.motion, a, a, rest.hopRoom, H);
    }
    case Shape::Cycle: {
        double t = double(frame - 1) / count;
        double a = std::sin(M_PI * t);
        return motionPose(st.motion, a * a, std::sin(2 * M_PI * t), rest.hopRoom, H);
    }
    case Shape::Pairs: {
        // frames 2-3, 4-5, 6-7, 8-9: half and full of four different gestures
        int gesture = (frame - 2) / 2;
        double a = (frame % 2 == 0) ? 0.55 : 1.0;
        static const Motion gestures[] = {Motion::Hop, Motion::Lean, Motion::Squash, Motion::Stretch};
        Pose p = motionPose(gestures[gesture % 4], a, a, rest.hopRoom, H);
        if (gesture == 2 && st.motion == Motion::Hop && id == 10) p = motionPose(Motion::Lean, -a, -a, rest.hopRoom, H);
        return p;
    }
    }
    return {};
}

Surface drawPose(const RestPicture& rest, const Pose& pose, int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    double px = rest.pivotX, py = pose.aboutCentre ? (rest.box.y0 + rest.box.y1) / 2.0 : rest.pivotY;
    // Animals that fill their frame (the polar ones) would lose ears and tails over the edge when
    // they turn: such a pose is shrunk and moved just enough that the turned picture stays inside.
    cairo_matrix_t pose_m;
    cairo_matrix_init_translate(&pose_m, px + pose.dx, py + pose.dy);
    cairo_matrix_rotate(&pose_m, pose.angle);
    cairo_matrix_scale(&pose_m, pose.sx, pose.sy);
    cairo_matrix_translate(&pose_m, -px, -py);
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (int corner = 0; corner < 4; ++corner) {
        double x = corner & 1 ? rest.box.x1 : rest.box.x0, y = corner & 2 ? rest.box.y1 : rest.box.y0;
        cairo_matrix_transform_point(&pose_m, &x, &y);
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    if (x0 < -1 || y0 < -1 || x1 > w + 1 || y1 > h + 1) {
        // fitted a little inside, so that the sticker edge is not flattened against the frame's side
        const double m = 2;
        double fit = std::min({1.0, (w - 2 * m) / (x1 - x0), (h - 2 * m) / (y1 - y0)});
        double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        double nx0 = cx - (cx - x0) * fit, nx1 = cx + (x1 - cx) * fit, ny0 = cy - (cy - y0) * fit, ny1 = cy + (y1 - cy) * fit;
        double tx = nx0 < m ? m - nx0 : nx1 > w - m ? w - m - nx1 : 0, ty = ny0 < m ? m - ny0 : ny1 > h - m ? h - m - ny1 : 0;
        cairo_translate(cr, cx + tx, cy + ty);
        cairo_scale(cr, fit, fit);
        cairo_translate(cr, -cx, -cy);
    }
    cairo_transform(cr, &pose_m);
    cairo_set_source_surface(cr, rest.image.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    return c.takeSurface();
}

void drawGlint(const Canvas& c, double x, double y, double r) {
    c.radialGlow(x, y, r * 1.6, hex(0xFFFFFF, 0.8), hex(0xFFF7C2, 0));
    c.star(x, y, r, r * 0.22, 4, 0);
    c.setColor(hex(0xFFFFFF));
    cairo_fill(c.cr());
    c.star(x + r * 0.9, y - r * 0.7, r * 0.45, r * 0.1, 4, 0);
    cairo_fill(c.cr());
}

// variant 0 closed eyes, 1 glint, 2 half closed, 3 wink
Surface drawBlink(const RestPicture& rest, int variant, int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    if (rest.eyes.empty() || variant == 1) {
        double x = rest.eyes.empty() ? rest.headX : rest.eyes[0].x;
        double y = rest.eyes.empty() ? rest.headY : rest.eyes[0].y;
        double r = rest.eyes.empty() ? std::max(w, h) * 0.05 : std::max(rest.eyes[0].r * 2.2, std::max(w, h) * 0.03);
        drawGlint(c, x, y, r);
        return c.takeSurface();
    }
    for (size_t i = 0; i < rest.eyes.size(); ++i) {
        const Eye& e = rest.eyes[i];
        if (variant == 3 && i > 0) break;
        const Rgba& skin = rest.lids[i];
        if (variant == 2) {  // upper lid half way down
            cairo_save(cr);
            cairo_rectangle(cr, e.x - e.r * 1.4, e.y - e.r * 1.4, e.r * 2.8, e.r * 1.4);
            cairo_clip(cr);
            c.fillCircle(e.x, e.y, e.r * 1.3, skin);
            cairo_restore(cr);
        } else {
            c.fillCircle(e.x, e.y, e.r * 1.3, skin);
        }
        cairo_new_path(cr);
        double ly = variant == 2 ? e.y : e.y + e.r * 0.1;
        cairo_move_to(cr, e.x - e.r * 1.2, ly - e.r * 0.2);
        cairo_curve_to(cr, e.x - e.r * 0.5, ly + e.r * 0.6, e.x + e.r * 0.5, ly + e.r * 0.6, e.x + e.r * 1.2, ly - e.r * 0.2);
        cairo_set_line_width(cr, std::max(2.0, e.r * 0.42));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // the lash line is dark, or lighter than the lid on a dark animal (raven, cat), so it shows
        const double light = 0.3 * skin.r + 0.59 * skin.g + 0.11 * skin.b;
        c.setColor(light < 0.3 ? mix(skin, hex(0xFFFFFF), 0.4) : hex(0x292F33));
        cairo_stroke(cr);
    }
    return c.takeSurface();
}

// Solid silhouette of the resting picture, for the map's "to be discovered" shapes.
Surface silhouette(const RestPicture& rest, int world) {
    int w = cairo_image_surface_get_width(rest.image.get()), h = cairo_image_surface_get_height(rest.image.get());
    Canvas c(w, h);
    Rgba fill = world == 1 ? hex(0xA9C9E2, 0.85) : world == 2 ? hex(0x6E4B2E, 0.7) : hex(0x9C7BD6, 0.75);
    c.setColor(fill);
    cairo_mask_surface(c.cr(), rest.image.get(), 0, 0);
    // a question mark in the middle of the shape
    double cx = (rest.box.x0 + rest.box.x1) / 2.0, cy = (rest.box.y0 + rest.box.y1) / 2.0;
    double size = std::min(rest.box.width(), rest.box.height()) * 0.55;
    Rgba q = hex(0xFFFFFF, 0.9);
    Rgba line = world == 3 ? hex(0x3A2466) : hex(0x4A6C8A);
    c.text("?", cx, cy, size, q, &line, size * 0.06);
    return c.takeSurface();
}

void saveMapPicture(const Context& ctx, int id, const RestPicture& rest) {
    Surface sil = silhouette(rest, rn::animalWorld(id));
    PictureSize ms = animalMapPictureSize(id);
    Surface scaled = scaledCopy(sil.get(), ms.width, ms.height);
    ctx.out.savePicture(rn::animalMapPicture(id), scaled.get());
}

void saveMemoryCard(const Context& ctx, int id, const RestPicture& rest) {
    PictureSize cs = pictureSize("memory/card");
    Canvas c(cs.width, cs.height);
    int world = rn::animalWorld(id);
    Rgba top = world == 1 ? hex(0xD6EEFA) : world == 2 ? hex(0xFFE9B8) : hex(0x5B3A8C);
    Rgba bottom = world == 1 ? hex(0x9ACCEB) : world == 2 ? hex(0xF2B65E) : hex(0x2B1850);
    double m = 10;
    c.roundedRect(m, m, cs.width - 2 * m, cs.height - 2 * m, 40);
    c.verticalGradient(0, top, cs.height, bottom);
    cairo_fill_preserve(c.cr());
    cairo_set_line_width(c.cr(), 10);
    c.setColor(hex(0xFFFFFF));
    cairo_stroke(c.cr());
    const PixelBox& b = rest.box;
    double inner = cs.width - 70;
    double s = std::min(inner / b.width(), inner / b.height());
    double x = cs.width / 2.0 - (b.x0 + b.width() / 2.0) * s;
    double y = cs.height / 2.0 - (b.y0 + b.height() / 2.0) * s;
    c.drawSurface(rest.image.get(), x, y, s);
    ctx.out.savePicture(rn::memoryFace(id), c);
}

void savePolarCutSet(const Context& ctx, int id, const RestPicture& rest) {
    cairo_surface_t* src = rest.image.get();
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    int stride;
    const uint32_t* sp = pixels(src, stride);
    double sx[10], sy[10];
    for (int k = 0; k < 10; ++k) {
        sx[k] = rn::polarPartCentres[id - 1][k].x * w;
        sy[k] = (1 - rn::polarPartCentres[id - 1][k].y) * h;
    }
    // Each opaque pixel belongs to the part whose centre is nearest.
    std::vector<signed char> owner(size_t(w) * h, -1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if ((sp[y * stride + x] >> 24) == 0) continue;
            int best = 0;
            double bd = std::numeric_limits<double>::max();
            for (int k = 0; k < 10; ++k) {
                double d = (x - sx[k]) * (x - sx[k]) + (y - sy[k]) * (y - sy[k]);
                if (d < bd) bd = d, best = k;
            }
            owner[size_t(y) * w + x] = char(best);
        }
    for (int k = 0; k < 10; ++k) {
        Surface part = makeSurface(w, h);
        int ps;
        uint32_t* pp = pixels(part.get(), ps);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (owner[size_t(y) * w + x] == k) pp[y * ps + x] = sp[y * stride + x];
        cairo_surface_mark_dirty(part.get());
        ctx.out.savePicture(rn::polarCutPart(id, k + 1), part.get());
    }
    // The outline: a pale silhouette, a clear edge, and faint seams where the parts meet.
    Surface empty = makeSurface(w, h);
    int es;
    uint32_t* ep = pixels(empty.get(), es);
    auto alpha = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return int(sp[y * stride + x] >> 24);
    };
    auto premul = [](unsigned rgb, int a) -> uint32_t {
        unsigned r = ((rgb >> 16) & 255) * a / 255, g = ((rgb >> 8) & 255) * a / 255, b = (rgb & 255) * a / 255;
        return (uint32_t(a) << 24) | (r << 16) | (g << 8) | b;
    };
    const int reach = std::max(2, std::max(w, h) / 220);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int a = alpha(x, y);
            if (a == 0) continue;
            bool edge = alpha(x - reach, y) < 128 || alpha(x + reach, y) < 128 || alpha(x, y - reach) < 128 ||
                        alpha(x, y + reach) < 128;
            int o = owner[size_t(y) * w + x];
            bool seam = (x + 1 < w && owner[size_t(y) * w + x + 1] >= 0 && owner[size_t(y) * w + x + 1] != o) ||
                        (y + 1 < h && owner[size_t(y + 1) * w + x] >= 0 && owner[size_t(y + 1) * w + x] != o);
            if (edge) ep[y * es + x] = premul(0x6F98B8, a);
            else if (seam) ep[y * es + x] = premul(0xB4CCE0, a * 200 / 255);
            else ep[y * es + x] = premul(0xEAF3FA, a * 170 / 255);
        }
    cairo_surface_mark_dirty(empty.get());
    ctx.out.savePicture(rn::polarCutEmpty(id), empty.get());
}

void saveSavannahPuzzle(const Context& ctx, int id, const RestPicture& rest) {
    int level = id - 20;
    PictureSize ps = pictureSize("african/puzzle");
    Canvas c(ps.width, ps.height);
    paintSavannahScene(c, 2000 + level);
    // the animal stands in the middle square, the part the grid shows
    const PixelBox& b = rest.box;
    double square = ps.height;
    double s = std::min(square * 0.86 / b.width(), square * 0.8 / b.height());
    double x = ps.width / 2.0 - (b.x0 + b.width() / 2.0) * s;
    double y = ps.height * 0.93 - b.y1 * s;
    cairo_save(c.cr());
    cairo_translate(c.cr(), ps.width / 2.0, ps.height * 0.93);
    cairo_scale(c.cr(), 1, 0.12);
    c.radialGlow(0, 0, b.width() * s * 0.45, hex(0x5A3A1A, 0.45), hex(0x5A3A1A, 0));
    cairo_restore(c.cr());
    c.drawSurface(rest.image.get(), x, y, s);
    ctx.out.savePicture(rn::savannahPuzzle(level), c);
}

void generateAnimal(const Context& ctx, int id) {
    RestPicture rest = buildRest(ctx, id);
    const PictureSize size = animalFrameSizes[id - 1];
    for (int f = 2; f <= rn::animalActionFrameCount(id); ++f) {
        Surface s = onPerch(rest, drawPose(rest, framePose(id, f, rest, size.height), size.width, size.height));
        ctx.out.savePicture(rn::animalFrameName(id, f), s.get());
    }
    // From here on the animal is the whole picture, its perch with it.
    if (rest.perch) {
        rest.image = onPerch(rest, std::move(rest.image));
        rest.box = opaqueBox(rest.image.get());
        rest.perch.reset();
    }
    ctx.out.savePicture(rn::animalFrameName(id, 1), rest.image.get());
    std::vector<int> blinks = rn::animalBlinkFrames(id);
    for (size_t i = 0; i < blinks.size(); ++i) {
        int variant = blinks.size() == 1 ? 0 : int(i % 4);
        Surface s = drawBlink(rest, variant, size.width, size.height);
        ctx.out.savePicture(rn::animalFrameName(id, blinks[i]), s.get());
    }
    saveMapPicture(ctx, id, rest);
    saveMemoryCard(ctx, id, rest);
    if (rn::animalWorld(id) == 1) savePolarCutSet(ctx, id, rest);
    if (rn::animalWorld(id) == 2) saveSavannahPuzzle(ctx, id, rest);
}

}  // namespace

std::string animalSvg(const Context& ctx, int id) {
    if (const AnimalDrawing* drawing = ctx.drawings.find(id)) return drawing->svg;
    const char* code = style(id).code;
    if (!code) throw std::runtime_error("animal " + std::to_string(id) + " has no drawing in animals/ and no emoji");
    return ctx.emoji.svg(code);
}

void addAnimalJobs(JobList& jobs, const Context& ctx) {
    for (int id = 1; id <= rn::animalCount; ++id) {
        double cost = rn::animalActionFrameCount(id) + (id <= 20 ? 14 : id <= 36 ? 8 : 2);
        jobs.add("animal " + std::to_string(id), cost, [&ctx, id] { generateAnimal(ctx, id); });
    }
}

}  // namespace assetgen
