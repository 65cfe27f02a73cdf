#pragma once

#include <string>

#include "common/WorldInfo.h"
#include "engine/core/Value.h"

// The photo book: which of the 44 photos are unlocked and whether one was
// unlocked since the book was last opened ("book.xml"), and the book as the
// photo book scene last showed it ("bookInit.xml"). Nothing is kept in memory.
class BookProgressInfo {
public:
    static constexpr int kPhotoCount = WorldInfo::kAnimalCount;

    static BookProgressInfo* getInstance();

    std::string getBookPath() const;
    std::string getBookInitPath() const;
    engine::ValueMap getBook() const;
    engine::ValueMap getBookInit() const;

    // Both files get every key "1"-"44" and "new"; existing values are kept.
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
};
