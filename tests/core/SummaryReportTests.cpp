// The summary report on a project file: opened through the reader, recalculated as after opening,
// composed headless. The fixture report.kvd holds one variant with a locked zone before an office
// zone whose south wall carries every shading model, a layer with gains and a long layer name.
#include "ProjectTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/adjacent/AdjacentElement.h"
#include "core/airexchange/AirExchangeElement.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/ground/GroundElement.h"
#include "core/project/ProjectElement.h"
#include "core/report/ReportExport.h"
#include "core/report/ReportNumbers.h"
#include "core/report/ReportSections.h"
#include "core/report/SummaryReport.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/tree/Reader.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zoneloads/ZoneLoadElements.h"
#include "core/zoneloads/ZoneLoadRecords.h"

using namespace projtest;

namespace {

// KV_TEST_DATA must come from the build as a string literal naming the test data directory. The
// tests that need another project open it themselves and replace the tree that SetUp made from
// this path.
const fs::path ReportFile = fs::path(KV_TEST_DATA) / "report" / "report.kvd";

// Needs neither a project file nor the fixture, so a failure here separates a formatting fault
// from a fault in composing the report. The casts to double serve the failure messages only; the
// comparison runs on the Real value.
TEST(ReportNumbers, TheThreeForms) {
    struct GeneralCase {
        Real value;
        const char *text;
    };
    // The pairs mark where the plain form gives way to the exponent. 0.0001 stays plain while
    // 0.00005 becomes 5E-5, and 123456789012345 with its 15 digits stays plain while 1e15 becomes
    // 1E15. The sum 0.1 + 0.2 must read 0.3, so binary rounding noise in the last digits may not
    // reach the text.
    const GeneralCase general[] = {
        {1, "1"},
        {0.5L, "0.5"},
        {0, "0"},
        {-2.25L, "-2.25"},
        {0.00005L, "5E-5"},
        {0.0001L, "0.0001"},
        {1.5e20L, "1.5E20"},
        {123456789012345.0L, "123456789012345"},
        {1e15L, "1E15"},
        {-0.00012L, "-0.00012"},
        {0.1L + 0.2L, "0.3"},
    };
    for (const GeneralCase &c : general)
        EXPECT_EQ(kv::ReportGeneral(c.value), c.text) << static_cast<double>(c.value);

    struct FixedCase {
        Real value;
        int p, d;
        const char *text;
    };
    // Rows to keep when the rounding is changed: 99.99 with 3 and 1 carries over to 100.0; 123456
    // with 5 and 1 no longer fits and turns into 1.2346E5; 0.123456 with 3 and 5 is first rounded
    // to 0.123 and then filled with zeros to 0.12300. A value that rounds to zero loses its minus
    // sign, as -0.0001 gives 0.00, whereas -1.005 keeps it in -1.0.
    const FixedCase fixed[] = {
        {123.456L, 10, 1, "123.5"}, {2, 10, 1, "2.0"},       {250, 15, 1, "250.0"},
        {0.34L, 5, 3, "0.340"},     {0, 5, 2, "0.00"},       {1 / 0.17L, 8, 3, "5.882"},
        {-0.0001L, 8, 2, "0.00"},   {-1.005L, 8, 1, "-1.0"}, {99.99L, 3, 1, "100.0"},
        {123456, 5, 1, "1.2346E5"}, {337.5L, 5, 1, "337.5"}, {0.123456L, 3, 5, "0.12300"},
    };
    for (const FixedCase &c : fixed)
        EXPECT_EQ(kv::ReportFixed(c.value, c.p, c.d), c.text)
            << static_cast<double>(c.value) << " " << c.p << " " << c.d;

    EXPECT_EQ(kv::ReportInt(-7), "-7");
    EXPECT_EQ(kv::ReportInt(0), "0");
}

// GoogleTest builds a new fixture object for each test, and SetUp opens the project again. The
// tests may therefore overwrite element data, flags and run results in place without putting them
// back for the next test. Within a test the changes last until the tree is replaced.
struct SummaryReport : ProjectEnv {
    // Owns every node and element the helpers hand out. Assigning another project here destroys
    // the old tree, so pointers and references taken before that must be fetched again.
    std::unique_ptr<kv::ProjectTree> tree;
    kv::ReportContext context;

    // The base environment comes first, the element kinds are registered before the file is
    // opened, and the states are refreshed last because they belong to the loaded tree. The
    // context gets a fixed date and time, so the report's first line does not depend on the day of
    // the test run.
    void SetUp() override {
        ProjectEnv::SetUp();
        RegisterAllElementKinds();
        context.Day = 3;
        context.Month = 2;
        context.Year = 2026;
        context.Hour = 9;
        context.Minute = 5;
        context.FileCaption = "report.kvd";
        tree = OpenProject(ReportFile);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // tree without checking it. The message quotes the last box shown to the user; the check
        // for an empty list is needed because back() on an empty vector is undefined.
        ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        RefreshElementStates();
    }
    // Takes things down in the reverse order, the tree before the environment it was opened in.
    // The run entry is uninstalled after every test, although only the two tests that simulate
    // install one, so a failed assertion in those two cannot leave it behind for the next test.
    void TearDown() override {
        tree.reset();
        kv::UninstallRunEntry();
        ProjectEnv::TearDown();
    }
    // The first node of the tree is the project and its first child the variant. The path is
    // walked anew at each call, so the helper also fits a tree that a test has opened in place of
    // the fixture.
    kv::TreeNode *VariantNode() { return tree->GetFirstNode()->Item(0); }
    // Returns the live record, not a copy: what a test writes here is what the next Compose reads.
    // The first child of the project must be a variant, since the result of the search is
    // dereferenced at once.
    TVariantData &Variant() { return *FindVariantData(VariantNode()); }
    TProjectData &Project() {
        return *dynamic_cast<TProjectData *>(NodeElement(tree->GetFirstNode()));
    }
    // Composes from the data as they stand at the moment of the call, without a refresh or
    // recalculation before it. Tests rely on this: they change a field, compose again and see the
    // effect of that field alone.
    kv::ReportLines Compose() { return kv::WriteSummaryReport(VariantNode(), context); }
    // Drops the bold mark, so that a stretch of the report can be compared with a plain list of
    // strings and a failure prints both lists. Bold is checked apart, on the ReportLine itself.
    static std::vector<std::string> Texts(const kv::ReportLines &lines) {
        std::vector<std::string> t;
        for (const kv::ReportLine &l : lines)
            t.push_back(l.Text);
        return t;
    }
    // Compares whole lines, tabs and trailing text included. A negative check with Has therefore
    // only says that this exact line is missing; where a text must not occur anywhere, the tests
    // search each line with find instead.
    static bool Has(const kv::ReportLines &lines, const std::string &text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const kv::ReportLine &l) { return l.Text == text; });
    }
    // Gives the first matching line. If there is none, the test is marked as failed but goes on,
    // and the result is lines.size(), which is not a valid index. A caller that indexes from the
    // result should first stop the test with an ASSERT_LT on the highest line it reads.
    static std::size_t IndexOf(const kv::ReportLines &lines, const std::string &text) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].Text == text)
                return i;
        ADD_FAILURE() << "no line \"" << text << "\"";
        return lines.size();
    }
};

TEST_F(SummaryReport, GeneralSectionsOfTheFixture) {
    const kv::ReportLines r = Compose();
    // The fixed positions up to 7 and the neighbours of the remarks are read without further
    // checks of their own, so a report that comes out nearly empty has to end the test here.
    ASSERT_GT(r.size(), 40u);
    // Day, month, hour and minute are written without leading zeros: the context's 9 and 5 give
    // 9:5, not 09:05.
    EXPECT_EQ(r[0].Text, std::string(10, '\t') + "3. 2. 2026  /  9:5");
    EXPECT_EQ(r[1].Text, "SIMULATION SETTINGS");
    EXPECT_EQ(r[3].Text, "Program:\t\tKalvendor-MORAVEL     Version: 4.09.04");
    EXPECT_EQ(r[6].Text, "PROJECT:\tReport fixture");
    EXPECT_EQ(r[7].Text, "Filename:\t\treport.kvd");

    // Three remark lines: an empty line, the label line, two lines under the same indentation.
    const std::size_t remarks = IndexOf(r, "Remarks:\t\tfirst remark");
    ASSERT_LT(remarks + 2, r.size());
    EXPECT_EQ(r[remarks - 1].Text, "");
    EXPECT_EQ(r[remarks + 1].Text, "\t\tsecond remark");
    EXPECT_EQ(r[remarks + 2].Text, "\t\tthird remark");

    EXPECT_TRUE(Has(r, "Project number:\tP-17"));
    EXPECT_FALSE(Has(r, "Name:\t\t"));    // AUTHOR empty
    EXPECT_FALSE(Has(r, "Company:\t\t")); // COMPANY empty
    // The hours follow from the full year of the fixture, 365 days of 24 hours being 8760.
    EXPECT_TRUE(Has(r, "Simulation Period:\t1.1 - 31.12   (8760 hours)"));
    EXPECT_TRUE(Has(r, "Time step:\t60 min"));
    EXPECT_TRUE(Has(r, "Iterations:\t\tConstant iterations: 10"));
    EXPECT_TRUE(Has(r, "Climate Data File: \tTRY Deutschland.try\t(Latitude: 48.64° / Longitude: "
                       "9.96° / Ref. meridian: 15.0°)"));
    // TEADD 0.5 manipulates the climate.
    EXPECT_TRUE(Has(r, "\t\tWarning: Manipulated climate data!"));
    EXPECT_TRUE(Has(r, "\t\tNo consideration of daylight-saving time"));
    EXPECT_TRUE(Has(r, "radiation exchange:\tSky temperature = calculated according to DIN EN ISO "
                       "13791"));
    EXPECT_TRUE(Has(r, "\t\tEnvironment temperature = ambient temperature"));

    // The locked zone is left out and the office is zone 1.
    EXPECT_TRUE(Has(r, "ZONE 1:\tOffice\t(residential zone)"));
    // Searches inside every line, not only in the zone heads, because a locked zone's name could
    // also turn up in a caption or a list of another section.
    for (const kv::ReportLine &l : r)
        EXPECT_EQ(l.Text.find("Locked store"), std::string::npos);

    // Composing twice gives the same text.
    EXPECT_EQ(Compose(), r);
}

