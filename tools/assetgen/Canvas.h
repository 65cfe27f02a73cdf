// Cairo drawing helpers and the one place where pictures are written to both resource folders.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>

namespace assetgen {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using CairoPtr = std::unique_ptr<cairo_t, ContextDeleter>;

struct Rgba {
    double r, g, b, a = 1.0;
};
Rgba hex(unsigned rgb, double alpha = 1.0);
Rgba mix(const Rgba& a, const Rgba& b, double t);

// A picture being drawn, in ipadhd pixels (= points). y grows downwards as in cairo.
class Canvas {
public:
    Canvas(int width, int height);
    explicit Canvas(Surface surface);
    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_.get(); }
    cairo_surface_t* surface() const { return surface_.get(); }
    Surface takeSurface();

    void setColor(const Rgba& c) const;
    void fillRect(double x, double y, double w, double h, const Rgba& c) const;
    void fillCircle(double cx, double cy, double r, const Rgba& c) const;
    void roundedRect(double x, double y, double w, double h, double r) const;
    void verticalGradient(double y0, const Rgba& top, double y1, const Rgba& bottom) const;
    void radialGlow(double cx, double cy, double r, const Rgba& inner, const Rgba& outer) const;
    void star(double cx, double cy, double outer, double inner, int points, double rotation) const;
    // Text centred on (cx, cy) in the rounded bold face, optional outline; a maxWidth above 0
    // shrinks the size until the text fits.
    void text(const std::string& s, double cx, double cy, double size, const Rgba& fill,
              const Rgba* outline = nullptr, double outlineWidth = 0, double maxWidth = 0) const;
    double textWidth(const std::string& s, double size) const;
    void drawSurface(cairo_surface_t* s, double x, double y, double scale = 1.0, double alpha = 1.0) const;

private:
    Surface surface_;
    CairoPtr cr_;
    int width_, height_;
};

Surface makeSurface(int width, int height);
Surface loadPng(const std::filesystem::path& file);
Surface scaledCopy(cairo_surface_t* s, int width, int height);

// Root of the generated tree; pictures go to ipadhd at full size and ipad at half size.
class Output {
public:
    explicit Output(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path hd(const std::string& name) const { return root_ / "ipadhd" / name; }
    std::filesystem::path sd(const std::string& name) const { return root_ / "ipad" / name; }
    std::filesystem::path temp(const std::string& name) const;
    void savePicture(const std::string& name, cairo_surface_t* full) const;
    void savePicture(const std::string& name, const Canvas& c) const { savePicture(name, c.surface()); }
    // Writes the same bytes into both folders.
    void copyToBoth(const std::filesystem::path& source, const std::string& name) const;

private:
    std::filesystem::path root_;
};

// Seeded generator of the art's variation: the same seed gives the same pictures on every machine.
class Rng {
public:
    explicit Rng(unsigned long long seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) { next(); }
    unsigned long long next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double a, double b) { return a + (b - a) * uniform(); }
    int integer(int a, int b) { return a + int(next() % (unsigned long long)(b - a + 1)); }

private:
    unsigned long long state_;
};

}  // namespace assetgen
