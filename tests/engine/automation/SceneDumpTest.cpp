/*
 * Builds a small node tree, dumps the running scene as JSON, and compares the fields, the world
 * box and the order of the keys with values worked out by hand. The Director and the FileUtils
 * search paths are shared by the whole process, so the fixture resets both before and after each
 * test. The last test reaches the same dump through a script command, with no scene running.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/automation/SceneDump.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using nlohmann::json;

// A class of the game's own, outside the engine's namespace.
class PlayfieldLayer : public Node {
public:
    static PlayfieldLayer* create() {
        return makeAutoreleased<PlayfieldLayer>([](PlayfieldLayer& n) { return n.init(); });
    }
};

namespace {

class SceneDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        Director::shared().setFrameSize({1024, 768});
        FileUtils::shared().setSearchPaths({"ipad"});
    }
    void TearDown() override {
        Director::shared().reset();
        FileUtils::shared().setSearchPaths({});
        // Drained last, once the Director has been reset and no longer runs the test's scene.
        AutoreleasePool::shared().drain();
    }
};

TEST_F(SceneDumpTest, DumpsTheRunningSceneWithWorldBoxesAndChildrenInDrawOrder) {
    RefPtr<Scene> scene = Scene::create();
    PlayfieldLayer* layer = PlayfieldLayer::create();
    layer->setPosition(100, 50);
    layer->setScale(2);
    layer->setTag(7);
    scene->addChild(layer, 3);
    // The buffer holds 10 x 20 pixels of 4 bytes, 800 in all. The name given here is the one the
    // dump shows under texture.
    Texture* tex = Texture::createWithPixels("ui/star.png", 10, 20, std::vector<std::uint8_t>(10 * 20 * 4, 255), 1.0f);
    Sprite* front = Sprite::createWithTexture(tex);
    front->setPosition(10, 10);
    front->setOpacity(100);
    layer->addChild(front, 5);
    Node* back = Node::create();
    back->setVisible(false);
    back->setRotation(45);
    // Added last but with the lowest z, so the dump passes only if it follows z and not the order
    // of adding.
    layer->addChild(back, -1);
    Director::shared().runWithScene(scene.get());
    Director::shared().advance(0.5);

    json j = json::parse(dumpRunningScene());
    EXPECT_NEAR(j["time"].get<double>(), 0.5, 1e-9);
    // Half a second in steps of 1/60 s is 30 frames.
    EXPECT_EQ(j["frame"], 30);
    // This is the design size, not the 1024 x 768 frame from SetUp. Both are 4:3, so nothing is
    // cropped and the origin stays at 0, 0.
    EXPECT_EQ(j["visibleSize"], json::array({2048.0, 1536.0}));
    EXPECT_EQ(j["visibleOrigin"], json::array({0.0, 0.0}));
    EXPECT_EQ(j["resourceFolder"], "ipad");

    const json& root = j["root"];
    EXPECT_EQ(root["class"], "Scene");
    ASSERT_EQ(root["children"].size(), 1u);
    const json& l = root["children"][0];
    EXPECT_EQ(l["class"], "PlayfieldLayer");
    EXPECT_EQ(l["tag"], 7);
    EXPECT_EQ(l["z"], 3);
    EXPECT_EQ(l["scale"], json::array({2.0, 2.0}));
    // A node without a texture has no such key at all, rather than an empty value.
    EXPECT_FALSE(l.contains("texture"));
    ASSERT_EQ(l["children"].size(), 2u);
    const json& b = l["children"][0];  // z -1 first
    EXPECT_EQ(b["class"], "Node");
    // Hidden nodes are dumped too, marked as such.
    EXPECT_EQ(b["visible"], false);
    EXPECT_EQ(b["rotation"], 45.0);
    const json& s = l["children"][1];
    EXPECT_EQ(s["class"], "Sprite");
    EXPECT_EQ(s["texture"], "ui/star.png");
    EXPECT_EQ(s["size"], json::array({10.0, 20.0}));
    EXPECT_EQ(s["anchor"], json::array({0.5, 0.5}));
    EXPECT_EQ(s["opacity"], 100);
    // Sprite 10 x 20 centred at (10, 10) in a layer at (100, 50) scaled 2:
    // world x from 100 + 2 * 5 = 110, y from 50 + 2 * 0 = 50, 20 x 40.
    std::vector<float> box = s["box"].get<std::vector<float>>();
    ASSERT_EQ(box.size(), 4u);
    EXPECT_NEAR(box[0], 110, 1e-3);
    EXPECT_NEAR(box[1], 50, 1e-3);
    EXPECT_NEAR(box[2], 20, 1e-3);
    EXPECT_NEAR(box[3], 40, 1e-3);

    // The keys come in the documented order, on one line.
    const std::string text = dumpRunningScene();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Plain json sorts its keys, which would hide the written order; ordered_json keeps them as
    // they stand in the text.
    auto ordered = nlohmann::ordered_json::parse(text);
    std::vector<std::string> top, node;
    for (auto it = ordered.begin(); it != ordered.end(); ++it) top.push_back(it.key());
    // The sprite is used because it has a texture, so its object also shows where that optional
    // key belongs.
    const auto& sprite = ordered["root"]["children"][0]["children"][1];
    for (auto it = sprite.begin(); it != sprite.end(); ++it) node.push_back(it.key());
    EXPECT_EQ(top, (std::vector<std::string>{"time", "frame", "visibleSize", "visibleOrigin", "resourceFolder", "root"}));
    EXPECT_EQ(node, (std::vector<std::string>{"class", "tag", "z", "visible", "position", "anchor", "size", "scale",
                                              "rotation", "opacity", "box", "texture", "children"}));
}

TEST_F(SceneDumpTest, DumpWithoutASceneHasANullRootAndTheScriptWritesItToStandardOutput) {
    std::string error;
    auto runner = ScriptRunner::fromText("dump -\n", error);
    ASSERT_TRUE(runner);
    std::ostringstream out;
    runner->setOutput(out);
    // No frame is stepped in this test: beforeFrame alone carries out the dump, which is why frame
    // reads 0 below.
    runner->beforeFrame(true);
    json j = json::parse(out.str());
    EXPECT_TRUE(j["root"].is_null());
    EXPECT_EQ(j["frame"], 0);
}

}  // namespace
