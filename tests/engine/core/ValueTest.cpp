#include <gtest/gtest.h>

#include "engine/core/Value.h"

using namespace engine;

TEST(Value, ConvertsBetweenScalarKinds) {
    struct Case { Value v; bool b; int i; double d; std::string s; };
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
    EXPECT_TRUE(std::as_const(v).asVector().empty());
    v.asMap()["a"] = Value(1);
    EXPECT_EQ(v.type(), Value::Type::Map);
    EXPECT_EQ(v.asMap().at("a").asInt(), 1);

    ValueMap nested{{"list", ValueVector{Value(1), Value("x")}}, {"on", true}};
    Value copy(nested);
    EXPECT_EQ(copy, Value(nested));
    EXPECT_EQ(copy.asMap().at("list").asVector().at(1).asString(), "x");
}
