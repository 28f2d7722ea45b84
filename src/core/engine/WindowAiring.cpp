/*
 * Turns window sizes, a temperature difference and a wind speed into opening areas, hourly flows
 * and air changes. OneOpening gives the area and the separate thermal and wind flows of a single
 * opening; ComputeAiringFigures scales them to the group and then couples both groups in series.
 * The figures build on each other inside one array, so the order of the assignments matters.
 * Independent driving forces are joined as the root of the sum of their squares.
 */
#include "core/engine/WindowAiring.h"

#include <algorithm>
#include <cmath>

#include "core/engine/Conduction.h"

namespace kv {

namespace {

constexpr Real ReferenceTemperature = 298; // K
constexpr Real Discharge = 0.61L;
constexpr Real WindFactor = 0.02L;
constexpr Real SecondsPerHour = 3600;

// Figures of one opening, before the group's count is applied: area in m2, flows in m3/h.
struct GroupFlows {
    Real Area = 0, Thermal = 0, Wind = 0;
};

// One opening of the group.
GroupFlows OneOpening(const WindowGroup &g, bool forced, Real dT, Real wind) {
    GroupFlows f;
    const Real h = std::max<Real>(0, g.Height);
    if (!g.Tilted) {
        f.Area = g.Width * g.Height;
        f.Thermal =
            std::sqrt(Gravity * h * dT / ReferenceTemperature) * (Discharge / 3 * f.Area) * 3600;
    } else {
        // The gap along the width plus 0.7 of the gap along the height: W = 1, H = 1.5 and w = 0.1
        // give 0.1 + 0.105 = 0.205 m2.
        f.Area = g.Width * g.OpeningWidth + g.Height * g.OpeningWidth * 0.7L;
        // A height of 0 would divide by zero here; the flow is 0 then anyway, through the power of
        // h.
        const Real r = g.Height > 0 ? g.Width / g.Height : 0;
        const Real x = r / 0.7L;
        const Real y = std::exp(-0.37L / (x * x + x + 1));
        f.Thermal = std::sqrt(2 * Gravity / ReferenceTemperature) * (Discharge * 8 / 15) *
                    g.OpeningWidth * 0.7L * std::pow(y, Real(2.5)) * std::pow(h, Real(1.5)) *
                    std::sqrt(dT) * SecondsPerHour;
    }
    if (forced)
        f.Wind = WindFactor * f.Area * wind * SecondsPerHour;
    return f;
}

} // namespace

std::array<Real, 16> ComputeAiringFigures(const AiringInputs &in, Real dT, Real windSpeed,
                                          Real volume) {
    std::array<Real, 16> a{};
    // Clamped before use because the flows take its square root.
    const Real d = std::max<Real>(0, dT);
    const GroupFlows g1 = OneOpening(in.Group1, in.ForcedConvection, d, windSpeed);
    a[0] = g1.Area;
    a[1] = g1.Thermal;
    // Zero without forced convection, so the total below is then the thermal flow alone.
    a[2] = g1.Wind;
    // Flows of 300 and 400 m3/h give 500 per opening, and 1000 for a count of 2.
    a[3] = std::hypot(g1.Thermal, g1.Wind) * in.Group1.Count;
    a[4] = volume > 0 ? a[3] / volume : 0;
    if (in.Group2On) {
        const GroupFlows g2 = OneOpening(in.Group2, in.ForcedConvection, d, windSpeed);
        a[5] = g2.Area;
        a[6] = g2.Thermal;
        a[7] = g2.Wind;
        a[8] = std::hypot(g2.Thermal, g2.Wind) * in.Group2.Count;
        a[9] = volume > 0 ? a[8] / volume : 0;
    }
    // From here the areas are those of the whole groups, which the series formula needs; a[1],
    // a[2], a[6] and a[7] stay per opening.
    a[0] *= in.Group1.Count;
    a[5] *= in.Group2.Count;
    // The two groups in series for the flow across the zone.
    a[10] = a[0] > 0 && a[5] > 0 ? 1 / std::sqrt(1 / (a[0] * a[0]) + 1 / (a[5] * a[5])) : 0;
    // With the second group off a[10] is 0, and so are all the cross flows. Areas of 3 and 4 m2 in
    // series give 2.4 m2.
    a[11] =
        std::sqrt(2 * Gravity * d * std::max<Real>(0, in.LevelDifference) / ReferenceTemperature) *
        (Discharge * a[10]) * SecondsPerHour;
    if (in.ForcedConvection)
        a[12] =
            std::sqrt(std::max<Real>(0, in.Dcp)) * (Discharge * a[10]) * windSpeed * SecondsPerHour;
    a[13] = std::hypot(a[11], a[12]);
    a[14] = (a[4] + a[9]) * volume;
    if (!(volume > 0)) {
        // Without a volume there is no air change; the single groups' flow is their sum.
        a[14] = a[3] + a[8];
        a[15] = 0;
    } else {
        // The larger of cross and single-group flow counts, not their sum.
        a[15] = (a[13] > a[14] ? a[13] : a[14]) / volume;
    }
    return a;
}

} // namespace kv
