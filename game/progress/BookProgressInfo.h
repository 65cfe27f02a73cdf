#pragma once

#include <optional>
#include <string>

#include "common/WorldInfo.h"
#include "engine/core/Value.h"
#include "engine/resources/StoredPropertyList.h"

// The photo book: which of the 44 photos are unlocked and whether one was
// unlocked since the book was last opened ("book.xml"), and the book as the
// photo book scene last showed it ("bookInit.xml"). Kept in memory and
// written through, with the care of engine::StoredPropertyList.
class BookProgressInfo {
public:
    static constexpr int kPhotoCount = WorldInfo::kAnimalCount;

    static BookProgressInfo* getInstance();

    std::string getBookPath() const;
    std::string getBookInitPath() const;
    engine::ValueMap getBook() const;
    engine::ValueMap getBookInit() const;

    // Both files get every key "1"-"44" and "new"; existing flags are kept,
    // anything else there is repaired. A done level whose photo is still
    // locked (a stop between the level and the book) gets it, as new.
    void setupBook();
    // A missing or damaged entry reads as false (locked).
    bool getPhotoState(int id) const;
    // Rewrites the book only when the photo was still locked.
    void unlockPhoto(int id);
    void setNew(bool flag);
    bool getNewState() const;
    // What the snapshot says the book showed for the photo; false when missing.
    bool getShownPhotoState(int id) const;
    // The book as it is now becomes the snapshot.
    void saveShownState();

private:
    BookProgressInfo() = default;
    engine::StoredPropertyList& bookFile() const;
    engine::StoredPropertyList& shownFile() const;

    mutable std::optional<engine::StoredPropertyList> book_;
    mutable std::optional<engine::StoredPropertyList> shown_;
};
