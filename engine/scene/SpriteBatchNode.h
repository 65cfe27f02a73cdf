#pragma once

#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// A container for sprites of one texture. The render queue already joins
// consecutive quads of one texture into one batch, so the children are drawn
// as one draw call as long as they all show this texture.
class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create(const std::string& file);
    static SpriteBatchNode* createWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture);
    Texture* texture() const { return texture_.get(); }

    using Node::addChild;
    // Sprites of another texture are still added, but break the batch (logged).
    void addChild(Node* child, int z, int tag) override;
    void fillDump(NodeDumpExtras& extras) const override;

protected:
    SpriteBatchNode() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    RefPtr<Texture> texture_;
    std::string fileName_;
};

}  // namespace engine
