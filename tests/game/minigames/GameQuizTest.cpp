/*
 * Checks the quiz in which a spoken name is matched to one of three animals: how the question is
 * drawn, how the scene opens and what a tap records. The first test builds quizzes off the stage,
 * reseeding the shared generator for each, while the others run one on the stage through start().
 * The taps are judged through the last choice, which pairs the asked animal with the ones hit. The
 * quiz gives no visible or audible answer, so that record is the one place where the outcome
 * shows.
 */
#include <gtest/gtest.h>

#include <set>

#include "MinigameTestSupport.h"
#include "animals/AnimalAnimation.h"
#include "animals/AnimalInfo.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "minigames/GameQuiz.h"

using engine::Director;
using engine::Vec2;

namespace {

constexpr double kFrame = 1.0 / 60;

class GameQuizTest : public MinigameTest {
protected:
    // Steps one frame as it puts the scene on the stage, so the quiz entered at `now() - kFrame`.
    // Null if the scene could not be built.
    GameQuiz* start() {
        engine::Scene* scene = GameQuiz::createScene();
        if (!scene) return nullptr;
        runScene(scene);
        quiz = find<GameQuiz>(scene);
        return quiz;
    }
    // A point inside the animal's frame, away from the other animals.
    static Vec2 on(const AnimalAnimation* animal) {
        // Takes the middle of the frame's width and a quarter of its height from the bottom: a
        // frame 400 high starting at y = 600 is touched at y = 700.
        const engine::Rect f = animal->getOverallFrame();
        return {f.midX(), f.minY() + f.size.height * 0.25f};
    }

    GameQuiz* quiz = nullptr;
};

TEST_F(GameQuizTest, ThreeDifferentAnimalsAndTheNamedOneIsAmongThem) {
    std::set<int> asked;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::shared().seed(seed);
        GameQuiz* built = GameQuiz::create();
        ASSERT_NE(built, nullptr);
        const auto& animals = built->getAnimals();
        ASSERT_EQ(animals.size(), 3u);
        std::set<int> ids;
        bool answerFound = false;
        for (const auto& a : animals) {
            ids.insert(a->tag());
            EXPECT_EQ(a->getAnimalId(), a->tag());
            EXPECT_FLOAT_EQ(a->scale(), GameQuiz::animalScale(a->tag()));
            // Compared by address, so the answer must be one of the three shown objects and not
            // just an animal of the same kind.
            answerFound = answerFound || a.get() == built->getAnswer();
        }
        EXPECT_EQ(ids.size(), 3u);
        EXPECT_TRUE(answerFound);
        for (int id : ids) {
            EXPECT_GE(id, 1);
            EXPECT_LE(id, 44);
        }
        asked.insert(built->getAnswer()->tag());
    }
    // Twelve seeds must ask for at least four different animals, which a fixed or nearly fixed
    // choice would not manage.
    EXPECT_GT(asked.size(), 3u) << "the asked animal hardly changes between seeds";

    // Ids 0 and 45 lie just outside the range 1 to 44 and fall back to full scale.
    const std::pair<int, float> scales[] = {{1, 0.37f}, {11, 0.25f}, {14, 0.22f}, {20, 0.75f},
                                            {33, 0.42f}, {44, 0.52f}, {0, 1.0f},   {45, 1.0f}};
    for (const auto& [id, scale] : scales) EXPECT_FLOAT_EQ(GameQuiz::animalScale(id), scale) << id;
}

