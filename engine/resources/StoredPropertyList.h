#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Value.h"
#include "engine/resources/PropertyList.h"

namespace engine {

// A property-list file a program keeps what it saves in: read once, kept in
// memory, written through on every change. The file stays the truth: when it
// changes behind the program's back (another program, a test), the next use
// reads it again. Damage costs what is damaged and never a good file:
// - a missing file is an empty map (a first run);
// - a damaged one gives the entries that can still be read, and is set aside
//   as "<name>.damaged-<time>" before it is first written over;
// - one that exists but cannot be read (an I/O error, not a file) gives an
//   empty map, and writes are refused until it reads again, so a passing
//   failure never turns what was saved into a first run.
// Temporary files of saves cut short are removed on first use. Main thread only.
class StoredPropertyList {
public:
    explicit StoredPropertyList(std::string path, std::size_t maxBytes = PropertyList::kMaxFileBytes);
    // The list kept in `slot` for `path`, made afresh when the path has
    // changed (another writable folder).
    static StoredPropertyList& at(std::optional<StoredPropertyList>& slot, const std::string& path);

    const std::string& path() const { return path_; }
    const ValueMap& map();
    PropertyList::ReadStatus status();
    // False when the file was left as it was (unreadable, could not be set
    // aside, or the save failed); the reason is logged.
    bool write(const ValueMap& map);

private:
    void refresh();

    std::string path_;
    std::size_t maxBytes_;
    bool cleaned_ = false;
    bool known_ = false;  // map_ and status_ describe the file with stamp_
    PropertyList::ReadStatus status_ = PropertyList::ReadStatus::Missing;
    std::string problem_;
    PropertyList::FileStamp stamp_;
    ValueMap map_;
    bool setAside_ = false;  // the damaged file with stamp_ is kept already
};

}  // namespace engine
