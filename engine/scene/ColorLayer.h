#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Layer.h"

namespace engine {

// A rectangle of one colour; its alpha is the node's opacity.
class ColorLayer : public Layer {
public:
    // The visible size by default.
    static ColorLayer* create(Rgba color);
    static ColorLayer* create(Rgba color, Size size);
    bool initWithColor(Rgba color, Size size);

    void draw(RenderQueue& queue, const Transform2D& nodeToWorld) override;

protected:
    ColorLayer() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
};

}  // namespace engine