// Comparing the whole sequence checks three things at once: that these lines are bold, that no
// other line is, and that they come in this order. The fixture shows eight of the ten kinds: five
// heads, then the names of external elements, windows and internal elements. Boundary elements and
// elements between zones do not occur in it; their bold lines are checked in the tests that open
// other projects.
TEST_F(SummaryReport, BoldOnExactlyTheTenKindsOfLine) {
    std::vector<std::string> bold;
    for (const kv::ReportLine &l : Compose())
        if (l.Bold)
            bold.push_back(l.Text);
    const std::vector<std::string> expected = {
        "SIMULATION SETTINGS",
        "PROJECT:\tReport fixture",
        "BUILDING/",
        "VARIANT:\tReport",
        "ZONE 1:\tOffice\t(residential zone)",
        "\t\t\tSouth wall",
        "\t\t\tEast wall",
        "\t\t\tNorth wall",
        "\t\t\tWest wall",
        "\t\t\tRoof",
        "\t\t\tFloor",
        "\t\t\tOffice window   (located in external element: South wall)",
        "\t\t\tEast window   (located in external element: East wall)",
        "\t\t\tStair wall",
        "\t\t\tPartition"};
    EXPECT_EQ(bold, expected);
}

// Checks what is left out. Emptied texts must take their label with them, and the lines about an
// aborted run and about the area must depend on the run state alone. The climate warning that the
// fixture normally causes must go as well.
TEST_F(SummaryReport, OptionalLinesAndRunState) {
    TProjectData &p = Project();
    TVariantData &v = Variant();
    p.ORDER.clear();
    p.COMM.clear();
    p.DATE.clear();
    p.Remarks.clear();
    v.OBJECT.clear();
    v.COMM.clear();
    v.Remarks.clear();
    // With this value the report has no line starting with Iterations at all, which the loop below
    // checks for every case.
    v.ITER = 12;
    // TEADD is held as text. Only Calculate carries it over into VarData.TeAddend, so the text
    // must be changed before the call. The assertion after it makes sure that the addend really is
    // 0 before the loop expects no climate warning.
    v.TEADD = "0";
    v.Calculate(VariantNode());
    ASSERT_EQ(v.VarData.TeAddend, 0);

    // A stopped run at hour 100; a completed run, whose hour counter ends one past the period;
    // a stopped run before its first hour.
    struct Case {
        unsigned char stopped;
        int resultHours, hourCounter;
        Real area;
        bool abortLine, areaLine;
    };
    // In the first case the line names hour 100, which is ResultHours and not the counter at 101.
    // The completed run has a counter beyond its hours as well and still may not be called
    // aborted. In the third case the run is marked as stopped, but with no hour reached there is
    // no line either. The areas sit on both sides of the limit: 0.1 gives no area line, 0.11 gives
    // one.
    const Case cases[] = {{1, 100, 101, 0.1L, true, false},
                          {0, 8760, 8761, 0.11L, false, true},
                          {1, 0, 0, 0, false, false}};
    for (const Case &c : cases) {
        v.VarData.ResultsStopped = c.stopped;
        v.VarData.ResultHours = c.resultHours;
        v.VarData.HourCounter = c.hourCounter;
        v.VarData.TotalArea = c.area;
        v.VarData.TotalVolume = 0;
        const kv::ReportLines r = Compose();
        EXPECT_EQ(Has(r, "\t\t(simulation aborted at hour: 100)"), c.abortLine) << c.resultHours;
        // Where no abort line is due, the word may not appear in any other line either, for
        // instance in the title of a result section.
        for (const kv::ReportLine &l : r)
            if (!c.abortLine) {
                EXPECT_EQ(l.Text.find("aborted"), std::string::npos);
            }
        EXPECT_EQ(std::count_if(r.begin(), r.end(),
                                [](const kv::ReportLine &l) {
                                    // rfind with position 0 can only match at the very start, so
                                    // it serves as a test for a prefix without searching the rest
                                    // of the line. The same form is used throughout these tests.
                                    return l.Text.rfind("Effective area:\t", 0) == 0;
                                }) == 1,
                  c.areaLine)
            << static_cast<double>(c.area);
        // Unlike the area line, the volume line does not depend on its value: it is written even
        // for a total of 0.
        EXPECT_TRUE(Has(r, "Total volume:\t0.0 [m³]    (all zones)"));
        EXPECT_FALSE(Has(r, "\t\tWarning: Manipulated climate data!"));
        for (const kv::ReportLine &l : r) {
            EXPECT_NE(l.Text.rfind("Iterations:", 0), 0u) << l.Text;
            EXPECT_NE(l.Text.rfind("Project number:", 0), 0u);
            EXPECT_NE(l.Text.rfind("Remarks:", 0), 0u);
            EXPECT_NE(l.Text.rfind("Object:", 0), 0u);
            EXPECT_NE(l.Text.rfind("Description:", 0), 0u);
        }
        // The empty lines of the general sections stay: rule, empty line, empty line for the
        // project's texts.
        const std::size_t filename = IndexOf(r, "Filename:\t\treport.kvd");
        EXPECT_EQ(r[filename + 2].Text, "");
        EXPECT_EQ(r[filename + 3].Text, "");
    }
}

TEST_F(SummaryReport, ZoneSettingsAndSchedules) {
    const kv::ReportLines r = Compose();
    const std::size_t head = IndexOf(r, "ZONE 1:\tOffice\t(residential zone)");
    // The expected block below has 28 lines and starts two lines after the head, so it ends at
    // head + 30. This one assertion covers the iterators built from it; when lines are added to
    // the list, the number has to grow with them.
    ASSERT_LT(head + 30, r.size());
    EXPECT_EQ(r[head - 1].Text, "");
    EXPECT_EQ(r[head - 2].Text, std::string(100, '_'));
    EXPECT_EQ(r[head + 1].Text, std::string(100, '_'));
    // The whole block is compared in one piece, so that the empty lines between the groups count
    // too. The two further clothing lines belong to the limits of 20 and 26 °C and follow the
    // plain value without a label of their own.
    const std::vector<std::string> expected = {
        "",
        "\t\t Remarks:\t\tzone remark one",
        "\t\t\t\t\tzone remark two",
        "",
        "\t\t Volume (net):\t\t250.0 [m³]",
        "\t\t Effective area:\t\t100.0 [m²]",
        "\t\t Air capacitance:\t\t0.340 [Wh/m³K]",
        "\t\t fsol:\t\t\t0.00 [-]  (incoming solar radiation allocation factor)",
        "\t\t Internal solar distribution:\tAutomatic (area-weighted calculation)",
        "",
        "\t\t HEATING:",
        "\t\t Limited heating power:\t5000 [W]  (radiative part: 30 %)",
        "\t\t Set-Temp.:\t\tHour\tDay \tWeek \tTset [°C]",
        "\t\t\t\t\t01 - 24\t1 - 7\t1 - 53\t20",
        "\t\t\t\t\t09 - 10\t1 - 5\t2 - 52\t21.5",
        "",
        "\t\t COOLING:",
        "\t\t Limited cooling power:\t3000 [W]",
        "\t\t Zone temp. Cooling:\t\t26 [°C]",
        "",
        "\t\t THERMAL COMFORT:",
        "\t\t - Clothing:\t\t0.8 [clo]",
        "\t\t\t\t\t1.0 [clo]  (if zone temperature < 20.0 °C)",
        "\t\t\t\t\t0.5 [clo]  (if zone temperature > 26.0 °C)",
        "\t\t - Metabolic rate:\t\t1.2 [met]",
        "\t\t - External work:\t\t0.0 [met]",
        "\t\t - Indoor air velocity:\t\t0.1 [m/s]",
        "",
    };
    const std::vector<std::string> texts = Texts(r);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(head) + 2,
                                       texts.begin() + static_cast<long>(head) + 2 +
                                           static_cast<long>(expected.size())),
              expected);

    // The update pass put watts and the period's clothing into the record; a conversion alone
    // puts kilowatts and the standard clothing back. The report shows the same either way.
    TData_Zone *office = AsZone(NodeElement(VariantNode()->Item(1)));
    // The office is the second child of the variant's node, because the locked zone before it
    // keeps its place in the tree, yet the report numbers it as zone 1. Node positions and report
    // numbers must not be mixed.
    ASSERT_TRUE(office);
    ASSERT_EQ(office->ZoneData.QZH, 5000);
    office->ConvertToNumeric();
    // Together with the 5000 asserted before the conversion, this proves that the record really
    // changed its unit. Without the two assertions the comparison after them could succeed simply
    // because nothing had happened.
    ASSERT_EQ(office->ZoneData.QZH, 5);
    EXPECT_EQ(Texts(Compose()), texts);
}

