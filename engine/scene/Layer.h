#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-screen container: the visible size, anchored at (0, 0).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
};

}  // namespace engine
