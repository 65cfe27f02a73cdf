// Scene entry as a child sees it, at 2048 x 1536 through the renderer the
// game would pick on this machine (decideRenderer: the CPU renderer without
// a GPU; `--renderer gl|cpu` forces one; GL offscreen), the menu after the game logo and six scenes one after
// the other: a loading screen over the scene before, its picture moving (the logo stands still), the tap (the logo's
// start) that starts the next scene's preload (`--no-menu-preload`: the menu without its own),
// the frames until its pictures are decoded and uploaded, the fade into the
// scene and three seconds of it. Every frame is
// presented and synced (llvmpipe drops work nobody waits for), and timed
// from the start of the frame to the end of its sync (the CPU renderer's
// frame is done when render returns; showing it in a window is not timed).
//
// Prints one line per scene: frames from the tap until the scene was built,
// the longest frame, the 99th percentile and where the longest fell
// (loading, build, fade or scene, and its frame in that: fade+31), the frames over 33 ms by where they fell, the time the scene took to
// build and the pictures it decoded there on the main thread, the textures
// alive three seconds into the scene (the scene before's are gone by then), its screens of overdraw and the process's memory
// then, and at the end the process's peak memory. `bench_scene_entry [--detail | --memory | --roads] [--solved] [--renderer auto|gl|cpu]` (the screens of
// each picture too, or where the memory lies before any scene and at its highest, or the roads between the
// menu, the mini games, the gate, the games page and the book instead); with `--solved`, every animal of every world
// solved (and seen on its map) and the book full: the menu, the three maps and the book, ten seconds each, with the
// most textures while each alone was on (its animals act now and then), with `--detail` each picture's MiB too; run it as scripts/perf-report.sh does (also under `taskset -c 0,1`).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ResidentMemory.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/RendererChoice.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/raster/CpuRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "app/AppShell.h"
#include "app/GameLogo.h"
#include "book/BookScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyCode.h"
#include "minigames/GameMemory.h"
#include "minigames/GameQuiz.h"
#include "popups/MoreGamesScene.h"
#include "popups/ParentalControl.h"
#include "worlds/GameScene.h"
#include "levels/LevelSceneAfrican.h"
#include "levels/LevelSceneHalloween.h"
#include "levels/LevelScenePolar.h"
#include "progress/BookProgressInfo.h"
#include "progress/GameProgressInfo.h"
#include "scenes/GameMenu.h"
#include "worlds/Resources.h"
#include "worlds/WorldMaps.h"

using namespace engine;

