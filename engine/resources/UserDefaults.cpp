#include "engine/resources/UserDefaults.h"

#include "engine/resources/FileUtils.h"
#include "engine/resources/PropertyList.h"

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
            loaded_ = false;  // a new folder: its own file
        }
    }
    return path_;
}

void UserDefaults::load() {
    filePath();
    if (loaded_) return;
    values_ = PropertyList::readValueMap(path_);
    loaded_ = true;
}

bool UserDefaults::save() { return PropertyList::writeValueMap(values_, path_); }

bool UserDefaults::boolForKey(const std::string& key, bool defaultValue) {
    load();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asBool();
}

std::string UserDefaults::stringForKey(const std::string& key, const std::string& defaultValue) {
    load();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asString();
}

bool UserDefaults::setBoolForKey(const std::string& key, bool value) {
    load();
    values_[key] = value;
    return save();
}

bool UserDefaults::setStringForKey(const std::string& key, const std::string& value) {
    load();
    values_[key] = value;
    return save();
}

}  // namespace engine
