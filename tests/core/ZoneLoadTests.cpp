// The zone loads headless: blocks, fallbacks, checks, conversion and preparation of the air
// exchange, the internal gains, the humidity sources and the thermal bridges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "ZoneTestSupport.h"
#include "core/airexchange/AirExchangeElement.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/check/CheckReport.h"
#include "core/check/ZoneLoadChecks.h"
#include "core/tree/Reader.h"
#include "core/variant/VariantElement.h"
#include "core/zoneloads/ZoneLoadElements.h"

using zonetest::Project;

namespace {

std::vector<std::string> ZoneLines(kv::TreeNode *zoneNode) {
    std::vector<std::string> lines;
    AsZone(NodeElement(zoneNode))->WriteToList(zoneNode, lines, 0);
    return lines;
}

// Pastes the zone's block after `edit` changed its lines; the pasted zone's node.
template <class Edit> kv::TreeNode *PasteEdited(Project &p, Edit edit) {
    auto block = ZoneLines(p.ZoneNodes()[0]);
    edit(block);
    p.ui.Clear();
    p.messages.ClearMessages();
    p.Variant()->Data()->Prototype->PasteFromList("", p.Variant(), block);
    return p.ZoneNodes().back();
}

// The index of the first line whose trimmed text starts with `start` after line `from`.
std::size_t Find(const std::vector<std::string> &lines, const std::string &start,
                 std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (kv::Trim(lines[i]).rfind(start, 0) == 0)
            return i;
    ADD_FAILURE() << "no line " << start;
    return 0;
}

std::vector<Real> AirHours(const S_Data_Luftw &d, int from, int to) {
    return {d.HourlyAirChange.begin() + from, d.HourlyAirChange.begin() + to};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Blocks

TEST(ZoneLoadBlock, NewZoneCarriesTheDefaultsOfEveryKind) {
    Project p;
    kv::TreeNode *zone = p.ZoneNodes()[0];
    TData_Luftw *air = FindLuftwData(zone);
    ASSERT_TRUE(air);
    EXPECT_EQ(air->NAME, "Infiltration = ON / Ventilation = OFF");
    EXPECT_EQ(air->CHOICE, 0);
    EXPECT_EQ(air->N, "0.6");
    EXPECT_EQ(air->CHOICE_VENT, 0);
    ASSERT_EQ(air->AirLineTexts.size(), 1u);
    EXPECT_EQ(air->AirLineTexts[0], (TDataTTair{"1", "24", "1", "7", "1", "53", "0.0", "", ""}));
    ASSERT_EQ(air->VentLineTexts.size(), 1u);
    EXPECT_EQ(air->VentLineTexts[0].Value2, "0.0");
    TData_IGain *gains = FindZoneChild<TData_IGain>(zone);
    ASSERT_TRUE(gains);
    EXPECT_EQ(gains->NAME, "Internal Gains OFF");
    EXPECT_EQ(gains->Lines.size(), 1u);
    TData_Humid *humid = FindHumidData(zone);
    ASSERT_TRUE(humid);
    EXPECT_EQ(humid->NAME, "Humidity = OFF");
    EXPECT_EQ(humid->HUMID, "0.0");
    TData_WB *wb = FindZoneChild<TData_WB>(zone);
    ASSERT_TRUE(wb);
    EXPECT_EQ(wb->NAME, "Thermal Bridges");
    ASSERT_EQ(wb->Lines.size(), 1u);
    EXPECT_EQ(wb->Lines[0], (TWBruecke{"---", "0.0", "0.0", "1"}));
}

TEST(ZoneLoadBlock, EditedLoadsReadBackAsTheyWereWritten) {
    Project p;
    kv::TreeNode *zone = p.ZoneNodes()[0];
    TData_Luftw *air = FindLuftwData(zone);
    air->CHK_INCWIN1 = 1;
    air->CHK_INCWIN2 = 0;
    air->W2B = "0.35";
    air->CHOICE = 2;
    air->AirLineTexts = {{"8", "17", "1", "5", "1", "53", "2.5", "", "+ day"},
                         {"1", "24", "1", "7", "1", "53", "0.5", "", ""}};
    air->VentLineTexts = {{"7", "18", "1", "5", "1", "53", "1.5", "19", "office"}};
    TData_IGain *gains = FindZoneChild<TData_IGain>(zone);
    gains->GainConvective = "80";
    gains->GainRadiative = "120";
    gains->ColRadiative = 4;
    TData_WB *wb = FindZoneChild<TData_WB>(zone);
    wb->CHOICE = 1;
    wb->A_USER = "10*15";
    wb->Lines = {{"Corner", "12.5", "0.06", "2"}, {"", "3", "-0.05", "1"}};
    TData_Humid *humid = FindHumidData(zone);
    humid->CHOICE = 2;
    humid->Lines = {{"8", "18", "1", "5", "1", "53", "0.35", "", "kitchen"}};

    const auto block = ZoneLines(zone);
    // Both incline rows in table order, each with its own group's value.
    const std::size_t first = Find(block, "CHK_INCWIN1");
    EXPECT_EQ(kv::Trim(block[first]), "CHK_INCWIN1 = 1");
    EXPECT_EQ(kv::Trim(block[Find(block, "CHK_INCWIN1", first + 1)]), "CHK_INCWIN1 = 0");
    // A bridge without remark keeps its field.
    EXPECT_EQ(block[Find(block, "TB = ,")], "    TB = ,   3,   -0.05,   1");

    kv::TreeNode *pasted = PasteEdited(p, [](auto &) {});
    EXPECT_TRUE(p.ui.Texts().empty());
    const TData_Luftw *a = FindLuftwData(pasted);
    EXPECT_EQ(a->CHK_INCWIN1, 1);
    EXPECT_EQ(a->CHK_INCWIN2, 0);
    EXPECT_EQ(a->W2B, "0.35");
    EXPECT_EQ(a->AirLineTexts, air->AirLineTexts);
    EXPECT_EQ(a->VentLineTexts, air->VentLineTexts);
    const TData_IGain *g = FindZoneChild<TData_IGain>(pasted);
    EXPECT_EQ(g->GainConvective, "80");
    EXPECT_EQ(g->GainRadiative, "120");
    EXPECT_EQ(g->ColRadiative, 4);
    const TData_WB *w = FindZoneChild<TData_WB>(pasted);
    EXPECT_EQ(w->Lines, wb->Lines);
    EXPECT_EQ(w->A_USER, "10*15");
    EXPECT_EQ(FindHumidData(pasted)->Lines, humid->Lines);
}

// Missing and unreadable lines: the row takes its default, a bad line goes with one message.
TEST(ZoneLoadBlock, FallbacksOfKeysAndLines) {
    struct Case {
        const char *what;
        const char *find;    // line to change (trimmed start)
        const char *replace; // "" removes it
        const char *box;     // expected in the reader's box, "" for none
    };
    const Case cases[] = {
        {"missing NAME of the thermal bridges", "NAME = Thermal Bridges", "", ""},
        {"CHOICE that is a word", "CHOICE_VENT", "  CHOICE_VENT = two", ""},
        {"missing N", "N = 0.6", "", ""},
        {"TB line without remark field", "TB = ---", "  TB = 0.0,   0.0,   1",
         "for TB text with 3 Float-Value and Name expected !"},
        {"TB line with a letter in PSI", "TB = ---", "  TB = x,   1.0,   y,   1",
         "for TB the value in Pos. 3"},
        {"TTair line with a letter in the first field", "TTair",
         "  TTair = x,   24,   1,   7,   "
         "1,   53,   0.5, ",
         "for TTair the value in Pos. 1"},
        {"TT line with eight fields", "TT = ", "  TT = 1,   24,   1,   7,   1,   53,   0.0, ",
         "for TT text with 8 Float-Value and Name expected !"},
    };
    for (const Case &c : cases) {
        Project p;
        kv::TreeNode *pasted = PasteEdited(p, [&](std::vector<std::string> &block) {
            const std::size_t i = Find(block, c.find);
            if (*c.replace)
                block[i] = c.replace;
            else
                block.erase(block.begin() + static_cast<long>(i));
        });
        ASSERT_EQ(p.ZoneNodes().size(), 2u) << c.what;
        const TData_Luftw *a = FindLuftwData(pasted);
        const TData_WB *w = FindZoneChild<TData_WB>(pasted);
        const TData_IGain *g = FindZoneChild<TData_IGain>(pasted);
        ASSERT_TRUE(a && w && g) << c.what;
        // Every key and block after the changed line still read.
        EXPECT_EQ(a->N, "0.6") << c.what;
        EXPECT_EQ(a->CHK_INF_DIN4108, 0) << c.what;
        EXPECT_EQ(FindHumidData(pasted)->NAME, "Humidity = OFF") << c.what;
        EXPECT_EQ(w->NAME, "Thermal Bridges") << c.what;
        if (*c.box) {
            ASSERT_EQ(p.ui.Texts().size(), 1u) << c.what;
            EXPECT_NE(p.ui.Texts()[0].find(c.box), std::string::npos) << p.ui.Texts()[0];
            // Dropped, never replaced by a line of extreme values.
            EXPECT_TRUE(w->Lines.empty() || g->Lines.empty() || a->AirLineTexts.empty()) << c.what;
        } else {
            EXPECT_TRUE(p.ui.Texts().empty()) << c.what;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Air-exchange preparation

struct AirFixture {
    Project p;
    kv::TreeNode *zoneNode = p.ZoneNodes()[0];
    TData_Zone *zone = p.Zone();
    TData_Luftw *air = FindLuftwData(zoneNode);
    TVariantData *variant = FindVariantData(zoneNode);

    const S_Data_Luftw &Calc() {
        p.messages.ClearMessages();
        air->Calculate(air->pTreeNode);
        // A refresh keeps no hourly inputs; a run prepares them.
        air->PrepareHourly();
        return air->Data;
    }
};

TEST(AirExchangePreparation, ScheduleLinesAndTheirMarks) {
    struct Case {
        const char *what;
        std::uint8_t addN, addNA;
        const char *remark;
        Real base, extra;
        int day, night;
    };
    // A line of 1.5 over 08:00-18:00 of days 1-5 beside a plain 0.5 for the whole year.
    const Case cases[] = {
        {"daytime line, daytime switch", 1, 0, "+ open", 0.5L, 1.5L, 1, 0},
        {"daytime line, nightly switch only", 0, 1, "+ open", 0.5L, 1.5L, 1, 0},
        {"daytime line, both off", 0, 0, "+ open", 2.0L, 0, 0, 0},
        {"nightly line, nightly switch", 0, 1, "* purge", 0.5L, 1.5L, 0, 1},
        {"plain line", 1, 1, "x+", 2.0L, 0, 0, 0},
    };
    for (const Case &c : cases) {
        AirFixture f;
        f.air->CHOICE = 2;
        f.air->CHK_addN = c.addN;
        f.air->CHK_addNA = c.addNA;
        f.air->AirLineTexts = {{"9", "18", "1", "5", "1", "53", "1.5", "", c.remark},
                               {"1", "24", "1", "7", "1", "53", "0.5", "", ""}};
        const S_Data_Luftw &d = f.Calc();
        const int h = 24 * 2 + 10; // day 3, 10:00
        EXPECT_NEAR(d.HourlyAirChange[h], c.base, 1e-15) << c.what;
        EXPECT_NEAR(d.HourlyExtraAirChange[h], c.extra, 1e-15) << c.what;
        EXPECT_EQ(d.DayAirCount[h], c.day) << c.what;
        EXPECT_EQ(d.NightAirCount[h], c.night) << c.what;
        EXPECT_EQ(d.HasDayAirLines, c.day) << c.what;
        EXPECT_EQ(d.HasNightAirLines, c.night) << c.what;
        // Saturday and the early morning have the plain line alone.
        EXPECT_NEAR(d.HourlyAirChange[24 * 5 + 10] + d.HourlyExtraAirChange[24 * 5 + 10], 0.5L,
                    1e-15)
            << c.what;
        EXPECT_NEAR(d.HourlyAirChange[24 * 2 + 7], 0.5L, 1e-15) << c.what;
    }
}

TEST(AirExchangePreparation, ConstantSummerTimeAndDinTypeZero) {
    AirFixture f;
    EXPECT_EQ(AirHours(f.Calc(), 0, 8760), std::vector<Real>(8760, Real(0.6L)));

    // One line at 09:00-10:00 of every day reads an hour earlier in summer.
    f.air->CHOICE = 2;
    f.air->AirLineTexts = {{"10", "10", "1", "7", "1", "53", "1", "", ""}};
    f.variant->VarData.DaylightSaving = 1;
    const S_Data_Luftw &d = f.Calc();
    EXPECT_EQ(d.HourlyAirChange[24 * 10 + 9], 1); // January
    EXPECT_EQ(d.HourlyAirChange[24 * 150 + 8], 1);
    EXPECT_EQ(d.HourlyAirChange[24 * 150 + 9], 0);
    EXPECT_EQ(d.HourlyAirChange[24 * 320 + 9], 1); // November

    // The preset of a zone of no type is the constant air change, with a refresh before or not.
    f.air->CHOICE = 5;
    f.zone->ZoneData.ZONE_TYPE = 0;
    EXPECT_EQ(AirHours(f.Calc(), 0, 8760), std::vector<Real>(8760, Real(0.6L)));
}

TEST(AirExchangePreparation, ExternalColumnNegativeAndText) {
    AirFixture f;
    const auto file =
        std::filesystem::temp_directory_path() / ("kv_air_" + std::to_string(::getpid()) + ".txt");
    // A year whose third hour is `third`.
    const auto write = [&file](const char *third) {
        std::ofstream out(file);
        out << "rate x\n[1/h] [-]\n0.4 1\n-1.5 2\n" << third << "\n0.7 4\n";
        for (int h = 4; h < 8760; ++h)
            out << "0 5\n";
    };
    write("0.2 3");
    S_Variant_Data &v = f.variant->VarData;
    v.ExtFileInUse = 1;
    v.ExtHeaderLines = 2;
    v.ExtColumnCount = 2;
    f.variant->EXT_FILE = file.string();
    f.air->CHOICE = 3;
    const S_Data_Luftw &d = f.Calc();
    EXPECT_EQ(AirHours(d, 0, 5), (std::vector<Real>{0.4L, 0, 0.2L, 0.7L, 0}));
    EXPECT_EQ(d.ExtDataOk, 1);
    // A field that is no number: the Load refuses the file, no hour takes a rate from it (the
    // variant's check names the file).
    write("abc 3");
    f.Calc();
    EXPECT_EQ(AirHours(d, 0, 5), std::vector<Real>(5, Real(0)));
    EXPECT_TRUE(f.p.ui.Texts().empty());
    // A column outside the file: the box, and nothing read.
    f.air->COLFILE = 2;
    f.Calc();
    ASSERT_EQ(f.p.ui.Texts().size(), 1u);
    EXPECT_EQ(f.p.ui.Texts()[0],
              "INFILTRATION: Input-error external file: No valid column selected!");
    std::filesystem::remove(file);
}

// The airing figures, written out by hand.
TEST(AirExchangePreparation, AiringFiguresByHand) {
    const Real dt = 4, g = 9.81L, c = 3600;
    AirFixture f;
    f.zone->ZoneData.VZ = 100;
    f.air->CHOICE = 4;
    f.air->CHK_FC = 0;
    f.air->DT = "4";
    // One side-hung opening of 1 m x 1 m.
    {
        const auto &a = f.Calc().AiringFigures;
        const Real q = std::sqrt(g * 1 * dt / 298) * (0.61L / 3 * 1) * c;
        EXPECT_NEAR(a[FlowThermal1], q, 1e-12);
        EXPECT_EQ(a[OpeningAreaEff], 0);
        EXPECT_NEAR(a[AirChangeAiring], q / 100, 1e-14);
        EXPECT_NEAR(a[AirChangeAiring], a[AirChange1], 1e-15);
    }
    // Two bottom-hung sashes of 1 m x 1.2 m opened 0.1 m.
    f.air->CHK_INCWIN1 = 1;
    f.air->H1 = "1.2";
    f.air->W1B = "0.1";
    f.air->NO1 = "2";
    {
        const auto &a = f.Calc().AiringFigures;
        const Real x = (1 / 1.2L) * 1.4285714285714286L;
        const Real y = std::exp(-0.37L / (x * x + x + 1));
        const Real q = std::sqrt(19.62L / 298) * 0.32533333333333331L * 0.1L * 0.7L *
                       std::pow(y, 2.5L) * std::pow(1.2L, 1.5L) * std::sqrt(dt) * c;
        EXPECT_NEAR(a[OpeningArea1], 2 * (0.1L + 1.2L * 0.1L * 0.7L), 1e-15);
        EXPECT_NEAR(a[FlowThermal1], q, 1e-9);
        EXPECT_NEAR(a[Flow1], 2 * q, 1e-9);
    }
    // Two side-hung groups 2 m apart, with wind.
    f.air->CHK_INCWIN1 = 0;
    f.air->H1 = "1";
    f.air->NO1 = "1";
    f.air->CHK_WINGROUP2 = 1;
    f.air->W2A = "0.5";
    f.air->DH = "2";
    f.air->CHK_FC = 1;
    f.air->V_WIND = "2";
    f.air->DCP = "0.3";
    {
        const auto &a = f.Calc().AiringFigures;
        const Real a1 = 1, a2 = 0.5L, eff = 1 / std::sqrt(1 / (a1 * a1) + 1 / (a2 * a2));
        const Real stack = std::sqrt(2 * g * dt * 2 / 298) * 0.61L * eff * c;
        const Real wind = std::sqrt(0.3L) * 0.61L * eff * 2 * c;
        const Real q1 =
            std::hypot(std::sqrt(g * dt / 298) * 0.61L / 3 * a1 * c, 0.02L * a1 * 2 * c);
        const Real q2 =
            std::hypot(std::sqrt(g * dt / 298) * 0.61L / 3 * a2 * c, 0.02L * a2 * 2 * c);
        EXPECT_NEAR(a[OpeningAreaEff], eff, 1e-15);
        EXPECT_NEAR(a[FlowStackCross], stack, 1e-9);
        EXPECT_NEAR(a[FlowWindCross], wind, 1e-9);
        EXPECT_NEAR(a[FlowSingle], q1 + q2, 1e-9);
        EXPECT_NEAR(a[AirChangeAiring], std::max(std::hypot(stack, wind), q1 + q2) / 100, 1e-12);
        const auto memo = AiringSummaryLines(f.air->Data, 100, true);
        EXPECT_EQ(memo[1], "Zone volume:\t100.0 [m\xC2\xB3]");
        EXPECT_EQ(memo.back(), "Resulting infiltration:\t" + kv::FormatFixed(a[15], 2) + " [1/h]");
    }
    // No volume, a negative difference: no air change and no NaN.
    f.zone->ZoneData.VZ = 0;
    f.air->DT = "0";
    const auto &a = f.Calc().AiringFigures;
    for (Real v : a)
        EXPECT_FALSE(std::isnan(v));
    EXPECT_EQ(a[AirChangeAiring], 0);
}

TEST(AirExchangePreparation, DinTablesOfTheZoneTypes) {
    // Office: 100 m2 in 300 m3 gives n = 1.33.
    const Real n = DinOfficeAirChange(100, 300);
    EXPECT_NEAR(n, 4.0L / 3, 1e-15);
    auto lines = DinInfiltrationLines(2, n, true, true);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].Value1, "0.24");
    EXPECT_EQ(lines[1].Value1, "1.76");
    EXPECT_EQ(lines[2].Value1, "1.09");
    EXPECT_EQ(lines[3].Value1, "1.67");
    EXPECT_EQ(lines[3].Remark, "+  occasional increased daytime air change");
    lines = DinInfiltrationLines(2, n, false, false);
    EXPECT_EQ(lines[3].Value1, "0.0");
    EXPECT_EQ(lines[3].Remark, "basic air change");
    EXPECT_EQ(lines[5].Value1, "0.0");
    EXPECT_EQ(lines[5].Remark, "");
    lines = DinInfiltrationLines(1, 0, false, false);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Value1, "0.50");
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(lines[i].Value1, "0.0");
    EXPECT_EQ(DinInfiltrationLines(1, 0, true, true)[2].Value1, "2.50");
    // The office rate never below the basic rate, never a division by zero.
    EXPECT_EQ(DinOfficeAirChange(5, 100), Real(0.24L));
    EXPECT_NEAR(DinOfficeAirChange(100, 0.1L), 4000, 1e-12);
    EXPECT_EQ(DinOfficeAirChange(100, 0), Real(0.24L));
    EXPECT_EQ(DinInfiltrationLines(2, 0.24L, true, true)[2].Value1, "0.00");
}

// The refresh takes the old form's tick over and recalculates at once, so no run meets old series;
// the preset lines are the record's, from the zone as it is prepared, never the element's texts.
TEST(AirExchangePreparation, RefreshTakesTheOldTickOverAndThePreparationTheDinLines) {
    AirFixture f;
    f.zone->ZONE_TYPE = 2;
    f.zone->ZoneData.ZONE_TYPE = 2;
    f.zone->ZoneData.AN = 100;
    f.zone->ZoneData.VZ = 300;
    f.air->CHK_INF_DIN4108 = 1;
    f.air->CHK_addN = 1;
    f.air->TN = "26";
    const std::vector<TDataTTair> typed = f.air->AirLineTexts;
    TServiceRequest refresh;
    refresh.Variant = f.variant;
    f.air->Service(refresh);
    EXPECT_EQ(f.air->CHOICE, 5);
    EXPECT_EQ(f.air->CHK_INF_DIN4108, 0);
    EXPECT_EQ(f.air->TN, "26");
    EXPECT_EQ(f.air->AirLineTexts, typed);
    EXPECT_EQ(f.air->Data.TN, 23);
    ASSERT_EQ(f.air->Data.AirLines.size(), 6u);
    EXPECT_NEAR(f.air->Data.AirLines[2].Value1, 1.09L, 1e-15);
    // Tuesday 10:00: basic 0.24 and office 1.09; the daytime line waits for the engine (which
    // has them prepared: a refresh keeps no hourly inputs).
    f.air->PrepareHourly();
    EXPECT_NEAR(f.air->Data.HourlyAirChange[24 + 10], 0.24L + 1.09L, 1e-15);
    EXPECT_NEAR(f.air->Data.HourlyExtraAirChange[24 + 10], 1.67L, 1e-15);
    EXPECT_EQ(f.variant->VarData.ResultsValid, 0);

    // A zone of no type runs the constant air change; the element keeps its choice.
    f.zone->ZONE_TYPE = 0;
    f.zone->ZoneData.ZONE_TYPE = 0;
    f.air->Service(refresh);
    f.air->PrepareHourly();
    EXPECT_EQ(f.air->CHOICE, 5);
    EXPECT_EQ(f.air->Data.CHOICE, 0);
    EXPECT_EQ(f.air->AirLineTexts, typed);
}

TEST(AirExchangePreparation, FailedCheckWritesOneLineAndKeepsTheRecord) {
    AirFixture f;
    f.Calc();
    f.air->CHOICE = 2;
    f.air->AirLineTexts = {{"9", "8", "1", "7", "1", "53", "1", "", ""}};
    f.Calc();
    EXPECT_EQ(f.air->Data.CHOICE, 0);
    EXPECT_EQ(f.air->Data.HourlyAirChange[5], Real(0.6L));
    // A recalculation shows no box: the finding stays with the element for the next check.
    EXPECT_TRUE(f.p.ui.Texts().empty());
    ASSERT_EQ(f.air->Data.InvalidInput.size(), 1u);
    EXPECT_TRUE(f.air->Data.InvalidInput[0].ends_with(
        "Schedule Infiltration <HOUR>: \n\rSecond value must be greater than first value!"));
    const auto lines = f.p.messages.Texts();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "WARNING !\tInfiltration/Ventilation: Infiltration = ON / Ventilation = "
                        "OFF not recalculated (invalid input)"),
              lines.end());
    // With no line at all the schedule is refused too.
    f.p.ui.Clear();
    f.air->AirLineTexts.clear();
    f.Calc();
    EXPECT_TRUE(f.p.ui.Texts().empty());
    EXPECT_EQ(f.air->Data.InvalidInput,
              std::vector<std::string>{"Error Schedule Infiltration:  No Line(s) defined!"});
}

