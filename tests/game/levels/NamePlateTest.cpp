/*
 * Lays out the name plate for each animal name in each available language and measures that the
 * name and its icon fit between the mascot's side and the next button. It uses the built pictures
 * instead of generated ones, since the real widths are what is being tested. The plate is never
 * put on a stage; only the boxes of its children are compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "animals/AnimalInfo.h"
#include "common/Language.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "levels/LevelFinale.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/ScopedLanguage.h"

using namespace engine;

namespace {

// The game's own plate, sound icon and font at full size.
class NamePlateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops with a hint when the pictures have not been built, before the checks can fail for
        // a less obvious reason.
        ASSERT_TRUE(std::filesystem::exists(std::string(VOVAVA_TEST_ASSETS_DIR) + "/ipadhd/" + LevelFinale::kNamePlate))
            << "the generated pictures are needed: build the assets target";
        FileUtils& files = FileUtils::shared();
        files.setAssetsRoot(VOVAVA_TEST_ASSETS_DIR);
        files.setSearchPaths({"ipadhd"});
        resetDirectorTo({2048, 1536});
    }
    void TearDown() override { clearDirector(); }

    static Label* name(Node* plate) {
        for (Node* n : plate->children())
            if (auto* found = dynamic_cast<Label*>(n)) return found;
        return nullptr;
    }
    // Matches the file name as well as the type, so another sprite on the plate is not taken for
    // the icon.
    static Sprite* icon(Node* plate) {
        for (Node* n : plate->children())
            if (auto* found = dynamic_cast<Sprite*>(n); found && found->fileName() == LevelFinale::kSoundIcon)
                return found;
        return nullptr;
    }
};

TEST_F(NamePlateTest, EveryNameInEveryLanguageFitsBesideTheIcon) {
    for (const std::string& language : Language::available()) {
        ScopedLanguage speaking(language);
        for (int id = 1; id <= 44; ++id) {
            SCOPED_TRACE(language + " " + AnimalInfo::getAnimalName(id));
            MenuItemImage* plate = LevelFinale::namePlate(AnimalInfo::getAnimalName(id), nullptr, 1024, 0);
            ASSERT_NE(plate, nullptr);
            // The class name is needed: the new variable `name` already hides the helper at this
            // point.
            const Label* name = NamePlateTest::name(plate);
            const Sprite* icon = NamePlateTest::icon(plate);
            ASSERT_NE(name, nullptr);
            ASSERT_NE(icon, nullptr);
            const float width = plate->contentSize().width;
            // Clear of the next button at the right end (it stands 100 points
            // in from it) and as clear of the mascot at the left, the two still
            // centred together.
            Sprite* next = Sprite::create(LevelFinale::kNextButton);
            ASSERT_NE(next, nullptr);
            // With a button 150 wide, for example, 250 points stay free at both ends.
            const float clear = 100 + next->contentSize().width;
            EXPECT_GE(icon->boundingBox().minX(), clear - 0.5f);
            EXPECT_LE(name->boundingBox().maxX(), width - clear + 0.5f);
            // Equal margins left and right mean that the pair is centred.
            EXPECT_NEAR(icon->boundingBox().minX(), width - name->boundingBox().maxX(), 1.0f);
            EXPECT_LT(icon->boundingBox().maxX(), name->boundingBox().minX());
            // Short names keep the game's size.
            if (AnimalInfo::getAnimalName(id).size() <= 6) {
                // size() counts bytes, so names with multi-byte letters reach the limit of 6 with
                // fewer letters.
                EXPECT_FLOAT_EQ(name->scale(), 1.0f);
            }
        }
    }
}

}  // namespace
