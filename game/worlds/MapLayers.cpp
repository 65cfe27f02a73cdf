/*
 * Loads a landscape layer as a row of sprites, measures it, finds its scroll rate and hangs it in
 * a parallax node. The front row's total width serves as the map width from which the slower rows
 * get their rates.
 */
#include "worlds/MapLayers.h"

#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Sprite.h"

engine::Sprite* MapLayers::piece(const std::string& file, float scale, engine::Vec2 anchor) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setScale(scale);
    sprite->setAnchorPoint(anchor);
    return sprite;
}

std::vector<engine::Sprite*> MapLayers::pieces(const std::string& prefix, int count, float scale,
                                               engine::Vec2 anchor) {
    std::vector<engine::Sprite*> row;
    for (int k = 1; k <= count; ++k) {
        // A picture that fails to load is left out, so its neighbours close up and the row gets
        // shorter.
        if (engine::Sprite* sprite = piece(prefix + std::to_string(k) + ".png", scale, anchor)) row.push_back(sprite);
    }
    return row;
}

float MapLayers::totalWidth(const std::vector<engine::Sprite*>& row) {
    float width = 0;
    // The bounding box includes the scale, so pieces must be scaled before they are measured.
    for (const engine::Sprite* sprite : row) width += sprite->boundingBox().size.width;
    return width;
}

float MapLayers::ratioFor(float layerWidth, float mapWidth, float viewWidth) {
    const float travel = mapWidth - viewWidth;
    // A layer 5000 wide on a 6000 map in a 1000 view gets 4000 / 5000 = 0.8. The test also keeps
    // the division away from zero.
    return travel > 0 ? (layerWidth - viewWidth) / travel : 1.0f;
}

void MapLayers::layLeftToRight(engine::ParallaxNode* parallax, const std::vector<engine::Sprite*>& row, int z,
                               float ratio, float y) {
    float x = 0;
    for (engine::Sprite* sprite : row) {
        parallax->addChild(sprite, z, {ratio, 1.0f}, {x, y});
        x += sprite->boundingBox().size.width;
    }
}