TEST(AirExchangePreparation, VentilationInletFollowsTheOutdoorAirWithinLimits) {
    AirFixture f;
    ClimateTable &climate = f.variant->VarData.Climate.Mutable();
    climate[0].Te = 10;
    climate[1].Te = 25;
    climate[2].Te = 35;
    f.air->CHOICE_VENT = 1;
    f.air->V = "2";
    f.air->CHK_TIN = 1;
    const S_Data_Luftw &d = f.Calc();
    EXPECT_EQ(d.HourlyVentRate[1], 2);
    EXPECT_EQ(d.HourlyInletTemp[0], 20);
    EXPECT_EQ(d.HourlyInletTemp[1], 25);
    EXPECT_EQ(d.HourlyInletTemp[2], 30);
    // Tin,min above Tin,max: the upper limit wins.
    f.air->TIN_MIN = "28";
    f.air->TIN_MAX = "22";
    EXPECT_EQ(f.Calc().HourlyInletTemp[0], 22);
}

// ---------------------------------------------------------------------------------------------
// Internal gains, humidity, thermal bridges

TEST(InternalGains, ConstantScheduleAndOperatingHours) {
    Project p;
    kv::TreeNode *zoneNode = p.ZoneNodes()[0];
    TData_IGain *g = FindZoneChild<TData_IGain>(zoneNode);
    TVariantData *v = FindVariantData(zoneNode);
    S_Data_Zone &z = p.Zone()->ZoneData;
    v->VarData.StartHour = 0;
    v->VarData.EndHour = 8760;
    g->GainConvective = "100";
    g->GainRadiative = "50";
    g->Calculate(g->pTreeNode);
    g->PrepareHourly(); // a refresh keeps no hourly inputs
    EXPECT_EQ(g->Data.HourlyConvective[4000], 100);
    EXPECT_EQ(g->Data.HourlyRadiative[8759], 50);
    EXPECT_EQ(z.UsageHourCount, 8760);
    EXPECT_EQ(z.UsageMark, 1);
    v->VarData.StartHour = 100;
    v->VarData.EndHour = 200;
    g->Calculate(g->pTreeNode);
    g->PrepareHourly(); // a refresh keeps no hourly inputs
    EXPECT_EQ(z.UsageHourCount, 100);
    EXPECT_EQ(g->Data.HourlyConvective[99], 0);
    EXPECT_EQ(g->Data.HourlyConvective[100], 100);

    // Office hours 07:00-18:00 of days 1 to 5, overlapping a second marked line on day 1.
    v->VarData.EndHour = 8760;
    v->VarData.StartHour = 0;
    g->CHOICE = 1;
    g->Lines = {{"8", "18", "1", "5", "1", "53", "500", "0", "*  office"},
                {"12", "13", "1", "1", "1", "53", "100", "20", "* meeting"},
                {"1", "24", "6", "7", "1", "53", "7", "0", "x*"}};
    g->Calculate(g->pTreeNode);
    g->PrepareHourly(); // a refresh keeps no hourly inputs
    EXPECT_EQ(g->Data.HourlyConvective[11], 600);
    EXPECT_EQ(g->Data.HourlyRadiative[11], 20);
    EXPECT_EQ(g->Data.HourlyConvective[24 + 11], 500);
    EXPECT_EQ(g->Data.HourlyConvective[24 * 5 + 11], 7);
    EXPECT_EQ(z.UsageHours[24 * 5 + 11], 0);
    EXPECT_EQ(z.UsageHours[7], 1);
    EXPECT_EQ(z.UsageHours[6], 0);
    // 55 hours a week; the last day of the year is the first of a new cycle.
    EXPECT_EQ(z.UsageHourCount, 52 * 55 + 11);

    v->VarData.DaylightSaving = 1;
    g->Lines = {{"8", "8", "1", "7", "1", "53", "10", "0", "*"}};
    g->Calculate(g->pTreeNode);
    g->PrepareHourly(); // a refresh keeps no hourly inputs
    EXPECT_EQ(g->Data.HourlyConvective[24 * 150 + 6], 10);
    EXPECT_EQ(g->Data.HourlyConvective[24 * 150 + 7], 0);
    EXPECT_EQ(g->Data.HourlyConvective[24 * 10 + 7], 10);
    EXPECT_EQ(z.UsageHours[24 * 150 + 6], 1);
}

