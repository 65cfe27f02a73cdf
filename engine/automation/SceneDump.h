#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Node;

// The scene as a test sees it. A node: {"class", "tag", "z", "visible",
// "position", "anchor", "size", "scale", "rotation", "opacity" (displayed),
// "box" (bounding box in world design points), "texture" / "text" /
// "enabled" where the node has them, "children" in draw order}.
nlohmann::ordered_json dumpNode(const Node& node);
// {"time", "frame", "visibleSize", "visibleOrigin", "resourceFolder", "root"}
// for the director's running scene (root null when none runs).
nlohmann::ordered_json dumpScene();
// dumpScene() as text; indent < 0 gives one line.
std::string dumpRunningScene(int indent = -1);

// A node's C++ class name without namespaces ("Sprite", "MenuItemImage").
std::string className(const Node& node);

}  // namespace engine
