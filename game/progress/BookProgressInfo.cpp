#include "progress/BookProgressInfo.h"

#include "common/Defaults.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PropertyList.h"

using engine::Value;
using engine::ValueMap;

namespace {
const char* const kNewKey = "new";

bool flagOf(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    // Only a real boolean counts: anything else is treated as never unlocked.
    return it != map.end() && it->second.type() == Value::Type::Bool && it->second.asBool();
}

// The game carries on after a failed write; the atomic writer keeps the old file intact.
void save(const ValueMap& map, const std::string& path) { (void)engine::PropertyList::writeValueMap(map, path); }
}  // namespace

BookProgressInfo* BookProgressInfo::getInstance() {
    static BookProgressInfo instance;
    return &instance;
}

std::string BookProgressInfo::getBookPath() const { return engine::FileUtils::shared().writablePath() + "book.xml"; }

std::string BookProgressInfo::getBookInitPath() const {
    return engine::FileUtils::shared().writablePath() + "bookInit.xml";
}

ValueMap BookProgressInfo::getBook() const { return engine::PropertyList::readValueMap(getBookPath()); }

ValueMap BookProgressInfo::getBookInit() const { return engine::PropertyList::readValueMap(getBookInitPath()); }

void BookProgressInfo::setupBook() {
    ValueMap book = getBook();
    ValueMap shown = getBookInit();
    for (ValueMap* map : {&book, &shown}) {
        for (int id = 1; id <= kPhotoCount; ++id) map->emplace(Defaults::convert_to_string(id), Value(false));
        map->emplace(kNewKey, Value(false));
    }
    save(book, getBookPath());
    save(shown, getBookInitPath());
}

bool BookProgressInfo::getPhotoState(int id) const { return flagOf(getBook(), Defaults::convert_to_string(id)); }

void BookProgressInfo::unlockPhoto(int id) {
    if (id < 1 || id > kPhotoCount) return;  // no such photo
    ValueMap book = getBook();
    std::string key = Defaults::convert_to_string(id);
    if (flagOf(book, key)) return;
    book[key] = Value(true);
    save(book, getBookPath());
}

void BookProgressInfo::setNew(bool flag) {
    ValueMap book = getBook();
    book[kNewKey] = Value(flag);
    save(book, getBookPath());
}

bool BookProgressInfo::getNewState() const { return flagOf(getBook(), kNewKey); }

bool BookProgressInfo::getShownPhotoState(int id) const {
    return flagOf(getBookInit(), Defaults::convert_to_string(id));
}

void BookProgressInfo::saveShownState() { save(getBook(), getBookInitPath()); }
