#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

// The more-games bubble: a picture button at the node's origin (the node
// itself has no size) that raises "ShowMoreGames" when a touch on it ends.
class MoreGames : public engine::Sprite {
public:
    static MoreGames* create();

    bool init() override;
    void onExit() override;

    // Touch handler of the bubble: only a touch that ends on it counts.
    void openURL(engine::Button* sender, engine::TouchEventType type);
    // The node and everything under it, in the parent's space.
    engine::Rect getOverallFrame() const { return cascadeBoundingBox(); }
    engine::Button* bubbleButton() const { return bubble; }

    static constexpr const char* kBubblePicture = "moregames/bubble.png";
    static constexpr const char* kLabelPicture = "moregames/moregames.png";
    static constexpr const char* kWhalePicture = "moregames/whale.png";
    static constexpr const char* kShowMoreGamesEvent = "ShowMoreGames";

protected:
    MoreGames() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    engine::Button* bubble = nullptr;  // a child
};
