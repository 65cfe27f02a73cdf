// Our own animal drawings: the generator finds each animal's file, reads where its eyes are, and
// stops on a drawing that breaks the drawing rules instead of making a wrong animal.
#include "tests/support/TempDir.h"
#include "tools/assetgen/AnimalDrawings.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using assetgen::AnimalDrawings;
using assetgen::readAnimalDrawing;

namespace {

// The caller picks the viewBox, as the eye positions the tests expect depend on how that box is
// scaled and centred.
std::string svg(const std::string& viewBox, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + viewBox + "\">" + body + "</svg>";
}

// Marks no eye, so alone it is a drawing the reader must refuse. It has to stay defined above
// oneEye, which copies it during static initialisation.
const std::string body = "<ellipse cx=\"36\" cy=\"20\" rx=\"30\" ry=\"12\" fill=\"#8a6\"/>";
const std::string oneEye = body + "<circle class=\"eye\" cx=\"12\" cy=\"14\" r=\"2\" fill=\"#222\"/>";

// Empty means the drawing was accepted. Only runtime_error is caught, so an exception of another
// type escapes and fails the test.
std::string errorOf(const std::string& text) {
    try {
        readAnimalDrawing("7-test.svg", text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// Eyes come out in the 36 x 36 box the drawing is fitted into (centred, aspect kept), after the
// drawing's own transforms.
TEST(AnimalDrawing, EyesAreFoundWhereTheyAreDrawn) {
    // With a 72 x 36 box the scale is 0.5 and the drawing is 18 high, leaving 9 above it: the eye
    // at (12, 14) lands at (6, 7 + 9 = 16) with radius 1. The group's translate applies before
    // that, (22, 18) giving (11, 18). The tall box is centred sideways instead, 18 * 0.5 + 9 = 18,
    // and its ellipse counts with the shorter half-axis, 2 * 0.5 = 1. The last box keeps scale 1
    // and only moves its origin, so x 0 becomes 18.
    struct Case {
        const char* name;
        std::string text;
        double x, y, r;
    } cases[] = {
        {"plain circle, wide box", svg("0 0 72 36", oneEye), 6, 16, 1},
        {"inside a moved group", svg("0 0 72 36", body + "<g transform=\"translate(10 4)\"><circle class=\"eye\" cx=\"12\" "
                                                          "cy=\"14\" r=\"2\"/></g>"), 11, 18, 1},
        {"ellipse with its own id and two classes",
         svg("0 0 36 72", body + "<ellipse id=\"left\" class=\"dark eye\" cx=\"18\" cy=\"10\" rx=\"4\" ry=\"2\"/>"), 18, 5, 1},
        {"scaled box", svg("-18 0 36 36", body + "<circle class='x' /><circle class=\"eye\" cx=\"0\" cy=\"18\" r=\"3\"/>"),
         18, 18, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        assetgen::AnimalDrawing d = readAnimalDrawing("7-test.svg", c.text);
        // Must stop the test here, since eyes[0] is read next.
        ASSERT_EQ(d.eyes.size(), 1u);
        EXPECT_NEAR(d.eyes[0].x, c.x, 0.05);
        EXPECT_NEAR(d.eyes[0].y, c.y, 0.05);
        EXPECT_NEAR(d.eyes[0].r, c.r, 0.05);
    }
}

TEST(AnimalDrawing, EveryMarkedEyeCountsAndOthersDoNot) {
    auto d = readAnimalDrawing("7-test.svg", svg("0 0 72 36", oneEye + "<circle class=\"glint\" cx=\"12\" cy=\"13\" r=\"0.5\"/>"
                                                                       "<circle class=\"eye\" cx=\"20\" cy=\"14\" r=\"2\"/>"));
    ASSERT_EQ(d.eyes.size(), 2u);
    // The eyes drawn at 12 and 20 come out at 6 and 10, in that order.
    EXPECT_LT(d.eyes[0].x, d.eyes[1].x);
}

TEST(AnimalDrawing, DrawingsOutsideTheRulesAreRefusedWithTheReason) {
    // Apart from the first case, which has no eye, every drawing includes a marked eye, so a
    // missing eye cannot be what gets it refused. The last one lacks its closing svg tag.
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {svg("0 0 72 36", body), "class=\"eye\""},
        {svg("0 0 72 36", "<linearGradient id=\"g\"/>" + oneEye), "<linearGradient>"},
        {svg("0 0 72 36", "<radialGradient id=\"g\"/>" + oneEye), "<radialGradient>"},
        {svg("0 0 72 36", "<filter id=\"f\"/>" + oneEye), "<filter>"},
        {svg("0 0 72 36", "<clipPath id=\"c\"/>" + oneEye), "<clipPath>"},
        {svg("0 0 72 36", "<mask id=\"m\"/>" + oneEye), "<mask>"},
        {svg("0 0 72 36", "<text>fox</text>" + oneEye), "<text>"},
        {svg("0 0 72 36", "<image href=\"#x\"/>" + oneEye), "<image>"},
        {svg("0 0 72 36", "<use href=\"other.svg#fox\"/>" + oneEye), "another file"},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\"><circle class=\"eye\" r=\"1\"/>", "not readable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error = errorOf(c.text);
        // An accepted drawing gives an empty error, in which no reason is found, so it fails here
        // too.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The message must also name the file, so that whoever runs the generator knows which
        // drawing to mend.
        EXPECT_NE(error.find("7-test.svg"), std::string::npos) << error;
    }
    // Same element as the refused other.svg#fox case; only the target differs.
    EXPECT_EQ(errorOf(svg("0 0 72 36", "<use href=\"#body\"/>" + oneEye)), "") << "a reference inside the file is fine";
}

TEST(AnimalDrawings, EachAnimalFindsItsOwnFile) {
    TempDir dir;
    dir.write("19-walrus.svg", svg("0 0 72 36", oneEye));
    dir.write("3-reindeer.svg", svg("0 0 36 36", oneEye));
    dir.write("notes.txt", "not a drawing");
    // 44 is the highest animal number accepted.
    AnimalDrawings drawings(dir.path(), 44);
    ASSERT_NE(drawings.find(19), nullptr);
    EXPECT_EQ(drawings.find(19)->file.filename(), "19-walrus.svg");
    ASSERT_NE(drawings.find(3), nullptr);
    EXPECT_EQ(drawings.find(3)->file.filename(), "3-reindeer.svg");
    // 1 must not match 19-walrus.svg by its first digit, and numbers outside 1 to 44 give null
    // rather than an exception.
    for (int id : {0, 1, 2, 4, 18, 44, 45}) EXPECT_EQ(drawings.find(id), nullptr) << id;
    // notes.txt is passed over without an error.
    EXPECT_EQ(drawings.files().size(), 2u);

    // An empty or missing folder means no drawings, not a failure.
    EXPECT_EQ(AnimalDrawings("", 44).find(19), nullptr);
    EXPECT_EQ(AnimalDrawings(dir / "missing", 44).find(19), nullptr);
}

TEST(AnimalDrawings, FileNamesOutsideTheConventionStopTheBuild) {
    for (const char* name : {"Walrus.svg", "19_walrus.svg", "19-Walrus.svg", "45-extra.svg", "0-none.svg"}) {
        SCOPED_TRACE(name);
        // A new folder for each name, so an earlier bad file cannot cause the throw.
        TempDir dir;
        dir.write(name, svg("0 0 72 36", oneEye));
        // The folder is checked in the constructor, before any find.
        EXPECT_THROW(AnimalDrawings(dir.path(), 44), std::runtime_error);
    }
    // Two files claim number 19, and neither may win silently.
    TempDir twice;
    twice.write("19-walrus.svg", svg("0 0 72 36", oneEye));
    twice.write("19-walrus-old.svg", svg("0 0 72 36", oneEye));
    EXPECT_THROW(AnimalDrawings(twice.path(), 44), std::runtime_error);
}
