/*
 * Follows one touch at a time, reports it to a handler as Began, Moved, Ended or Cancelled, and
 * draws a picture chosen by state. init() makes the listener and onEnter() registers it. touchId_
 * holds the followed touch, or -1 for none: touchBegan() claims it, touchEnded() and onExit() let
 * it go. The nearest enclosing scroll view is told of the touch as well, and once it takes over,
 * the press ends as Cancelled.
 */
#include "engine/ui/Button.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"
#include "engine/resources/TextureCache.h"
#include "engine/ui/ScrollView.h"

namespace engine {

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return makeAutoreleased<Button>([&](Button& b) {
        if (!b.init()) return false;
        b.loadTextures(normal, pressed, disabled);
        return true;
    });
}

Button::Button() = default;
Button::~Button() = default;

bool Button::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    // The callbacks capture a plain this, so the listener does not keep the button alive.
    listener_->onBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener_->onMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener_->onEnded = [this](Touch* t, Event*) { touchEnded(t, false); };
    listener_->onCancelled = [this](Touch* t, Event*) { touchEnded(t, true); };
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto load = [](const std::string& name) {
        Picture p;
        p.name = name;
        if (!name.empty()) p.texture = TextureCache::shared().addImage(name);
        return p;
    };
    normal_ = load(normal);
    // An empty name shares the whole normal picture, name included, so shownPicture() then reports
    // the normal name.
    pressed_ = pressed.empty() ? normal_ : load(pressed);
    disabled_ = disabled.empty() ? normal_ : load(disabled);
    // The normal picture alone sets the size; draw() stretches the other two to it.
    setContentSize(normal_.texture ? normal_.texture->contentSize() : Size());
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    // touchId_ stays set, so a touch in progress is still followed and ends as Cancelled.
    if (!enabled) highlighted_ = false;
}

void Button::setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }

bool Button::isSwallowingTouches() const { return listener_->swallowsTouches(); }

const Button::Picture& Button::shown() const {
    // A picture that did not load is passed over, so a button without its disabled or pressed
    // texture still shows the normal one.
    if (!enabled_ && disabled_.texture) return disabled_;
    if (highlighted_ && pressed_.texture) return pressed_;
    return normal_;
}

const std::string& Button::shownPicture() const {
    // Goes by state alone, so it can name a picture that failed to load while shown() falls back
    // to another.
    if (!enabled_) return disabled_.name;
    if (highlighted_) return pressed_.name;
    return normal_.name;
}

ScrollView* Button::enclosingScrollView() const {
    for (Node* p = parent(); p; p = p->parent()) {
        if (auto* view = dynamic_cast<ScrollView*>(p)) return view;
    }
    return nullptr;
}

bool Button::hitTest(Vec2 world) const {
    const Size size = contentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return false;  // no picture, nothing to touch
    if (!Rect(0, 0, size.width, size.height).contains(convertToNodeSpace(world))) return false;
    // Content scrolled out of its view cannot be touched.
    for (Node* p = parent(); p; p = p->parent()) {
        // Each scroll view up the tree must contain the point, not just the nearest, since an
        // outer view can hide part of an inner one.
        if (auto* view = dynamic_cast<ScrollView*>(p); view && !view->containsWorldPoint(world)) return false;
    }
    return true;
}

void Button::onEnter() {
    Node::onEnter();
    // Clean-up drops a node's listeners; a button added again listens again.
    if (!listener_->isRegistered()) Director::shared().eventDispatcher().addForNode(listener_.get(), this);
}

void Button::onExit() {
    Node::onExit();
    // Touches in progress are not delivered to a button off the stage.
    touchId_ = -1;
    // The handler gets no Cancelled for the dropped touch.
    highlighted_ = false;
}

void Button::notify(TouchEventType type) {
    if (!handler_) return;
    // The handler may remove this button or replace itself.
    RefPtr<Button> keep(this);
    // Calling a copy keeps the running function alive if the handler assigns a new one to the
    // button.
    TouchHandler handler = handler_;
    handler(this, type);
}

bool Button::touchBegan(Touch* touch) {
    // A second finger is refused while touchId_ holds the first.
    if (!enabled_ || !touchEnabled_ || touchId_ >= 0 || !hitTest(touch->location())) return false;
    // Both fields are set before notify(), because a handler that removes the button triggers
    // onExit(), whose reset must come last.
    touchId_ = touch->id();
    highlighted_ = true;
    if (ScrollView* view = enclosingScrollView()) view->childTouchBegan(touch);
    notify(TouchEventType::Began);
    return true;
}

void Button::touchMoved(Touch* touch) {
    if (touch->id() != touchId_) return;
    bool dragged = false;
    if (ScrollView* view = enclosingScrollView()) {
        // The view sees the move first, so hasTakenOver() already counts it.
        view->childTouchMoved(touch);
        dragged = view->hasTakenOver(touch->id());
    }
    // The highlight follows the finger: it goes out when the finger slides off and returns when it
    // slides back.
    highlighted_ = enabled_ && !dragged && hitTest(touch->location());
    notify(TouchEventType::Moved);
}

void Button::touchEnded(Touch* touch, bool cancelled) {
    if (touch->id() != touchId_) return;
    bool dragged = false;
    if (ScrollView* view = enclosingScrollView()) {
        // Asked before childTouchEnded(), while the view still has the touch in progress.
        dragged = view->hasTakenOver(touch->id());
        view->childTouchEnded(touch);
    }
    // Released before notify(), so the handler finds the button ready for a new touch.
    touchId_ = -1;
    highlighted_ = false;
    // Ended means a completed click; letting go outside the button, after a drag or once disabled
    // gives Cancelled.
    const bool onButton = !cancelled && !dragged && enabled_ && hitTest(touch->location());
    notify(onButton ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Button::draw(RenderQueue& queue, const Transform2D& nodeToWorld) {
    const Picture& picture = shown();
    if (!picture.texture) return;
    const Size size = contentSize();
    queue.addPicture(picture.texture.get(), nodeToWorld, Rect(0, 0, size.width, size.height), 0, 0, 1, 1,
                     Rgba(displayedColor(), drawOpacity()));
}

void Button::fillDump(NodeDumpExtras& extras) const {
    Node::fillDump(extras);
    extras.texture = shownPicture();
    extras.enabled = enabled_;
}

}  // namespace engine
