/*
 * Watches the map's night visitors over stepped time: the witches that cross the sky, the spider
 * on its thread, and the candies it drops when tapped. Waits, heights, scales and the number of
 * candies vary from run to run, so the tests check ranges, or measure a value first and work out
 * the rest from it. Most look at the map frame by frame or just before and after a moment when
 * something is due. The spider tests first wait for it to appear, since spider() is null until its
 * first descent.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "HalloweenMapTestSupport.h"
#include "engine/scene/DrawNode.h"
#include "engine/ui/Button.h"

namespace {

constexpr float kHidden = 1536.0f + 120.0f;  // the spider's height above the top edge

std::vector<engine::Sprite*> candies(engine::Node* map) {
    std::vector<engine::Sprite*> out;
    for (engine::Node* child : map->children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // rfind with position 0 can match just at the start, so this is a prefix test that takes
        // any candy number.
        if (sprite && sprite->fileName().rfind("halloween/effects/candy-", 0) == 0) out.push_back(sprite);
    }
    return out;
}

}  // namespace

TEST_F(NightVisitorsTest, WitchesFlyOneAtATimeAndTakeTurnsInDirection) {
    GameSceneHalloween* map = openMap();
    struct Flight {
        engine::RefPtr<engine::Sprite> witch;  // held, so a later witch never takes its address
        double born;
        engine::Vec2 start;
        float scaleX;
    };
    std::vector<Flight> flights;
    // Ninety seconds at 60 frames a second. Even at the longest life of 29 s, the third witch
    // appears by 58 s, so three flights are sure to be seen.
    for (int frame = 0; frame < 90 * 60; ++frame) {
        const auto witches = spritesOf(map, "halloween/effects/witch.png");
        // Holds on every frame, the waiting times included: a witch is replaced in the same frame
        // in which it goes, so there are never none and never two.
        ASSERT_EQ(witches.size(), 1u) << "at " << now();
        if (flights.empty() || flights.back().witch.get() != witches[0])
            flights.push_back({engine::RefPtr<engine::Sprite>(witches[0]), now(), witches[0]->position(), witches[0]->scaleX()});
        frames(1);
    }
    ASSERT_GE(flights.size(), 3u);
    for (std::size_t i = 0; i < flights.size(); ++i) {
        const Flight& f = flights[i];
        const bool right = i % 2 == 0;  // every entry starts rightwards
        EXPECT_EQ(f.witch->localZOrder(), GameSceneHalloween::kWitchZOrder);
        // Even entries start at the left edge and odd ones at the right. The start height is
        // between 886 and 986, and the sign of scaleX gives the direction of flight.
        EXPECT_FLOAT_EQ(f.start.x, right ? 0.0f : 2048.0f) << i;
        EXPECT_GE(f.start.y, 1536.0f - 650.0f);
        EXPECT_LE(f.start.y, 1536.0f - 550.0f);
        EXPECT_GE(std::fabs(f.scaleX), 0.8f);
        EXPECT_LE(std::fabs(f.scaleX), 1.0f);
        EXPECT_EQ(f.scaleX > 0, right) << i;
        // The last witch may still be waiting or flying, so its end is not checked. The earlier
        // ones have been replaced, and the held references still give their final position, scale
        // and rotation.
        if (i + 1 < flights.size()) {
            // 2-5 s of waiting, 12 s of flight, 7-12 s after it.
            const double life = flights[i + 1].born - f.born;
            EXPECT_GE(life, 21.0 - 1e-6) << i;
            EXPECT_LE(life, 29.0 + 2.0 / 60) << i;
            // It ended high beyond the top edge, on the other side, smaller and turned.
            EXPECT_FLOAT_EQ(f.witch->position().x, right ? 2048.0f : 0.0f);
            EXPECT_GE(f.witch->position().y, 1536.0f + 150.0f);
            EXPECT_LE(f.witch->position().y, 1536.0f + 250.0f);
            EXPECT_LE(std::fabs(f.witch->scaleX()), 0.6f + 1e-4f);
            EXPECT_NEAR(f.witch->rotation(), right ? 20.0f : -20.0f, 1e-3f);
        }
    }
}

TEST_F(NightVisitorsTest, TheSpiderDropsOnItsThreadAfterFiveToEightSeconds) {
    GameSceneHalloween* map = openMap();
    advance(4.9);
    EXPECT_EQ(map->spider(), nullptr);
    while (!map->spider() && now() < 8.2) frames(1);
    ASSERT_NE(map->spider(), nullptr);
    engine::Button* spider = map->spider();
    ASSERT_NE(map->thread(), nullptr);
    EXPECT_EQ(spider->localZOrder(), GameSceneHalloween::kSpiderZOrder);
    EXPECT_EQ(map->thread()->localZOrder(), GameSceneHalloween::kThreadZOrder);
    EXPECT_FALSE(map->thread()->isEmpty());
    EXPECT_TRUE(spider->isEnabled());
    const float x = spider->position().x;
    EXPECT_GE(x, 250.0f);
    EXPECT_LE(x, 2048.0f - 250.0f);

    // Down at 300 points a second to 30-80 % of the height, then back up; the
    // thread moves with it all the way.
    float lowest = kHidden;
    double reachedLowest = 0;
    const double launched = now();
    for (int frame = 0; frame < 12 * 60; ++frame) {
        frames(1);
        const float y = spider->position().y;
        EXPECT_FLOAT_EQ(spider->position().x, x);
        // The thread is at 0 while the spider hides at 1656 and moves by the same amount: with the
        // spider at 1000, the thread is at -656.
        EXPECT_NEAR(map->thread()->position().y, y - kHidden, 0.01f);
        // The small margin keeps the time of first arrival: while the spider hangs still, rounding
        // must not move reachedLowest forward.
        if (y < lowest - 0.01f) lowest = y, reachedLowest = now();
    }
    const float drop = kHidden - lowest;
    // The range is 460.8 to 1228.8 points. At 300 points a second that takes between about 1.5 and
    // 4.1 s, so the first drop ends well inside the 12 s watched.
    EXPECT_GE(drop, 0.3f * 1536 - 0.5f);
    EXPECT_LT(drop, 0.8f * 1536 + 0.5f);
    EXPECT_NEAR(reachedLowest - launched, drop / 300.0f, 2.0 / 60);
}

TEST_F(NightVisitorsTest, ATapSendsTheSpiderUpInAShowerOfRingingCandies) {
    GameSceneHalloween* map = openMap();
    while (!map->spider() && now() < 8.2) frames(1);
    ASSERT_NE(map->spider(), nullptr);
    // Two seconds are enough to bring the spider into view: even the shortest drop leaves it at
    // 1656 - 460.8, about 1195, below the top edge at 1536.
    advance(2.0);  // hanging, or still on its way down
    engine::Button* spider = map->spider();
    const engine::Vec2 at = spider->position();
    ASSERT_LT(at.y, 1536.0f);
    audio->clearRecords();

    tap(at);
    // Later moments are counted from here, and the stopping place is read at once, before the
    // spider can climb.
    const double tapped = now();
    const engine::Vec2 stopped = spider->position();
    EXPECT_FALSE(spider->isEnabled());
    const auto shower = candies(map);
    const int n = static_cast<int>(shower.size());
    ASSERT_GE(n, 3);
    ASSERT_LE(n, 10);
    // All but the first still wait on the spider, unseen.
    int waiting = 0;
    for (engine::Sprite* candy : shower) {
        EXPECT_EQ(candy->localZOrder(), GameSceneHalloween::kCandyZOrder);
        if (candy->position() == stopped && candy->scale() == 0.0f) ++waiting;
    }
    // The first candy has already set off, so it no longer matches both the place and the zero
    // scale.
    EXPECT_EQ(waiting, n - 1);
    // A second tap while it waits and climbs does nothing.
    tap(at);
    EXPECT_EQ(static_cast<int>(candies(map).size()), n);

    // The wait before the climb grows with the shower: 3 candies give 1.1 s and 10 give 2.5 s. The
    // climb itself takes 0.4 s, hence the looks at w - 0.05 and w + 0.45.
    const double w = n * 0.2 + 0.5;
    // Turns a moment counted from the tap into the time still to go. The moments have to be given
    // in rising order, as time cannot run back.
    auto advanceTo = [&](double t) { advance(tapped + t - now()); };
    advanceTo(w - 0.05);
    EXPECT_NEAR(spider->position().y, stopped.y, 0.5f);
    advanceTo(w + 0.45);
    EXPECT_NEAR(spider->position().y, kHidden, 0.5f);
    EXPECT_NEAR(map->thread()->position().y, 0.0f, 0.5f);

    // Every candy rings as it starts, a quarter second apart, at 0.3.
    advanceTo(std::max(w + 0.45, (n - 1) * 0.25 + 1.55));
    const auto& log = audio->records();
    std::vector<double> bells;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].op != "effect" || log[i].file != GameSceneHalloween::kCandySound) continue;
        bells.push_back(log[i].time);
        // Guards the look at the previous record: with i at 0 the unsigned i - 1 would wrap round.
        // Each bell must have its volume set immediately before it.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(log[i - 1].op, "effects-volume");
        EXPECT_FLOAT_EQ(log[i - 1].volume, 0.3f);
    }
    ASSERT_EQ(static_cast<int>(bells.size()), n);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(bells[k] - tapped, k * 0.25, 2.0 / 60) << k;

    // Back down 5-7 s after the climb, ready for another tap.
    advanceTo(w + 0.4 + 4.9);
    // The climb ends at w + 0.4. The spider is still disabled 4.9 s later and enabled by 7.05 s,
    // so taps count again from the start of the next descent.
    EXPECT_FALSE(spider->isEnabled());
    advanceTo(w + 0.4 + 7.05);
    EXPECT_TRUE(spider->isEnabled());
    EXPECT_EQ(map->spider(), spider);  // one spider for every descent
}

TEST_F(NightVisitorsTest, CandiesRingSilentlyWithTheSoundOff) {
    GameSceneHalloween* map = openMap();
    // Sound off is carried by the volume: the bell is still played, but at volume 0. The log is
    // cleared first, so the single volume record belongs to this candy.
    Sounds::getInstance()->soundOn = false;
    audio->clearRecords();
    map->playCandy();
    const auto volumes = records("effects-volume");
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_FLOAT_EQ(volumes[0].volume, 0.0f);
    EXPECT_EQ(records("effect", "sounds/bell-1.mp3").size(), 1u);
}

TEST_F(NightVisitorsTest, CandyColoursComeFromTheirTableOfThirtySeven) {
    EXPECT_EQ(GameSceneHalloween::candyColor(1), (engine::Rgb{128, 255, 0}));
    EXPECT_EQ(GameSceneHalloween::candyColor(12), (engine::Rgb{204, 0, 255}));
    // Entries 29 and 30 hold the same colour, which is why 37 entries make a set of 36 below.
    EXPECT_EQ(GameSceneHalloween::candyColor(29), GameSceneHalloween::candyColor(30));
    EXPECT_EQ(GameSceneHalloween::candyColor(30), (engine::Rgb{5, 226, 170}));
    EXPECT_EQ(GameSceneHalloween::candyColor(37), (engine::Rgb{246, 225, 37}));
    // Colours are stored as tuples because a std::set needs an ordering, which tuples bring with
    // them.
    std::set<std::tuple<int, int, int>> table;
    for (int k = 1; k <= 37; ++k) {
        const engine::Rgb c = GameSceneHalloween::candyColor(k);
        table.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(table.size(), 36u);
    std::set<std::tuple<int, int, int>> drawn;
    // About 81 draws for each entry make a missing colour next to impossible if the chances are
    // even. Comparing whole sets checks both ways: no colour from outside the table, and none left
    // out.
    for (int i = 0; i < 3000; ++i) {
        const engine::Rgb c = GameSceneHalloween::randomCandyColor();
        drawn.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(drawn, table);
}
