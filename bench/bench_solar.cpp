#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/engine/Shading.h"
#include "core/engine/Solar.h"
#include "core/engine/SolarIrradiance.h"

// Irradiance on the surfaces of a building for a whole year: the work of the irradiance step of
// a run when the climate or the location has changed.

namespace {

constexpr int Hours = 8760;
const kv::SolarSite Site{50.0L, 10.0L, 15.0L};

struct ClimateHour {
    Real beam, diffuse;
};

// A made-up but plausible year: a share of the extraterrestrial irradiance split into beam and
// diffuse by a repeatable pseudo-random cloudiness.
std::vector<ClimateHour> MakeClimate() {
    std::vector<ClimateHour> c(Hours);
    std::uint32_t state = 12345;
    for (int h = 0; h < Hours; ++h) {
        state = state * 1664525u + 1013904223u;
        const Real cloud = (state >> 8) / Real(1 << 24);
        const Real top = ExtraterrestrialIrradiance(h, 60 * (h % 24), Site.latitude, Site.longitude,
                                                    Site.refMeridian);
        const Real global = top * (0.75L - 0.5L * cloud);
        c[h] = {global * (1 - cloud), global * cloud};
    }
    return c;
}

std::vector<kv::SurfacePlane> MakeSurfaces(int count) {
    std::vector<kv::SurfacePlane> s;
    const Real slopes[5] = {0, 30, 45, 60, 90};
    for (int i = 0; i < count; ++i)
        s.push_back(kv::MakeSurfacePlane(36.0L * (i % 10), slopes[i / 10 % 5]));
    return s;
}

void BM_IrradianceYear50Surfaces(benchmark::State &state) {
    const auto climate = MakeClimate();
    // As a run takes them: the planes' shares once, then each hour's sun and sky on every plane.
    std::vector<kv::PlaneShares> surfaces;
    for (const kv::SurfacePlane &p : MakeSurfaces(50))
        surfaces.push_back(kv::MakePlaneShares(p, 0.2L));
    for (auto _ : state) {
        Real total = 0;
        for (int h = 0; h < Hours; ++h) {
            const kv::SunHour sun = kv::ComputeSunHour(h, 60 * (h % 24), Site);
            const kv::SkyHour sky = kv::ComputeSkyHour(sun, climate[h].diffuse, climate[h].beam);
            for (const auto &p : surfaces) {
                const kv::PlaneIrradiance irr = kv::IrradianceOnPlane(sun, sky, p);
                total += irr.beam + irr.diffuse;
            }
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_IrradianceYear50Surfaces)->Unit(benchmark::kMillisecond);

// The same through the routines that take everything per call (sun recomputed for every
// surface), for comparison.
void BM_IrradianceYear50SurfacesPerCall(benchmark::State &state) {
    const auto climate = MakeClimate();
    const auto surfaces = MakeSurfaces(50);
    for (auto _ : state) {
        Real total = 0;
        for (int h = 0; h < Hours; ++h) {
            const Real m = 60 * (h % 24);
            for (const auto &p : surfaces)
                total +=
                    BeamIrradianceTilted(h, m, p.azimuth, climate[h].beam, p.slope, Site.latitude,
                                         Site.longitude, Site.refMeridian) +
                    DiffuseIrradianceTilted(h, m, p.azimuth, climate[h].diffuse, climate[h].beam,
                                            p.slope, Site.latitude, Site.longitude,
                                            Site.refMeridian) +
                    ReflectedIrradianceTilted(p.slope, climate[h].diffuse, climate[h].beam, 0.2L);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_IrradianceYear50SurfacesPerCall)->Unit(benchmark::kMillisecond);

// Hourly shading of one window with overhang and fins, as its preparation computes it.
void BM_ShadingYearOneWindow(benchmark::State &state) {
    for (auto _ : state) {
        Real total = 0;
        for (int m = 1; m <= Hours; ++m) {
            const int h = m % 24;
            const Real az = (SolarAzimuth(m, 60 * h, 50, 10, 15) +
                             SolarAzimuth(m + 1, 60 * h + 60, 50, 10, 15)) *
                            0.5L;
            const Real alt = (SolarAltitude(m, 60 * h, 50, 10, 15) +
                              SolarAltitude(m + 1, 60 * h + 60, 50, 10, 15)) *
                             0.5L;
            total += OverhangShading(0.3, 0.3, 0.2, 1.5, 1.2, 0.8, 180, az, alt) +
                     SideFinShading(0.1, 0.1, 0.2, 0.2, 1.5, 1.2, 0.5, 0.5, 180, az, alt);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ShadingYearOneWindow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
