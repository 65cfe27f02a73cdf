#include "engine/core/Value.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
const Value::Vector kEmptyVector;
const Value::Map kEmptyMap;

std::string formatReal(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}
}  // namespace

bool Value::asBool() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(data_);
    case Type::Int: return std::get<int>(data_) != 0;
    case Type::Float: return std::get<float>(data_) != 0.0f;
    case Type::Double: return std::get<double>(data_) != 0.0;
    case Type::String: {
        const auto& s = std::get<std::string>(data_);
        return s == "true" || s == "yes" || (!s.empty() && std::atoi(s.c_str()) != 0);
    }
    default: return false;
    }
}

int Value::asInt() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(data_) ? 1 : 0;
    case Type::Int: return std::get<int>(data_);
    case Type::Float: return static_cast<int>(std::get<float>(data_));
    case Type::Double: return static_cast<int>(std::get<double>(data_));
    case Type::String: return std::atoi(std::get<std::string>(data_).c_str());
    default: return 0;
    }
}

double Value::asDouble() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(data_) ? 1.0 : 0.0;
    case Type::Int: return std::get<int>(data_);
    case Type::Float: return std::get<float>(data_);
    case Type::Double: return std::get<double>(data_);
    case Type::String: return std::atof(std::get<std::string>(data_).c_str());
    default: return 0.0;
    }
}

std::string Value::asString() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
    case Type::Int: return std::to_string(std::get<int>(data_));
    case Type::Float: return formatReal(std::get<float>(data_));
    case Type::Double: return formatReal(std::get<double>(data_));
    case Type::String: return std::get<std::string>(data_);
    default: return {};
    }
}

const Value::Vector& Value::asVector() const {
    return type() == Type::Vector ? std::get<Vector>(data_) : kEmptyVector;
}

const Value::Map& Value::asMap() const {
    return type() == Type::Map ? std::get<Map>(data_) : kEmptyMap;
}

Value::Vector& Value::asVector() {
    if (type() != Type::Vector) data_ = Vector{};
    return std::get<Vector>(data_);
}

Value::Map& Value::asMap() {
    if (type() != Type::Map) data_ = Map{};
    return std::get<Map>(data_);
}

}  // namespace engine
