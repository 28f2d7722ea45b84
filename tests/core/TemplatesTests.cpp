// The eight shipped project templates, through the program's own reader, writer, check and run:
// each opens without a message, saves back byte for byte, passes the plausibility check, runs a
// year with annual demands inside the bands stated for it and uses what it describes.
#include "ProjectTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "../../tools/ScaleProject.h"
#include "../WorkClocks.h"
#include "core/adjacent/AdjacentElement.h"
#include "core/base/AllocationFault.h"
#include "core/base/FreeMemory.h"
#include "core/base/HeapGiveBack.h"
#include "core/base/HugePageHeap.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/Driver.h"
#include "core/engine/EnergyBalance.h"
#include "core/platform/RunState.h"
#include "core/run/RunVariant.h"
#include "core/shell/TreeCommands.h"
#include "core/tree/Loading.h"
#include "core/tree/Saving.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"
#include "core/zoneloads/ZoneLoadElements.h"

using namespace projtest;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_HAS_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef KV_HAS_ADDRESS_SANITIZER
#define KV_HAS_ADDRESS_SANITIZER 0
#endif

namespace {

const fs::path TemplatesDir = fs::path(KV_SOURCE_DIR) / "Templates";

fs::path TemplateFile(int n) { return TemplatesDir / ("template" + std::to_string(n) + ".kvd"); }

struct ShippedTemplates : RunEnv {};

// Annual demand of the whole template per m2 of floor area, kWh/(m2 a): the bands a building of
// this kind reaches with the shipped constructions on the shipped climate (insulated envelope,
// U of about 0.2 W/m2K, double low-e glazing). They catch a template or an engine gone wrong,
// not the last digit.
// `coupled`: the elements between zones that carry air between their zones in the run (the open
// doors of the flat).
struct Band {
    int n;
    double heatingMin, heatingMax, coolingMin, coolingMax;
    int coupled;
};

const Band Bands[] = {
    {1, 20, 70, 0, 0, 0},  // living room, one facade, no cooling
    {2, 20, 70, 3, 40, 0}, // office with blinds, cooled to 26 C
    {3, 35, 90, 0, 0, 0},  // two-storey house
    {4, 15, 60, 0, 0, 2},  // flat between other flats, doors open between its rooms
    {5, 30, 90, 0, 15, 0}, // office floor, south offices cooled
    {6, 20, 70, 0, 0, 0},  // bungalow with heated basement
    {7, 20, 70, 3, 40, 0}, // lightweight office with phase-change boards
    {8, 35, 100, 0, 0, 0}, // attic room
};

// The frequency and comfort views count operating hours only. An office's gains line is marked
// as working time (8 to 18 h on working days); a home marks none, so all its hours count.
struct OperatingYear {
    int n;
    const char *zone;
    int hours;
};
const OperatingYear OperatingYears[] = {
    {1, "Living room", 8760},   {2, "Office", 2871},          {5, "Offices south", 2871},
    {5, "Offices north", 2871}, {7, "Office with PCM", 2871},
};

// The elements between zones whose run moved air both ways and carried heat with it.
int CoupledElements(const kv::ProjectTree &tree) {
    int coupled = 0;
    for (kv::TreeNode *node : tree.AllNodes())
        if (auto *adj = dynamic_cast<TBTadj *>(NodeElement(node))) {
            const S_ADJ_BT_opak &r = adj->Data;
            Real flow12 = 0, flow21 = 0, heat = 0;
            for (std::size_t h = 0; h < r.Flow12.size(); ++h) {
                flow12 += r.Flow12[h];
                flow21 += r.Flow21[h];
            }
            for (Real q : r.Qc12)
                heat += q < 0 ? -q : q;
            coupled += flow12 > 0 && flow21 > 0 && heat > 0;
        }
    return coupled;
}

TEST_F(ShippedTemplates, OpenWithoutMessageAndSaveByteForByte) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("template " + std::to_string(n));
        messages.ClearMessages();
        ui.Boxes.clear();
        std::unique_ptr<kv::ProjectTree> tree = OpenProject(TemplateFile(n));
        ASSERT_TRUE(tree);
        EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes.front().Text;
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
        const fs::path saved = scratch / ("template" + std::to_string(n) + ".kvd");
        ASSERT_TRUE(SaveProject(*tree, saved, scratch / "Templates"));
        // A writer that changes its form on purpose regenerates the templates:
        // python3 tools/make_templates.py build/kv_resave Templates
        EXPECT_EQ(ReadBytes(saved), ReadBytes(TemplateFile(n)))
            << "regenerate with: python3 tools/make_templates.py build/kv_resave Templates";
    }
}

TEST_F(ShippedTemplates, RunAYearWithDemandsInsideTheirBands) {
    for (const Band &band : Bands) {
        SCOPED_TRACE("template " + std::to_string(band.n));
        std::unique_ptr<kv::ProjectTree> tree = OpenProject(TemplateFile(band.n));
        ASSERT_TRUE(tree);
        RefreshElementStates();
        kv::TreeNode *project = tree->GetFirstNode();
        ASSERT_EQ(project->Count(), 1u);
        TVariantData &variant = *FindVariantData(project->Item(0));
        kv::VariantRunTarget target(variant);
        const kv::RunReport report = kv::RunVariantSimulation(target, true);
        for (const auto &b : ui.Boxes)
            ADD_FAILURE() << b.Text;
        ui.Boxes.clear();
        ASSERT_EQ(report.Driver.HoursDone, 8760);
        EXPECT_EQ(variant.ErrorCount, 0);
        double heating = 0, cooling = 0, floor = 0;
        for (const kv::ZoneRun &z : target.Model().Zones) {
            heating += double(z.Summary.HeatingEnergyWh) / 1000;
            cooling += double(z.Summary.CoolingEnergyWh) / 1000;
        }
        for (std::size_t i = 0; i < project->Item(0)->Count(); ++i)
            if (auto *zone = dynamic_cast<TData_Zone *>(NodeElement(project->Item(0)->Item(i)))) {
                floor += double(zone->ZoneData.AN);
                const std::vector<std::uint8_t> &usage = zone->ZoneData.UsageHours;
                for (const OperatingYear &o : OperatingYears) {
                    if (o.n == band.n && project->Item(0)->Item(i)->Text() == o.zone) {
                        EXPECT_EQ(std::count(usage.begin(), usage.end(), 1), o.hours) << o.zone;
                    }
                }
            }
        ASSERT_GT(floor, 0);
        EXPECT_GE(heating / floor, band.heatingMin);
        EXPECT_LE(heating / floor, band.heatingMax);
        EXPECT_GE(cooling / floor, band.coolingMin);
        EXPECT_LE(cooling / floor, band.coolingMax);
        EXPECT_EQ(CoupledElements(*tree), band.coupled);
        kv::SetCurrentProjectTree(nullptr);
    }
}

