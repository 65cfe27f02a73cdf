#pragma once

#include <string>
#include <vector>

#include "common/Fonts.h"
#include "engine/core/Color.h"
#include "popups/Popup.h"

namespace engine {
class Label;
class MenuItem;
}  // namespace engine

// The gate in front of the more-games page: a small sum (a 1..5 plus b 1..4)
// and a 3 x 3 keypad of the digits 1 to 9. The right key bounces the board,
// closes the gate and, once it has left, raises "ParentalControlSuccess"; a
// wrong key shakes the board and poses a new sum; the close key only closes.
class ParentalControl : public Popup {
public:
    static ParentalControl* create();

    void initOptions() override;
    void onExit() override;

    void generateProblem();
    void createProblemLabel();
    void refreshProblem();
    // Checks a key after its press effect.
    void numberButtonPressed(int digit);
    void success();

    int currentAnswer() const { return answer; }
    const std::string& currentProblem() const { return problemText; }
    engine::Label* problem() const { return problemLabel; }
    engine::Label* title() const { return titleLabel; }
    engine::MenuItem* closeKey() const { return closeItem; }
    // The key with this digit (1..9), or null.
    engine::MenuItem* key(int digit) const;
    // A wrong answer is being shaken off, or the right one was given: keys are ignored.
    bool isShaking() const { return shaking; }
    bool isAnswered() const { return answered; }
    // The close key was pressed: keys are ignored from then on.
    bool isClosing() const { return closing; }

    // The gate's pictures, for its preload.
    static std::vector<std::string> pictures() { return {kBoardPicture, kClosePicture, kKeyPicture}; }
    static constexpr const char* kBoardPicture = "lock/bg.png";
    static constexpr const char* kClosePicture = "lock/close.png";
    static constexpr const char* kKeyPicture = "lock/calc-button.png";
    static constexpr const char* kFont = Fonts::kGame;
    static constexpr const char* kSuccessEvent = "ParentalControlSuccess";
    static engine::Rgba textColor() { return inkColor(); }

    static constexpr float kProblemFontSize = 150;
    // The title near the top; the close key takes the board's right corner.
    static constexpr float kTitleFontSize = 84;
    static constexpr float kTitleHeight = 0.9f;
    static constexpr float kTitleRoom = 0.7f;
    static constexpr float kDigitFontSize = 100;
    static constexpr float kKeyGap = 1.05f;
    static constexpr float kBounceSeconds = 0.1f;
    static constexpr float kBounceScale = 1.2f;
    static constexpr float kWaitBeforeClosing = 0.3f;
    static constexpr float kShakeStepSeconds = 0.05f;
    static constexpr float kShakeDistance = 30;
    static constexpr unsigned kShakes = 3;

protected:
    ParentalControl() = default;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    int answer = 0;
    std::string problemText;
    engine::Label* problemLabel = nullptr;  // child of the box
    engine::Label* titleLabel = nullptr;    // child of the box
    engine::MenuItem* closeItem = nullptr;  // child of the box's menu
    engine::MenuItem* keys[9] = {};         // children of the box's menu, by digit - 1
    bool shaking = false;
    bool answered = false;
    bool closing = false;
    bool keyPending = false;  // a key's press effect runs: its check comes next
    bool succeeded = false;
};
