/*
 * Judges how finely a wall section is divided for the time step and whether its layers have the
 * external data they ask for. CheckLayerDiscretisation sends the first and the last layer through
 * JudgeLayer, each with the coefficient of its own face, and turns the two results into notes and
 * warnings; the layers between them are not judged there. CheckLayerGains walks through all the
 * layers instead. Both take their bound from UsableLayerCount, keep nothing between calls and
 * write through the caller's ElementLines, so the order of the calls is the order of the report.
 */
#include "core/check/LayerChecks.h"

#include <climits>
#include <cmath>
#include <string>

#include "core/base/Numbers.h"
#include "core/tree/Walls.h"

namespace {

// Weight of the recommended sublayer thickness in the grid rule.
constexpr Real GridFactor = 0.06L;
constexpr int MasslessLayer = 3;
constexpr int TemperedLayer = 1;
constexpr int ForcedTemperatureLayer = 4;

// A recommendation beyond the divisions a layer takes cannot be typed in: the note names the
// thinner layers that reach it (each of the same material, with at most the divisions allowed).
std::string DivisionNote(int layerNumber, const CheckLayer &layer, int recommended) {
    std::string note = "> : Construction-Layer " + std::to_string(layerNumber) +
                       ": Number of layer-divisions to low (" + std::to_string(layer.Divisions) +
                       "). Recommended layer-divisions = " + std::to_string(recommended) + " !";
    // If the limit were 20, a recommendation of 50 would give (50 + 1 + 20) / 21 = 3 layers, as
    // two halves would still need 25 divisions each. The sum is taken in long long because
    // JudgeLayer may recommend INT_MAX, and adding to that would overflow an int.
    if (recommended > MaxLayerDivisions) {
        // trunc(d / D) = N <= d / D < N + 1: k layers of d / k need at most the limit from
        // k = ceil((N + 1) / (limit + 1)) on, and k - 1 layers do not suffice.
        const long long parts =
            (static_cast<long long>(recommended) + 1 + MaxLayerDivisions) / (MaxLayerDivisions + 1);
        note += " A layer takes at most " + std::to_string(MaxLayerDivisions) +
                " divisions: split this one into " + std::to_string(parts) + " layers of " +
                kv::FormatFixed(layer.Thickness / static_cast<Real>(parts), 3) + " m.";
    }
    return note;
}

std::string ConvergenceWarning(int layerNumber) {
    return "> : Construction-Layer " + std::to_string(layerNumber) +
           ": Convergence problems may possible";
}

} // namespace

// An hour step and every value not listed give 60, so the result is never zero or negative.
Real MinutesPerStep(int stepSeconds) {
    switch (stepSeconds) {
    case 1800:
        return 30;
    case 900:
        return 15;
    case 300:
        return 5;
    case 60:
        return 1;
    default:
        return 60;
    }
}

// Without heat storage (rc of 0 or less) d stays 1, so a layer thinner than 1 m gets a count of 0
// and no division note, and its stability stays 0. With h = 0, rc = 6 and Lambda * dt = 0.0001 the
// root is 0.012 and d = 0.012 / 0.72 = 0.0167; a layer 0.21 thick then gets 12.6, cut to 12.
LayerDiscretisation JudgeLayer(const CheckLayer &layer, Real h, Real dt) {
    LayerDiscretisation result;
    const Real rc = layer.Density * layer.HeatCapacity;
    Real d = 1.0L;
    if (rc > 0) {
        // The square and the root in double precision, the rest extended, as the limits were set.
        const double kh = static_cast<double>(GridFactor * h);
        const double root =
            std::sqrt(kh * kh + static_cast<double>(4 * GridFactor * rc * layer.Lambda * dt));
        d = (static_cast<Real>(root) + dt * h) / (2 * GridFactor * rc);
    }
    // A d of zero (no conductivity and no surface coefficient) must not divide, and a NaN from the
    // root of a negative sum fails this test too. Both leave the recommendation at 1.
    if (d > 0) {
        const Real n = std::trunc(layer.Thickness / d);
        // A count beyond the int32 range (a huge layer) is recommended as the largest count.
        result.RecommendedDivisions =
            n >= static_cast<Real>(INT_MAX)
                ? INT_MAX
                : (n <= static_cast<Real>(INT_MIN) ? INT_MIN : static_cast<int>(n));
    }
    // The whole layer thickness counts here, so more divisions do not lower the value. With dt *
    // Lambda = 0.0001 and rc = 6, a thickness of 0.01 gives 0.17 and one of 0.005 gives 0.67,
    // which is above the 0.5 limit.
    if (rc > 0 && layer.Thickness > 0)
        result.Stability = dt * layer.Lambda / (rc * layer.Thickness * layer.Thickness);
    return result;
}

