#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Value.h"

namespace engine {

// XML property lists (plist 1.0) with a dictionary at the root.
// Elements: dict/key, array, string, integer, real, true, false. Int values
// are written as `integer`, Float and Double as `real` (digits enough to read
// back the same number); Null values are left out, and so is every entry
// whose key or text is not valid UTF-8 XML text.
namespace PropertyList {

// What reading a file found.
enum class ReadStatus {
    Ok,          // the whole file
    Missing,     // no such file: an empty map, as on a first run
    Damaged,     // there, but broken (malformed, cut short, too big, bad entries):
                 // the entries that could still be read
    Unreadable,  // there, but it could not be read (an I/O error, not a file):
                 // an empty map, and the file must be left alone
};
const char* statusName(ReadStatus status);

// Which version of a file was read: a save replaces the file, so any save
// (ours or another program's) gives a new stamp.
struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` now; false (errno set) when there is none.
bool stampOf(const std::string& path, FileStamp& out);

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    ValueMap map;
    std::string problem;  // what was wrong, for the log ("" when Ok or Missing)
    FileStamp stamp;      // of the file read (Ok, Damaged)
};

// Stored files are small; anything larger is not read at all and counts as damaged.
constexpr std::size_t kMaxFileBytes = 1 << 20;

ReadResult read(const std::string& path, std::size_t maxBytes = kMaxFileBytes);
// The map of read(): empty when the file is missing or unreadable.
ValueMap readValueMap(const std::string& path);

// Writes the whole file atomically: a temporary file in the same folder
// ("<name>.tmp-XXXXXX"), flushed to disk, then renamed over the old one. A
// crash leaves the old file or the new one. False when anything failed (the
// old file is then intact).
bool writeValueMap(const ValueMap& map, const std::string& path);

// Temporaries of `path` that a save cut short left behind; returns how many
// were removed. Only for files no other running program is saving.
int removeStaleTemporaries(const std::string& path);

// Keeps the file as it is now under "<name>.damaged-<UTC time>" (a hard link,
// or a copy where links are not possible); the name used, or "" on failure.
std::string setAside(const std::string& path);

// The map as a read of what writeValueMap(map) writes gives it back: no Null
// values or bad text, Float as Double.
ValueMap asStored(const ValueMap& map);

// The XML text of a map.
std::string toXml(const ValueMap& map);
// Strict: false, with `out` emptied, unless the whole text is a good property list.
bool parseXml(const std::string& xml, ValueMap& out);
// Lenient: every entry that can still be read from a damaged text (one bad
// entry costs that entry, a cut costs what follows it). True when nothing had
// to be dropped; `problem` then says what was.
bool salvageXml(const std::string& xml, ValueMap& out, std::string* problem = nullptr);

// Valid UTF-8 holding only characters that XML 1.0 allows.
bool isXmlText(const std::string& text);

}  // namespace PropertyList

}  // namespace engine
