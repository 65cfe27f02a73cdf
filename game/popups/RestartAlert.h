#pragma once

#include "popups/Popup.h"

// Asks whether the world's progress is to be wiped. Yes raises
// "RestartGameConfirmation" and closes; no only closes.
class RestartAlert : public Popup {
public:
    static RestartAlert* create();

    void initOptions() override;
    void confirm();

    engine::MenuItem* yesItem() const { return yes; }
    engine::MenuItem* noItem() const { return no; }

    static constexpr const char* kBoxPicture = "ui/restart-bg.png";
    static constexpr const char* kYesPicture = "ui/yes.png";
    static constexpr const char* kNoPicture = "ui/no.png";
    static constexpr const char* kConfirmEvent = "RestartGameConfirmation";

protected:
    RestartAlert() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    engine::MenuItem* yes = nullptr;  // children of the box's menu
    engine::MenuItem* no = nullptr;
};
