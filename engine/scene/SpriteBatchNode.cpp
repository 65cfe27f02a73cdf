/*
 * Holds sprites meant to share one texture and logs those that don't when they are added. It has
 * no drawing of its own; the texture serves for that comparison, and the name for the log and the
 * dump.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/core/Log.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file) {
    return makeAutoreleased<SpriteBatchNode>([&](SpriteBatchNode& b) {
        if (!b.initWithTexture(TextureCache::shared().addImage(file))) return false;
        // Replaces the texture's own name, which initWithTexture() has just stored, with the name
        // asked for.
        b.fileName_ = file;
        return true;
    });
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture) {
    return makeAutoreleased<SpriteBatchNode>([&](SpriteBatchNode& b) { return b.initWithTexture(texture); });
}

bool SpriteBatchNode::initWithTexture(Texture* texture) {
    if (!Node::init()) return false;
    texture_ = texture;
    fileName_ = texture ? texture->name() : std::string();
    return true;
}

void SpriteBatchNode::addChild(Node* child, int z, int tag) {
    if (auto* sprite = dynamic_cast<Sprite*>(child)) {
        // Checked only on adding: a sprite without a texture passes silently, and a later texture
        // change goes unnoticed here.
        if (sprite->texture() && sprite->texture() != texture_.get()) {
            logLine("scene", "a sprite of another texture in a batch of " + fileName_);
        }
    }
    Node::addChild(child, z, tag);
}

void SpriteBatchNode::fillDump(NodeDumpExtras& extras) const {
    Node::fillDump(extras);
    if (!fileName_.empty()) extras.texture = fileName_;
}

}  // namespace engine
