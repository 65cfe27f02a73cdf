#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/Sprite.h"

// One card of the memory game: an animal picture under a folded-paper cover
// that unfolds to show it and folds back to hide it. The card itself shows
// nothing; both pictures are its children, centred on its position.
class MemoryCard : public engine::Sprite {
public:
    static MemoryCard* create(int id);

    // Stores the animal and builds the face and the cover.
    virtual void initWithCardId(int id);

    int getCardId() const { return cardId; }
    // The card with its pictures, in the parent's space; without area while the card is at scale 0.
    engine::Rect getOverallFrame() const;
    // Unfolds (or folds) the cover in 0.42 s; the cover keeps its last frame.
    void open();
    void close();

    void onEnter() override;
    void onExit() override;

    engine::Sprite* getCover() const { return cover; }
    engine::Sprite* getFace() const { return face; }

    // The animal's picture, and the cover's fold k of kCoverFrames (1 folded).
    static std::string facePicture(int id);
    static std::string coverPicture(int k);

    static constexpr const char* kOpenAnimation = "origami-open";
    static constexpr const char* kCloseAnimation = "origami-close";
    static constexpr int kCoverFrames = 6;
    static constexpr float kCoverFrameSeconds = 0.07f;

protected:
    MemoryCard() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    void runCoverAnimation(const char* name, bool unfolding);

    engine::Sprite* cover = nullptr;  // child at z 2
    engine::Sprite* face = nullptr;   // child at z 1
    int cardId = 0;
};
