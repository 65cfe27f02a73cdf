#pragma once

#include "engine/director/Director.h"

// Drives the shared director on the virtual clock: whole frames, seconds of
// game time, and touches and keys delivered through the input step (each
// followed by one frame, as a real event would be).
struct Stage {
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::shared().stepFrame();
    }
    static void advance(double seconds) { engine::Director::shared().advance(seconds); }
    static double now() { return engine::Director::shared().gameTime(); }

    static void down(engine::Vec2 p, int id = 0) {
        engine::Director::shared().touchBegan(id, p);
        frames(1);
    }
    static void move(engine::Vec2 p, int id = 0) {
        engine::Director::shared().touchMoved(id, p);
        frames(1);
    }
    static void up(engine::Vec2 p, int id = 0) {
        engine::Director::shared().touchEnded(id, p);
        frames(1);
    }
    static void tap(engine::Vec2 p) {
        down(p);
        up(p);
    }
    // Down at `from`, up at `to`, no move between.
    static void touch(engine::Vec2 from, engine::Vec2 to) {
        down(from);
        up(to);
    }
    // Down, one move, up.
    static void swipe(engine::Vec2 from, engine::Vec2 to) {
        down(from);
        move(to);
        up(to);
    }
    static void backKey() {
        engine::Director::shared().keyReleased(engine::KeyCode::Back);
        frames(1);
    }
};
