#pragma once

#include <cxxabi.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "app/PlaceholderScene.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

// What the running scene stands for: the class of the layer it holds (as the
// scene dump names it), or the name of the scene a placeholder stands in for.
// Tests of scene switches ask this, so they hold whether or not the target
// scene is built yet.
inline std::string runningSceneName() {
    engine::Scene* scene = engine::Director::shared().runningScene();
    if (!scene || scene->children().empty()) return {};
    engine::Node* layer = scene->children().front();
    if (auto* placeholder = dynamic_cast<PlaceholderScene*>(layer)) return placeholder->standsFor();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*layer).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(*layer).name();
}
