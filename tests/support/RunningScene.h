#pragma once

#include <cxxabi.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

// The class of the layer the running scene holds, as the scene dump names it.
inline std::string runningSceneName() {
    engine::Scene* scene = engine::Director::shared().runningScene();
    if (!scene || scene->children().empty()) return {};
    engine::Node* layer = scene->children().front();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*layer).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(*layer).name();
}
