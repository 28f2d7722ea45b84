// Validation runner: runs the thermal-fabric base cases (project files of this program) for a
// year and prints annual heating and cooling, the hourly-integrated peaks and the reference
// range of each figure, with a machine-readable line per case.
//
//   standard140 [--steps N] [--warmup DAYS] [--check] [--balance] START_FOLDER CASE.kvd...
//
// START_FOLDER holds Lib/ClimateData with the weather the cases name (the build writes it below
// its folder validation/); the cases' external data file is found from the working directory.
// --steps sets the time steps per hour (1, 2, 4, 12 or 60), --warmup the days stepped before the
// year and discarded (default 10), --check makes the exit status 1 when a figure leaves its
// range, --balance prints the zone's energy balance by term and, for every inside surface, how
// often it is warmer than the air and the heat its convective film moves each way.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "core/base/Numbers.h"
#include "core/opaque/OpaqueRecord.h"
#include "core/platform/ConsoleUi.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/project/ProjectElement.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowRecord.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

namespace {

struct Range {
    double low, high;
    bool Holds(double v) const { return v >= low && v <= high; }
};

// The spread of the reference programs (2020 edition): heating MWh, cooling MWh, peak heating
// kW, peak cooling kW.
const std::map<std::string, std::array<Range, 4>> References = {
    {"600", {{{3.993, 4.504}, {5.432, 6.162}, {3.020, 3.359}, {5.422, 6.481}}}},
    {"900", {{{1.379, 1.814}, {2.267, 2.714}, {2.443, 2.778}, {2.556, 3.376}}}},
};

// The case's number from its file name ("case600.kvd" gives "600").
std::string CaseName(const std::filesystem::path &file) {
    std::string stem = file.stem().string();
    const auto digits = stem.find_first_of("0123456789");
    return digits == std::string::npos ? stem : stem.substr(digits);
}

struct Figures {
    double heatingMWh = 0, coolingMWh = 0, peakHeatingKW = 0, peakCoolingKW = 0;
    int peakHeatingHour = 0, peakCoolingHour = 0;
};

// Annual sums and the largest hour's mean power of the zone's step series (heating positive).
Figures FiguresOf(const kv::ZoneRun &zone, const std::vector<Real> &q, int stepsPerHour,
                  int startHour) {
    Figures f;
    const std::size_t n = static_cast<std::size_t>(std::max(1, stepsPerHour));
    for (std::size_t h = 0; h * n < q.size(); ++h) {
        double heat = 0, cool = 0;
        for (std::size_t i = h * n; i < std::min(q.size(), (h + 1) * n); ++i) {
            const double v = static_cast<double>(q[i]);
            heat += std::max(v, 0.0);
            cool += std::max(-v, 0.0);
        }
        heat /= static_cast<double>(n);
        cool /= static_cast<double>(n);
        if (heat > f.peakHeatingKW * 1000) {
            f.peakHeatingKW = heat / 1000;
            f.peakHeatingHour = startHour + static_cast<int>(h);
        }
        if (cool > f.peakCoolingKW * 1000) {
            f.peakCoolingKW = cool / 1000;
            f.peakCoolingHour = startHour + static_cast<int>(h);
        }
    }
    f.heatingMWh = static_cast<double>(zone.Summary.HeatingEnergyWh) / 1e6;
    f.coolingMWh = static_cast<double>(zone.Summary.CoolingEnergyWh) / 1e6;
    return f;
}

// "DD.MM. hh:00" of the hour that ends a simulated hour index.
std::string HourText(int hour) {
    static const int monthStart[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    const int day = hour / 24;
    int m = 0;
    while (m < 11 && day >= monthStart[m + 1])
        ++m;
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d. %02d:00", day - monthStart[m] + 1, m + 1,
                  hour % 24 + 1);
    return text;
}

void PrintBalance(const kv::ZoneRun &zone, TData_Zone &records) {
    const kv::ZoneRunSummary &m = zone.Summary;
    auto mwh = [](Real j) { return kv::FormatFixed(j / 3.6e9L, 3); };
    std::cout << "    balance [MWh, into the zone positive]: gains and sun " << mwh(m.GainsJ)
              << ", conducted in at outside surfaces " << mwh(m.OutsideSurfacesJ)
              << ", bridges and air flows " << mwh(-m.ConductancesJ) << ", layers " << mwh(m.LayerJ)
              << ", heating " << mwh(m.HeatingJ) << ", cooling " << mwh(-m.CoolingJ) << "\n";
    // Irradiance of the hours of the period on each surface, before shading and absorption.
    auto incident = [](const std::vector<Real> &beam, const std::vector<Real> &diffuse) {
        Real sum = 0;
        for (std::size_t h = 0; h < beam.size() && h < diffuse.size(); ++h)
            sum += beam[h] + diffuse[h];
        return kv::FormatFixed(sum / 1000, 0);
    };
    // The irradiance went back to the elements' records after the run.
    std::cout << "    incident [kWh/m2]:";
    for (const S_Var_BT_opak *e : records.OpakRecords)
        std::cout << " " << e->Name << " " << incident(e->IrrBeam, e->IrrDiffuse) << ";";
    std::cout << "\n";
    // Sun absorbed at the outside of the opaque surfaces (no shading in these cases).
    std::cout << "    absorbed outside [MWh]:";
    for (const S_Var_BT_opak *e : records.OpakRecords) {
        Real sum = 0;
        for (std::size_t h = 0; h < e->IrrBeam.size() && h < e->IrrDiffuse.size(); ++h)
            sum += e->IrrBeam[h] + e->FSkyHorizon * e->IrrDiffuse[h];
        std::cout << " " << e->Name << " " << mwh(e->AlphaE * e->AreaTotal * sum * 3600) << ";";
    }
    std::cout << "\n";
    // Direction of the inside convective heat flow of every surface: the share of the hours in
    // which the surface is warmer than the air, and the heat its film gives the air in those
    // hours and takes from it in the others (hourly means).
    const std::vector<Real> tz =
        kv::ZoneRealSeries(records.ZoneData.ResultSeries, kv::ZoneSeriesSlot::resTz);
    const std::size_t hours = records.OpakRecords.empty() || !records.OpakRecords[0]
                                  ? 0
                                  : records.OpakRecords[0]->TSurfaceSiSeries.size();
    const std::size_t perHour = hours && tz.size() > 1 ? (tz.size() - 1) / hours : 0;
    auto airOfHour = [&](std::size_t h) {
        Real sum = 0;
        for (std::size_t i = 1 + h * perHour; i < 1 + (h + 1) * perHour; ++i)
            sum += tz[i];
        return sum / static_cast<Real>(perHour);
    };
    auto film = [&](const std::string &name, Real area, Real hc, auto surfaceOfHour) {
        Real toAir = 0, fromAir = 0;
        std::size_t warmer = 0;
        for (std::size_t h = 0; h < hours; ++h) {
            const Real q = hc * area * (surfaceOfHour(h) - airOfHour(h)) * 3600;
            (q > 0 ? toAir : fromAir) += q;
            warmer += q > 0;
        }
        std::cout << "      " << name << ": warmer than the air in " << 100 * warmer / hours
                  << " % of the hours, convection to the air " << mwh(toAir) << " in those, "
                  << mwh(fromAir) << " in the others\n";
    };
    if (perHour > 0) {
        std::cout << "    inside convection (hourly means):\n";
        for (const S_Var_BT_opak *e : records.OpakRecords)
            if (e && e->TSurfaceSiSeries.size() == hours)
                film(e->Name, e->AreaTotal, e->Hci,
                     [&](std::size_t h) { return e->TSurfaceSiSeries[h]; });
        for (const S_Var_BT_trans *w : records.WindowRecords)
            if (w && w->resTsi.size() == hours * perHour)
                film(w->Name, w->Ag, w->hci, [&](std::size_t h) {
                    Real sum = 0;
                    for (std::size_t i = h * perHour; i < (h + 1) * perHour; ++i)
                        sum += w->resTsi[i];
                    return sum / static_cast<Real>(perHour);
                });
    }
    for (const kv::WindowRun &w : zone.Windows) {
        // The series and the irradiance went back to the window's record after the run.
        const S_Var_BT_trans *own = nullptr;
        for (const S_Var_BT_trans *r : records.WindowRecords)
            if (r && r->Name == w.Name && !own)
                own = r;
        if (!own)
            continue;
        Real transmitted = 0;
        for (const Real q : own->resItrans)
            transmitted += q;
        const Real stepSeconds = perHour > 0 ? 3600 / static_cast<Real>(perHour) : 3600;
        Real ug = 0;
        int n = 0;
        for (std::size_t h = 0; h < 744 && h < own->Ug_h.size(); ++h)
            if (own->Ug_h[h] > 0)
                ug += own->Ug_h[h], ++n;
        std::cout << "    " << w.Name << ": incident " << incident(own->Idir_h, own->Idif_h)
                  << " kWh/m2, mean Ug in January " << kv::FormatFixed(n ? ug / n : 0, 3)
                  << " W/m2K, transmitted " << mwh(transmitted * stepSeconds)
                  << " MWh, inside sun left through it " << mwh(w.SolarLossJ) << " MWh\n";
    }
}

} // namespace

