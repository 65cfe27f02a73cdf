#pragma once

#include <string>

#include "engine/core/Value.h"

// Pieces shared by the property-list files; not for use outside them.
namespace engine::PropertyList {

// What a lenient read had to leave out.
struct Damage {
    int dropped = 0;
    std::string first;
    void note(const std::string& what);
    std::string describe() const;
};

// A key as it may appear in the log: short, and no control or foreign bytes.
std::string printableKey(const std::string& key);

// Entry by entry through a text that is not well-formed XML: each key with
// the value after it is read on its own, so a cut or a stretch of garbage
// costs only the entries it touches.
void salvageEntries(const std::string& xml, ValueMap& out, Damage& damage);

}  // namespace engine::PropertyList
