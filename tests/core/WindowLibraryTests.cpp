// The glazing input rules, the window library file and the transfer to marked windows.
#include "WindowTestSupport.h"
#include "core/window/GlazingRules.h"
#include "core/window/WindowLibrary.h"

using namespace windowtest;

namespace {

// A valid table of a triple glazing.
GlazingTable ValidTable() {
    GlazingTable t;
    // Rows and columns count from 1 here. Rows 1 to 9 are the optical rows with 11 values each;
    // rows 10 and 15 are not set.
    for (int row = 1; row <= 9; ++row)
        for (int col = 1; col <= 11; ++col)
            t[row][col] = "0.1";
    // Columns 1 to 3 are the panes: thickness in row 11, 1/R in row 12 and the two emissivities in
    // rows 13 and 14.
    for (int col = 1; col <= 3; ++col) {
        t[11][col] = "4";
        t[12][col] = "225";
        t[13][col] = "0.84";
        t[14][col] = "0.84";
    }
    // Three panes enclose two gaps, so rows 16 to 18 (width, gas, conductivity) use columns 1 and
    // 2 only.
    for (int col = 1; col <= 2; ++col) {
        t[16][col] = "16";
        t[17][col] = "Argon";
        t[18][col] = "0.0162";
    }
    return t;
}

TEST(GlazingRules, ClearedCellsCorrectionsAndMessages) {
    // Every finding ends with this tail, so a text with two findings holds it twice.
    const std::string end = "  \r\n\r\n";
    {
        // The table is filled for 3 panes but checked for 2: the cells of pane 3 and gap 2 become
        // "0" without a message.
        GlazingTable t = ValidTable();
        EXPECT_EQ(ApplyGlazingRules(t, 2), "");
        EXPECT_EQ(t[11][3], "0");
        EXPECT_EQ(t[17][2], "0");
        EXPECT_EQ(t[6][1], "0");   // Abs-3 of the excluded pane
        EXPECT_EQ(t[5][1], "0.1"); // Abs-2 stays
        EXPECT_EQ(t[9][1], "0.1"); // the visible rows stay
    }
    struct Case {
        int panes;
        std::function<void(GlazingTable &)> change;
        // The whole returned text is compared, so a case also fails when a further rule speaks up
        // or the order of findings changes.
        std::string message;
        std::function<void(const GlazingTable &)> expect;
    };
    const std::vector<Case> cases = {
        {2, [](GlazingTable &t) { t[11][2] = "0"; },
         "Invalid thickness for 2.pane: (thickness will be set to 4 mm)" + end,
         [](const GlazingTable &t) { EXPECT_EQ(t[11][2], "4"); }},
        {1, [](GlazingTable &t) { t[12][1] = "-5"; },
         "Invalid value for 1.pane (1/R will be set to 225 W/m²K)" + end,
         [](const GlazingTable &t) {
             // One pane has no gap and no second or third absorptance, so gap 1 and rows 5 and 6
             // are cleared in the same call that corrects 1/R from -5 to 225.
             EXPECT_EQ(t[12][1], "225");
             EXPECT_EQ(t[16][1], "0");
             EXPECT_EQ(t[5][3], "0");
             EXPECT_EQ(t[6][3], "0");
         }},
        {3,
         [](GlazingTable &t) {
             // Case does not matter in a gas name, but a trailing blank makes "Argon " invalid.
             // The conductivity "0" of gap 2 gets no message of its own: the gas correction covers
             // it and sets 0.024.
             t[17][1] = "argon";
             t[17][2] = "Argon ";
             t[18][2] = "0";
         },
         "Invalid gas-name for 2.gap (only Air, Argon or Krypton are valid names, gas and "
         "conductivity will be set to <Air>)" +
             end,
         [](const GlazingTable &t) {
             EXPECT_EQ(t[17][2], "Air");
             EXPECT_EQ(t[18][2], "0.024");
         }},
        {2,
         [](GlazingTable &t) {
             // A valid gas stays when only its conductivity is wrong; the correction is 0.024 for
             // Krypton too.
             t[17][1] = "Krypton";
             t[18][1] = "0";
         },
         "Invalid conductivity for 1.gap (conductivity will be set to 0.024 W/mK)" + end,
         [](const GlazingTable &t) { EXPECT_EQ(t[17][1], "Krypton"); }},
        {2,
         [](GlazingTable &t) {
             // The 1.5 in row 13 raises no message and stays, so the one finding is the 0 in row
             // 14 of pane 2.
             t[13][1] = "1.5";
             t[14][2] = "0";
         },
         "Invalid Emis B value for 2.pane (Emis B will be set to 0.84)" + end,
         [](const GlazingTable &t) { EXPECT_EQ(t[13][1], "1.5"); }},
        {3,
         [](GlazingTable &t) {
             // An empty cell is as invalid as "0". Pane findings come before gap findings in the
             // text.
             t[11][3] = "";
             t[17][1] = "Xenon";
         },
         "Invalid thickness for 3.pane: (thickness will be set to 4 mm)" + end +
             "Invalid gas-name for 1.gap (only Air, Argon or Krypton are valid names, gas and "
             "conductivity will be set to <Air>)" +
             end,
         [](const GlazingTable &t) { EXPECT_EQ(t[11][3], "4"); }},
    };
    for (const Case &c : cases) {
        // The rules write their corrections into the table, so each case starts from a fresh one.
        GlazingTable t = ValidTable();
        c.change(t);
        EXPECT_EQ(ApplyGlazingRules(t, c.panes), c.message);
        c.expect(t);
        // A corrected table holds no finding at the next refresh.
        EXPECT_EQ(ApplyGlazingRules(t, c.panes), "");
    }
    kv::ScriptedUiPort ui;
    GlazingTable t = ValidTable();
    t[11][1] = "x";
    ApplyGlazingRulesWithBox(t, 3);
    // One box gathers the findings under a common heading; the text after it is what
    // ApplyGlazingRules returns.
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Optical Properties");
    EXPECT_EQ(ui.Boxes[0].Text, "INPUT-ERROR: \r\n \r\nInvalid thickness for 1.pane: (thickness "
                                "will be set to 4 mm)" +
                                    end);
    // A pane count of 0 clears nothing and reports nothing: pane 3 keeps its thickness "4".
    t = ValidTable();
    EXPECT_EQ(ApplyGlazingRules(t, 0), "");
    EXPECT_EQ(t[11][3], "4");
}

TEST(WindowLibrary, ListAndBlocksOfTheFixture) {
    kv::ScriptedUiPort ui;
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadWindowLibrary(Data / "WinLib.dat", lines));
    const std::vector<std::string> list = WindowLibraryList(lines);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[1], "2005  : Double Ar low-e  U = 1.3 / g = 0.625");
    // A block with empty fields still gets its entry, with only the separators left. Dropping it
    // would move the list positions of the entries after it.
    EXPECT_EQ(list[2], "  :   U =  / g = ");
    EXPECT_EQ(LibraryEntryId(list[1]), "2005");
    // The entry shows g = 0.625, but the value taken from it has two decimals only.
    EXPECT_EQ(LibraryEntryG(list[1]), "0.62");
    EXPECT_EQ(LibraryEntryG(list[0]), "0.85");
    // In "2005  :" the colon is the seventh character, in "77  :" the fifth. The ID comes back
    // with the colon in it and so matches no block.
    EXPECT_EQ(LibraryEntryId(list[3]), "77  :"); // a short ID is never found
    WindowLibraryGlazing g;
    EXPECT_FALSE(FindLibraryGlazing(lines, LibraryEntryId(list[3]), g));

    // The first of two blocks of one ID.
    ASSERT_TRUE(FindLibraryGlazing(lines, "2005", g));
    EXPECT_TRUE(g.Complete);
    EXPECT_EQ(g.Description, "Waermeschutzglas,Ar, 1.3 75/62");
    EXPECT_EQ(g.Panes, "2");
    EXPECT_EQ(g.Gas[0], "Argon");
    EXPECT_EQ(g.GapWidth[0], "16");
    EXPECT_EQ(g.GapConductivity[0], "0.0162");
    EXPECT_EQ(g.Optics[OptTRN][0], "0.462");
    // Index 10 is the eleventh and last value of the row.
    EXPECT_EQ(g.Optics[OptTRN][10], "0.384");
    EXPECT_EQ(g.Optics[OptABS2][10], "0.189");
    EXPECT_EQ(g.Optics[OptREF_Bvis][3], "0.109");
    EXPECT_EQ(g.EmisOut[1], "0.10");
    EXPECT_EQ(g.Conductance[1], "225");
    EXPECT_EQ(g.U, "1.3");
    TBTWindow w;
    ApplyLibraryGlazing(g, w);
    EXPECT_EQ(w.WIN_ID, "2005");
    // The pane count becomes a number in the window, while emissivity and U-value stay the text of
    // the file: "0.10" keeps its last zero.
    EXPECT_EQ(w.NPANE, 2);
    EXPECT_EQ(w.EF[1], "0.10");
    EXPECT_EQ(w.UGLAS, "1.3");

    // A block that runs past the end of the file reads what exists.
    ASSERT_TRUE(FindLibraryGlazing(lines, "3001", g));
    // The search succeeds once the ID is found; Complete tells whether the block was whole. As g
    // still held glazing 2005, the empty U and emissivity also show that old values do not survive
    // a new search.
    EXPECT_FALSE(g.Complete);
    EXPECT_EQ(g.Gas[1], "Krypton");
    EXPECT_EQ(g.Optics[OptREF_Bvis][0], "0.109");
    EXPECT_EQ(g.EmisOut[0], "");
    EXPECT_EQ(g.U, "");

    // A missing file: the box names it in the folder read, no lines.
    EXPECT_FALSE(ReadWindowLibrary(Data / "none" / "WinLib.dat", lines));
    // This is the only box so far, so neither the good read nor the searches above raised one.
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Window Library");
    EXPECT_EQ(ui.Boxes[0].Text, "Window Library File <WinLib.dat> in default path <" +
                                    (Data / "none").string() + "> not found \r\n\n");
    // The list held the fixture before the call; a failed read empties it.
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(WindowLibraryFile("/start"), std::filesystem::path("/start/Lib/Win_Lib/WinLib.dat"));
}

