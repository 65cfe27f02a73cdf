#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// One finger on the screen, in design points (y up). The dispatcher keeps
// it from began to ended or cancelled; listeners get a pointer for the call.
class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 start) : id_(id), location_(start), previous_(start), start_(start) {}

    int id() const { return id_; }
    Vec2 location() const { return location_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    Vec2 delta() const { return location_ - previous_; }

    void moveTo(Vec2 point) {
        previous_ = location_;
        location_ = point;
    }

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace engine
