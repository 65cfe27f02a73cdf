#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Parts of the resources that may arrive after the start: a web page loads
// its pictures as several packages, so that the first screen shows early,
// and holds only the parts the game is using. A part is named by its top
// folder ("levels"). On the desktop every part is there from the start.
class ResourcePackages {
public:
    // True once the part's files can be read.
    static bool isReady(const std::string& part);
    // Asks for the part and runs `ready` on the main thread, during a frame,
    // once its files can be read (at the next frame when they already can).
    // A part that cannot be loaded never becomes ready: the page says so.
    static void whenReady(const std::string& part, std::function<void()> ready);
    // The same once every one of `parts` can be read.
    static void whenReady(const std::vector<std::string>& parts, std::function<void()> ready);
    // Runs `ready` here and now when every one of `parts` can be read (in
    // the frame that asks, as on the desktop), otherwise as whenReady does.
    static void nowOrWhenReady(const std::vector<std::string>& parts, std::function<void()> ready) {
        if (std::all_of(parts.begin(), parts.end(), isReady)) {
            ready();
        } else {
            whenReady(parts, std::move(ready));
        }
    }
    // Asks for a part that will soon be needed; nothing waits for it. Parts
    // asked for this way arrive one after another, in the order asked (a
    // page keeps them in the browser's cache until they are asked for).
    static void prefetch(const std::string& part);
    // The part's files are not needed for now: a page lets them go and
    // fetches the part again, from the browser's cache, when it is next
    // asked for. A part that something waits for stays.
    static void release(const std::string& part);
};

}  // namespace engine