TEST(WindowLibrary, OpticalRowShiftedRightReadsTheSameAndADamagedFieldIsNamed) {
    // A label of 5 characters, then eleven values of 5 characters with a blank between them: 70
    // columns. The first 64 hold exactly ten values, which the case "ten values" uses.
    const std::string base =
        "TRN  0.462 0.465 0.458 0.448 0.436 0.412 0.360 0.263 0.121 0.000 0.384";
    // The fixture's first glazing, 1001 (ID line at index 11): its TRN row is line 29 of the file.
    std::vector<std::string> fixture;
    {
        kv::ScriptedUiPort ui;
        ASSERT_TRUE(ReadWindowLibrary(Data / "WinLib.dat", fixture));
    }
    // The cases below count on this position. If lines are added to the fixture above it, this
    // stops the test before the wrong lines are changed.
    ASSERT_EQ(fixture[28], base);
    struct Case {
        const char *what;
        std::size_t line; // 1-based line of the file that is changed
        std::string text;
        const char *fault; // the field named; nullptr: the glazing reads whole
        // The text kept for the last TRN value, faulty or not. Shifted by 5, the row ends at
        // column 75 and reads whole; shifted by 8, the value starts at column 74 and only "0." of
        // it is read.
        const char *lastTrn;
    } cases[] = {
        {"as written", 29, base, nullptr, "0.384"},
        {"shifted by 5 blanks", 29, "TRN  " + std::string(5, ' ') + base.substr(5), nullptr,
         "0.384"},
        {"stray bytes before the values", 29, "TRN  " + std::string(8, '\t') + base.substr(5),
         "TRN at Pos. 11", "0."},
        {"ten values", 29, base.substr(0, 64), "TRN at Pos. 11", ""},
        {"twelve values", 29, base + " 0.100", "TRN at Pos. 12", "0.384"},
        {"a letter in a value", 29,
         "TRN  0.462 0.465 0.458 0.448 0.4x6 0.412 0.360 0.263 0.121 0.000 0.384", "TRN at Pos. 5",
         "0.384"},
        {"pane count no number", 14, "             x", "NPANE", "0.384"},
        {"U-value over its columns", 59, std::string(55, ' ') + "5.8", "UGLAS", "0.384"},
        {"a pane's emissivity", 48, "                 0.84     0.8x     0", "eF2", "0.384"},
        {"the visible reflectance shifted by eight", 39,
         "RFv  " + std::string(8, ' ') +
             "0.121 0.121 0.121 0.121 0.121 0.121 0.121 0.121 0.121 0.121 0.121",
         "REF_Fvis at Pos. 11", "0.384"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages its own copy, so no fault carries over to the next.
        std::vector<std::string> lines = fixture;
        lines[c.line - 1] = c.text;
        WindowLibraryGlazing g;
        // A damaged block is still found; the damage shows only in g.Fault, which a caller has to
        // check before taking the glazing over.
        ASSERT_TRUE(FindLibraryGlazing(lines, "1001", g));
        EXPECT_EQ(g.Optics[OptTRN][10], c.lastTrn);
        if (!c.fault) {
            EXPECT_FALSE(g.Fault) << g.Fault.Field;
            continue;
        }
        ASSERT_TRUE(g.Fault);
        EXPECT_EQ(g.Fault.Line, c.line);
        EXPECT_EQ(g.Fault.Field, c.fault);
        EXPECT_EQ(LibraryFaultText("/lib/WinLib.dat", g.Fault),
                  "Invalid format in file  \r\n\n/lib/WinLib.dat\r\n\nat line: " +
                      std::to_string(c.line) + "\r\n\nfor " + c.fault +
                      " !\r\n\nThe glazing is not taken over.");
    }
    // A block that runs past the end of the file names its first missing number.
    WindowLibraryGlazing g;
    ASSERT_TRUE(FindLibraryGlazing(fixture, "3001", g));
    ASSERT_TRUE(g.Fault);
    // The fault lies within the last ten lines of the fixture or beyond its end; the exact line is
    // left open.
    EXPECT_GT(g.Fault.Line, fixture.size() - 10);
}

} // namespace
