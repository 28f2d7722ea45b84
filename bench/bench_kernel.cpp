// One zone in a box of six layered surfaces over a whole year: the cost of the engine's
// numerical heart (conduction, exact zone coupling, ideal plant) without the element models
// around it.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/engine/Conduction.h"
#include "core/engine/ZoneAir.h"
#include "core/engine/ZoneAirHumidity.h"

using namespace kv;

namespace {

// Made-up hourly weather from sine curves, the same in every run, so results can be compared
// without a climate file.
struct Year {
    std::vector<Real> outdoor, wind, sun;
    Year() : outdoor(8760), wind(8760), sun(8760) {
        const Real pi = 3.14159265358979323846L;
        for (int h = 0; h < 8760; ++h) {
            // Daily swing between -1 at hour 3 and +1 at hour 15: (15 - 9) / 24 is a quarter turn.
            const Real day = std::sin(2 * pi * (h % 24 - 9) / 24);
            // The yearly part rises from -1 at the start to 19 at mid-year (h = 4380); the daily
            // part adds up to 4 either way.
            outdoor[h] = 9 - 10 * std::cos(2 * pi * h / 8760) + 4 * day;
            wind[h] = 3 + 2 * std::sin(h * 0.7L);
            // The negative half of the swing is night and is cut to 0, leaving sun between hours 9
            // and 21 with a peak of 500 at hour 15.
            sun[h] = std::max(Real(0), 500 * day);
        }
    }
};

// `refine` multiplies every layer's sublayers (12 per wall at 1).
void Run(benchmark::State &state, int stepsPerHour, int refine) {
    const Real dt = Real(3600) / stepsPerHour;
    const Year year;
    // Sublayers are 2 + 6 + 3 + 1 = 12 at `refine` 1. Each layer is multiplied alike, so the wall
    // itself stays the same and only its grid gets finer.
    const LayerSpec layers[] = {
        Layer(0.015L, 0.7L, 1400, 1000, 2 * refine), Layer(0.2L, 2.1L, 2400, 1000, 6 * refine),
        Layer(0.12L, 0.04L, 20, 1500, 3 * refine), Layer(0.01L, 0.87L, 1800, 1000, refine)};
    const std::array<Real, 6> areas{20, 20, 12, 12, 15, 15};
    const std::array<Real, 6> sunShare{0.6L, 0.2L, 0.4L, 0.1L, 0.5L, 0};
    std::array<ConductionElement, 6> walls;
    // Side A keeps this film for the whole run; side B gets its film in the hourly loop, before
    // the first step.
    for (auto &w : walls) {
        w.BuildFromLayers(layers, 20);
        w.SetFilm(Side::A, {2.5L, 5.0L});
        w.SetTimeStep(dt);
    }
    // Area and films of a surface stay; each step only renews its coupling (written in place).
    std::array<ZoneSurface, 6> surfaces{};
    for (std::size_t i = 0; i < 6; ++i)
        surfaces[i] = {areas[i], 2.5L, 5.0L, {}};
    std::array<ZoneConductance, 2> conductances{};
    ZoneAir zone(20);
    ZoneHumidity humidity;
    MoistureFlow airFlow{};
    ZoneAirInputs in;
    in.stepSeconds = dt;
    in.heatCapacity = 60 * 1200 + 2e5L;
    in.heatingSetPoint = 20;
    in.coolingSetPoint = 26;
    in.maxHeating = 3000;
    in.heatingRadiativeFraction = 0.3L;
    // Assigned once, although couplings and conductances are rewritten during the run: this relies
    // on the inputs viewing the arrays, which must therefore outlive `in`.
    in.surfaces = surfaces;
    in.conductances = conductances;
    ZoneHumidityInputs hin;
    hin.stepSeconds = dt;
    hin.airMass = 72;
    hin.flows = {&airFlow, 1};
    hin.moistureGain = 3e-5L;
    ZoneAirResult out;
    ZoneHumidityResult hout;
    Real heating = 0, cooling = 0;
    std::size_t failures = 0;

    for (auto _ : state) {
        // Each pass starts its walls and zone air from 20 again, so it does not carry on from the
        // temperatures at the end of the previous year.
        for (auto &w : walls)
            w.ResetTemperatures(20);
        zone.Reset(20);
        // The energy sums cover one pass, while `failures` adds up over all passes.
        heating = cooling = 0;
        for (int h = 0; h < 8760; ++h) {
            const Real te = year.outdoor[h];
            // The outside film follows the wind: a wind of 3 gives 4 + 4 * 3 = 16.
            const Film outside{4 + 4 * year.wind[h], 4.5L};
            for (auto &w : walls)
                w.SetFilm(Side::B, outside);
            conductances[0] = {30, te};
            conductances[1] = {6, te};
            airFlow = {0.01L, 0.005L};
            // 400 from hour 8 through hour 17, otherwise 100; half as much again is added as
            // radiation.
            in.convectiveGains = (h % 24 >= 8 && h % 24 < 18) ? 400 : 100;
            in.radiativeGains = in.convectiveGains / 2;
            // What is constant within the hour is formed once per hour.
            std::array<SurfaceDrive, 6> outsideDrive;
            for (std::size_t i = 0; i < 6; ++i)
                outsideDrive[i] = {te, te, sunShare[i] * year.sun[h]};
            for (int s = 0; s < stepsPerHour; ++s) {
                const Real ta = zone.CommittedAirTemperature();
                const SurfaceDrive insideDrive{ta, ta, 5};
                // Every wall must begin its step before the zone is solved, because Solve needs
                // all six couplings written here.
                for (std::size_t i = 0; i < 6; ++i)
                    if (walls[i].BeginCoupledStep(Side::A, insideDrive, outsideDrive[i],
                                                  surfaces[i].coupling) != ConductionStatus::Ok)
                        ++failures;
                if (zone.Solve(in, out) != ZoneAirStatus::Ok)
                    ++failures;
                // Walls can finish only now, with the air and radiant temperatures that Solve has
                // just found; Commit then closes the step before the next one begins.
                for (auto &w : walls) {
                    w.FinishCoupledStep(out.airTemperature, out.radiantTemperature);
                    w.Commit();
                }
                zone.Commit();
                hin.airTemperature = out.airTemperature;
                humidity.Solve(hin, hout);
                humidity.Commit();
                // Power times the step in hours gives watt-hours: 3000 W over a 900 s step adds
                // 750.
                heating += out.heating * dt / 3600;
                cooling += out.cooling * dt / 3600;
            }
        }
        benchmark::DoNotOptimize(heating);
        benchmark::DoNotOptimize(cooling);
    }
    state.counters["heating_kWh"] = static_cast<double>(heating / 1000);
    state.counters["cooling_kWh"] = static_cast<double>(cooling / 1000);
    state.counters["failures"] = static_cast<double>(failures);
    // One wall stands for all six, since they are built from the same layers.
    state.counters["nodes_per_wall"] = static_cast<double>(walls[0].NodeCount());
}

} // namespace

void RunYear(benchmark::State &state) { Run(state, static_cast<int>(state.range(0)), 1); }

// The cost per step should grow with the sublayers and nothing else (4 steps per hour).
void RunYearSublayers(benchmark::State &state) { Run(state, 4, static_cast<int>(state.range(0))); }

// 8760, 35,040 and 525,600 steps a year.
BENCHMARK(RunYear)->Arg(1)->Arg(4)->Arg(60)->Unit(benchmark::kMillisecond);
// 12, 24, 48 and 96 sublayers per wall.
BENCHMARK(RunYearSublayers)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
