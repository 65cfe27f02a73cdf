/*
 * Picks GL or the CPU renderer from the option given, the presence of a render node and GL's
 * renderer string. decideRenderer touches no device itself, so it can be asked before GL is up and
 * again afterwards.
 */
#include "engine/platform/RendererChoice.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>

namespace engine {

std::optional<RendererChoice> parseRendererChoice(const std::string& text) {
    if (text == "auto") return RendererChoice::Auto;
    if (text == "gl") return RendererChoice::Gl;
    if (text == "cpu") return RendererChoice::Cpu;
    // The match is exact and case-sensitive: "GL" gives nothing.
    return std::nullopt;
}

bool isSoftwareGl(const std::string& glRenderer) {
    std::string name = glRenderer;
    // The parameter is unsigned because tolower is undefined for negative values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "swrast", "software rasterizer"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

RendererDecision decideRenderer(RendererChoice asked, bool renderNode, const std::optional<std::string>& glRenderer) {
    switch (asked) {
    case RendererChoice::Gl: return {true, "GL, as asked"};
    case RendererChoice::Cpu: return {false, "the CPU renderer, as asked"};
    case RendererChoice::Auto: break;
    }
    // Only Auto gets this far; GL asked for by name is tried even without a render node.
    if (!renderNode) return {false, "the CPU renderer: no GPU (no render node)"};
    if (glRenderer && isSoftwareGl(*glRenderer))
        return {false, "the CPU renderer: GL draws with " + *glRenderer + ", on the CPU"};
    return {true, glRenderer ? "GL on " + *glRenderer : "GL"};
}

bool hasRenderNode(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    // A directory that cannot be opened counts as having no node.
    if (!d) return false;
    bool found = false;
    while (dirent* entry = ::readdir(d))
        if (std::string(entry->d_name).rfind("renderD", 0) == 0) found = true;
    ::closedir(d);
    return found;
}

}  // namespace engine
