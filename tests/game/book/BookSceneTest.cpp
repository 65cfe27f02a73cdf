/*
 * Checks the animal book, a wide scrolling page of photos in three world sections, by building it
 * with small generated pictures and reading its nodes, sounds and files. Two records decide what a
 * visit shows: the book itself, which says which photos are unlocked, and a snapshot of what was
 * shown last time. A photo that is in the first but not in the second is revealed with an
 * animation, and opening the book brings the snapshot up to date. Tests therefore arrange both
 * records before they create the scene. The rest covers where the page opens, how backgrounds and
 * titles follow the scroll, the name sounds and the way back to the map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/SceneTestSupport.h"
#include "animals/AnimalFrames.h"
#include "animals/AnimalInfo.h"
#include "common/ChildWords.h"
#include "common/Language.h"
#include "app/AppShell.h"
#include "common/Defaults.h"
#include "book/BookScene.h"
#include "engine/automation/SceneDump.h"
#include "engine/core/Value.h"
#include "engine/resources/PropertyList.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "progress/BookProgressInfo.h"
#include "progress/GameProgressInfo.h"
#include "worlds/DoneAnimalScale.h"
#include "worlds/GameScenePolar.h"
#include "tests/support/ScopedLanguage.h"

using namespace engine;

namespace {

// Pictures at content scale 0.5 (one pixel is two points): every locked
// picture and photo 80 x 80 points, the name plate 280 x 60, the sound icon
// 150 x 150 before its 0.32 scale. The font is the game's own.
class BookSceneTest : public SceneTest {
protected:
    // The visible width in points on the fixture's usual screen. Tests that choose another frame
    // size ask the Director instead.
    static constexpr float kViewWidth = 2048.0f;

    // The pictures are written and the progress records set up before any scene exists, since a
    // scene looks for both when it is created.
    void SetUp() override {
        SceneTest::SetUp();
        for (int id = 1; id <= BookScene::kPhotoCount; ++id) {
            picture(AnimalFrames::emptyFrameName(id), 40, 40);
            picture(AnimalFrames::firstFrameName(id), 40, 40);
        }
        picture(BookScene::kNamePlate, 140, 30);
        picture(BookScene::kSoundIcon, 75, 75);
        for (const char* w : {"polar", "african", "halloween"}) {
            picture(std::string("ui/book/texture-") + w + ".png", 16, 16);
            picture(std::string("ui/book/bundle-") + w + "-name.png", 100, 20);
        }
        picture("ui/close.png", 40, 40);
        picture("ui/sound-on.png", 40, 40);
        picture("ui/sound-off.png", 40, 40);
        const std::filesystem::path font = std::filesystem::path(VOVAVA_TEST_ASSETS_DIR) / "ipad" / BookScene::kNameFont;
        // A missing font does not stop the set-up; the tests then go on without it.
        if (std::filesystem::exists(font)) {
            const std::filesystem::path to = std::filesystem::path(assetsDir()) / "ipad" / BookScene::kNameFont;
            std::filesystem::create_directories(to.parent_path());
            std::filesystem::copy_file(font, to);
        }
        for (int world : {2, 1, 3}) GameProgressInfo::getSharedGameInfo(world)->setupGame();
        book()->setupBook();
    }

    static BookProgressInfo* book() { return BookProgressInfo::getInstance(); }
    // A first start: both files with every photo locked.
    static void freshBook() {
        std::filesystem::remove(book()->getBookPath());
        std::filesystem::remove(book()->getBookInitPath());
        book()->setupBook();
    }

    // A level solved: its photo unlocked and announced, as the levels do.
    static void solve(int id) {
        book()->unlockPhoto(id);
        book()->setNew(true);
    }

    static BookScene* openBook(int world) {
        BookScene* scene = BookScene::create(world);
        // An ASSERT macro cannot be used in a function that returns a value, so a failed creation
        // is noted here and each caller has to check the pointer again.
        EXPECT_NE(scene, nullptr);
        if (scene) run(scene);
        return scene;
    }

    static std::vector<Node*> pageNodes(BookScene* scene) {
        return scene->pageView()->innerContainer()->children();
    }
    // A photo and its plate carry the same tag, the animal's number, so the picture shown has to
    // tell them apart. Null means that the place has no photo, which is how a locked animal looks.
    static Button* photo(BookScene* scene, int id) {
        for (Node* n : pageNodes(scene))
            if (auto* b = dynamic_cast<Button*>(n); b && b->tag() == id && b->shownPicture() == BookScene::photoPicture(id))
                return b;
        return nullptr;
    }
    static Button* plate(BookScene* scene, int id) {
        for (Node* n : pageNodes(scene))
            if (auto* b = dynamic_cast<Button*>(n); b && b->tag() == id && b->shownPicture() == BookScene::kNamePlate)
                return b;
        return nullptr;
    }
    // Locked pictures are plain sprites and are found by file name. Null means that the photo was
    // unlocked and shown on an earlier visit, because a photo about to be revealed still has its
    // locked picture beneath it.
    static Sprite* lockedPicture(BookScene* scene, int id) {
        for (Node* n : pageNodes(scene))
            if (auto* s = dynamic_cast<Sprite*>(n); s && s->fileName() == BookScene::lockedPicture(id)) return s;
        return nullptr;
    }
    // The plate of a locked animal has no children, so this and plateName() return null for it.
    static Sprite* plateIcon(Button* plate) {
        for (Node* n : plate->children())
            if (auto* s = dynamic_cast<Sprite*>(n)) return s;
        return nullptr;
    }
    static Label* plateName(Button* plate) {
        for (Node* n : plate->children())
            if (auto* l = dynamic_cast<Label*>(n)) return l;
        return nullptr;
    }

    static ValueMap readFile(const std::string& path) { return PropertyList::readValueMap(path); }
    // A key that is absent counts as false, just like one that is stored as false.
    static bool flag(const ValueMap& map, const std::string& key) {
        auto it = map.find(key);
        return it != map.end() && it->second.asBool();
    }

    // The map that runs once the fade is over.
    static bool showsMap(const std::string& name) {
        // During a fade the running scene is not yet settled, so a map counts only when the fade
        // has ended.
        if (Director::shared().isInTransition()) return false;
        Scene* running = Director::shared().runningScene();
        if (!running) return false;
        for (Node* child : running->children()) {
            if (className(*child) == name) return true;
        }
        return false;
    }
};

// Each picture decoded to the size the book draws it at: a locked place at
// 0.85, a photo at its animal's scale times 0.85 and the pulse's 1.05.
TEST_F(BookSceneTest, LayoutOfPhotosAndTheirPictures) {
    struct Case {
        int id;
        Vec2 at;
        const char* locked;
        const char* photo;
    };
    // The part after "@" is the decoded size in sixteenths. A locked place at 0.85 gives 13.6,
    // written as 14. The polar bear, number 20, has scale 0.75, and 0.75 x 0.85 x 1.05 x 16 is
    // 10.71, written as 11. The numbers start again in each world's folder: 21 is the first
    // African animal and 37 the first Halloween one.
    const Case cases[] = {
        {1, {370, 850}, "polar/animals/map/1.png@14/16", "polar/animals/full/1/01.png@6/16"},
        {2, {640, 200}, "polar/animals/map/2.png@14/16", "polar/animals/full/2/01.png@9/16"},
        {20, {7480, 200}, "polar/animals/map/20.png@14/16", "polar/animals/full/20/01.png@11/16"},
        {21, {8270, 850}, "african/animals/1.png@14/16", "african/animals/1-1.png@6/16"},
        {23, {8970, 600}, "african/animals/3.png@14/16", "african/animals/3-1.png@9/16"},
        {36, {13830, 220}, "african/animals/16.png@14/16", "african/animals/16-1.png@8/16"},
        {37, {14690, 800}, "halloween/animals/1.png@14/16", "halloween/animals/1-1.png@8/16"},
        {44, {17290, 220}, "halloween/animals/8.png@14/16", "halloween/animals/8-1.png@8/16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(BookScene::getPhotoPosition(c.id), c.at);
        EXPECT_EQ(BookScene::lockedPicture(c.id), c.locked);
        EXPECT_EQ(BookScene::photoPicture(c.id), c.photo);
    }
    EXPECT_EQ(BookScene::getShift(6), Vec2(0, 0));
    EXPECT_EQ(BookScene::getShift(44), Vec2(10, 20));

    // Every place has its plate under it; unlocked ones their photo at the done-animal scale.
    book()->unlockPhoto(21);
    // With the snapshot saved after the unlocking, photo 21 counts as seen. It then stands at its
    // final scale at once; otherwise it would be revealed, and its locked picture would still be
    // there.
    book()->saveShownState();
    BookScene* scene = openBook(1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->pageView()->innerContainerSize(), Size(17700, 1536));
    for (int id = 1; id <= BookScene::kPhotoCount; ++id) {
        Button* p = plate(scene, id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->position(), BookScene::getPhotoPosition(id) - Vec2(0, 100)) << id;
    }
    Button* unlocked = photo(scene, 21);
    ASSERT_NE(unlocked, nullptr);
    EXPECT_FLOAT_EQ(unlocked->scale(), DoneAnimalScale::forAnimal(21) * 0.85f);
    // The anchor is the middle of the lower edge, so photos of different scales stand on the same
    // line and grow upwards.
    EXPECT_EQ(unlocked->anchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(lockedPicture(scene, 21), nullptr);
    Sprite* locked = lockedPicture(scene, 22);
    ASSERT_NE(locked, nullptr);
    EXPECT_FLOAT_EQ(locked->scale(), 0.85f);
    EXPECT_EQ(locked->position(), BookScene::getPhotoPosition(22));
}

// Every animal's photo keeps the size it has on its map: of the 80-point
// pictures, the polar bear stands tallest and the arctic loon smallest.
TEST_F(BookSceneTest, EveryPhotoStandsAtItsAnimalsSize) {
    for (int id = 1; id <= BookScene::kPhotoCount; ++id) book()->unlockPhoto(id);
    // Everything is marked as shown, so no reveal is running to change the scales measured below.
    book()->saveShownState();
    BookScene* scene = openBook(1);
    ASSERT_NE(scene, nullptr);
    int tallest = 0, smallest = 0;
    float most = 0, least = 1e9f;
    for (int id = 1; id <= BookScene::kPhotoCount; ++id) {
        Button* p = photo(scene, id);
        ASSERT_NE(p, nullptr) << id;
        // The bounding box includes the node's scale. For the polar bear that is 80 x 0.85 x 0.75
        // = 51 points, for the arctic loon 80 x 0.85 x 0.22 = 14.96.
        const float height = p->boundingBox().size.height;
        EXPECT_NEAR(height, 80 * BookScene::kPhotoScaleFactor * DoneAnimalScale::forAnimal(id), 1e-3) << id;
        if (height > most) most = height, tallest = id;
        if (height < least) least = height, smallest = id;
    }
    EXPECT_EQ(tallest, 20);
    EXPECT_NEAR(most, 80 * 0.85f * 0.75f, 1e-3);
    EXPECT_EQ(smallest, 14);
    EXPECT_NEAR(least, 80 * 0.85f * 0.22f, 1e-3);
}

TEST_F(BookSceneTest, EveryNameInEveryLanguageFitsOnItsPlate) {
    // This replaces the half-size plate from SetUp. On that one the names would have only 280
    // points, and the result would say nothing about the game.
    picture(BookScene::kNamePlate, 280, 60);  // the game's own size, 560 x 120 points
    for (int id = 1; id <= BookScene::kPhotoCount; ++id) book()->unlockPhoto(id);
    book()->saveShownState();
    for (const std::string& language : Language::available()) {
        // The language has to be set before the scene is built, and it holds until the end of this
        // pass of the loop.
        ScopedLanguage speaking(language);
        BookScene* scene = openBook(1);
        ASSERT_NE(scene, nullptr);
        for (int id = 1; id <= BookScene::kPhotoCount; ++id) {
            SCOPED_TRACE(language + " " + AnimalInfo::getAnimalName(id));
            Button* p = plate(scene, id);
            ASSERT_NE(p, nullptr);
            Label* name = plateName(p);
            Sprite* icon = plateIcon(p);
            ASSERT_NE(name, nullptr);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(name->string(), AnimalInfo::getAnimalName(id));
            // Icon and name are both children of the plate, so their boxes share its coordinates.
            // The three checks together say: the icon starts inside the left edge, the name ends
            // inside the right one, and the two do not touch.
            EXPECT_GE(icon->boundingBox().minX(), 0);
            EXPECT_LE(name->boundingBox().maxX(), p->contentSize().width);
            EXPECT_LT(icon->boundingBox().maxX(), name->boundingBox().minX());
            // The game's own names are written as large as ever.
            if (language == "en") {
                EXPECT_FLOAT_EQ(name->scale(), 1.0f);
            }
        }
        // The scene is dropped before the language changes, so that each pass measures a newly
        // built book.
        Director::shared().reset();
    }
}

TEST_F(BookSceneTest, NewPhotoIsRevealedOnceWithSparklesAndTheSnapshotIsRewritten) {
    for (int id : {1, 2}) book()->unlockPhoto(id);
    book()->saveShownState();  // 1 and 2 were shown before
    // Photo 3 is unlocked after the snapshot was saved, and this difference alone makes it new.
    solve(3);

    BookScene* scene = openBook(1);
    ASSERT_NE(scene, nullptr);
    const double opened = now();
    EXPECT_TRUE(scene->hasRevealed());

    // The map's new-photo mark is gone and the snapshot is the book as it is now.
    const ValueMap bookFile = readFile(book()->getBookPath());
    const ValueMap shownFile = readFile(book()->getBookInitPath());
    EXPECT_FALSE(flag(bookFile, "new"));
    // The two files must match in full, including the "new" mark, so a snapshot taken before the
    // mark was cleared would fail here.
    EXPECT_EQ(shownFile, bookFile);
    EXPECT_TRUE(flag(shownFile, "3"));
    EXPECT_FALSE(book()->getNewState());

    // Photos shown before stand as they are; the new one starts hidden over its locked picture.
    Button* old = photo(scene, 1);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->opacity(), 255);
    EXPECT_EQ(lockedPicture(scene, 1), nullptr);
    Button* fresh = photo(scene, 3);
    Sprite* locked = lockedPicture(scene, 3);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(locked, nullptr);
    Sprite* icon = plateIcon(plate(scene, 3));
    Label* name = plateName(plate(scene, 3));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->string(), AnimalInfo::getAnimalName(3));
    EXPECT_EQ(name->textColor(), Rgba(81, 76, 67, 255));
    // Photo, icon and name are in place from the start but fully transparent. The reveal only
    // changes their opacity and scale.
    EXPECT_EQ(fresh->opacity(), 0);
    EXPECT_EQ(icon->opacity(), 0);
    EXPECT_EQ(name->opacity(), 0);
    EXPECT_EQ(locked->opacity(), 255);

    // The animation begins 1 s after the opening. This stops just short of it, so that an early
    // start would be noticed.
    advance(0.95);
    EXPECT_EQ(fresh->opacity(), 0);
    EXPECT_EQ(locked->opacity(), 255);
    EXPECT_TRUE(records("effect", BookScene::kSparklesSound).empty());
    advance(0.6);  // 1.55 s: the photo has faded in, the locked picture out
    EXPECT_EQ(fresh->opacity(), 255);
    EXPECT_EQ(locked->opacity(), 0);
    EXPECT_EQ(icon->opacity(), 0);
    EXPECT_GT(fresh->scale(), DoneAnimalScale::forAnimal(3) * 0.85f);  // the pulse
    advance(0.5);  // 2.05 s
    EXPECT_EQ(name->opacity(), 0);
    advance(0.4);  // 2.45 s
    EXPECT_EQ(icon->opacity(), 255);
    EXPECT_EQ(name->opacity(), 255);
    // At 2.95 s the pulses are over, and both photo and icon must be back at their resting scales.
    advance(0.5);
    EXPECT_FLOAT_EQ(fresh->scale(), DoneAnimalScale::forAnimal(3) * 0.85f);
    EXPECT_FLOAT_EQ(icon->scale(), 0.32f);

    auto sparkles = records("effect", BookScene::kSparklesSound);
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_NEAR(sparkles[0].time - opened, 1.0, 2 * Director::kFrameSeconds);

    // The next visit shows photo 3 as an old one: nothing to reveal, no sparkle.
    audio->clearRecords();
    BookScene* again = openBook(1);
    ASSERT_NE(again, nullptr);
    frames(1);
    EXPECT_FALSE(again->hasRevealed());
    ASSERT_NE(photo(again, 3), nullptr);
    EXPECT_EQ(photo(again, 3)->opacity(), 255);
    EXPECT_EQ(lockedPicture(again, 3), nullptr);
    advance(3.0);
    EXPECT_TRUE(records("effect", BookScene::kSparklesSound).empty());
}

TEST_F(BookSceneTest, LockedPlacesAreNotRevealedAndStayQuiet) {
    solve(5);
    // A snapshot that claims a locked photo was shown does not unlock it.
    ValueMap shown = book()->getBookInit();
    shown["6"] = Value(true);
    PropertyList::writeValueMap(shown, book()->getBookInitPath());

    BookScene* scene = openBook(1);
    ASSERT_NE(scene, nullptr);
    for (int id : {4, 6, 30}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(photo(scene, id), nullptr);
        ASSERT_NE(lockedPicture(scene, id), nullptr);
        EXPECT_EQ(lockedPicture(scene, id)->opacity(), 255);
        EXPECT_TRUE(plate(scene, id)->children().empty());
    }
    // A reveal would have finished by 1.55 s, so a locked picture that is still opaque after 2 s
    // was left out of it.
    advance(2.0);
    EXPECT_EQ(lockedPicture(scene, 4)->opacity(), 255);
    // The snapshot takes the book's word for it.
    EXPECT_FALSE(book()->getShownPhotoState(6));

    // Taps on a locked picture or its plate say nothing; the unlocked one speaks.
    audio->clearRecords();
    tap(centreOf(lockedPicture(scene, 4)));
    tap(centreOf(plate(scene, 4)));
    EXPECT_TRUE(records("effect").empty());
    tap(centreOf(plate(scene, 5)));
    EXPECT_EQ(records("effect", "sounds/5.mp3").size(), 1u);
}

TEST_F(BookSceneTest, NameSoundsDoNotOverlap) {
    for (int id : {1, 3}) book()->unlockPhoto(id);
    book()->saveShownState();
    BookScene* scene = openBook(1);
    ASSERT_NE(scene, nullptr);
    frames(1);
    audio->clearRecords();

    tap(centreOf(photo(scene, 1)));
    auto first = records("effect", "sounds/1.mp3");
    ASSERT_EQ(first.size(), 1u);
    auto volume = records("effects-volume");
    ASSERT_FALSE(volume.empty());
    EXPECT_FLOAT_EQ(volume.back().volume, 0.9f);
    EXPECT_TRUE(scene->isNameSoundBlocked());

    // Within the second: neither the same photo nor another one speaks.
    tap(centreOf(photo(scene, 3)));
    tap(centreOf(plate(scene, 1)));
    EXPECT_TRUE(records("effect", "sounds/3.mp3").empty());
    EXPECT_EQ(records("effect", "sounds/1.mp3").size(), 1u);

    // The wait is counted from the sound's own record, because the taps in between may have used
    // up part of the second. The extra 0.02 s puts the check past the end of the block.
    advance(1.0 - (now() - first[0].time) + 0.02);
    EXPECT_FALSE(scene->isNameSoundBlocked());
    tap(centreOf(plate(scene, 3)));
    EXPECT_EQ(records("effect", "sounds/3.mp3").size(), 1u);

    // Sound off: still played, at volume 0.
    advance(1.1);
    Sounds::getInstance()->soundOn = false;
    tap(centreOf(photo(scene, 1)));
    // Nothing was cleared since the first tap on this photo, so its second sound makes two.
    EXPECT_EQ(records("effect", "sounds/1.mp3").size(), 2u);
    EXPECT_FLOAT_EQ(records("effects-volume").back().volume, 0.0f);
}

TEST_F(BookSceneTest, StartPositionAndScrollToNewPhotos) {
    struct Case {
        int world;
        std::vector<int> fresh;
        float x;
    };
    // The inner position is negative to the right. Its lower end is 2048 - 17700 = -15652, where
    // the page's right edge meets the screen's.
    const float lastPage = -(17700 - kViewWidth);
    // Without new photos the page opens at its world's start: 0, 7800 or 14200. A new photo out of
    // view is brought three quarters of the way across the screen: for animal 25 the position is
    // 0.75 x 2048 - 9750 = -8214.
    const Case cases[] = {
        {1, {}, 0},
        {2, {}, -7800},
        {3, {}, -14200},
        {1, {3}, 0},                       // already in view
        {2, {3}, 0},                       // near the start: clamped to the left edge
        {1, {25}, 0.75f * kViewWidth - 9750},
        {3, {3, 25}, 0.75f * kViewWidth - 9750},  // the last new one decides
        {1, {25, 26}, 0.75f * kViewWidth - 9750},  // 26 is in view once the page moved to 25
        {1, {44}, lastPage},               // never past the right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "world " << c.world << ", first new " << (c.fresh.empty() ? 0 : c.fresh[0]));
        // Creating a scene saves the snapshot, so each case needs empty records, or photos from
        // the case before would no longer be new.
        freshBook();
        for (int id : c.fresh) solve(id);
        // The scene is created but not run: the start position must already be right before the
        // first frame.
        BookScene* scene = BookScene::create(c.world);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->worldId(), c.world);
        EXPECT_FLOAT_EQ(scene->pageView()->innerPosition().x, c.x);
        EXPECT_FLOAT_EQ(scene->pageView()->innerPosition().y, 0);
        EXPECT_EQ(scene->hasRevealed(), !c.fresh.empty());
    }
}

TEST_F(BookSceneTest, OnTheWidestScreenTheHalloweenSectionOpensAtThePagesEnd) {
    // 2560 x 1080: 3640.9 points across, so 200 points before the Halloween
    // section would leave 141 past the page's right edge.
    resetDirectorTo({2560, 1080}, {2048, 1536}, 1.0f);
    const float width = Director::shared().visibleSize().width;
    // A guard for the case itself: from 14200 only 3500 points of the page are left, and the
    // screen must be wider than that for the clamp to matter. World 3 then opens at 3640.9 - 17700
    // = -14059.1, while world 2 has room enough and keeps its usual start.
    ASSERT_GT(width, 17700 - 14200.0f);
    for (int world : {2, 3}) {
        SCOPED_TRACE(world);
        BookScene* scene = BookScene::create(world);
        ASSERT_NE(scene, nullptr);
        const float expected = world == 2 ? -7800.0f : width - 17700;
        EXPECT_FLOAT_EQ(scene->pageView()->innerPosition().x, expected);
    }
}

// At every screen width the page opens and scrolls to a new photo inside its
// own ends, so the first drag moves it rather than snapping it back.
TEST_F(BookSceneTest, ThePageStaysInsideItsEndsAtEveryScreenWidth) {
    const Size screens[] = {{1536, 2048}, {1024, 768}, {1920, 1080}, {2560, 1080}, {2400, 1080}};
    for (const Size& frame : screens) {
        for (int world : {1, 2, 3}) {
            // 0 stands for no new photo. The others lie at the far left, in the two later worlds
            // and at the far right, so both ends of the page are tried.
            for (int fresh : {0, 1, 25, 40, 44}) {
                SCOPED_TRACE(::testing::Message() << frame.width << "x" << frame.height << " world " << world
                                                  << " new " << fresh);
                resetDirectorTo(frame, {2048, 1536}, 1.0f);
                freshBook();
                if (fresh) solve(fresh);
                BookScene* scene = BookScene::create(world);
                ASSERT_NE(scene, nullptr);
                run(scene);
                frames(2);
                ScrollView* page = scene->pageView();
                const float width = Director::shared().visibleSize().width;
                EXPECT_FLOAT_EQ(page->innerContainerSize().width, 17700);
                const float x = page->innerPosition().x;
                EXPECT_LE(x, 0.0f);
                // The small allowance is for float rounding, as the position is near -17700 at
                // some widths.
                EXPECT_GE(x, width - 17700 - 0.01f);
                // A short drag right moves the page by as much, or to its left end.
                const Vec2 from{width / 2, 700};
                down(from);
                for (int step = 1; step <= 5; ++step) move({from.x + 20 * step, from.y});
                // Five steps of 20 points make a drag of 100. A page at -7800 must end at -7700,
                // and one at 0 cannot move. If the page had opened beyond an end, the first move
                // would pull it back and the sum would not come out.
                EXPECT_NEAR(page->innerPosition().x, std::min(0.0f, x + 100), 1.0f);
                // The finger is lifted so that the next case does not begin with a touch still
                // held.
                up({from.x + 100, from.y});
            }
        }
    }
}

TEST_F(BookSceneTest, BackgroundsCrossFadeAndTitlesSwitchWithTheScroll) {
    BookScene* scene = openBook(1);
    ASSERT_NE(scene, nullptr);
    // `s` is the distance scrolled from the left end. The three background values of a row add up
    // to 255, so one picture gives way exactly as the next one comes.
    struct Case {
        float s;
        int polar, african, halloween;
        int title;
    };
    // Section ends minus half a screen: 6976 and 13376.
    const Case cases[] = {
        {0, 255, 0, 0, 1},
        {6850, 255, 0, 0, 1},
        {6851, 255, 0, 0, 1},
        {6975, 128, 127, 0, 1},
        {6976, 127, 128, 0, 2},
        {7000, 103, 152, 0, 2},
        {7101, 0, 255, 0, 2},
        {7102, 0, 255, 0, 2},
        {13251, 0, 255, 0, 2},
        {13375, 0, 128, 127, 2},
        {13376, 0, 127, 128, 3},
        {13501, 0, 0, 255, 3},
        {15652, 0, 0, 255, 3},
    };
    // Each fade is 250 points wide around its boundary, from 6851 to 7101 and from 13251 to 13501.
    // At 7000 it is 149 points in: 255 x (1 - 149 / 250) is 103.02, so the polar picture has 103
    // and the African one the remaining 152. The title does not fade but changes at the boundary,
    // between 6975 and 6976.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        scene->pageView()->setInnerPosition({-c.s, 0});
        // The opacities follow the scroll when a frame runs, not when the position is set.
        frames(1);
        EXPECT_EQ(scene->backgroundForWorld(1)->opacity(), c.polar);
        EXPECT_EQ(scene->backgroundForWorld(2)->opacity(), c.african);
        EXPECT_EQ(scene->backgroundForWorld(3)->opacity(), c.halloween);
        for (int w = 1; w <= 3; ++w) EXPECT_EQ(scene->titleForWorld(w)->opacity(), w == c.title ? 255 : 0) << w;
        // A hidden ribbon's word is hidden with it.
        for (int w = 1; w <= 3; ++w) {
            if (Label* word = find<Label>(scene->titleForWorld(w))) {
                // displayedOpacity() includes what the label takes over from its ribbon. The
                // label's own opacity could stay at 255 and would not show that it is hidden.
                EXPECT_EQ(word->displayedOpacity(), scene->titleForWorld(w)->opacity()) << w;
            }
        }
    }
    // The tiled backgrounds cover the screen from the visible origin.
    Sprite* bg = scene->backgroundForWorld(2);
    EXPECT_EQ(bg->contentSize(), Size(2048, 2048));
    EXPECT_EQ(bg->anchorPoint(), Vec2(0, 0));
    EXPECT_EQ(scene->titleForWorld(1)->position(), Vec2(1024, 1536));
}

TEST_F(BookSceneTest, BackKeyAndCloseButtonReturnToTheMapThatOpenedTheBook) {
    AppShell shell;
    struct Case {
        int world;
        const char* map;
    };
    const Case cases[] = {{1, "GameScenePolar"}, {2, "GameSceneAfrican"}, {3, "GameSceneHalloween"}};
    for (bool closeButton : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.map << (closeButton ? " by the close button" : " by the back key"));
            // Each round starts with a reset Director, so the fade of the round before cannot pass
            // for the one under test.
            resetDirector();
            BookScene* scene = openBook(c.world);
            ASSERT_NE(scene, nullptr);
            frames(1);
            if (closeButton) {
                MenuItem* close = nullptr;
                // The menu has other items too, and the close button is known only by its place in
                // the left half of the 2048 points.
                for (Node* n : scene->menuNode()->children())
                    if (auto* item = dynamic_cast<MenuItemImage*>(n); item && item->position().x < 1024) close = item;
                ASSERT_NE(close, nullptr);
                tap(centreOf(close));
                advance(0.25);  // the press feedback, then the fade
            } else {
                backKey();
            }
            EXPECT_TRUE(Director::shared().isInTransition());
            advance(1.5);
            EXPECT_TRUE(showsMap(c.map));
        }
    }
    // Other keys do nothing.
    resetDirector();
    BookScene* scene = openBook(2);
    ASSERT_NE(scene, nullptr);
    Director::shared().keyReleased(KeyCode::Enter);
    frames(1);
    EXPECT_FALSE(Director::shared().isInTransition());
}

// Both ways back are used in one visit, in both orders, with the second coming during the first
// one's press feedback, after it or in its fade. Only one may change the scene.
TEST_F(BookSceneTest, TheCloseButtonAndTheBackKeyTogetherGoBackOnce) {
    AppShell shell;
    struct Case {
        const char* what;
        double closeAt;  // seconds from the start; negative: not pressed
        double backAt;
    };
    const Case cases[] = {
        {"the back key while the close button dips", 0.0, 0.1},
        {"the back key once the close button has acted", 0.0, 0.25},
        {"the close button after the back key", 0.1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetDirector();
        BookScene* scene = openBook(1);
        ASSERT_NE(scene, nullptr);
        frames(1);
        MenuItem* close = nullptr;
        for (Node* n : scene->menuNode()->children())
            if (auto* item = dynamic_cast<MenuItemImage*>(n); item && item->position().x < 1024) close = item;
        ASSERT_NE(close, nullptr);
        // The place is read before anything is pressed, so the second action does not depend on
        // the button's state while it dips or fades.
        const Vec2 at = centreOf(close);
        const double start = now();
        const bool closeFirst = c.closeAt <= c.backAt;
        auto act = [&](bool closeNow) {
            if (closeNow) {
                tap(at);
            } else {
                backKey();
            }
        };
        act(closeFirst);
        // The first action may itself take some time, so only what is left until the second one's
        // moment is waited for.
        advance(std::max(c.closeAt, c.backAt) - (now() - start));
        act(!closeFirst);
        // One fade of a second, then the map stays: a second way back would
        // fade the map out again.
        advance(1.5);
        EXPECT_TRUE(showsMap("GameScenePolar"));
        // The map is checked again half a second later, because a second change of scene could
        // begin only after the first had ended.
        advance(0.5);
        EXPECT_TRUE(showsMap("GameScenePolar"));
    }
}

TEST_F(BookSceneTest, RibbonsNameTheWorldsInTheRunsLanguage) {
    for (const std::string& code : Language::available()) {
        SCOPED_TRACE(code);
        // The language is set before the book is opened, since the ribbons get their words when
        // the scene is built.
        ScopedLanguage language(code);
        BookScene* scene = openBook(1);
        ASSERT_NE(scene, nullptr);
        for (int w = 1; w <= 3; ++w) {
            Label* word = find<Label>(scene->titleForWorld(w));
            ASSERT_NE(word, nullptr) << w;
            // The expected word is looked up by its code and not through the current language, so
            // a book that ignored the setting would fail here.
            EXPECT_EQ(word->string(), ChildWords::of(code).worldName(w));
        }
    }
}

}  // namespace
