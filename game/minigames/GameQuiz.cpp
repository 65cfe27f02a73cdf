/*
 * Builds and runs a scene around one question, which is drawn before the layer so that the same
 * draw can also name the pictures to load. Creation makes the animals, then the name plate, then
 * the menu; the plate needs the answer that the animal step finds. Entering the scene puts the
 * animals in place, slides the plate in and plays the name. Touch begin and touch end together
 * decide whether there was a tap, and a tap is stored as a QuizChoice.
 */
#include "minigames/GameQuiz.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "animals/AnimalAnimation.h"
#include "animals/AnimalFrames.h"
#include "animals/AnimalInfo.h"
#include "common/Sounds.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/GameMenu.h"
#include "worlds/Resources.h"

namespace {

constexpr int kAnimals = 44;
constexpr float kSceneFadeSeconds = 1.0f;
const engine::Rgba kNameColor{81, 76, 67, 255};

// By animal id - 1.
constexpr std::array<float, kAnimals> kScales = {
    0.37f, 0.6f,  0.55f, 0.45f, 0.4f,  0.4f,  0.44f, 0.3f,  0.5f,  0.45f, 0.25f,  // 1-11
    0.25f, 0.4f,  0.22f, 0.6f,  0.45f, 0.3f,  0.6f,  0.6f,  0.75f, 0.4f,  0.33f,  // 12-22
    0.6f,  0.27f, 0.4f,  0.34f, 0.42f, 0.3f,  0.4f,  0.36f, 0.54f, 0.4f,  0.42f,  // 23-33
    0.35f, 0.44f, 0.52f, 0.5f,  0.33f, 0.45f, 0.4f,  0.32f, 0.3f,  0.4f,  0.52f,  // 34-44
};

}  // namespace

// An asked id of 0 means there was no answer animal, so it is not right whatever was tapped. One
// match is enough: tapped {7, 12} with 12 asked is right.
bool QuizChoice::isRight() const {
    return askedId != 0 && std::find(tappedIds.begin(), tappedIds.end(), askedId) != tappedIds.end();
}

engine::Scene* GameQuiz::createScene() { return createScene(drawQuestion()); }

engine::Scene* GameQuiz::createScene(const Question& question) {
    GameQuiz* layer = create(question);
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    return scene;
}

GameQuiz* GameQuiz::create() { return create(drawQuestion()); }

GameQuiz* GameQuiz::create(const Question& question) {
    return engine::makeAutoreleased<GameQuiz>([&question](GameQuiz& quiz) {
        // The question has to be stored before initQuiz, which builds the animals from it.
        quiz.question = question;
        return quiz.initQuiz();
    });
}

GameQuiz::Question GameQuiz::drawQuestion() {
    Question question;
    const int p = engine::randomInt(1, kAnimals);
    // A repeated id is drawn again until it differs, so the number of draws taken from the shared
    // generator varies with the repeats.
    int q = engine::randomInt(1, kAnimals);
    while (q == p) q = engine::randomInt(1, kAnimals);
    int r = engine::randomInt(1, kAnimals);
    while (r == p || r == q) r = engine::randomInt(1, kAnimals);
    question.animalIds = {p, q, r};
    question.answerIndex = engine::randomInt(0, static_cast<int>(question.animalIds.size()) - 1);
    return question;
}

std::vector<std::string> GameQuiz::Question::pictures() const {
    std::vector<std::string> files{kNamePlate, kSoundIcon};
    for (int id : animalIds) {
        files.push_back(AnimalFrames::pictureForState(id, 0));
        for (std::string& blink : AnimalFrames::blinkFrameNames(id)) files.push_back(std::move(blink));
    }
    for (const std::string& corner : cornerPictures()) files.push_back(corner);
    return files;
}

GameQuiz::~GameQuiz() = default;

bool GameQuiz::initQuiz() {
    if (!TouchScene::init()) return false;
    initialSetup();
    populateAnimals();
    setupName();
    setupMenu();
    return true;
}

float GameQuiz::animalScale(int id) {
    if (id < 1 || id > kAnimals) return 1.0f;
    // Ids start at 1 and the table at 0: id 1 reads 0.37 and id 44 reads 0.52.
    return kScales[static_cast<std::size_t>(id - 1)];
}

void GameQuiz::populateAnimals() {
    animals.clear();
    for (int id : question.animalIds) {
        AnimalAnimation* animal = AnimalAnimation::createWithAnimalId(id);
        if (!animal) continue;
        animal->setScale(animalScale(id));
        animal->setTag(id);
        // The list's reference keeps the animal alive until showAnimals gives it a parent.
        animals.emplace_back(animal);
    }
    // The answer is looked up by tag, not by position, because an animal that could not be made is
    // left out and shifts the later ones. With ids {5, 9, 30} and index 2, a missing 9 leaves 30
    // in second place, and it is still found. If the asked animal itself is missing, answer stays
    // null and its id is taken as 0.
    answer = nullptr;
    for (const auto& animal : animals)
        if (animal->tag() == question.animalIds[static_cast<std::size_t>(question.answerIndex)]) answer = animal.get();
}

