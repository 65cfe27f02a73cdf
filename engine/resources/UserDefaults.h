#pragma once

#include <string>

#include "engine/core/Value.h"

namespace engine {

// Small persistent settings by key, kept as the property list
// "UserDefaults.xml" in the writable folder and rewritten atomically at each set.
// Main thread only.
class UserDefaults {
public:
    // The store in FileUtils' writable folder (follows a change of that folder).
    static UserDefaults& shared();
    // A store on an explicit file.
    explicit UserDefaults(std::string filePath);

    bool boolForKey(const std::string& key, bool defaultValue = false);
    std::string stringForKey(const std::string& key, const std::string& defaultValue = {});
    // False when the file could not be written (the value is kept in memory).
    bool setBoolForKey(const std::string& key, bool value);
    bool setStringForKey(const std::string& key, const std::string& value);

    const std::string& filePath();

private:
    UserDefaults() = default;
    void load();
    bool save();

    bool followsWritablePath_ = false;
    bool loaded_ = false;
    std::string path_;
    ValueMap values_;
};

}  // namespace engine
