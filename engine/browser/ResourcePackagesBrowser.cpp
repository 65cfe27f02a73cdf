// Resource parts in a web page: the page's loader (web/page/loader.js) fetches
// one package per part, tells the game when its files are in place and lets
// them go when the game releases the part.
#include <emscripten.h>

#include <map>
#include <set>
#include <vector>

#include "engine/core/TaskQueue.h"
#include "engine/resources/ResourcePackages.h"

namespace engine {

namespace {
std::set<std::string>& readyParts() {
    static std::set<std::string> parts;
    return parts;
}
std::map<std::string, std::vector<std::function<void()>>>& waiting() {
    static std::map<std::string, std::vector<std::function<void()>>> callbacks;
    return callbacks;
}
}  // namespace

bool ResourcePackages::isReady(const std::string& part) {
    if (readyParts().count(part)) return true;
    // Parts that are not packaged on their own came with the game.
    if (EM_ASM_INT({ return Module.vovavaPackageReady(UTF8ToString($0)) ? 1 : 0; }, part.c_str())) {
        readyParts().insert(part);
        return true;
    }
    return false;
}

void ResourcePackages::whenReady(const std::string& part, std::function<void()> ready) {
    if (isReady(part)) {
        TaskQueue::main().post(std::move(ready));
        return;
    }
    auto& list = waiting()[part];
    list.push_back(std::move(ready));
    if (list.size() == 1) EM_ASM({ Module.vovavaLoadPackage(UTF8ToString($0), false); }, part.c_str());
}

void ResourcePackages::whenReady(const std::vector<std::string>& parts, std::function<void()> ready) {
    if (parts.empty()) {
        TaskQueue::main().post(std::move(ready));
        return;
    }
    // One after another: each part's callback asks for the rest.
    std::vector<std::string> rest(parts.begin() + 1, parts.end());
    whenReady(parts.front(), [rest = std::move(rest), ready = std::move(ready)]() mutable {
        whenReady(rest, std::move(ready));
    });
}

void ResourcePackages::prefetch(const std::string& part) {
    if (isReady(part)) return;
    EM_ASM({ Module.vovavaLoadPackage(UTF8ToString($0), true); }, part.c_str());
}

void ResourcePackages::release(const std::string& part) {
    if (waiting().count(part)) return;
    readyParts().erase(part);
    EM_ASM({ Module.vovavaReleasePackage(UTF8ToString($0)); }, part.c_str());
}

}  // namespace engine

// The page: a part's package is unpacked into the file system.
extern "C" EMSCRIPTEN_KEEPALIVE void vovava_package_ready(const char* name) {
    const std::string part = name ? name : "";
    engine::readyParts().insert(part);
    auto it = engine::waiting().find(part);
    if (it == engine::waiting().end()) return;
    std::vector<std::function<void()>> callbacks = std::move(it->second);
    engine::waiting().erase(it);
    for (auto& callback : callbacks) engine::TaskQueue::main().post(std::move(callback));
}
