#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Sprite.h"

// The animal on screen, on every map, in every finished level and in the
// quiz. The node itself is an empty sprite; the animal is its child `picture`,
// on which it blinks (an overlay flashed for 0.3 s), plays its action
// animation, and, for the sea animals, bobs up and down. A blink or action
// that is asked for while another runs is dropped, never queued.
class AnimalAnimation : public engine::Sprite {
public:
    static AnimalAnimation* createWithAnimalId(int animalId);
    // `state`: 0 first frame; 1, 2 the map picture; 3, 4 first frame, and the
    // sea animals start floating 1.5 s after reaching the stage.
    static AnimalAnimation* createWithAnimalId(int animalId, int state);
    // Shown at `scale` (a solved animal on its map): the node takes that
    // scale, and every picture it shows (its frame, blinks and action) is
    // decoded to about that share of its pixels a side, laid out as before.
    static AnimalAnimation* createWithAnimalId(int animalId, int state, float scale);

    // Forwarded to the picture: with (0.5, 0) the animal stands on the node's position.
    void setAnchorPoint(engine::Vec2 anchor) override;
    // Off the stage for good: the picture and its overlays go with their animations.
    void onExit() override;

    virtual void initWithAnimalId(int animalId, int state);

    // The node and everything it shows, in the parent's space (for hit tests).
    engine::Rect getOverallFrame() const;
    bool shouldFloat() const;
    void startFloating(float dt);
    void runShortAnimation();
    void runLongAnimation();
    void blink(float dt);
    // Blinks for the node's life at a rhythm of its own (2-6 s, first after 1-4 s).
    void blinkContiniousely();
    void lockAnimation() { animationLocked = true; }
    void unlockAnimation() { animationLocked = false; }

    // The pictures as this animal asks for them (reduced when it is drawn small).
    std::string emptyFrameName() const;
    std::string firstFrameName() const;
    std::vector<std::string> blinkFrameNames() const;
    std::vector<std::string> longActionFrameNames() const;
    // Builds the action animation once (kept in the shared animation cache
    // under actionKey(names)) and plays it on the picture, once its pictures
    // are decoded (off the frame; at once headless). Locked meanwhile. Until
    // the cache lets it go, the same action replays its first frame list,
    // repeat counts included.
    void createAndRunAnimationForFrameNames(std::vector<std::string> names);
    // What tells one action from another: the pictures it shows, in order of
    // first showing. Two actions of one animal are two entries; the same
    // action drawn with other repeat counts is the same entry.
    static std::string actionKey(const std::vector<std::string>& names);
    // The key of the animal's long action (AnimalFrames::actionPictures),
    // with its pictures drawn at most at `scale`.
    static std::string longActionKey(int animalId, float scale = 1.0f);
    // Starts decoding the id's action pictures on the cache's worker, unless
    // its action is cached: asked for a few seconds before the animal acts,
    // the action then finds them ready instead of decoding them in its frame.
    static void prefetchActionPictures(int animalId, float scale = 1.0f);
    // A picture of the animal as one drawn at `scale` asks for it.
    static std::string drawnAt(const std::string& picture, float scale);
    float getDrawnScale() const { return drawnScale; }

    int getAnimalId() const { return animalId; }
    int getState() const { return state; }
    bool isAnimationLocked() const { return animationLocked; }
    engine::Sprite* getPicture() const { return picture; }
    const std::vector<engine::Sprite*>& getBlinkOverlays() const { return blinkOverlays; }

protected:
    AnimalAnimation() = default;
    void playAction(const std::vector<std::string>& names, const std::string& key);
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

    int animalId = 0;
    engine::Sprite* picture = nullptr;                // owned by the child list
    std::vector<engine::Sprite*> blinkOverlays;       // children of picture
    bool animationLocked = false;
    int state = 0;
    float drawnScale = 1.0f;  // the most its pictures are drawn at
};
