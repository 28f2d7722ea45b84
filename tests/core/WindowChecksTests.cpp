// The window's input check, the conversion into its record and the shading adjustment.
#include "WindowTestSupport.h"

#include "core/window/WindowPreparation.h"

using namespace windowtest;

namespace {

// Takes a window pasted from the default block, changes single input texts and follows them
// through the input check, the conversion into the numeric record and the preparation of that
// record for a run. The texts and the record in Data are separate states: the conversion carries
// texts into the record, and later steps may change the record while the texts stay as typed.
// Tests of the check work on copies of the window, whereas tests of conversion, shading and
// inheritance use the pasted window in its tree, because those steps read the wall or zone around
// it.
class WindowCheck : public WindowTree {
protected:
    // A window with a direction of its own: the checks and the conversion read its lines (one
    // that follows its wall takes the wall's).
    TBTWindow *PasteOwnDirection() {
        TBTWindow *w = Paste(DefaultBlock(), "no_name_merge");
        EXPECT_NE(w, nullptr);
        // EXPECT_NE does not end the function, so a failed paste gets this far and must not be
        // dereferenced.
        if (w)
            w->ORDIFF = 1;
        return w;
    }
    // Returns a copy, so changes made by a test do not reach the window in the tree. After a
    // failed paste it is an empty window, and the failure is already recorded.
    TBTWindow Default() {
        TBTWindow *w = PasteOwnDirection();
        return w ? *w : TBTWindow();
    }
    TTextList Check(const TBTWindow &w, bool &valid) {
        TTextList m;
        // The flag starts as true each time, so a false left in the caller's variable by an
        // earlier check does not carry over.
        valid = true;
        TBTWindow copy = w;
        copy.CheckData(valid, m);
        return m;
    }
};

TEST_F(WindowCheck, FindingsAndBounds) {
    struct Case {
        const char *what;
        std::function<void(TBTWindow &)> change;
        TTextList lines; // exact lines expected
        // Tested apart from the lines, because a message text alone would not show that the input
        // is refused.
        bool valid;
    };
    const std::vector<Case> cases = {
        {"the default block passes", [](TBTWindow &) {}, {}, true},
        {"bounds pass",
         [](TBTWindow &w) {
             // These values sit exactly on their limits and must give no finding. NPANE of 3 is
             // the largest count allowed, and index 2 addresses the third pane.
             w.FSKY = "1";
             w.TMAX = "-10";
             w.FS_Ob1 = "-100";
             w.DEG_ORIENT = "360";
             w.DEG_SLOPE = "120";
             w.NPANE = 3;
             w.D[2] = "100";
             w.RINV[2] = "100000";
             w.AREA = "2*1.5";
         },
         {},
         true},
        {"HSI of 0",
         [](TBTWindow &w) { w.HSI = "0"; },
         {"*  General Settings - Inside heat transfer coefficient <hsi>  :  \r\nInvalid input! "
          "(Minimum = 0.0001)\r\n"},
         false},
        {"L of 0.05",
         [](TBTWindow &w) { w.L = "0.05"; },
         {"*  Shading - Window width <B>  :  \r\nInvalid input! (Minimum = 0.1)\r\n"},
         false},
        {"empty slope hides the range lines",
         [](TBTWindow &w) {
             w.DEG_SLOPE = "";
             // Both directions are faulty here, yet one combined line is expected. With only
             // ORIENT at -1, as in the next case, the line with the range from 0° to 360° comes
             // instead.
             w.ORIENT = -1;
         },
         {"*  General Settings - Window orientation or slope  :  Unacceptable input"},
         false},
        {"orientation choice missing",
         [](TBTWindow &w) { w.ORIENT = -1; },
         {"*  General Settings - Window-Orientation  :  Invalid input! (Minimum = 0° / Maximum "
          "360°)"},
         false},
        {"a slope that is no whole number",
         [](TBTWindow &w) { w.DEG_SLOPE = "90.0"; },
         {"*  General Settings - Window-Slope  :  \r\nInvalid input (Integer value expected): "
          "DEG_SLOPE = 90.0\r\n"},
         false},
        {"no library choice and four panes",
         [](TBTWindow &w) {
             w.CHOICE = -1;
             w.NPANE = 4;
         },
         {"*  General Settings - Window Library  :  Invalid choice",
          "*  General Settings - Optical Properties  :  Invalid input! (No. of window-panes more "
          "than 3)"},
         false},
        {"pane 3 values are checked with one pane",
         [](TBTWindow &w) {
             // The number of panes does not limit the check: with one pane in use, an emissivity
             // of 1.5 on pane 3 still makes the input invalid.
             w.NPANE = 1;
             w.EF[2] = "1.5";
         },
         {"*  General Settings / Optical Properties - Front-Emissivity pane 3 <Emis F>  :  "
          "\r\nInvalid input! (Maximum = 1)\r\n"},
         false},
        {"a text that is no number",
         [](TBTWindow &w) { w.UGLAS = "1..2"; },
         {"*  General Settings - U-Value glazing <Ug>  :  \r\n\r\nUnacceptable input: UGLAS = "
          "1..2 is no number"},
         false},
        {"an area that does not evaluate", [](TBTWindow &w) { w.AREA = "2*"; }, {}, false},
        {"an hour of 25 in the schedule",
         [](TBTWindow &w) { w.TT[0].HourTo = "25"; },
         {"*  External Shading: Schedule-Line 1 : Hour  :  \r\nInvalid Input! (Maximum = "
          "24)\r\n"},
         false},
    };
    const TBTWindow base = Default();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh copy of the base, so changes do not add up from case to
        // case.
        TBTWindow w = base;
        c.change(w);
        bool valid = true;
        const TTextList m = Check(w, valid);
        EXPECT_EQ(valid, c.valid);
        // The area message goes on after its prefix, so only its start is compared; the empty list
        // in the table is not used for this case.
        if (std::string(c.what) == "an area that does not evaluate") {
            ASSERT_EQ(m.size(), 1u);
            EXPECT_EQ(m[0].rfind("*  General Settings - Area-Calculation: INPUT-ERROR", 0), 0u);
        } else {
            EXPECT_EQ(m, c.lines);
        }
    }
}