// Reads most lines by their distance from a landmark such as the element's name, the construction
// head or the horizon title. A line added to the external element block shifts every distance
// after it, for the south wall as well as for the east wall.
TEST_F(SummaryReport, ExternalElementsWithHandCheckedValues) {
    const kv::ReportLines r = Compose();
    const std::size_t title = IndexOf(r, "\t\tEXTERNAL ELEMENTS:");
    EXPECT_EQ(r[title - 2].Text, "\t\t" + std::string(84, '_'));
    EXPECT_EQ(r[title - 1].Text, "");
    EXPECT_EQ(r[title + 1].Text, "\t\t" + std::string(84, '_'));
    EXPECT_EQ(r[title + 2].Text, "");
    const std::size_t south = IndexOf(r, "\t\t\tSouth wall");
    EXPECT_EQ(south, title + 3); // the first block has no separator
    EXPECT_EQ(r[south + 1].Text, "\t\t\t-");
    EXPECT_EQ(r[south + 3].Text, "\t\t\tOrientation:\t300° \t(0°=North, 90°=East, 180°=South, "
                                 "270°=West)");
    EXPECT_EQ(r[south + 4].Text, "\t\t\tSlope:\t\t90° \t(90°=vertical)");
    // The unlocked window (3 m x 2 m) is taken out of the wall's 5 m x 2.5 m; the locked one not.
    EXPECT_EQ(r[south + 5].Text, "\t\t\tElement-Area:\t6.50 [m²]");
    EXPECT_EQ(r[south + 6].Text, "\t\t\tFacade-Area:\t12.50 [m²] (incl. windows)");
    // These are the element's own film coefficients. They do not enter the U-value further down,
    // which uses the standard films named in its own line.
    EXPECT_EQ(r[south + 8].Text, "\t\t\thci:\t\t2.50 [W/m²K]");
    EXPECT_EQ(r[south + 9].Text, "\t\t\thce:\t\t20.00 [W/m²K]");
    // A coefficient of 1.01 lies above 1.0 and therefore gets the text about amplified radiation.
    // The east wall with 0.60 shows the ordinary text, so both branches are covered.
    EXPECT_EQ(r[south + 12].Text, "\t\t\ta(e):\t\t1.01 [-]\toutside solar-absorption coefficient "
                                  "> 1.0 (amplified solar radiation !)");

    // Layers inside first; the name column is 16 characters with a capital first letter.
    const std::size_t construction =
        IndexOf(r, "\t\t\tConstruction:\td\tCond.\tDensity\tCapacity\tRemarks");
    EXPECT_EQ(r[construction + 1].Text, "\t\t\t[Inside]\t\t[m]\t[W/mK]\t[kg/m³]\t[J/kgK]");
    // The name is cut after 16 characters, the blank at the end included, so that the columns
    // behind it stay in line. The render below is shorter and is filled up with blanks to the same
    // width.
    EXPECT_EQ(r[construction + 2].Text, "\t\t\tLime plaster of \t0.015\t0.700\t1400.0\t1000.0\t");
    // The fourth layer of the wall, in agreement with the four terms of the resistance sum below.
    // Its gains have no lines of their own but are packed into the remarks column, each with the
    // zone temperature at which it applies.
    EXPECT_EQ(r[construction + 5].Text,
              "\t\t\tRender          \t0.010\t0.870\t1800.0\t1000.0\tLayer gains: If Tz < 20.0°C : "
              "Q = 100.0 W * Value ext. File (column: 3) / If Tz > 26.0°C : Q = 50.0 W ");

    // By hand: R = 0.015/0.7 + 0.175/0.99 + 0.2/0.035 + 0.01/0.87 = 5.92398 m²K/W,
    // U = 1 / (R + 0.17) = 0.16410 W/m²K.
    EXPECT_EQ(r[construction + 7].Text, "\t\t\tU-Value:\t\t0.164 [W/m²K] (with standard transfer "
                                        "coeff.: hsi=7.7 W/m²K / hse=25 W/m²K)");
    // The R-value is that of the layers alone, 5.924. Only the U-value adds the 0.17 of the two
    // standard films: 1 / 7.7 + 1 / 25 is about 0.17, and 1 / 6.094 gives 0.164.
    EXPECT_EQ(r[construction + 8].Text, "\t\t\tR-Value:\t\t5.924 [m²K/W]");
    // A residential zone lists the storage capacity of every element.
    EXPECT_EQ(std::count_if(r.begin(), r.end(),
                            [](const kv::ReportLine &l) {
                                // Six is the number of external elements: four walls, the roof and
                                // the floor. Internal elements write a line with the same
                                // beginning but count both sides, so they have to be filtered out
                                // by that addition.
                                return l.Text.rfind("\t\t\tCwirk = ", 0) == 0 &&
                                       l.Text.find("(both sides)") == std::string::npos;
                            }),
              6);

    // Horizon of an azimuth of 300: the sectors run from 210 to 30 degrees.
    const std::size_t horizon =
        IndexOf(r, "\t\t\tHorizontal Shading: (shading calculation for direct radiation only)");
    EXPECT_EQ(r[horizon + 1].Text, "\t\t\t\t\tGround distance:\t2 [m]");
    EXPECT_EQ(r[horizon + 2].Text, "\t\t\t\t\tSection: \t\tDist.: \tHeight: ");
    // There are eight sectors of 22.5 degrees, starting 90 degrees before the azimuth: 300 - 90 =
    // 210. The seventh starts at 210 + 6 * 22.5 = 345 and would end at 367.5, which must be
    // written as 7.5. The eighth ends at 30, that is 300 + 90 - 360.
    EXPECT_EQ(r[horizon + 3].Text, "\t\t\t\t\t210.0° -> 232.5°\t10 [m]\t2.5 [m]");
    EXPECT_EQ(r[horizon + 9].Text, "\t\t\t\t\t345.0° -> 7.5°\t0 [m]\t0 [m]");
    EXPECT_EQ(r[horizon + 10].Text, "\t\t\t\t\t7.5° -> 30.0°\t0 [m]\t0 [m]");
    EXPECT_TRUE(Has(r, "\t\t\tOverhang Shading:\tWall height:\t\t2.5 [m]"));
    EXPECT_TRUE(Has(r, "\t\t\t\t\tOverhang width P:\t\t0.5 [m]"));
    EXPECT_TRUE(Has(r, "\t\t\tSidewing Shading:\tWall height:\t\t2.5 [m]"));
    EXPECT_TRUE(Has(r, "\t\t\t\t\tLength sidewing P1:\t1.2 [m]"));

    // The second element starts with the element rule and an empty line, and has the wind
    // formula for its outside coefficient.
    const std::size_t east = IndexOf(r, "\t\t\tEast wall");
    // The element rule has 76 underscores behind three tabs, the section rule 84 behind two. The
    // first element of a section has no element rule, since the section's own rule already stands
    // above it.
    EXPECT_EQ(r[east - 2].Text, "\t\t\t" + std::string(76, '_'));
    EXPECT_EQ(r[east - 1].Text, "");
    EXPECT_EQ(r[east + 9].Text, "\t\t\thce:\t\t= 4 + 4 * wind-speed");
    EXPECT_EQ(r[east + 12].Text, "\t\t\ta(e):\t\t0.60 [-]\toutside solar-absorption coefficient");
}

TEST_F(SummaryReport, WindowsOfTheZone) {
    const kv::ReportLines r = Compose();
    const std::size_t title = IndexOf(r, "\t\tWINDOWS:");
    EXPECT_GT(title, IndexOf(r, "\t\tEXTERNAL ELEMENTS:"));
    const std::size_t first =
        IndexOf(r, "\t\t\tOffice window   (located in external element: South wall)");
    // The title is followed by its rule and an empty line, and then by the first block at once.
    // The same distance of three lines holds for the external and the internal elements.
    EXPECT_EQ(first, title + 3);
    EXPECT_TRUE(r[first].Bold);
    // The window shows the south wall's 300° and 90°. The areas follow from its 3 m by 2 m: 6.00
    // in total, of which a frame share of 30 % is 1.80 and the remaining glazing 4.20. The
    // overhang part repeats the two lengths as window height and width.
    const std::vector<std::string> expected = {
        "\t\t\tsouth glazing",
        "",
        "\t\t\tOrientation:\t300° \t(0°=North, 90°=East, 180°=South, 270°=West)",
        "\t\t\tSlope:\t\t90° \t(90°=vertical)",
        "\t\t\tArea (total):\t6.00 [m²]",
        "\t\t\tArea (glazing):\t4.20 [m²]",
        "\t\t\tArea (frame):\t1.80 [m²]\t frame percentage: 30.0 %",
        "",
        "\t\t\thci:\t\t2.50 [W/m²K]",
        "\t\t\thce:\t\t= 4 + 4 * wind-speed",
        "\t\t\tfsi:\t\t1.00 [-]\tinside solar-distribution factor",
        "\t\t\tFsky:\t\t0.50 [-]\toutside view factor",
        "",
        "\t\t\tGlazing:\t\tDouble clear (WIN-ID: W-2)",
        "\t\t\tg-value:\t\t0.769 [-]",
        "\t\t\tU-glazing:     \t2.80 [W/m²K]",
        "\t\t\tU-frame:\t\t1.40 [W/m²K]",
        "",
        "\t\t\tExternal shading:\tBlinds",
        "\t\t\t\t\tHour\tDay\tWeek \tFe [-]\tRe [m²K/W]",
        "\t\t\t\t\t08 - 18\t1 - 7\t1 - 53\t0.3\t0.1",
        "\t\t\t\t\t10 - 24\t1 - 5\t1 - 53\t0.5\t0",
        "",
        "\t\t\tOverhang shading:\tWindow height:\t\t2 [m]",
        "\t\t\t\t\tWindow width:\t\t3 [m]",
        "\t\t\t\t\tOverhang width P:\t\t0.8 [m]",
    };
    const std::vector<std::string> texts = Texts(r);
    // The copied range ends one line beyond first + expected.size(), so the strict comparison is
    // just enough to keep that end within the vector.
    ASSERT_LT(first + expected.size(), texts.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(first) + 1,
                                       texts.begin() + static_cast<long>(first) + 1 +
                                           static_cast<long>(expected.size())),
              expected);

    // The locked window is missing; the window of the next element follows the rule.
    for (const kv::ReportLine &l : r)
        EXPECT_EQ(l.Text.find("Locked window"), std::string::npos);
    const std::size_t east =
        IndexOf(r, "\t\t\tEast window   (located in external element: East wall)");
    EXPECT_EQ(r[east - 2].Text, "\t\t\t" + std::string(76, '_'));
    // An empty comment still gets its line, consisting of the three tabs of the indentation alone.
    // That is not the same as the empty lines between the groups.
    EXPECT_EQ(r[east + 1].Text, "\t\t\t");
    EXPECT_EQ(r[east + 5].Text, "\t\t\tAngle of incidence:\t90° \t(fixed value)");
    EXPECT_TRUE(Has(r, "\t\t\tUser defined optical properties"));
    // The report counts the columns of the external file from 1, while the data hold them from 0.
    // The cases of the later tests show the step, for example 2 becoming column 3.
    EXPECT_TRUE(Has(r, "\t\t\t\t\tShading factor Fe from external data file (column: 1)"));
    EXPECT_TRUE(Has(r, "\t\t\t\t\tShade resistance Re from external data file (column: 5)"));
}

TEST_F(SummaryReport, InternalElementsAndThermalBridges) {
    const kv::ReportLines r = Compose();
    const std::size_t title = IndexOf(r, "\t\tINTERNAL ELEMENTS:");
    EXPECT_GT(title, IndexOf(r, "\t\tWINDOWS:"));
    const std::size_t stair = IndexOf(r, "\t\t\tStair wall");
    EXPECT_EQ(stair, title + 3);
    // The first layer has nothing in the remarks column but still ends with the tab before it. The
    // second takes its temperature from the external file, which again is told in the remarks and
    // not in a line of its own.
    const std::vector<std::string> expected = {
        "\t\t\tinner wall",
        "",
        "\t\t\tArea:\t\t8.00 [m²]",
        "\t\t\thci-1:\t\t2.50 [W/m²K]",
        "\t\t\thci-2:\t\t3.00 [W/m²K]",
        "\t\t\tfsi(1):\t\t0.60 [-]\tsolar-distribution factor, side 1",
        "\t\t\te(1):\t\t0.90 [-]\tlongwave emission coefficient, side 1",
        "\t\t\tfsi(2):\t\t0.40 [-]\tsolar-distribution factor, side 2",
        "\t\t\te(2):\t\t0.80 [-]\tlongwave emission coefficient, side 2",
        "",
        "\t\t\tConstruction:\td\tCond.\tDensity\tCapacity\tRemarks",
        "\t\t\t[Side1]\t\t[m]\t[W/mK]\t[kg/m³]\t[J/kgK]",
        "\t\t\tBrick           \t0.115\t0.800\t1800.0\t1000.0\t",
        "\t\t\tCore            \t0.100\t0.800\t1800.0\t1000.0\tLayer temperature from external "
        "file. (column: 1)",
        "",
        // By hand: 0.115 / 0.8 + 0.1 / 0.8 = 0.26875 m²K/W.
        "\t\t\tR-Value:\t\t0.269 [m²K/W]",
        "",
        "\t\t\tEffective thermal storage capacity according to DIN 4108-2 (simplified model):",
    };
    const std::vector<std::string> texts = Texts(r);
    // The two lines after the list are read as well, which is why the guard reaches further than
    // the list itself.
    ASSERT_LT(stair + expected.size() + 2, texts.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(stair) + 1,
                                       texts.begin() + static_cast<long>(stair) + 1 +
                                           static_cast<long>(expected.size())),
              expected);
    // Only the beginning and the end of the capacity line are fixed here, not its numbers, because
    // this test is about the form of the report and the capacity is calculated elsewhere.
    EXPECT_EQ(texts[stair + expected.size() + 1].rfind("\t\t\tCwirk = ", 0), 0u);
    EXPECT_NE(texts[stair + expected.size() + 1].find(" [m] (both sides)"), std::string::npos);
    EXPECT_EQ(texts[stair + expected.size() + 2], "");

    // The locked element leaves no rule or gap: the partition follows the one rule.
    for (const kv::ReportLine &l : r)
        EXPECT_EQ(l.Text.find("Locked wall"), std::string::npos);
    const std::size_t partition = IndexOf(r, "\t\t\tPartition");
    // Exactly one element rule and one empty line lie between the stair wall's block and this
    // name, although a locked element is present in the project.
    EXPECT_EQ(r[partition - 2].Text, "\t\t\t" + std::string(76, '_'));
    EXPECT_TRUE(r[partition].Bold);

    // The detailed method of the fixture: No 2, L 1.5, Psi 0.05 and No 1, L 2.5, Psi 0.1.
    const std::size_t bridges = IndexOf(r, "\t\tTHERMAL BRIDGES: (Detailed method)");
    EXPECT_GT(bridges, partition);
    // The rows carry the count, the length and the Psi value in their shortest form, 0.05 and 0.1,
    // while the total is fixed at two decimals. The list begins with the section rule because the
    // title sits one line above it.
    const std::vector<std::string> detailed = {
        "\t\t" + std::string(84, '_'),
        "",
        "\t\t\tPsi-values:\tNo. \tL [m]\tPsi [W/mK]\tRemarks",
        "\t\t\t\t\t2\t1.5\t0.05\t\tBalcony",
        "\t\t\t\t\t1\t2.5\t0.1\t\tCorner",
        "",
        // 2 * 1.5 * 0.05 + 1 * 2.5 * 0.1 = 0.4 W/K.
        "\t\t\tTotal:\t\t\t\t0.40 [W/K]\tTotal = SUM (No * L * Psi)",
        "",
    };
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(bridges) + 1,
                                       texts.begin() + static_cast<long>(bridges) + 1 +
                                           static_cast<long>(detailed.size())),
              detailed);
}

