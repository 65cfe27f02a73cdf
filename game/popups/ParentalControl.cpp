#include "popups/ParentalControl.h"

#include "common/Defaults.h"
#include "common/ParentWords.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {
constexpr float kEaseRate = 2.0f;
}

ParentalControl* ParentalControl::create() {
    return createPopup<ParentalControl>([](ParentalControl& gate) { gate.initOptions(); });
}

void ParentalControl::initOptions() {
    Popup::initOptions();

    engine::Menu* menu = setupBox(kBoardPicture);
    const engine::Size board = box->boundingBox().size;
    // Its title in the parent's language, clear of the close key's corner.
    titleLabel = addLine(ParentWords::current().gateTitle, kTitleFontSize, board.height * kTitleHeight,
            board.width * kTitleRoom);

    refreshProblem();

    // Over the board's top-right corner. Once the sum is solved the gate is on
    // its way to the page; a key still in its press came first and is answered first.
    closeItem = pressButton(
        kClosePicture,
        [this] {
            if (!answered) hide();
        },
        [this] {
            if (answered || closing || keyPending) return false;
            closing = true;
            return true;
        });
    closeItem->setAnchorPoint({0.8f, 0.8f});
    closeItem->setPosition(board.width, board.height);
    menu->addChild(closeItem);

    // Edge to edge with a 5 % gap, centred across, around a third of the height.
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const int digit = i + 3 * (j - 1);
            // From the right answer on, while a wrong one is shaken off, and
            // once the gate is closing, keys do nothing.
            engine::MenuItem* item = pressButton(
                kKeyPicture, [this, digit] { numberButtonPressed(digit); },
                [this] {
                    if (answered || shaking || closing) return false;
                    keyPending = true;
                    return true;
                });
            item->setTag(digit);
            const engine::Size k = item->boundingBox().size;
            float x = board.width * 0.5f;
            if (i == 1) x -= k.width * kKeyGap;
            if (i == 3) x += k.width * kKeyGap;
            float y = board.height / 3;
            if (j == 1) y += k.height * kKeyGap;
            if (j == 3) y -= k.height * kKeyGap;
            item->setPosition(x, y);
            menu->addChild(item);
            keys[digit - 1] = item;

            if (engine::Label* label = engine::Label::create(Defaults::convert_to_string(digit), kFont, kDigitFontSize)) {
                label->setTextColor(textColor());
                label->setPosition(k.width * 0.5f - k.width * 0.02f, k.height * 0.5f + k.height * 0.02f);
                item->addChild(label);
            }
        }
    }

    initEnded();
}

engine::MenuItem* ParentalControl::key(int digit) const {
    return digit >= 1 && digit <= 9 ? keys[digit - 1] : nullptr;
}

void ParentalControl::generateProblem() {
    const int a = engine::randomInt(1, 5);
    const int b = engine::randomInt(1, 4);
    answer = a + b;
    problemText = Defaults::convert_to_string(a) + "+" + Defaults::convert_to_string(b) + "=";
}

void ParentalControl::createProblemLabel() {
    if (problemLabel) {
        problemLabel->removeFromParent();
        problemLabel = nullptr;
    }
    if (!box) return;
    problemLabel = engine::Label::create(problemText, kFont, kProblemFontSize);
    if (!problemLabel) return;
    problemLabel->setTextColor(textColor());
    // The board's own size: a new sum may come while the board is scaled.
    const engine::Size board = box->contentSize();
    problemLabel->setPosition(board.width * 0.5f, board.height / 7 * 4.68f);
    box->addChild(problemLabel);
}

void ParentalControl::refreshProblem() {
    generateProblem();
    createProblemLabel();
}

void ParentalControl::numberButtonPressed(int digit) {
    keyPending = false;
    // Once the gate is closing a key must not stop that (its bounce would end
    // the shrink, and the gate would stay for good).
    if (answered || shaking || closing || isHiding() || !box) return;
    if (digit == answer) {
        answered = true;
        engine::ScaleBy* grow = engine::ScaleBy::create(kBounceSeconds, kBounceScale);
        box->stopAllActions();
        box->setScale(1.0f);
        // The success event follows once the gate has left (see onExit).
        box->runAction(engine::Sequence::create({
            engine::EaseIn::create(grow, kEaseRate),
            engine::EaseOut::create(grow->reverse(), kEaseRate),
            engine::Delay::create(kWaitBeforeClosing),
            engine::Call::create([this] { hide(); }),
        }));
        return;
    }

    shaking = true;
    engine::EaseOut* left = engine::EaseOut::create(engine::MoveBy::create(kShakeStepSeconds, {-kShakeDistance, 0}), kEaseRate);
    engine::EaseOut* right = engine::EaseOut::create(engine::MoveBy::create(kShakeStepSeconds, {kShakeDistance, 0}), kEaseRate);
    box->runAction(engine::Sequence::create({
        engine::Repeat::create(engine::Sequence::create({left, left->reverse(), right, right->reverse()}), kShakes),
        engine::Call::create([this] {
            shaking = false;
            refreshProblem();
        }),
    }));
}

void ParentalControl::onExit() {
    // Leaving because the solved gate closed itself (its parent stays on the
    // stage), not because the whole scene went away.
    const bool deliver = answered && !succeeded && parent() && parent()->isRunning();
    Popup::onExit();
    problemLabel = nullptr;
    titleLabel = nullptr;
    closeItem = nullptr;
    for (auto*& k : keys) k = nullptr;
    if (deliver) {
        succeeded = true;
        success();
    }
}

void ParentalControl::success() { engine::Director::shared().eventDispatcher().dispatchCustom(kSuccessEvent); }
