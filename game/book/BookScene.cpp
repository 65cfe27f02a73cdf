/*
 * Shows the animal book: one wide page that scrolls sideways through three world sections, with a
 * photo or a locked picture for each animal. initWithWorld builds the menu, the backgrounds and
 * titles, then the page, where addPhoto compares the unlocked state with the state shown last time
 * to decide what to reveal. Only after the photos are built is the shown state saved. From then on
 * update derives the backgrounds' and titles' opacity from the scroll offset, and touches on
 * photos or plates play the animal's name. The page, menu, title and background pointers are raw
 * and are cleared in onExit.
 */
#include "book/BookScene.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "animals/AnimalFrames.h"
#include "animals/AnimalInfo.h"
#include "app/AppShell.h"
#include "common/ChildWords.h"
#include "common/Defaults.h"
#include "common/PictureWords.h"
#include "common/Sounds.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/resources/ReducedPictures.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "progress/BookProgressInfo.h"
#include "worlds/DoneAnimalScale.h"
#include "worlds/Resources.h"
#include "worlds/WorldMaps.h"

namespace {

constexpr float kSceneFadeSeconds = 1.0f;
constexpr float kPlateDrop = 100.0f;
constexpr float kIconScale = 0.32f;
constexpr float kPlateGap = 20.0f;
constexpr float kPlateLift = 5.0f;
const engine::Rgba kNameColor{81, 76, 67, 255};

// Times in seconds from the start of the actions. A photo's fade and pulse end at 1.0 + 0.5 + 2 x
// 0.2 = 1.9, so the name and icon, which start at 2.1, come after it.
constexpr float kRevealDelay = 1.0f;
constexpr float kRevealFade = 0.5f;
constexpr float kNameRevealDelay = 2.1f;
constexpr float kNameRevealFade = 0.3f;
constexpr float kPulseSeconds = 0.2f;
constexpr float kPulseScale = 1.05f;

// Where the page starts when opened from the savannah and Halloween maps:
// 200 points before their section.
constexpr float kSectionLeadIn = 200.0f;

const char* const kUnblockKey = "unblockNameSoundPlayback";

// A correction in points to the regular place that getPhotoPosition works out for one animal id.
struct Shift {
    int id;
    float x, y;
};
// An id that is not listed gets no shift. getShift takes the first match, so a second entry for
// the same id would have no effect.
constexpr std::array<Shift, 36> kShifts{{
    {2, -100, 0},  {3, -20, -50},  {4, -40, 40},   {5, -80, 10},   {7, -20, -30},  {8, -30, 70},
    {11, 10, 60},  {12, 0, 70},    {13, -20, 30},  {15, -10, -30}, {16, -50, 20},  {17, 20, 15},
    {18, -40, 0},  {19, 0, 30},    {20, 80, 0},    {22, -200, 20}, {23, -40, -250}, {24, 70, 60},
    {25, 0, 10},   {27, -20, -30}, {28, -30, 70},  {29, -30, -40}, {30, 0, 70},    {31, -10, -20},
    {32, 20, 0},   {33, 30, 20},   {34, -10, 20},  {36, 10, 20},   {37, 0, -50},   {38, 0, 70},
    {39, -10, -20}, {40, 20, 0},   {41, 30, 20},   {42, -10, 60},  {43, 10, -20},  {44, 10, 20},
}};

std::string number(int n) { return Defaults::convert_to_string(n); }

// With no scene to go to, nothing happens and the current one stays.
void replaceWithFade(engine::Scene* scene) {
    if (scene) engine::Director::shared().replaceSceneWithFade(scene, kSceneFadeSeconds, engine::Rgb::black());
}

// The fraction is cut off, not rounded: 127.5 becomes 127. The clamp comes before the narrowing,
// so a value outside 0 to 255 cannot wrap round.
std::uint8_t opacityOf(float value) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value), 0, 255)); }

// Grows a little and back, once.
engine::Sequence* pulse() {
    engine::ScaleBy* grow = engine::ScaleBy::create(kPulseSeconds, kPulseScale);
    return engine::Sequence::create({grow, grow->reverse()});
}