// Every template's gains are on, and its gains node says so; the node follows the element's state
// also where a file says otherwise, once the refresh of an open has passed.
// Every zone of the templates whose zones are joined by elements between them (a floor between
// storeys, a flat's doors, a corridor's walls, a basement's ceiling) closes its balance to
// round-off of the year's flows: what went into its faces of those elements left the zone. Each
// such element closes a balance of its own: what its faces and its layers took is what it stores.
TEST_F(ShippedTemplates, EveryZoneAndEveryElementBetweenZonesClosesItsBalance) {
    for (int n : {3, 4, 5, 6}) {
        SCOPED_TRACE("template " + std::to_string(n));
        std::unique_ptr<kv::ProjectTree> tree = OpenProject(TemplateFile(n));
        ASSERT_TRUE(tree);
        RefreshElementStates();
        TVariantData &variant = *FindVariantData(tree->GetFirstNode()->Item(0));
        kv::VariantRunTarget target(variant);
        ASSERT_EQ(kv::RunVariantSimulation(target, true).Driver.HoursDone, 8760);
        const kv::VariantRun &model = target.Model();
        ASSERT_GE(model.Zones.size(), 2u);
        int between = 0;
        for (const kv::AdjacentRun &e : model.Adjacent) {
            if (!e.Active)
                continue;
            ++between;
            const kv::ZoneEnergyBalance b = kv::EnergyBalanceOf(e);
            EXPECT_GT(b.GrossJ, 1e6L) << e.Name;
            EXPECT_NEAR(double(b.Residual()), 0, double(b.GrossJ) * 1e-12) << e.Name;
        }
        EXPECT_GE(between, 1);
        for (const kv::ZoneRun &z : model.Zones) {
            const kv::ZoneEnergyBalance b = kv::EnergyBalanceOf(z);
            EXPECT_GT(b.GrossJ, 1e9L) << z.Name;
            EXPECT_NEAR(double(b.Residual()), 0, double(b.GrossJ) * 1e-12) << z.Name;
        }
    }
}

TEST_F(ShippedTemplates, GainsNodeNamesTheGainsState) {
    auto gainsNodes = [](const kv::ProjectTree &tree) {
        std::vector<kv::TreeNode *> nodes;
        for (kv::TreeNode *node : tree.AllNodes())
            if (dynamic_cast<TData_IGain *>(NodeElement(node)))
                nodes.push_back(node);
        return nodes;
    };
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("template " + std::to_string(n));
        std::unique_ptr<kv::ProjectTree> tree = OpenProject(TemplateFile(n));
        ASSERT_TRUE(tree);
        ASSERT_FALSE(gainsNodes(*tree).empty());
        for (kv::TreeNode *node : gainsNodes(*tree))
            EXPECT_EQ(node->Text(), "Internal Gains = ON");
        kv::SetCurrentProjectTree(nullptr);
    }
    // A file written with the default name: the schedule's gains are on after the open's refresh.
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(TemplateFile(2), lines));
    for (std::string &line : lines)
        if (kv::Trim(line) == "NAME = Internal Gains = ON")
            line = line.substr(0, line.find("NAME")) + "NAME = Internal Gains OFF";
    WriteLines(scratch / "named.kvd", lines);
    std::unique_ptr<kv::ProjectTree> tree = OpenProject(scratch / "named.kvd");
    ASSERT_TRUE(tree);
    ASSERT_EQ(gainsNodes(*tree).size(), 1u);
    kv::TreeNode *gains = gainsNodes(*tree).front();
    EXPECT_EQ(gains->Text(), "Internal Gains OFF");
    RefreshElementStates();
    EXPECT_EQ(gains->Text(), "Internal Gains = ON");
    // Constant gains of nothing are off.
    auto *element = dynamic_cast<TData_IGain *>(NodeElement(gains));
    element->CHOICE = 0;
    element->GainConvective = element->GainRadiative = "0.0";
    RefreshElementStates();
    EXPECT_EQ(gains->Text(), "Internal Gains = OFF");
    EXPECT_EQ(element->NAME, "Internal Gains = OFF");
}

// Every step wears the clothing its own zone temperature selects from the entered values; the
// design point ("ZT") picks the clothing of the design PMV alone. Template 1 with comfort on, once
// at the default design point below "T<TZ" and once above it.
TEST_F(ShippedTemplates, HourlyComfortIgnoresTheDesignPoint) {
    struct Run {
        std::vector<Real> pmv, tz;
        Real designClo = 0, enteredClo = 0;
        std::string cloText;
    };
    auto runWith = [this](const std::string &zt) {
        std::vector<std::string> lines;
        EXPECT_TRUE(kv::ReadTextLines(TemplateFile(1), lines));
        for (std::string &line : lines) {
            const std::string indent = line.substr(0, line.find_first_not_of(' '));
            if (kv::Trim(line) == "CHK_TC = 0")
                line = indent + "CHK_TC = 1";
            else if (kv::Trim(line).rfind("ZT = ", 0) == 0)
                line = indent + "ZT = " + zt;
        }
        const fs::path file = scratch / ("comfort" + zt + ".kvd");
        WriteLines(file, lines);
        std::unique_ptr<kv::ProjectTree> tree = OpenProject(file);
        Run out;
        if (!tree) {
            ADD_FAILURE() << "not opened";
            return out;
        }
        RefreshElementStates();
        kv::TreeNode *variantNode = tree->GetFirstNode()->Item(0);
        kv::VariantRunTarget target(*FindVariantData(variantNode));
        EXPECT_EQ(kv::RunVariantSimulation(target, true).Driver.HoursDone, 8760);
        for (std::size_t i = 0; i < variantNode->Count(); ++i)
            if (auto *zone = dynamic_cast<TData_Zone *>(NodeElement(variantNode->Item(i)))) {
                const S_ZoneResultSeries &s = zone->ZoneData.ResultSeries;
                out.pmv = kv::ZoneRealSeries(s, kv::ZoneSeriesSlot::resPMV);
                out.tz = kv::ZoneRealSeries(s, kv::ZoneSeriesSlot::resTz);
                out.designClo = zone->ZoneData.DesignClo;
                out.enteredClo = zone->ZoneData.CLO;
                out.cloText = zone->CLO;
            }
        kv::SetCurrentProjectTree(nullptr);
        return out;
    };
    const Run below = runWith("19.0");
    const Run above = runWith("22.0");
    ASSERT_EQ(below.pmv.size(), 8760u);
    EXPECT_TRUE(below.pmv == above.pmv) << "the hourly PMV moved with the design point";
    // Step 4500 lies between "T<TZ" 20 and "T>TZ" 26: the standard clothing of 0.8 clo.
    ASSERT_GT(below.tz[4501], 20);
    ASSERT_LT(below.tz[4501], 26);
    EXPECT_NEAR(below.pmv[4500], 0.15, 0.005);
    // The design point keeps its switch; the entered clothing stays as typed.
    EXPECT_EQ(below.designClo, 1.0L);
    EXPECT_EQ(above.designClo, 0.8L);
    for (const Run *r : {&below, &above}) {
        EXPECT_EQ(r->enteredClo, 0.8L);
        EXPECT_EQ(r->cloText, "0.8");
    }
}

