/*
 * Writes the plausibility findings of external elements into the report. An element with refused
 * inputs gets only its refusal lines; the others pass through fixed condition tables, interleaved
 * with checks on their layers. Everything is written through one ElementLines per element, which
 * puts the prefix and name in front, so each suffix here begins by closing the "<". The order of
 * the calls is the order of the lines in the report.
 */
#include "core/check/ExternalElementChecks.h"

#include <string>

namespace {

using Row = ElementCheckRow<OpaqueCheckView>;
using E = const OpaqueCheckView &;

// Above this a layer counts as a conductor (sheet metal) and below the first as an insulation.
constexpr Real InsulationLambda = 0.0399L;
constexpr Real ConductorLambda = 50.0L;

// Rows are tested independently, so one element can get several lines: a U-value of 0 with an area
// of 0 gives both an error and a warning. Exactly 100 sublayers still pass.
const Row HeadRows[] = {
    {CheckKind::Error, "> : Facade area <= 0.0 (check window- and facade area)",
     [](E e, bool) { return e.AreaTotal <= 0; }},
    {CheckKind::Warning, "> : U-Value very high (> 6 W/m²)",
     [](E e, bool) { return e.UValue > 6.0L; }},
    {CheckKind::Warning, "> : U/R-Value = 0.0",
     [](E e, bool) { return e.UValue <= 0 || e.RValue <= 0; }},
    {CheckKind::Error, "> : Number of layers or sublayers exceeds maximum of 100",
     [](E e, bool) { return e.Section0.SubLayerCount > 100; }},
};

const Row SurfaceRows[] = {
    {CheckKind::Note, "> : Solar distribution factor: fsi = 0.0",
     [](E e, bool) { return e.Fsi == 0.0L; }},
    {CheckKind::Warning,
     "> : Solar absorption coefficient: a(e) > 1.0 !!! (solar radiation will be amplified)",
     [](E e, bool) { return e.AlphaE > 1.0L; }},
    {CheckKind::Warning, "> : Solar absorption coefficient: a(e) = 0 !!!",
     [](E e, bool) { return e.AlphaE <= 0; }},
};

const Row TailRows[] = {
    {CheckKind::Error, "> : Invalid value in external file (check decimal separator)",
     [](E e, bool) { return e.ExtValuesOk == 0; }},
};

// The conductivity of the surface layers: insulation inside or outside, metal outside.
void SurfaceLayerConductivity(const CheckSection &s, ElementLines &lines) {
    const int count = UsableLayerCount(s);
    // Without this return, a count of 0 would make the last index -1, and front() would be
    // undefined on an empty list.
    if (count <= 0)
        return;
    const int last = count - 1;
    const std::string lastNumber = std::to_string(last + 1);
    if (s.Layers.front().Lambda < InsulationLambda)
        lines.Line(CheckKind::Warning,
                   "> : Construction-Layer 1: Do not use an insulating layer as the first inner "
                   "layer");
    // With a single usable layer this is the first layer again, so a conductivity of 0.03 there
    // gives both the inner and the outer warning.
    const Real lambdaL = s.Layers[static_cast<std::size_t>(last)].Lambda;
    if (lambdaL < InsulationLambda)
        lines.Line(CheckKind::Warning, "> : Construction-Layer " + lastNumber +
                                           ": Do not use an insulating layer as the first outer "
                                           "layer");
    if (lambdaL > ConductorLambda)
        lines.Line(CheckKind::Warning,
                   "> : Construction-Layer " + lastNumber +
                       ": Do not use a layer with good thermal conductivity (e.g. sheet metal, "
                       "aluminium) as the first outer layer");
}

} // namespace

void CheckExternalElements(const std::vector<OpaqueCheckView> &elements, bool extFileLoaded,
                           Real minutesPerStep, CheckReport &report) {
    for (const OpaqueCheckView &e : elements) {
        ElementLines lines(report, ExternalElementPrefixes, e.Name);
        if (ReportRefusedInput(e.InvalidInput, lines))
            continue;
        RunElementRows(HeadRows, e, extFileLoaded, lines);
        CheckLayerDiscretisation(e.Section0, e.Hci, e.Hce, minutesPerStep,
                                 LayerCheckOrder::External, lines);
        SurfaceLayerConductivity(e.Section0, lines);
        RunElementRows(SurfaceRows, e, extFileLoaded, lines);
        CheckLayerGains(e.Section0, extFileLoaded, false, lines);
        RunElementRows(TailRows, e, extFileLoaded, lines);
        // This text differs by element, so it cannot be a table row, whose suffix is fixed.
        if (!e.ExtRangeFinding.empty())
            lines.Line(CheckKind::Error, "> : " + e.ExtRangeFinding);
    }
}
