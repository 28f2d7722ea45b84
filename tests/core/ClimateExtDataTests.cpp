#include <gtest/gtest.h>

#include "core/base/Text.h"
#include "core/engine/ExtDataHeader.h"

namespace {

// The layout the judgement finds in a file of these lines.
kv::ExtFileLayout LayoutOf(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines)
        text += line + "\r\n";
    return kv::JudgeExtFile(text, "data.ext");
}

} // namespace

TEST(ExtDataHeader, CountsCommentsAndSplitsTitles) {
    std::string text;
    ASSERT_TRUE(kv::ReadExtDataText(KV_TEST_DATA "/climate/three-comments.ext", text));
    const kv::ExtFileLayout h = kv::JudgeExtFile(text, "three-comments.ext");
    EXPECT_EQ(h.CommentLines, 3);
    EXPECT_EQ(h.FirstDataLine, 5);
    // A line with tabs splits at its tabs only, so a title keeps its blanks; a "#" line after the
    // title row is data, not a comment.
    const std::vector<std::string> titles = {"Supply air", "Col-Title  Te"};
    EXPECT_EQ(h.Titles, titles);
    EXPECT_EQ(h.Columns, 2);
    EXPECT_FALSE(h.Wide());
}

TEST(ExtDataHeader, EdgeCasesOfTheTitleLine) {
    struct Case {
        const char *what;
        std::vector<std::string> lines;
        int count, firstDataLine;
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
        const kv::ExtFileLayout h = LayoutOf(c.lines);
        EXPECT_EQ(h.Columns, c.count) << c.what;
        EXPECT_EQ(h.FirstDataLine, c.firstDataLine) << c.what;
        EXPECT_EQ(static_cast<int>(h.Titles.size()), c.count) << c.what;
    }
    EXPECT_EQ(LayoutOf({"Outdoor temp   Set point ", "u", "1\t2"}).Titles,
              (std::vector<std::string>{"Outdoor temp", "Set point"}));
}

// Every column of a wide file counts for its shape; the first 50 are the ones shown and used.
TEST(ExtDataHeader, ShowsAndUsesAtMostFiftyColumns) {
    std::string title, row;
    for (int k = 0; k < 51; ++k) {
        title += "C" + std::to_string(k) + "\t";
        row += std::to_string(k) + "\t";
    }
    std::vector<std::string> lines = {"# wide", title, title};
    lines.insert(lines.end(), 8760, row);
    const kv::ExtFileLayout h = LayoutOf(lines);
    EXPECT_EQ(h.Fault, "");
    EXPECT_EQ(h.Columns, 51);
    ASSERT_EQ(h.Titles.size(), 50u);
    EXPECT_EQ(h.Titles.back(), "C49");
    EXPECT_TRUE(h.Wide());
}