// EXPND and FLAGS keep only whether the tree shows a node open and whether it is locked: a value
// that is no number, in the block of any kind, is named with its line, and the element and every
// other line of its block are read as they stand, so the run gives the figures of the template.
TEST_F(ShippedTemplates, ABadTreeStateValueLosesNothingOfItsElement) {
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(TemplateFile(1), lines));
    // The zones' hourly heating and cooling of the run; `opened` gets the messages of the open.
    std::vector<std::string> opened;
    auto said = [&](const std::string &part) {
        return std::count_if(opened.begin(), opened.end(), [&](const std::string &line) {
            return line.find(part) != std::string::npos;
        });
    };
    auto run = [&](const std::vector<std::string> &text) {
        const fs::path file = scratch / "state.kvd";
        WriteLines(file, text);
        messages.ClearMessages();
        std::unique_ptr<kv::ProjectTree> tree = OpenProject(file);
        opened = messages.Texts();
        if (!tree) {
            ADD_FAILURE() << "not opened";
            return std::vector<Real>{};
        }
        RefreshElementStates();
        kv::VariantRunTarget target(*FindVariantData(tree->GetFirstNode()->Item(0)));
        const kv::RunReport report = kv::RunVariantSimulation(target, true);
        EXPECT_EQ(report.Outcome, kv::RunOutcome::Completed);
        std::vector<Real> loads = ZoneLoads(*tree);
        kv::SetCurrentProjectTree(nullptr);
        return loads;
    };
    const std::vector<Real> plain = run(lines);
    ASSERT_FALSE(plain.empty());
    const struct {
        const char *block, *key, *value, *said;
    } cases[] = {
        {"PROJECT", "EXPND", "2", "is neither 0 nor 1; the node is shown closed"},
        {"NODE_IGain", "EXPND", "nan", "is no number (0 or 1 expected); the node is shown closed"},
        {"NODE_IGain", "FLAGS", "nan", "is no number; the element is not locked"},
        {"NODE_IGain", "EXPND", "2", "is neither 0 nor 1; the node is shown closed"},
        {"NODE_IGain", "FLAGS", "0.5", "is no whole number; the element is not locked"},
        {"NODE_Humid", "FLAGS", "nan", "is no number; the element is not locked"},
        {"NODE_INFILTRATION", "EXPND", "nan",
         "is no number (0 or 1 expected); the node is shown closed"},
        {"NODE_ZONE", "EXPND", "nan", "is no number (0 or 1 expected); the node is shown closed"},
        {"NODE_ZONE", "FLAGS", "x", "is no number; the element is not locked"},
        {"VARIANT", "FLAGS", "nan", "is no number; the element is not locked"},
        {"OPAK_FOLDER", "FLAGS", "nan", "is no number; the element is not locked"},
        {"OPAK_ELEMENT", "EXPND", "nan",
         "is no number (0 or 1 expected); the node is shown closed"},
        {"TRANS_ELEMENT", "FLAGS", "nan", "is no number; the element is not locked"},
        {"Internal_ELEMENT", "FLAGS", "nan", "is no number; the element is not locked"},
        {"NODE_TB", "EXPND", "nan", "is no number (0 or 1 expected); the node is shown closed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.block) + " " + c.key + " = " + c.value);
        std::vector<std::string> edited = lines;
        std::size_t at = FindLine(edited, std::string("BEGIN ") + c.block);
        ASSERT_LT(at, edited.size());
        while (at < edited.size() && kv::Trim(edited[at]).rfind(std::string(c.key) + " ", 0) != 0)
            ++at;
        ASSERT_LT(at, edited.size());
        edited[at] = edited[at].substr(0, edited[at].find('=') + 1) + " " + c.value;
        EXPECT_TRUE(run(edited) == plain);
        EXPECT_EQ(said("missing"), 0) << ::testing::PrintToString(opened);
        EXPECT_EQ(said(std::string(c.key) + " = " + c.value + " (line " + std::to_string(at + 1) +
                       ") " + c.said + ", and the next save writes 0"),
                  1)
            << ::testing::PrintToString(opened);
    }
}

} // namespace

// The address sanitizer's allocator replaces the heap whose growth the run advises (gcc names it
// with __SANITIZE_ADDRESS__, clang with a feature).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) &&                  \
    !defined(KV_ADDRESS_SANITIZER)
namespace {

// Whether the memory at `p` lies in a mapping advised for huge pages.
bool AdvisedForHugePages(const void *p) {
    std::ifstream maps("/proc/self/smaps");
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t first = 0, end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> first >> dash >> end && dash == '-' && line.find(':') > 20)
            inside = a >= first && a < end;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.find(" hg") != std::string::npos;
    }
    return false;
}

