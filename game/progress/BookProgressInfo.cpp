#include "progress/BookProgressInfo.h"

#include "common/Defaults.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "progress/GameProgressInfo.h"

using engine::Value;
using engine::ValueMap;

namespace {
constexpr const char* kTag = "progress";
const char* const kNewKey = "new";

bool isFlag(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it != map.end() && it->second.type() == Value::Type::Bool;
}

bool flagOf(const ValueMap& map, const std::string& key) {
    // Only a real boolean counts: anything else is treated as never unlocked.
    return isFlag(map, key) && map.at(key).asBool();
}
}  // namespace

BookProgressInfo* BookProgressInfo::getInstance() {
    static BookProgressInfo instance;
    return &instance;
}

std::string BookProgressInfo::getBookPath() const { return engine::FileUtils::shared().writablePath() + "book.xml"; }

std::string BookProgressInfo::getBookInitPath() const {
    return engine::FileUtils::shared().writablePath() + "bookInit.xml";
}

engine::StoredPropertyList& BookProgressInfo::bookFile() const { return engine::StoredPropertyList::at(book_, getBookPath()); }

engine::StoredPropertyList& BookProgressInfo::shownFile() const {
    return engine::StoredPropertyList::at(shown_, getBookInitPath());
}

ValueMap BookProgressInfo::getBook() const { return bookFile().map(); }

ValueMap BookProgressInfo::getBookInit() const { return shownFile().map(); }

void BookProgressInfo::setupBook() {
    ValueMap book = getBook();
    ValueMap shown = getBookInit();
    for (ValueMap* map : {&book, &shown}) {
        // A value that is no flag is repaired like a missing one.
        for (int id = 1; id <= kPhotoCount; ++id) {
            const std::string key = Defaults::convert_to_string(id);
            if (!isFlag(*map, key)) (*map)[key] = Value(false);
        }
        if (!isFlag(*map, kNewKey)) (*map)[kNewKey] = Value(false);
    }
    // A level solved just before the game was stopped may have missed its
    // photo: every done level has one, and its reveal is still to come.
    GameProgressInfo* progress = GameProgressInfo::getSharedGameInfo(1);
    const int world = progress->worldId;
    for (int id = 1; id <= kPhotoCount; ++id) {
        const std::string key = Defaults::convert_to_string(id);
        if (!progress->isLevelIdDone(id) || flagOf(book, key)) continue;
        engine::logLine(kTag, "level " + key + " is done: its photo is unlocked");
        book[key] = Value(true);
        if (!flagOf(shown, key)) book[kNewKey] = Value(true);
    }
    progress->worldId = world;
    bookFile().write(book);
    shownFile().write(shown);
}

bool BookProgressInfo::getPhotoState(int id) const {
    return flagOf(bookFile().map(), Defaults::convert_to_string(id));
}

void BookProgressInfo::unlockPhoto(int id) {
    if (id < 1 || id > kPhotoCount) return;  // no such photo
    ValueMap book = getBook();
    std::string key = Defaults::convert_to_string(id);
    if (flagOf(book, key)) return;
    book[key] = Value(true);
    bookFile().write(book);
}

void BookProgressInfo::setNew(bool flag) {
    ValueMap book = getBook();
    book[kNewKey] = Value(flag);
    bookFile().write(book);
}

bool BookProgressInfo::getNewState() const { return flagOf(bookFile().map(), kNewKey); }

bool BookProgressInfo::getShownPhotoState(int id) const {
    return flagOf(shownFile().map(), Defaults::convert_to_string(id));
}

// The game carries on after a failed write: the store says why and keeps the old file.
void BookProgressInfo::saveShownState() { shownFile().write(getBook()); }
