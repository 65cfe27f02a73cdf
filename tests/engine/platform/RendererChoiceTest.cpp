/*
 * Checks the choice between drawing with GL and on the CPU, from the command line to the decision.
 * Settings::parse turns the --renderer option into a choice, hasRenderNode looks in a folder for a
 * GPU entry, and decideRenderer combines both with the name GL reports, if it has been tried. Each
 * part is tested separately, so no GPU is needed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Settings.h"
#include "engine/platform/RendererChoice.h"

using namespace engine;

TEST(RendererChoice, TheMachineAndTheCommandLineDecideWhatDraws) {
    // No name means GL has not been started yet, so the decision then says whether to try it.
    const std::optional<std::string> untried;
    struct Case {
        RendererChoice asked;
        bool renderNode;
        std::optional<std::string> glRenderer;
        bool gl;
    };
    const Case cases[] = {
        // No GPU: GL is not even tried unless asked for.
        {RendererChoice::Auto, false, untried, false},
        {RendererChoice::Gl, false, untried, true},
        {RendererChoice::Cpu, false, untried, false},
        // A GPU: GL is tried, and kept unless it draws on the CPU after all.
        {RendererChoice::Auto, true, untried, true},
        {RendererChoice::Auto, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
        {RendererChoice::Auto, true, "AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", true},
        {RendererChoice::Auto, true, "llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {RendererChoice::Auto, true, "softpipe", false},
        {RendererChoice::Auto, true, "Google SwiftShader", false},
        {RendererChoice::Auto, true, "Software Rasterizer", false},
        {RendererChoice::Gl, true, "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {RendererChoice::Cpu, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glRenderer.value_or("GL not tried") + (c.renderNode ? ", render node" : ", no render node"));
        // An explicit choice beats what the machine offers: Gl is kept even on llvmpipe, and Cpu
        // wins even with a real GPU. The reported name matters only for Auto.
        const RendererDecision d = decideRenderer(c.asked, c.renderNode, c.glRenderer);
        EXPECT_EQ(d.gl, c.gl) << d.why;
        EXPECT_FALSE(d.why.empty());
    }
}

TEST(RendererChoice, ARenderNodeIsARenderDEntry) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("render-nodes-" + std::to_string(::getpid()));
    struct Case {
        std::vector<std::string> entries;
        bool found;
    };
    // Having some entries is not enough: "card0" and "by-path" do not count, while "renderD128"
    // does.
    const Case cases[] = {{{}, false}, {{"card0", "by-path"}, false}, {{"card0", "renderD128"}, true}};
    for (const Case& c : cases) {
        // Starts each case from an empty folder, also clearing what an earlier run may have left.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        // The temporary stream creates an empty regular file, so a match here rests on the name
        // and not on a real device.
        for (const std::string& e : c.entries) std::ofstream(root / e) << "";
        EXPECT_EQ(hasRenderNode(root.string()), c.found) << c.entries.size() << " entries";
    }
    std::filesystem::remove_all(root);
    // A missing folder has to give false, not an exception.
    EXPECT_FALSE(hasRenderNode(root.string())) << "no such folder";
}

TEST(RendererChoice, TheCommandLineNamesIt) {
    struct Case {
        std::vector<const char*> args;
        std::optional<RendererChoice> choice;  // none: refused
    };
    // Values are matched with their case, so "cpu" is taken and "CPU" refused. An option without
    // its value is refused too, while no option at all means Auto.
    const Case cases[] = {
        {{}, RendererChoice::Auto},
        {{"--renderer", "auto"}, RendererChoice::Auto},
        {{"--renderer", "gl"}, RendererChoice::Gl},
        {{"--renderer", "cpu"}, RendererChoice::Cpu},
        {{"--renderer", "vulkan"}, std::nullopt},
        {{"--renderer", "CPU"}, std::nullopt},
        {{"--renderer"}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The first entry stands for the program name, so {"--renderer", "gl"} is parsed with a
        // count of 3.
        std::vector<const char*> argv = {"game"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "none given");
        const Settings::Parsed parsed = Settings::parse(static_cast<int>(argv.size()), argv.data());
        // Stops here on a mismatch, so the settings are read below only when they exist.
        ASSERT_EQ(parsed.settings.has_value(), c.choice.has_value()) << parsed.message;
        if (c.choice) {
            EXPECT_EQ(parsed.settings->renderer, *c.choice);
        } else {
            EXPECT_EQ(parsed.exitStatus, 2);
        }
    }
}