// The smaller of the two numbers wins, so a declared count above the stored records cannot lead
// past the end of the vector. A negative count is passed on, and the callers treat it as no
// layers.
int UsableLayerCount(const CheckSection &section) {
    const int records = static_cast<int>(section.Layers.size());
    return section.LayerCount < records ? section.LayerCount : records;
}

void CheckLayerDiscretisation(const CheckSection &section, Real hInside, Real hOther, Real dt,
                              LayerCheckOrder order, ElementLines &lines) {
    const int count = UsableLayerCount(section);
    if (count <= 0)
        return;
    const int last = count - 1;
    // The count is at least 1 here, so the vector holds a first layer. In a one-layer section both
    // references name the same record, judged once with each face's coefficient.
    const CheckLayer &first = section.Layers.front();
    const CheckLayer &lastLayer = section.Layers[static_cast<std::size_t>(last)];
    const LayerDiscretisation j1 = JudgeLayer(first, hInside, dt);
    const LayerDiscretisation jL = JudgeLayer(lastLayer, hOther, dt);

    const auto note1 = [&] {
        if (first.Divisions < j1.RecommendedDivisions)
            lines.Line(CheckKind::Note, DivisionNote(1, first, j1.RecommendedDivisions));
    };
    // A one-layer section gets its division note from the inside face only; without the test on
    // last, the same layer could be noted twice.
    const auto noteL = [&] {
        if (last > 0 && lastLayer.Divisions < jL.RecommendedDivisions)
            lines.Line(CheckKind::Note, DivisionNote(last + 1, lastLayer, jL.RecommendedDivisions));
    };
    const auto massless = [&] {
        if (first.LayerType == MasslessLayer || lastLayer.LayerType == MasslessLayer)
            lines.Line(
                CheckKind::Warning,
                "> : Construction-Layer 1: Do not use massless layer for first or last layer");
    };
    const auto convergence1 = [&] {
        if (j1.Stability > 0.5L)
            lines.Line(CheckKind::Warning, ConvergenceWarning(1));
    };
    // No "more than one layer" condition here: a one-layer element is warned twice.
    const auto convergenceL = [&] {
        if (jL.Stability > 0.5L)
            lines.Line(CheckKind::Warning, ConvergenceWarning(last + 1));
    };

    // The five checks are lambdas so that both orders share one wording and one set of conditions.
    if (order == LayerCheckOrder::External) {
        note1();
        noteL();
        massless();
        convergence1();
        convergenceL();
    } else {
        note1();
        convergence1();
        noteL();
        convergenceL();
        massless();
    }
}

void CheckLayerGains(const CheckSection &section, bool extFileLoaded, bool forcedTemperature,
                     ElementLines &lines) {
    const int count = UsableLayerCount(section);
    for (int j = 0; j < count; ++j) {
        const CheckLayer &layer = section.Layers[static_cast<std::size_t>(j)];
        const std::string number = std::to_string(j + 1);
        const std::string gains =
            "> : Layer Gains: No external file loaded -> Check gains in layer ";
        // The two gain columns are tested separately, so a tempered layer that uses both without a
        // file writes the same line twice and counts as two errors.
        if (layer.LayerType == TemperedLayer && layer.ExtColumn1 > 0 && !extFileLoaded)
            lines.Line(CheckKind::Error, gains + number);
        if (layer.LayerType == TemperedLayer && layer.ExtColumn2 > 0 && !extFileLoaded)
            lines.Line(CheckKind::Error, gains + number);
        if (!forcedTemperature || layer.LayerType != ForcedTemperatureLayer)
            continue;
        // The column is looked at only when a file is loaded, so a forced-temperature layer gets
        // one of the two lines, not both.
        if (!extFileLoaded)
            lines.Line(
                CheckKind::Error,
                "> : Layer Temperature: No external file loaded -> Check temperature-setting "
                "in layer " +
                    number);
        else if (layer.ExtColumn1 < 0)
            lines.Line(CheckKind::Error, "> : Layer Temperature: External file: No column "
                                         "selected -> Check temperature-setting in layer " +
                                             number);
    }
}
