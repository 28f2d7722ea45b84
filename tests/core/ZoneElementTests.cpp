/*
 * Tests a zone from its typed text to its hourly set points, without a screen. FakeZoneEditor
 * takes the window's place: ShowZoneData fills it and a working copy, a test edits the fakes, and
 * GetData or DialogValidData reads them back. Calculate then turns the zone's text into the
 * numbers of ZoneData, while the preparation tests skip text and project and hand an S_Data_Zone
 * straight to CalculateZone. The window counter and the editor factories are global, so the test
 * that changes them resets them before it ends.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "ZoneTestSupport.h"
#include "core/zone/ZoneCalculate.h"
#include "core/zone/ZoneEditor.h"
#include "core/zone/ZoneKeywordRows.h"

using zonetest::Project;

namespace {

// The four fakes keep their state in a public field, so a test can play the user by writing it or
// check what was shown by reading it. The index of a combo or radio group starts at -1, which
// tells an untouched control from one set to its first entry.
struct FakeCheck : KwCheckBox {
    bool value = false;
    bool Checked() const override { return value; }
    void SetChecked(bool c) override { value = c; }
};
struct FakeCombo : KwComboBox {
    int index = -1;
    int ItemIndex() const override { return index; }
    void SetItemIndex(int i) override { index = i; }
};
struct FakeRadio : KwRadioGroup {
    int index = -1;
    int ItemIndex() const override { return index; }
    void SetItemIndex(int i) override { index = i; }
};
struct FakeEdit : KwEdit {
    std::string text;
    std::string Text() const override { return text; }
    void SetText(const std::string &t) override { text = t; }
};

// A zone window without a screen: controls by name, two grids and the remark memo.
class FakeZoneEditor : public IZoneEditor {
public:
    // Builds the controls from ZoneKeywordRows instead of a list of its own, so a keyword row
    // added there gets its fake without a change here. The row's type picks the kind of fake.
    explicit FakeZoneEditor(kv::TreeNode *node) : node_(node) {
        for (const ZoneKeywordRowText &row : ZoneKeywordRows) {
            // A row with an empty control name has nothing to show in the window and gets no fake.
            if (!*row.Control)
                continue;
            std::unique_ptr<KwControl> c;
            switch (row.Type) {
            case KW_BOOL:
                c = std::make_unique<FakeCheck>();
                break;
            case KW_LISTINDEX:
                c = std::make_unique<FakeCombo>();
                break;
            case KW_OPTIONINDEX:
                c = std::make_unique<FakeRadio>();
                break;
            // Any type other than the three above is handled as text, so a new keyword type with a
            // different control needs its own case.
            default:
                c = std::make_unique<FakeEdit>();
                break;
            }
            // The map owns the controls. If two rows name the same control, the later row replaces
            // the earlier fake.
            controls[row.Control] = std::move(c);
        }
    }
    std::string Caption() const override { return caption; }
    // Shares its flag with OkVisible: a visible OK button is what marks changes as not yet
    // confirmed.
    bool IsModified() const override { return ok; }
    void BringToFront() override {}
    void Close() override { closed = true; }
    void RefreshData() override {}
    bool TakeOver() override { return false; }

    TData_Zone &WorkingCopy() override { return working; }
    kv::TreeNode *ZoneTreeNode() const override { return node_; }
    void SetSuppressChanges(bool s) override { suppress = s; }
    bool OkVisible() const override { return ok; }
    void SetOkVisible(bool v) override { ok = v; }
    void SetCaption(const std::string &c) override { caption = c; }
    // Gives nullptr for a name no row declares; the caller gets a borrowed pointer that lives as
    // long as the window.
    KwControl *Control(const std::string &name) override {
        auto it = controls.find(name);
        return it == controls.end() ? nullptr : it->second.get();
    }
    // A row outside the grid reads as an empty cell, but the grid itself must have been filled
    // before, as at() throws for an unknown kind. The column is not checked and must lie within
    // the row.
    std::string ScheduleCell(ZoneScheduleKind kind, int col, int row) const override {
        const auto &g = grids.at(kind);
        if (row < 0 || row >= static_cast<int>(g.size()))
            return {};
        return g[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    }
    void FillScheduleGrid(ZoneScheduleKind kind, const std::vector<TScheduleLine> &lines) override {
        auto &g = grids[kind];
        // Row 0 stays blank, so schedule line i stands in row i + 1. An empty schedule still gets
        // one blank row, which makes two rows the least a filled grid has.
        g.assign(1, std::vector<std::string>(7));
        for (const TScheduleLine &l : lines)
            g.push_back(kv::ScheduleFields(l, ZoneScheduleShape));
        if (g.size() == 1)
            g.push_back(std::vector<std::string>(7));
    }
    kv::STRVECTOR_T RemarkLines() const override { return remarks; }
    void SetRemarkLines(const kv::STRVECTOR_T &lines) override { remarks = lines; }
    void UpdateZoneForm() override { ++updates; }
    void ShowGeneralSummary() override {}
    void ShowCarpetPlot() override {}

    // The cast is unchecked, so the name must belong to a text row; an unknown name throws from
    // at().
    FakeEdit &Edit(const char *name) { return *static_cast<FakeEdit *>(controls.at(name).get()); }

    TData_Zone working;
    std::map<std::string, std::unique_ptr<KwControl>> controls;
    std::map<ZoneScheduleKind, std::vector<std::vector<std::string>>> grids;
    kv::STRVECTOR_T remarks;
    std::string caption;
    // ok starts true so that a test can see ShowZoneData switch it off.
    bool suppress = false, ok = true, closed = false;
    int updates = 0;

private:
    kv::TreeNode *node_;
};

} // namespace

// ---- Lookups and identity ----

TEST(ZoneLookup, NewZoneIdIsSixteenUpperCaseHexDigitsAndNew) {
    const std::string a = NewZoneId(), b = NewZoneId();
    EXPECT_EQ(a.size(), 16u);
    EXPECT_EQ(a.find_first_not_of("0123456789ABCDEF"), std::string::npos) << a;
    EXPECT_NE(a, b);
}

TEST(ZoneLookup, FindsTheZoneOfANodeAndByIndexAmongUnlockedZones) {
    Project p;
    TTreeElement *prototype = p.Variant()->Data()->Prototype.get();
    std::vector<std::string> block;
    // The prototype is written out once and pasted twice, which with the project's own zone makes
    // the three zones the indexes below rely on.
    prototype->WriteToList(block, 0);
    prototype->PasteFromList("", p.Variant(), block);
    prototype->PasteFromList("", p.Variant(), block);
    ASSERT_EQ(p.ZoneNodes().size(), 3u);
    kv::TreeNode *zoneNode = p.ZoneNodes()[1];
    TData_Zone *zone = p.Zone(1);
    EXPECT_EQ(FindZoneOfNode(zoneNode), zone);
    // A node below the zone leads to the zone as well, although IsZoneNode accepts the zone's own
    // node alone.
    EXPECT_EQ(FindZoneOfNode(zoneNode->Item(2)), zone);
    EXPECT_EQ(FindZoneOfNode(p.Variant()), nullptr);
    EXPECT_EQ(FindZoneOfNode(nullptr), nullptr);
    EXPECT_TRUE(IsZoneNode(zoneNode));
    EXPECT_FALSE(IsZoneNode(zoneNode->Item(0)));

    // A locked zone drops out of the count: index 0 now means the second zone, index 1 the third,
    // and index 2 is already past the end. The search may start at the variant or at a node inside
    // one of its zones.
    p.Zone(0)->Lock();
    EXPECT_EQ(GetZoneByIndex(0, zoneNode->Item(3)), p.Zone(1));
    EXPECT_EQ(GetZoneByIndex(1, p.Variant()), p.Zone(2));
    // Outside the list there is no zone, and every caller gets none.
    EXPECT_EQ(GetZoneByIndex(2, p.Variant()), nullptr);
    EXPECT_EQ(GetZoneByIndex(-1, p.Variant()), nullptr);
    EXPECT_EQ(GetZoneByIndex(0, p.tree.GetFirstNode()), nullptr);
}

// The refresh writes no typed value: the DIN 4108-2 values of the zone's type and region are what
// the conversion gives the run.
TEST(ZoneLookup, DinValuesOfTheRegionAreTheConversionsAndNoRefreshWritesThem) {
    Project p;
    TData_Zone *zone = p.Zone();
    TVariantData *variant = FindVariantData(p.Variant());
    ASSERT_TRUE(variant);
    variant->VarData.ClimateRegion = 1;
    zone->CLIMATE_T = "30";
    zone->MAX_OTH = "10";
    TServiceRequest request;
    request.Kind = 0;
    request.Variant = variant;
    request.TargetNode = zone->ZoneNode;
    zone->ZoneData.ZONE_TYPE = 0;
    zone->Service(request);
    EXPECT_EQ(zone->CLIMATE_T, "30");
    EXPECT_EQ(request.Zone, zone);
    EXPECT_EQ(request.ZoneTreeNode, zone->ZoneNode);
    // With type 1 in region 1 the DIN values are 26 and 1200, unlike the typed 30 and 10, so a
    // refresh that wrote them would show.
    zone->ZONE_TYPE = 1;
    zone->ZoneData.ZONE_TYPE = 1;
    zone->Service(request);
    EXPECT_EQ(zone->CLIMATE_T, "30");
    EXPECT_EQ(zone->MAX_OTH, "10");
    zone->Calculate(zone->ZoneNode);
    // The conversion puts the DIN values into the numeric record and leaves the typed text as it
    // was.
    EXPECT_EQ(zone->ZoneData.CLIMATE_T, 26);
    EXPECT_EQ(zone->ZoneData.MAX_OTH, 1200);
    EXPECT_EQ(zone->MAX_OTH, "10");
}

// ---- Window transfer ----

TEST(ZoneWindow, ShowDataFillsTheControlsAndHidesOk) {
    Project p;
    TData_Zone *zone = p.Zone();
    zone->Remarks = {"a", "b"};
    FakeZoneEditor window(zone->ZoneNode);
    ShowZoneData(window, *zone);
    EXPECT_FALSE(window.ok);
    EXPECT_FALSE(window.suppress);
    EXPECT_EQ(window.caption, zone->NAME + "  (" + GetVariantName(zone->ZoneNode) + ")");
    EXPECT_EQ(window.remarks, zone->Remarks);
    EXPECT_EQ(window.Edit("edit_Tinit").text, "19.0");
    EXPECT_TRUE(static_cast<FakeCheck *>(window.Control("chk_RhoC"))->value);
    EXPECT_EQ(static_cast<FakeCombo *>(window.Control("combo_StartMM"))->index, 4);
    EXPECT_EQ(window.grids[ZoneScheduleKind::Heating].size(), 2u);
    // The working copy must receive the schedule lines here, since GetData later takes over no
    // more lines than it holds.
    EXPECT_EQ(window.working.TThLines, zone->TThLines);
}

TEST(ZoneWindow, GetDataTakesWhatTheWindowShowsAndOnlyTheWorkingCopysLines) {
    Project p;
    TData_Zone *zone = p.Zone();
    FakeZoneEditor window(zone->ZoneNode);
    ShowZoneData(window, *zone);
    window.Edit("edit_Tzh").text = " 22 ";
    auto &heating = window.grids[ZoneScheduleKind::Heating];
    // Row 1 is the first schedule line, as row 0 is the blank one.
    heating[1] = {"8", "18", "1", "5", "1", "53", ""};
    heating.push_back({"1", "1", "1", "1", "1", "1", "99"}); // beyond the working copy's lines
    window.remarks.clear();
    // Set after the working copy was filled, as is Editor below: a GetData that assigned the whole
    // copy to the zone would put back the older values.
    zone->SELECT = 7;
    zone->Editor = &window;
    zone->GetData(&window);
    // The text is taken as typed, blanks included; trimming is not part of the transfer.
    EXPECT_EQ(zone->TZH, " 22 ");
    ASSERT_EQ(zone->TThLines.size(), 1u);
    // The seven cells become the first seven of the line's nine fields, and the last two stay
    // empty.
    EXPECT_EQ(zone->TThLines[0], (TDataTTh{"8", "18", "1", "5", "1", "53", "", "", ""}));
    EXPECT_TRUE(zone->Remarks.empty());
    EXPECT_EQ(zone->SELECT, 7);
    EXPECT_EQ(zone->Editor, &window);
    // The window ends before the project does, whose end would close it through this pointer.
    zone->Editor = nullptr;
}

TEST(ZoneWindow, DialogValidDataJudgesTheWindowAndChangesNothing) {
    Project p;
    TData_Zone *zone = p.Zone();
    FakeZoneEditor window(zone->ZoneNode);
    ShowZoneData(window, *zone);
    TTextList messages;
    EXPECT_TRUE(zone->DialogValidData(messages, &window));
    EXPECT_TRUE(messages.empty());
    window.Edit("edit_Vz").text = "0";
    window.Edit("edit_Tinit").text = "abc";
    EXPECT_FALSE(zone->DialogValidData(messages, &window));
    // The messages follow the order of the validation, not of the edits: Tinit comes first though
    // Vz was changed first.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("Inital zone temperature"), std::string::npos);
    EXPECT_NE(messages[1].find("Minimum = 0.01"), std::string::npos);
    EXPECT_EQ(zone->VZ, "0.1");
    EXPECT_EQ(zone->T_INIT, "19.0");
}

TEST(ZoneWindow, AtMostFourZoneWindowsOpen) {
    Project p;
    TData_Zone *zone = p.Zone();
    FakeZoneEditor window(zone->ZoneNode);
    kv::RegisterEditorFactory("TForm_Zone", [&](TFElementeTree *, TTreeElement &, kv::TreeNode *) {
        return static_cast<kv::IEditorWindow *>(&window);
    });
    // The limit is checked before opening: with three windows open a fourth is still allowed, with
    // four the next is refused with a message and nullptr.
    OpenZoneWindows = 3;
    EXPECT_EQ(zone->MakeDialog(nullptr, zone->ZoneNode), &window);
    OpenZoneWindows = 4;
    p.ui.Clear();
    EXPECT_EQ(zone->MakeDialog(nullptr, zone->ZoneNode), nullptr);
    EXPECT_EQ(p.ui.Texts(), (std::vector<std::string>{
                                "Can not open further Form !\n\rOpen Forms exceeds the limit. "
                                "\n\nClose a Form."}));
    OpenZoneWindows = 0;
    // The factory holds a reference to the local window, so it must be unregistered before the
    // window goes out of scope.
    kv::RegisterEditorFactory("TForm_Zone", {});
    EXPECT_TRUE(zone->DialogGood(&window));
    EXPECT_FALSE(zone->DialogGood(nullptr));
    zone->Editor = &window;
    zone->CloseForm();
    EXPECT_TRUE(window.closed);
    zone->Editor = nullptr;
}

// ---- Calculate ----

TEST(ZoneCalculate, InvalidInputLeavesTheNumbersAndSaysSo) {
    Project p;
    TData_Zone *zone = p.Zone();
    // A first valid run sets the 20 that the rejected 150 must leave in place.
    zone->Calculate(zone->ZoneNode);
    ASSERT_EQ(zone->ZoneData.TZH, 20);
    zone->TZH = "150";
    p.messages.ClearMessages();
    zone->Calculate(zone->ZoneNode);
    EXPECT_EQ(zone->ZoneData.TZH, 20);
    EXPECT_FALSE(ValidationMessages.empty());
    EXPECT_EQ(p.messages.Texts(),
              (kv::STRVECTOR_T{"WARNING !\tZone: Zone not recalculated (invalid input)"}));
    // A locked zone does nothing at all.
    zone->Lock();
    // TZH is still the invalid 150, so an unlocked zone would warn again; silence shows that the
    // lock is checked first.
    p.messages.ClearMessages();
    zone->Calculate(zone->ZoneNode);
    EXPECT_TRUE(p.messages.Texts().empty());
}

TEST(ZoneCalculate, WarnsOfChangesNotConfirmedInTheWindowAndStillPrepares) {
    Project p;
    TData_Zone *zone = p.Zone();
    FakeZoneEditor window(zone->ZoneNode);
    window.caption = "Zone  (V)";
    window.ok = true;
    zone->Editor = &window;
    zone->TZH = "18";
    p.messages.ClearMessages();
    zone->Calculate(zone->ZoneNode);
    EXPECT_EQ(p.messages.Texts(),
              (kv::STRVECTOR_T{"WARNING !\tChanges from the input-form were not confirmed with "
                               "<OK>! Check form: Zone  (V)"}));
    // The run uses the zone's own 18, not what stands in the unconfirmed window.
    EXPECT_EQ(zone->ZoneData.HeatSetPoint[0], 18);
    EXPECT_EQ(zone->ZoneData.QZH, 0);
    zone->Editor = nullptr;
}

namespace {
S_Data_Zone PreparedZone() {
    S_Data_Zone z;
    z.a_TRM = 0.8L;
    return z;
}
} // namespace

TEST(ZonePreparation, FixedTemperaturesAndTheAmbientFollowingCoolingSetPoint) {
    TVariantData variant;
    for (std::size_t h = 0; h < variant.VarData.Climate.size(); ++h)
        variant.VarData.Climate.Mutable()[h].Te = 10;
    variant.VarData.Climate.Mutable()[100].Te = 32;
    variant.VarData.Climate.Mutable()[101].Te = 30;
    // Set to valid beforehand so that the reset by CalculateZone can be seen: new set points make
    // earlier results stale.
    variant.VarData.ResultsValid = 1;
    S_Data_Zone z = PreparedZone();
    z.CHK_TTH = 1;
    z.TZH = 20;
    z.CHK_TTC = 1;
    z.TZC = 26;
    z.CHK_TCTE = 1;
    z.TEMAX = 30;
    z.DT = 8;
    z.QZH = 2.5;
    CalculateZone(0, z, &variant);
    EXPECT_EQ(variant.VarData.ResultsValid, 0);
    EXPECT_EQ(z.ExtFileValuesValid, 1);
    // QZH is scaled by 1000 within the record itself, from 2.5 to 2500, so the entered value is no
    // longer there after the call.
    EXPECT_EQ(z.QZH, 2500);
    for (int h : {0, 4000, 8759})
        EXPECT_EQ(z.HeatSetPoint[h], 20);
    // 32 degrees outside: Te - dT = 24 would cool the hotter hour harder than the limit hour;
    // the set point never falls below the fixed 26 (see CoolingSetpointForOutdoor).
    EXPECT_EQ(z.CoolSetPoint[100], 26);
    // This hour lies exactly at TEMAX. Following the outdoor air would give 30 - 8 = 22, which is
    // below the fixed 26 too.
    EXPECT_EQ(z.CoolSetPoint[101], 26);
    // A constant 10 degrees: daily and running mean 10 (which a run prepares), axis bounds 4
    // and 26.
    PrepareZoneHours(z, &variant);
    EXPECT_EQ(z.TeDailyMean[5000], 10);
    // Hours 100 and 101 are the only ones not at 10 degrees; some 204 days later nothing of them
    // is left within the tolerance.
    EXPECT_NEAR(static_cast<double>(z.TeRunningMean[5000]), 10, 1e-9);
    EXPECT_EQ(z.TrmMin, 4);
    EXPECT_EQ(z.TrmMax, 26);
}

TEST(ZonePreparation, ScheduleLinesAddUpAndFollowDaylightSaving) {
    TVariantData variant;
    S_Data_Zone z = PreparedZone();
    // A line reads from and to hour, day and week, then the value. The weeks run to 53 because
    // 8760 hours are 52 weeks and one day.
    z.TThNumLines = ConvertZoneSchedule({{"1", "24", "1", "7", "1", "53", "20", "", ""},
                                         {"7", "22", "1", "5", "1", "53", "1", "", ""}});
    CalculateZone(0, z, &variant);
    for (int h = 0; h < 8760; ++h) {
        const bool workday = (h % 168) / 24 < 5;
        const int hour = h % 24;
        // Schedule hours count from 1 and array hours from 0, so 7 to 22 becomes 6 to 21. Where
        // both lines apply, 20 + 1 = 21. ASSERT stops at the first wrong hour instead of reporting
        // thousands.
        ASSERT_EQ(z.HeatSetPoint[h], workday && hour >= 6 && hour <= 21 ? 21 : 20) << h;
    }
    variant.VarData.DaylightSaving = 1;
    // Running the same record again must rebuild the set points; adding to the old ones would give
    // 40 instead of 20.
    CalculateZone(0, z, &variant);
    // Inside the summer span the change comes one hour earlier.
    const int monday = 2016; // hour 0 of a day that starts a seven-day cycle, inside the span
    ASSERT_EQ(monday % 168, 0);
    // The raised span moves from offsets 6 to 21 to offsets 5 to 20, so both of its edges are
    // checked on either side.
    EXPECT_EQ(z.HeatSetPoint[monday + 4], 20);
    EXPECT_EQ(z.HeatSetPoint[monday + 5], 21);
    EXPECT_EQ(z.HeatSetPoint[monday + 20], 21);
    EXPECT_EQ(z.HeatSetPoint[monday + 21], 20);
}

TEST(ZonePreparation, ReportsTheFirstHourWhoseCoolingIsBelowHeating) {
    // Must exist before CalculateZone runs, as it records the message box the check raises.
    kv::ScriptedUiPort ui;
    TVariantData variant;
    S_Data_Zone z = PreparedZone();
    z.CHK_HL = 1;
    z.CHK_CL = 1;
    z.CHK_TTH = 1;
    z.TZH = 20;
    z.TTcNumLines = ConvertZoneSchedule({{"1", "24", "1", "7", "1", "53", "26", "", ""}});
    // Hours 100 and 200 of the year get 19 degrees: hour 100 is hour 5 of day 5 of week 1.
    z.TTcNumLines.push_back(ConvertZoneSchedule({{"5", "5", "5", "5", "1", "1", "-7", "", ""}})[0]);
    // Hour 200 is 168 + 24 + 8, hence hour 9 of day 2 in week 2. There too 26 - 7 = 19 falls below
    // the heating's 20.
    z.TTcNumLines.push_back(ConvertZoneSchedule({{"9", "9", "2", "2", "2", "2", "-7", "", ""}})[0]);
    CalculateZone(0, z, &variant);
    EXPECT_EQ(z.CoolSetPoint[100], 19);
    EXPECT_EQ(z.CoolSetPoint[200], 19);
    // Two hours break the rule, yet one box appears and names the earlier, so a bad schedule does
    // not raise a box for each hour.
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Set-Temperatures");
    EXPECT_EQ(ui.Boxes[0].Text,
              "Time: 100[h] : Set-temperature cooling lower than set-temperature heating");
    ui.Clear();
    // With heating off the two set points cannot conflict, so the same 19 degrees pass without a
    // message.
    z.CHK_HL = 0;
    CalculateZone(0, z, &variant);
    EXPECT_TRUE(ui.Boxes.empty());
}
