/*
 * Builds a scrolling night map of eight levels and keeps a few timed visitors moving over it.
 * initWithForest lays down the still parts: night colour, map view, animals, glimmers and leaves.
 * onEnter starts what runs on time: the spider's first launch, the optional forest curtain and the
 * witch. Witch and spider keep themselves going, since the action sequence of each ends by calling
 * the method that starts the next round. A tap on the spider cuts its current round short and
 * replaces it with a quick climb that leads back into the same loop. The spider and its thread are
 * made once and reused until forgetContent drops the pointers.
 */
#include "worlds/GameSceneHalloween.h"

#include <string>

#include "animals/AnimalAnimation.h"
#include "common/Sounds.h"
#include "effects/GlimmerEffect.h"
#include "effects/LeavesSprite.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "levels/LevelSceneHalloween.h"
#include "worlds/DoneAnimalScale.h"
#include "worlds/MapLayers.h"
#include "worlds/Resources.h"

namespace {

constexpr int kLevels = 8;

// All three values are in inner-container points. markerY is a height of its own, not an offset
// from y: level 4 has y 20 and markerY 450, so its marker is 430 points above the animal's place.
struct LevelPlace {
    float x;
    float y;
    float markerY;
};
constexpr LevelPlace kPlaces[kLevels] = {
    {550, 510, 950}, {1040, 90, 450}, {1120, 820, 1300}, {2520, 20, 450},
    {3700, 50, 420}, {4050, 520, 850}, {4330, 930, 1330}, {4630, 450, 860},
};
// The order matters, because the glimmer's number picks the place here and is also passed to
// GlimmerEffect::create.
constexpr engine::Vec2 kGlimmers[4] = {{3200, 400}, {4460, 230}, {2000, 160}, {750, 180}};

bool isPlace(int level) { return level >= 1 && level <= kLevels; }

const engine::Rgba kNight{10, 4, 40, 255};
constexpr float kBackdropScale = 1.43f;
constexpr float kFrontScale = 1.11f;
constexpr float kFarScale = 1.25f;
constexpr float kNearScale = 1.25f;
// Above 1, so the frame outruns the ground: 1000 points of scrolling move it 1100.
constexpr float kNearRatio = 1.1f;
constexpr float kNearRise = 100.0f;
constexpr float kFogY = 240.0f;
constexpr std::uint8_t kFogOpacity = 140;

// The open marker's stretch and hop run at slightly different paces.
constexpr float kArrowSquashSeconds = 0.32f;
constexpr float kArrowHopSeconds = 0.37f;

// Witch.
constexpr float kWitchFlightSeconds = 12.0f;
constexpr float kWitchTurn = 20.0f;
// Spider.
const engine::Rgba kThreadColor{234, 234, 234, 160};
constexpr float kThreadWidth = 2.0f;
// Keeps the spider this far from both sides. The view must be wider than twice this value, or the
// range for its x would be empty.
constexpr float kSpiderEdge = 250.0f;
constexpr float kClimbSeconds = 0.4f;
constexpr float kSpiderEaseRate = 2.0f;
// Candies.
constexpr float kCandyStagger = 0.25f;
constexpr float kCandyGrowSeconds = 0.3f;
constexpr float kCandyGrowRate = 4.0f;
constexpr float kCandyFlightSeconds = 1.5f;
// Below the bottom edge, so a candy is out of sight when it is removed.
constexpr float kCandyLandY = -120.0f;

// candyColor and randomCandyColor both use the number 37, so a colour added or dropped here means
// changing them too.
constexpr engine::Rgb kCandyColors[37] = {
    {128, 255, 0},  {255, 255, 1},  {255, 127, 0},  {244, 5, 48},    {0, 255, 1},    {0, 255, 127},
    {255, 0, 128},  {224, 2, 80},   {20, 125, 255}, {0, 255, 255},   {255, 186, 7},  {204, 0, 255},
    {16, 255, 247}, {17, 194, 223}, {252, 234, 107}, {253, 244, 17}, {249, 23, 208}, {168, 243, 18},
    {186, 28, 103}, {25, 121, 238}, {241, 209, 35}, {188, 226, 81},  {254, 127, 146}, {53, 218, 252},
    {251, 61, 125}, {255, 180, 16}, {249, 56, 83},  {102, 250, 170}, {5, 226, 170},  {5, 226, 170},
    {224, 218, 12}, {253, 103, 1},  {240, 72, 23},  {255, 56, 66},   {164, 9, 128},  {253, 0, 111},
    {246, 225, 37},
};

std::string number(int n) { return std::to_string(n); }

}  // namespace