namespace {

constexpr int kFrameW = 2048, kFrameH = 1536;
constexpr int kLoadingFrames = 120;  // the game's 2-second loading screen
constexpr int kSceneFrames = 180;

struct Target {
    const char* name;
    const char* loadingPicture;
    std::function<void()> preload;
    std::function<Scene*()> make;
    int waitFrames = kLoadingFrames;
    bool turns = true;  // a loading picture turns; the game logo stands still
};

// How many screens' worth of pixels the queue draws (each quad's box
// clipped to the view, each triangle of a line its own area; quads left out
// by hideCovered and a veil folded by foldVeil do not count). With
// `detail`, a line per picture: its screens, and whether it is opaque.
double overdraw(const RenderQueue& queue, bool detail = false) {
    const Size view = Director::shared().visibleSize();
    const auto& v = queue.vertices();
    const auto& idx = queue.indices();
    double area = 0;
    std::map<std::string, std::array<double, 2>> byPicture;
    for (const RenderBatch& b : queue.batches()) {
        const std::string name = b.texture ? b.texture->name() : "(colour)";
        if (!b.quads) {
            // Lines and fans: each triangle's own area (they lie on screen).
            for (std::uint32_t i = 0; i + 3 <= b.indexCount; i += 3) {
                const std::uint32_t* t = idx.data() + b.firstIndex + i;
                const Vec2 p = v[b.firstVertex + t[0]].position, q = v[b.firstVertex + t[1]].position,
                           r = v[b.firstVertex + t[2]].position;
                const double a = std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
                area += a;
                if (detail) byPicture[name][0] += a;
            }
            if (detail) byPicture[name][1] += b.indexCount / 6.0;
            continue;
        }
        // Quads as addQuad lays them: six indices, the first three and the
        // last one its four corners.
        for (std::uint32_t i = 0; i + 6 <= b.indexCount; i += 6) {
            const std::uint32_t* q = idx.data() + b.firstIndex + i;
            const Vec2 c[4] = {v[b.firstVertex + q[0]].position, v[b.firstVertex + q[1]].position,
                               v[b.firstVertex + q[2]].position, v[b.firstVertex + q[5]].position};
            float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
            for (const Vec2& p : c) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            const float w = std::min(x1, view.width) - std::max(x0, 0.0f);
            const float h = std::min(y1, view.height) - std::max(y0, 0.0f);
            if (w > 0 && h > 0) {
                area += static_cast<double>(w) * h;
                if (detail) byPicture[name][0] += static_cast<double>(w) * h;
            }
        }
        if (detail) byPicture[name][1] += b.indexCount / 6;
    }
    const double screen = static_cast<double>(view.width) * view.height;
    for (const auto& [name, sums] : byPicture)
        std::printf("    %-44s %6.3f screens %4.0f quads\n", name.c_str(), sums[0] / screen, sums[1]);
    return area / screen;
}

// The loading screen, laid over the scene that is running (as the game
// does): black, with a picture that keeps turning.
Node* loadingScreen(const std::string& picture, bool turns) {
    Node* screen = Node::create();
    screen->addChild(ColorLayer::create(Rgba(0, 0, 0, 255), Director::shared().visibleSize()));
    if (Sprite* sprite = Sprite::create(picture)) {
        sprite->setPosition(kFrameW / 2.0f, kFrameH / 2.0f);
        sprite->setOpacity(0);
        sprite->runAction(FadeIn::create(0.5f));
        if (turns) sprite->runAction(RepeatForever::create(RotateBy::create(2.0f, 30)));  // keeps moving
        screen->addChild(sprite);
    }
    return screen;
}

double mib(std::size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

// The frames of a scene or road: the longest, the 99th percentile, where the
// longest fell (its phase and its frame there) and the frames over 33 ms by phase.
struct FrameSummary {
    double longest = 0, p99 = 0;
    std::string longestIn, over;
};

FrameSummary summarize(const std::vector<double>& frameMs, const std::vector<const char*>& phases) {
    FrameSummary f;
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    f.longest = sorted.back();
    f.p99 = sorted[static_cast<std::size_t>(0.99 * (sorted.size() - 1))];
    const auto longest = std::max_element(frameMs.begin(), frameMs.end()) - frameMs.begin();
    const auto firstOfPhase = std::find(phases.begin(), phases.end(), phases[longest]) - phases.begin();
    f.longestIn = std::string(phases[longest]) + "+" + std::to_string(longest - firstOfPhase);
    std::map<std::string, int> over;
    for (std::size_t i = 0; i < frameMs.size(); ++i)
        if (frameMs[i] > 33.0) ++over[phases[i]];
    for (const auto& [where, n] : over) f.over += (f.over.empty() ? "" : ",") + where + ":" + std::to_string(n);
    if (f.over.empty()) f.over = "-";
    return f;
}

// The running scene's layer, when it is a T.
template <class T> T* runningLayer() {
    Scene* scene = Director::shared().runningScene();
    return scene && !scene->children().empty() ? dynamic_cast<T*>(scene->children().front()) : nullptr;
}

// A node of the running scene (at any depth) that is a T.
template <class T> T* inRunningScene(Node* node = nullptr) {
    if (!node) node = Director::shared().runningScene();
    if (!node) return nullptr;
    if (T* found = dynamic_cast<T*>(node)) return found;
    for (Node* child : node->children())
        if (T* found = inRunningScene<T>(child)) return found;
    return nullptr;
}

// A way from one scene to the next as the child takes it: `go` is the tap
// (or key) in the scene that is up, `there` says the next one has come on.
struct Road {
    const char* name;
    std::function<void()> go;
    std::function<bool()> there;
};


// Where the resident memory lies, from /proc/self/smaps: the GL driver's
// code (Mesa and the LLVM it compiles with), the other libraries' and the
// program's code, the main heap, and anonymous memory (the worker's heap,
// blocks in pages of their own, the frame buffers, stacks).
struct ResidentParts {
    double driverCode = 0, otherCode = 0, heap = 0, anonymous = 0;
};

ResidentParts residentParts() {
    ResidentParts parts;
    std::FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return parts;
    char line[512];
    double* into = nullptr;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long from = 0, to = 0;
        char path[400] = "";
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %399s", &from, &to, path) >= 2) {
            const std::string p = path;
            if (p == "[heap]") into = &parts.heap;
            else if (p.empty() || p[0] == '[') into = &parts.anonymous;
            else if (p.find("/dri/") != std::string::npos || p.find("libLLVM") != std::string::npos) into = &parts.driverCode;
            else into = &parts.otherCode;
            continue;
        }
        long kb = 0;
        if (into && std::sscanf(line, "Rss: %ld kB", &kb) == 1) *into += kb / 1024.0;
    }
    std::fclose(f);
    return parts;
}