// Three columns of the external file: gains and operating hours; an unreadable field zeroes both
// gains of its hour and leaves it out of the operating hours.
TEST(InternalGains, ExternalFileColumns) {
    Project p;
    kv::TreeNode *zoneNode = p.ZoneNodes()[0];
    TData_IGain *g = FindZoneChild<TData_IGain>(zoneNode);
    TVariantData *v = FindVariantData(zoneNode);
    const auto file = std::filesystem::temp_directory_path() /
                      ("kv_gains_" + std::to_string(::getpid()) + ".txt");
    // A year whose second hour holds `second`.
    const auto write = [&file](const char *second) {
        std::ofstream out(file);
        out << "a b c\n[W] [W] [-]\n100 50 1\n" << second << "\n300 60 0\n";
        for (int h = 3; h < 8760; ++h)
            out << "0 0 0\n";
    };
    write("200 70 0");
    v->VarData.StartHour = 0;
    v->VarData.EndHour = 8760;
    v->VarData.ExtFileInUse = 1;
    v->VarData.ExtHeaderLines = 2;
    v->VarData.ExtColumnCount = 3;
    v->EXT_FILE = file.string();
    g->CHOICE = 2;
    g->ColConvective = 0;
    g->ColRadiative = 1;
    g->ColOperating = 2;
    g->Calculate(g->pTreeNode);
    g->PrepareHourly(); // a refresh keeps no hourly inputs
    const S_Data_Zone &z = p.Zone()->ZoneData;
    EXPECT_EQ(g->Data.HourlyConvective[0], 100);
    EXPECT_EQ(g->Data.HourlyRadiative[0], 50);
    EXPECT_EQ(g->Data.HourlyConvective[1], 200);
    EXPECT_EQ(g->Data.HourlyConvective[2], 300);
    EXPECT_EQ(g->Data.ExtDataOk, 1);
    EXPECT_EQ(z.UsageHourCount, 1);
    EXPECT_EQ(z.UsageHours[0], 1);
    EXPECT_EQ(z.UsageHours[1], 0);
    // A field that is no number: the Load refuses the file, no hour takes a gain from it.
    write("200 x 1");
    g->Calculate(g->pTreeNode);
    g->PrepareHourly();
    EXPECT_EQ(g->Data.HourlyConvective[0], 0);
    EXPECT_EQ(g->Data.HourlyConvective[2], 0);
    EXPECT_EQ(z.UsageHourCount, 0);
    g->ColOperating = 3;
    p.ui.Clear();
    g->Calculate(g->pTreeNode);
    g->PrepareHourly(); // a refresh keeps no hourly inputs
    EXPECT_EQ(p.ui.Texts(),
              std::vector<std::string>{
                  "INTERNAL GAINS: Input-error external file: No valid column selected!"});
    EXPECT_EQ(g->Data.HourlyConvective[0], 0);
    std::filesystem::remove(file);
}

