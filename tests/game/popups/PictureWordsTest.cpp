// The words the game writes over the children's pictures stay inside the room
// each picture keeps for them, in every language, and the pictures that show
// them show the words of the run's language.
#include <gtest/gtest.h>

#include "../../../tools/assetgen/PictureSizes.h"
#include "GateTestSupport.h"
#include "common/ChildWords.h"
#include "common/Language.h"
#include "common/PictureWords.h"
#include "common/WorldInfo.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "popups/CongratsPopup.h"
#include "popups/MoreGames.h"
#include "popups/ResultPopup.h"
#include "tests/support/ScopedLanguage.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

// Each kind of words and a picture it is written on (the generator's size key and a name to load).
struct Placed {
    // Compared by address with the entries of PictureWords::all(), so a row must point at the
    // shared object itself and not at a copy.
    const PictureWords* words;
    const char* sizeKey;
    const char* picture;
};
// A kind needs its own row even when it shares a picture with another, as the first two lines on
// world/congrats do, because each has a room of its own. The night row measures the same sort of
// line on the Halloween picture.
const Placed kPlaced[] = {
    {&PictureWords::kLoading, "ui/loading", "polar/ui/loading.png"},
    {&PictureWords::kHooray, "world/congrats", "polar/ui/congrats.png"},
    {&PictureWords::kFoundEveryAnimal, "world/congrats", "polar/ui/congrats.png"},
    {&PictureWords::kFoundEveryAnimalAtNight, "world/congrats", "halloween/ui/congrats.png"},
    {&PictureWords::kWellDone, "ui/congrats.png", "ui/congrats.png"},
    {&PictureWords::kLogoTitle, "games/logo", "games/ny-logo.png"},
    {&PictureWords::kBookTitle, "ui/book/title", "ui/book/bundle-polar-name.png"},
};

// Looks at direct children only and keeps their order. The tests below rely on that order: on the
// congratulations box the first label is the hooray and the second the line under the animals.
std::vector<Label*> labelsOn(Node* node) {
    std::vector<Label*> out;
    for (Node* child : node->children())
        if (auto* label = dynamic_cast<Label*>(child)) out.push_back(label);
    return out;
}

class PictureWordsTest : public GateTest {
protected:
    void SetUp() override {
        GateTest::SetUp();
        for (const Placed& p : kPlaced) {
            const assetgen::PictureSize s = assetgen::pictureSize(p.sizeKey);
            // A size of 1400 from the generator becomes a picture of 700 pixels, which the game
            // again measures as 1400 points. Rows that name the same picture also share its size
            // key, so writing it twice gives the same result.
            picture(p.picture, s.width / 2, s.height / 2);  // points are twice the pixels here
        }
        // These two are not in the table above, so their sizes are set by hand.
        picture("african/ui/congrats.png", 700, 500);
        picture("ui/s1.png", 50, 50);
        // The bubble as big as the game's, for the room it leaves the congratulations' words.
        const assetgen::PictureSize bubble = assetgen::pictureSize("moregames/bubble.png");
        picture("moregames/bubble.png", bubble.width / 2, bubble.height / 2);
        ASSERT_TRUE(haveFont) << "the game's font is needed for the words";
    }
};

TEST_F(PictureWordsTest, EveryLineFitsItsRoomInEveryLanguage) {
    // A kind of words added without a row in kPlaced fails here by name and does not slip through
    // unmeasured.
    for (const PictureWords* kind : PictureWords::all())
        EXPECT_TRUE(std::any_of(std::begin(kPlaced), std::end(kPlaced), [&](const Placed& p) { return p.words == kind; }))
            << kind->name << " has no picture in this test";
    for (const Placed& p : kPlaced) {
        for (const std::string& code : Language::available()) {
            for (const std::string& text : p.words->lines(ChildWords::of(code))) {
                SCOPED_TRACE(std::string(p.words->name) + " in " + code + ": " + text);
                // A fresh picture for each text, so a label written in an earlier pass is not left
                // on it.
                Sprite* picture = Sprite::create(p.picture);
                ASSERT_NE(picture, nullptr);
                // The sprite has no parent in this test; this reference keeps it for the measuring
                // and lets it go at the end of the pass.
                RefPtr<Sprite> keep(picture);
                const Size size = picture->contentSize();
                Label* line = p.words->write(*picture, text);
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(line->string(), text);
                const Rect r = line->boundingBox();
                const WordRoom& room = p.words->room;
                EXPECT_GT(r.size.width, 0);
                // The room is given in fractions of the picture. If left() were 0.2 on a picture
                // 1000 points wide, the line could start at 200, or at 199.5 with the half point
                // allowed for rounding.
                EXPECT_GE(r.minX(), size.width * room.left() - 0.5f);
                EXPECT_LE(r.maxX(), size.width * room.right() + 0.5f);
                EXPECT_GE(r.minY(), size.height * room.bottom() - 0.5f);
                EXPECT_LE(r.maxY(), size.height * room.top() + 0.5f);
                // Repeated against the picture itself without slack: where a room reaches right to
                // the edge, the checks above would let a line stick out by half a point.
                EXPECT_GE(r.minX(), 0);
                EXPECT_LE(r.maxX(), size.width);
                EXPECT_GE(r.minY(), 0);
                EXPECT_LE(r.maxY(), size.height);
            }
        }
    }
}