// A run of many zones writes its hourly series into memory advised for huge pages: the hour
// loop touches a value of each series of every zone each hour. In a process of its own, whose
// heap holds nothing of the tests before it: the room a heap holds free takes the first series,
// and other tests leave it more or less of it.
TEST_F(ShippedTemplates, ManyZonesRunOnHugePages) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path project = scratch / "twelve.kvd";
    ASSERT_EQ(kv::scale::Make("--zones", 12, TemplateFile(1), project), 0);
    const auto run = [&project] {
        std::unique_ptr<kv::ProjectTree> tree = OpenProject(project);
        if (!tree)
            std::_Exit(64);
        RefreshElementStates();
        TVariantData &variant = *FindVariantData(tree->GetFirstNode()->Item(0));
        kv::VariantRunTarget target(variant);
        if (kv::RunVariantSimulation(target, true).Driver.HoursDone != 8760)
            std::_Exit(65);
        int advised = 0, zones = 0;
        for (kv::TreeNode *node : tree->AllNodes())
            if (auto *zone = dynamic_cast<TData_Zone *>(NodeElement(node))) {
                const auto &tz =
                    kv::ZoneRealSeries(zone->ZoneData.ResultSeries, kv::ZoneSeriesSlot::resTz);
                if (tz.size() != 8761u)
                    std::_Exit(66);
                ++zones;
                advised += AdvisedForHugePages(tz.data());
            }
        std::fprintf(stderr, "%d of %d zones' series advised\n", advised, zones);
        // The room the heap had before the run may hold the first zones' series.
        std::_Exit(zones == 12 && advised >= 9 ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

// The bytes of the program's heap that are resident (advice splits it into several mappings).
std::uint64_t ResidentHeapBytes() {
    std::ifstream maps("/proc/self/smaps");
    bool heap = false;
    std::uint64_t bytes = 0;
    for (std::string line; std::getline(maps, line);) {
        if (line.find('-') < 20 && line.find(':') > 20)
            heap = line.size() >= 6 && line.compare(line.size() - 6, 6, "[heap]") == 0;
        else if (heap && line.rfind("Rss:", 0) == 0)
            bytes += std::stoull(line.substr(4)) * 1024;
    }
    return bytes;
}

// Template 1 made twelve zones, opened and run once, as a freshly started program holds it: none
// of what earlier tests freed is resident. `open` is the heap resident with the project open,
// `results` what the run added to it.
void OpenAndRunTwelveZones(const fs::path &scratch, std::unique_ptr<kv::TreeCommands> &commands,
                           std::uint64_t &open, std::uint64_t &results) {
    const fs::path project = scratch / "twelve.kvd";
    ASSERT_EQ(kv::scale::Make("--zones", 12, TemplateFile(1), project), 0);
    commands = std::make_unique<kv::TreeCommands>();
    ASSERT_TRUE(OpenProjectFile(commands->Tree(), project, &commands->ProjectLoading));
    RefreshElementStates();
    kv::GiveBackFreeHeap();
    open = ResidentHeapBytes();
    TVariantData &variant = *FindVariantData(commands->Tree().GetFirstNode()->Item(0));
    {
        kv::VariantRunTarget target(variant);
        ASSERT_EQ(kv::RunVariantSimulation(target, true).Driver.HoursDone, 8760);
    }
    results = ResidentHeapBytes() - open;
    // Twelve zones' series of a year, on the heap advised for huge pages.
    ASSERT_GT(results, std::uint64_t{64} << 20);
}

// A project closed takes the memory of its results with it: the heap that held them keeps no
// more of them resident than a small part, whatever project the program goes on with.
TEST_F(ShippedTemplates, ClosingAProjectGivesTheMemoryOfItsResultsBack) {
    std::unique_ptr<kv::TreeCommands> commands;
    std::uint64_t open = 0;
    std::uint64_t results = 0;
    ASSERT_NO_FATAL_FAILURE(OpenAndRunTwelveZones(scratch, commands, open, results));
    commands.reset();
    EXPECT_LT(ResidentHeapBytes(), open + results / 8);
}

// Beside a window, the closed project's memory goes back between the window's events, not in the
// close itself; blocks allocated meanwhile keep what was written to them, and in the end no more
// of the results stays resident than when it goes back at once.
TEST_F(ShippedTemplates, ClosingAProjectBesideAWindowGivesItsMemoryBackBetweenTheEvents) {
    std::unique_ptr<kv::TreeCommands> commands;
    std::uint64_t open = 0;
    std::uint64_t results = 0;
    ASSERT_NO_FATAL_FAILURE(OpenAndRunTwelveZones(scratch, commands, open, results));
    int begun = 0;
    kv::SetHeapGiveBackDriver([&] { ++begun; });
    commands.reset();
    EXPECT_EQ(begun, 1);
    EXPECT_GT(ResidentHeapBytes(), open + results / 2);
    // What the window does between the pieces: blocks of every size, some from the freed room.
    std::vector<std::vector<unsigned char>> written;
    std::uint64_t writtenBytes = 0;
    for (std::size_t size = 4096; size <= (std::size_t{1} << 20); size *= 2)
        for (int i = 0; i < 3; ++i) {
            written.emplace_back(size + static_cast<std::size_t>(i) * 24, 0x5a);
            writtenBytes += written.back().size();
        }
    while (kv::GiveBackFreeHeapPiece()) {
    }
    kv::SetHeapGiveBackDriver({});
    for (const auto &block : written)
        EXPECT_EQ(std::count(block.begin(), block.end(), 0x5a), std::ptrdiff_t(block.size()))
            << block.size();
    EXPECT_LT(ResidentHeapBytes(), open + writtenBytes + results / 8);
}

// The room a project leaves between blocks still in use: three hundred free blocks of 120 kB,
// each between two that stay (blocks of a size the allocator takes from the heap however it was
// used before); the blocks that stay are returned.
std::vector<std::unique_ptr<char[]>> FreeRoomBetweenKeptBlocks() {
    std::vector<std::unique_ptr<char[]>> kept, freed;
    for (int i = 0; i < 600; ++i) {
        (i % 2 ? kept : freed).emplace_back(new char[120 << 10]);
        std::memset((i % 2 ? kept : freed).back().get(), 0x5a, 120 << 10);
    }
    return kept;
}

// Beside a window the closed project's memory goes back in pieces to where one trim takes it: a
// trim after the last piece finds nothing more to give back (not the room between the blocks
// still in use, nor the pages of the allocator's marks). The pieces end however late the machine
// lets each of them begin: with a clock that moves a whole second at each look, every piece still
// gives a block back. Asked for again while it goes on, the give-back goes on to the same end.
// The blocks it takes go back to the allocator a few hundred a piece: the trim after them makes a
// call to the system for each free block they join, and one trim after the thousands a large
// project leaves (here the room between blocks still in use) held the window long however few
// pages it gave back.
TEST_F(ShippedTemplates, ThePiecesOfAGiveBackLeaveWhatOneTrimLeaves) {
    const struct {
        const char *name;
        std::chrono::nanoseconds look; // what the clock moves at each look
        bool askedAgain;               // the give-back asked for again after the first piece
    } cases[] = {{"still clock", {}, false},
                 {"a late machine", std::chrono::seconds(1), false},
                 {"a clock of a piece's eighth part", std::chrono::milliseconds(1), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kv::TreeCommands> commands;
        std::uint64_t open = 0;
        std::uint64_t results = 0;
        ASSERT_NO_FATAL_FAILURE(OpenAndRunTwelveZones(scratch, commands, open, results));
        const std::vector<std::unique_ptr<char[]>> kept = FreeRoomBetweenKeptBlocks();
        worktime::ClockInstalled clock(c.look);
        kv::SetHeapGiveBackDriver([] {});
        commands.reset();
        int pieces = 0;
        std::size_t mostHeld = 0, mostReturned = 0;
        for (bool more = true; more && pieces < 100000; ++pieces) {
            const std::size_t held = kv::FreeHeapBlocksHeld();
            more = kv::GiveBackFreeHeapPiece();
            if (c.askedAgain && pieces == 0)
                kv::GiveBackFreeHeapSoon();
            mostHeld = std::max(mostHeld, held);
            mostReturned = std::max(mostReturned, held - std::min(held, kv::FreeHeapBlocksHeld()));
        }
        EXPECT_FALSE(kv::FreeHeapGoingBack()) << pieces << " pieces";
        EXPECT_EQ(kv::FreeHeapBlocksHeld(), 0U);
        EXPECT_GT(mostHeld, std::size_t{512}) << pieces << " pieces";
        EXPECT_LE(mostReturned, std::size_t{512}) << "of " << mostHeld << " blocks held";
        kv::SetHeapGiveBackDriver({});
        const std::uint64_t afterPieces = ResidentHeapBytes();
        kv::GiveBackFreeHeap();
        const std::uint64_t afterTrim = ResidentHeapBytes();
        // A few pages for what the look at the pages itself allocates.
        EXPECT_LE(afterPieces - std::min(afterPieces, afterTrim), std::uint64_t{16} * 4096)
            << pieces << " pieces";
    }
}

// On a machine that lets each piece begin late (a clock that moves a whole second at each look),
// every piece of a give-back is one slice: one block's pages given back, or the trim at the end.
// No slice gives more back to the system than the largest block, the trim at the end included,
// so that none holds the window thread longer than a block does; between two of them the events
// go through. Beside the run's series the project leaves its room between blocks still in use.
TEST_F(ShippedTemplates, NoSliceOfAGiveBackGivesMoreBackThanItsLargestBlock) {
    std::unique_ptr<kv::TreeCommands> commands;
    std::uint64_t open = 0;
    std::uint64_t results = 0;
    ASSERT_NO_FATAL_FAILURE(OpenAndRunTwelveZones(scratch, commands, open, results));
    const std::vector<std::unique_ptr<char[]>> kept = FreeRoomBetweenKeptBlocks();
    worktime::ClockInstalled clock(std::chrono::seconds(1));
    kv::SetHeapGiveBackDriver([] {});
    commands.reset();
    // The process's resident pages: read quicker than the heap's own, and they fall as much.
    const auto resident = [] {
        std::ifstream statm("/proc/self/statm");
        std::uint64_t size = 0, pages = 0;
        statm >> size >> pages;
        return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    };
    std::uint64_t largest = 0, given = 0;
    int pieces = 0;
    for (bool more = true; more && pieces < 100000; ++pieces) {
        const std::uint64_t before = resident();
        more = kv::GiveBackFreeHeapPiece();
        const std::uint64_t after = resident();
        const std::uint64_t slice = before - std::min(before, after);
        largest = std::max(largest, slice);
        given += slice;
    }
    kv::SetHeapGiveBackDriver({});
    EXPECT_FALSE(kv::FreeHeapGoingBack());
    EXPECT_GT(given, results / 2) << pieces << " pieces";
    EXPECT_LE(largest, std::uint64_t{16} << 20) << pieces << " pieces gave back " << given;
}

} // namespace
#endif

namespace {

// A system's /proc and /sys laid out below a folder, as the run reads them: the machine's
// available memory, the process's control groups with their limits, usage and file cache, and
// its address-space limit beside what it has mapped; links among them as the system may have them.
struct LaidOutSystem {
    fs::path root;
    std::vector<std::pair<std::string, std::string>> files;      // path below the root, text
    std::vector<std::pair<std::string, std::string>> links = {}; // path below the root, target
    void Write() const {
        for (const auto &[path, text] : files) {
            fs::create_directories((root / path).parent_path());
            std::ofstream(root / path) << text;
        }
        for (const auto &[path, target] : links) {
            fs::create_directories((root / path).parent_path());
            fs::create_symlink(target, root / path);
        }
        kv::SetSystemRoot(root);
    }
};

constexpr std::uint64_t GiB = std::uint64_t{1} << 30;
std::string Number(std::uint64_t n) { return std::to_string(n) + "\n"; }

const std::string Machine21GB = "MemTotal:       24000000 kB\nMemAvailable:   21000000 kB\n";
// An address-space limit that leaves 409.6 MB beside what the process has mapped.
const std::pair<std::string, std::string> AddressLimit = {
    "proc/self/limits", "Limit                     Soft Limit           Hard Limit           "
                        "Units     \nMax address space         3072000000           "
                        "unlimited            bytes     \n"};
// The room the address-space limit leaves a run beside that mapping, as its refusal names it.
const std::string AddressSpaceRoom = "the address-space room";
const std::pair<std::string, std::string> Mapped = {
    "proc/self/status", "Name:\tcore_tests\nVmPeak:\t 2600000 kB\nVmSize:\t 2600000 kB\n"};

// A figure of the refusal ("912 MB", "1.3 GB") in bytes.
std::uint64_t FigureBytes(const std::string &figure) {
    const std::size_t blank = figure.find(' ');
    const long double n = std::stold(figure.substr(0, blank));
    return static_cast<std::uint64_t>(n * (figure.substr(blank + 1) == "GB" ? 1e9L : 1e6L));
}

// The run's refusal says what the run needs and the room it was measured against, and the two add
// up: the room is less than the need, both in MB under a gigabyte, never "0.0 GB".
void ExpectFiguresAddUp(const std::string &text) {
    static const std::regex figures("need about (\\d+ MB|\\d+\\.\\d GB) of memory[^;.]*(; .*?"
                                    "(\\d+ MB|\\d+\\.\\d GB))?");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, figures)) << text;
    const std::uint64_t need = FigureBytes(m[1]);
    EXPECT_EQ(text.find("0.0 GB"), std::string::npos) << text;
    if (m[3].matched) {
        EXPECT_LT(FigureBytes(m[3]), need) << text;
        EXPECT_TRUE(FigureBytes(m[3]) >= 1'000'000'000 || m[3].str().ends_with(" MB")) << text;
    }
    EXPECT_TRUE(need >= 1'000'000'000 || m[1].str().ends_with(" MB")) << text;
}

// The run is refused before it writes a value, with what it needs, the room the limit that binds
// leaves it and what to change, instead of being ended by the system halfway through and taking
// the unsaved project with it; where the limits leave room it runs. A file the reader cannot
// read, a link that loops, a group path that climbs out of its hierarchy or an absurd figure
// ends in a figure of another limit, never in an exception. Template 6 (two zones) at 60 steps
// an hour needs about 0.9 GB.
TEST_F(ShippedTemplates, ARunIsRefusedWhenTheLimitThatBindsLeavesTooLittleAndRunsWhereItFits) {
    struct Restore {
        ~Restore() { kv::SetSystemRoot({}); }
    } restore;
    const struct Case {
        const char *name;
        std::vector<std::pair<std::string, std::string>> files;
        // Empty: the run fits and runs; otherwise the box's second paragraph after the figure of
        // what the run needs.
        std::string room;
        std::vector<std::pair<std::string, std::string>> links = {};
    } cases[] = {
        // A container's group of 4 GiB, seen at the top of its hierarchy, that holds 4 GiB
        // less 1 MiB, 3.5 GiB of it file cache the system drops before it reaches the limit.
        {"unified group full of file cache",
         {{"proc/meminfo", Machine21GB},
          {"proc/self/cgroup", "0::/\n"},
          {"sys/fs/cgroup/cgroup.controllers", "memory pids\n"},
          {"sys/fs/cgroup/memory.max", Number(4 * GiB)},
          {"sys/fs/cgroup/memory.current", Number(4 * GiB - (1 << 20))},
          {"sys/fs/cgroup/memory.stat",
           "anon 500000000\nfile 3800000000\nactive_file 200000000\ninactive_file " +
               std::to_string(3 * GiB + GiB / 2) + "\n"}},
         ""},
        // No limit on the process's own group; the user's slice above it is nearly full: 200 MB
        // free, a tenth of it kept for the windows.
        {"unified limit on a group above",
         {{"proc/meminfo", Machine21GB},
          {"proc/self/cgroup", "0::/user.slice/run.scope\n"},
          {"sys/fs/cgroup/cgroup.controllers", "memory pids\n"},
          {"sys/fs/cgroup/user.slice/memory.max", Number(2 * GiB)},
          {"sys/fs/cgroup/user.slice/memory.current", Number(2 * GiB - 200'000'000)},
          {"sys/fs/cgroup/user.slice/memory.stat", "inactive_file 0\n"},
          {"sys/fs/cgroup/user.slice/run.scope/memory.max", "max\n"},
          {"sys/fs/cgroup/user.slice/run.scope/memory.current", Number(50'000'000)},
          {"sys/fs/cgroup/user.slice/run.scope/memory.stat", "inactive_file 0\n"}},
         "; the memory limit of the program's control group leaves them 180 MB."},
        // The older hierarchy, as /proc/self/mountinfo places it: the group's own limit is none,
        // the one above it leaves 300 MB besides its file cache.
        {"older hierarchy",
         {{"proc/meminfo", Machine21GB},
          {"proc/self/cgroup", "5:devices:/\n4:memory:/jobs/run\n0::/\n"},
          {"proc/self/mountinfo",
           "35 31 0:32 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n"},
          {"sys/fs/cgroup/memory/jobs/memory.limit_in_bytes", Number(3 * GiB)},
          {"sys/fs/cgroup/memory/jobs/memory.usage_in_bytes", Number(3 * GiB)},
          {"sys/fs/cgroup/memory/jobs/memory.stat",
           "inactive_file 0\ntotal_inactive_file 300000000\n"},
          {"sys/fs/cgroup/memory/jobs/run/memory.limit_in_bytes", "9223372036854771712\n"},
          {"sys/fs/cgroup/memory/jobs/run/memory.usage_in_bytes", Number(40'000'000)},
          {"sys/fs/cgroup/memory/jobs/run/memory.stat",
           "hierarchical_memory_limit 3221225472\ntotal_inactive_file 0\n"}},
         "; the memory limit of the program's control group leaves them 270 MB."},
        {"address-space limit",
         {{"proc/meminfo", Machine21GB}, AddressLimit, Mapped},
         AddressSpaceRoom},
        {"full machine",
         {{"proc/meminfo", "MemTotal:       24000000 kB\nMemAvailable:     100000 kB\n"}},
         "; of the memory free, 92 MB are left for them."},
        // No mountinfo, and where the unified hierarchy is looked for a link to itself.
        {"looping link",
         {{"proc/meminfo", "MemTotal:       24000000 kB\nMemAvailable:     100000 kB\n"},
          {"proc/self/cgroup", "0::/\n"}},
         "; of the memory free, 92 MB are left for them.",
         {{"sys/fs/cgroup/cgroup.controllers", "cgroup.controllers"}}},
        // A group outside the container's view, written from its top with "..": read at the top
        // (no limit), never in the folders above the mount.
        {"group path that climbs out",
         {{"proc/meminfo", Machine21GB},
          AddressLimit,
          Mapped,
          {"proc/self/mountinfo",
           "30 25 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n"},
          {"proc/self/cgroup", "0::/../../outside\n"},
          {"sys/fs/cgroup/memory.max", "max\n"},
          {"sys/fs/cgroup/memory.current", Number(50'000'000)},
          {"sys/fs/memory.max", Number(100'000'000)},
          {"sys/fs/memory.current", Number(0)},
          {"sys/memory.max", Number(100'000'000)},
          {"sys/memory.current", Number(0)}},
         AddressSpaceRoom},
        // The mount point holds a blank, which mountinfo writes as \040.
        {"blank in the mount path",
         {{"proc/meminfo", Machine21GB},
          AddressLimit,
          Mapped,
          {"proc/self/mountinfo",
           "30 25 0:26 / /sys/fs/my\\040cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n"},
          {"proc/self/cgroup", "0::/\n"},
          {"sys/fs/my cgroup/memory.max", Number(250'000'000)},
          {"sys/fs/my cgroup/memory.current", Number(50'000'000)},
          {"sys/fs/my cgroup/memory.stat", "inactive_file 0\n"}},
         "; the memory limit of the program's control group leaves them 180 MB."},
        // A machine that claims more than a count of bytes can hold: no limit, not a wrapped one.
        {"absurd figure",
         {{"proc/meminfo", "MemTotal:       24000000 kB\nMemAvailable:   18014398509481985 kB\n"},
          AddressLimit,
          Mapped},
         AddressSpaceRoom},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = scratch / "system" / c.name;
        LaidOutSystem{root, c.files, c.links}.Write();
        ui.Boxes.clear();
        std::unique_ptr<kv::ProjectTree> tree = OpenProject(TemplateFile(6));
        ASSERT_TRUE(tree);
        RefreshElementStates();
        TVariantData &variant = *FindVariantData(tree->GetFirstNode()->Item(0));
        if (c.room.empty()) {
            kv::VariantRunTarget target(variant);
            EXPECT_EQ(kv::RunVariantSimulation(target, true).Driver.HoursDone, 8760);
            EXPECT_TRUE(ui.Boxes.empty());
            EXPECT_EQ(variant.VarData.ResultsValid, 1);
            kv::SetCurrentProjectTree(nullptr);
            continue;
        }
        variant.TSTEP = 4; // 60 steps an hour
        kv::VariantRunTarget target(variant);
        const kv::RunReport report = kv::RunVariantSimulation(target, true);
        EXPECT_EQ(report.Outcome, kv::RunOutcome::NotEnoughMemory);
        EXPECT_EQ(report.Driver.HoursDone, 0);
        // Two zones' fifteen series of a year of minutes are the least of it.
        EXPECT_GT(report.RunBytes, 2 * 15 * 8760 * 60 * sizeof(Real));
        EXPECT_EQ(ui.Boxes.size(), 1u);
        if (!ui.Boxes.empty()) {
            const std::string &text = ui.Boxes[0].Text;
            EXPECT_EQ(ui.Boxes[0].Title, " SIMULATION - ERROR !!!");
            EXPECT_EQ(text.rfind("NOT ENOUGH MEMORY !!!\r\n\n The results of this simulation "
                                 "need about ",
                                 0),
                      0u);
            // The address-space limit leaves the run all its 409.6 MB but the stack of the
            // thread that makes the pages of its series ready, where that is still to start.
            const std::string room =
                c.room != AddressSpaceRoom
                    ? c.room
                    : "; the address-space limit (ulimit -v) leaves them " +
                          std::to_string((409'600'000 - kv::RunMapsBeside()) / 1'000'000) + " MB.";
            EXPECT_NE(text.find(" of memory" + room +
                                "\r\n\n Choose a longer time step, a shorter period or fewer "
                                "zones."),
                      std::string::npos)
                << text;
            ExpectFiguresAddUp(text);
            EXPECT_EQ(messages.Texts(), kv::SplitParagraphs(text));
        }
        EXPECT_FALSE(kv::RunBusy());
        EXPECT_EQ(variant.VarData.ResultsValid, 0);
        kv::SetCurrentProjectTree(nullptr);
    }
}

// The room a run is measured against is the room its refusal names: a run that fits it runs,
// one that needs a megabyte more is refused with figures that add up. Two days of template 6 at
// 60 steps an hour under an address-space limit laid out around what they need.
TEST_F(ShippedTemplates, ARunThatFitsTheRoomTheRefusalNamesRuns) {
    struct Restore {
        ~Restore() { kv::SetSystemRoot({}); }
    } restore;
    const auto run = [this](const std::vector<std::pair<std::string, std::string>> &files,
                            const char *name) {
        LaidOutSystem{scratch / "system" / name, files}.Write();
        ui.Boxes.clear();
        std::unique_ptr<kv::ProjectTree> tree = OpenProject(TemplateFile(6));
        EXPECT_TRUE(tree);
        RefreshElementStates();
        TVariantData &variant = *FindVariantData(tree->GetFirstNode()->Item(0));
        variant.TSTEP = 4; // 60 steps an hour
        variant.STARTM = variant.STOPM = 0;
        variant.STARTD = 0;
        variant.STOPD = 1;
        kv::VariantRunTarget target(variant);
        const kv::RunReport report = kv::RunVariantSimulation(target, true);
        kv::SetCurrentProjectTree(nullptr);
        return report;
    };
    // No figure: the run goes on, and says what it needed.
    const kv::RunReport free = run({}, "no figure");
    ASSERT_EQ(free.Outcome, kv::RunOutcome::Completed);
    const std::uint64_t need = free.RunBytes;
    ASSERT_GT(need, 2 * 15 * 48 * 60 * sizeof(Real));
    const auto limited = [&](std::uint64_t room, const char *name) {
        // A tenth of what is free is kept beside the run.
        const std::uint64_t left = room + room / 9 + 16;
        const std::uint64_t mapped = std::uint64_t{2'600'000} << 10;
        return run(
            {{"proc/meminfo", Machine21GB},
             {"proc/self/limits", "Max address space         " + std::to_string(mapped + left) +
                                      "           unlimited            bytes     \n"},
             Mapped},
            name);
    };
    EXPECT_EQ(limited(need, "room enough").Outcome, kv::RunOutcome::Completed);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(limited(need - 1'000'000, "a megabyte short").Outcome,
              kv::RunOutcome::NotEnoughMemory);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    ExpectFiguresAddUp(ui.Boxes[0].Text);
    EXPECT_NE(ui.Boxes[0].Text.find("the address-space limit (ulimit -v) leaves them "),
              std::string::npos);
    // The system refuses the run memory after the check found room for it (its irradiance): the
    // room is named as what the limit leaves, not as too little for the need it exceeds.
    kv::ArmAllocationFailure(kv::AllocationPlace::RunIrradiance);
    const kv::RunReport refused = limited(need, "refused in its room");
    kv::DisarmAllocationFailure();
    EXPECT_EQ(refused.Outcome, kv::RunOutcome::NotEnoughMemory);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    const std::string &text = ui.Boxes[0].Text;
    EXPECT_NE(text.find("; the address-space limit (ulimit -v) leaves "), std::string::npos)
        << text;
    EXPECT_EQ(text.find("leaves them"), std::string::npos) << text;
    EXPECT_EQ(text.find("too little"), std::string::npos) << text;
    EXPECT_NE(text.find(", yet the system refused the simulation memory."), std::string::npos)
        << text;
}

} // namespace

#if !defined(__SANITIZE_ADDRESS__) && !KV_HAS_ADDRESS_SANITIZER
namespace {

// The variant of `tree` (template 6, opened) computed and set to 60 steps an hour: its series of a
// year are about 0.9 GB.
TVariantData &SixtyStepsAnHour(kv::ProjectTree &tree) {
    RefreshElementStates();
    TVariantData &variant = *FindVariantData(tree.GetFirstNode()->Item(0));
    variant.TSTEP = 4;
    return variant;
}

// A START of `target` with an address-space limit 300 MB above what the process maps now: the
// system refuses the reservation of a year of series at 60 steps an hour.
kv::RunReport RunInLittleAddressSpace(kv::VariantRunTarget &target) {
    std::uint64_t mappedKiB = 0;
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0)
                mappedKiB = std::stoull(line.substr(7));
    }
    EXPECT_GT(mappedKiB, 0u);
    rlimit saved{};
    EXPECT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = (mappedKiB << 10) + (std::uint64_t{300} << 20);
    EXPECT_EQ(setrlimit(RLIMIT_AS, &low), 0);
    const kv::RunReport report = kv::RunVariantSimulation(target, true);
    setrlimit(RLIMIT_AS, &saved);
    return report;
}

// Runs `body` in a process of its own (the test run anew up to here), whose heap holds none of
// the room the tests before it freed: a limit some hundred megabytes above what the process maps
// refuses the run only where no such room, mapped already, takes its series.
void InAProcessOfItsOwn(const std::function<void()> &body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Where the system gives no figure the check lets the run go on; a reservation the system then
// refuses (here an address-space limit the laid-out system does not show) ends in the same
// refusal, which says what the run needs and nothing of a free figure it does not have.
TEST_F(ShippedTemplates, AReservationRefusedWithoutAFigureEndsInTheRefusalWithoutOne) {
    InAProcessOfItsOwn([&] {
        LaidOutSystem{scratch / "system", {}}.Write();
        struct Restore {
            rlimit limit{};
            ~Restore() {
                setrlimit(RLIMIT_AS, &limit);
                kv::SetSystemRoot({});
            }
        } restore;
        ASSERT_EQ(getrlimit(RLIMIT_AS, &restore.limit), 0);
        std::unique_ptr<kv::ProjectTree> tree = OpenProject(TemplateFile(6));
        ASSERT_TRUE(tree);
        TVariantData &variant = SixtyStepsAnHour(*tree);
        kv::VariantRunTarget target(variant);
        const kv::RunReport report = RunInLittleAddressSpace(target);
        EXPECT_EQ(report.Outcome, kv::RunOutcome::NotEnoughMemory);
        EXPECT_EQ(report.Driver.HoursDone, 0);
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(
            ui.Boxes[0].Text.rfind("NOT ENOUGH MEMORY !!!\r\n\n The results of this simulation "
                                   "need about ",
                                   0),
            0u);
        EXPECT_NE(ui.Boxes[0].Text.find(" of memory.\r\n\n Choose a longer time step, a shorter "
                                        "period or fewer zones."),
                  std::string::npos);
        ExpectFiguresAddUp(ui.Boxes[0].Text);
        EXPECT_EQ(variant.VarData.ResultsValid, 0);
        kv::SetCurrentProjectTree(nullptr);
    });
}

} // namespace
#endif

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) &&                  \
    !defined(KV_ADDRESS_SANITIZER) && !KV_HAS_ADDRESS_SANITIZER
