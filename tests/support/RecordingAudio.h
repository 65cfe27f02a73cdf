#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/director/Director.h"

// A recording audio engine on the game clock in place of the real one, and
// the records a test asks about.
class RecordingAudio {
public:
    void installRecordingAudio() {
        auto recorder =
            std::make_unique<engine::RecordingAudioEngine>([] { return engine::Director::shared().gameTime(); });
        audio = recorder.get();
        engine::AudioEngine::install(std::move(recorder));
    }
    // Leaves a fresh recorder behind, off the clock, so no later test hears this one's sounds.
    void removeRecordingAudio() {
        engine::AudioEngine::install(std::make_unique<engine::RecordingAudioEngine>());
        audio = nullptr;
    }

    // The records of operation `op`, of `file` only when one is given.
    std::vector<engine::AudioRecord> records(const std::string& op, const std::string& file = {}) const {
        std::vector<engine::AudioRecord> out;
        for (const auto& r : audio->records())
            if (r.op == op && (file.empty() || r.file == file)) out.push_back(r);
        return out;
    }
    // Effects whose file starts with `prefix`.
    std::size_t effectsStartingWith(const std::string& prefix) const {
        std::size_t n = 0;
        for (const auto& r : audio->records())
            if (r.op == "effect" && r.file.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    engine::RecordingAudioEngine* audio = nullptr;
};