TEST_F(SummaryReport, ThermalBridgeBlocks) {
    // Refers to the live data of the office, so each case below takes effect in the next Compose.
    // No calculation runs in between, and the test has to provide the derived fields itself.
    S_Data_WB &wb = *FindWBData(VariantNode()->Item(1));
    struct Case {
        int choice;
        Real utb;
        unsigned char chkA;
        std::vector<std::string> lines; // after the title's rule and empty line
        const char *title;
    };
    // A specific value of 0 or below counts as not defined, although the areas and the loss are
    // filled in for these cases too. In the last case the area was entered by the user, so the two
    // lines that would explain its makeup are left out and the total gets an addition.
    const Case cases[] = {
        {0, 0, 0, {"\t\t\tnot defined!", ""}, "\t\tTHERMAL BRIDGES:"},
        {0, -0.1L, 0, {"\t\t\tnot defined!", ""}, "\t\tTHERMAL BRIDGES:"},
        {0,
         0.05L,
         0,
         {"\t\t\tSpecific U-Value:\t\t\t\t0.05 [W/m²K]",
          "\t\t\tExternal elements (total area incl. windows):\t75.00 [m²]",
          "\t\t\tBoundary elements (total area):\t\t0.00 [m²]",
          "\t\t\tTotal heat transferring perimeter area (zone):\t75.00 [m²]",
          "\t\t\tSpecific transmission loss HT:\t\t\t3.75 [W/K]", ""},
         "\t\tTHERMAL BRIDGES: (Simplified method)"},
        {0,
         0.05L,
         1,
         {"\t\t\tSpecific U-Value:\t\t\t\t0.05 [W/m²K]",
          "\t\t\tTotal heat transferring perimeter area (zone):\t75.00 [m²]  (defined by user)",
          "\t\t\tSpecific transmission loss HT:\t\t\t3.75 [W/K]", ""},
         "\t\tTHERMAL BRIDGES: (Simplified method)"},
    };
    for (const Case &c : cases) {
        wb.CHOICE = c.choice;
        wb.UTB = c.utb;
        wb.CHK_A = c.chkA;
        // The derived fields are set by hand to agree with each other: 75 m² outside and 0 m² at
        // the boundary make 75 m², and 75 * 0.05 = 3.75 W/K.
        wb.AreaExternal = 75;
        wb.AreaBoundary = 0;
        wb.AreaUsed = 75;
        wb.HWB = 3.75L;
        const kv::ReportLines r = Compose();
        const std::size_t title = IndexOf(r, c.title);
        const std::vector<std::string> texts = Texts(r);
        ASSERT_LT(title + 2 + c.lines.size(), texts.size());
        // Starts three lines after the title, past the title itself, its rule and the empty line.
        // The list of each case ends with the empty line that closes the section.
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(title) + 3,
                                           texts.begin() + static_cast<long>(title) + 3 +
                                               static_cast<long>(c.lines.size())),
                  c.lines)
            << c.title << " " << static_cast<double>(c.utb);
    }
    // Any other choice writes the closing empty line alone.
    wb.CHOICE = 2;
    for (const kv::ReportLine &l : Compose())
        EXPECT_EQ(l.Text.find("THERMAL BRIDGES"), std::string::npos);
}

// The lines of the infiltration and ventilation sections after the infiltration title's rule and
// empty line, up to the end of the zone's part written so far.
TEST_F(SummaryReport, InfiltrationAndVentilation) {
    // The office, as the variant's second child. The reference below points into its element, so
    // the cases work on the very data the report reads.
    kv::TreeNode *zoneNode = VariantNode()->Item(1);
    S_Data_Luftw &d = FindLuftwData(zoneNode)->Data;
    const std::string rule = "\t\t" + std::string(84, '_');
    struct Case {
        const char *name;
        // A plain function pointer, to which only lambdas without captures convert. A case can
        // therefore not use the strings declared around it and has to build its values inside the
        // lambda.
        void (*set)(S_Data_Luftw &);
        std::vector<std::string> lines;
    };
    const std::string header = "\t\t\tInfiltration:\tHour\tDay\tWeek\tn [1/h]\tRemarks";
    const std::vector<Case> cases = {
        {"fixture: constant 0", [](S_Data_Luftw &) {}, {"\t\t\tnot defined!", ""}},
        {"constant 0.6",
         [](S_Data_Luftw &x) { x.N = 0.6L; },
         {"\t\t\tConstant infiltration:\t0.60 [1/h]", ""}},
        {"controlled, Te < Tz",
         [](S_Data_Luftw &x) {
             // This choice writes two rates: the base rate and the increased one with its
             // conditions. The mark set below only lengthens the last condition by the comparison
             // of outdoor and zone temperature; the next case does without it and closes the
             // bracket earlier.
             x.CHOICE = 1;
             x.N = 0.3L;
             x.CHK_Te_LT_Tz = 1;
         },
         {"\t\t\tInfiltration:\t0.30 [1/h]",
          "\t\t\tInfiltration:\t2.00 [1/h]\t (when ambient temperature is within the range of "
          "10.0°C to 20.0°C",
          "\t\t\t\t\t\t and zone temp. : Tz > 20.00 °C  and ambient temp. Te < zone temp. Tz)",
          ""}},
        {"controlled",
         [](S_Data_Luftw &x) { x.CHOICE = 1; },
         {"\t\t\tInfiltration:\t0.00 [1/h]",
          "\t\t\tInfiltration:\t2.00 [1/h]\t (when ambient temperature is within the range of "
          "10.0°C to 20.0°C",
          "\t\t\t\t\t\t and zone temp. : Tz > 20.00 °C)", ""}},
        {"empty schedule", [](S_Data_Luftw &x) { x.CHOICE = 2; }, {header, ""}},
        {"schedule, both increases",
         [](S_Data_Luftw &x) {
             x.CHOICE = 2;
             // Hours, days and weeks are stored from 0 and written from 1: hours 7 to 17 become 08
             // - 18, days 0 to 4 become 1 - 5, weeks 0 to 52 become 1 - 53. The same conversion
             // applies to the schedules of ventilation, gains, humidity and air coupling.
             x.AirLines = {{7, 17, 0, 4, 0, 52, 0.5L, 0, "+ day"}};
             // The two marks bring the explanations below the schedule. The plus sign in the
             // remark of the line above is ordinary text and has no part in it. The next case sets
             // the nightly mark alone, with no schedule lines, and still gets its explanation.
             x.CHK_addN = x.CHK_addNA = 1;
             // These two values appear as the temperature differences in the nightly explanation,
             // 2.0 K and 1.0 K. In the nightly-only case they stay as in the fixture and read 0.0
             // K.
             x.DT1 = 2;
             x.DT2 = 1;
         },
         {header, "\t\t\t\t\t08 - 18\t1 - 5\t1 - 53\t0.5\t+ day", "",
          "\t\t\t+ : Increased daytime air change rate will be used when Tz > 23.0 °C and Tz > "
          "Te and  Te > -20.0 °C",
          "\t\t\t* : Increased nightly air change rate will be used when Te < (Tz - 2.0 K) and "
          "Tz > (Th,z + 1.0 K)",
          ""}},
        {"schedule, nightly only",
         [](S_Data_Luftw &x) {
             x.CHOICE = 2;
             x.CHK_addNA = 1;
         },
         {header, "",
          "\t\t\t* : Increased nightly air change rate will be used when Te < (Tz - 0.0 K) and "
          "Tz > (Th,z + 0.0 K)",
          ""}},
        {"external file",
         [](S_Data_Luftw &x) { x.CHOICE = 3; },
         {"\t\t\tInfiltration rate from external data file (column: 1)", ""}},
        {"automatic, wind from file",
         [](S_Data_Luftw &x) {
             x.CHOICE = 4;
             // The wind speed comes from the file, so its line names a column instead of a value.
             // The stored 2 is column 3 in the report.
             x.CHK_WIND = 1;
             x.COLFILE_WIND = 2;
         },
         {"\t\t\tAutomatic infiltration: (forced and natural convection)",
          "\t\t\tWind speed:\tData from external data file (column: 3)",
          "\t\t\tPressure-coeff.:\t0.30", "", "\t\t\tWindow-Group 1:", "\t\t\tNo. of openings:\t1",
          "\t\t\tOpening width:\t1.00 m", "\t\t\tOpening height:\t1.00 m", ""}},
        {"automatic, natural only, two groups, constant",
         [](S_Data_Luftw &x) {
             x.CHOICE = 4;
             // Without forced convection the lines about wind speed and pressure coefficient
             // disappear. The bottom hung window of the first group adds its opening distance, and
             // in the second group the width is replaced by the reference to column 5, from the
             // stored 4.
             x.CHK_FC = 0;
             x.CHK_INCWIN1 = 1;
             x.CHK_WINGROUP2 = 1;
             x.CHK_EXT_W2A = 1;
             x.COLFILE_W2 = 4;
             x.DH = 1.5L;
         },
         {"\t\t\tAutomatic infiltration: (natural convection only)",
          "\t\t\tWindow-Group 1:\t(bottom hung window)", "\t\t\tOpening distance:\t0.20 m",
          "\t\t\tNo. of openings:\t1", "\t\t\tOpening width:\t1.00 m",
          "\t\t\tOpening height:\t1.00 m", "", "\t\t\tWindow-Group 2:", "\t\t\tNo. of openings:\t1",
          "\t\t\tOpening width:\tData from external data file (column: 5)",
          "\t\t\tOpening height: \t1.00 m",
          "\t\t\tHeight-difference:\t1.50 m (height-difference to window-group 1)", ""}},
        {"DIN 4108-2 in the residential zone",
         [](S_Data_Luftw &x) {
             // In a residential zone the basic air change is a fixed text for the whole day. The
             // schedule head follows even without lines, and the explanation for the daytime
             // increase ends without the lower limit of the outdoor temperature that the ordinary
             // schedule shows. The other zone type is covered in NonResidentialDinLines.
             x.CHOICE = 5;
             x.CHK_addN = 1;
         },
         {"\t\t\tInfiltration settings according to DIN 4108-2",
          "\t\t\tResidential zone:\tBasic air change: n = 0.5 [1/h] (from 00:00 - 24:00)", "",
          header, "",
          "\t\t\t+ : Increased daytime air change rate will be used when Tz > 23.0 °C and Tz > "
          "Te",
          ""}},
        {"constant ventilation, inlet function",
         [](S_Data_Luftw &x) {
             // Infiltration stays at the fixture's constant 0, so its own section reads not
             // defined. The ventilation section exists only when a choice is made, and brings its
             // own rule, title and empty lines with it.
             x.CHOICE_VENT = 1;
             x.CHK_TIN = 1;
         },
         {"\t\t\tnot defined!", "", rule, "", "\t\tVENTILATION:", rule, "",
          "\t\t\tConst. ventilation:\t1.00 [1/h]", "",
          "\t\t\tInlet temperature Tin = function of ambient temperature Te:\tTin = Fx * Te + Tx",
          "\t\t\t- Reduction factor Fx = 1.00 [-]", "\t\t\t- Base-temperature Tx = 0.00 [°C]", "",
          "\t\t\t- Min. inlet-temperature Tin,min= 20.00 [°C]",
          "\t\t\t- Max. inlet-temperature Tin,max= 30.00 [°C]", ""}},
        {"ventilation schedule with factor",
         [](S_Data_Luftw &x) {
             x.CHOICE_VENT = 2;
             x.CHK_TIN = 1;
             // The 0.8 is the factor of this line and has its own column here. The inlet formula
             // then points to the schedule instead of printing a single factor, as the constant
             // case does.
             x.VentLines = {{0, 23, 0, 6, 0, 52, 2, 0.8L, "fx"}};
         },
         {"\t\t\tnot defined!", "", rule, "", "\t\tVENTILATION:", rule, "",
          "\t\t\tVentilation:\tHour\tDay\tWeek\tv [1/h]\tFx [°C]\tRemarks",
          "\t\t\t\t\t01 - 24\t1 - 7\t1 - 53\t2\t0.8\tfx", "",
          "\t\t\tInlet temperature Tin = function of ambient temperature Te:\tTin = Fx * Te + Tx",
          "\t\t\t- Reduction factor Fx (see schedule)", "\t\t\t- Base-temperature Tx = 0.00 [°C]",
          "", "\t\t\t- Min. inlet-temperature Tin,min= 20.00 [°C]",
          "\t\t\t- Max. inlet-temperature Tin,max= 30.00 [°C]", ""}},
        {"ventilation from file",
         [](S_Data_Luftw &x) {
             x.CHOICE_VENT = 3;
             x.COLFILE_VENT = 1;
             x.COLFILE_TIN = 2;
         },
         {"\t\t\tnot defined!", "", rule, "", "\t\tVENTILATION:", rule, "",
          "\t\t\tVentilation data from external data file (column: 2)",
          "\t\t\tInlet-temperature from external data file (column: 3)", ""}},
    };
    // The cases change the live record, so each one starts again from this copy. Without it the
    // marks of one case would leak into the next, and the order of the cases would matter.
    const S_Data_Luftw original = d;
    for (const Case &c : cases) {
        d = original;
        c.set(d);
        const kv::ReportLines r = Compose();
        const std::size_t title = IndexOf(r, "\t\tINFILTRATON:");
        ASSERT_LT(title + 2, r.size()) << c.name;
        EXPECT_EQ(r[title - 2].Text, rule);
        EXPECT_EQ(r[title + 1].Text, rule);
        const std::vector<std::string> texts = Texts(r);
        const auto from = texts.begin() + static_cast<long>(title) + 3;
        // The section has no end mark of its own, so the title of the next section limits it.
        // Ventilation is part of the range whenever it is written, which is how the cases without
        // it also prove its absence.
        const auto to = std::find(from, texts.end(), "\t\tINTERNAL GAINS:");
        // The next section's title sits after its rule and an empty line.
        std::vector<std::string> got(from, to == texts.end() ? to : to - 2);
        EXPECT_EQ(got, c.lines) << c.name;
    }
}

