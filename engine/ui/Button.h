#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;
class Touch;
class TouchListener;
class ScrollView;

// What a widget's touch handler is told.
enum class TouchEventType { Began, Moved, Ended, Cancelled };

// A picture that reacts to touches: normal, pressed (while held) and disabled
// pictures; its content size is the normal picture's size, and the other two
// are drawn over the same area. A touch that begins on an enabled button is
// claimed (and, when the button swallows touches, kept from what lies
// behind); the handler then hears Began, Moved, and Ended when the touch is
// released on the button or Cancelled when it is released elsewhere, the
// button was disabled meanwhile, or the touch became a drag of the scroll
// view the button sits in.
class Button : public Node {
public:
    using TouchHandler = std::function<void(Button* sender, TouchEventType type)>;

    // Empty names for pressed / disabled fall back to the normal picture.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);

    void setTouchHandler(TouchHandler handler) { handler_ = std::move(handler); }
    // A disabled button shows its disabled picture and claims no touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // An enabled button that ignores touches (it still looks enabled).
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // On by default.
    void setSwallowTouches(bool swallow);
    bool isSwallowingTouches() const;
    // Held down with the finger still on it: the pressed picture shows.
    bool isHighlighted() const { return highlighted_; }

    // The name of the picture shown now, as the game gave it.
    const std::string& shownPicture() const;
    // Whether a point in world coordinates lies on the button (and inside the
    // view of the scroll view around it, if any).
    bool hitTest(Vec2 world) const;

    void onEnter() override;
    void onExit() override;
    void draw(RenderQueue& queue, const Transform2D& nodeToWorld) override;
    void fillDump(NodeDumpExtras& extras) const override;

protected:
    Button();
    ~Button() override;
    bool init() override;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    struct Picture {
        std::string name;
        RefPtr<Texture> texture;
    };
    const Picture& shown() const;
    ScrollView* enclosingScrollView() const;
    void notify(TouchEventType type);
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch, bool cancelled);

    Picture normal_, pressed_, disabled_;
    TouchHandler handler_;
    RefPtr<TouchListener> listener_;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool highlighted_ = false;
    int touchId_ = -1;  // the touch this button claimed, -1 for none
};

}  // namespace engine
