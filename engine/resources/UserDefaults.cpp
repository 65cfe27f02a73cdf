/*
 * Reads and writes settings through a property list opened on first use. Lookups and sets both go
 * through file(), which first checks whether the writable folder has moved, and values whose write
 * failed stay in memory, where they take precedence over the stored ones.
 */
#include "engine/resources/UserDefaults.h"

#include "engine/resources/FileUtils.h"

namespace engine {

UserDefaults& UserDefaults::shared() {
    static UserDefaults instance = [] {
        UserDefaults d;
        d.followsWritablePath_ = true;
        return d;
    }();
    return instance;
}

UserDefaults::UserDefaults(std::string filePath) : path_(std::move(filePath)) {}

const std::string& UserDefaults::filePath() {
    if (followsWritablePath_) {
        std::string current = FileUtils::shared().writablePath() + "UserDefaults.xml";
        if (current != path_) {
            path_ = std::move(current);
            file_.reset();  // a new folder: its own file
            // Values that failed to save in the old folder are not carried into the new one.
            unsaved_.clear();
        }
    }
    return path_;
}

StoredPropertyList& UserDefaults::file() {
    // Called for its effect: it may drop file_, so it has to come before the test below.
    filePath();
    if (!file_) file_.emplace(path_);
    return *file_;
}

const Value* UserDefaults::find(const std::string& key) {
    // Fetched before unsaved_ is searched, because a folder change clears that map.
    const ValueMap& stored = file().map();
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return &it->second;
    auto it = stored.find(key);
    return it == stored.end() ? nullptr : &it->second;
}

bool UserDefaults::set(const std::string& key, Value value) {
    ValueMap values = file().map();
    unsaved_[key] = std::move(value);
    // The whole map is written each time, with earlier failures included: if setting a failed, a
    // later set of b writes both.
    for (const auto& [k, v] : unsaved_) values[k] = v;
    if (!file_->write(values)) return false;
    unsaved_.clear();
    return true;
}

bool UserDefaults::boolForKey(const std::string& key, bool defaultValue) {
    const Value* v = find(key);
    return v ? v->asBool() : defaultValue;
}

std::string UserDefaults::stringForKey(const std::string& key, const std::string& defaultValue) {
    const Value* v = find(key);
    return v ? v->asString() : defaultValue;
}

bool UserDefaults::setBoolForKey(const std::string& key, bool value) { return set(key, value); }

bool UserDefaults::setStringForKey(const std::string& key, const std::string& value) { return set(key, value); }

}  // namespace engine
