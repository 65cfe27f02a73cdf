#include <gtest/gtest.h>

#include "common/WorldInfo.h"

namespace {

// Every animal id belongs to exactly one world, and its level there leads back to it.
TEST(WorldInfo, EveryAnimalIdHasOneWorldAndALevelThatLeadsBack) {
    struct Case {
        int animalId;
        int world;  // 0: none
        int level;
    };
    const Case cases[] = {
        {0, 0, 0},                       //
        {1, WorldInfo::kPolar, 1},       {20, WorldInfo::kPolar, 20},     //
        {21, WorldInfo::kSavannah, 1},   {36, WorldInfo::kSavannah, 16},  //
        {37, WorldInfo::kHalloween, 1},  {44, WorldInfo::kHalloween, 8},  //
        {45, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animalId);
        const WorldInfo* world = WorldInfo::ofAnimal(c.animalId);
        if (c.world == 0) {
            EXPECT_EQ(world, nullptr);
            continue;
        }
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->id, c.world);
        EXPECT_EQ(world->levelOf(c.animalId), c.level);
        EXPECT_EQ(world->animalId(c.level), c.animalId);
    }
}

TEST(WorldInfo, FindsTheThreeWorldsByIdAndNoOther) {
    for (const WorldInfo& world : WorldInfo::all()) EXPECT_EQ(WorldInfo::find(world.id), &world);
    EXPECT_EQ(WorldInfo::find(0), nullptr);
    EXPECT_EQ(WorldInfo::find(4), nullptr);
    ASSERT_NE(WorldInfo::find(WorldInfo::kSavannah), nullptr);
    // The savannah's files and keys keep their old name.
    EXPECT_EQ(WorldInfo::find(WorldInfo::kSavannah)->folder(), "african/");
}

}  // namespace
