// A START never ends the program: the memory failing in any part of it, from the zones'
// preparation to the refresh of the windows, ends in the memory refusal, the program goes on and
// the next START runs as if nothing had failed. Template 1 made three rooms, started as the tree's
// START does.
#include "../AddressSpace.h"
#include "ProjectTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "../../tools/ScaleProject.h"
#include "core/base/AllocationFault.h"
#include "core/base/HugePageHeap.h"
#include "core/base/WorkClock.h"
#include "core/platform/RunState.h"
#include "core/shell/ShellProject.h"
#include "core/shell/TreeCommands.h"
#include "core/tree/Loading.h"

using namespace projtest;

namespace {

using kv::AllocationPlace;

struct StartOutOfMemory : RunEnv {
    std::optional<kv::TreeCommands> cmd;
    kv::TreeNode *variantNode = nullptr;

    void SetUp() override {
        RunEnv::SetUp();
        kv::SetRunEntryHook(
            [](kv::TreeNode *variant, bool run) { CallRunVariantSimulation(variant, run); });
        OpenRooms(3);
    }
    // Template 1 made `rooms` rooms, opened as the program opens it, its variant found.
    void OpenRooms(int rooms) {
        const fs::path project = scratch / ("rooms" + std::to_string(rooms) + ".kvd");
        ASSERT_EQ(kv::scale::Make("--zones", rooms,
                                  fs::path(KV_SOURCE_DIR) / "Templates" / "template1.kvd", project),
                  0);
        cmd.emplace();
        ASSERT_TRUE(OpenProjectFile(cmd->Tree(), project, &cmd->ProjectLoading));
        RefreshElementStates();
        variantNode = cmd->Tree().GetFirstNode()->Item(0);
        ASSERT_NE(FindVariantData(variantNode), nullptr);
    }
    void TearDown() override {
        kv::DisarmAllocationFailure();
        cmd.reset();
        kv::SetRunEntryHook({});
        RunEnv::TearDown();
    }
    // START on the variant, as the tree window's RUN does.
    bool Start() {
        cmd->SelectNode(variantNode);
        return cmd->BtnRunClick();
    }
    TVariantData &Variant() { return *FindVariantData(variantNode); }