void printParts(const char* when, const ResidentParts& p) {
    std::printf("%s: GL driver's code %.0f MiB, other libraries and files %.0f MiB, heap %.0f MiB, anonymous %.0f MiB\n", when,
                p.driverCode, p.otherCode, p.heap, p.anonymous);
}

}  // namespace

// The renderer the frames go through, and what it counts.
struct Drawing {
    std::unique_ptr<SdlRenderer> gl;
    std::unique_ptr<CpuRenderer> cpu;
    Renderer& renderer() { return gl ? static_cast<Renderer&>(*gl) : *cpu; }
    void sync() {
        if (gl) {
            gl->present();
            gl->finish();
        }
    }
    std::size_t textureBytes() const { return gl ? gl->textureBytes() : cpu->textureBytes(); }
    std::size_t peakTextureBytes() const { return gl ? gl->peakTextureBytes() : cpu->peakTextureBytes(); }
};

// As the game decides (RendererChoice.h); null when GL was asked for and cannot be had.
std::unique_ptr<Drawing> openDrawing(RendererChoice choice, std::string& why) {
    auto drawing = std::make_unique<Drawing>();
    const bool node = hasRenderNode();
    RendererDecision decision = decideRenderer(choice, node, std::nullopt);
    if (decision.gl) {
        drawing->gl = SdlRenderer::createOffscreen(kFrameW, kFrameH);
        if (!drawing->gl && choice == RendererChoice::Gl) return nullptr;
        decision = drawing->gl ? decideRenderer(choice, node, drawing->gl->glRendererName())
                               : RendererDecision{false, "the CPU renderer: GL did not start"};
        if (!decision.gl) drawing->gl.reset();
    }
    if (!decision.gl) {
        drawing->cpu = std::make_unique<CpuRenderer>();
        drawing->cpu->setSize(kFrameW, kFrameH);
        decision.why += " (" + std::to_string(drawing->cpu->bands()) + " bands)";
    }
    why = decision.why;
    return drawing;
}

