#include "engine/resources/StoredPropertyList.h"

#include <cerrno>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kTag = "resources";
using PropertyList::ReadStatus;
}  // namespace

StoredPropertyList::StoredPropertyList(std::string path, std::size_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

StoredPropertyList& StoredPropertyList::at(std::optional<StoredPropertyList>& slot, const std::string& path) {
    if (!slot || slot->path() != path) slot.emplace(path);
    return *slot;
}

const ValueMap& StoredPropertyList::map() {
    refresh();
    return map_;
}

ReadStatus StoredPropertyList::status() {
    refresh();
    return status_;
}

void StoredPropertyList::refresh() {
    if (!cleaned_) {
        cleaned_ = true;
        PropertyList::removeStaleTemporaries(path_);
    }
    // A stat per use instead of a parse per use: the file is read again only
    // when it is another file than the one read last.
    PropertyList::FileStamp now;
    if (known_ && PropertyList::stampOf(path_, now)) {
        if (now == stamp_) return;
    } else if (known_ && errno == ENOENT && status_ == ReadStatus::Missing) {
        return;
    }
    PropertyList::ReadResult r = PropertyList::read(path_, maxBytes_);
    // Said once per change, not at every use of a file that stays unreadable.
    const bool news = r.status != status_ || r.problem != problem_;
    if (news && (r.status == ReadStatus::Damaged || r.status == ReadStatus::Unreadable)) {
        logLine(kTag, std::string(PropertyList::statusName(r.status)) + " " + path_ + ": " + r.problem +
                          (r.status == ReadStatus::Damaged ? " (" + std::to_string(r.map.size()) + " entries kept)"
                                                           : " (left alone)"));
    }
    if (!(r.status == ReadStatus::Damaged && status_ == ReadStatus::Damaged && r.stamp == stamp_)) setAside_ = false;
    status_ = r.status;
    problem_ = r.problem;
    stamp_ = r.stamp;
    map_ = std::move(r.map);
    // An unreadable file is asked again next time: the failure may pass.
    known_ = status_ != ReadStatus::Unreadable;
}

bool StoredPropertyList::write(const ValueMap& map) {
    refresh();
    if (status_ == ReadStatus::Unreadable) {
        logLine(kTag, "not saving over " + path_ + ": it could not be read");
        return false;
    }
    if (status_ == ReadStatus::Damaged && !setAside_) {
        const std::string aside = PropertyList::setAside(path_);
        if (aside.empty()) {
            logLine(kTag, "not saving over damaged " + path_ + ": it could not be set aside");
            return false;
        }
        logLine(kTag, "damaged " + path_ + " kept as " + aside);
        setAside_ = true;
    }
    if (!PropertyList::writeValueMap(map, path_)) return false;
    if (!PropertyList::stampOf(path_, stamp_)) {
        known_ = false;  // gone again at once: read it afresh next time
        return true;
    }
    status_ = ReadStatus::Ok;
    problem_.clear();
    map_ = PropertyList::asStored(map);
    known_ = true;
    setAside_ = false;
    return true;
}

}  // namespace engine