// The fade starts from the opacity of 0 that addPhoto gives a new photo, name and icon; the pulse
// follows once the fade is done.
engine::Sequence* reveal(float delay, float fade) {
    return engine::Sequence::create({engine::Delay::create(delay), engine::FadeIn::create(fade), pulse()});
}

}  // namespace

engine::Scene* BookScene::createScene(int world) {
    BookScene* layer = create(world);
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    return scene;
}

BookScene* BookScene::create(int world) {
    return engine::makeAutoreleased<BookScene>([world](BookScene& scene) { return scene.initWithWorld(world); });
}

// Lists the files to have ready before the book is built. The names must match those that
// setupBundleStyle and addPhoto ask for, which is why the photos go through lockedPicture and
// photoPicture in both places. An animal unlocked since the last visit adds two files, because its
// locked picture fades out while the photo fades in.
std::vector<std::string> BookScene::pictures() {
    std::vector<std::string> files;
    for (const WorldInfo& w : WorldInfo::all()) {
        files.emplace_back(w.bookBackground);
        files.emplace_back(w.bookTitle);
    }
    files.emplace_back(kNamePlate);
    files.emplace_back(kSoundIcon);
    for (const std::string& corner : cornerPictures()) files.push_back(corner);
    // As addPhoto shows them: the locked picture until the photo has been
    // shown once, the photo once it is unlocked.
    BookProgressInfo* book = BookProgressInfo::getInstance();
    for (int id = 1; id <= kPhotoCount; ++id) {
        const bool unlocked = book->getPhotoState(id);
        if (!unlocked || !book->getShownPhotoState(id)) files.push_back(lockedPicture(id));
        if (unlocked) files.push_back(photoPicture(id));
    }
    return files;
}

bool BookScene::init() { return TouchScene::init(); }

// The order matters: the world is stored before setupScrollView, which takes the opening offset
// from it, and revealed is cleared before the same call, since addPhoto may set it.
bool BookScene::initWithWorld(int worldId) {
    if (!init()) return false;
    world = worldId;
    initialSetup();
    nameSoundBlocked = false;
    revealed = false;
    setupMenu();
    setupBundleStyle();
    setupScrollView();
    scheduleUpdate();
    return true;
}

void BookScene::onEnter() {
    TouchScene::onEnter();
    // addPhoto set this during the build if at least one photo was new. The sound is started here
    // and not per photo, so several new photos share one.
    if (revealed) {
        runAction(engine::Sequence::create({
            engine::Delay::create(kSparklesDelay),
            engine::Call::create([this] { playSparclesSound(); }),
        }));
    }
}

void BookScene::onExit() {
    TouchScene::onExit();  // the listeners go and every child with them
    // Children may be gone by now, so the raw pointers are cleared. update, isAnimalVisible,
    // scrollToAnimal and keptOnPage test the page pointer before using it.
    titles.fill(nullptr);
    backgrounds.fill(nullptr);
    page = nullptr;
    menu = nullptr;
}

// --- menu, backgrounds and titles ------------------------------------------------

void BookScene::setupMenu() {
    engine::Menu* topMenu = setupCloseAndVolumeMenu([this] { goToGameScene(); });
    if (!topMenu) return;
    addChild(topMenu, kMenuZOrder);
    menu = topMenu;
}

engine::Sprite* BookScene::setupBackground(const std::string& file) {
    engine::Texture* texture = engine::TextureCache::shared().addImage(file);
    // Without its picture the section still has a (blank) background to fade.
    engine::Sprite* sprite = texture ? tiledBackground(texture) : engine::Sprite::create();
    if (!sprite) return nullptr;
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(visibleOrigin);
    addChild(sprite, kBackgroundZOrder);
    return sprite;
}

engine::Sprite* BookScene::setupBackgroundPolar() {
    return setupBackground(WorldInfo::find(WorldInfo::kPolar)->bookBackground);
}
engine::Sprite* BookScene::setupBackgroundAfrican() {
    return setupBackground(WorldInfo::find(WorldInfo::kSavannah)->bookBackground);
}
engine::Sprite* BookScene::setupBackgroundHalloween() {
    return setupBackground(WorldInfo::find(WorldInfo::kHalloween)->bookBackground);
}