TEST_F(GameQuizTest, AnimalsStandOnTheirPlacesAndThePlateSlidesUpWhileTheNameIsSpoken) {
    ASSERT_NE(start(), nullptr);
    const double entered = now() - kFrame;
    const auto& animals = quiz->getAnimals();
    ASSERT_EQ(animals.size(), 3u);
    const Vec2 places[] = {{2048.0f / 5, 600}, {1024, 800}, {4 * 2048.0f / 5, 600}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(animals[k]->parent(), quiz);
        EXPECT_EQ(animals[k]->position(), places[k]);
        // The quiz counts places from 1 while the list counts from 0; place 4 does not exist and
        // gives the origin.
        EXPECT_EQ(quiz->animalPosition(k + 1), places[k]);
        EXPECT_EQ(animals[k]->getPicture()->anchorPoint(), Vec2(0.5f, 0));
    }
    EXPECT_EQ(quiz->animalPosition(4), Vec2(0, 0));

    engine::Button* plate = quiz->getNameButton();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->anchorPoint(), Vec2(0.5f, 0));
    // The slide has already run for a frame, so the plate may be a little above -100.
    EXPECT_LT(plate->position().y, -90.0f) << "the plate starts 100 points below the origin";
    engine::Label* name = find<engine::Label>(plate);
    ASSERT_NE(name, nullptr);
    const int asked = quiz->getAnswer()->tag();
    EXPECT_EQ(name->string(), AnimalInfo::getAnimalName(asked));

    // One frame past the end of the slide at 0.5 s, yet still before the name is due at 0.6 s.
    advance(entered + 0.5 - now() + kFrame);
    EXPECT_EQ(plate->position(), Vec2(1024, 0));
    EXPECT_TRUE(records("effect").empty()) << "the name before 0.6 s";

    // Brings the clock to about 0.67 s after entering, just beyond the spoken name.
    advance(0.15);
    const auto spoken = records("effect", "sounds/" + std::to_string(asked) + ".mp3");
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_NEAR(spoken[0].time - entered, 0.6, 1.5 * kFrame);
    EXPECT_NEAR(spoken[0].volume, 0.9f, 1e-5);
}

TEST_F(GameQuizTest, ATapReadsTheTappedAndTheAskedAnimalAndNothingElse) {
    ASSERT_NE(start(), nullptr);
    // Lets the plate arrive and the name be spoken, so that the count of effects taken next
    // already includes it.
    advance(1.0);
    const int effectsBefore = static_cast<int>(records("effect").size());
    AnimalAnimation* asked = quiz->getAnswer();
    // Ends up as the last animal in the list that is not the answer; either of the two would do.
    AnimalAnimation* other = nullptr;
    for (const auto& a : quiz->getAnimals())
        if (a.get() != asked) other = a.get();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(quiz->getLastChoice(), nullptr);

    tap(on(asked));
    ASSERT_NE(quiz->getLastChoice(), nullptr);
    EXPECT_EQ(quiz->getLastChoice()->askedId, asked->tag());
    EXPECT_EQ(quiz->getLastChoice()->tappedIds, std::vector<int>{asked->tag()});
    EXPECT_TRUE(quiz->getLastChoice()->isRight());

    tap(on(other));
    // A new tap replaces the record, so the animal tapped before is no longer in it.
    EXPECT_EQ(quiz->getLastChoice()->tappedIds, std::vector<int>{other->tag()});
    EXPECT_FALSE(quiz->getLastChoice()->isRight());

    // A tap on nothing: nobody tapped.
    tap({1024, 1400});
    EXPECT_TRUE(quiz->getLastChoice()->tappedIds.empty());
    EXPECT_FALSE(quiz->getLastChoice()->isRight());

    // A finger that travelled more than 100 points is no choice; 100 still is.
    const Vec2 from = on(asked);
    swipe(from, from + Vec2(0, 101));
    EXPECT_TRUE(quiz->getLastChoice()->tappedIds.empty()) << "a swipe counted as a choice";
    // Runs from 60 above the point to 40 below it, 100 in all, the longest way that still counts
    // as a tap.
    swipe(from + Vec2(0, 60), from + Vec2(0, -40));
    EXPECT_EQ(quiz->getLastChoice()->tappedIds, std::vector<int>{asked->tag()});

    // No feedback: no sound, no new question, no scene change.
    EXPECT_EQ(static_cast<int>(records("effect").size()), effectsBefore);
    EXPECT_EQ(quiz->getAnswer(), asked);
    EXPECT_FALSE(Director::shared().isInTransition());
}

}  // namespace
