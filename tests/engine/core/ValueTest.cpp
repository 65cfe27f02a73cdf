/*
 * Checks how a Value of one kind reads as another. Scalars and numeric text convert among
 * themselves, a scalar read as a container is empty, and numbers too large for the wanted type
 * stop at its limit or become infinity. Tables pair each stored value with the readings expected
 * of it, and the container test also covers writing and deep comparison.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/Value.h"

using namespace engine;

TEST(Value, ConvertsBetweenScalarKinds) {
    struct Case { Value v; bool b; int i; double d; std::string s; };
    // Text is read by its content: "42" gives 42, and "false" is false although it is not empty.
    // As an int, 2.5 loses its fraction, and any nonzero number such as -7 is true.
    const Case cases[] = {
        {Value(), false, 0, 0.0, ""},
        {Value(true), true, 1, 1.0, "true"},
        {Value(0), false, 0, 0.0, "0"},
        {Value(-7), true, -7, -7.0, "-7"},
        {Value(2.5), true, 2, 2.5, "2.5"},
        {Value("42"), true, 42, 42.0, "42"},
        {Value("false"), false, 0, 0.0, "false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.v.asBool(), c.b);
        EXPECT_EQ(c.v.asInt(), c.i);
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.d);
        EXPECT_EQ(c.v.asString(), c.s);
    }
}

TEST(Value, ContainersAreEmptyForOtherKindsAndBecomeContainersOnWrite) {
    Value v(3);
    EXPECT_TRUE(v.asMap().empty());
    // As v is not const, a plain call would pick the overload that may convert it; as_const picks
    // the one that only reads.
    EXPECT_TRUE(std::as_const(v).asVector().empty());
    v.asMap()["a"] = Value(1);
    EXPECT_EQ(v.type(), Value::Type::Map);
    EXPECT_EQ(v.asMap().at("a").asInt(), 1);

    ValueMap nested{{"list", ValueVector{Value(1), Value("x")}}, {"on", true}};
    Value copy(nested);
    // Equality goes by content, down through the nested map and vector.
    EXPECT_EQ(copy, Value(nested));
    EXPECT_EQ(copy.asMap().at("list").asVector().at(1).asString(), "x");
}

// Stored files may hold any number: reading one as an int or a float never
// goes through an undefined cast.
TEST(Value, NumbersPastTheRangeSaturate) {
    const double nan = std::nan("");
    struct Case { Value v; int i; float f; };
    // Ints are held to their range: 2147483647.9 gives INT_MAX, and -2147483648.0 is exactly
    // INT_MIN. A double such as 1e300 is past the float range too and reads as infinity. Text
    // gives its leading number, so "12abc" is 12.
    const Case cases[] = {
        {Value(5e9), INT_MAX, 5e9f},
        {Value(-5e9), INT_MIN, -5e9f},
        {Value(2147483647.9), INT_MAX, 2147483647.9f},
        {Value(-2147483648.0), INT_MIN, -2147483648.0f},
        {Value(1e300), INT_MAX, std::numeric_limits<float>::infinity()},
        {Value(-1e300), INT_MIN, -std::numeric_limits<float>::infinity()},
        {Value(std::numeric_limits<double>::infinity()), INT_MAX, std::numeric_limits<float>::infinity()},
        {Value(1e30f), INT_MAX, 1e30f},
        {Value("99999999999999999999"), INT_MAX, 1e20f},
        {Value("-99999999999"), INT_MIN, -99999999999.0f},
        {Value("12abc"), 12, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v.asString());
        EXPECT_EQ(c.v.asInt(), c.i);
        // The comparison allows a few units in the last place and takes equal infinities as equal.
        EXPECT_FLOAT_EQ(c.v.asFloat(), c.f);
    }
    // NaN has no nearest int and reads as 0; it stands outside the table because it never compares
    // equal.
    EXPECT_EQ(Value(nan).asInt(), 0);
    EXPECT_TRUE(std::isnan(Value(nan).asFloat()));
    // A number past the int range still counts as nonzero.
    EXPECT_TRUE(Value("99999999999").asBool());
}
