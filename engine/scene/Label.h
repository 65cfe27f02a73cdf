#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "engine/resources/FontCache.h"
#include "engine/scene/Node.h"

namespace engine {

// A line (or lines, split on '\n') of TrueType text. Its content size is the
// rendered text's; a missing font gives an empty label of zero size (the font
// cache reports the name once). The text colour tints the white glyphs,
// together with the node's colour and opacity. Anchor (0.5, 0.5).
class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                         TextAlign align = TextAlign::Center);
    bool initWithFont(const std::string& text, const std::string& fontFile, float fontSize, TextAlign align);

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setTextColor(Rgba color) { textColor_ = color; }
    Rgba textColor() const { return textColor_; }
    const std::string& fontFile() const { return fontFile_; }
    float fontSize() const { return fontSize_; }
    Texture* texture() const { return texture_.get(); }

    void draw(RenderQueue& queue, const Transform2D& nodeToWorld) override;
    void fillDump(NodeDumpExtras& extras) const override;

protected:
    Label() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    void render();
    std::string text_;
    std::string fontFile_;
    float fontSize_ = 0;
    TextAlign align_ = TextAlign::Center;
    Rgba textColor_{255, 255, 255, 255};
    RefPtr<Texture> texture_;
};

}  // namespace engine
