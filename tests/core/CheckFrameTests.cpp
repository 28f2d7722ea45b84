/*
 * Runs RunPlausibilityCheck as a whole and checks what it writes and counts. The first tests fix
 * the frame around the findings: header, remarks, zone heading, blank lines and counters that
 * carry on from zone to zone. Two tables, VariantCases and ZoneCases, then go through the same
 * parameterised test, which switches the element groups off, spoils one bench and compares
 * findings and counters. Check groups are registered outside the bench, so a test that changes
 * them holds a GroupGuard.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CheckTestSupport.h"

using Lines = std::vector<std::string>;

// Call(0) is the first zone of a pass. The first four lines are the variant's header, the next
// three the zone's heading with its surrounding blanks, and the last is the closing blank.
TEST(PlausibilityFrame, CleanVariantWritesHeaderZoneHeaderAndClosingBlankOnly) {
    CheckTestBench b;
    RunPlausibilityCheck(b.Call(0));
    EXPECT_EQ(b.Texts(), (Lines{" ", " BUILDING/\tVariant A", " VARIANT:\t", " ", " ",
                                " ZONE:\t\tZone 1", " ", " "}));
    EXPECT_EQ(b.list.Header(), " MESSAGES:");
    EXPECT_EQ(b.variant.ErrorCount, 0);
    EXPECT_EQ(b.variant.WarningCount, 0);
    EXPECT_EQ(b.variant.NoteCount, 0);
}

TEST(PlausibilityFrame, LaterZonesSkipTheHeaderAndTheVariantChecks) {
    CheckTestBench b;
    b.variant.ClimateMissing = 1; // would be a warning of the first zone
    RunPlausibilityCheck(b.Call(1));
    EXPECT_EQ(b.Texts(), (Lines{" ", " ZONE:\t\tZone 1", " ", " "}));
    EXPECT_EQ(b.variant.WarningCount, 0);
}

// Of six remarks the sixth is dropped: c1 to c5 fill indices 4 to 8, behind the four header lines.
// Index 9 is the blank that ends the remarks and index 10 the one that opens the zone heading. The
// remarks carry the note kind for display, yet NoteCount must stay 0.
TEST(PlausibilityFrame, FirstFiveCommentLinesInGreyUncountedThenOneBlank) {
    CheckTestBench b;
    b.variant.Remarks = {"c1", "c2", "c3", "c4", "c5", "c6"};
    RunPlausibilityCheck(b.Call(0));
    const auto &lines = b.list.Lines();
    ASSERT_GE(lines.size(), 10u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[4 + i].text, " c" + std::to_string(i + 1));
        EXPECT_EQ(lines[4 + i].kind, kv::MessageKindNote);
    }
    EXPECT_EQ(lines[9].text, " ");
    EXPECT_EQ(lines[10].text, " ");
    EXPECT_EQ(lines[11].text, " ZONE:\t\tZone 1");
    EXPECT_EQ(b.variant.NoteCount, 0);
}

TEST(PlausibilityFrame, ZoneWithFindingsGetsOneBlankLineAfterItsChecks) {
    CheckTestBench b;
    b.zone.VZ = 0;
    RunPlausibilityCheck(b.Call(1));
    // Two blanks at the end: one follows the zone's findings, the other closes the call and also
    // appears when nothing was found.
    EXPECT_EQ(b.Texts(),
              (Lines{" ", " ZONE:\t\tZone 1", " ", " ERROR !\tNo zone volume defined", " ", " "}));
    EXPECT_EQ(b.list.Lines()[3].kind, kv::MessageKindError);
    EXPECT_EQ(b.variant.ErrorCount, 1);
}

// The second call must add to the counters, not reset them: the same faulty zone is checked twice,
// 1 + 1 = 2.
TEST(PlausibilityFrame, CountersAccumulateOverTheZonesOfAPass) {
    CheckTestBench b;
    b.zone.VZ = 0;
    RunPlausibilityCheck(b.Call(0));
    RunPlausibilityCheck(b.Call(1));
    EXPECT_EQ(b.variant.ErrorCount, 2);
}

namespace {
// These three functions have the signature of a check group and replace the registered ones. They
// write a known number of lines, so the blank lines the frame adds can be told from the output of
// the groups.
void WritesOneWarning(const PlausibilityCall &, CheckReport &report) {
    ElementLines lines(report, GlazingElementPrefixes, "W1");
    lines.Line(CheckKind::Warning, "> : Fixed U-Value for glazing");
}
void WritesNothing(const PlausibilityCall &, CheckReport &) {}
void ZoneLoadNote(const PlausibilityCall &, CheckReport &report) {
    report.Line(CheckKind::Note, " NOTE !\t\t<Thermal Brigdes>\t : Not defined");
}

// Saves the registered function of each group on construction and puts it back on destruction,
// also when an assertion leaves the test early. Create it before the first SetCheckGroup;
// otherwise it saves and restores the changed functions, and later tests in the same program run
// without the real groups.
struct GroupGuard {
    ~GroupGuard() {
        for (int g = 0; g < CheckGroupCount; ++g)
            SetCheckGroup(static_cast<CheckGroup>(g), saved[g]);
    }
    CheckGroupFunction saved[CheckGroupCount];
    GroupGuard() {
        for (int g = 0; g < CheckGroupCount; ++g)
            saved[g] = GetCheckGroup(static_cast<CheckGroup>(g));
    }
};
} // namespace

// ExternalElements writes nothing and gets no blank, GlazingElements writes one warning and gets
// one. The two zone load groups write a note each with no blank between or after them; the last
// blank is the closing one of the call.
TEST(PlausibilityFrame, ElementGroupsGetABlankLineWhenTheyWroteZoneLoadsDoNot) {
    CheckTestBench b;
    GroupGuard guard;
    // A null function switches a group off, so just the four set below can speak.
    for (int g = 0; g < CheckGroupCount; ++g)
        SetCheckGroup(static_cast<CheckGroup>(g), nullptr);
    SetCheckGroup(CheckGroup::ExternalElements, WritesNothing);
    SetCheckGroup(CheckGroup::GlazingElements, WritesOneWarning);
    SetCheckGroup(CheckGroup::ThermalBridges, ZoneLoadNote);
    SetCheckGroup(CheckGroup::Humidity, ZoneLoadNote);
    RunPlausibilityCheck(b.Call(1));
    EXPECT_EQ(b.Texts(), (Lines{" ", " ZONE:\t\tZone 1", " ",
                                " WARNING !\tGlazing element:\t<W1> : Fixed U-Value for glazing",
                                " ", " NOTE !\t\t<Thermal Brigdes>\t : Not defined",
                                " NOTE !\t\t<Thermal Brigdes>\t : Not defined", " "}));
    EXPECT_EQ(b.variant.WarningCount, 1);
    EXPECT_EQ(b.variant.NoteCount, 2);
}

// ---- Settings and climate: one broken setting per case, its exact line and its count ----

struct VariantCase {
    // One row for both tables. breakIt receives the whole bench, so a row can change the variant,
    // the zone and the set-temperature schedules together. The members are filled by position.
    const char *name;
    std::function<void(CheckTestBench &)> breakIt;
    Lines expected;
    int errors, warnings, notes;
};

class VariantChecks : public ::testing::TestWithParam<VariantCase> {};

// Groups are switched off so that element findings cannot mix with those of the settings and the
// zone. It must be Call(0), because later zones skip the variant checks. Findings() is compared
// instead of Texts(): a row without findings expects an empty list although the call still writes
// its header.
TEST_P(VariantChecks, GiveTheirLineAndCount) {
    const VariantCase &c = GetParam();
    CheckTestBench b;
    GroupGuard guard;
    for (int g = 0; g < CheckGroupCount; ++g)
        SetCheckGroup(static_cast<CheckGroup>(g), nullptr);
    c.breakIt(b);
    b.variant.ErrorCount = b.variant.WarningCount = b.variant.NoteCount = 0;
    RunPlausibilityCheck(b.Call(0));
    EXPECT_EQ(b.Findings(), c.expected);
    EXPECT_EQ(b.variant.ErrorCount, c.errors);
    EXPECT_EQ(b.variant.WarningCount, c.warnings);
    EXPECT_EQ(b.variant.NoteCount, c.notes);
}

// Rows that draw no finding mark the limits. Latitude 65.0 passes and 65.000001 is an error, so
// the comparison is strict. An expected list holds all findings of its row, in the order they are
// written.
const VariantCase VariantCases[] = {
    {"FewIterationsWithoutLongWave",
     [](auto &b) { b.variant.VarData.IterationCode = 2; },
     {" WARNING !\tSimulation settings: Use less than 2 iterations for test-runs only"},
     0,
     1,
     0},
    {"FewIterationsWithLongWave",
     [](auto &b) {
         // With LongWaveInside set, the low code gives the long wave warning alone, without the
         // line about test-runs beside it.
         b.variant.VarData.IterationCode = 1;
         b.variant.VarData.LongWaveInside = 1;
     },
     {" WARNING !\tSimulation settings: Use more iterations when calculating long wave exchange"},
     0,
     1,
     0},
    {"FewRepeats",
     [](auto &b) { b.variant.VarData.ToleranceRepeats = 2; },
     {" WARNING !\tSimulation settings: No. of iteration-accuracy in sequence less than 3 (use "
      "this option for test-runs only)"},
     0,
     1,
     0},
    {"DaylightSavingInDinZone",
     [](auto &b) {
         // Zone type 1 turns daylight-saving time from a note, as in the next row, into a warning.
         // MAX_OTH is set to 1200 because another value would add the finding shown in
         // ResidentialLimit.
         b.variant.CHKSZ = 1;
         b.zone.ZONE_TYPE = 1;
         b.zone.MAX_OTH = 1200;
     },
     {" WARNING !\tSimulation settings: Consideration of daylight-saving time (no condition "
      "according to DIN 4108-2)"},
     0,
     1,
     0},
    {"DaylightSavingElsewhere",
     [](auto &b) { b.variant.CHKSZ = 1; },
     {" NOTE !\t\tConsideration of daylight-saving time"},
     0,
     0,
     1},
    {"PeriodEndsBeforeItBegins",
     [](auto &b) {
         // The period would run from hour 3600 to hour 1416.
         b.variant.VarData.StartHour = 24 * 150;
         b.variant.VarData.EndHour = 24 * 59;
     },
     {" ERROR !\tSimulation settings: The simulation period ends before it begins"},
     1,
     0,
     0},
    {"NoClimate",
     [](auto &b) { b.variant.ClimateMissing = 1; },
     {" WARNING !\tNo climate-file loaded"},
     0,
     1,
     0},
    {"LatitudeExactly65Passes", [](auto &b) { b.variant.VarData.Latitude = 65.0L; }, {}, 0, 0, 0},
    {"LatitudeAbove65",
     [](auto &b) { b.variant.VarData.Latitude = 65.000001L; },
     {" ERROR !\tClimate-file : No geographical latitude > 65° permitted"},
     1,
     0,
     0},
    {"AzimuthWarning",
     [](auto &b) { b.variant.VarData.AzimuthInvalid = 1; },
     {" WARNING !\tRadiation data without valid azimuth angle. Check longitude and/or ref. "
      "meridian !"},
     0,
     1,
     0},
    {"ModifiedClimate",
     [](auto &b) { b.variant.VarData.IdifAddend = 0.5L; },
     {" WARNING !\tClimate Data: Manipulated climate data by user"},
     0,
     1,
     0},
    {"FixedWindIsAModification",
     [](auto &b) { b.variant.VarData.FixWindSpeed = 1; },
     {" WARNING !\tClimate Data: Manipulated climate data by user"},
     0,
     1,
     0},
    {"UserLocation",
     [](auto &b) { b.variant.VarData.UserLocation = 1; },
     {" WARNING !\tClimate Data: Manipulated geographical location by user"},
     0,
     1,
     0},
    {"ExternalTeWithoutColumn",
     [](auto &b) {
         // Taking the temperature from a file already counts as modified climate, so the general
         // warning comes first. ExtFileInUse is set to leave the missing column, -1, as the one
         // error.
         b.variant.VarData.ExtTemperature = 1;
         b.variant.VarData.ExtFileInUse = 1;
         b.variant.TE_FILE = -1;
     },
     {" WARNING !\tClimate Data: Manipulated climate data by user",
      " ERROR !\tClimate Data: Temperature Te: No column for external file selected"},
     1,
     1,
     0},
    {"ExternalRadiationWithoutColumns",
     [](auto &b) {
         // Each of the two radiation columns is checked by itself and gives its own error, while
         // the modification warning comes once for both.
         b.variant.VarData.ExtRadiation = 1;
         b.variant.VarData.ExtFileInUse = 1;
         b.variant.IDIR_FILE = -1;
         b.variant.IDIF_FILE = -1;
     },
     {" WARNING !\tClimate Data: Manipulated climate data by user",
      " ERROR !\tClimate Data: Radiation Ibh: No column for external file selected",
      " ERROR !\tClimate Data: Radiation Idh: No column for external file selected"},
     2,
     1,
     0},
    {"SkyTemperatureFromMissingFileAndColumn",
     [](auto &b) {
         // A missing file does not stop the column check: both errors are reported. Unlike the
         // temperature and radiation rows above, this source draws no modification warning.
         b.variant.VarData.SkyTempSource = 2;
         b.variant.TSKY_FILE = -1;
     },
     {" ERROR !\tLong Wave Radiation: Sky temperature: No external file loaded",
      " ERROR !\tLong Wave Radiation: Sky temperature: No column for external file selected"},
     2,
     0,
     0},
    {"EnvironmentTemperatureFromMissingFile",
     [](auto &b) { b.variant.VarData.EnvTempSource = 1; },
     {" ERROR !\tLong Wave Radiation: Environment temp.: No external file loaded"},
     1,
     0,
     0},
    {"ExternalTeColumnBeyondTheFile",
     [](auto &b) {
         // Columns count from 0, so a file with 3 columns has 0, 1 and 2. Index 3 is the first one
         // beyond it and gives the same line as -1.
         b.variant.VarData.ExtTemperature = 1;
         b.variant.VarData.ExtFileInUse = 1;
         b.variant.VarData.ExtColumnCount = 3;
         b.variant.TE_FILE = 3;
     },
     {" WARNING !\tClimate Data: Manipulated climate data by user",
      " ERROR !\tClimate Data: Temperature Te: No column for external file selected"},
     1,
     1,
     0},
    {"EnvironmentTemperatureWithoutColumn",
     [](auto &b) {
         // The counterpart of the row before last: here the file is present and just the column is
         // missing.
         b.variant.VarData.EnvTempSource = 1;
         b.variant.VarData.ExtFileInUse = 1;
         b.variant.TAMB_FILE = -1;
     },
     {" ERROR !\tLong Wave Radiation: Environment temp.: No column for external file selected"},
     1,
     0,
     0},
};

INSTANTIATE_TEST_SUITE_P(Settings, VariantChecks, ::testing::ValuesIn(VariantCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Zone checks ----

const std::string DinLead = " WARNING !\tSummerly heat protection: ";

// Uses the same fixture and row type as the settings, with the faults mostly in the zone. The
// bench's zone passes by itself, so rows that set ZONE_TYPE also set MAX_OTH where its limit
// should stay quiet: 1200 for type 1, 500 for type 2.
const VariantCase ZoneCases[] = {
    {"NoVolume", [](auto &b) { b.zone.VZ = 0.09L; }, {" ERROR !\tNo zone volume defined"}, 1, 0, 0},
    {"NoAreaWithoutEvaluation",
     [](auto &b) { b.zone.AN = 0.5L; },
     {" WARNING !\tNo effictive zone area defined"},
     0,
     1,
     0},
    {"NoAreaInDinZone",
     [](auto &b) {
         // The same finding as in the row before, but zone type 1 raises it from a warning to an
         // error.
         b.zone.AN = 0;
         b.zone.ZONE_TYPE = 1;
         b.zone.MAX_OTH = 1200;
     },
     {" ERROR !\tNo effictive zone area defined"},
     1,
     0,
     0},
    {"NoAreaWithoutZoneTypeSelected",
     [](auto &b) {
         // With type -1 even an area of 0 is passed over.
         b.zone.AN = 0;
         b.zone.ZONE_TYPE = -1;
     },
     {},
     0,
     0,
     0},
    {"NoAirCapacitance",
     [](auto &b) { b.zone.CHK_AN = 1; },
     {" WARNING !\tNo zone air capacitance defined"},
     0,
     1,
     0},
    {"NoClimateRegion",
     [](auto &b) {
         // MAX_OTH and TZH are given the values accepted for type 2, so the climate region remains
         // the single finding.
         b.variant.VarData.ClimateRegion = -1;
         b.zone.ZONE_TYPE = 2;
         b.zone.MAX_OTH = 500;
         b.zone.TZH = 21;
     },
     {DinLead + "No condition according to DIN 4108-2. Check climate region"},
     0,
     1,
     0},
    {"ResidentialLimit",
     [](auto &b) {
         // 1000 lies below the 1200 named in the message and is reported all the same: the figure
         // is not treated as a mere upper bound.
         b.zone.ZONE_TYPE = 1;
         b.zone.MAX_OTH = 1000;
     },
     {DinLead + "No condition according to DIN 4108-2. Check max. permissible value for "
                "residential zone (1200 Kh)"},
     0,
     1,
     0},
    {"NonResidentialLimitAndTemperature",
     [](auto &b) {
         // Two findings from one change of type: 1200 is the figure for type 1, and the bench's
         // set-temperature, accepted for type 1, is not the 21 degrees asked for here.
         b.zone.ZONE_TYPE = 2;
         b.zone.MAX_OTH = 1200;
     },
     {DinLead + "No condition according to DIN 4108-2. Check max. permissible value for "
                "non-residential zone (500 Kh)",
      DinLead + "For evaluation according to DIN 4108-2 use 21°C for set-temperature heating "
                "(see <Heating | Cooling> in form <Zone>)"},
     0,
     2,
     0},
    {"HeatingOffInDinZoneSkipsHeatingChecks",
     [](auto &b) {
         // The external flag and the column -1 would give two errors if heating were on, as in
         // HeatingFromMissingFileWithoutColumns. With CHK_HL at 0 they are not looked at, and just
         // the request to activate heating remains.
         b.zone.ZONE_TYPE = 1;
         b.zone.MAX_OTH = 1200;
         b.zone.CHK_HL = 0;
         b.zone.CHK_EXT_H = 1;
         b.zone.COLFILE_H = -1;
     },
     {DinLead + "For evaluation according to DIN 4108-2 activate heating in form form: Zone 1"},
     0,
     1,
     0},
    {"ScheduledHeatingInDinZone",
     [](auto &b) {
         b.zone.ZONE_TYPE = 1;
         b.zone.MAX_OTH = 1200;
         b.zone.CHK_TTH = 0;
     },
     {DinLead + "For evaluation according to DIN 4108-2 use constant set-temperature for "
                "set-temperature heating (see <Heating | Cooling> in form <Zone>)"},
     0,
     1,
     0},
    {"ResidentialHeatingNot20",
     [](auto &b) {
         b.zone.ZONE_TYPE = 1;
         b.zone.MAX_OTH = 1200;
         b.zone.TZH = 21;
     },
     {DinLead + "For evaluation according to DIN 4108-2 use 20°C for set-temperature heating (see "
                "<Heating | Cooling> in form <Zone>)"},
     0,
     1,
     0},
    {"HeatingFromMissingFileWithoutColumns",
     [](auto &b) {
         // File and column are checked separately for each use, 2 * 2 = 4 errors, with both lines
         // for the set-temperature before those for the additional power.
         b.zone.CHK_EXT_H = 1;
         b.zone.COLFILE_H = -1;
         b.zone.CHK_EXT_HP = 1;
         b.zone.COLFILE_HP = -1;
     },
     {" ERROR !\tHEATING: No external file loaded -> Check set-temperature in form: Zone 1",
      " ERROR !\tHEATING: No column for external file selected -> Check set-temperature in form: "
      "Zone 1",
      " ERROR !\tHEATING: No external file loaded -> Check additional power in form: Zone 1",
      " ERROR !\tHEATING: No column for external file selected -> Check additional power in "
      "form: Zone 1"},
     4,
     0,
     0},
    {"HeatingColumnsBeyondTheLoadedFile",
     [](auto &b) {
         // Two columns mean that 0 and 1 are valid: COLFILE_H = 1 passes, 2 and 7 do not. CHK_CL
         // has to be on for the cooling column to be judged at all.
         b.variant.VarData.ExtFileInUse = 1;
         b.variant.VarData.ExtColumnCount = 2;
         b.zone.CHK_EXT_H = 1;
         b.zone.COLFILE_H = 1; // the last column: fine
         b.zone.CHK_EXT_HP = 1;
         b.zone.COLFILE_HP = 2;
         b.zone.CHK_CL = 1;
         b.zone.CHK_EXT_C = 1;
         b.zone.COLFILE_C = 7;
     },
     {" ERROR !\tHEATING: No column for external file selected -> Check additional power in "
      "form: Zone 1",
      " ERROR !\tCOOLING: No column for external file selected -> Check set-temperature in form: "
      "Zone 1"},
     2,
     0,
     0},
    {"CoolingInDinZoneFromMissingFile",
     [](auto &b) {
         // Cooling as such is a warning in a type 1 zone, but that does not end its checks: the
         // missing file and column still add two errors.
         b.zone.ZONE_TYPE = 1;
         b.zone.MAX_OTH = 1200;
         b.zone.CHK_CL = 1;
         b.zone.CHK_EXT_C = 1;
         b.zone.COLFILE_C = -1;
     },
     {DinLead + "No cooling permissible for evaluation according to DIN 4108-2 (see <Heating | "
                "Cooling> in form <Zone>)",
      " ERROR !\tCOOLING: No external file loaded -> Check set-temperature in form: Zone 1",
      " ERROR !\tCOOLING: No column for external file selected -> Check set-temperature in form: "
      "Zone 1"},
     2,
     1,
     0},
    {"InvalidFileValueAlsoWithoutCooling",
     [](auto &b) {
         // The validity of the file values is reported even with heating off and no cooling
         // switched on by the row.
         b.zone.CHK_HL = 0;
         b.zone.ExtValuesOk = 0;
     },
     {" ERROR !\tHEATING/COOLING: Invalid value in external file -> Check decimal separator in "
      "form: Zone 1"},
     1,
     0,
     0},
    {"CoolingBelowHeatingOnceAtAll",
     [](auto &b) {
         // Two entries of the cooling schedule fall below the heating one, yet a single error is
         // expected: the message is given once for the whole schedule.
         b.zone.CHK_CL = 1;
         b.cooling[100] = 19;
         b.cooling[200] = 19;
     },
     {" ERROR !\tHEATING/COOLING: Set-temperature for cooling lower than set-temperatur for "
      "heating -> Check zone temperatures in form: Zone 1"},
     1,
     0,
     0},
    {"HeatingAMilliKelvinAboveCooling",
     [](auto &b) {
         // Even 0.001 below heating counts, so there is no tolerance of that size. Index 5000
         // shows that the comparison reaches far into the schedule.
         b.zone.CHK_CL = 1;
         b.cooling[5000] = 19.999L;
     },
     {" ERROR !\tHEATING/COOLING: Set-temperature for cooling lower than set-temperatur for "
      "heating -> Check zone temperatures in form: Zone 1"},
     1,
     0,
     0},
    {"EqualSetPointsPass",
     [](auto &b) {
         // Equal set-temperatures in all entries are accepted; cooling has to be strictly lower to
         // be an error.
         b.zone.CHK_CL = 1;
         std::fill(b.cooling.begin(), b.cooling.end(), 20);
     },
     {},
     0,
     0,
     0},
    {"FsiSumRoundingToOnePasses",
     [](auto &b) {
         // GEOSURF = 0 is what brings the sum under test; the last row leaves it alone and even a
         // sum of 3 passes. The sum is rounded to four decimals first, so 0.99996 becomes 1.0000.
         b.zone.GEOSURF = 0;
         b.zone.FsiSum = 0.99996L;
     },
     {},
     0,
     0,
     0},
    {"FsiSumBelowOne",
     [](auto &b) {
         // Rounds to 0.9999 and stays below 1, which is a warning; a sum above 1, in the next row,
         // is an error.
         b.zone.GEOSURF = 0;
         b.zone.FsiSum = 0.99994L;
     },
     {" WARNING !\tTotal internal solar distribution < 1.0: Check inside solar distribution "
      "factors 'fsi' in all element forms"},
     0,
     1,
     0},
    {"FsiSumAboveOne",
     [](auto &b) {
         b.zone.GEOSURF = 0;
         b.zone.FsiSum = 1.2L;
     },
     {" ERROR !\tTotal internal solar distribution > 1.0: Check inside solar distribution "
      "factors 'fsi' in all element forms"},
     1,
     0,
     0},
    {"FsiSumIgnoredWithAutomaticDistribution", [](auto &b) { b.zone.FsiSum = 3; }, {}, 0, 0, 0},
};

// The second instantiation of VariantChecks. Its prefix, Zone instead of Settings, keeps the two
// sets of tests apart.
INSTANTIATE_TEST_SUITE_P(Zone, VariantChecks, ::testing::ValuesIn(ZoneCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The check compares the rounded sum with 1, so a value that rounds to 1 must come out as exactly
// 1.0L from either side; EXPECT_EQ allows no tolerance here.
TEST(PlausibilityFrame, FsiSumRoundsToFourDecimals) {
    EXPECT_EQ(RoundedFsiSum(0.99996L), 1.0L);
    EXPECT_EQ(RoundedFsiSum(1.00004L), 1.0L);
    EXPECT_LT(RoundedFsiSum(0.99994L), 1.0L);
}