void BookScene::setupBundleStyle() {
    // The order is that of the world ids: slot 0 is the polar map, 1 the savannah, 2 Halloween.
    // backgroundForWorld and update rely on it.
    backgrounds = {setupBackgroundPolar(), setupBackgroundAfrican(), setupBackgroundHalloween()};

    for (const WorldInfo& w : WorldInfo::all()) {
        engine::Sprite* sprite = engine::Sprite::create(w.bookTitle);
        titles[w.id - 1] = sprite;
        if (!sprite) continue;
        // Anchored at the middle of its top edge, so the ribbon hangs from the top of the screen
        // whatever its height. The titles lie on the same spot, and update leaves one of them
        // visible.
        sprite->setAnchorPoint({0.5f, 1.0f});
        // The ribbon's word in the child's language, fading with the ribbon.
        sprite->setCascadeOpacityEnabled(true);
        PictureWords::kBookTitle.write(*sprite, ChildWords::current().worldName(w.id));
        sprite->setPosition(visibleCenter.x, visibleSize.height);
        addChild(sprite, kTitleZOrder);
    }
}

engine::Sprite* BookScene::titleForWorld(int worldId) const {
    // The lookup also guards the index: an id that is no world gives null instead of reading
    // outside the array.
    return WorldInfo::find(worldId) ? titles[worldId - 1] : nullptr;
}

engine::Sprite* BookScene::backgroundForWorld(int worldId) const {
    return WorldInfo::find(worldId) ? backgrounds[worldId - 1] : nullptr;
}

float BookScene::getSectionWidth(int worldId) {
    // One row of photos per world, as wide as its animals need.
    static constexpr std::array<float, WorldInfo::kWorldCount> kWidths{8000.0f, 6400.0f, 3300.0f};
    return WorldInfo::find(worldId) ? kWidths[worldId - 1] : 0.0f;
}

// Adds up the widths of the sections before this one: 0 for the polar section, 8000 for the
// savannah, 8000 + 6400 = 14400 for Halloween.
float BookScene::getSectionStart(int worldId) {
    float start = 0;
    for (int w = WorldInfo::kPolar; w < worldId; ++w) start += getSectionWidth(w);
    return start;
}

// --- layout ------------------------------------------------------------------------

engine::Vec2 BookScene::getShift(int id) {
    for (const Shift& s : kShifts)
        if (s.id == id) return {s.x, s.y};
    return {0, 0};
}

// Places an animal by its id: 370 points further right per id, odd ids in the upper row and even
// ids in the lower. Id 3 in the first section lands at x = 1110 - 20 = 1090 and y = 850 - 50 =
// 800; id 4 at x = 1480 - 40 = 1440 and y = 200 + 40 = 240. The point is the middle of the photo's
// lower edge, as addPhoto anchors it there.
engine::Vec2 BookScene::getPhotoPosition(int id) {
    // Each later section starts another 500 points on, apart from its neighbour.
    const WorldInfo* section = WorldInfo::ofAnimal(id);
    const float sectionOffset = section ? 500.0f * static_cast<float>(section->id - 1) : 0.0f;
    const float baseY = (id % 2 != 0) ? 850.0f : 200.0f;
    const engine::Vec2 shift = getShift(id);
    return {370.0f * static_cast<float>(id) + shift.x + sectionOffset, baseY + shift.y};
}

// Decoded to the size the book draws them at; a photo at its pulse's largest.
std::string BookScene::lockedPicture(int id) {
    // The scale here has to stay the one addPhoto sets on the sprite, or the picture would be
    // prepared for a different size from the one drawn.
    return engine::pictureDrawnAt(AnimalFrames::emptyFrameName(id), kLockedScale);
}

std::string BookScene::photoPicture(int id) {
    return engine::pictureDrawnAt(AnimalFrames::firstFrameName(id),
                                  DoneAnimalScale::forAnimal(id) * kPhotoScaleFactor * kPulseScale);
}

// --- the page ----------------------------------------------------------------------

