#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace engine {
class Animation;
}  // namespace engine

// The mascot that stands by the name plate after a level and pretends to write
// the animal's name: the arm moves in bursts, the head looks up and down and
// the eyes blink now and then. The node has no picture of its own; its
// pictures are children anchored at its origin, all the same size.
class WritingVovava : public engine::Sprite {
public:
    // World 1 polar, 2 savannah, 3 Halloween picks the picture folder.
    static WritingVovava* create(int world);

    // Base entry, then the writing and looking loops and the blink timer.
    void onEnter() override;
    // Base exit, then the director drops the cached data nothing uses.
    void onExit() override;

    virtual void initOptions(int world);
    void write();
    void look();
    void blink(float dt);

    // "polar/ui/writing-vovava/" etc.; "/ui/writing-vovava/" for an unknown world.
    static std::string folder(int world);
    // The cached animation keys: "write1", "look1", ...
    static std::string writeKey(int world) { return "write" + std::to_string(world); }
    static std::string lookKey(int world) { return "look" + std::to_string(world); }

    static constexpr unsigned kLoopRepeats = 100;
    static constexpr unsigned kBlinkRepeats = 1000;
    static constexpr float kFirstBlinkSeconds = 1.7f;
    static constexpr float kFrameSeconds = 0.1f;
    static constexpr const char* kBlinkKey = "blink";

    int getWorld() const { return world; }
    int blinkIntervalSeconds() const { return blinkInterval; }
    engine::Sprite* getWriteSprite() const { return writeSprite; }
    engine::Sprite* getLookSprite() const { return lookSprite; }
    engine::Sprite* getBlinkSprite() const { return blinkSprite; }

protected:
    WritingVovava() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

    engine::Sprite* writeSprite = nullptr;  // children of this node
    engine::Sprite* lookSprite = nullptr;
    engine::Sprite* blinkSprite = nullptr;  // made on the first blink
    int world = 0;

private:
    // The cached animation under `key`, built from the three frames when the
    // cache does not hold it (first use, or purged since).
    engine::Animation* animation(const std::string& key, const std::string& firstFrame) const;
    std::string picture(const std::string& name) const { return folder(world) + name; }

    int blinkInterval = 4;  // whole seconds, drawn once per mascot
};
