#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

// A frame animation: pictures shown one after another, `delayPerFrame`
// seconds each; with restoreOriginalFrame the sprite gets its own picture back
// at the end.
class Animation : public Ref {
public:
    // Frames through the texture cache; missing frames are skipped (and
    // logged as missing resources). Never null.
    static Animation* createWithFiles(const std::vector<std::string>& names, float delayPerFrame,
                                      bool restoreOriginalFrame);
    static Animation* createWithTextures(const std::vector<Texture*>& frames, float delayPerFrame,
                                         bool restoreOriginalFrame);

    const std::vector<RefPtr<Texture>>& frames() const { return frames_; }
    // The resource name of each frame, aligned with frames().
    const std::vector<std::string>& frameNames() const { return frameNames_; }
    std::size_t frameCount() const { return frames_.size(); }
    float delayPerFrame() const { return delayPerFrame_; }
    bool restoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    // frameCount() × delayPerFrame().
    float duration() const { return static_cast<float>(frames_.size()) * delayPerFrame_; }
    // What its pictures take drawn, each picture once however often it shows.
    std::size_t pictureBytes() const;

private:
    Animation() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

    std::vector<RefPtr<Texture>> frames_;
    std::vector<std::string> frameNames_;
    float delayPerFrame_ = 0.0f;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
