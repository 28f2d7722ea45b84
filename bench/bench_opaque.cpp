/*
 * Times the preparation of a single opaque wall element. Wall() fills a fixed record, the
 * benchmark adds the site's position, and PrepareOpakRecord then works on that same record in
 * every pass. Building the record stays outside the timed loop, and passes after the first start
 * from a record that has already been prepared.
 */
#include <benchmark/benchmark.h>

#include "core/opaque/OpaquePreparation.h"

namespace {

// A south wall of plaster, brick and insulation in two sections, with an overhang and a horizon.
S_Var_BT_opak Wall() {
    S_Var_BT_opak r;
    r.Sections.assign(2, S_Var_WandBereich{});
    for (S_Var_WandBereich &s : r.Sections) {
        // Drops whatever layers a new section may start with, so that the three rows below are the
        // only ones and match LayerCount.
        s.Layers.clear();
        // Each row holds thickness, conductivity, density and capacity, in the order they are read
        // below.
        const Real values[3][4] = {
            {0.015L, 0.7L, 1400, 1000}, {0.24L, 0.8L, 1800, 1000}, {0.12L, 0.04L, 30, 1500}};
        for (const auto &v : values) {
            S_Var_BereichSchicht l;
            l.d = v[0];
            l.Conductivity = v[1];
            l.Density = v[2];
            l.Capacity = v[3];
            l.ndx = 8;
            l.umin = l.umax = 10;
            s.Layers.push_back(l);
        }
        s.LayerCount = 3;
        s.Area = 6;
    }
    r.Hci = 2.5L;
    r.Hce = 20;
    r.FixedHce = 1;
    r.Azimuth = 180;
    r.Width = 5;
    r.Height = 2.8L;
    r.Overhang = 1;
    r.OverhangP = 1;
    r.OverhangA = 0.3L;
    r.OverhangB1 = r.OverhangB2 = 0.5L;
    r.Horizon = 1;
    r.HorizonSectors[3] = {20, 8};
    r.GlHsi = 4;
    r.GlHse = 25;
    r.GlTi = 20;
    r.GlTa = -5;
    r.GlPhiI = 50;
    r.GlPhiA = 80;
    r.GlTt = r.GlVt = 2160;
    r.GlVT = 12;
    r.GlVPhi = 70;
    return r;
}

} // namespace

// The whole preparation of one element: the hourly shading loop dominates.
static void BM_PrepareOpaqueElement(benchmark::State &state) {
    S_Var_BT_opak r = Wall();
    OpakPrepContext context;
    context.Latitude = 48.8L;
    context.Longitude = 9.2L;
    context.RefMeridian = 15;
    for (auto _ : state) {
        PrepareOpakRecord(r, context);
        // Makes the shading result count as used, so that the compiler keeps the work behind it.
        benchmark::DoNotOptimize(r.ShadingFactor.data());
    }
}
BENCHMARK(BM_PrepareOpaqueElement)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
