/*
 * Turns progress into a frame index and puts that frame's texture on the sprite. Starting saves
 * the sprite's texture and rectangle, updates change the texture only when the index changes, and
 * stopping puts the saved picture back if the animation asks for it.
 */
#include "engine/actions/FrameAnimation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/Sprite.h"

namespace engine {

FrameAnimation* FrameAnimation::create(Animation* animation) {
    if (!animation) return nullptr;
    return makeAutoreleased<FrameAnimation>([&](FrameAnimation& a) {
        a.animation_ = animation;
        a.setDuration(animation->duration());
        return true;
    });
}

FrameAnimation* FrameAnimation::clone() const { return create(animation_.get()); }

FrameAnimation* FrameAnimation::reverse() const {
    std::vector<Texture*> frames;
    for (auto it = animation_->frames().rbegin(); it != animation_->frames().rend(); ++it) frames.push_back(it->get());
    return create(Animation::createWithTextures(frames, animation_->delayPerFrame(),
                                                animation_->restoreOriginalFrame()));
}

void FrameAnimation::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Null for a node of another kind, which makes update() and stop() leave the picture alone.
    sprite_ = dynamic_cast<Sprite*>(target);
    shown_ = -1;
    if (sprite_) {
        originalTexture_ = sprite_->texture();
        originalRect_ = sprite_->textureRect();
    }
}

void FrameAnimation::stop() {
    // Without a frame shown there is nothing to undo, so the sprite's picture is left as it is.
    if (sprite_ && animation_->restoreOriginalFrame() && shown_ >= 0) {
        sprite_->setTexture(originalTexture_.get());
        sprite_->setTextureRect(originalRect_);
    }
    sprite_ = nullptr;
    // Drops the reference, so that a stopped action does not keep the old texture alive.
    originalTexture_ = nullptr;
    IntervalAction::stop();
}

void FrameAnimation::update(float t) {
    const auto& frames = animation_->frames();
    if (!sprite_ || !target_ || frames.empty()) return;
    // With 4 frames, t = 0.5 gives index 2. At t = 1 the product is 4, one past the end, and the
    // clamp keeps it at 3.
    const long count = static_cast<long>(frames.size());
    // A hair of slack so that frame i shows exactly at i × delay despite float steps.
    const long index = std::clamp(static_cast<long>(std::floor(t * static_cast<float>(count) + 1e-4f)), 0L, count - 1);
    if (index == shown_) return;
    shown_ = index;
    sprite_->setTexture(frames[static_cast<std::size_t>(index)].get());
}

}  // namespace engine
