/*
 * Runs frames back to back until the callback returns false, and reads script commands from
 * standard input.
 */
#include "engine/platform/Platform.h"

#include <iostream>

#include "engine/automation/ScriptRunner.h"

namespace engine {

void Platform::runLoop(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

std::unique_ptr<ScriptRunner> Platform::openCommandStream() { return ScriptRunner::fromStream(std::cin); }

}  // namespace engine