engine::Scene* GameSceneHalloween::createScene(bool openForest) {
    GameSceneHalloween* layer = create(openForest);
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

GameSceneHalloween* GameSceneHalloween::create(bool openForest) {
    // Goes through initWithForest instead of init because the flag has to reach the map while it
    // is being set up.
    return engine::makeAutoreleased<GameSceneHalloween>(
        [openForest](GameSceneHalloween& map) { return map.initWithForest(openForest); });
}

bool GameSceneHalloween::initWithForest(bool open) {
    if (!initWorld(kWorldId)) return false;
    openForest_ = open;
    // Lies under the backdrop and shows wherever that picture does not reach.
    if (engine::ColorLayer* night = engine::ColorLayer::create(kNight, visibleSize)) addChild(night, kNightZOrder);

    // setupGlimmers and setupLeaves add their nodes straight to mapView_ without testing it, so
    // the view has to exist before they run.
    mapView_ = parallaxBG();
    addChild(mapView_, 0);

    setupMenu();
    setupAnimals();
    setupGlimmers();
    setupLeaves();

    addBookButton();
    listenForRestart();
    return true;
}

void GameSceneHalloween::onEnter() {
    GameScene::onEnter();
    engine::Director::shared().purgeCachedData();
    // The first descent starts 5 to 8 seconds after entering; later ones are timed by the spider's
    // own sequence.
    scheduleOnce([this](float dt) { launchSpider(dt); }, static_cast<float>(engine::randomInt(5, 8)), kSpiderKey);
    if (openForest_) openForest();
    // Set before setupWitch, which reads the direction and then flips it. The first witch after
    // each entry therefore flies to the right.
    witchDirection_ = true;
    setupWitch();
}

void GameSceneHalloween::forgetContent() {
    // launchSpider takes a null pointer as the sign to make a new node. Left uncleared, these
    // would make it reuse nodes that may be gone.
    spider_ = nullptr;
    thread_ = nullptr;
    GameScene::forgetContent();
}

// --- the forest ------------------------------------------------------------------

engine::Size GameSceneHalloween::mapImageSize() { return {5160, 1536}; }

engine::ScrollView* GameSceneHalloween::parallaxBG() {
    const float wv = visibleSize.width;
    const float hv = visibleSize.height;
    engine::ScrollView* view = newMapView();

    // The sky and the moon stay where they are.
    if (engine::Sprite* backdrop = MapLayers::piece("halloween/map/halloween-map1-1.png", kBackdropScale, {0.5f, 1})) {
        backdrop->setPosition(0.5f * wv, hv);
        addChild(backdrop, kBackdropZOrder);
    }

    // The ground the animals stand on, two pieces side by side.
    mapWidth_ = 0;
    // mapWidth_ doubles as the place for the next piece. With two pieces 2580 points wide after
    // scaling, they stand at 0 and 2580 and the width ends at 5160. A missing piece adds nothing,
    // so the next one takes its place without a gap.
    for (int piece = 1; piece <= 2; ++piece) {
        engine::Sprite* ground = MapLayers::piece("halloween/map/halloween-map4-" + number(piece) + ".png", kFrontScale, {0, 0});
        if (!ground) continue;
        ground->setPosition(mapWidth_, 0);
        view->addChild(ground, 1);
        mapWidth_ += ground->boundingBox().size.width;
    }

    // Far trees and fog, each piece at the pace that ends it with the map.
    struct FarPiece {
        const char* file;
        engine::Vec2 anchor;
        float y;
        int z;
        std::uint8_t opacity;
    };
    // The trees hang from the top edge, while the fog is anchored at its bottom, 240 points up,
    // and drawn at 140 of 255, a little over half opaque.
    const FarPiece farPieces[] = {
        {"halloween/map/halloween-map2-1.png", {0, 1}, hv, 1, 255},
        {"halloween/map/halloween-map3-1.png", {0, 1}, hv, 2, 255},
        {"halloween/map/halloween-map5.png", {0, 0}, kFogY, 2, kFogOpacity},
    };
    engine::ParallaxNode* far = engine::ParallaxNode::create();
    for (const FarPiece& p : farPieces) {
        engine::Sprite* sprite = MapLayers::piece(p.file, kFarScale, p.anchor);
        if (!sprite) continue;
        sprite->setOpacity(p.opacity);
        // Needs the finished mapWidth_, so the ground has to be laid first. The bounding box is
        // used because it includes the scale.
        const float ratio = MapLayers::ratioFor(sprite->boundingBox().size.width, mapWidth_, wv);
        far->addChild(sprite, p.z, {ratio, 1.0f}, {0, p.y});
    }
    view->addChild(far, 0);

    // The near frame of trees passes a little faster than the map.
    engine::ParallaxNode* near = engine::ParallaxNode::create();
    // The frame stands 100 points above the middle of the screen.
    const float frameY = visibleCenter.y + kNearRise;
    if (engine::Sprite* left = MapLayers::piece("halloween/map/halloween-map-left2.png", kNearScale, {0.5f, 0.5f}))
        near->addChild(left, 3, {kNearRatio, 1.0f}, {0, frameY});
    // Set at the far end of the map. With anchor 0.3, three tenths of the picture lie to the left
    // of that point.
    if (engine::Sprite* right = MapLayers::piece("halloween/map/halloween-map-right2.png", kNearScale, {0.3f, 0.5f}))
        near->addChild(right, 3, {kNearRatio, 1.0f}, {mapWidth_, frameY});
    view->addChild(near, 2);

    fitMapView(view);
    // Both layers are placed again once the view has been fitted, so they start out in step with
    // it.
    far->updateChildPositions();
    near->updateChildPositions();
    return view;
}

engine::Vec2 GameSceneHalloween::animalPosition(int level) {
    if (!isPlace(level)) return {0, 0};
    return {kPlaces[level - 1].x, kPlaces[level - 1].y};
}

float GameSceneHalloween::arrowPositionY(int level) { return isPlace(level) ? kPlaces[level - 1].markerY : 0.0f; }

float GameSceneHalloween::animalScale(int level) { return DoneAnimalScale::forAnimal(WorldInfo::find(kWorldId)->animalId(level)); }

engine::Vec2 GameSceneHalloween::glimmerPosition(int glimmer) {
    // Glimmers count from 1: number 2 reads entry 1 and gives (4460, 230).
    return glimmer >= 1 && glimmer <= 4 ? kGlimmers[glimmer - 1] : engine::Vec2{0, 0};
}

// --- animals and markers -------------------------------------------------------

void GameSceneHalloween::setupAnimals() {
    LevelLook look;
    look.standsOnFeet = true;
    look.animalZOrder = kAnimalZOrder;
    look.arrowStretchSeconds = kArrowSquashSeconds;
    look.arrowRiseSeconds = kArrowHopSeconds;
    // Passed as static functions, so looking up a level's place needs no map object.
    look.animalPosition = &GameSceneHalloween::animalPosition;
    look.markerY = &GameSceneHalloween::arrowPositionY;
    setupLevelAnimals(look);
}

// --- glimmers, leaves, the curtain ----------------------------------------------

void GameSceneHalloween::setupGlimmers() {
    for (int g = 1; g <= 4; ++g) {
        GlimmerEffect* glimmer = GlimmerEffect::create(g);
        // A glimmer that cannot be made is skipped; the others keep their own numbers and places.
        if (!glimmer) continue;
        glimmer->setPosition(glimmerPosition(g));
        mapView_->addChild(glimmer, kGlimmerZOrder);
    }
}

void GameSceneHalloween::setupLeaves() {
    LeavesSprite* leaves = LeavesSprite::create(3);
    if (!leaves) return;
    // Covers the map's full width but only one view's height. The leaves are a child of the map
    // view, so they scroll with the landscape.
    leaves->launchEffectOnScreenWithSize({mapImageSize().width, visibleSize.height});
    leaves->setAnchorPoint({0, 0});
    leaves->setPosition(0, 0);
    mapView_->addChild(leaves, kLeavesZOrder);
}

void GameSceneHalloween::openForest() {
    const float wv = visibleSize.width;
    const float midY = 0.5f * visibleSize.height;
    struct Piece {
        const char* file;
        engine::Vec2 anchor;
        bool fromRight;  // stands at the right edge and flies off to the right
        bool back;       // the mirrored far pair: later, slower, less far
    };
    // In the back pair the pictures swap sides: the right one stands on the left and the left one
    // on the right, both mirrored below.
    const Piece pieces[] = {
        {"halloween/map/halloween-map-left.png", {0, 0.5f}, false, false},
        {"halloween/map/halloween-map-right.png", {1, 0.5f}, true, false},
        {"halloween/map/halloween-map-right2.png", {0.5f, 0.5f}, false, true},
        {"halloween/map/halloween-map-left2.png", {0.5f, 0.5f}, true, true},
    };
    for (const Piece& p : pieces) {
        engine::Sprite* sprite = MapLayers::piece(p.file, 1.25f, p.anchor);
        if (!sprite) continue;
        const float halfWidth = p.back ? 0.5f * sprite->contentSize().width : 0.0f;
        // The front pieces are anchored at the screen's edge and need no shift. The back ones are
        // anchored at their centre and move in by half the unscaled width. A picture 800 points
        // wide stands at 400 and, drawn 1000 wide, covers -100 to 900, so no gap shows at the
        // edge.
        sprite->setPosition(p.fromRight ? wv - halfWidth : halfWidth, midY);
        // The negative x scale mirrors the picture. It also replaces the scale set by piece, so
        // both numbers have to be given.
        if (p.back) sprite->setScale(-1.25f, 1.25f);
        addChild(sprite, p.back ? kForestBackZOrder : kForestFrontZOrder);

        const float w = sprite->boundingBox().size.width;
        // Far enough to clear the screen even though the piece grows on the way. A left front
        // piece 1000 points wide grows to 2400 and its left edge goes to -2700, so its right edge
        // ends at -300. A back piece grows to 2080 around its centre at -1700 and ends at -660.
        const float away = (p.back ? 1.7f : 2.7f) * w;
        const float seconds = p.back ? 3.0f : 1.6f;
        engine::TimedAction* grow =
            p.back ? engine::ScaleTo::create(seconds, -2.6f, 2.6f) : engine::ScaleTo::create(seconds, 3.0f);
        // The front pair leaves first and is gone after 1.9 seconds; the back pair, drawn beneath
        // it, takes 3.6. Each piece then removes itself, so nothing is kept for later.
        sprite->runAction(engine::Sequence::create({
            engine::Delay::create(p.back ? 0.6f : 0.3f),
            engine::Parallel::create({grow, engine::MoveTo::create(seconds, {p.fromRight ? wv + away : -away, midY})}),
            engine::RemoveSelf::create(),
        }));
    }
}

// --- leaving ---------------------------------------------------------------------

// The Halloween levels have no list of their own: the savannah one is asked with the same number.
void GameSceneHalloween::preloadLevel(int level) { Resources::preloadResourcesForLevelHalloween(level); }

void GameSceneHalloween::openLevelScene(int level) { leaveForLevel(LevelSceneHalloween::createScene(level)); }

void GameSceneHalloween::goToMainMenu() { leaveForMenu(); }

// --- restart -----------------------------------------------------------------------

void GameSceneHalloween::reloadScene() { fadeTo(createScene(false)); }

// --- the witch -------------------------------------------------------------------

void GameSceneHalloween::setupWitch() {
    // Each flight gets a new sprite, so no size, turn or place carries over from the last one.
    engine::Sprite* witch = engine::Sprite::create("halloween/effects/witch.png");
    if (!witch) return;
    addChild(witch, kWitchZOrder);

    const float wv = visibleSize.width;
    const float hv = visibleSize.height;
    const bool right = witchDirection_;
    // The witch starts at 0.8 to 1.0 of her size and ends at 0.4 to 0.6, so she seems to fly away
    // into the distance.
    const float s0 = static_cast<float>(engine::randomInt(80, 100)) / 100.0f;
    const float s1 = static_cast<float>(engine::randomInt(40, 60)) / 100.0f;
    const float below = static_cast<float>(engine::randomInt(550, 650));
    const float above = static_cast<float>(engine::randomInt(150, 250));
    const float side = right ? 1.0f : -1.0f;  // a witch flying left is mirrored

    // She starts 550 to 650 points below the top edge and ends 150 to 250 above it, on the other
    // side. In a view 1536 high, a start of 600 below means y 936.
    witch->setPosition(right ? 0.0f : wv, hv - below);
    witch->setScale(side * s0, s0);
    const float waitBefore = static_cast<float>(engine::randomInt(2, 5));
    const float waitAfter = static_cast<float>(engine::randomInt(7, 12));
    // The call comes before RemoveSelf because the sequence runs on this witch, and removing her
    // first would stop it before the next one is made. With both waits counted, 9 to 17 seconds
    // pass between two flights.
    witch->runAction(engine::Sequence::create({
        engine::Delay::create(waitBefore),
        engine::Parallel::create({
            engine::MoveTo::create(kWitchFlightSeconds, {right ? wv : 0.0f, hv + above}),
            engine::ScaleTo::create(kWitchFlightSeconds, side * s1, s1),
            engine::RotateBy::create(kWitchFlightSeconds, side * kWitchTurn),
        }),
        engine::Delay::create(waitAfter),
        engine::Call::create([this] { setupWitch(); }),
        engine::RemoveSelf::create(),
    }));
    // Flipped at launch, not at landing. While one witch is on her way, witchGoesRight() already
    // gives the direction of the next.
    witchDirection_ = !witchDirection_;
}

// --- the spider ------------------------------------------------------------------

void GameSceneHalloween::launchSpider(float) {
    const float hv = visibleSize.height;
    // Made on the first launch and kept, so later rounds only move the same button.
    if (!spider_) {
        const char* picture = "halloween/effects/spider.png";
        spider_ = engine::Button::create(picture, picture, picture);
        if (!spider_) return;
        spider_->setTouchHandler([this](engine::Button* sender, engine::TouchEventType type) { spiderTapped(sender, type); });
        addChild(spider_, kSpiderZOrder);
    }
    // A tap switches the button off, so each new round has to switch it on again.
    spider_->setEnabled(true);
    if (!thread_) {
        thread_ = engine::DrawNode::create();
        if (!thread_) return;
        thread_->setAnchorPoint({0.5f, 1});
        addChild(thread_, kThreadZOrder);
    }

    // In a view 2048 points wide, x falls between 250 and 1798.
    const float x = static_cast<float>(engine::randomInt(static_cast<int>(kSpiderEdge),
                                                         static_cast<int>(visibleSize.width) - static_cast<int>(kSpiderEdge)));
    const engine::Vec2 start{x, hv + kSpiderHideAbove};
    // The drop is counted from the hiding place 120 points above the edge. In a view 1536 high, a
    // drop of 600 leaves the spider 480 points below the top.
    const float drop = engine::randomReal(0.3f * hv, 0.8f * hv);
    // Dividing by the speed keeps the pace alike for short and long drops: 600 points take 2
    // seconds.
    engine::MoveBy* descent = engine::MoveBy::create(drop / kSpiderSpeed, {0, -drop});

    spider_->setPosition(start);
    // The line hangs from above the top edge; moving with the spider it always ends on it.
    thread_->setPosition(0, 0);
    // Takes away the last round's line, which had another x and length.
    thread_->clear();
    // Drawn upward from the spider, exactly as long as the drop. With a height of 1536 and a drop
    // of 600 it runs from 1656 to 2256 and comes down to 1056 to 1656, so its upper end stays out
    // of sight.
    thread_->drawSegment(start, {x, start.y + drop}, kThreadWidth, kThreadColor);

    const float hanging = static_cast<float>(engine::randomInt(2, 6));
    const float hidden = static_cast<float>(engine::randomInt(6, 10));
    // The closing call starts the next round, which makes this sequence the spider's clock.
    // Stopping it ends the loop unless another sequence makes the same call.
    spider_->runAction(engine::Sequence::create({
        engine::EaseOut::create(descent, kSpiderEaseRate),
        engine::Delay::create(hanging),
        engine::EaseOut::create(descent->reverse(), kSpiderEaseRate),
        engine::Delay::create(hidden),
        engine::Call::create([this] { launchSpider(0); }),
    }));
    // Same moves, easing and pause as the spider, so the line stays on it. It gets its own copy of
    // the descent because a running action holds the state of one node. There is no call at the
    // end, or each round would start two launches.
    thread_->runAction(engine::Sequence::create({
        engine::EaseOut::create(descent->clone(), kSpiderEaseRate),
        engine::Delay::create(hanging),
        engine::EaseOut::create(descent->reverse(), kSpiderEaseRate),
    }));
}

void GameSceneHalloween::spiderTapped(engine::Button* sender, engine::TouchEventType type) {
    // Only a touch that ends on the current, enabled spider counts. Since the first tap disables
    // it, one round gives one shower of candies.
    if (type != engine::TouchEventType::Ended || !sender || sender != spider_ || !spider_->isEnabled()) return;
    spider_->setEnabled(false);
    // This also drops the pending call to launchSpider, so the sequence at the end of this method
    // has to make that call itself.
    spider_->stopAllActions();
    if (thread_) thread_->stopAllActions();

    const float hv = visibleSize.height;
    const engine::Vec2 at = spider_->position();
    // Measured from where the spider is now, so a tap halfway down also brings it exactly back to
    // its hiding place. From y 1056 in a view 1536 high it climbs 600 points.
    engine::MoveBy* climb = engine::MoveBy::create(kClimbSeconds, {0, hv + kSpiderHideAbove - at.y});

    const int candies = engine::randomInt(3, 10);
    for (int k = 0; k < candies; ++k) {
        engine::Sprite* candy = engine::Sprite::create("halloween/effects/candy-" + number(engine::randomInt(1, 10)) + ".png");
        if (!candy) continue;
        candy->setPosition(at);
        candy->setScale(0);
        candy->setRotation(static_cast<float>(engine::randomInt(0, 360)));
        candy->setColor(randomCandyColor());
        addChild(candy, kCandyZOrder);

        const float spread = static_cast<float>(engine::randomInt(300, 600));
        // Even odds for left or right, landing 300 to 600 points from the spider.
        const float targetX = engine::randomInt(0, 1) == 1 ? at.x + spread : at.x - spread;
        const float size = static_cast<float>(engine::randomInt(8, 10)) / 10.0f;
        // Candies leave a quarter of a second apart. The sound sits inside the parallel step, so
        // each one rings as its candy appears and not all at the tap. The candy is removed in the
        // last step, while it is still a child running this sequence.
        candy->runAction(engine::Sequence::create({
            engine::Delay::create(static_cast<float>(k) * kCandyStagger),
            engine::Parallel::create({
                engine::Call::create([this] { playCandy(); }),
                engine::EaseOut::create(engine::ScaleTo::create(kCandyGrowSeconds, size), kCandyGrowRate),
                engine::JumpTo::create(kCandyFlightSeconds, {targetX, kCandyLandY}, 0.5f * hv, 1),
            }),
            engine::Call::create([this, candy] { removeNode(candy); }),
        }));
    }

    // The spider waits until the last candy has left. With 10 candies that one starts at 2.25
    // seconds and the climb at 2.5; with 3 it is 0.5 and 1.1. The margin shrinks by 0.05 for each
    // candy and would be gone at 15.
    const float wait = static_cast<float>(candies) * 0.2f + 0.5f;
    const float hidden = static_cast<float>(engine::randomInt(5, 7));
    spider_->runAction(engine::Sequence::create({
        engine::Delay::create(wait),
        engine::EaseOut::create(climb, kSpiderEaseRate),
        engine::Delay::create(hidden),
        engine::Call::create([this] { launchSpider(0); }),
    }));
    if (thread_) {
        // Waits and climbs just as the spider does, on its own copy of the move. Only the spider's
        // sequence calls launchSpider.
        thread_->runAction(engine::Sequence::create({
            engine::Delay::create(wait),
            engine::EaseOut::create(climb->clone(), kSpiderEaseRate),
        }));
    }
}

engine::Rgb GameSceneHalloween::candyColor(int k) {
    // Colours count from 1: k = 1 gives the first entry and k = 37 the last.
    if (k < 1 || k > 37) return {255, 255, 255};
    return kCandyColors[k - 1];
}

engine::Rgb GameSceneHalloween::randomCandyColor() { return candyColor(engine::randomInt(1, 37)); }

void GameSceneHalloween::playCandy() {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    // With sound off the effect still plays, at volume 0. The volume is set on the shared audio
    // engine and stays as set after this call.
    audio.setEffectsVolume(Sounds::getInstance()->soundOn ? kCandyVolume : 0.0f);
    audio.playEffect(kCandySound, false, 1.0f, 0.0f, 1.0f);
}

void GameSceneHalloween::removeNode(engine::Node* node) {
    // Null is accepted and does nothing.
    if (node) node->removeFromParent();
}
