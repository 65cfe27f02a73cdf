// The generator writes no words of its own into the children's pictures: the
// game writes them over the pictures in the child's language. Only the names
// of the game and of its maker, and a question mark, are drawn as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

TEST(GeneratorWords, OnlyTheNamesAreDrawnAsWritten) {
    const std::set<std::string> kept = {"Vovava", "Animals", "Dovuzor Games", "?"};
    // A text call with its words written out in the source.
    const std::regex written(R"(\.text\(\s*"([^"]*)\")");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VOVAVA_SOURCE_DIR) / "tools/assetgen")) {
        if (entry.path().extension() != ".cpp") continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream all;
        all << in.rdbuf();
        const std::string source = all.str();
        for (std::sregex_iterator m(source.begin(), source.end(), written), end; m != end; ++m)
            EXPECT_TRUE(kept.count((*m)[1].str())) << entry.path().filename() << " draws \"" << (*m)[1] << "\"";
    }
    EXPECT_GT(files, 0) << "no generator sources under " << VOVAVA_SOURCE_DIR;
}