int main(int argc, char **argv) {
    int steps = 1, warmup = 10;
    bool check = false, balance = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--steps" || a == "--warmup") && i + 1 < argc) {
            const auto v = kv::ParseInt(argv[++i]);
            if (!v) {
                std::cerr << "standard140: " << a << " takes a whole number\n";
                return 2;
            }
            (a == "--steps" ? steps : warmup) = static_cast<int>(*v);
        } else if (a == "--check") {
            check = true;
        } else if (a == "--balance") {
            balance = true;
        } else {
            args.push_back(a);
        }
    }
    if (args.size() < 2 || TimeStepChoiceOf(steps) < 0 || warmup < 0) {
        std::cerr << "usage: standard140 [--steps 1|2|4|12|60] [--warmup DAYS] [--check] "
                     "[--balance] START_FOLDER CASE.kvd...\n";
        return 2;
    }
    kv::ConsoleUi ui;
    kv::SetUiPort(&ui);
    kv::MessageList messages;
    kv::SetTreeMessageList(&messages);
    kv::RecordStartFolder(std::filesystem::path(args[0]));
    RegisterAllElementKinds();
    kv::InstallRunEntry();

    bool allIn = true;
    std::printf("case  steps  heating MWh          cooling MWh          peak heating kW      "
                "peak cooling kW      CPU s\n");
    for (std::size_t c = 1; c < args.size(); ++c) {
        const std::string name = CaseName(args[c]);
        const auto ref = References.find(name);
        const std::clock_t cpu0 = std::clock();
        std::unique_ptr<kv::ProjectTree> tree = OpenProject(args[c]);
        if (!tree) {
            std::cerr << "standard140: " << args[c] << " could not be loaded\n";
            return 1;
        }
        TVariantData *variant = nullptr;
        kv::TreeNode *variantNode = nullptr;
        for (std::size_t r = 0; r < tree->Count() && !variant; ++r)
            for (std::size_t i = 0; i < tree->Item(r)->Count() && !variant; ++i)
                if ((variant = FindVariantData(tree->Item(r)->Item(i))))
                    variantNode = tree->Item(r)->Item(i);
        if (!variant) {
            std::cerr << "standard140: " << args[c] << " holds no variant\n";
            return 1;
        }
        variant->TSTEP = TimeStepChoiceOf(steps);
        RefreshElementStates();
        variant->VarData.WarmupDays = warmup;
        messages.ClearMessages();
        kv::VariantRunTarget target(*variant, kv::VariantRunTarget::Inputs::NotKept);
        const kv::RunReport report = kv::RunVariantSimulation(target, true);
        const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
        const kv::VariantRun &model = target.Model();
        if (report.Outcome != kv::RunOutcome::Completed || model.Zones.size() != 1) {
            std::cerr << "standard140: case " << name << " did not run through\n";
            for (const auto &line : messages.Texts())
                std::cerr << "  | " << line << "\n";
            return 1;
        }
        TData_Zone *zoneData = GetZoneByIndex(0, variantNode);
        if (!zoneData) {
            std::cerr << "standard140: case " << name << " has no zone\n";
            return 1;
        }
        const Figures f = FiguresOf(
            model.Zones[0],
            kv::ZoneRealSeries(zoneData->ZoneData.ResultSeries, kv::ZoneSeriesSlot::resQhc), steps,
            model.Settings.StartHour);
        const double values[4] = {f.heatingMWh, f.coolingMWh, f.peakHeatingKW, f.peakCoolingKW};
        bool caseIn = true;
        std::printf("%-5s %5d", name.c_str(), steps);
        for (int k = 0; k < 4; ++k) {
            if (ref != References.end()) {
                const Range &range = ref->second[static_cast<std::size_t>(k)];
                const bool in = range.Holds(values[k]);
                caseIn = caseIn && in;
                std::printf("  %6.3f %s %5.3f-%5.3f", values[k], in ? "in " : "OUT", range.low,
                            range.high);
            } else {
                std::printf("  %6.3f %15s", values[k], "");
            }
        }
        std::printf("  %5.2f\n", cpu);
        std::printf("      peak heating %s, peak cooling %s\n", HourText(f.peakHeatingHour).c_str(),
                    HourText(f.peakCoolingHour).c_str());
        if (balance)
            PrintBalance(model.Zones[0], *zoneData);
        std::printf("S140 case=%s steps=%d warmup_days=%d heating_MWh=%.4f cooling_MWh=%.4f "
                    "peak_heating_kW=%.4f peak_cooling_kW=%.4f in_range=%d cpu_s=%.3f\n",
                    name.c_str(), steps, warmup, f.heatingMWh, f.coolingMWh, f.peakHeatingKW,
                    f.peakCoolingKW, caseIn ? 1 : 0, cpu);
        allIn = allIn && caseIn;
    }
    kv::SetTreeMessageList(nullptr);
    kv::SetUiPort(nullptr);
    return check && !allIn ? 1 : 0;
}