// Schedule faults are listed with the other findings (the check's box names them), no box of
// their own.
TEST_F(WindowCheck, OneFaultyListGivesElevenLinesAndScheduleFaultsAreListed) {
    TBTWindow w = Default();
    for (auto &cell : w.OPT[OptREF_F])
        cell = "1.2";
    bool valid = true;
    // Each of the eleven values of 1.2 gets a line of its own; the check does not stop at the
    // first one.
    EXPECT_EQ(Check(w, valid).size(), 11u);
    EXPECT_FALSE(valid);

    TBTWindow s = Default();
    s.CHO_FS = 2;
    s.TT.clear();
    EXPECT_EQ(Check(s, valid), TTextList{"Error Schedule Shading:  No Line(s) defined!"});
    EXPECT_FALSE(valid);
    // An empty schedule is a fault only while a shading choice needs it: with 2 it is refused,
    // with 0 it passes.
    s.CHO_FS = 0;
    Check(s, valid);
    EXPECT_TRUE(valid);
    // Rows that are present are checked even with shading at 0. The first runs from hour 6 back to
    // hour 5, and that is the single finding expected for the two rows.
    s.TT = {{"6", "5", "1", "7", "1", "53", "0", "0", ""},
            {"5", "5", "2", "2", "9", "9", "1", "100", ""}};
    const TTextList found = Check(s, valid);
    EXPECT_FALSE(valid);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].ends_with(
        "  :  \r\nExternal Shading: Schedule <HOUR>: \n\rSecond value must be greater than first "
        "value!"))
        << found[0];
    EXPECT_TRUE(ui.Texts().empty());
}

TEST_F(WindowCheck, ConversionIsAllOrNothing) {
    TBTWindow *w = PasteOwnDirection();
    ASSERT_NE(w, nullptr);
    w->AREA = "1.2*2.5";
    w->GAS_GAP = {"Argon", "Krypton"};
    w->UpdateNumericData();
    EXPECT_NEAR(double(w->Data.Area), 3.0, 1e-12);
    EXPECT_EQ(w->Data.GasGap[1], "Krypton");
    EXPECT_EQ(double(w->Data.TRN[0]), 0.462);
    EXPECT_EQ(double(w->Data.TRN[10]), 0.384);
    ASSERT_EQ(w->Data.TTrows.size(), 1u);
    // The record counts hours, days and weeks from 0 where the texts count from 1, so a WeekTo of
    // "53" arrives as 52. The two factors are taken over unshifted.
    const S_TTwin_NumData &row = w->Data.TTrows[0];
    EXPECT_EQ(std::vector<double>({double(row.HourFrom), double(row.HourTo), double(row.DayFrom),
                                   double(row.DayTo), double(row.WeekFrom), double(row.WeekTo),
                                   double(row.Fe), double(row.Re)}),
              std::vector<double>({0, 23, 0, 6, 0, 52, 0, 0}));
    // An area that does not evaluate keeps the area; a slope of "90.0" keeps the whole record.
    w->AREA = "2*";
    // Two kinds of failure follow. A bad area alone leaves the old 3.0 in place while the new
    // U-value of 2.0 goes in; a bad slope throws and nothing is taken over, so Ug stays 2.0
    // instead of 3.0 and the old schedule row survives the cleared list.
    w->UGLAS = "2.0";
    w->UpdateNumericData();
    EXPECT_NEAR(double(w->Data.Area), 3.0, 1e-12);
    EXPECT_EQ(double(w->Data.Ug), 2.0);
    w->UGLAS = "3.0";
    w->DEG_SLOPE = "90.0";
    w->TT.clear();
    EXPECT_THROW(w->UpdateNumericData(), WindowConversionError);
    EXPECT_EQ(double(w->Data.Ug), 2.0);
    EXPECT_EQ(w->Data.TTrows.size(), 1u);
    // The recalculation then refuses with one warning line.
    messages.ClearMessages();
    // Calculate meets the same bad slope but turns it into a message, so no exception reaches its
    // caller.
    w->Calculate(wallNode->GetLastChild());
    ASSERT_EQ(messages.Lines().size(), 1u);
    EXPECT_EQ(messages.Lines()[0].text,
              "WARNING !\tWindow: Window not recalculated (invalid input)");
}

