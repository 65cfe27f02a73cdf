#include <gtest/gtest.h>

#include "worlds/DoneAnimalScale.h"

// The whole table: a value shifted by one row would put every later animal at
// its neighbour's size.
TEST(DoneAnimalScale, EveryAnimalHasItsOwnScale) {
    const float expected[45] = {
        1.0f,  // unused
        0.37f, 0.6f, 0.55f, 0.45f, 0.4f, 0.4f, 0.44f, 0.3f, 0.5f, 0.45f,
        0.25f, 0.25f, 0.4f, 0.22f, 0.6f, 0.45f, 0.3f, 0.6f, 0.6f, 0.75f,
        0.4f, 0.33f, 0.6f, 0.27f, 0.4f, 0.34f, 0.42f, 0.3f, 0.4f, 0.36f,
        0.54f, 0.4f, 0.42f, 0.35f, 0.44f, 0.52f,
        0.5f, 0.33f, 0.45f, 0.4f, 0.32f, 0.3f, 0.4f, 0.52f,
    };
    for (int id = 1; id <= 44; ++id) EXPECT_FLOAT_EQ(DoneAnimalScale::forAnimal(id), expected[id]) << "id " << id;
}

TEST(DoneAnimalScale, IdsOutsideTheGameKeepTheirSize) {
    for (int id : {0, -1, 45, 1000}) EXPECT_FLOAT_EQ(DoneAnimalScale::forAnimal(id), 1.0f) << "id " << id;
}
