/*
 * Checks the photo book's two property lists: the live one, with a flag for each of 44 photos plus
 * "new", and the snapshot of what the book scene last showed. Tests plant or read the files
 * directly and call the singleton in between, so they see what is really stored. They cover
 * creating and filling up the files, unlocking, the "new" flag, and the order of calls from a
 * solved level to a visit to the book.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ProgressFiles.h"
#include "progress/BookProgressInfo.h"

namespace {

const char* const kBook = "book.xml";
const char* const kShown = "bookInit.xml";

BookProgressInfo* book() { return BookProgressInfo::getInstance(); }

// A plist boolean is an empty element, so the value is in its name and the text stays empty.
const PlistEntry kTrue{"true", ""};
const PlistEntry kFalse{"false", ""};

class BookProgress : public ::testing::Test {
protected:
    // gtest builds a fresh fixture for each test, so each has its own directory object.
    WritableDir dir;
};

TEST_F(BookProgress, FirstStartCreatesBothFilesWithFortyFiveFalseEntries) {
    book()->setupBook();
    for (const char* file : {kBook, kShown}) {
        SCOPED_TRACE(file);
        PlistEntries e;
        ASSERT_TRUE(readPlistText(dir.read(file), e)) << dir.read(file);
        // 44 photos and "new". The size is taken before the lookups below, because operator[]
        // would add a missing key and hide the gap.
        EXPECT_EQ(e.size(), 45u);
        for (int id = 1; id <= 44; ++id) EXPECT_EQ(e[std::to_string(id)], kFalse) << id;
        EXPECT_EQ(e["new"], kFalse);
    }
    EXPECT_EQ(book()->getBookPath(), dir.file(kBook));
    EXPECT_EQ(book()->getBookInitPath(), dir.file(kShown));
}

TEST_F(BookProgress, LaterStartsKeepTrueValuesAndOnlyAddMissingKeys) {
    dir.write(kBook, plist("<key>3</key><true/><key>44</key><true/><key>new</key><true/><key>5</key><false/>"));
    // The snapshot has its own contents here, so 3 must survive in it while 44, true only in the
    // book, isn't copied over.
    dir.write(kShown, plist("<key>3</key><true/>"));
    book()->setupBook();
    PlistEntries e = entriesOf(dir, kBook);
    EXPECT_EQ(e.size(), 45u);
    for (int id = 1; id <= 44; ++id) EXPECT_EQ(e[std::to_string(id)], id == 3 || id == 44 ? kTrue : kFalse) << id;
    EXPECT_EQ(e["new"], kTrue);
    PlistEntries shown = entriesOf(dir, kShown);
    EXPECT_EQ(shown.size(), 45u);
    EXPECT_EQ(shown["3"], kTrue);
    EXPECT_EQ(shown["4"], kFalse);
    EXPECT_TRUE(book()->getShownPhotoState(3));
    EXPECT_FALSE(book()->getShownPhotoState(4));
}

TEST_F(BookProgress, UnlockWritesOnlyALockedPhoto) {
    book()->setupBook();
    book()->unlockPhoto(7);
    EXPECT_TRUE(book()->getPhotoState(7));
    EXPECT_FALSE(book()->getPhotoState(8));
    PlistEntries e = entriesOf(dir, kBook);
    EXPECT_EQ(e["7"], kTrue);
    EXPECT_EQ(e.size(), 45u);
    EXPECT_EQ(entriesOf(dir, kShown)["7"], kFalse);  // the snapshot belongs to the book scene

    // A hand-written file: a rewrite would change its text, so unchanged bytes mean nothing was written.
    std::string handWritten = plist("<key>7</key>   <true/>  <!-- unlocked -->\n<key>new</key><false/>");
    // No "new" or other photo is needed here: 7 is already true, so unlocking it must leave the
    // odd spacing and the comment as they are.
    dir.write(kBook, handWritten);
    book()->unlockPhoto(7);
    EXPECT_EQ(dir.read(kBook), handWritten);
    // Ids without a photo change nothing either.
    book()->unlockPhoto(0);
    book()->unlockPhoto(45);
    book()->unlockPhoto(-3);
    EXPECT_EQ(dir.read(kBook), handWritten);
}

TEST_F(BookProgress, NewFlagIsReplacedOrAdded) {
    dir.write(kBook, plist("<key>1</key><true/>"));
    // A missing key reads as false.
    EXPECT_FALSE(book()->getNewState());
    book()->setNew(false);
    PlistEntries e = entriesOf(dir, kBook);
    EXPECT_EQ(e["new"], kFalse);
    EXPECT_EQ(e["1"], kTrue);
    // setNew adds its own key and nothing else; filling in the other photos is left to setupBook.
    EXPECT_EQ(e.size(), 2u);
    book()->setNew(true);
    EXPECT_TRUE(book()->getNewState());
    EXPECT_EQ(entriesOf(dir, kBook)["new"], kTrue);
    book()->setNew(false);
    EXPECT_FALSE(book()->getNewState());
    EXPECT_EQ(entriesOf(dir, kBook).size(), 2u);
}

TEST_F(BookProgress, ASolvedLevelThenAVisitToTheBook) {
    book()->setupBook();
    // the level
    if (!book()->getPhotoState(21)) {
        // Only a photo that was still locked raises "new", so replaying a solved level doesn't
        // announce it again.
        book()->unlockPhoto(21);
        book()->setNew(true);
    }
    EXPECT_TRUE(book()->getNewState());
    EXPECT_FALSE(book()->getShownPhotoState(21));
    // the book scene
    book()->setNew(false);
    // The flag is cleared before the copy is taken. The other way round, the snapshot would hold
    // "new" as true against false in the book, and the two files would differ below.
    book()->saveShownState();
    book()->setNew(false);
    EXPECT_EQ(entriesOf(dir, kShown), entriesOf(dir, kBook));
    EXPECT_TRUE(book()->getShownPhotoState(21));
    EXPECT_FALSE(book()->getNewState());
}

}  // namespace
