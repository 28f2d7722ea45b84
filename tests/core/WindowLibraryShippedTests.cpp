// The shipped window library (Lib/Win_Lib/WinLib.dat) through the program's own reader: every
// listed glazing finds its block with whole optical rows, the physics of each glazing holds
// together, and the default glazing carries exactly what a new window carries.
#include "WindowTestSupport.h"

#include <cmath>
#include <map>

#include "core/adjacent/AdjWindowLibrary.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/window/WindowLibrary.h"

using namespace windowtest;

namespace {

std::vector<std::string> ShippedLines() {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadWindowLibrary(WindowLibraryFile(KV_SOURCE_DIR), lines));
    return lines;
}

double Number(const std::string &text) {
    const auto v = kv::ParseReal(text);
    EXPECT_TRUE(v.has_value()) << "'" << text << "'";
    return v ? double(*v) : 0.0;
}

// The key = value texts of the default block a new window writes.
std::map<std::string, std::string> DefaultBlockValues() {
    std::vector<std::string> lines;
    TBTWindow().WriteToList(lines, 0);
    std::map<std::string, std::string> values;
    for (const std::string &line : lines) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            values.emplace(kv::Trim(line.substr(0, eq)), kv::Trim(line.substr(eq + 1)));
    }
    return values;
}

} // namespace

TEST(ShippedWindowLibrary, EveryListedGlazingHasAWholeBlockOfSoundValues) {
    kv::ScriptedUiPort ui;
    const std::vector<std::string> lines = ShippedLines();
    const std::vector<std::string> list = WindowLibraryList(lines);
    ASSERT_GE(list.size(), 14u);
    for (const std::string &entry : list) {
        SCOPED_TRACE(entry);
        WindowLibraryGlazing g;
        // The editor of the window between zones starts its search at line 130.
        ASSERT_TRUE(FindLibraryGlazing(lines, LibraryEntryId(entry), g, 130));
        EXPECT_TRUE(g.Complete);
        EXPECT_FALSE(g.Fault) << g.Fault.Line << ": " << g.Fault.Field;
        ADJLibraryGlazing adj;
        ASSERT_TRUE(FindADJLibraryGlazing(lines, LibraryEntryId(entry), adj));
        EXPECT_FALSE(adj.Fault) << adj.Fault.Line << ": " << adj.Fault.Field;
        const int panes = int(Number(g.Panes));
        ASSERT_GE(panes, 1);
        ASSERT_LE(panes, 3);
        const double u = Number(g.U);
        EXPECT_GT(u, 0.3);
        EXPECT_LT(u, 6.0);
        EXPECT_NE(entry.find("U = " + g.U), std::string::npos);
        for (int row = 0; row < OptRowCount; ++row)
            for (int col = 0; col < 11; ++col) {
                const double v = Number(g.Optics[row][col]);
                EXPECT_GE(v, 0.0);
                EXPECT_LE(v, 1.0);
            }
        // Energy is conserved at every angle: transmitted, reflected and absorbed make one.
        for (int col = 0; col < 9; ++col) {
            const double sum = Number(g.Optics[OptTRN][col]) + Number(g.Optics[OptREF_F][col]) +
                               Number(g.Optics[OptABS1][col]) + Number(g.Optics[OptABS2][col]) +
                               Number(g.Optics[OptABS3][col]);
            EXPECT_NEAR(sum, 1.0, 0.0021) << "angle " << col * 10;
        }
        // Panes beyond the count carry no values.
        for (int p = panes; p < 3; ++p)
            EXPECT_EQ(Number(g.Thickness[p]), 0.0);
        // The listed g lies between the solar transmittance and the sum of what the glazing
        // does not reflect.
        const double gValue = Number(entry.substr(entry.find("g = ") + 4));
        EXPECT_GE(gValue, Number(g.Optics[OptTRN][0]));
        EXPECT_LE(gValue, 1.0 - Number(g.Optics[OptREF_F][0]));
    }
}

TEST(ShippedWindowLibrary, TheDefaultGlazingIsWhatANewWindowCarries) {
    kv::ScriptedUiPort ui;
    const std::vector<std::string> lines = ShippedLines();
    const std::vector<std::string> list = WindowLibraryList(lines);
    const std::map<std::string, std::string> d = DefaultBlockValues();
    const int choice = std::stoi(d.at("CHOICE"));
    ASSERT_LT(choice, int(list.size()));
    ASSERT_EQ(LibraryEntryId(list[choice]), d.at("WIN_ID"));
    WindowLibraryGlazing g;
    ASSERT_TRUE(FindLibraryGlazing(lines, d.at("WIN_ID"), g));
    EXPECT_EQ(g.Description, d.at("G_NAME"));
    EXPECT_EQ(g.Panes, d.at("NPANE"));
    EXPECT_EQ(g.U, d.at("UGLAS"));
    const char *panes[3][4] = {
        {"D1", "1/R1", "eF1", "eB1"}, {"D2", "1/R2", "eF2", "eB2"}, {"D3", "1/R3", "eF3", "eB3"}};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(g.Thickness[p], d.at(panes[p][0]));
        EXPECT_EQ(g.Conductance[p], d.at(panes[p][1]));
        EXPECT_EQ(g.EmisOut[p], d.at(panes[p][2]));
        EXPECT_EQ(g.EmisIn[p], d.at(panes[p][3]));
    }
    EXPECT_EQ(g.Gas[0], d.at("GAS_GAP1"));
    EXPECT_EQ(g.GapWidth[0], d.at("D_GAP1"));
    EXPECT_EQ(g.GapConductivity[0], d.at("COND_GAP1"));
    EXPECT_EQ(g.GapWidth[1], d.at("D_GAP2"));
    const char *rows[OptRowCount] = {"TRN",  "REF_F",  "REF_B",    "ABS1",    "ABS2",
                                     "ABS3", "TRNvis", "REF_Fvis", "REF_Bvis"};
    for (int row = 0; row < OptRowCount; ++row) {
        std::string joined;
        for (int col = 0; col < 11; ++col)
            joined += (col ? ", " : "") + g.Optics[row][col];
        EXPECT_EQ(joined, d.at(rows[row])) << rows[row];
    }
}