void GameQuiz::setupName() {
    nameButton = engine::Button::create(kNamePlate, kNamePlate, kNamePlate);
    if (!nameButton) return;
    nameButton->setTouchHandler(
        [this](engine::Button* sender, engine::TouchEventType type) { nameButtonAction(sender, type); });
    // With the anchor at bottom centre, both the start height and the end of the slide refer to
    // the plate's lower edge.
    nameButton->setAnchorPoint({0.5f, 0});
    nameButton->setPosition(visibleCenter.x, kPlateStartY);
    addChild(nameButton);

    const engine::Size plate = nameButton->contentSize();
    engine::Label* name =
        engine::Label::create(AnimalInfo::getAnimalName(answer ? answer->tag() : 0), kNameFont, kNameFontSize);
    engine::Sprite* icon = engine::Sprite::create(kSoundIcon);
    // The plate is already in the scene here, so without a label or icon it still slides in, only
    // blank.
    if (!name || !icon) return;
    name->setTextColor(kNameColor);
    name->setAnchorPoint({0, 0.5f});
    icon->setAnchorPoint({0, 0.5f});
    // The name is fitted before it is measured, since the centring below depends on its final
    // width.
    AnimalInfo::fitName(name, AnimalInfo::roomOnPlate(plate) - icon->boundingBox().size.height - 20);
    const float total = name->boundingBox().size.width + icon->boundingBox().size.height + 20;
    // Half of the spare width goes to the left of the icon: a plate 900 wide with a total of 600
    // puts the icon's left edge at 150.
    icon->setPosition((plate.width - total) / 2, plate.height / 2 - 20);
    name->setPosition(icon->boundingBox().maxX() + 20, plate.height / 2 - 20);
    nameButton->addChild(icon);
    nameButton->addChild(name);
}

void GameQuiz::setupMenu() {
    if (engine::Menu* menu = setupCloseAndVolumeMenu([this] { goToGameMenu(); })) addChild(menu, kMenuZOrder);
}

engine::Vec2 GameQuiz::animalPosition(int k) const {
    // For a width of 1000 the three stand at x 200, 500 and 800, the middle one 200 higher than
    // the others.
    const float w = visibleSize.width;
    switch (k) {
        case 1: return {w / 5, 600};
        case 2: return {w / 2, 800};
        case 3: return {4 * w / 5, 600};
        default: return {0, 0};
    }
}

void GameQuiz::onEnter() {
    TouchScene::onEnter();
    showAnimals();
    showName();
}

void GameQuiz::onExit() {
    TouchScene::onExit();
    animals.clear();
    // These are plain pointers that own nothing; answer pointed into the list just cleared, so it
    // must not outlive it.
    answer = nullptr;
    nameButton = nullptr;
}

void GameQuiz::showAnimals() {
    int k = 1;
    for (const auto& animal : animals) {
        animal->setAnchorPoint({0.5f, 0});
        // k counts the animals that were made, so a missing one leaves the last place empty, not
        // its own.
        animal->setPosition(animalPosition(k++));
        if (!animal->parent()) addChild(animal.get());
        animal->blinkContiniousely();
    }
}

void GameQuiz::showName() {
    if (nameButton) {
        nameButton->runAction(engine::EaseInOut::create(
            engine::MoveTo::create(kPlateSeconds, {visibleCenter.x, visibleOrigin.y}), kPlateEaseRate));
    }
    // The id is copied into the callback, which therefore does not depend on answer when it runs.
    const int id = answer ? answer->tag() : 0;
    // The name is due at 0.6 s, a moment after the plate's 0.5 s slide.
    runAction(engine::Sequence::create({
        engine::Delay::create(kNameDelay),
        engine::Call::create([this, id] { playName(id); }),
    }));
}

void GameQuiz::playName(int id) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    // With sound off the effect is still started, but at volume 0.
    audio.setEffectsVolume(Sounds::getInstance()->soundOn ? kNameVolume : 0.0f);
    audio.playEffect("sounds/" + std::to_string(id) + ".mp3", false, 1.0f, 0.0f, 1.0f);
}

void GameQuiz::nameButtonAction(engine::Button*, engine::TouchEventType) {}

bool GameQuiz::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (touch) touchStartLocation = touch->location();
    return true;
}

void GameQuiz::onTouchMoved(engine::Touch*, engine::Event*) {}
void GameQuiz::onTouchCancelled(engine::Touch*, engine::Event*) {}

void GameQuiz::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch) return;
    const engine::Vec2 at = touch->location();
    // The limit itself still counts as a tap: a move of 60 across and 80 up is exactly 100.
    // Anything longer leaves the previous choice as it was.
    if (std::hypot(at.x - touchStartLocation.x, at.y - touchStartLocation.y) > kTapTolerance) return;
    QuizChoice choice;
    for (const auto& animal : animals) {
        const engine::Rect frame = animal->getOverallFrame();
        // Overlapping animals are all added, and frames without area are passed over.
        if (frame.size.width > 0 && frame.size.height > 0 && frame.contains(at)) choice.tappedIds.push_back(animal->tag());
    }
    choice.askedId = answer ? answer->tag() : 0;
    // A tap that hits no animal is stored too, with an empty list.
    lastChoice = choice;
    hasChoice = true;
}

// The menu is built once its pictures are in; the quiz stays up meanwhile.
void GameQuiz::goToGameMenu() {
    // The flag is not cleared again, so further presses cannot start a second change of scene.
    if (leaving) return;
    leaving = true;
    Resources::preloadResourcesForGameMenu();
    // The reference held by the callback keeps the quiz alive until the pictures are ready.
    engine::Director::shared().whenPicturesReady([quiz = engine::RefPtr<GameQuiz>(this)] {
        // If the quiz has left the stage during the wait, the scene now showing must not be
        // replaced.
        if (!quiz->isRunning()) return;
        if (engine::Scene* menu = GameMenu::createScene())
            engine::Director::shared().replaceSceneWithFade(menu, kSceneFadeSeconds, engine::Rgb::black());
    });
}
