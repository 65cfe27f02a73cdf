/*
 * Sends page addresses that pass the filter to the URL opener and shows a centred note on how that
 * went. loadUrl() writes the note from the opener's immediate answer, and a later report of
 * failure replaces it. The label is made at the first note and reused after that.
 */
#include "engine/web/WebView.h"

#include <algorithm>

#include "engine/scene/Label.h"
#include "engine/web/UrlOpener.h"

namespace engine {

namespace {
constexpr const char* kOpened = "The page opened in your web browser.";
constexpr const char* kNotOpened = "The page could not be opened.";
}  // namespace

WebView* WebView::create(std::string noteFont) {
    return makeAutoreleased<WebView>([&](WebView& v) {
        v.noteFont_ = std::move(noteFont);
        return v.init();
    });
}

WebView::~WebView() = default;

bool WebView::init() {
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(false);
    return true;
}

void WebView::loadUrl(const std::string& url) {
    if (filter_ && !filter_(url)) {
        refused_.push_back(url);
        return;
    }
    loaded_.push_back(url);
    // The view may be gone when the system's answer comes.
    std::weak_ptr<bool> alive = alive_;
    // alive_ goes with the view, so the weak pointer has expired by then and is tested before
    // showNote() touches any member.
    const bool handedOn = UrlOpener::shared().openUrl(url, [this, alive](bool shown) {
        if (!shown && !alive.expired()) showNote(kNotOpened);
    });
    showNote(handedOn ? kOpened : kNotOpened);
}

void WebView::showNote(const std::string& text) {
    note_ = text;
    // A view 560 high gets size 40, and one without height gets 48. The size is used only when the
    // label is made.
    float fontSize = contentSize().height > 0.0f ? std::clamp(contentSize().height / 14.0f, 24.0f, 72.0f) : 48.0f;
    if (!label_) {
        label_ = Label::create(text, noteFont_, fontSize);
        if (!label_) return;
        label_->setTextColor({60, 60, 60, 255});
        addChild(label_);
    } else {
        label_->setString(text);
    }
    placeNote();
}

void WebView::placeNote() {
    if (!label_) return;
    label_->setAnchorPoint({0.5f, 0.5f});
    label_->setPosition(contentSize().width * 0.5f, contentSize().height * 0.5f);
}

void WebView::setContentSize(Size size) {
    Node::setContentSize(size);
    placeNote();
}

}  // namespace engine