// The roads between the scenes the child walks besides the maps and levels:
// the game logo to the menu, the memory game and the quiz there and back, the
// parental gate and the games page over the menu, a map's book there and
// back and the map back to the menu, each through the game's own shell and
// scenes, every frame timed from the tap until three seconds after the next
// scene is on (or the gate or the page is up). "decodes" are the pictures
// decoded on the main thread anywhere on the road, the tap's frame included.
int runRoads(Drawing& drawing) {
    AppShell shell;  // the scenes switch through it
    Director& d = Director::shared();
    d.reset();
    d.setFrameSize({kFrameW, kFrameH});
    d.setDesignResolution({2048, 1536});
    d.setContentScaleFactor(1.0f);
    d.setRenderer(&drawing.renderer());
    Random::shared().seed(7);
    Resources::preloadResourcesForGameLogo();
    TextureCache::shared().finishLoads();
    d.runWithScene(GameLogo::createScene());
    // What the shell's launch listens for: the bubble's tap is its showMoreGames.
    d.eventDispatcher().addCustomListener(ParentalControl::kSuccessEvent, [&](CustomEvent*) { shell.openMoreGames(); });

    const auto ended = TouchEventType::Ended;
    const std::vector<Road> roads = {
        {"game logo to the menu", [] {}, [] { return runningLayer<GameMenu>() != nullptr; }},
        {"menu to the memory game", [&] { runningLayer<GameMenu>()->showGameMemory(nullptr, ended); },
         [] { return runningLayer<GameMemory>() != nullptr; }},
        {"memory game to the menu", [] { runningLayer<GameMemory>()->goToGameMenu(); },
         [] { return runningLayer<GameMenu>() != nullptr; }},
        {"menu to the quiz", [&] { runningLayer<GameMenu>()->showGameQuiz(nullptr, ended); },
         [] { return runningLayer<GameQuiz>() != nullptr; }},
        {"quiz to the menu", [] { runningLayer<GameQuiz>()->goToGameMenu(); },
         [] { return runningLayer<GameMenu>() != nullptr; }},
        {"menu to the parental gate", [&] { shell.showMoreGames(); },
         [] { return inRunningScene<ParentalControl>() != nullptr; }},
        {"parental gate to the games page",
         [] {
             ParentalControl* gate = inRunningScene<ParentalControl>();
             gate->numberButtonPressed(gate->currentAnswer());
         },
         [&] { return shell.moreGamesPage() != nullptr; }},
        {"games page to the menu", [] { inRunningScene<MoreGamesScene>()->hideFromParent(); },
         [&] { return shell.moreGamesPage() == nullptr; }},
        {"menu to the polar map", [&] { runningLayer<GameMenu>()->showGamePolar(nullptr, ended); },
         [] { return runningLayer<GameScene>() != nullptr; }},
        {"polar map to the book", [] { runningLayer<GameScene>()->bookButtonItem()->activate(); },
         [] { return runningLayer<BookScene>() != nullptr; }},
        {"book to the polar map", [] { runningLayer<BookScene>()->goToGameScene(); },
         [] { return runningLayer<GameScene>() != nullptr; }},
        {"polar map to the menu", [] { runningLayer<GameScene>()->androidBackAction(KeyCode::Back, nullptr); },
         [] { return runningLayer<GameMenu>() != nullptr; }},
    };
    std::printf("%-32s %7s %9s %9s %9s %8s %12s %9s  %s\n", "road", "frames", "max_ms", "p99_ms", "max_in", "decodes",
                "textures_MiB", "rss_MiB", "over_33ms");
    for (int i = 0; i < 30; ++i) d.stepFrame();
    using Clock = std::chrono::steady_clock;
    for (const Road& road : roads) {
        std::vector<double> frameMs;
        std::vector<const char*> phases;
        const auto decodedBefore = TextureCache::shared().decodeCounts();
        const Scene* from = d.runningScene();
        const auto t0 = Clock::now();
        road.go();
        // The tap is handled inside its frame, as a touch would be.
        double tapMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        int afterThere = -1;
        while (afterThere < kSceneFrames && frameMs.size() < 3000) {
            const auto f0 = Clock::now();
            d.stepFrame();
            drawing.sync();
            frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - f0).count() + tapMs);
            tapMs = 0;
            const char* phase = afterThere >= 0 ? "there" : d.isInTransition() ? "fade" : d.runningScene() != from ? "build" : "way";
            phases.push_back(phase);
            if (afterThere >= 0) {
                ++afterThere;
            } else if (road.there() && !d.isInTransition()) {
                afterThere = 0;
            }
        }
        const auto decodedAfter = TextureCache::shared().decodeCounts();
        const std::size_t decodes = decodedAfter.onMainThread + decodedAfter.forImages - decodedBefore.onMainThread -
                                    decodedBefore.forImages;
        const FrameSummary f = summarize(frameMs, phases);
        std::printf("%-32s %7zu %9.1f %9.1f %9s %8zu %12.1f %9.0f  %s%s\n", road.name, frameMs.size(), f.longest, f.p99,
                    f.longestIn.c_str(), decodes, mib(drawing.textureBytes()), residentMiB(), f.over.c_str(),
                    afterThere < 0 ? " (never arrived)" : "");
        std::fflush(stdout);
        if (afterThere < 0) return 1;
    }
    d.reset();
    AutoreleasePool::shared().drain();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory %.0f MiB, peak textures %.1f MiB\n", usage.ru_maxrss / 1024.0, mib(drawing.peakTextureBytes()));
    return 0;
}

// Every level of every world solved and seen on its map since, and every
// photo in the book and seen: what a child has at the end of the game.
void solveEverything() {
    for (const WorldInfo& world : WorldInfo::all()) {
        GameProgressInfo* progress = GameProgressInfo::getSharedGameInfo(world.id);
        for (int level = 1; level <= world.levelCount; ++level) progress->setLevelDone(level);
        progress->saveMapInit(progress->getMap());
    }
    BookProgressInfo* book = BookProgressInfo::getInstance();
    for (int id = 1; id <= BookProgressInfo::kPhotoCount; ++id) book->unlockPhoto(id);
    book->setNew(false);
    book->saveShownState();
}