TEST_F(SummaryReport, InternalGainsAndHumidity) {
    kv::TreeNode *zoneNode = VariantNode()->Item(1);
    S_Data_IGain &g = *FindIGainData(zoneNode);
    S_Data_Humid &h = FindHumidData(zoneNode)->Data;
    TData_Zone &zone = *AsZone(NodeElement(zoneNode));
    const std::string rule = "\t\t" + std::string(84, '_');
    const std::string header =
        "\t\t\tInternal gains:\tHour\tDay\tWeek\tQcon [W]\tQrad [W]\tRemarks";
    // The limit for a remark in the gains table lies between these two lengths: 40 characters stay
    // in the row, 41 are replaced by a numbered reference and written out below the table. The
    // lambdas cannot capture these strings and build equal ones themselves.
    const std::string remark40(40, 'r'), remark41 = std::string(41, 's');
    struct Case {
        const char *name;
        void (*set)(S_Data_IGain &, S_Data_Humid &, S_Data_Zone &);
        std::vector<std::string> lines; // after the gains title's rule and empty line
    };
    const std::vector<Case> cases = {
        {"fixture: nothing",
         [](S_Data_IGain &, S_Data_Humid &, S_Data_Zone &) {},
         {"\t\t\tnot defined!", ""}},
        {"constant, a negative value counts",
         [](S_Data_IGain &x, S_Data_Humid &, S_Data_Zone &) { x.GainRadiative = -5; },
         {"\t\t\tConstant internal gains:", "", "\t\t\tConvective gains:\t0.00 [W]",
          "\t\t\tRadiative gains:\t-5.00 [W]", ""}},
        {"empty schedule with operating hours",
         [](S_Data_IGain &x, S_Data_Humid &, S_Data_Zone &z) {
             // The explanation of the operating hours hangs on the zone's mark and not on the
             // schedule, so it appears even under an empty table.
             x.CHOICE = 1;
             z.UsageMark = 1;
         },
         {header, "", "\t\t\t* : operating hours", ""}},
        {"schedule with long remarks",
         [](S_Data_IGain &x, S_Data_Humid &, S_Data_Zone &z) {
             x.CHOICE = 1;
             z.UsageMark = 0;
             // The three lines give one remark within the limit and two beyond it. The references
             // count only the long ones, so the second line gets 1) and the third 2). The remark
             // with the umlaut must come back whole in its note.
             x.Lines = {{7, 17, 0, 4, 0, 52, 120.5L, 0, std::string(40, 'r')},
                        {0, 23, 5, 6, 0, 52, 0, 10, std::string(41, 's')},
                        {0, 23, 5, 6, 0, 52, 0, 10, "Ä" + std::string(40, 't')}};
         },
         {header, "\t\t\t\t\t08 - 18\t1 - 5\t1 - 53\t120.5\t0\t" + remark40,
          "\t\t\t\t\t01 - 24\t6 - 7\t1 - 53\t0\t10\t1)",
          "\t\t\t\t\t01 - 24\t6 - 7\t1 - 53\t0\t10\t2)", "", "\t\t\t1) " + remark41,
          "\t\t\t2) Ä" + std::string(40, 't'), ""}},
        {"external file",
         [](S_Data_IGain &x, S_Data_Humid &, S_Data_Zone &) {
             x.CHOICE = 2;
             // The report adds one without looking at the value, so a column of -1 reads as column
             // 0.
             x.ColRadiative = -1;
         },
         {"\t\t\tInternal convective gains from external data file (column: 1)",
          "\t\t\tInternal radiative gains from external data file (column: 0)", ""}},
        {"DIN, residential",
         [](S_Data_IGain &x, S_Data_Humid &, S_Data_Zone &z) {
             x.CHOICE = 3;
             z.AN = 100;
         },
         {"\t\t\tInternal gains according to DIN 4108-2 : 2013",
          "\t\t\tResidential zone:\tConstant internal gains: 100 [Wh/m²d] (from 00:00 - 24:00 = "
          "24 hours)",
          "\t\t\t\t\tEffective area = 100.00 m²", "", "\t\t\tConvective gains:\t0.00 [W]",
          "\t\t\tRadiative gains:\t0.00 [W]", ""}},
        {"DIN, no evaluation",
         [](S_Data_IGain &x, S_Data_Humid &, S_Data_Zone &z) {
             x.CHOICE = 3;
             // For a zone without evaluation only the heading remains: no basis, no area and no
             // gains below it.
             z.ZONE_TYPE = 0;
         },
         {"\t\t\tInternal gains according to DIN 4108-2 : 2013", ""}},
        {"humidity constant",
         [](S_Data_IGain &, S_Data_Humid &y, S_Data_Zone &) {
             y.CHOICE = 1;
             // Written with one decimal, which turns 0.26 into 0.3. Unlike the other sections, the
             // block ends without an empty line of its own; the empty line checked further down
             // belongs to the end of the report.
             y.HUMID = 0.26L;
         },
         {"\t\t\tnot defined!", "", rule, "", "\t\tHUMIDITY:", rule, "",
          "\t\t\tConstant internal moisture gains : 0.3 [kg/h]"}},
        {"humidity schedule, a long remark stays",
         [](S_Data_IGain &, S_Data_Humid &y, S_Data_Zone &) {
             y.CHOICE = 2;
             // A remark of 60 characters stays in the row here. The limit and the notes belong to
             // the table of internal gains alone.
             y.Lines = {{0, 23, 0, 6, 0, 52, 0.1L, 0, std::string(60, 'm')}};
         },
         {"\t\t\tnot defined!", "", rule, "", "\t\tHUMIDITY:", rule, "",
          "\t\t\tMoisture gains:\tHour\tDay\tWeek\tH [kg/h]\tRemarks",
          "\t\t\t\t\t01 - 24\t1 - 7\t1 - 53\t0.1\t" + std::string(60, 'm')}},
        {"humidity from file",
         [](S_Data_IGain &, S_Data_Humid &y, S_Data_Zone &) {
             y.CHOICE = 3;
             y.COLFILE = 0;
         },
         {"\t\t\tnot defined!", "", rule, "", "\t\tHUMIDITY:", rule, "",
          "\t\t\tMoisture gains from external data file (column: 1)"}},
    };
    // Three records are saved, because a case may change the gains, the humidity or the zone
    // itself. All three are restored before each case.
    const S_Data_IGain gains = g;
    const S_Data_Humid humid = h;
    const S_Data_Zone record = zone.ZoneData;
    for (const Case &c : cases) {
        g = gains;
        h = humid;
        zone.ZoneData = record;
        c.set(g, h, zone.ZoneData);
        const kv::ReportLines r = Compose();
        const std::size_t title = IndexOf(r, "\t\tINTERNAL GAINS:");
        ASSERT_LT(title + 2, r.size()) << c.name;
        const std::vector<std::string> texts = Texts(r);
        // No run yet: the zone's part ends with these sections, and the report with its closing
        // empty line and rule (the fixture has no elements between zones).
        ASSERT_GE(texts.size(), title + 5);
        // Everything between the title's rule and the last two lines of the report is compared, so
        // any additional section after the humidity would be noticed. The assertion before it
        // guarantees that the start of this range does not lie behind its end.
        EXPECT_EQ(
            std::vector<std::string>(texts.begin() + static_cast<long>(title) + 3, texts.end() - 2),
            c.lines)
            << c.name;
        EXPECT_EQ(texts[texts.size() - 2], "");
        EXPECT_EQ(texts.back(), std::string(100, '_'));
    }
}

