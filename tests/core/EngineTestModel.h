#pragma once
// Small engine models for the driver tests and the benchmark: a box zone of six layered
// surfaces under a synthetic climate.

#include <cmath>
#include <numbers>
#include <vector>

#include "core/engine/DriverModel.h"

namespace kv::test {

// 20 cm concrete inside, 10 cm insulation outside.
inline std::vector<LayerSpec> WallLayers(int concreteDivisions = 4, int insulationDivisions = 2) {
    LayerSpec concrete = Layer(0.2L, 2.0L, 2400, 1000, concreteDivisions);
    LayerSpec insulation = Layer(0.1L, 0.04L, 30, 1400, insulationDivisions);
    return {concrete, insulation};
}

inline std::vector<LayerSpec> LightLayers() {
    LayerSpec board = Layer(0.02L, 0.25L, 900, 1000, 1);
    LayerSpec wool = Layer(0.12L, 0.035L, 20, 1000, 3);
    LayerSpec board2 = Layer(0.02L, 0.25L, 900, 1000, 1);
    return {board, wool, board2};
}

// A constant climate: temperature, no sun, still air.
inline std::vector<ClimateHour> ConstantClimate(Real te, Real rh = 70) {
    return std::vector<ClimateHour>(HoursPerYear, ClimateHour{te, 0, 0, rh, 0});
}

// A year with daily and seasonal swings and sun by day.
inline std::vector<ClimateHour> SwingingClimate() {
    std::vector<ClimateHour> c(HoursPerYear);
    for (int h = 0; h < HoursPerYear; ++h) {
        const Real day = std::sin(2 * std::numbers::pi_v<Real> * ((h % 24) - 9) / 24);
        const Real season = -std::cos(2 * std::numbers::pi_v<Real> * (h - 480) / HoursPerYear);
        const Real te = 10 + 10 * season + 5 * day;
        const int hod = h % 24;
        const Real sunShape =
            (hod >= 6 && hod < 19) ? std::sin(std::numbers::pi_v<Real> * (hod - 6 + 0.5L) / 13) : 0;
        const Real strength = 0.6L + 0.4L * season;
        c[h] = {te, 350 * sunShape * strength, 120 * sunShape, 65 + 10 * day, 2 + day};
    }
    return c;
}

// One box zone of six surfaces (4 walls, roof, floor), each `area` m2.
inline ZoneRun BoxZone(const std::vector<LayerSpec> &layers, Real area = 12) {
    ZoneRun z;
    z.Name = "Box";
    z.Volume = 3 * area * 2; // arbitrary but fixed
    z.FloorArea = area;
    z.HeatCapacity = 1.2L * 1005 * z.Volume + 5000 * area;
    z.StartTemperature = 20;
    const Real azimuths[6] = {0, 90, 180, 270, 180, 180};
    const Real tilts[6] = {90, 90, 90, 90, 0, 180};
    for (int i = 0; i < 6; ++i) {
        OpaqueRun e;
        e.Name = "Surface " + std::to_string(i + 1);
        e.Layers = layers;
        e.Area = area;
        e.Hci = 2.5L;
        e.HceFixed = 20;
        e.AlphaE = 0.6L;
        e.EpsI = 0.9L;
        e.EpsE = 0.9L;
        e.VfSky = tilts[i] == 0 ? 1 : (tilts[i] == 180 ? 0 : 0.5L);
        e.VfGround = tilts[i] == 180 ? 1 : (tilts[i] == 0 ? 0 : 0.5L);
        e.SolarWeight = area;
        e.Azimuth = azimuths[i];
        e.Tilt = tilts[i];
        z.Opaque.push_back(std::move(e));
    }
    SumTotalsFromElements(z);
    return z;
}

inline VariantRun BoxRun(const std::vector<ClimateHour> &climate, ZoneRun zone,
                         int stepsPerHour = 1) {
    VariantRun run;
    run.Settings.StartHour = 0;
    run.Settings.EndHour = HoursPerYear;
    run.Settings.StepsPerHour = stepsPerHour;
    run.Settings.IterationCode = 1;
    run.Settings.Site = {48.8L, 9.0L, 15.0L};
    run.Climate = climate;
    run.Zones.push_back(std::move(zone));
    return run;
}

// Steady transmittance of a layered element between two combined films.
inline Real SteadyU(const std::vector<LayerSpec> &layers, Real hIn, Real hOut) {
    Real r = 1 / hIn + 1 / hOut;
    for (const LayerSpec &l : layers)
        r += l.thickness / l.conductivity;
    return 1 / r;
}

} // namespace kv::test
