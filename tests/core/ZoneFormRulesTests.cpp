#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/zone/ZoneFormRules.h"
#include "core/zone/ZoneHourlyTable.h"

namespace {

ZoneFormInput Din4108(int region, int zoneType) {
    ZoneFormInput in;
    in.ClimateRegion = region;
    in.ZoneType = zoneType;
    in.EvaluationShown = true;
    in.Evaluation = 0;
    in.OperatingHoursDefined = true;
    return in;
}

TEST(ZoneFormRules, ClimateRegionPresetsReferenceAndLimit) {
    const ZoneFormState c = ZoneFormRules(Din4108(2, 1));
    EXPECT_EQ(c.Text.at("lb_ClimateRefValue1"), "Climate region : C  (TRY-Region 12)");
    EXPECT_EQ(c.Text.at("edit_ClimateRefValue"), "27");
    EXPECT_FALSE(c.Enabled.at("edit_ClimateRefValue"));
    EXPECT_TRUE(c.SliderSet);
    EXPECT_EQ(c.SliderPosition, 27);
    EXPECT_FALSE(c.Enabled.at("scrollBar_TRef"));
    EXPECT_EQ(c.Text.at("edit_maxOTH"), "1200");
    EXPECT_FALSE(c.Enabled.at("edit_maxOTH"));
    EXPECT_EQ(c.Text.at("panel_HeaderDIN"),
              "Evaluation According to DIN 4108-2 : 2013  (Summer Heat Protection)");

    const ZoneFormState a = ZoneFormRules(Din4108(0, 2));
    EXPECT_EQ(a.Text.at("edit_ClimateRefValue"), "25");
    EXPECT_EQ(a.Text.at("edit_maxOTH"), "500");
    EXPECT_EQ(a.Text.at("lb_DIN4108"), "Max. permissible value for non-residential zones:");
    // A zone without evaluation keeps the reference and the limit it holds (its window's
    // evaluation page, not shown, still stands at DIN 4108-2).
    ZoneFormInput noEvaluation = Din4108(0, 0);
    noEvaluation.EvaluationShown = false;
    const ZoneFormState none = ZoneFormRules(noEvaluation);
    ASSERT_EQ(none.Evaluation, 0);
    EXPECT_EQ(none.Text.count("edit_ClimateRefValue"), 0u);
    EXPECT_EQ(none.Text.count("edit_maxOTH"), 0u);

    // A region outside A to C, not only a negative one, gives the red note and leaves the
    // reference and the limit to the user; only a whole number moves the slider.
    for (int region : {-1, 3, 7}) {
        ZoneFormInput in = Din4108(region, 1);
        in.ReferenceText = "24";
        const ZoneFormState s = ZoneFormRules(in);
        EXPECT_EQ(s.Text.at("lb_ClimateRefValue1"),
                  "Invalid climate region!     Reference-temperature:");
        EXPECT_EQ(s.Colour.at("lb_ClimateRefValue1"), RgbColour(255, 0, 0));
        EXPECT_TRUE(s.Enabled.at("edit_ClimateRefValue"));
        EXPECT_TRUE(s.Enabled.at("edit_maxOTH"));
        EXPECT_EQ(s.Text.count("edit_maxOTH"), 0u);
        EXPECT_TRUE(s.SliderSet);
        EXPECT_EQ(s.SliderPosition, 24);
    }
    ZoneFormInput dotted = Din4108(-1, 1);
    dotted.ReferenceText = "24.5";
    EXPECT_FALSE(ZoneFormRules(dotted).SliderSet);
    dotted.ReferenceText = "abc";
    EXPECT_FALSE(ZoneFormRules(dotted).SliderSet);
}

TEST(ZoneFormRules, EvaluationKindFallsBackToComfortCategories) {
    // No zone type: the DIN 4108-2 view gives way to DIN EN 15251 while the page is shown.
    EXPECT_EQ(ZoneFormRules(Din4108(1, 0)).Evaluation, 1);
    ZoneFormInput hidden = Din4108(1, 0);
    hidden.EvaluationShown = false;
    EXPECT_EQ(ZoneFormRules(hidden).Evaluation, 0);
    // The frequency distribution needs hourly steps.
    ZoneFormInput freq = Din4108(1, 1);
    freq.Evaluation = 2;
    freq.StepsPerHour = 4;
    EXPECT_EQ(ZoneFormRules(freq).Evaluation, 1);
    freq.StepsPerHour = 1;
    const ZoneFormState f = ZoneFormRules(freq);
    EXPECT_EQ(f.Evaluation, 2);
    EXPECT_EQ(f.Text.at("panel_HeaderDIN"), "Temperature Frequency Distribution");
    EXPECT_TRUE(f.Visible.at("panel_Temp1a"));
}

TEST(ZoneFormRules, CoolingPeriodAndOperatingHoursPerPeriod) {
    std::vector<std::uint8_t> flags(8760, 0);
    // Two operating hours in May, one in January, one on the cooling period's last hour.
    flags[2881] = flags[2900] = flags[10] = flags[7296] = 1;
    ZoneFormInput in = Din4108(1, 1);
    in.Evaluation = 1;
    in.OperatingHours = &flags;
    const ZoneFormState d = ZoneFormRules(in); // keyword defaults: 1 May to 31 October
    EXPECT_EQ(d.Text.at("lb_StartHour"), "2881");
    EXPECT_EQ(d.Text.at("lb_EndHour"), "7296");
    EXPECT_EQ(d.CoolingPeriodWorkHours, 3);
    EXPECT_EQ(d.HeatingPeriodWorkHours, 1);
    EXPECT_EQ(d.Text.at("lb_NutzStd_CP"), "3");
    // The run period bounds the count: a run from hour 2890 leaves out January and hour 2881.
    in.RunStartHour = 2890;
    EXPECT_EQ(ZoneFormRules(in).CoolingPeriodWorkHours, 2);
    EXPECT_EQ(ZoneFormRules(in).HeatingPeriodWorkHours, 0);
    in.StartDD = 0;
    in.StartMM = 9;
    in.EndDD = 29;
    in.EndMM = 10;
    const ZoneFormState o = ZoneFormRules(in);
    EXPECT_EQ(o.CoolingStartHour, 6553);
    EXPECT_EQ(o.CoolingEndHour, 8016);
}

TEST(ZoneFormRules, ComfortPresetsByRoomTypeAndCoolingSystem) {
    ZoneFormInput in = Din4108(1, 1);
    in.Evaluation = 1;
    in.RoomType = 9;
    in.CoolingSystem = 0;
    // Shown, the evaluation keeps the limits the fields hold; picked, the room type writes its own.
    for (int cooling : {0, 1}) {
        in.CoolingSystem = cooling;
        const ZoneFormState shown = ZoneFormRules(in);
        for (const auto &column : ComfortLimitEditNames)
            for (const char *edit : column)
                EXPECT_EQ(shown.Text.count(edit), 0u) << edit << " cooling system " << cooling;
    }
    in.CoolingSystem = 0;
    in.RoomTypePicked = true;
    const ZoneFormState m = ZoneFormRules(in);
    EXPECT_EQ(m.Text.at("edit_uGW_HP_Kat_I"), "19");
    EXPECT_EQ(m.Text.at("edit_uGW_HP_Kat_II"), "17.5");
    EXPECT_EQ(m.Text.at("edit_uGW_HP_Kat_III"), "16.5");
    EXPECT_EQ(m.Text.at("edit_oGW_CP_Kat_I"), "24.5");
    EXPECT_EQ(m.Text.at("edit_oGW_CP_Kat_II"), "25.5");
    EXPECT_EQ(m.Text.at("edit_oGW_CP_Kat_III"), "26");
    EXPECT_TRUE(m.Visible.at("chart_DIN16798a"));
    EXPECT_FALSE(m.Visible.at("chart_DIN16798"));
    EXPECT_EQ(m.Height.at("panel_Din_16798b"), 178);
    EXPECT_TRUE(m.Visible.at("panel_aTRm"));
    // Free running: only the heating-period columns, the cooling limits stay as they were.
    in.CoolingSystem = 2;
    const ZoneFormState f = ZoneFormRules(in);
    EXPECT_EQ(f.Text.at("edit_oGW_HP_Kat_III"), "23.5");
    EXPECT_EQ(f.Text.count("edit_oGW_CP_Kat_I"), 0u);
    EXPECT_EQ(f.Text.count("edit_uGW_CP_Kat_I"), 0u);
    // Room type 1 writes all four columns either way; own limits write none.
    in.RoomType = 1;
    EXPECT_EQ(ZoneFormRules(in).Text.at("edit_oGW_CP_Kat_III"), "27");
    in.RoomType = 0;
    const ZoneFormState own = ZoneFormRules(in);
    EXPECT_EQ(own.Text.count("edit_uGW_HP_Kat_I"), 0u);
    EXPECT_TRUE(own.Visible.at("panel_LimitsHPb"));
    // Against Te the limit panels and the room type go.
    in.TopAgainst = 1;
    const ZoneFormState te = ZoneFormRules(in);
    EXPECT_FALSE(te.Visible.at("combo_DINType"));
    EXPECT_EQ(te.Text.at("chart_DIN16798.axis"), "Outside temperature  Te [°C]");
    // The settings under the chart shrink to their first lines.
    EXPECT_EQ(te.Height.at("panel_Din_16798b"), 50);
    EXPECT_FALSE(te.Visible.at("panel_aTRm"));
}

TEST(ZoneFormRules, HeatingAndCoolingExclusions) {
    ZoneFormInput in;
    in.HL = in.CL = true;
    in.TTH = in.HFile = true; // both on: the constant temperature stays
    in.TTC = false;
    in.TcTe = true;
    const ZoneFormState s = ZoneFormRules(in);
    EXPECT_FALSE(s.Checked.at("chk_HFile"));
    EXPECT_FALSE(s.Enabled.at("chk_HFile"));
    EXPECT_EQ(s.Checked.count("chk_TTH"), 0u);
    EXPECT_TRUE(s.Visible.at("panel_SetTempH"));
    // A cooling schedule switches off and disables the ambient-dependent set temperature.
    EXPECT_FALSE(s.Checked.at("chk_TcTe"));
    EXPECT_FALSE(s.Enabled.at("chk_TcTe"));
    EXPECT_FALSE(s.Visible.at("panel_TcTe"));
    EXPECT_TRUE(s.Visible.at("panel_TTC"));
    EXPECT_EQ(s.Text.at("ts_HeatCool"), " Heating = ON | Cooling = ON ");
    // An external file choice without a file says so.
    in.TTH = false;
    const ZoneFormState f = ZoneFormRules(in);
    EXPECT_TRUE(f.Visible.at("lb_NoExtFileH"));
    EXPECT_FALSE(f.Visible.at("combo_HFile"));
    // Comfort off removes the PMV and PPD items' marks.
    EXPECT_FALSE(f.Checked.at("MenuItemTQ3"));
    EXPECT_FALSE(f.Enabled.at("MenuItemTQ4"));
    EXPECT_EQ(f.Text.at("ts_Comfort"), " Comfort = OFF ");
}

TEST(ZoneFormRules, GeneralSummaryAreasSolarSumAndOperatingHours) {
    ZoneSummaryInput in;
    in.VZ = 0.1L;
    in.AN = 50;
    in.KindArea = {100, 10, 50, 0, 0};
    in.KindFsi = {0.5L, 0.1L, 0.2L, 0, 0};
    in.AreaTotal = 160;
    in.FsiTotal = 0.99996L;
    in.OperatingHourCount = 8760;
    in.HourCount = 8760;
    in.ZoneType = 2;
    ZoneFormState s = GeneralSummary(in);
    EXPECT_EQ(s.Text.at("lb_Vz"), "0.1");
    EXPECT_EQ(s.Colour.at("lb_Vz"), RgbColour(255, 0, 0));
    EXPECT_EQ(s.Text.at("edit_ANz_Data"), "50.00");
    EXPECT_EQ(s.Text.at("lb_Ages_external"), "100.0 [m²]");
    // 0.99996 rounds to 1.0000 as shown: exact, grey, no warning.
    EXPECT_EQ(s.Text.at("lb_Sum_fsi"), "fsi = 1.000");
    EXPECT_EQ(s.Colour.at("lb_Aai_total"), RgbColour(96, 96, 96));
    EXPECT_FALSE(s.Visible.at("lb_Warning_Aai"));
    EXPECT_EQ(s.Text.at("lb_WorkingTimes2"),
              "Check operating hours in the form <Internal Gains> !!!");
    EXPECT_TRUE(s.Visible.at("lb_WorkingTimes2"));

    in.FsiTotal = 1.02L;
    s = GeneralSummary(in);
    EXPECT_EQ(s.Colour.at("lb_Sum"), RgbColour(255, 0, 0));
    EXPECT_EQ(s.Text.at("lb_Aai_total"), "102.00 [%]");
    EXPECT_EQ(s.Text.at("lb_Warning_Aai").substr(0, 47),
              "ERROR: Sum of solar distribution factor > 100%.");
    in.FsiTotal = 0.9L;
    EXPECT_EQ(GeneralSummary(in).Colour.at("lb_Warning_Aai"), RgbColour(0, 0, 255));
    // With the automatic distribution the total is the shares' sum and nothing is checked.
    in.GeoSurf = true;
    s = GeneralSummary(in);
    EXPECT_EQ(s.Text.at("lb_Aai_total"), "80.0 [%]");
    EXPECT_FALSE(s.Visible.at("lb_Warning_Aai"));

    // Operating-hour hints; the hours stand with their caption and unit whatever they count.
    const auto hoursCaptioned = [](const ZoneFormState &state) {
        return state.Visible.at("lb_WorkingTimes1") && state.Visible.at("lb_WorkingTimes3");
    };
    EXPECT_TRUE(hoursCaptioned(GeneralSummary(in)));
    in.ZoneType = 1;
    EXPECT_FALSE(GeneralSummary(in).Visible.at("lb_WorkingTimes2"));
    EXPECT_TRUE(hoursCaptioned(GeneralSummary(in)));
    in.ZoneType = 0;
    in.OperatingHourCount = 1200;
    EXPECT_FALSE(GeneralSummary(in).Visible.at("lb_WorkingTimes2"));
    in.OperatingHourCount = 0;
    EXPECT_EQ(GeneralSummary(in).Text.at("lb_WorkingTimes2"),
              "Operating hours must be defined in the form <Internal Gains> !!!");
    EXPECT_TRUE(hoursCaptioned(GeneralSummary(in)));
}

TEST(ZoneFormRules, DegreeHourAndComfortTexts) {
    // Region B, Top 27.3 degC in a single operating hour at one step per hour.
    ZoneWalkRow start;
    ZoneWalkRow hot;
    hot.HasFlows = true;
    hot.WT = 1;
    hot.Tz = hot.Top = 27.3L;
    std::vector<ZoneWalkRow> rows{start, hot};
    ZoneOverTemp o = EvaluateOverTemp(rows, 1, true, 1, 0, 1200);
    ZoneFormState s = OverTempTexts(o, 1, 1, true, 50, 1200);
    EXPECT_EQ(s.Text.at("lb_h_Top"), "1.0 [h]");
    EXPECT_EQ(s.Text.at("lb_Kh_Top"), "1 [Kh]");
    EXPECT_EQ(s.Fill.at("lb_Kh_Top"), RgbColour(128, 255, 128));
    // Three of four steps above: no whole hour.
    rows = {start, hot, hot, hot};
    o = EvaluateOverTemp(rows, 4, true, 1, 0, 1200);
    EXPECT_EQ(OverTempTexts(o, 4, 1, true, 50, 1200).Text.at("lb_h_Top"), "0.0 [h]");
    // Over the limit: red label and area; no operating hours of a non-residential zone: "???".
    o = EvaluateOverTemp(std::vector<ZoneWalkRow>{start, hot}, 1, true, 1, 0, 1);
    EXPECT_EQ(OverTempTexts(o, 1, 2, true, 50, 1).Fill.at("lb_Kh_Top"), RgbColour(255, 0, 0));
    EXPECT_EQ(OverTempTexts(o, 1, 2, false, 50, 1).Text.at("lb_Kh_Tz"), "???");
    EXPECT_EQ(OverTempTexts(o, 1, 1, true, 1, 1).Text.at("lb_Kh_Tz"), "");
    // The cursor needs an area above 1 m²; without it, a non-residential zone without
    // operating hours loses the cursor, any other keeps its state.
    EXPECT_TRUE(OverTempTexts(o, 1, 2, false, 50, 1).Enabled.at("ScrollBar_DIN4108"));
    EXPECT_FALSE(OverTempTexts(o, 1, 2, false, 1, 1).Enabled.at("ScrollBar_DIN4108"));
    EXPECT_EQ(OverTempTexts(o, 1, 1, true, 1, 1).Enabled.count("ScrollBar_DIN4108"), 0u);
    // A zone without type: its hours are counted, its degree-hour texts stay as they were and
    // their ground never turns red, even over the limit.
    s = OverTempTexts(o, 1, 0, true, 50, 1);
    EXPECT_EQ(s.Text.at("lb_h_Top"), "1.0 [h]");
    EXPECT_EQ(s.Text.count("lb_Kh_Top"), 0u);
    EXPECT_EQ(s.Text.count("lb_Kh_Tz"), 0u);
    EXPECT_EQ(s.Fill.at("lb_Kh_Top"), RgbColour(128, 255, 128));
    EXPECT_EQ(s.Fill.at("chart_DIN4108.area"), RgbColour(128, 255, 128));

    // Comfort: 6 steps of 4 per hour above the limit are 1.5 h; a period without operating
    // hours has no percentage.
    ComfortCounts c;
    c.ExceedHP = 1.5L;
    c.UnderCP = 2;
    s = ComfortTexts(c, 0, 300);
    EXPECT_EQ(s.Text.at("lb_ExceedHour_HP"), "1.5");
    EXPECT_EQ(s.Text.at("lb_ExceedPercent_HP"), "0.5 %");
    EXPECT_EQ(s.Text.at("lb_UnderHour_CP"), "2.0");
    EXPECT_EQ(s.Text.at("lb_UnderPercent_CP"), "---");
}

TEST(ZoneFormRules, SimplifiedProofAndPmvTexts) {
    SimplifiedProofInput in;
    in.ClimateRegion = 1;
    in.ZoneType = 1;
    in.AN = 50;
    in.CwirkZone = 3000; // G = 60
    in.AwTotal = 10;
    in.Svor = 0.2L;
    const SimplifiedProof p = EvaluateSimplifiedProof(in);
    ZoneFormState s = SimplifiedProofTexts(p, in, 0.6L, false);
    EXPECT_EQ(s.Text.at("lb_Szul"), "0.081 = Szul");
    EXPECT_EQ(s.Text.at("lb_CwirkType"), ": Moderate");
    EXPECT_EQ(s.Text.at("lb_ab"), "a = 0.060   b = 0.231");
    EXPECT_EQ(s.Text.at("lb_incInfDay"), ": Day : NO");
    EXPECT_EQ(s.Text.at("lb_requirement_SWS"), "Requirement not fulfilled");
    EXPECT_EQ(s.Colour.at("lb_Svor"), RgbColour(255, 0, 0));
    in.ZoneType = 0;
    s = SimplifiedProofTexts(EvaluateSimplifiedProof(in), in, 0, false);
    EXPECT_EQ(s.Text.at("lb_Szul"), "");
    EXPECT_FALSE(s.Enabled.at("lb_SimplMod"));

    const PmvSummary pmv = PmvSummaryOf(22, 20, 0.5L, 0.123L, 5.3L, 1);
    EXPECT_EQ(pmv.OperativeTemperature, "21.0");
    EXPECT_EQ(pmv.Pmv, "Predicted mean vote: PMV = 0.12   (clothing: 1.0 clo)");
    EXPECT_EQ(pmv.Ppd, "Predicted percentage dissatisfied people: PPD = 5.3 [%]");
}

TEST(ZoneFormRules, EvaluationChartsPointsAndLimitLines) {
    // Limit 1 Kh at one step per hour: the second hour over the reference uses it up.
    ZoneWalkRow start, hot, cool, off;
    hot.HasFlows = cool.HasFlows = off.HasFlows = true;
    hot.WT = cool.WT = 1;
    hot.Top = 26.8L;
    cool.Top = 20;
    off.Top = 30; // outside operating time
    const OverTempChart c =
        OverTempChartOf(std::vector<ZoneWalkRow>{start, hot, hot, cool, off}, 1, 0, true, 1, 26, 1);
    EXPECT_EQ(c.Reference.size(), 4u);
    EXPECT_EQ(c.TopOrange.size(), 2u); // the first hot hour and the cool one
    EXPECT_EQ(c.TopRose.size(), 1u);
    // The second hot hour and, at 0, the hour outside; between them the cool hour is green's,
    // and the red line breaks there. The green line breaks over the red hour.
    ASSERT_EQ(c.AreaRed.size(), 3u);
    EXPECT_NEAR(c.AreaRed[0].second, 0.8, 1e-9);
    EXPECT_TRUE(std::isnan(c.AreaRed[1].second));
    EXPECT_EQ(c.AreaRed[1].first, c.Reference[2].first); // at the cool hour
    EXPECT_EQ(c.AreaRed[2].second, 0.0);
    ASSERT_EQ(c.AreaGreen.size(), 3u);
    EXPECT_TRUE(std::isnan(c.AreaGreen[1].second));
    EXPECT_EQ(c.AreaGreen[1].first, c.Reference[1].first);  // at the second hot hour
    EXPECT_NEAR(c.Reference[0].first, 2 + 1.0 / 24, 1e-12); // the first hour's end, 01:00

    ComfortFixedLimits limits;
    limits.LowerHP = {21, 20, 18};
    limits.UpperHP = {25, 25, 25};
    ComfortChart chart;
    AdaptiveLimitLines(chart, limits, 3, 9.5L, 16);
    // n = 9 .. 16; at 10 and 15 both the fixed and the adaptive point.
    EXPECT_EQ(chart.Series[2].size(), 9u);
    EXPECT_EQ(chart.Series[5].size(), 9u);
    EXPECT_NEAR(chart.Series[5].back().second, 0.33 * 16 + 18.8 + 3 + 3.0, 1e-9);
    EXPECT_EQ(chart.Series[5].front().second, 25.0);
    limits.UpperCP = {26, 27, 28};
    FixedLimitLines(chart, limits, 2881, 7296);
    ASSERT_EQ(chart.Series[6].size(), 8760u);
    EXPECT_EQ(chart.Series[6][2879].second, 25.0); // k + 1 = 2881 is not inside
    EXPECT_EQ(chart.Series[6][2880].second, 28.0);
}

} // namespace

