// A zone runs on the area and volume its typed expressions give: the stored plain copies a file
// carries for its readers never change a figure, whether the file is run as opened or by a START
// (which refreshes the variant first), and a START writes no input of the file.
#include "ProjectTestSupport.h"

#include <array>

#include "core/report/SummaryReport.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/tree/Saving.h"

using namespace projtest;

namespace {

const fs::path Template1 = fs::path(KV_SOURCE_DIR) / "Templates" / "template1.kvd";

// A key line of the zone block and the value it is given.
struct ZoneLine {
    const char *Key, *Value;
};

// What a run leaves in the zone: its figures and every result series.
struct ZoneFigures {
    std::array<Real, 40> Values{};
    std::array<std::vector<Real>, S_ZoneResultSeries::RealSeriesCount> Series;
    bool operator==(const ZoneFigures &) const = default;
};

struct ZoneTypedSize : RunEnv {
    std::unique_ptr<kv::ProjectTree> tree;

    void TearDown() override {
        tree.reset();
        RunEnv::TearDown();
    }
    // Template 1 with the zone's lines edited, opened and recalculated as after Open.
    void Open(const std::vector<ZoneLine> &edits, const std::string &name) {
        std::vector<std::string> lines;
        ASSERT_TRUE(kv::ReadTextLines(Template1, lines));
        for (const ZoneLine &e : edits) {
            std::size_t i = FindLine(lines, "BEGIN NODE_ZONE");
            for (; i < lines.size(); ++i) {
                const std::size_t eq = lines[i].find('=');
                if (eq != std::string::npos && kv::Trim(lines[i].substr(0, eq)) == e.Key)
                    break;
            }
            ASSERT_LT(i, lines.size()) << e.Key;
            lines[i] = lines[i].substr(0, lines[i].find('=') + 1) + " " + e.Value;
        }
        WriteLines(scratch / name, lines);
        tree.reset();
        tree = OpenProject(scratch / name);
        ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        RefreshElementStates();
    }
    kv::TreeNode *VariantNode() { return tree->GetFirstNode()->Item(0); }
    TData_Zone &Zone() { return *AsZone(NodeElement(VariantNode()->Item(0))); }
    ZoneFigures Figures() {
        const S_Data_Zone &d = Zone().ZoneData;
        EXPECT_EQ(FindVariantData(VariantNode())->VarData.ResultsValid, 1);
        return {d.RunResults.Values, d.ResultSeries.RealSeries};
    }
    // The run of the headless runner: the project as opened, through a target of its own.
    ZoneFigures RunAsOpened() {
        kv::VariantRunTarget target(*FindVariantData(VariantNode()),
                                    kv::VariantRunTarget::Inputs::NotKept);
        EXPECT_EQ(kv::RunVariantSimulation(target, true).Outcome, kv::RunOutcome::Completed);
        return Figures();
    }
    // A START in the variant's window: the variant refreshed, then run.
    ZoneFigures Start() {
        RefreshVariantNode(VariantNode());
        RunVariantSimulation(VariantNode(), true);
        return Figures();
    }
    std::string Saved(const std::string &name) {
        EXPECT_TRUE(SaveProject(*tree, scratch / name, scratch / "templates"));
        return ReadBytes(scratch / name);
    }
    // The zone's specific heating demand line of the report and the variant's.
    std::pair<std::string, std::string> DemandLines() {
        kv::ReportContext context;
        std::pair<std::string, std::string> found;
        for (const kv::ReportLine &l : kv::WriteSummaryReport(VariantNode(), context)) {
            if (l.Text.starts_with("\t\t\tTotal heating load:"))
                found.first = l.Text;
            else if (l.Text.starts_with("\tTotal heating load:"))
                found.second = l.Text;
        }
        return found;
    }
};

TEST_F(ZoneTypedSize, StoredCopiesThatDisagreeWithTheTypedAreaOrVolumeChangeNoFigure) {
    struct Case {
        const char *What;
        std::vector<ZoneLine> Disagreeing, Agreeing;
    };
    // Template 1 runs its standard gains and its air change after DIN 4108-2; the office zone
    // takes its air change from the ratio of area to volume.
    const Case cases[] = {
        {"office zone, typed area",
         {{"ZONE_TYPE", "2"}, {"AN", "5.0*8.0"}},
         {{"ZONE_TYPE", "2"}, {"AN", "5.0*8.0"}, {"AN_data", "40.00"}}},
        {"office zone, stored volume",
         {{"ZONE_TYPE", "2"}, {"VZ_data", "100.00"}},
         {{"ZONE_TYPE", "2"}}},
        {"residential zone, standard gains of the typed area",
         {{"AN", "5.0*8.0"}},
         {{"AN", "5.0*8.0"}, {"AN_data", "40.00"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Open(c.Agreeing, "agreeing.kvd");
        const ZoneFigures expected = RunAsOpened();
        const auto demand = DemandLines();

        Open(c.Disagreeing, "disagreeing.kvd");
        const std::string before = Saved("before.kvd");
        EXPECT_TRUE(RunAsOpened() == expected);
        EXPECT_EQ(DemandLines(), demand);
        EXPECT_TRUE(Start() == expected);
        EXPECT_EQ(Saved("after.kvd"), before);
        EXPECT_TRUE(Start() == expected);

        // Opened anew and started at once: the same again.
        Open(c.Disagreeing, "disagreeing.kvd");
        EXPECT_TRUE(Start() == expected);
    }
}

// The office's standard gains follow its area too, and a START leaves the file's DIN 4108-2 limit
// and its sun-screen thresholds as typed: the run takes the zone type's values itself.
TEST_F(ZoneTypedSize, AStartWritesNoneOfTheOfficeRules) {
    Open({{"ZONE_TYPE", "2"}, {"AN", "5.0*8.0"}}, "office.kvd");
    const std::string before = Saved("before.kvd");
    EXPECT_NE(before.find("      MAX_OTH = 1200\r\n"), std::string::npos);
    Start();
    EXPECT_EQ(Zone().ZoneData.MAX_OTH, 500);
    EXPECT_EQ(Saved("after.kvd"), before);
}

} // namespace