namespace {

// A save writes its file off the window thread; a run the system then refuses its memory (an
// address-space limit) leaves the next run's series on the heap the runs advise and give back:
// the window thread's allocations never move to memory the save's worker used.
TEST_F(ShippedTemplates, ARunRefusedAfterASaveLeavesTheNextRunOnTheHeap) {
    InAProcessOfItsOwn([&] {
        {
            std::unique_ptr<kv::ProjectTree> tree = OpenProject(TemplateFile(1));
            ASSERT_TRUE(tree);
            ASSERT_TRUE(SaveProject(*tree, scratch / "saved.kvd", scratch / "Templates"));
        }
        {
            // No figure of free memory: the run goes on to a reservation the system refuses.
            LaidOutSystem{scratch / "system", {}}.Write();
            std::unique_ptr<kv::ProjectTree> tree = OpenProject(TemplateFile(6));
            ASSERT_TRUE(tree);
            kv::VariantRunTarget target(SixtyStepsAnHour(*tree));
            const kv::RunOutcome outcome = RunInLittleAddressSpace(target).Outcome;
            kv::SetSystemRoot({});
            ASSERT_EQ(outcome, kv::RunOutcome::NotEnoughMemory);
            kv::SetCurrentProjectTree(nullptr);
        }
        std::unique_ptr<kv::TreeCommands> commands;
        std::uint64_t open = 0;
        std::uint64_t results = 0;
        ASSERT_NO_FATAL_FAILURE(OpenAndRunTwelveZones(scratch, commands, open, results));
    });
}

} // namespace
#endif

