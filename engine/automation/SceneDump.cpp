/*
 * Builds a JSON picture of the running scene. dumpScene() writes the director's state and hands
 * the root to dumpNode(), which calls itself for the children; dumpRunningScene() turns the result
 * into text. Ordered JSON keeps keys in the order they are assigned, so moving an assignment
 * changes the output.
 */
#include "engine/automation/SceneDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

nlohmann::ordered_json pair(float a, float b) { return nlohmann::ordered_json::array({a, b}); }

}  // namespace

std::string className(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // The demangler allocates its result with malloc(), hence std::free as the deleter. If it
    // fails, the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drop the namespaces of the class itself, not those inside template arguments.
    std::size_t end = name.find('<');
    // Searching backwards from the first '<' finds the class's own last "::":
    // "game::Holder<engine::Sprite>" becomes "Holder<engine::Sprite>".
    std::size_t cut = name.rfind("::", end == std::string::npos ? std::string::npos : end);
    if (cut != std::string::npos) name.erase(0, cut + 2);
    return name;
}

nlohmann::ordered_json dumpNode(const Node& node) {
    nlohmann::ordered_json j;
    j["class"] = className(node);
    j["tag"] = node.tag();
    j["z"] = node.localZOrder();
    j["visible"] = node.isVisible();
    j["position"] = pair(node.position().x, node.position().y);
    j["anchor"] = pair(node.anchorPoint().x, node.anchorPoint().y);
    j["size"] = pair(node.contentSize().width, node.contentSize().height);
    j["scale"] = pair(node.scaleX(), node.scaleY());
    j["rotation"] = node.rotation();
    j["opacity"] = node.displayedOpacity();
    // The node's local rectangle carried into world space, so unlike "position" it also reflects
    // the transforms of its ancestors.
    Rect box = node.nodeToWorldTransform().applyToRect(Rect({0, 0}, node.contentSize()));
    j["box"] = nlohmann::ordered_json::array({box.origin.x, box.origin.y, box.size.width, box.size.height});
    // The node fills in only what applies to it; a field left unset gets no key at all, rather
    // than a null.
    NodeDumpExtras extras;
    node.fillDump(extras);
    if (extras.texture) j["texture"] = *extras.texture;
    if (extras.text) j["text"] = *extras.text;
    if (extras.enabled) j["enabled"] = *extras.enabled;
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const Node* child : node.children()) children.push_back(dumpNode(*child));
    j["children"] = std::move(children);
    return j;
}

nlohmann::ordered_json dumpScene() {
    Director& director = Director::shared();
    nlohmann::ordered_json j;
    j["time"] = director.gameTime();
    j["frame"] = director.frameCount();
    j["visibleSize"] = pair(director.visibleSize().width, director.visibleSize().height);
    j["visibleOrigin"] = pair(director.visibleOrigin().x, director.visibleOrigin().y);
    // Only the first search path is reported, or an empty string when there are none.
    auto paths = FileUtils::shared().searchPaths();
    j["resourceFolder"] = paths.empty() ? std::string() : paths.front();
    if (Scene* scene = director.runningScene()) {
        j["root"] = dumpNode(*scene);
    } else {
        j["root"] = nullptr;
    }
    return j;
}

std::string dumpRunningScene(int indent) {
    // A label with broken UTF-8 must not stop the dump.
    return dumpScene().dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