void BookScene::setupScrollView() {
    page = engine::ScrollView::create();
    if (!page) return;
    page->setPosition(visibleOrigin);
    page->setDirection(engine::ScrollView::Direction::Horizontal);
    page->setBounceEnabled(false);
    page->setSwallowTouches(false);
    page->setTouchEnabled(true);
    page->setContentSize(visibleSize);
    page->setInnerContainerSize({getPolarWidth() + getAfricanWidth() + getHalloweenWidth(), visibleSize.height});
    // The book opens at its world's section, a little of the one before still in view.
    const float start = getSectionStart(world);
    // The inner position is the negative of the scroll offset. For the savannah, which starts at
    // 8000, it is -(8000 - 200) = -7800; the polar section starts at 0 and needs no lead-in.
    page->setInnerPosition({keptOnPage(start > 0 ? -(start - kSectionLeadIn) : 0.0f), 0});
    addChild(page, kPageZOrder);

    // This must come before saveShownState below: addPhoto finds new photos by comparing with the
    // old snapshot, and saving first would leave nothing to reveal. The page must already have its
    // size too, since a new photo may scroll it.
    for (int id = 1; id <= kPhotoCount; ++id) addPhoto(id);

    // The book as shown now is the snapshot the next visit compares with, and
    // the maps stop announcing a new photo.
    BookProgressInfo* book = BookProgressInfo::getInstance();
    book->setNew(false);
    book->saveShownState();
    book->setNew(false);
}

// Builds one animal's place in one of three states. Still locked: the plate and the locked
// picture. Unlocked and shown before: the plate with name and icon, and the photo. Unlocked but
// not yet shown: both pictures, with the photo, name and icon starting invisible and fading in as
// the locked picture fades out.
void BookScene::addPhoto(int id) {
    BookProgressInfo* book = BookProgressInfo::getInstance();
    const engine::Vec2 at = getPhotoPosition(id);
    auto onTouch = [this](engine::Button* sender, engine::TouchEventType type) { photoAction(sender, type); };

    engine::Button* plate = engine::Button::create(kNamePlate, kNamePlate, kNamePlate);
    if (plate) {
        plate->setTouchHandler(onTouch);
        // photoAction reads the animal id back from this tag; the photo button carries the same
        // one, so touching either plays the name.
        plate->setTag(id);
        plate->setPosition(at.x, at.y - kPlateDrop);
        page->addChild(plate);
    }

    const bool unlocked = book->getPhotoState(id);
    const bool shown = book->getShownPhotoState(id);

    engine::Sprite* locked = nullptr;
    if (!unlocked || !shown) {
        locked = engine::Sprite::create(lockedPicture(id));
        if (locked) {
            locked->setScale(kLockedScale);
            locked->setAnchorPoint({0.5f, 0.0f});
            locked->setPosition(at);
            page->addChild(locked);
        }
    }
    // A locked animal keeps a bare plate. Its touches still reach photoAction, which stays silent
    // for it.
    if (!unlocked) return;

    engine::Label* name = engine::Label::create(AnimalInfo::getAnimalName(id), kNameFont, kNameFontSize);
    engine::Sprite* icon = engine::Sprite::create(kSoundIcon);
    if (name && icon && plate) {
        name->setTextColor(kNameColor);
        name->setAnchorPoint({0, 0.5f});
        icon->setAnchorPoint({0, 0.5f});
        icon->setScale(kIconScale);
        const engine::Size plateSize = plate->contentSize();
        // The pair sits a gap left of centre, so the name has three gaps besides the icon.
        AnimalInfo::fitName(name, AnimalInfo::roomOnPlate(plateSize) - icon->boundingBox().size.height - 3 * kPlateGap);
        // Measured after fitName, which may have changed the label to make it fit.
        const float labelWidth = name->boundingBox().size.width;
        const float iconHeight = icon->boundingBox().size.height;
        const float y = plateSize.height * 0.5f - kPlateLift;
        // The icon counts as square, its height standing for its width. With a plate 400 wide, a
        // label of 200 and an icon of 40, the icon starts at (400 - 260) / 2 - 20 = 50 and the
        // name at 90 + 20 = 110. The icon must be placed before the name, whose x comes from the
        // icon's right edge.
        icon->setPosition((plateSize.width - (labelWidth + iconHeight + kPlateGap)) * 0.5f - kPlateGap, y);
        name->setPosition(icon->boundingBox().maxX() + kPlateGap, y);
    }

    // The same picture serves for the button's three states, so a press does not change how the
    // photo looks.
    engine::Button* photo = engine::Button::create(photoPicture(id), photoPicture(id), photoPicture(id));
    if (photo) {
        photo->setTouchHandler(onTouch);
        photo->setTag(id);
        photo->setScale(DoneAnimalScale::forAnimal(id) * kPhotoScaleFactor);
        photo->setAnchorPoint({0.5f, 0.0f});
        photo->setPosition(at);
    }

    // Locked animals have returned above, so "not shown" here means unlocked since the last
    // snapshot.
    const bool isNew = !shown;
    if (isNew) {
        for (engine::Node* n : std::initializer_list<engine::Node*>{icon, name, photo})
            if (n) n->setOpacity(0);
    }
    // Name and icon are children of the plate and placed in its coordinates, so they are added
    // only when the three exist; the same test guards their reveal below.
    if (plate && icon && name) {
        plate->addChild(icon);
        plate->addChild(name);
    }
    if (photo) page->addChild(photo);
    if (!isNew) return;

    if (locked) {
        // Runs over the same half second as the photo's fade-in, from 1.0 to 1.5 s, so one picture
        // turns into the other.
        locked->runAction(
            engine::Sequence::create({engine::Delay::create(kRevealDelay), engine::FadeOut::create(kRevealFade)}));
    }
    if (photo) photo->runAction(reveal(kRevealDelay, kRevealFade));
    if (plate && icon && name) {
        icon->runAction(reveal(kNameRevealDelay, kNameRevealFade));
        name->runAction(reveal(kNameRevealDelay, kNameRevealFade));
    }
    // With several new photos the calls come in id order, and one already in view leaves the page
    // alone, so the last call that moves the page decides where the book opens.
    if (photo) scrollToAnimal(photo);
    revealed = true;
}

