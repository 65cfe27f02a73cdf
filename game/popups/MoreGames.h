#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

// The more-games bubble: a picture button at the node's origin (the node
// itself has no size) that raises "ShowMoreGames" when a touch on it ends.
// It wobbles every 15 s; a "new" badge pops up on it while the last check
// of the maker's server ("MoreGamesNew") said there are new games.
class MoreGames : public engine::Sprite {
public:
    static MoreGames* create();
    // The pictures a bubble built now shows (the badge only while it is due).
    static std::vector<std::string> pictures();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Touch handler of the bubble: only a touch that ends on it counts.
    void openURL(engine::Button* sender, engine::TouchEventType type);
    // The periodic wobble (and the badge's pop).
    void animateBubble(float dt);
    // The node and everything under it, in the parent's space.
    engine::Rect getOverallFrame() const { return cascadeBoundingBox(); }
    engine::Button* bubbleButton() const { return bubble; }
    engine::Sprite* labelSprite() const { return label; }
    engine::Sprite* whaleSprite() const { return whale; }
    // Null unless the bubble was built while "MoreGamesNew" was true.
    engine::Sprite* badgeSprite() const { return badge; }

    static constexpr const char* kBubblePicture = "moregames/bubble.png";
    static constexpr const char* kLabelPicture = "moregames/moregames.png";
    static constexpr const char* kWhalePicture = "moregames/whale.png";
    static constexpr const char* kBadgePicture = "moregames/new.png";
    static constexpr const char* kShowMoreGamesEvent = "ShowMoreGames";
    static constexpr const char* kNewGamesKey = "MoreGamesNew";
    static constexpr const char* kAnimateKey = "animateBubble";

    static constexpr float kAnimateInterval = 15.0f;
    static constexpr unsigned kAnimateRepeats = 10000;
    static constexpr float kFirstAnimationWithBadge = 5.0f;
    static constexpr float kFirstAnimationWithoutBadge = 2.0f;

protected:
    MoreGames() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    static bool badgeDue();
    // Children of the bubble (the bubble of this node); owned by the tree.
    engine::Button* bubble = nullptr;
    engine::Sprite* label = nullptr;
    engine::Sprite* whale = nullptr;
    engine::Sprite* badge = nullptr;
};
