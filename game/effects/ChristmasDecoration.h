#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Sprite.h"

// The tree of 39 little lights on the polar map. Each light pulses and runs
// through the five colours at its own pace; its colour index (0-4) is its tag.
class ChristmasDecoration : public engine::Sprite {
public:
    static constexpr int kLights = 39;
    static constexpr int kColors = 5;
    static ChristmasDecoration* create();

    virtual void setupEffect();

    // Where light i (1-39) sits in the decoration; (0, 0) for any other i.
    static engine::Vec2 starPosition(int i);
    // A random scale of 0.30-0.40; every light gets its own.
    static float starScale(int i);
    // The colour of index 0-4: yellow, red, green, blue, orange.
    static engine::Rgb lightColor(int index);
    // Moves the light on to its next colour and plans the change after it.
    void colorize(engine::Sprite* light);

    void onEnter() override;
    // Takes the lights away.
    void onExit() override;

protected:
    ChristmasDecoration() = default;
    // Stops what the lights still run: their colour changes call back here.
    ~ChristmasDecoration() override;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);
};
