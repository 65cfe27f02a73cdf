#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows: as big as the visible area, anchored
// at its bottom-left corner at (0, 0).
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
};

}  // namespace engine