// The standard gains come from the zone's effective area as its conversion evaluated it, not from
// the stored copy of the file, and are the record's: the element's gain texts stay as typed.
TEST(InternalGains, StandardGainsOfTheZoneTypes) {
    Project p;
    kv::TreeNode *zoneNode = p.ZoneNodes()[0];
    TData_IGain *g = FindZoneChild<TData_IGain>(zoneNode);
    TData_Zone *zone = p.Zone();
    zone->AN_data = "22.50";
    zone->ZoneData.AN = 100;
    zone->ZONE_TYPE = 1;
    zone->ZoneData.ZONE_TYPE = 1;
    g->CHK_SIMPLE = 1;
    const std::string convective = g->GainConvective;
    const std::vector<TDataTT> lines = g->Lines;
    FindVariantData(zoneNode)->VarData.EndHour = 8760;
    TServiceRequest refresh;
    refresh.Variant = FindVariantData(zoneNode);
    g->Service(refresh);
    g->PrepareHourly(); // a refresh keeps no hourly inputs
    EXPECT_EQ(g->CHOICE, 3);
    EXPECT_EQ(g->CHK_SIMPLE, 0);
    EXPECT_EQ(g->GainConvective, convective);
    EXPECT_NEAR(g->Data.GainConvective, 416.67L, 1e-12);
    EXPECT_EQ(g->Data.GainRadiative, 0);
    // Recalculated at once: every hour of the period carries the gain.
    EXPECT_NEAR(g->Data.HourlyConvective[3000], 416.67L, 1e-12);

    zone->ZONE_TYPE = 2;
    zone->ZoneData.ZONE_TYPE = 2;
    g->Service(refresh);
    g->PrepareHourly(); // a refresh keeps no hourly inputs
    EXPECT_EQ(g->Lines, lines);
    ASSERT_EQ(g->Data.Lines.size(), 4u);
    EXPECT_NEAR(g->Data.Lines[1].Value1, 1309.09L, 1e-12);
    EXPECT_EQ(g->Data.Lines[1].Remark, "*  operating hours");
    EXPECT_NEAR(g->Data.HourlyConvective[10], 1309.09L, 1e-12);
    EXPECT_EQ(g->Data.HourlyConvective[24 * 5 + 10], 0);

    zone->ZONE_TYPE = 0;
    zone->ZoneData.ZONE_TYPE = 0;
    g->Service(refresh);
    g->PrepareHourly(); // a refresh keeps no hourly inputs
    EXPECT_EQ(g->CHOICE, 3);
    EXPECT_EQ(g->Data.CHOICE, 0);
}

