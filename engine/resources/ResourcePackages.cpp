/*
 * Treats every part as already there: nothing is fetched or let go, and both whenReady() forms
 * post their callback to the main task queue instead of calling it at once.
 */
#include "engine/resources/ResourcePackages.h"

#include "engine/core/TaskQueue.h"

namespace engine {

bool ResourcePackages::isReady(const std::string&) { return true; }

void ResourcePackages::prefetch(const std::string&) {}

void ResourcePackages::release(const std::string&) {}

void ResourcePackages::whenReady(const std::string&, std::function<void()> ready) {
    TaskQueue::main().post(std::move(ready));
}

void ResourcePackages::whenReady(const std::vector<std::string>&, std::function<void()> ready) {
    TaskQueue::main().post(std::move(ready));
}

}  // namespace engine
