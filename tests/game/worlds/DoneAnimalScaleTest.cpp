#include <gtest/gtest.h>

#include "worlds/DoneAnimalScale.h"

// What each animal's scale does on screen is tested with the book and the maps.
TEST(DoneAnimalScale, IdsOutsideTheGameKeepTheirSize) {
    for (int id : {0, -1, 45, 1000}) EXPECT_FLOAT_EQ(DoneAnimalScale::forAnimal(id), 1.0f) << "id " << id;
}
