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
        {"two tabs align two titles", {"#", "  a \t\t b  ", "u u"}, 2, 3},
        {"a tab at the end ends the last title", {"#", "a\tb c\t ", "u u"}, 2, 3},
        // Titles typed with blanks are split at their wide gaps where that matches the values
        // of the first data line; where it does not, at every blank.
        {"titles with blanks over tabs", {"Outdoor temp   Set point", "u", "1\t2"}, 2, 2},
        {"titles with blanks over aligned values", {"Outdoor temp  Set point", "u", "1   2"}, 2, 2},
        {"titles with single blanks over tabs", {"Outdoor temp Set point", "u", "1\t2"}, 4, 2},
        {"titles with wide gaps over four values", {"a b  c d", "u", "1\t2\t3\t4"}, 4, 2},
    };
    for (const auto &c : cases) {
        const auto h = ReadExtFileHeader(c.lines);
        EXPECT_EQ(h.ExtColumnCount, c.count) << c.what;
        EXPECT_EQ(h.ExtHeaderLines, c.headerLines) << c.what;
        EXPECT_EQ(static_cast<int>(h.ExtColumnTitles.size()), c.count) << c.what;
    }
    EXPECT_EQ(ReadExtFileHeader({"Outdoor temp   Set point ", "u", "1\t2"}).ExtColumnTitles,
              (std::vector<std::string>{"Outdoor temp", "Set point"}));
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