// A building of rooms in a row with a partition between neighbours: template 6 with its basement
// copied four times, as scale_project --adjacent makes it (Basement 1..4, then the ground floor;
// partition k joins Basement k to the next zone). Each zone's pass holds the partitions with a
// face in that zone and no other, the run gives the figures it gave when every zone held all of
// them, and a partition naming a zone the project does not hold is still mended and said so.
namespace {

struct RowOfRooms : RunEnv {
    std::unique_ptr<kv::ProjectTree> tree;

    // Makes the building, with each first line reading `from` (indentation aside) made `to`,
    // and opens it as the program does.
    void Open(const std::vector<std::pair<std::string, std::string>> &edits = {}) {
        const fs::path project = scratch / "row.kvd";
        ASSERT_EQ(kv::scale::Make("--adjacent", 4, TemplateFile(6), project), 0);
        std::vector<std::string> lines;
        ASSERT_TRUE(kv::ReadTextLines(project, lines));
        for (const auto &edit : edits) {
            auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string &l) {
                return kv::scale::Trimmed(l) == edit.first;
            });
            ASSERT_NE(line, lines.end()) << edit.first;
            *line = line->substr(0, line->find_first_not_of(' ')) + edit.second;
        }
        ASSERT_TRUE(kv::WriteTextLinesAtomic(project, lines));
        tree = OpenProject(project);
        ASSERT_TRUE(tree);
        RefreshElementStates();
    }
    void TearDown() override {
        tree.reset();
        RunEnv::TearDown();
    }
    TVariantData &Variant() { return *FindVariantData(tree->GetFirstNode()->Item(0)); }

    static std::vector<std::string> Partitions(TData_Zone &zone) {
        std::vector<std::string> names;
        for (const S_ADJ_BT_opak *r : zone.AdjRecords)
            names.push_back(r->Name);
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(RowOfRooms, EachZoneHoldsItsOwnPartitionsAndTheRunGivesTheSameFigures) {
    Open();
    kv::VariantRunTarget target(Variant());
    ASSERT_EQ(kv::RunVariantSimulation(target, true).Driver.HoursDone, 8760);
    ASSERT_EQ(target.ZoneCount(), 5);
    const struct {
        const char *zone;
        Names partitions;
    } expected[] = {
        {"Basement 1", {"Basement ceiling 1"}},
        {"Basement 2", {"Basement ceiling 1", "Basement ceiling 2"}},
        {"Basement 3", {"Basement ceiling 2", "Basement ceiling 3"}},
        {"Basement 4", {"Basement ceiling 3", "Basement ceiling 4"}},
        {"Ground floor", {"Basement ceiling 4"}},
    };
    for (int z = 0; z < 5; ++z) {
        TData_Zone &zone = target.Zone(z);
        SCOPED_TRACE(zone.NAME);
        EXPECT_EQ(zone.NAME, expected[z].zone);
        EXPECT_EQ(Partitions(zone), expected[z].partitions);
        EXPECT_GT(zone.ZoneData.RunResults.Values[0], 0); // every room is heated
    }
    // Every partition stepped once and keeps its year.
    ASSERT_EQ(target.AdjacentRecords().size(), 4u);
    for (const S_ADJ_BT_opak *r : target.AdjacentRecords()) {
        EXPECT_EQ(r->Ts1.size(), 8760u) << r->Name;
        EXPECT_EQ(r->Ts2.size(), 8760u) << r->Name;
    }
    // What makes each zone's heating right: a partition left out of a zone it faces, or stepped
    // in a zone it does not, breaks the balance of the rooms. Each of the five zones closes its
    // balance, the heat into its faces of the partitions counted, and each of the four partitions
    // its own, to round-off of the year's flows.
    const kv::VariantRun &model = target.Model();
    ASSERT_EQ(model.Adjacent.size(), 4u);
    for (const kv::ZoneRun &z : model.Zones) {
        const kv::ZoneEnergyBalance b = kv::EnergyBalanceOf(z);
        EXPECT_GT(b.GrossJ, 1e9L) << z.Name;
        EXPECT_NEAR(double(b.Residual()), 0, double(b.GrossJ) * 1e-12) << z.Name;
    }
    for (const kv::AdjacentRun &e : model.Adjacent) {
        ASSERT_TRUE(e.Active) << e.Name;
        const kv::ZoneEnergyBalance b = kv::EnergyBalanceOf(e);
        EXPECT_GT(b.GrossJ, 1e8L) << e.Name;
        EXPECT_NEAR(double(b.Residual()), 0, double(b.GrossJ) * 1e-12) << e.Name;
    }
}

TEST_F(RowOfRooms, APartitionNamingNoZoneOfTheProjectIsSetToTheFirstZoneAndSaidSo) {
    // Partition 2 names on its second face a zone that is not there, by identity and by index.
    Open({{"IDZ_2 = " + kv::scale::CopiedZoneId(3), "IDZ_2 = 5CA1E000000000FF"},
          {"ZONE2 = 2", "ZONE2 = 99"}});
    EXPECT_EQ(LinesWith(messages, "WARNING !\tADJ wall (Basement ceiling 2)references "
                                  "non-existent zone"),
              1);
    EXPECT_EQ(LinesWith(messages, "\t\tADJ wall is set to first zone"), 1);
    kv::VariantRunTarget target(Variant());
    kv::RunVariantSimulation(target, false);
    ASSERT_EQ(target.ZoneCount(), 5);
    EXPECT_EQ(Partitions(target.Zone(0)), (Names{"Basement ceiling 1", "Basement ceiling 2"}));
    EXPECT_EQ(Partitions(target.Zone(1)), (Names{"Basement ceiling 1", "Basement ceiling 2"}));
    EXPECT_EQ(Partitions(target.Zone(2)), (Names{"Basement ceiling 3"}));
}

} // namespace