TEST(ZoneHourlyTable, ColumnsRowsAndSeriesOfASmallRun) {
    std::vector<Real> tz(37, 21), tr(37, 23), q(36, 0), pmv(36, 0), qsi(36, 5), qic(36, 2),
        qir(36, 3);
    std::vector<std::int32_t> wt(36, 1);
    pmv[0] = 0;
    pmv[1] = 1;
    pmv[2] = 2;
    q[0] = 1500;
    q[1] = -700;
    std::vector<Real> tth(8760, 20), trm(8760, 12.5L);
    std::vector<std::string> weekdays(8760, "Mo");
    ZoneHourlyInput in;
    in.TeHourly.assign(8760, 5);
    in.Walk.StepsPerHour = 4;
    in.Walk.HourCount = 10; // nine hours stepped through
    in.Walk.StartHour = 24;
    in.Walk.resTz = &tz;
    in.Walk.resTr = &tr;
    in.Walk.resQhc = &q;
    in.Walk.resWT = &wt;
    in.Walk.ComfortOn = true;
    in.Walk.AValue = 0.5L;
    in.resPMV = &pmv;
    in.resQsi = &qsi;
    in.resQic = &qic;
    in.resQir = &qir;
    in.HeatSetPoint = &tth;
    in.TeRunningMean = &trm;
    in.Weekdays = &weekdays;
    in.HeatingOn = true;
    const ZoneHourlyTable t(std::move(in));
    EXPECT_EQ(t.DataRows(), 37);
    EXPECT_EQ(t.Columns(), 22);
    EXPECT_EQ(t.Cell(0, 9), "Qsi_trans.(+)");
    EXPECT_EQ(t.Cell(1, 1), "DD.MM/hh:mm");
    // Start state: flows "0.0", hour 24, the start of 2 January.
    EXPECT_EQ(t.Cell(2, 0), "24.00000000");
    EXPECT_EQ(t.Cell(2, 1), "Mo  02.01/00:00 ");
    EXPECT_EQ(t.Cell(2, 7), "0.0");
    EXPECT_EQ(t.Cell(2, 9), "0.0");
    // Steps: a quarter hour each, time from the row index.
    EXPECT_EQ(t.Cell(3, 1), "Mo  02.01/00:15 ");
    EXPECT_EQ(t.Cell(3, 7), "1500.0");
    EXPECT_EQ(t.Cell(4, 8), "-700.0");
    EXPECT_EQ(t.Cell(3, 9), "-5.0"); // heat flows into the zone count positive
    EXPECT_EQ(t.Cell(3, 15), "5.0");
    EXPECT_EQ(t.Cell(3, 18), "20.0");
    EXPECT_EQ(t.Cell(3, 19), "-"); // cooling not calculated
    EXPECT_EQ(t.Cell(3, 20), "12.50");
    EXPECT_EQ(t.Cell(3, 21), "1");
    EXPECT_EQ(t.Cell(3, 4), "22.00");
    // PPD from PMV 0, 1, 2.
    EXPECT_EQ(t.Cell(3, 6), "5.0");
    EXPECT_EQ(t.Cell(4, 6), "26.1");
    EXPECT_EQ(t.Cell(5, 6), "76.8");
    Real v = 0;
    EXPECT_TRUE(t.SeriesPoint(4, 3, v));
    EXPECT_NEAR(static_cast<double>(v), 76.76, 0.01);
    EXPECT_FALSE(t.SeriesPoint(15, 2, v));
    EXPECT_TRUE(t.SeriesPoint(11, 1, v));
    EXPECT_EQ(v, 5);
    EXPECT_NEAR(static_cast<double>(t.X(36)), 2 + 33.0 / 24, 1e-12); // the ninth hour's end
    // The chart takes a row's points at once; they are the series' points one by one.
    for (int r = 0; r < t.DataRows(); ++r) {
        Real values[ZoneHourlyTable::SeriesCount];
        bool has[ZoneHourlyTable::SeriesCount];
        t.SeriesPoints(r, values, has);
        for (int s = 0; s < ZoneHourlyTable::SeriesCount; ++s) {
            ASSERT_EQ(has[s], t.SeriesPoint(s, r, v)) << r << " " << s;
            if (has[s]) {
                EXPECT_EQ(values[s], v) << r << " " << s;
            }
        }
    }
}

TEST(ZoneHourlyTable, WithoutComfortThePmvColumnsReadZero) {
    std::vector<Real> tz(3, 21), tr(3, 21), q(2, 0), pmv(2, 1);
    ZoneHourlyInput in;
    in.Walk.HourCount = 3;
    in.Walk.resTz = &tz;
    in.Walk.resTr = &tr;
    in.Walk.resQhc = &q;
    in.resPMV = &pmv;
    const ZoneHourlyTable t(std::move(in));
    EXPECT_EQ(t.Cell(3, 5), "0.0");
    EXPECT_EQ(t.Cell(3, 6), "0");
    Real v = 0;
    EXPECT_FALSE(t.SeriesPoint(3, 1, v));
    EXPECT_TRUE(t.SeriesPoint(3, 0, v)); // the start state has its zero point
    // No weekday table: the time column still reads.
    EXPECT_EQ(t.Cell(2, 1), "  01.01/00:00 ");
}