int main(int argc, char** argv) {
    bool detail = false, memory = false, menuPreload = true, roads = false, solved = false;
    RendererChoice choice = RendererChoice::Auto;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--detail") {
            detail = true;
        } else if (arg == "--memory") {
            memory = true;
        } else if (arg == "--roads") {
            roads = true;
        } else if (arg == "--solved") {
            solved = true;
        } else if (arg == "--no-menu-preload") {
            menuPreload = false;
        } else if (arg == "--renderer" && i + 1 < argc && parseRendererChoice(argv[i + 1])) {
            choice = *parseRendererChoice(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--detail | --memory | --roads] [--solved] [--renderer auto|gl|cpu] [--no-menu-preload]\n", argv[0]);
            return 2;
        }
    }
    double highest = 0;  // resident MiB, with --memory
    ResidentParts atHighest;
    std::string highestAt;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string assets = VOVAVA_BENCH_ASSETS_DIR;
    if (!std::filesystem::exists(assets + "/ipadhd/polar/map/map-bcg3-1.png")) {
        std::fprintf(stderr, "no generated pictures under %s (build with VOVAVA_BUILD_ASSETS=ON)\n", assets.c_str());
        return 1;
    }
    std::string why;
    std::unique_ptr<Drawing> drawing = openDrawing(choice, why);
    if (!drawing) return 1;
    FileUtils& files = FileUtils::shared();
    files.setAssetsRoot(assets);
    files.setSearchPaths({"ipadhd"});
    const auto data = std::filesystem::temp_directory_path() / "vovava-bench-scene-entry";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    files.setWritablePath(data.string());
    AudioEngine::install(std::make_unique<RecordingAudioEngine>());
    for (int world : {2, 1, 3}) GameProgressInfo::getSharedGameInfo(world)->setupGame();
    BookProgressInfo::getInstance()->setupBook();
    if (solved) solveEverything();
    std::printf("drawing with %s at %d x %d%s\n", why.c_str(), kFrameW, kFrameH, solved ? ", every animal solved" : "");
    if (roads) return runRoads(*drawing);

    // The game logo stands 1.5 s (90 frames) before the menu.
    constexpr int kLogoFrames = static_cast<int>(GameLogo::kMenuDelay * 60);
    const std::vector<Target> fresh = {
        {"menu", GameLogo::kPicture, [menuPreload] { if (menuPreload) Resources::preloadResourcesForGameMenu(); },
         [] { return GameMenu::createScene(); }, kLogoFrames, false},
        {"polar map", "polar/ui/loading.png", [] { Resources::preloadResourcesForWorldMap(1); },
         [] { return WorldMaps::createScene(1, false); }},
        {"polar level 3", "polar/ui/loading.png", [] { Resources::preloadResourcesForLevelPolar(3); },
         [] { return LevelScenePolar::createScene(3); }},
        {"savannah map", "african/ui/loading.png", [] { Resources::preloadResourcesForWorldMap(2); },
         [] { return WorldMaps::createScene(2, false); }},
        {"savannah level 3", "african/ui/loading.png", [] { Resources::preloadResourcesForLevelAfrican(3); },
         [] { return LevelSceneAfrican::createScene(3); }},
        {"Halloween map", "halloween/ui/loading.png", [] { Resources::preloadResourcesForWorldMap(3); },
         [] { return WorldMaps::createScene(3, false); }},
        {"Halloween level 1", "halloween/ui/loading.png", [] { Resources::preloadResourcesForLevelHalloween(1); },
         [] { return LevelSceneHalloween::createScene(1); }},
    };
    const std::vector<Target> everySolved = {
        fresh[0], fresh[1], fresh[3], fresh[5],
        {"book", TouchScene::kBookLoadingPicture, [] { Resources::preloadResourcesForBookScene(); },
         [] { return BookScene::createScene(1); }},
    };
    const std::vector<Target>& targets = solved ? everySolved : fresh;

    Director& d = Director::shared();
    std::printf("memory before any scene %.0f MiB\n", residentMiB());
    if (memory) printParts("before any scene", residentParts());
    std::printf("%-18s %7s %9s %9s %9s %9s %8s %12s %10s %9s  %s\n", "scene", "frames", "max_ms", "p99_ms", "max_in",
                "build_ms", "decodes", "textures_MiB", "screens", "rss_MiB", "over_33ms");
    // One visit after the other, as a child plays: each scene's loading
    // screen lies over the scene before it, whose pictures stay until the
    // next one has come on.
    d.reset();
    d.setFrameSize({kFrameW, kFrameH});
    d.setDesignResolution({2048, 1536});
    d.setContentScaleFactor(1.0f);
    d.setRenderer(&drawing->renderer());
    Random::shared().seed(7);
    for (const Target& t : targets) {

        using Clock = std::chrono::steady_clock;
        std::vector<double> frameMs;
        // Where each frame falls: the loading screen, the frame that builds
        // the scene, the fade into it, or the scene itself.
        std::vector<const char*> phases;
        const char* phase = "loading";
        std::size_t sceneMost = 0;  // textures while the scene alone is on
        auto frame = [&] {
            const auto t0 = Clock::now();
            d.stepFrame();
            drawing->sync();
            frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            phases.push_back(phase);
            if (std::string(phase) == "scene") sceneMost = std::max(sceneMost, drawing->textureBytes());
            if (memory && residentMiB() > highest) {
                highest = residentMiB();
                atHighest = residentParts();
                highestAt = std::string(t.name) + ", " + phase + " frame " + std::to_string(frameMs.size());
            }
        };
        if (Scene* running = d.runningScene()) {
            running->addChild(loadingScreen(t.loadingPicture, t.turns), 1000);
        } else {
            Scene* first = Scene::create();
            first->addChild(loadingScreen(t.loadingPicture, t.turns));
            d.runWithScene(first);
        }
        for (int i = 0; i < 30; ++i) frame();
        frameMs.clear();
        phases.clear();

        // The tap: the preload starts; the scene is built when the loading
        // screen's time is up and the pictures are in.
        t.preload();
        bool ready = false;
        int waited = 0;
        double buildMs = 0;
        std::size_t buildDecodes = 0;
        while (!ready) {
            if (waited == t.waitFrames - 1)
                d.whenPicturesReady([&] {
                    // Inside the frame, as in the game.
                    const auto b0 = Clock::now();
                    const auto decodedBefore = TextureCache::shared().decodeCounts();
                    d.replaceSceneWithFade(t.make(), 1.0f);
                    buildMs = std::chrono::duration<double, std::milli>(Clock::now() - b0).count();
                    const auto decodedAfter = TextureCache::shared().decodeCounts();
                    buildDecodes = decodedAfter.onMainThread + decodedAfter.forImages - decodedBefore.onMainThread -
                                   decodedBefore.forImages;
                    ready = true;
                    phase = "build";
                });
            frame();
            ++waited;
        }
        constexpr int kFadeFrames = 60;  // the 1-second fade
        // With every animal solved, ten seconds of the scene: its animals act now and then.
        const int sceneFrames = solved ? kFadeFrames + 600 : kSceneFrames;
        for (int i = 0; i < sceneFrames; ++i) {
            phase = i < kFadeFrames ? "fade" : "scene";
            frame();
        }

        RenderQueue queue;
        d.buildRenderQueue(queue);
        const FrameSummary f = summarize(frameMs, phases);
        std::printf("%-18s %7d %9.1f %9.1f %9s %9.1f %8zu %12.1f %10.3f %9.0f  %s\n", t.name, waited, f.longest, f.p99,
                    f.longestIn.c_str(), buildMs, buildDecodes, mib(drawing->textureBytes()), overdraw(queue), residentMiB(),
                    f.over.c_str());
        if (detail) overdraw(queue, true);
        if (solved) std::printf("  the most textures while it alone was on: %.1f MiB\n", mib(sceneMost));
        if (detail && solved) {
            std::printf("  its pictures, the biggest first (MiB):\n");
            for (const auto& [path, bytes] : TextureCache::shared().held().byPicture)
                std::printf("    %6.2f  %s\n", mib(bytes), path.substr(path.find("/ipadhd/") + 8).c_str());
        }
        std::fflush(stdout);
    }
    d.reset();
    AutoreleasePool::shared().drain();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory %.0f MiB, peak textures %.1f MiB\n", usage.ru_maxrss / 1024.0, mib(drawing->peakTextureBytes()));
    if (memory) printParts(("highest after a frame (" + highestAt + ")").c_str(), atHighest);
    return 0;
}
