#pragma once

#include <string>

#include "engine/core/Value.h"

namespace engine {

// XML property lists (plist 1.0) with a dictionary at the root.
// Elements: dict/key, array, string, integer, real, true, false. Int values
// are written as `integer`, Float and Double as `real` (digits enough to read
// back the same number); Null values are left out.
namespace PropertyList {

// The file's dictionary; an empty map when the file is missing, unreadable or
// malformed in any way (never a part of a broken file).
ValueMap readValueMap(const std::string& path);

// Writes the whole file atomically: a temporary file in the same folder,
// flushed to disk, then renamed over the old one. A crash leaves the old file
// or the new one. False when anything failed (the old file is then intact).
bool writeValueMap(const ValueMap& map, const std::string& path);

// The XML text of a map, and its parse (false, with `out` emptied, when malformed).
std::string toXml(const ValueMap& map);
bool parseXml(const std::string& xml, ValueMap& out);

}  // namespace PropertyList

}  // namespace engine
