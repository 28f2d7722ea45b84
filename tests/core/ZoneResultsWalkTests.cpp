// One walk of a run's rows, in pieces of any size, sums what the monthly summary and the
// overheating evaluation sum in walks of their own and hands every row on as it is formed:
// template 6 (two zones) run over a year at twelve steps an hour through the program's run entry.
#include "ProjectTestSupport.h"

#include <fstream>
#include <vector>

#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEvaluation.h"
#include "core/zone/ZoneHourlyTable.h"

using namespace projtest;

namespace {

// Compares exactly, without a tolerance. Floating-point sums depend on the order of adding, so the
// two sides agree only if the same rows are added in the same order, however the walk is cut.
void ExpectSame(const ZoneMonthly &a, const ZoneMonthly &b) {
    for (std::size_t m = 0; m < 12; ++m) {
        SCOPED_TRACE("month " + std::to_string(m));
        EXPECT_EQ(a.TeSum[m], b.TeSum[m]);
        EXPECT_EQ(a.TzSum[m], b.TzSum[m]);
        EXPECT_EQ(a.SimHours[m], b.SimHours[m]);
        EXPECT_EQ(a.HeatWh[m], b.HeatWh[m]);
        EXPECT_EQ(a.CoolWh[m], b.CoolWh[m]);
    }
    EXPECT_EQ(a.TeMax, b.TeMax);
    EXPECT_EQ(a.TeMin, b.TeMin);
    EXPECT_EQ(a.TzMax, b.TzMax);
    EXPECT_EQ(a.TzMin, b.TzMin);
    EXPECT_EQ(a.PeakHeat, b.PeakHeat);
    EXPECT_EQ(a.PeakCool, b.PeakCool);
}

void ExpectSame(const ZoneOverTemp &a, const ZoneOverTemp &b) {
    EXPECT_EQ(a.Tref, b.Tref);
    EXPECT_EQ(a.KhTz, b.KhTz);
    EXPECT_EQ(a.KhTop, b.KhTop);
    EXPECT_EQ(a.StepsTz, b.StepsTz);
    EXPECT_EQ(a.StepsTop, b.StepsTop);
    EXPECT_EQ(a.HoursTz, b.HoursTz);
    EXPECT_EQ(a.HoursTop, b.HoursTop);
    EXPECT_EQ(a.FirstRowOverLimit, b.FirstRowOverLimit);
}

// Adds nothing to RunEnv and only gives the suite its own name.
struct OneWalk : RunEnv {};

TEST_F(OneWalk, InPiecesSumsWhatTheSummaryAndTheEvaluationSumAlone) {
    std::string text = ReadBytes(fs::path(KV_SOURCE_DIR) / "Templates" / "template6.kvd");
    const std::string hourly = "TSTEP     = 0";
    // Without this stop, a template spelled differently would hand npos to replace, which throws
    // out_of_range.
    ASSERT_NE(text.find(hourly), std::string::npos);
    text.replace(text.find(hourly), hourly.size(), "TSTEP     = 3");
    const fs::path file = scratch / "twelve.kvd";
    std::ofstream(file, std::ios::binary) << text;
    std::unique_ptr<kv::ProjectTree> tree = OpenProject(file);
    ASSERT_TRUE(tree);
    RefreshElementStates();
    TVariantData *variant = FindVariantData(tree->GetFirstNode()->Item(0));
    ASSERT_NE(variant, nullptr);
    kv::VariantRunTarget target(*variant);
    ASSERT_EQ(kv::RunVariantSimulation(target, true).Outcome, kv::RunOutcome::Completed);
    // The literal 12 in the office hours, the row count and the settings below rests on this
    // value.
    ASSERT_EQ(variant->VarData.StepsPerHour, 12);

    int zones = 0;
    bool overheated = false;
    for (kv::TreeNode *node : tree->AllNodes()) {
        const TData_Zone *zone = dynamic_cast<TData_Zone *>(NodeElement(node));
        if (!zone)
            continue;
        ++zones;
        SCOPED_TRACE(zone->NAME);
        const ZoneHourlyTable table(ZoneHourlyInputOf(zone->ZoneData, variant->VarData));
        ZoneWalkInput in = table.WalkInput();
        // Working days' office hours as the operating time, so that the evaluation counts.
        std::vector<std::int32_t> working(in.resQhc->size());
        // Twelve entries make an hour. Entry 96 is hour 8 of day 0 and counts, entry 216 is hour
        // 18 and does not. Hour 128 is 8 o'clock on day 5 and stays 0, as days 5 and 6 of each
        // week are free.
        for (std::size_t k = 0; k < working.size(); ++k) {
            const std::size_t hour = k / 12;
            working[k] = hour % 24 >= 8 && hour % 24 < 18 && hour / 24 % 7 < 5 ? 1 : 0;
        }
        // Only the address is stored, so the vector must outlive the rows and walks that read
        // through it.
        in.resWT = &working;
        const ZoneRows rows(in);
        ASSERT_EQ(rows.size(), std::size_t{12} * 8760 + 1);
        const ZoneMonthly monthly = SumZoneMonthly(rows, 12);
        // A year without heating would let sums of zero agree and prove little.
        EXPECT_GT(monthly.YearHeatWh(), 0);
        for (const OverTempSettings &o :
             {OverTempSettings{12, true, 0, 0, 0}, OverTempSettings{12, true, 9, 22, 400},
              OverTempSettings{12, false, 1, 0, 0}}) {
            const ZoneOverTemp alone =
                EvaluateOverTemp(rows, o.StepsPerHour, o.OperatingHoursDefined, o.ClimateRegion,
                                 o.UserReference, o.LimitKh);
            overheated = overheated || alone.StepsTop > 0;
            // For 105121 rows these sizes give 105121, 106, 2 and 1 pieces. With 997 the last
            // piece holds just 436 rows.
            for (const std::size_t piece :
                 {std::size_t{1}, std::size_t{997}, std::size_t{1} << 16, rows.size()}) {
                SCOPED_TRACE("pieces of " + std::to_string(piece) + " rows");
                ZoneResultsWalk walk(in, o);
                std::size_t handed = 0, pieces = 1, misplaced = 0;
                // The comparison with handed++ must stay first in the chain: behind another
                // operand, short-circuiting could skip the increment and shift every later row.
                const auto each = [&](std::size_t k, const ZoneWalkRow &row) {
                    const ZoneWalkRow at = rows[k];
                    misplaced += k != handed++ || row.h != at.h || row.m != at.m ||
                                 row.Tz != at.Tz || row.Top != at.Top || row.Qh != at.Qh;
                };
                // The call that finishes the last piece returns false and is not counted here, so
                // pieces starts at 1. A piece as large as the table ends in a single call.
                while (walk.Walk(piece, each))
                    ++pieces;
                EXPECT_TRUE(walk.Done());
                EXPECT_EQ(handed, rows.size());
                EXPECT_EQ(misplaced, 0u);
                EXPECT_EQ(pieces, (rows.size() + piece - 1) / piece);
                ExpectSame(walk.Monthly(), monthly);
                ExpectSame(walk.OverTemp(), alone);
            }
        }
    }
    // Guards against a loop that skipped the zones and so compared nothing.
    EXPECT_EQ(zones, 2);
    // At least one evaluation must have counted overheating steps, otherwise the comparisons would
    // only match zeros.
    EXPECT_TRUE(overheated);
}

} // namespace
