#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A loosely typed value: what property lists and user defaults hold.
// Reading a value as another kind converts where that makes sense
// (int <-> double <-> string <-> bool) and gives 0 / "" / false otherwise.
// Numbers past int's range read as INT_MAX or INT_MIN, NaN as 0; doubles
// past float's range read as float infinity.
class Value {
public:
    using Vector = std::vector<Value>;
    using Map = std::map<std::string, Value>;
    enum class Type { Null, Bool, Int, Float, Double, String, Vector, Map };

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(Vector v) : data_(std::move(v)) {}
    Value(Map v) : data_(std::move(v)) {}

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const { return type() == Type::Int || type() == Type::Float || type() == Type::Double; }

    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    // The vector / map held, or an empty one for other kinds.
    const Vector& asVector() const;
    const Map& asMap() const;
    Vector& asVector();  // converts this value to an empty vector first when it holds another kind
    Map& asMap();        // likewise for a map

    bool operator==(const Value& other) const { return data_ == other.data_; }

private:
    std::variant<std::monostate, bool, int, float, double, std::string, Vector, Map> data_;
};

using ValueMap = Value::Map;
using ValueVector = Value::Vector;

}  // namespace engine