TEST(Humidity, ConstantScheduleAndFile) {
    Project p;
    kv::TreeNode *zoneNode = p.ZoneNodes()[0];
    TData_Humid *h = FindHumidData(zoneNode);
    h->CHOICE = 2;
    h->Lines = {{"1", "24", "1", "7", "1", "53", "0.2", "", ""},
                {"8", "18", "1", "5", "1", "53", "0.35", "", "kitchen"}};
    h->Calculate(h->pTreeNode);
    h->PrepareHourly(); // a refresh keeps no hourly inputs
    EXPECT_NEAR(h->Data.HourlyMoisture[8759], 0.2L, 1e-15);
    EXPECT_NEAR(h->Data.HourlyMoisture[10], 0.55L, 1e-15);
    EXPECT_NEAR(h->Data.HourlyMoisture[24 * 6 + 10], 0.2L, 1e-15);
    h->CHOICE = 1;
    h->HUMID = "0.1";
    h->Calculate(h->pTreeNode);
    h->PrepareHourly(); // a refresh keeps no hourly inputs
    EXPECT_EQ(h->Data.HourlyMoisture[77], Real(0.1L));

    // Summer time moves a line at 09:00-10:00 an hour earlier; the constant does not move.
    TVariantData *v = FindVariantData(zoneNode);
    v->VarData.DaylightSaving = 1;
    h->CHOICE = 2;
    h->Lines = {{"10", "10", "1", "7", "1", "53", "0.3", "", ""}};
    h->Calculate(h->pTreeNode);
    h->PrepareHourly(); // a refresh keeps no hourly inputs
    EXPECT_EQ(h->Data.HourlyMoisture[24 * 150 + 8], Real(0.3L));
    EXPECT_EQ(h->Data.HourlyMoisture[24 * 150 + 9], 0);
    EXPECT_EQ(h->Data.HourlyMoisture[24 * 10 + 9], Real(0.3L));

    // From the file: a negative value gives 0; a line without the field is a file the Load
    // refuses, and no hour takes a value from it.
    const auto file = std::filesystem::temp_directory_path() /
                      ("kv_humid_" + std::to_string(::getpid()) + ".txt");
    const auto write = [&file](const char *third) {
        std::ofstream out(file);
        out << "h g\n[h] [kg/h]\n1 0.25\n2 -0.1\n" << third << "\n";
        for (int h = 3; h < 8760; ++h)
            out << h + 1 << " 0.5\n";
    };
    write("3 0.1");
    v->VarData.ExtFileInUse = 1;
    v->VarData.ExtHeaderLines = 2;
    v->VarData.ExtColumnCount = 2;
    v->EXT_FILE = file.string();
    h->CHOICE = 3;
    h->COLFILE = 1;
    h->Calculate(h->pTreeNode);
    h->PrepareHourly(); // a refresh keeps no hourly inputs
    EXPECT_EQ(h->Data.HourlyMoisture[0], Real(0.25L));
    EXPECT_EQ(h->Data.HourlyMoisture[1], 0);
    EXPECT_EQ(h->Data.HourlyMoisture[2], Real(0.1L));
    EXPECT_EQ(h->Data.HourlyMoisture[8759], Real(0.5L));
    EXPECT_EQ(h->Data.ExtDataOk, 1);
    write("3");
    h->Calculate(h->pTreeNode);
    h->PrepareHourly();
    EXPECT_EQ(h->Data.HourlyMoisture[0], 0);
    EXPECT_EQ(h->Data.HourlyMoisture[8759], 0);
    h->COLFILE = 2;
    p.ui.Clear();
    h->Calculate(h->pTreeNode);
    h->PrepareHourly(); // a refresh keeps no hourly inputs
    EXPECT_EQ(p.ui.Texts(), std::vector<std::string>{
                                "HUMIDITY: Input-error external file: No valid column selected!"});
    std::filesystem::remove(file);
}

