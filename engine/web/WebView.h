#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Label;

// A web page in the scene. The desktop has no embedded browser, so a page
// that may load is handed to the system browser through the URL opener, and
// the widget shows a short note, in the font it was made with, saying the
// page opened in the browser. Headless (the opener recording)
// loads are recorded and nothing opens.
//
// Before every load the should-start-loading filter (when set) sees the
// address: true lets it load, false refuses it (the filter may hand the
// address elsewhere itself). Opacity cascades to the note, so a view faded to
// 0 shows nothing. Bounce is kept for the page; a browser window has its own.
class WebView : public Node {
public:
    using LoadFilter = std::function<bool(const std::string& url)>;

    // noteFont: the font file the note is written in.
    static WebView* create(std::string noteFont);
    bool init() override;
    const std::string& noteFont() const { return noteFont_; }

    void loadUrl(const std::string& url);
    void setShouldStartLoading(LoadFilter filter) { filter_ = std::move(filter); }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool bounces() const { return bounces_; }

    // Addresses that passed the filter, in order, and the ones it refused.
    const std::vector<std::string>& loadedUrls() const { return loaded_; }
    const std::vector<std::string>& refusedUrls() const { return refused_; }
    // The note on show ("" before the first load).
    const std::string& noteText() const { return note_; }

    void setContentSize(Size size) override;

protected:
    WebView() = default;
    ~WebView() override;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    void showNote(const std::string& text);
    void placeNote();

    LoadFilter filter_;
    bool bounces_ = true;
    std::vector<std::string> loaded_;
    std::vector<std::string> refused_;
    std::string note_;
    std::string noteFont_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Label* label_ = nullptr;  // child; owned by the tree
};

}  // namespace engine
