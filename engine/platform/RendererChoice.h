#pragma once

#include <optional>
#include <string>

namespace engine {

// What the command line asks to draw with: `auto` picks by the machine.
enum class RendererChoice { Auto, Gl, Cpu };

std::optional<RendererChoice> parseRendererChoice(const std::string& text);

// What draws the frames, and why (logged once).
struct RendererDecision {
    bool gl = false;
    std::string why;
};

// The one rule. With `auto`: the CPU renderer when the machine has no GPU
// render node (GL is then never loaded), else GL, unless GL turns out to
// draw on the CPU itself (a software rasterizer), which the CPU renderer
// does faster and in less memory. `glRenderer` is GL's renderer string once
// GL is up; before that (none) the answer says whether to try GL at all.
RendererDecision decideRenderer(RendererChoice asked, bool renderNode, const std::optional<std::string>& glRenderer);

// Whether a GL renderer string names a rasterizer that runs on the CPU.
bool isSoftwareGl(const std::string& glRenderer);

// Whether `dir` holds a GPU render node (renderD*).
bool hasRenderNode(const std::string& dir = "/dev/dri");

}  // namespace engine
