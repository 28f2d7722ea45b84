// What the editor of a window between zones reads of the window library, and the copy of one
// window's general data into another.
#include <gtest/gtest.h>

#include "core/adjacent/AdjWindowLibrary.h"

namespace {

// A library whose list ends at line 3 and whose detail block for `id` starts at `at`.
std::vector<std::string> Library(std::size_t at, const std::string &id) {
    std::vector<std::string> lines(at + 60, "");
    lines[0] = "title";
    lines[3] = "4711   Test glazing                                             1.10    0.600";
    lines[4] = "END_ID";
    lines[at - 1] = "             Test glazing, two panes";
    lines[at] = "Window ID    " + id;
    lines[at + 2] = "Panes        2";
    const char *rows[] = {"TRN  0.600 0.590 0.580 0.570 0.560 0.550 0.540 0.530 0.520 0.000 0.510",
                          "ABS1 0.101 0.102 0.103 0.104 0.105 0.106 0.107 0.108 0.109 0.000 0.110",
                          "ABS2 0.201 0.202 0.203 0.204 0.205 0.206 0.207 0.208 0.209 0.000 0.210",
                          "ABS3 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000"};
    for (std::size_t k = 0; k < 4; ++k)
        lines[at + 17 + k] = rows[k];
    lines[at + 24] = "RF   0.301 0.302 0.303 0.304 0.305 0.306 0.307 0.308 0.309 1.000 0.310";
    lines[at + 25] = "RB   0.401 0.402 0.403 0.404 0.405 0.406 0.407 0.408 0.409 1.000 0.410";
    lines[at + 29] = "g = 0.600";
    lines[at + 47] = " U-value EN 673 W/m2K                                    1.10";
    return lines;
}

} // namespace

TEST(AdjWindowLibrary, TheDetailBlockGivesTheSixOpticalRowsGAndU) {
    ADJLibraryGlazing g;
    ASSERT_TRUE(FindADJLibraryGlazing(Library(140, "4711"), "4711", g));
    EXPECT_EQ(g.Description, "Test glazing, two panes");
    EXPECT_EQ(g.Panes, "2");
    EXPECT_EQ(g.G, "0.600");
    EXPECT_EQ(g.U, "1.10");
    // Rows: transmission, reflection front and back, absorption of panes 1 to 3.
    EXPECT_EQ(g.Optics[0][0], "0.600");
    EXPECT_EQ(g.Optics[0][10], "0.510");
    EXPECT_EQ(g.Optics[1][1], "0.302");
    EXPECT_EQ(g.Optics[2][9], "1.000");
    EXPECT_EQ(g.Optics[3][2], "0.103");
    EXPECT_EQ(g.Optics[4][3], "0.204");
    EXPECT_EQ(g.Optics[5][0], "0.000");
    // The list and an identifier not in the detail part.
    const std::vector<std::string> choices = ADJGlazingChoices(Library(140, "4711"));
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0], ADJUserGlazingEntry);
    EXPECT_EQ(choices[1], "4711  : Test glazing  U = 1.10 / g = 0.600");
    EXPECT_FALSE(FindADJLibraryGlazing(Library(140, "4711"), "4712", g));
    // A block within the list's part of the file is not a detail block.
    EXPECT_FALSE(FindADJLibraryGlazing(Library(100, "4711"), "4711", g));
}

TEST(AdjWindowLibrary, ACopyKeepsTheTargetsIdentityAndRebuildsItsRecord) {
    TADJWindow source, target;
    source.NAME = "Source";
    source.AREA = "2";
    source.FSI = "0.3";
    source.UGLAS = "1.1";
    source.GGLAS = "0.6";
    source.UFRM = "1.4";
    source.FFRM = "25";
    source.ORIENT = 3;
    source.CHOICE = 2;
    source.NPANE = 2;
    source.WIN_ID = "2005";
    source.OPT[0][0] = "0.55";
    ADJWindowToNumeric(source);
    source.Data.Q12 = {1, 2, 3};
    source.Lock();
    target = source;
    target.NAME = "Target";
    target.COMM = "kept";
    target.AREA = "0.5";
    target.FSI = "0.1";
    target.ORIENT = 7;
    target.UGLAS = "2.8";
    target.OPT[0][0] = "";
    target.Flags = 0;
    target.SetMark();
    target.Data.Q12.clear();
    CopyADJWindowGeneralData(target, source);
    EXPECT_EQ(target.NAME, "Target");
    EXPECT_EQ(target.COMM, "kept");
    EXPECT_EQ(target.AREA, "0.5");
    EXPECT_EQ(target.FSI, "0.1");
    EXPECT_EQ(target.ORIENT, 7);
    EXPECT_EQ(target.UGLAS, "1.1");
    EXPECT_EQ(target.WIN_ID, "2005");
    EXPECT_EQ(target.OPT[0][0], "0.55");
    EXPECT_TRUE(target.IsMarked());
    EXPECT_FALSE(target.IsAnyLock());
    // The record is the target's own, rebuilt: its area, its results.
    EXPECT_EQ(static_cast<double>(target.Data.Area), 0.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(target.Data.Fsi), 0.1);
    EXPECT_DOUBLE_EQ(static_cast<double>(target.Data.UGlas), 1.1);
    EXPECT_TRUE(target.Data.Q12.empty());
}