TEST_F(PictureWordsTest, PopupsShowTheWordsOfTheRunsLanguage) {
    for (const std::string& code : Language::available()) {
        SCOPED_TRACE(code);
        ScopedLanguage language(code);
        const ChildWords& words = ChildWords::of(code);
        // The Halloween picture has a room of its own for the second line, but the text is
        // expected to be the same in both worlds.
        for (int world : {WorldInfo::kPolar, WorldInfo::kHalloween}) {
            CongratsPopup* congrats = CongratsPopup::create(world);
            ASSERT_NE(congrats, nullptr);
            scene->addChild(congrats, 10001);
            std::vector<std::string> shown;
            for (Label* l : labelsOn(congrats->boxNode())) shown.push_back(l->string());
            // Compares the whole list, so a missing, extra or swapped line fails as well as a
            // wrong text.
            EXPECT_EQ(shown, (std::vector<std::string>{words.hooray, words.foundEveryAnimal})) << world;
            congrats->removeFromParent();
        }
        ResultPopup* result = ResultPopup::create(3);
        ASSERT_NE(result, nullptr);
        scene->addChild(result, 10001);
        const std::vector<Label*> title = labelsOn(result->boxNode());
        // Fatal, because the next line reads the first element and an empty list has none.
        ASSERT_EQ(title.size(), 1u);
        EXPECT_EQ(title[0]->string(), words.wellDone);
        result->removeFromParent();
    }
}

// The line under the animals stays clear of the more-games bubble over the
// box's corner, on every screen shape and in every language.
TEST_F(PictureWordsTest, CongratulationsLineClearOfTheBubble) {
    // From a very wide screen (2560 x 1080) to one twice as high as it is wide (600 x 1200), since
    // the shape can change where the bubble lies relative to the box.
    for (const Size frame : {Size{1024, 768}, Size{2560, 1080}, Size{768, 1024}, Size{600, 1200}}) {
        resetDirectorTo(frame, {2048, 1536}, 0.5f);
        // The director has just been reset for the new screen, so the popups below need a newly
        // run scene; the fixture's pointer is moved to it.
        scene = run(Layer::create());
        frames(1);
        for (const std::string& code : Language::available()) {
            SCOPED_TRACE(std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)) + " " + code);
            ScopedLanguage language(code);
            CongratsPopup* congrats = CongratsPopup::create(WorldInfo::kPolar);
            ASSERT_NE(congrats, nullptr);
            scene->addChild(congrats, 10001);
            // The corners are compared in world space, where a box that is still growing would
            // give other positions than the open one.
            advance(0.4);
            const std::vector<Label*> lines = labelsOn(congrats->boxNode());
            ASSERT_EQ(lines.size(), 2u);
            ASSERT_NE(congrats->moreGames(), nullptr);
            const Rect r = lines[1]->boundingBox();
            // The line's lower right corner, the point nearest to a bubble that sits over the
            // box's lower right corner.
            const Vec2 end = congrats->boxNode()->convertToWorldSpace({r.maxX(), r.minY()});
            const Rect bubble = congrats->moreGames()->getOverallFrame();
            // The bubble's upper left corner. Its frame is turned to world space through the
            // popup, while the line's goes through the box, so that the two can be compared.
            const Vec2 corner = congrats->convertToWorldSpace({bubble.minX(), bubble.maxY()});
            // With y pointing up, one of the two is enough: the line ends left of the bubble or
            // lies wholly above it. A line ending at x 1500 is clear of a bubble starting at x
            // 1600 even when it is lower than the bubble's top.
            EXPECT_TRUE(end.x < corner.x || end.y > corner.y) << "line ends at " << end.x << ", bubble from " << corner.x;
            congrats->removeFromParent();
        }
    }
}

}  // namespace
