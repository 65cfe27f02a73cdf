/*
 * Turns a string into one texture through the font cache and draws it as a single tinted quad. A
 * label renders once at init and again when setString brings a different text; drawing only reuses
 * the texture. The content size follows the texture, so a label without one has zero size and is
 * skipped when drawn.
 */
#include "engine/scene/Label.h"

namespace engine {

namespace {
// Product of two channels as fractions of 255; the 127 rounds to nearest. 128 and 128 give (16384
// + 127) / 255 = 64, and 255 leaves the other factor as it is.
std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}
}  // namespace

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize, TextAlign align) {
    return makeAutoreleased<Label>([&](Label& l) { return l.initWithFont(text, fontFile, fontSize, align); });
}

bool Label::initWithFont(const std::string& text, const std::string& fontFile, float fontSize, TextAlign align) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    align_ = align;
    render();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::render() {
    texture_ = text_.empty() ? nullptr : FontCache::shared().renderText(fontFile_, fontSize_, text_, align_);
    setContentSize(texture_ ? texture_->contentSize() : Size{});
}

void Label::draw(RenderQueue& queue, const Transform2D& nodeToWorld) {
    const Size size = contentSize();
    if (!texture_ || size.width <= 0 || size.height <= 0) return;
    RenderVertex corners[4];
    quadCorners(nodeToWorld, {0, 0, size.width, size.height}, corners);
    const Rgb tint = displayedColor();
    const Rgba color{multiply(tint.r, textColor_.r), multiply(tint.g, textColor_.g), multiply(tint.b, textColor_.b),
                     multiply(drawOpacity(), textColor_.a)};
    // quadCorners filled in the node's tint alone, so each corner is overwritten with the product
    // that includes the text colour.
    for (RenderVertex& v : corners) v.color = color;
    queue.addQuad(texture_.get(), corners);
}

void Label::fillDump(NodeDumpExtras& extras) const {
    Node::fillDump(extras);
    extras.text = text_;
}

}  // namespace engine
