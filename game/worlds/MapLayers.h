#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class ParallaxNode;
class Sprite;
}  // namespace engine

// The landscape layers of the world maps: rows of numbered pieces laid side
// by side, and the pace that ends a slower layer together with the map.
class MapLayers {
public:
    // One picture, scaled and anchored; nothing when it cannot be loaded.
    static engine::Sprite* piece(const std::string& file, float scale, engine::Vec2 anchor);
    // Pieces "<prefix>1.png", "<prefix>2.png", ... scaled and anchored alike.
    static std::vector<engine::Sprite*> pieces(const std::string& prefix, int count, float scale, engine::Vec2 anchor);
    static float totalWidth(const std::vector<engine::Sprite*>& row);
    // The rate that brings a layer of `layerWidth` to the screen's right edge
    // just as the map of `mapWidth` reaches its end. A map no wider than the
    // screen never scrolls: the layer then simply moves with it.
    static float ratioFor(float layerWidth, float mapWidth, float viewWidth);
    // Pieces laid left to right from x = 0, at height `y`.
    static void layLeftToRight(engine::ParallaxNode* parallax, const std::vector<engine::Sprite*>& row, int z,
                               float ratio, float y);

private:
    MapLayers() = delete;
};
