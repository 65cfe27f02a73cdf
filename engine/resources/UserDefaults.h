#pragma once

#include <optional>
#include <string>

#include "engine/core/Value.h"
#include "engine/resources/StoredPropertyList.h"

namespace engine {

// Small persistent settings by key, kept as the property list
// "UserDefaults.xml" in the writable folder and rewritten atomically at each
// set, with the care of a stored property list (a damaged file keeps what it
// can, an unreadable one is never written over). Main thread only.
class UserDefaults {
public:
    // The store in FileUtils' writable folder (follows a change of that folder).
    static UserDefaults& shared();
    // A store on an explicit file.
    explicit UserDefaults(std::string filePath);

    bool boolForKey(const std::string& key, bool defaultValue = false);
    std::string stringForKey(const std::string& key, const std::string& defaultValue = {});
    // False when the file could not be written (the value is kept in memory
    // and saved with the next set that succeeds).
    bool setBoolForKey(const std::string& key, bool value);
    bool setStringForKey(const std::string& key, const std::string& value);

    const std::string& filePath();

private:
    UserDefaults() = default;
    StoredPropertyList& file();
    const Value* find(const std::string& key);
    bool set(const std::string& key, Value value);

    bool followsWritablePath_ = false;
    std::string path_;
    std::optional<StoredPropertyList> file_;
    ValueMap unsaved_;  // sets whose write failed
};

}  // namespace engine
