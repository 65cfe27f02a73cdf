#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/Fonts.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "scenes/TouchScene.h"

namespace engine {
class Scene;
}  // namespace engine

class AnimalAnimation;

// What one tap of the quiz picked: the animals under the finger and the one
// whose name was asked. The quiz gives no feedback on it (yet).
struct QuizChoice {
    std::vector<int> tappedIds;
    int askedId = 0;
    bool isRight() const;
};

// Three different animals stand blinking; a plate with one animal's name
// slides in from below while the name is spoken, and the child is to find
// that animal. One question per scene.
class GameQuiz : public TouchScene {
public:
    // The scene's one question, drawn before it is built so that its pictures
    // can be asked for ahead: three different animals and the one named.
    struct Question {
        std::array<int, 3> animalIds{};
        int answerIndex = 0;
        // Everything the quiz shows, its animals' blinks included.
        std::vector<std::string> pictures() const;
    };
    // From the shared generator, in the order the quiz has always drawn.
    static Question drawQuestion();

    // Without a question the quiz draws its own.
    static engine::Scene* createScene();
    static engine::Scene* createScene(const Question& question);
    static GameQuiz* create();
    static GameQuiz* create(const Question& question);

    virtual bool initQuiz();

    void populateAnimals();
    void setupName();
    void setupMenu();
    void showAnimals();
    void showName();
    // Where animal k (1-3) stands, from the scene's origin; (0, 0) for others.
    engine::Vec2 animalPosition(int k) const;
    void playName(int id);
    void nameButtonAction(engine::Button* sender, engine::TouchEventType type);
    void goToGameMenu();

    // The scale of animal `id` in the quiz; 1 outside 1-44.
    static float animalScale(int id);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // For tests and the scene dump's readers.
    AnimalAnimation* getAnswer() const { return answer; }
    const std::vector<engine::RefPtr<AnimalAnimation>>& getAnimals() const { return animals; }
    engine::Button* getNameButton() const { return nameButton; }
    // The last tap that ended where it began (within the tolerance); none before.
    const QuizChoice* getLastChoice() const { return hasChoice ? &lastChoice : nullptr; }

    static constexpr float kTapTolerance = 100.0f;
    static constexpr float kPlateSeconds = 0.5f;
    static constexpr float kPlateEaseRate = 2.0f;
    static constexpr float kNameDelay = 0.6f;
    static constexpr float kNameVolume = 0.9f;
    static constexpr float kPlateStartY = -100.0f;
    static constexpr int kMenuZOrder = 100000;
    static constexpr const char* kNamePlate = "ui/name-bg.png";
    static constexpr const char* kSoundIcon = "ui/sound-icon.png";
    static constexpr const char* kNameFont = Fonts::kGame;
    static constexpr float kNameFontSize = 130.0f;

protected:
    GameQuiz() = default;
    ~GameQuiz() override;
    template <class T, class Init> friend T* engine::makeAutoreleased(Init&&);

private:
    AnimalAnimation* answer = nullptr;                       // one of `animals`
    std::vector<engine::RefPtr<AnimalAnimation>> animals;    // retained; tag = animal id
    engine::Button* nameButton = nullptr;                    // child of the scene
    engine::Vec2 touchStartLocation;
    QuizChoice lastChoice;
    bool hasChoice = false;
    bool leaving = false;
    Question question;
};