TEST(ThermalBridges, ConductanceOfBothMethods) {
    struct Case {
        const char *what;
        int choice;
        std::uint8_t chkA;
        const char *aUser, *utb;
        std::vector<TWBruecke> lines;
        Real envelope;
        Real hwb, utbAfter;
    };
    const Case cases[] = {
        {"surcharge on the zone's area", 0, 0, "0.0", "0.05", {}, 200, 10, 0.05L},
        {"surcharge on the user's area", 0, 1, "10*15", "0.05", {}, 200, 7.5L, 0.05L},
        {"surcharge without area", 0, 0, "0.0", "0.05", {}, 0, 0, 0.05L},
        {"linear bridges",
         1,
         0,
         "0.0",
         "0.0",
         {{"a", "5", "0.1", "2"}, {"b", "10", "0.05", "1"}},
         150,
         1.5L,
         0.01L},
        {"linear bridges with a negative one",
         1,
         0,
         "0.0",
         "0.0",
         {{"a", "5.0", "0.1", "2"}, {"b", "10.0", "-0.05", "1"}},
         150,
         0.5L,
         0.5L / 150},
        {"linear bridges without zone area", 1, 1, "50", "0.0", {{"a", "5", "0.1", "2"}}, 0, 1, 0},
    };
    for (const Case &c : cases) {
        Project p;
        kv::TreeNode *zoneNode = p.ZoneNodes()[0];
        TData_WB *wb = FindZoneChild<TData_WB>(zoneNode);
        wb->CHOICE = c.choice;
        wb->CHK_A = c.chkA;
        wb->A_USER = c.aUser;
        wb->UTB = c.utb;
        wb->Lines = c.lines;
        p.Zone()->ZoneData.ZoneTotals.EnvelopeArea = c.envelope;
        CalculateThermalBridges(zoneNode);
        EXPECT_NEAR(FindWBData(zoneNode)->HWB, c.hwb, 1e-15) << c.what;
        EXPECT_NEAR(FindWBData(zoneNode)->UTB, c.utbAfter, 1e-15) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// Check lines

TEST(ZoneLoadChecks, LinesOfTheFourGroups) {
    struct Case {
        const char *what;
        void (*set)(S_Data_Luftw &, S_Data_IGain &, S_Data_Humid &, S_Data_WB &);
        int zoneType;
        bool file;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"nothing to say",
         [](auto &, auto &g, auto &, auto &w) {
             g.GainConvective = 1;
             w.HWB = 1;
         },
         0,
         false,
         {}},
        {"nothing defined",
         [](auto &l, auto &, auto &h, auto &) {
             l.N = 0;
             h.CHOICE = 1;
         },
         0,
         false,
         {" NOTE !\t\t<Thermal Brigdes>\t : Not defined",
          " WARNING !\t<Infiltration>\t : Not defined",
          " NOTE !\t\t<Internal Gains>\t : Not defined",
          " WARNING !\t<Humidity>\t : Humidity calculation impossible. No air change rate "
          "defined"}},
        {"DIN zone without DIN inputs",
         [](auto &, auto &, auto &, auto &w) { w.HWB = 1; },
         1,
         false,
         {" WARNING !\t<Infiltration>\t : Summerly heat protection: No infiltration according to "
          "DIN 4108-2 defined",
          " WARNING !\t<Internal Gains>\t : Summerly heat protection: No internal gains according "
          "to DIN 4108-2 defined ! (check also operating hours)"}},
        {"schedule without its marked lines, files missing",
         [](auto &l, auto &g, auto &h, auto &w) {
             w.HWB = 1;
             g.CHOICE = 2;
             g.ColConvective = -1;
             h.CHOICE = 3;
             l.CHOICE = 2;
             l.CHK_addN = l.CHK_addNA = 1;
             l.CHOICE_VENT = 3;
             l.COLFILE_VENT = -1;
             l.COLFILE_TIN = -1;
             l.ExtDataOk = 0;
         },
         0,
         false,
         {" ERROR !\t<Infiltration>\t : Increased daytime air change is not defined in schedule",
          " ERROR !\t<Infiltration>\t : Increased nightly air change is not defined in schedule",
          " ERROR !\t<Ventilation>\t : No external file loaded",
          " ERROR !\t<Ventilation>\t : Ventilation rate: No column for external file selected",
          " ERROR !\t<Ventilation>\t : Inlet-temp.: No column for external file selected",
          " ERROR !\t<Infiltration/Ventilation> : Invalid value in external file (check decimal "
          "separator)",
          " ERROR !\t<Internal Gains>\t : No external file loaded",
          " ERROR !\t<Internal Gains>\t : No column for external file selected",
          " ERROR !\t<Humidity>\t : No external file loaded"}},
    };
    RegisterAllElementKinds();
    for (const Case &c : cases) {
        kv::MessageList list;
        kv::SetTreeMessageList(&list);
        TVariantData variant;
        variant.VarData.ExtFileInUse = c.file ? 1 : 0;
        ZoneCheckView zone;
        zone.ZONE_TYPE = c.zoneType;
        zone.EnvelopeArea = 100;
        S_Data_Luftw l;
        l.N = 0.6L;
        S_Data_IGain g;
        S_Data_Humid h;
        S_Data_WB w;
        c.set(l, g, h, w);
        PlausibilityCall call;
        call.Variant = &variant;
        call.Zone = &zone;
        call.AirExchange = &l;
        call.InternalGains = &g;
        call.Humidity = &h;
        call.ThermalBridges = &w;
        CheckReport report(variant);
        for (CheckGroup group : {CheckGroup::ThermalBridges, CheckGroup::AirExchange,
                                 CheckGroup::InternalGains, CheckGroup::Humidity})
            GetCheckGroup(group)(call, report);
        EXPECT_EQ(list.Texts(), c.lines) << c.what;
        kv::SetTreeMessageList(nullptr);
    }
}
