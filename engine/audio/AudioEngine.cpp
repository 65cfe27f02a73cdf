#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioEngine.h"

namespace engine {

namespace {
std::unique_ptr<AudioEngine>& installed() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}
}  // namespace

AudioEngine& AudioEngine::shared() {
    auto& engine = installed();
    // Nothing chosen yet: a silent recorder, so the game can always play.
    if (!engine) engine = std::make_unique<RecordingAudioEngine>();
    return *engine;
}

void AudioEngine::install(std::unique_ptr<AudioEngine> engine) {
    installed() = std::move(engine);
}

}  // namespace engine