TEST_F(SummaryReport, ZoneResultsAfterARun) {
    // The run entry has to be installed before RunVariantSimulation is called below. TearDown
    // removes it again, even if an assertion ends this test early.
    kv::InstallRunEntry();
    TData_Zone &zone = *AsZone(NodeElement(VariantNode()->Item(1)));
    // The layers and the window of the fixture read an external data file, and the office's
    // heating hours reach above its cooling set point: a START refuses the variant as it is.
    // Without cooling, and with a file, it runs.
    std::vector<std::string> year = {"Share\tResistance", "[-]\t[m2K/W]"};
    // Two head lines and one line for each of the 8760 hours. resize fills only the new places, so
    // the two heads already present are kept.
    year.resize(2 + 8760, "0.5\t0.1");
    for (kv::TreeNode *node : tree->AllNodes()) {
        if (auto *z = dynamic_cast<TData_Zone *>(NodeElement(node)))
            z->ZoneData.CHK_CL = 0;
        // The file has two columns, counted from 0 here, so every window is directed to the second
        // one for its resistance. The fixture refers to a column further to the right, which this
        // file does not have.
        if (auto *w = dynamic_cast<TBTWindow *>(NodeElement(node)))
            w->Data.ColFileRe = 1;
    }
    const fs::path ext = scratch / "shares.ext";
    ASSERT_TRUE(kv::WriteTextLinesAtomic(ext, year));
    // Naming the file is not enough for the run to use it; the mark for having no external file
    // must be cleared along with it.
    Variant().EXT_FILE = ext.string();
    Variant().NoExtFile = 0;
    RunVariantSimulation(VariantNode(), true);
    const S_Variant_Data &run = Variant().VarData;
    // The line that a refused run would fail on. The collected messages are printed with it, since
    // they tell why the run did not take place.
    ASSERT_EQ(run.ResultsValid, 1) << ::testing::PrintToString(messages.Texts());
    ASSERT_GT(run.HeatingEnergy, 1000);
    // The record holds Wh and the report writes kWh. The total of the variant can stand for the
    // zone's own result only because the office is the single unlocked zone.
    const Real qh = run.HeatingEnergy / 1000;
    const S_Data_Zone &z = zone.ZoneData;
    const Real an = z.AN;
    ASSERT_GT(an, 0);
    // Built with the report's own number function, so this test fixes the wording, the unit and
    // the source of the value. The rounding itself is fixed by the table in the first test.
    const std::string heating = "\t\t\tTotal heating load:\t Qh = " + kv::ReportFixed(qh, 15, 0) +
                                " [kWh]\t" + kv::ReportFixed(qh / an, 10, 1) + " [kWh/m²]";
    const std::string rule = "\t\t" + std::string(84, '_');
    kv::ReportLines r = Compose();
    std::size_t at = IndexOf(r, "\t\tZONE-RESULTS:");
    std::vector<std::string> texts = Texts(r);
    ASSERT_LT(at + 9, texts.size());
    EXPECT_EQ(texts[at - 2], rule);
    EXPECT_EQ(texts[at + 1], rule);
    EXPECT_EQ(texts[at + 4], heating);
    EXPECT_EQ(texts[at + 6], "\t\t\tEffective area = " + kv::ReportFixed(z.AN, 10, 2) + " m²");
    // Only the labels are compared, because the temperatures are results of the simulation and
    // would tie this test to its numbers.
    EXPECT_EQ(texts[at + 8].rfind("\t\t\tMax. temperature:\t", 0), 0u);
    EXPECT_EQ(texts[at + 9].rfind("\t\t\tMin. temperature:\t", 0), 0u);

    // The totals of all zones: the office is the only unlocked zone.
    const std::size_t all = IndexOf(r, "RESULTS (all Zones):");
    ASSERT_LT(all + 11, texts.size());
    EXPECT_EQ(texts[all - 3], "");
    EXPECT_EQ(texts[all - 2], std::string(100, '_'));
    EXPECT_EQ(texts[all - 1], "");
    EXPECT_EQ(texts[all + 3],
              "\tEffective area of all zones = " + kv::ReportFixed(run.TotalArea, 10, 1) + " [m²]");
    EXPECT_EQ(texts[all + 4], "\tTotal heating load:\t Qh = " + kv::ReportFixed(qh, 15, 0) +
                                  " [kWh]\t" + kv::ReportFixed(qh / run.TotalArea, 10, 1) +
                                  " [kWh/m²]");
    EXPECT_EQ(texts[all + 7].rfind("\tPeak heating load:\t ", 0), 0u);
    EXPECT_NE(texts[all + 7].find(" [kW] (all zones)"), std::string::npos);
    EXPECT_NE(texts[all + 10].find(" Tz,max = "), std::string::npos);
    EXPECT_NE(texts[all + 11].find("(Office)"), std::string::npos);
    // The totals are the last part of a report with results: the line naming the office is the
    // final one, and no closing rule follows. This differs from a report without results, which is
    // checked at the end of this test.
    EXPECT_EQ(all + 12, texts.size());

    // A zone without an effective area of its own has no specific demand.
    zone.ZoneData.AN = 0;
    r = Compose();
    texts = Texts(r);
    at = IndexOf(r, "\t\tZONE-RESULTS:");
    ASSERT_LT(at + 5, texts.size());
    EXPECT_EQ(texts[at + 4],
              "\t\t\tTotal heating load:\t Qh = " + kv::ReportFixed(qh, 15, 0) + " [kWh]");
    EXPECT_EQ(texts[at + 5].find("kWh/m²"), std::string::npos);

    // A stopped run names the hour it reached.
    Variant().VarData.ResultsStopped = 1;
    Variant().VarData.ResultHours = 100;
    EXPECT_TRUE(Has(Compose(), "\t\tZONE-RESULTS:  (NOTE: simulation aborted at hour: 100)"));
    EXPECT_TRUE(Has(Compose(), "RESULTS (all Zones):   (NOTE: simulation aborted at hour: 100)"));
    // The run is still marked as stopped at hour 100 at this point. The missing validity has to
    // outweigh that, and both result sections must disappear together with their notes.
    Variant().VarData.ResultsValid = 0;
    r = Compose();
    for (const kv::ReportLine &l : r)
        EXPECT_EQ(l.Text.find("RESULTS"), std::string::npos);
    // Without results the report ends with the closing rule.
    EXPECT_EQ(r.back().Text, std::string(100, '_'));
}