TEST_F(WindowCheck, ShadingAdjustmentTableD) {
    // The raw pointer stays usable after the move below, since the element then belongs to the
    // zone node. It lets the test switch the zone type between steps.
    TData_Zone *zone = nullptr;
    {
        auto z = std::make_unique<TNodeDescr>();
        z->NodeType = NT_Zone;
        z->Element = std::make_unique<TData_Zone>();
        zone = static_cast<TData_Zone *>(z->Element.get());
        zoneNode->SetData(std::move(z));
    }
    TBTWindow *w = PasteOwnDirection();
    ASSERT_NE(w, nullptr);
    kv::TreeNode *node = wallNode->GetLastChild();
    w->CHO_FS = 4;
    w->HORIZ = 1;
    w->DEG_SLOPE = "89";
    w->UpdateNumericData();
    zone->ZONE_TYPE = 0;
    // The adjustment leaves the texts alone, even though a slope of 89 and zone type 0 rule out
    // both settings in the run. The changes show up only in the record after Calculate.
    w->AdjustShadingInput(node);
    EXPECT_EQ(w->HORIZ, 1);
    EXPECT_EQ(w->CHO_FS, 4);
    EXPECT_EQ(w->IMAX, "0.0");
    // The record the run takes drops the horizon of a sloped window and the sunscreen control
    // of a zone without evaluation, whatever path prepared it.
    w->Calculate(node);
    EXPECT_EQ(w->Data.ChoFS, 1);
    EXPECT_EQ(w->Data.Horiz, 0);
    EXPECT_EQ(w->HORIZ, 1);
    // The sun screen's thresholds follow the zone in the run's record, never in the texts.
    WindowPrepContext c;
    c.HourlyTables = false;
    c.ZoneType = 0;
    // The preparation changes the record it is given, so it gets a copy and w->Data stays as
    // converted.
    S_Var_BT_trans r = w->Data;
    PrepareWindowRecord(r, c);
    EXPECT_EQ(r.ChoFS, 1);
    EXPECT_EQ(w->IMAX, "0.0");
    struct Row {
        int type;
        const char *orient;
        Real value;
    };
    // The limits 45 and 315 belong to the middle range. For type 1 they give 300, while 44 and 316
    // just outside give 200; for type 2 the values are 200 inside and 150 outside.
    for (const Row &row : {Row{1, "45", 300}, Row{1, "315", 300}, Row{1, "44", 200},
                           Row{1, "316", 200}, Row{2, "45", 200}, Row{2, "316", 150}}) {
        zone->ZONE_TYPE = row.type;
        w->DEG_ORIENT = row.orient;
        // Rebuilds the record from the texts. This brings in the new orientation and also restores
        // control 4, which Calculate had replaced by 1 in the record.
        w->UpdateNumericData();
        w->AdjustShadingInput(node);
        EXPECT_EQ(w->IMAX, "0.0");
        EXPECT_EQ(w->IMIN, "0.0");
        c.ZoneType = row.type;
        r = w->Data;
        PrepareWindowRecord(r, c);
        EXPECT_EQ(r.ChoFS, 4);
        EXPECT_EQ(r.Imax, row.value) << row.type << " " << row.orient;
        EXPECT_EQ(r.Imin, row.value);
    }
}

TEST_F(WindowCheck, InheritedSlopeSwitchesProjectionsOffWithANote) {
    // Pasted without a direction of its own, because only a window that follows its wall takes
    // over what the wall passes down.
    TBTWindow *w = Paste(DefaultBlock(), "no_name_merge");
    ASSERT_NE(w, nullptr);
    w->OVERH = 1;
    w->InheritOrientation(4, "180");
    w->InheritSlope(2, "45");
    EXPECT_EQ(w->OVERH, 0);
    EXPECT_EQ(w->DEG_SLOPE, "45");
    EXPECT_EQ(w->DEG_ORIENT, "180");
    EXPECT_EQ(ui.Texts().size(), 1u);
    // From here the window has its own direction: the slope of 30 is ignored, the side projection
    // stays on and no second note appears.
    w->ORDIFF = 1;
    w->SIDEW = 1;
    w->InheritSlope(3, "30");
    EXPECT_EQ(w->SIDEW, 1);
    EXPECT_EQ(w->DEG_SLOPE, "45");
    EXPECT_EQ(ui.Texts().size(), 1u);
    // The wall sums the window's area through the window.
    w->AREA = "2*1.5";
    EXPECT_NEAR(double(wall->WindowAreaSum(wallNode)), 3.0, 1e-12);
    w->AREA = "2*";
    // An area that does not evaluate counts as 0 in the wall's sum and is reported in a box, so
    // the sum still returns a number.
    EXPECT_EQ(double(wall->WindowAreaSum(wallNode)), 0.0);
    EXPECT_EQ(ui.Texts().back(), "Invalid Window Area !");
}

} // namespace
