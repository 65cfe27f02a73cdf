#pragma once

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

// Looks nodes up by class in a tree or in the running scene.
struct SceneQueries {
    // The first node of class T under `root` (depth first, root included), or null.
    template <class T>
    static T* find(engine::Node* root) {
        if (!root) return nullptr;
        if (auto* t = dynamic_cast<T*>(root)) return t;
        for (engine::Node* child : root->children())
            if (T* t = find<T>(child)) return t;
        return nullptr;
    }
    // How many nodes of class T stand under `root`, root included.
    template <class T>
    static int count(engine::Node* root) {
        if (!root) return 0;
        int n = dynamic_cast<T*>(root) ? 1 : 0;
        for (engine::Node* child : root->children()) n += count<T>(child);
        return n;
    }
    template <class T>
    static T* inRunningScene() {
        return find<T>(engine::Director::shared().runningScene());
    }
    // The centre of a node's area in world space.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size s = node->contentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }
};