// The boundary element of everykind.kvd: one layer 0.1 m of lambda 1 on 20 m² in a zone without
// evaluation, facing zone conditions.
TEST_F(SummaryReport, BoundaryElements) {
    // The new project is opened first and the old tree destroyed on assignment. The refresh made
    // in SetUp belonged to the old tree, so it has to be done again for this one.
    tree = OpenProject(fs::path(KV_TEST_DATA) / "variant" / "everykind.kvd");
    ASSERT_TRUE(tree);
    RefreshElementStates();
    kv::TreeNode *zoneNode = VariantNode()->Item(0);
    TData_ErdBT *e = nullptr;
    // Elements lie two levels below the zone, inside its folders. Both loops also test e, so the
    // search ends with the first boundary element found.
    for (std::size_t i = 0; i < zoneNode->Count() && !e; ++i)
        for (std::size_t k = 0; k < zoneNode->Item(i)->Count() && !e; ++k)
            e = dynamic_cast<TData_ErdBT *>(NodeElement(zoneNode->Item(i)->Item(k)));
    ASSERT_TRUE(e);
    kv::ReportLines r = Compose();
    std::size_t title = IndexOf(r, "\t\tBOUNDARY ELEMENTS:");
    ASSERT_LT(title + 30, r.size());
    EXPECT_TRUE(r[title + 3].Bold);
    // The inside and the boundary side each have their solar factor here. The boundary one,
    // fsi(b), belongs to an element facing zone conditions and is expected to vanish in every case
    // below.
    const std::vector<std::string> head = {
        "\t\t\tBoundary Element",
        "\t\t\t",
        "",
        "\t\t\tArea:\t\t20.00 [m²]",
        "\t\t\thci:\t\t2.50 [W/m²K]",
        "\t\t\thce:\t\t2.50 [W/m²K]",
        "\t\t\tfsi:\t\t0.60 [-]\tinside solar-distribution factor",
        "\t\t\te(i):\t\t0.90 [-]\tinside longwave emission coefficient",
        "\t\t\tfsi(b):\t\t0.60 [-]\tboundary solar-distribution factor",
        ""};
    std::vector<std::string> texts = Texts(r);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(title) + 3,
                                       texts.begin() + static_cast<long>(title) + 13),
              head);
    // R = 0.1 / 1; U with the standard films 1 / (0.1 + 0.17).
    const std::size_t u = IndexOf(r, "\t\t\tU-Value:\t\t3.704 [W/m²K] (with standard transfer "
                                     "coeff.: hsi=7.7 W/m²K / hse=25 W/m²K)");
    // The layer gives 0.1 / 1 = 0.100, and with the standard films 1 / 0.27 = 3.704. The hci and
    // hce of 2.50 in the head are not used for it.
    ASSERT_LT(u + 5, texts.size());
    EXPECT_EQ(texts[u + 1], "\t\t\tR-Value:\t\t0.100 [m²K/W]");
    EXPECT_EQ(texts[u + 2], ""); // zone type 0: no storage capacity
    EXPECT_EQ(texts[u + 3], "\t\t\tBoundary conditions identical to zone conditions");

    struct Case {
        int kind, tsel, link;
        std::vector<std::string> block; // after the R-value line
    };
    // tsel matters for kind 1, where 1 brings the formula with the zone temperature. For kind 12
    // the link picks the element to be named: 0 leads to this element itself, while 3 lies beyond
    // the existing ones and leaves the name empty without dropping the line.
    const Case cases[] = {
        {0,
         0,
         0,
         {"", "\t\t\tBoundary temperature  =  Ground temperature",
          "\t\t\tGround mean temperature:\t9.0 [°C]", "\t\t\tTemperature amplitude:\t10.0 [°C]",
          "\t\t\tGround phase shift:\t\t1.60 [d]", "\t\t\tGround conductivity:\t2.00 [W/mK]",
          "\t\t\tGround density:\t\t2000.00 [kg/m³]", "\t\t\tGround capacity:\t\t2000.00 [J/kgK]",
          "\t\t\tGround depth:\t\t0.00 [m]", ""}},
        {1,
         1,
         0,
         {"", "\t\t\tBoundary temperature  =  m * Tz + b", "\t\t\tIf zone temperature. < 0.0 [°C]",
          "\t\t\tThen boundary temperature = 1.00 * Tz + 0.00 [°C]",
          "\t\t\tElse boundary temperature = 1.00 * Tz + 0.00 [°C]", ""}},
        {1, 2, 0, {""}},
        {6, 0, 0, {"", "\t\t\tBoundary temperature from external data file (column: 1)", ""}},
        {11,
         0,
         0,
         {"", "\t\t\tHeated basement: Basement wall (calculation according to DIN 13370",
          "\t\t\tGround mean temperature:\t9.0 [°C]", "\t\t\tTemperature amplitude:\t10.0 [°C]",
          "\t\t\tMonth of lowest outside temp.:2 [mon]", "\t\t\tGround conductivity:\t2.00 [W/mK]",
          "\t\t\tGround density:\t\t2000.00 [kg/m³]", "\t\t\tGround capacity:\t\t2000.00 [J/kgK]",
          "\t\t\tDepth of ground plate:\t0.00 [m]", "\t\t\tZone mean temperatur:\t20.0 [°C]",
          "\t\t\tThickness of external wall:\t0.24 [m]", "\t\t\tPerimeter basement wall:\t20.0 [m]",
          ""}},
        {12,
         0,
         0,
         {"",
          "\t\t\tBoundary surface temp. (Tsb) is linked with inside surface temp. (Tsi) "
          "of boundary-element: Boundary Element",
          ""}},
        {12,
         0,
         3,
         {"",
          "\t\t\tBoundary surface temp. (Tsb) is linked with inside surface temp. (Tsi) "
          "of boundary-element: ",
          ""}},
        {13, 0, 0, {""}},
    };
    for (const Case &c : cases) {
        e->Data.BoundKind = c.kind;
        e->Data.TSEL = c.tsel;
        // Set for all cases, though only the ground temperature case prints it. The value 1.6
        // appears there as 1.60 with the unit of days.
        e->Data.TPHASE = 1.6L;
        e->TC_BOUND = c.link;
        r = Compose();
        texts = Texts(r);
        // The R-value line is looked up again each time, because the loss of the fsi(b) line above
        // it moves everything that follows.
        const std::size_t rv = IndexOf(r, "\t\t\tR-Value:\t\t0.100 [m²K/W]");
        ASSERT_LT(rv + c.block.size(), texts.size());
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(rv) + 1,
                                           texts.begin() + static_cast<long>(rv) + 1 +
                                               static_cast<long>(c.block.size())),
                  c.block)
            << c.kind << " " << c.tsel;
        EXPECT_FALSE(Has(r, "\t\t\tfsi(b):\t\t0.60 [-]\tboundary solar-distribution factor"));
    }

    // Locked, the zone has no boundary section at all.
    e->Flags |= FlagLockedByUser;
    // The flag is set directly on the element and no refresh follows, so the report has to read
    // the lock at the time it is composed. With its only boundary element locked, the section goes
    // completely, title and rule included.
    for (const kv::ReportLine &l : Compose())
        EXPECT_EQ(l.Text.find("BOUNDARY"), std::string::npos);
}

// The partition of twozones.kvd: one brick layer 0.24 m of lambda 0.8 between "Box" and "Hall".
TEST_F(SummaryReport, ElementsBetweenZones) {
    tree = OpenProject(fs::path(KV_TEST_DATA) / "adjacent" / "twozones.kvd");
    ASSERT_TRUE(tree);
    RefreshElementStates();
    // The folder with the elements between zones is the last child of the variant, behind the
    // zones. Taking it by count keeps the test independent of the number of zones.
    kv::TreeNode *folder = VariantNode()->Item(VariantNode()->Count() - 1);
    auto *e = dynamic_cast<TBTadj *>(NodeElement(folder->Item(0)));
    ASSERT_TRUE(e);
    kv::ReportLines r = Compose();
    std::vector<std::string> texts = Texts(r);
    const std::size_t title = IndexOf(r, "ADJACENT ELEMENTS:");
    ASSERT_LT(title + 20, texts.size());
    EXPECT_EQ(texts[title - 2], std::string(100, '_'));
    // The bold mark is checked on the line directly after the title's rule and empty line, which
    // holds a single tab; the element's name follows one line later.
    EXPECT_TRUE(r[title + 3].Bold);
    const std::vector<std::string> head = {
        "\t", "\tPartition", "\tBrick", "\tZone 1:\t\tBox", "\tZone 2:\t\tHall", ""};
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(title) + 3,
                                       texts.begin() + static_cast<long>(title) + 9),
              head);
    const std::size_t units = IndexOf(r, "\t[Zone 1]\t\t[m]\t[W/mK]\t[kg/m³]\t[J/kgK]");
    EXPECT_EQ(texts[units - 1], "\tConstruction:\td\tCond.\tDensity\tCapacity\tRemarks");
    // Compared by its beginning only, so the remarks column of the layer is left open.
    EXPECT_EQ(texts[units + 1].rfind("\tBrick           \t0.240\t0.800\t1800.0\t1000.0", 0), 0u)
        << texts[units + 1];
    EXPECT_EQ(texts[units + 2], "\t[Zone 2]");
    EXPECT_EQ(texts[units + 4], "\tR-Value:\t\t0.300 [m²K/W]"); // 0.24 / 0.8
    // Both zones without evaluation: no storage capacity, and the coupling is off.
    EXPECT_EQ(texts[units + 5], "");
    EXPECT_EQ(texts[units + 6], std::string(100, '_'));

    struct Case {
        int mode;
        Real m12, m21;
        std::vector<std::string> block; // after the R-value line
    };
    // In mode 1 both directions are written with the names of the zones, one line each. In mode 2
    // a remark of 80 characters stays whole in the row. In mode 3 the stored columns 4 and -1 read
    // as 5 and 0, the same step of one as everywhere in the report.
    const Case cases[] = {
        {1, 100, 0, {""}},
        {1,
         100,
         50,
         {"", "\tConst. air coupling:\tBox -> Hall:  100.00 [kg/h]",
          "\t\t\tHall -> Box:  50.00 [kg/h]", ""}},
        {2,
         0,
         0,
         {"", "\tAir coupling:\tHour\tDay\tWeek\tCoup. 1->2 [kg/h]\tCoup. 2->1 [kg/h]\tRemarks",
          "\t\t01 - 24\t1 - 7\t1 - 53\t10\t\t20\t\t" + std::string(80, 'c'), ""}},
        {3,
         0,
         0,
         {"", "\tAir coupling data Zone 1 -> Zone 2 from external data file (column: 5)",
          "\tAir coupling data Zone 2 -> Zone 1 from external data file (column: 0)", ""}},
    };
    for (const Case &c : cases) {
        e->Data.CouplingMode = c.mode;
        e->Data.M12 = c.m12;
        e->Data.M21 = c.m21;
        e->Data.C12 = 4;
        e->Data.C21 = -1;
        // The schedule and the two columns are filled for every case, so the mode alone decides
        // which of them the report uses.
        e->Data.Lines = {{0, 23, 0, 6, 0, 52, 10, 20, std::string(80, 'c')}};
        texts = Texts(Compose());
        const auto rv = std::find(texts.begin(), texts.end(), "\tR-Value:\t\t0.300 [m²K/W]");
        // If the R-value line were missing, the iterator would stand at the end and this assertion
        // would stop the test before the range is copied.
        ASSERT_LT(rv + static_cast<long>(c.block.size()), texts.end());
        EXPECT_EQ(std::vector<std::string>(rv + 1, rv + 1 + static_cast<long>(c.block.size())),
                  c.block)
            << c.mode;
    }

    // Without wall area the element stands for the air coupling alone; a zone position outside
    // the list of unlocked zones names no zone.
    e->Data.A = 0;
    // The project has two zones, so position 5 points to none and the line for zone 2 keeps its
    // label only. The sentence about the air coupling further down still names both zones.
    e->Data.Zone2 = 5;
    e->Data.CouplingMode = 0;
    texts = Texts(Compose());
    const auto z2 = std::find(texts.begin(), texts.end(), "\tZone 2:\t\t");
    ASSERT_LT(z2 + 4, texts.end());
    EXPECT_EQ(*(z2 + 2), "");
    EXPECT_EQ(*(z2 + 3), "\tInterzonal air coupling between: Box and Hall (no adjacent wall!)");
    EXPECT_EQ(*(z2 + 4), "");
    // Position 1 means directly behind the single tab that starts the lines of this section. No
    // resistance may be written for an element without area.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string &t) { return t.find("R-Value") == 1; }),
              0);

    // A locked element leaves the section out; the closing rule stays.
    e->Flags |= FlagLockedByUser;
    r = Compose();
    EXPECT_FALSE(Has(r, "ADJACENT ELEMENTS:"));
    EXPECT_EQ(r.back().Text, std::string(100, '_'));
}

