#pragma once

#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"
#include "engine/resources/Animation.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite;

// Plays an animation's frames on a sprite: frame i shows from i × delay on,
// each for `delayPerFrame` seconds, so the action lasts frames × delay. With
// the animation's restore flag the sprite gets its own picture back when the
// action ends or is stopped; otherwise it keeps the last frame shown. On a
// node that is not a sprite it only takes its time.
class FrameAnimation : public IntervalAction {
public:
    static FrameAnimation* create(Animation* animation);
    FrameAnimation* clone() const override;
    // The frames in reverse order, same delay and restore flag.
    FrameAnimation* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* animation() const { return animation_.get(); }

protected:
    FrameAnimation() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;  // the target, when it is a sprite
    RefPtr<Texture> originalTexture_;
    Rect originalRect_;
    long shown_ = -1;  // index of the frame on the sprite, -1 before the first
};

}  // namespace engine