// --- visibility and scroll ------------------------------------------------------------

bool BookScene::isAnimalVisible(engine::Node* node) const {
    if (!node || !page) return false;
    // Tests a single point, half a width right of the node's position. For a photo, anchored at
    // its middle, that is its right edge, so a photo cut off on the right counts as not visible
    // while one cut off on the left still counts as visible.
    const float testX = node->position().x + node->boundingBox().size.width * 0.5f;
    const float scrolled = page->innerPosition().x;
    // With an inner position of -7800 and a screen 1000 wide, x from 7800 to 8800 is in view.
    return -scrolled <= testX && testX <= visibleSize.width - scrolled;
}

void BookScene::scrollToAnimal(engine::Node* node) {
    if (!node || !page || isAnimalVisible(node)) return;
    // Puts the node three quarters of the way across the screen. On a screen 1000 wide a node at x
    // = 9000 gives 750 - 9000 = -8250, so the page shows 8250 to 9250.
    page->setInnerPosition({keptOnPage(0.75f * visibleSize.width - node->position().x), 0});
}

float BookScene::keptOnPage(float x) const {
    // Kept on the page at both ends: the last photo (or, on the widest
    // screens, the Halloween section's start) would otherwise pull the page
    // past its right edge, and the first drag would snap it back.
    const float farthest = page ? std::min(0.0f, visibleSize.width - page->innerContainerSize().width) : 0.0f;
    return std::max(farthest, std::min(0.0f, x));
}

// --- every frame ---------------------------------------------------------------------

