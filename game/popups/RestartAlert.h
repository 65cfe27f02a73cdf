#pragma once

#include "popups/Popup.h"

// Asks whether the world's progress is to be wiped. Yes raises
// "RestartGameConfirmation" and closes; no only closes.
class RestartAlert : public Popup {
public:
    static RestartAlert* create();

    void initOptions() override;
    void confirm();
    void onExit() override;

    engine::MenuItem* yesItem() const { return yes; }
    engine::MenuItem* noItem() const { return no; }
    // The question's two lines, children of the box.
    engine::Label* firstLine() const { return first; }
    engine::Label* secondLine() const { return second; }

    static constexpr const char* kBoxPicture = "ui/restart-bg.png";
    static constexpr const char* kYesPicture = "ui/yes.png";
    static constexpr const char* kNoPicture = "ui/no.png";
    static constexpr const char* kConfirmEvent = "RestartGameConfirmation";
    // The two lines of the question, as heights of the box from its bottom.
    static constexpr float kFirstLineFontSize = 110;
    static constexpr float kSecondLineFontSize = 90;
    static constexpr float kFirstLineHeight = 0.82f;
    static constexpr float kSecondLineHeight = 0.66f;
    static constexpr float kTextMargin = 90;

protected:
    RestartAlert() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    engine::MenuItem* yes = nullptr;  // children of the box's menu
    engine::MenuItem* no = nullptr;
    engine::Label* first = nullptr;  // children of the box
    engine::Label* second = nullptr;
};