    // For a death test's process: a START for the reference figures; a START under the
    // address-space limit `limit()` gives, then `check(fail, shown)` on what it left (`shown`:
    // whether the run showed itself running); and with the limit lifted a START that must give the
    // first one's figures. The process exits with the bits of the checks that failed: 8 for the
    // last START, 64 when the first did not run, 128 when the limited START threw.
    template <class Limit, class Check>
    [[noreturn]] void StartUnderAddressSpaceLimit(const Limit &limit, const Check &check) {
        int failed = 0;
        const auto fail = [&failed](int bit, const std::string &why) {
            failed |= bit;
            std::fprintf(stderr, "%s\n", why.c_str());
        };
        if (!Start() || Variant().VarData.ResultsValid != 1)
            std::_Exit(64);
        const std::vector<Real> reference = ZoneLoads(cmd->Tree());
        bool shown = false;
        cmd->OnRunStateChanged = [&shown](bool running) { shown = shown || running; };
        rlimit saved{};
        getrlimit(RLIMIT_AS, &saved);
        rlimit low = saved;
        low.rlim_cur = limit();
        ui.Clear();
        setrlimit(RLIMIT_AS, &low);
        try {
            Start();
        } catch (...) {
            std::_Exit(128); // out of START: the program would have ended
        }
        setrlimit(RLIMIT_AS, &saved);
        cmd->OnRunStateChanged = {};
        check(fail, shown);
        ui.Clear();
        if (!Start() || !ui.Boxes.empty() || Variant().VarData.ResultsValid != 1 ||
            ZoneLoads(cmd->Tree()) != reference)
            fail(8, "the next START did not run as the first: " +
                        ::testing::PrintToString(ui.Texts()));
        std::_Exit(failed);
    }
};

// The memory fails once at each place: in the preparation of the second zone, in its hourly
// inputs, in the reservation of the results, in the irradiance of the year, in the storing of the
// results and in the refresh of the second zone's windows. Each START ends in the one refusal box,
// which says what the run needs and names the limit that binds; the results are ended and their
// memory given back, the program is idle, and the next START gives the figures of a START that
// never failed.
TEST_F(StartOutOfMemory, AFailedAllocationInAnyPartOfAStartEndsInTheRefusalAndTheNextStartRuns) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(Variant().VarData.ResultsValid, 1) << ::testing::PrintToString(ui.Texts());
    const std::vector<Real> reference = ZoneLoads(cmd->Tree());
    ASSERT_EQ(reference.size(), 3u * 8760u);
    const struct Case {
        AllocationPlace place;
        int nth;
        const char *name;
    } cases[] = {
        {AllocationPlace::RunPreparation, 2, "preparation"},
        {AllocationPlace::RunHourlyInputs, 2, "hourly inputs"},
        {AllocationPlace::RunReservation, 1, "reservation"},
        {AllocationPlace::RunIrradiance, 1, "irradiance"},
        {AllocationPlace::RunStoring, 1, "storing"},
        {AllocationPlace::RunRefresh, 2, "refresh of the windows"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui.Clear();
        kv::ArmAllocationFailure(c.place, c.nth);
        EXPECT_TRUE(Start());
        kv::DisarmAllocationFailure();
        ASSERT_EQ(ui.Boxes.size(), 1u) << ::testing::PrintToString(ui.Texts());
        const std::string &text = ui.Boxes[0].Text;
        EXPECT_EQ(ui.Boxes[0].Title, " SIMULATION - ERROR !!!");
        EXPECT_EQ(
            text.rfind("NOT ENOUGH MEMORY !!!\r\n\n The results of this simulation need about ", 0),
            0u)
            << text;
        // The machine's free memory, or a limit below it, is named with what it leaves.
        const bool limitNamed =
            text.find("; of the memory free, ") != std::string::npos ||
            text.find("; the memory limit of the program's control group "
                      "leaves ") != std::string::npos ||
            text.find("; the address-space limit (ulimit -v) leaves ") != std::string::npos;
        EXPECT_TRUE(limitNamed) << text;
        EXPECT_EQ(cmd->Messages().Texts(), kv::SplitParagraphs(text));
        EXPECT_FALSE(kv::RunBusy());
        EXPECT_FALSE(kv::PassActive());
        EXPECT_EQ(kv::CurrentWorkPhase(), kv::WorkPhase::None);
        EXPECT_EQ(Variant().VarData.ResultsValid, 0);
        EXPECT_EQ(Variant().VarData.ResultHours, 0);
        // No zone keeps a result series, whole or in part.
        EXPECT_TRUE(ZoneLoads(cmd->Tree()).empty());

        ui.Clear();
        ASSERT_TRUE(Start());
        EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(Variant().VarData.ResultsValid, 1);
        EXPECT_EQ(ZoneLoads(cmd->Tree()), reference);
    }
}

// The memory refused for real: a START, then the address-space limit lowered to what the program
// has mapped (as a limit set on the running program is), then START again. The second START's
// first allocation that needs more room (the outdoor temperatures of the first zone's hourly
// inputs) fails; the START ends in the refusal, which names the address-space limit and what it
// leaves, and with the limit lifted the next START gives the first one's figures. In a process of
// its own, whose heap holds nothing of the tests before it; the address sanitizer ends a process
// whose memory is refused, and maps more than any such limit leaves.
TEST_F(StartOutOfMemory, AnAddressSpaceLimitBelowWhatTheProgramHoldsEndsTheNextStartInTheRefusal) {
    if (AddressSanitizer)
        GTEST_SKIP() << "the address sanitizer ends a process whose memory is refused";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto startUnderTheLimit = [this] {
        StartUnderAddressSpaceLimit(
            [] { return MappedBytes(); },
            [this](const auto &fail, bool) {
                const std::string text = ui.Boxes.size() == 1 ? ui.Boxes[0].Text : std::string();
                if (text.rfind(
                        "NOT ENOUGH MEMORY !!!\r\n\n The results of this simulation need about ",
                        0) != 0)
                    fail(1, "no refusal: " + ::testing::PrintToString(ui.Texts()));
                if (text.find("; the address-space limit (ulimit -v) leaves them ") ==
                    std::string::npos)
                    fail(2, "the limit is not named: " + text);
                if (Variant().VarData.ResultsValid != 0 || kv::RunBusy())
                    fail(4, "the results were kept or the program stayed busy");
            });
    };
    EXPECT_EXIT(startUnderTheLimit(), ::testing::ExitedWithCode(0), "");
}

// An address-space limit set below what the program maps already leaves it no room at all: the
// START ends in the refusal before it lets a single event through (the windows would paint in
// memory the system refuses), names the limit, and with the limit lifted the next START gives the
// first one's figures. In a process of its own, as above.
TEST_F(StartOutOfMemory, ALimitBelowWhatTheProgramMapsRefusesTheStartBeforeAnyLetThrough) {
    if (AddressSanitizer)
        GTEST_SKIP() << "the address sanitizer ends a process whose memory is refused";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto startBelowTheLimit = [this] {
        StartUnderAddressSpaceLimit(
            [] { return (MappedBytes() - kv::FreeHeapBytes()) / 4 * 3; },
            [this](const auto &fail, bool shown) {
                if (shown || ui.ProcessEventsCalls != 0)
                    fail(1, "events were let through before the refusal");
                const std::string text = ui.Boxes.size() == 1 ? ui.Boxes[0].Text : std::string();
                if (text.rfind("NOT ENOUGH MEMORY !!!\r\n\n", 0) != 0 ||
                    text.find("; the address-space limit (ulimit -v) leaves 0 MB.") ==
                        std::string::npos)
                    fail(2, "no refusal naming the limit: " + ::testing::PrintToString(ui.Texts()));
                if (kv::RunBusy())
                    fail(4, "the program stayed busy");
            });
    };
    EXPECT_EXIT(startBelowTheLimit(), ::testing::ExitedWithCode(0), "");
}

// The most the process mapped at any look at the work's clock: a run looks at it in every piece
// of its work, from the zones' preparation to the refresh of the windows. The clock stands still.
class MappingWatch : public kv::WorkClock {
public:
    Time Now() override {
        peak = std::max(peak, MappedBytes());
        return {};
    }
    rlim_t peak = 0;
};

// The address-space limit just above what a START maps, and just below it: the START that fits
// runs, with no box and the figures of a START without a limit; the one that does not is refused
// before its first hour, its box naming what its results need and the limit. Template 1 made
// twelve rooms, fifteen-minute steps: a run that maps some hundreds of megabytes beside the
// program. What the START maps is measured in a process of its own, and each START under a limit
// in another that starts as that one started (the test's own run up to its START), so that each
// maps what the measured one mapped; the address sanitizer ends a process whose memory is refused.
TEST_F(StartOutOfMemory, AStartRunsUnderALimitJustAboveWhatItMapsAndIsRefusedJustBelow) {
    if (AddressSanitizer)
        GTEST_SKIP() << "the address sanitizer ends a process whose memory is refused";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_NO_FATAL_FAILURE(OpenRooms(12));
    Variant().TSTEP = 2;
    // Each process below is this test run anew up to its death test: the figures go through a
    // file named after the test's own process.
    const bool inChild = ::testing::internal::InDeathTestChild();
    const fs::path figures = fs::temp_directory_path() /
                             ("kv_start_maps_" + std::to_string(inChild ? getppid() : getpid()));
    const auto measure = [&] {
        MappingWatch watch;
        const rlim_t before = MappedBytes();
        watch.peak = before;
        {
            const kv::WorkClockInstalled watching(watch);
            if (!Start() || Variant().VarData.ResultsValid != 1)
                std::_Exit(1);
        }
        std::ofstream(figures) << before << " " << watch.peak << "\n";
        std::_Exit(0);
    };
    ASSERT_EXIT(measure(), ::testing::ExitedWithCode(0), "");
    // Both figures of the process that measured: this one may map more than a fresh one, after
    // the tests that ran in it before.
    rlim_t before = 0, peak = 0;
    std::ifstream(figures) >> before >> peak;
    if (!inChild && peak <= before + (rlim_t{64} << 20)) {
        fs::remove(figures);
        FAIL() << "the run maps too little to measure: " << peak << " beside " << before;
    }
    // The START under `limit`: 0 where it did as it must, else the bits of what it did not.
    const auto startUnder = [&](rlim_t limit, bool fits) {
        rlimit saved{};
        getrlimit(RLIMIT_AS, &saved);
        rlimit low = saved;
        low.rlim_cur = limit;
        ui.Progress.clear();
        setrlimit(RLIMIT_AS, &low);
        try {
            Start();
        } catch (...) {
            std::_Exit(128);
        }
        setrlimit(RLIMIT_AS, &saved);
        const std::string text = ui.Boxes.size() == 1 ? ui.Boxes[0].Text : std::string();
        std::fprintf(stderr, "%s\n", text.c_str());
        bool anHour = false;
        for (const auto &[done, total] : ui.Progress)
            anHour = anHour || done > 0;
        int failed = 0;
        if (fits) {
            if (!ui.Boxes.empty() || Variant().VarData.ResultsValid != 1)
                failed |= 1;
        } else {
            if (text.rfind("NOT ENOUGH MEMORY !!!\r\n\n The results of this simulation need about ",
                           0) != 0 ||
                text.find("; the address-space limit (ulimit -v) leaves them ") ==
                    std::string::npos)
                failed |= 2;
            if (anHour)
                failed |= 4;
            if (Variant().VarData.ResultsValid != 0 || kv::RunBusy())
                failed |= 8;
        }
        std::_Exit(failed);
    };
    // Just above: what it maps at the most, and a megabyte for what a run's allocations round to.
    EXPECT_EXIT(startUnder(peak + (rlim_t{1} << 20), true), ::testing::ExitedWithCode(0), "")
        << "refused under a limit above what it maps";
    // Just below: two hundredths of the program's mapping short of it.
    EXPECT_EXIT(startUnder(peak - peak / 50, false), ::testing::ExitedWithCode(0), "")
        << "not refused before its first hour, naming its need and the limit, under a limit below "
           "what it maps";
    fs::remove(figures);
}

} // namespace