TEST(ReportNameColumn, SixteenCharacters) {
    struct Case {
        const char *name, *column;
    };
    // The width counts characters, not bytes: the name with the umlaut has 10 characters and gets
    // six blanks, although it takes 11 bytes in UTF-8. A first character without a capital form,
    // such as a digit, stays as it is, and an empty name gives a column of blanks.
    const Case cases[] = {
        {"", "                "},
        {"ab", "Ab              "},
        {"abcdefghijklmnopqrstuvwxyz", "Abcdefghijklmnop"},
        {"Ämter-Putz", "Ämter-Putz      "},
        {"1 layer", "1 layer         "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kv::LayerNameColumn(c.name), c.column) << c.name;
}

TEST_F(SummaryReport, ExportWritesWindows1252WithCrLf) {
    const kv::ReportLines r = Compose();
    const fs::path file = scratch / "x_Report.inf";
    std::string error;
    ASSERT_TRUE(kv::ExportReport(file, r, error)) << error;
    // Read as raw bytes, because a reader for text lines could hide the line ends that are under
    // test here.
    const std::string bytes = ReadBytes(file);
    EXPECT_EQ(bytes.rfind(std::string(10, '\t') + "3. 2. 2026  /  9:5\r\n", 0), 0u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_NE(bytes.find("Total volume:\t"), std::string::npos);
    // The characters beyond ASCII are written as hex escapes of their single Windows-1252 byte. An
    // escape takes in every hex digit that follows it, so the character after it must not be one;
    // here it is a bracket, a blank or an equals sign.
    EXPECT_NE(bytes.find(" [m\xB3]    (all zones)"), std::string::npos);
    EXPECT_NE(bytes.find("\t300\xB0 \t(0\xB0=North"), std::string::npos);
    // In UTF-8 the signs for degree, square and cube all begin with the byte C2. Its absence shows
    // that they were converted and not copied. The check would fail wrongly if the fixture
    // contained a capital A with circumflex, which is this very byte in Windows-1252.
    EXPECT_EQ(bytes.find("\xC2"), std::string::npos);
    // One CR LF per line, empty lines included, and no bare LF.
    EXPECT_EQ(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')), r.size());
    // Empty lines in a row give CR LF CR LF, so two LF side by side could only come from a line
    // end without its CR.
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos);

    // An empty report writes nothing and leaves the file as it was.
    ASSERT_TRUE(kv::ExportReport(file, {}, error));
    EXPECT_EQ(ReadBytes(file), bytes);
}

TEST(ReportExport, DefaultFileName) {
    struct Case {
        std::string reader, name;
    };
    // The directory is dropped for both kinds of slash, whatever the platform. The name is cut at
    // its first dot, so a.b.kvd gives a, and the part before the suffix is limited to 100
    // characters. An empty name leaves just the suffix.
    const Case cases[] = {
        {"/home/u/projects/a.b.kvd", "a_Report.inf"},
        {"Office.kvd", "Office_Report.inf"},
        {"/data/noext", "noext_Report.inf"},
        {"C:\\Lib\\Wall_Lib\\External.dat", "External_Report.inf"},
        {std::string(120, 'x') + ".kvd", std::string(100, 'x') + "_Report.inf"},
        {"", "_Report.inf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kv::DefaultReportFileName(c.reader), c.name) << c.reader;
}

} // namespace

namespace {

// A window with a constant shading factor: the block appears exactly while the factor is above 0.
TEST_F(SummaryReport, WindowWithConstantShading) {
    TBTWindow *window = nullptr;
    // Looks through the whole tree and picks the window by name, since the fixture also holds a
    // locked window and one in the east wall.
    for (kv::TreeNode *n : tree->AllNodes())
        if (auto *w = dynamic_cast<TBTWindow *>(NodeElement(n)); w && w->NAME == "Office window")
            window = w;
    ASSERT_TRUE(window);
    // This choice takes the two constants instead of the schedule that the fixture uses for this
    // window. The title line with the shading's name is the same in both cases.
    window->Data.ChoFS = 0;
    window->Data.FeConst = 0.7L;
    window->Data.ReConst = 0.15L;
    kv::ReportLines r = Compose();
    const std::size_t at = IndexOf(r, "\t\t\tExternal shading:\tBlinds");
    ASSERT_LT(at + 2, r.size());
    EXPECT_EQ(r[at + 1].Text, "\t\t\t\t\tShading factor Fe: 0.70 [-] (constant value)");
    EXPECT_EQ(r[at + 2].Text, "\t\t\t\t\tShade resistance Re: 0.150 [m²K/W]");
    window->Data.FeConst = 0;
    r = Compose();
    EXPECT_FALSE(Has(r, "\t\t\tExternal shading:\tBlinds"));
    for (const kv::ReportLine &l : r)
        EXPECT_EQ(l.Text.find("Shading factor Fe: "), std::string::npos);
}

// A non-residential zone with infiltration and gains after DIN 4108-2.
TEST_F(SummaryReport, NonResidentialDinLines) {
    kv::TreeNode *zoneNode = VariantNode()->Item(1);
    TData_Zone &zone = *AsZone(NodeElement(zoneNode));
    // The type turns the same choice for air change and gains into other texts than in the
    // residential cases: times of day, volume and area are added. Both schedules are filled by
    // hand because nothing is recalculated before composing.
    zone.ZoneData.ZONE_TYPE = 2;
    zone.ZoneData.VZ = 150;
    zone.ZoneData.AN = 50;
    S_Data_Luftw &air = FindLuftwData(zoneNode)->Data;
    air.CHOICE = 5;
    // The second line runs past midnight: hours 17 to 6 are written as 18 - 07, in the order
    // stored, without being split into two lines.
    air.AirLines = {{6, 17, 0, 4, 0, 52, 1.07L, 0, ""}, {17, 6, 0, 6, 0, 52, 0.24L, 0, ""}};
    S_Data_IGain &gains = *FindIGainData(zoneNode);
    gains.CHOICE = 3;
    // Agrees with the text checked below: 144 Wh/m² a day on 50 m² are 7200 Wh, and over 11 hours
    // that is about 654.5 W.
    gains.Lines = {{6, 17, 0, 4, 0, 52, 654.5L, 0, ""}};
    const kv::ReportLines r = Compose();
    const std::vector<std::string> texts = Texts(r);
    const std::size_t inf = IndexOf(r, "\t\t\tInfiltration settings according to DIN 4108-2");
    ASSERT_LT(inf + 9, texts.size());
    const std::vector<std::string> infiltration = {
        "\t\t\tNon-residential zone:\tBasic air change: n = 4 * AN/V (from 07:00 - 18:00)",
        "\t\t\t\t\t\tBasic air change: n = 0.24 [1/h] (from 18:00 - 07:00)",
        "\t\t\t\t\t\tNet zone volume V = 150.00 m³",
        "\t\t\t\t\t\tEffective area AN = 50.00 m²",
        "",
        "\t\t\tInfiltration:\tHour\tDay\tWeek\tn [1/h]\tRemarks",
        "\t\t\t\t\t07 - 18\t1 - 5\t1 - 53\t1.07\t",
        "\t\t\t\t\t18 - 07\t1 - 7\t1 - 53\t0.24\t",
        ""};
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(inf) + 1,
                                       texts.begin() + static_cast<long>(inf) + 10),
              infiltration);
    EXPECT_FALSE(Has(r, "\t\t\tResidential zone:\tBasic air change: n = 0.5 [1/h] (from 00:00 - "
                        "24:00)"));
    const std::size_t din = IndexOf(r, "\t\t\tInternal gains according to DIN 4108-2 : 2013");
    ASSERT_LT(din + 5, texts.size());
    EXPECT_EQ(texts[din + 1], "\t\t\tNon-residential zone:\tConstant internal gains: 144 [Wh/m²d] "
                              "(from 07:00 - 18:00 = 11 hours)");
    EXPECT_EQ(texts[din + 2], "\t\t\t\t\t\tEffective area = 50.00 m²");
    EXPECT_EQ(texts[din + 3], "");
    EXPECT_EQ(texts[din + 4],
              "\t\t\tInternal gains:\tHour\tDay\tWeek\tQcon [W]\tQrad [W]\tRemarks");
    EXPECT_EQ(texts[din + 5].rfind("\t\t\t\t\t07 - 18\t1 - 5\t1 - 53\t654.5\t0", 0), 0u)
        << texts[din + 5];
}

// A July day of box.kvd cooled to 10 °C and never heated (the fixture changed on its way in): Qc is
// the run's cooling energy as a magnitude in both result sections, Qh is 0.
TEST_F(SummaryReport, RunWithCooling) {
    TTextList lines;
    ASSERT_TRUE(kv::ReadTextLines(fs::path(KV_TEST_DATA) / "engine" / "box.kvd", lines));
    for (std::string &l : lines) {
        // The comparison works on the trimmed line, so the indentation in the file does not
        // matter, but the rest must match exactly. If the spelling in box.kvd changes, the line
        // passes through unchanged, and the assertions on the energies after the run have to show
        // it.
        const std::string t = kv::Trim(l);
        if (t == "CHK_HL = 1")
            l = "      CHK_HL = 0";
        else if (t == "CHK_CL = 0")
            l = "      CHK_CL = 1";
        else if (t == "TZC = 26.0")
            l = "      TZC = 10.0";
        else if (t.rfind("STARTM", 0) == 0 || t.rfind("STOPM", 0) == 0)
            l = t.substr(0, t.find('=') + 1) + " 6";
        else if (t.rfind("STOPD", 0) == 0)
            l = "    STOPD = 0";
    }
    const fs::path file = scratch / "cooled.kvd";
    ASSERT_TRUE(kv::WriteTextLinesAtomic(file, lines));
    tree = OpenProject(file);
    ASSERT_TRUE(tree);
    RefreshElementStates();
    kv::InstallRunEntry();
    TData_Zone &zone = *AsZone(NodeElement(VariantNode()->Item(0)));
    RunVariantSimulation(VariantNode(), true);
    const S_Variant_Data &run = Variant().VarData;
    ASSERT_EQ(run.ResultsValid, 1);
    // Both conditions are needed for the lines below to mean something: a cooling load that is not
    // zero, and no heating at all.
    ASSERT_NE(run.CoolingEnergy, 0);
    EXPECT_EQ(run.HeatingEnergy, 0);
    // The report writes the cooling load as a positive number whatever the sign in the record, so
    // the expected value is built from the magnitude, in kWh.
    const Real qc = std::fabs(run.CoolingEnergy) / 1000;
    const kv::ReportLines r = Compose();
    const std::string zoneLine = "\t\t\tTotal cooling load:\t Qc = " + kv::ReportFixed(qc, 15, 0) +
                                 " [kWh]\t" + kv::ReportFixed(qc / zone.ZoneData.AN, 10, 1) +
                                 " [kWh/m²]";
    EXPECT_TRUE(Has(r, zoneLine)) << zoneLine;
    EXPECT_TRUE(Has(r, "\tTotal cooling load:\t Qc = " + kv::ReportFixed(qc, 15, 0) + " [kWh]\t" +
                           kv::ReportFixed(qc / run.TotalArea, 10, 1) + " [kWh/m²]"));
    // A load of 0 does not suppress the line. It is written with its specific value as well, since
    // the zone has an effective area.
    EXPECT_TRUE(Has(r, "\t\t\tTotal heating load:\t Qh = 0 [kWh]\t0.0 [kWh/m²]"));
    EXPECT_GT(qc, 0);
}

} // namespace