void BookScene::update(float dt) {
    // Works from the scroll offset alone and keeps no state of its own, so a jump of the page by
    // scrollToAnimal or a fast drag gives the right picture in the next frame.
    TouchScene::update(dt);
    if (!page) return;
    // The offset of the screen's left edge on the page. Half a screen is taken off the section
    // borders below, so an edge is reached when the border stands in the middle of the screen.
    const float s = -page->innerPosition().x;
    const float half = 0.5f * visibleSize.width;
    const float polarEdge = getPolarWidth() - half;
    const float africanEdge = getPolarWidth() + getAfricanWidth() - half;
    const float band = 2 * kCrossFadeHalf;

    std::uint8_t polar = 0, african = 0, halloween = 0;
    if (s < polarEdge - kCrossFadeHalf) {
        polar = 255;
    } else if (s <= polarEdge + kCrossFadeHalf) {
        // Falls from 255 to 0 across the band, while the next background gets the rest, so the two
        // add up to 255. Exactly on the edge the values are 127 and 128.
        polar = opacityOf(255.0f * (polarEdge + kCrossFadeHalf - s) / band);
        african = static_cast<std::uint8_t>(255 - polar);
    } else if (s < africanEdge - kCrossFadeHalf) {
        african = 255;
    } else if (s <= africanEdge + kCrossFadeHalf) {
        african = opacityOf(255.0f * (africanEdge + kCrossFadeHalf - s) / band);
        halloween = static_cast<std::uint8_t>(255 - african);
    } else {
        halloween = 255;
    }
    const std::array<std::uint8_t, WorldInfo::kWorldCount> opacity{polar, african, halloween};
    for (std::size_t i = 0; i < backgrounds.size(); ++i)
        if (backgrounds[i]) backgrounds[i]->setOpacity(opacity[i]);

    // Titles do not cross-fade: the ribbon changes at once when the offset reaches an edge, in the
    // middle of the backgrounds' fade.
    const int shownTitle =
        s < polarEdge ? WorldInfo::kPolar : (s < africanEdge ? WorldInfo::kSavannah : WorldInfo::kHalloween);
    for (const WorldInfo& w : WorldInfo::all())
        if (engine::Sprite* title = titleForWorld(w.id)) title->setOpacity(w.id == shownTitle ? 255 : 0);
}

// --- touches and sounds ----------------------------------------------------------------

void BookScene::photoAction(engine::Button* sender, engine::TouchEventType type) {
    // Acts when a touch ends on the button; the other touch events are ignored.
    if (!sender || type != engine::TouchEventType::Ended) return;
    const int id = sender->tag();
    if (id < 1 || id > kPhotoCount) return;
    // The file is named after the id, so animal 7 plays sounds/7.mp3. A locked animal makes no
    // sound.
    if (BookProgressInfo::getInstance()->getPhotoState(id)) playAnimalName("sounds/" + number(id) + ".mp3");
}

void BookScene::playAnimalName(const std::string& path) {
    // Taps during the block are dropped, not queued, which keeps quick taps from piling names on
    // top of one another.
    if (nameSoundBlocked) return;
    nameSoundBlocked = true;
    auto& audio = engine::AudioEngine::shared();
    // Set at each playback, so a change of the sound switch counts from the next name on. With the
    // sound off the effect still runs at volume 0 and the block still applies.
    audio.setEffectsVolume(Sounds::getInstance()->soundOn ? kNameVolume : 0.0f);
    audio.playEffect(path, false, 1.0f, 0.0f, 1.0f);
    scheduleOnce([this](float dt) { unblockNameSoundPlayback(dt); }, kNameBlockSeconds, kUnblockKey);
}

void BookScene::unblockNameSoundPlayback(float) { nameSoundBlocked = false; }

void BookScene::playSparclesSound() { Sounds::getInstance()->playSound(kSparklesSound); }

// --- navigation ------------------------------------------------------------------------

void BookScene::goToGameScene() {
    // With no forest opening: the child comes back to the map.
    Resources::preloadResourcesForWorldMap(world);
    // The reference keeps the book alive until the pictures are in. If another scene has taken
    // over by then, the book is no longer running and the switch is dropped.
    engine::Director::shared().whenPicturesReady([book = engine::RefPtr<BookScene>(this)] {
        if (book->isRunning()) replaceWithFade(WorldMaps::createScene(book->world, false));
    });
}

void BookScene::androidBackAction(engine::KeyCode keyCode, engine::Event*) {
    // Once the close button has started the way back, the key must not start a second one.
    if (keyCode != engine::KeyCode::Back || isLeaving()) return;
    // The book stays on screen until the map's pictures are in, so more key presses can arrive;
    // the flag is set before the switch is asked for.
    leaving = true;
    AppShell* shell = AppShell::shared();
    if (!shell) {
        // A book on its own (no shell): the close button's road.
        goToGameScene();
        return;
    }
    shell->showWorldMap(world);
}
