#include <gtest/gtest.h>

#include "core/base/Text.h"
#include "core/engine/ExtDataHeader.h"

using kv::ReadExtFileHeader;

TEST(ExtDataHeader, CountsCommentsAndSplitsTitles) {
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(KV_TEST_DATA "/climate/three-comments.ext", lines));
    const auto h = ReadExtFileHeader(lines);
    EXPECT_EQ(h.CommentLines, 3);
    EXPECT_EQ(h.ExtHeaderLines, 5);
    // A line with tabs splits at its tabs only, so a title keeps its blanks; a "#" line after the
    // title row is data, not a comment.
    const std::vector<std::string> titles = {"Supply air", "Col-Title  Te"};
    EXPECT_EQ(h.ExtColumnTitles, titles);
    EXPECT_EQ(h.ExtColumnCount, 2);
    EXPECT_FALSE(h.TooManyColumns);
}

TEST(ExtDataHeader, EdgeCasesOfTheTitleLine) {
    struct Case {
        const char *what;
        std::vector<std::string> lines;
        int count, headerLines;
    };
    const Case cases[] = {
        {"empty first line is the title row", {"", "[-]", "1"}, 0, 2},
        {"empty file", {}, 0, 2},
        {"comments only", {"#a", "#b"}, 0, 4},
        {"blanks alike", {"#", "  a    b  ", "u u"}, 2, 3},
        {"two tabs hold an empty title", {"#", "  a \t\t b  ", "u u"}, 3, 3},
        {"a tab at the end ends the last title", {"#", "a\tb c\t ", "u u"}, 2, 3},
    };
    for (const auto &c : cases) {
        const auto h = ReadExtFileHeader(c.lines);
        EXPECT_EQ(h.ExtColumnCount, c.count) << c.what;
        EXPECT_EQ(h.ExtHeaderLines, c.headerLines) << c.what;
        EXPECT_EQ(static_cast<int>(h.ExtColumnTitles.size()), c.count) << c.what;
    }
}

TEST(ExtDataHeader, KeepsAtMostFiftyTitles) {
    std::string title;
    for (int k = 0; k < 51; ++k)
        title += "C" + std::to_string(k) + "\t";
    const auto h = ReadExtFileHeader({title});
    EXPECT_EQ(h.ExtColumnCount, 50);
    ASSERT_EQ(h.ExtColumnTitles.size(), 50u);
    EXPECT_EQ(h.ExtColumnTitles.back(), "C49");
    EXPECT_TRUE(h.TooManyColumns);
}
