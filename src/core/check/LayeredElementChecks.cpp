/*
 * Runs the plausibility checks of the ground, inner and between-zones elements. Each group
 * function walks through its list in the PlausibilityCall, opens an ElementLines with the
 * element's name, and ends early for an element whose input was refused. Otherwise it reduces the
 * first wall section to a CheckSection for the shared layer checks and adds the tests of its own
 * kind. A null list means there is nothing to check. InstallLayeredElementChecks has to run before
 * the plausibility check, which skips groups that have no function.
 */
#include "core/check/LayeredElementChecks.h"

#include <algorithm>
#include <string>

#include "core/adjacent/AdjacentRecord.h"
#include "core/check/LayerChecks.h"
#include "core/ground/GroundRecord.h"
#include "core/inner/InnerRecord.h"

namespace {

// Only the first section is converted. An element without sections yields a layer count of 0, for
// which both layer checks write nothing.
CheckSection SectionOf(const std::vector<S_Var_WandBereich> &sections) {
    CheckSection c;
    if (sections.empty())
        return c;
    const S_Var_WandBereich &s = sections.front();
    c.LayerCount = s.LayerCount;
    c.SubLayerCount = s.SubLayerCount;
    // The values are matched to the members of CheckLayer by position. Several neighbours share a
    // type, so a changed member order there would still compile and silently swap, for example,
    // density and conductivity.
    for (const S_Var_BereichSchicht &l : s.Layers)
        c.Layers.push_back({l.d, l.Density, l.Conductivity, l.Capacity, l.ndx, l.TLay,
                            l.ColExtFile_H, l.ColExtFile_C});
    return c;
}

// The most sublayers of any section: the kernels have no fixed size, but the limit is reported.
int MostSublayers(const std::vector<S_Var_WandBereich> &sections) {
    // Unlike the layer checks, this looks at every section, so a second section with too many
    // sublayers is found as well. No sections give 0.
    int most = 0;
    for (const S_Var_WandBereich &s : sections)
        most = std::max(most, s.SubLayerCount);
    return most;
}

// The two tests do not exclude each other: U = 7 with R = 0 writes both warnings.
void UChecks(Real u, Real r, ElementLines &lines) {
    if (u > 6)
        lines.Line(CheckKind::Warning, "> : U-Value very high (> 6 W/m²)");
    if (u <= 0 || r <= 0)
        lines.Line(CheckKind::Warning, "> : U/R-Value = 0.0");
}

} // namespace

// Checks the ground elements in record order. An area of zero or less is an error here but does
// not stop the other tests, in contrast to the elements between zones.
void CheckBoundaryElementGroup(const PlausibilityCall &call, CheckReport &report) {
    if (!call.Ground)
        return;
    const bool ext = call.ExtFileLoaded();
    for (const S_Var_BT_ErdBT &r : *call.Ground) {
        ElementLines lines(report, BoundaryElementPrefixes, r.Name);
        // The remaining tests would judge numbers that do not belong to the refused input, so the
        // findings stand alone for this element.
        if (ReportRefusedInput(r.InvalidInput, lines))
            continue;
        const CheckSection section = SectionOf(r.Sections);
        if (r.Area <= 0)
            lines.Line(CheckKind::Error, "> : Area <= 0.0");
        UChecks(r.U, r.RConstruction, lines);
        // Exactly 100 sublayers are still accepted; the error starts at 101.
        if (MostSublayers(r.Sections) > 100)
            lines.Line(CheckKind::Error,
                       "> : Number of layers or sublayers exceeds maximum of 100");
        CheckLayerDiscretisation(section, r.HSI, r.HSE, call.MinutesPerStep(),
                                 LayerCheckOrder::Others, lines);
        if (r.AI == 0)
            lines.Line(CheckKind::Note, "> : Solar distribution factor: fsi = 0.0");
        if (r.AE == 0 && r.BoundKind == BoundIdentical)
            lines.Line(CheckKind::Note, "> : Solar distribution factor: fsi(b) = 0.0");
        // This test and the next are independent: a file boundary with neither a file nor a column
        // writes both errors.
        if (r.BoundKind == BoundExtFile && !ext)
            lines.Line(CheckKind::Error,
                       "> : No external file loaded -> Check boundary temperature");
        if (r.BoundKind == BoundExtFile && r.COLFILE < 0)
            lines.Line(CheckKind::Error,
                       "> : No column for external file selected -> Check boundary temperature");
        CheckLayerGains(section, ext, false, lines);
        if (r.DataValid == 0)
            lines.Line(CheckKind::Error,
                       "> : Invalid value in external file (check decimal separator)");
        if (!r.ExtRangeFinding.empty())
            lines.Line(CheckKind::Error, "> : " + r.ExtRangeFinding);
        if (r.BoundKind == BoundLinked && r.LinkValid == 0)
            lines.Line(CheckKind::Error, "> : No valid linked element");
    }
}

// Follows the course of the ground elements, but notes a zero distribution factor for either face
// without a further condition, and passes true to CheckLayerGains so that forced-temperature
// layers are tested too.
void CheckInternalElementGroup(const PlausibilityCall &call, CheckReport &report) {
    if (!call.Inner)
        return;
    const bool ext = call.ExtFileLoaded();
    for (const S_Var_BT_InnenBT &r : *call.Inner) {
        ElementLines lines(report, InternalElementPrefixes, r.Name);
        if (ReportRefusedInput(r.InvalidInput, lines))
            continue;
        const CheckSection section = SectionOf(r.Sections);
        if (r.Area <= 0)
            lines.Line(CheckKind::Error, "> : Area <= 0.0");
        UChecks(r.U, r.R, lines);
        if (MostSublayers(r.Sections) > 100)
            lines.Line(CheckKind::Error,
                       "> : Number of layers or sublayers exceeds maximum of 100");
        CheckLayerDiscretisation(section, r.Hsi1, r.Hsi2, call.MinutesPerStep(),
                                 LayerCheckOrder::Others, lines);
        if (r.Fs1 == 0)
            lines.Line(CheckKind::Note, "> : Solar distribution factor: fsi(1) = 0.0");
        if (r.Fs2 == 0)
            lines.Line(CheckKind::Note, "> : Solar distribution factor: fsi(2) = 0.0");
        CheckLayerGains(section, ext, true, lines);
        if (r.ExtDataValid == 0)
            lines.Line(CheckKind::Error,
                       "> : Invalid value in external file (check decimal separator)");
        if (!r.ExtRangeFinding.empty())
            lines.Line(CheckKind::Error, "> : " + r.ExtRangeFinding);
    }
}

// The list is not limited to one zone, so each element is first matched against the zone being
// checked. An element between zones 0 and 2 is therefore reported in the run for zone 0 and again
// in the run for zone 2, and its findings are counted both times.
void CheckAdjacentElementGroup(const PlausibilityCall &call, CheckReport &report) {
    if (!call.Adjacent)
        return;
    const bool ext = call.ExtFileLoaded();
    for (const S_ADJ_BT_opak &r : *call.Adjacent) {
        // A face towards a locked zone has position -1; the element is still this zone's when
        // its other face is.
        if (r.Zone1 != call.ZoneIndex && r.Zone2 != call.ZoneIndex)
            continue;
        // A window whose input was refused would run on numbers it was not given.
        for (const S_ADJ_BT_opak::RefusedWindow &w : r.RefusedWindows) {
            // Refused windows are written under their own name and prefix, ahead of the element.
            // The return value is ignored on purpose of the flow: a refused window does not end
            // the checks of the element that holds it.
            ElementLines windowLines(report, AdjacentWindowPrefixes, w.Name);
            ReportRefusedInput(w.Findings, windowLines);
        }
        ElementLines lines(report, AdjacentElementPrefixes, r.Name);
        if (ReportRefusedInput(r.InvalidInput, lines))
            continue;
        // Without an area only this warning is written, and the tests of construction, solar
        // factors, file values and air coupling are left out. The zone tests further down still
        // apply.
        if (r.A <= 0) {
            lines.Line(CheckKind::Warning, "> : Area <= 0.0");
        } else {
            const CheckSection section = SectionOf(r.Sections);
            UChecks(r.U, r.R, lines);
            if (MostSublayers(r.Sections) > 100)
                lines.Line(CheckKind::Error,
                           "> : Number of layers or sublayers exceeds maximum of 100");
            CheckLayerDiscretisation(section, r.Hsi1, r.Hsi2, call.MinutesPerStep(),
                                     LayerCheckOrder::Others, lines);
            if (r.Fs1 == 0)
                lines.Line(CheckKind::Note, "> : Solar distribution factor fsi(1) = 0.0");
            if (r.Fs2 == 0)
                lines.Line(CheckKind::Note, "> : Solar distribution factor fsi(2) = 0.0");
            CheckLayerGains(section, ext, false, lines);
            if (r.ValuesValid == 0)
                lines.Line(CheckKind::Error,
                           "> : Invalid value in external file (check decimal separator)");
            if (!r.ExtRangeFinding.empty())
                lines.Line(CheckKind::Error, "> : " + r.ExtRangeFinding);
            if (!ext && r.CouplingMode == CouplingFile)
                lines.Line(CheckKind::Error, "> : No external file loaded -> Check air coupling");
        }
        // A missing zone takes precedence over the test for identical zones. The condition on
        // Zone1 keeps two locked faces, both at -1, from counting as the same zone.
        if (!r.MissingZones.empty())
            lines.Line(CheckKind::Error,
                       "> : references non-existent zone (" + r.MissingZones + ")");
        else if (r.Zone1 == r.Zone2 && r.Zone1 >= 0)
            lines.Line(CheckKind::Error, "> : Identical zones selected");
        // This stands apart from the chain above, so an element with a missing zone and a face at
        // -1 gets both errors.
        if (r.Zone1 < 0 || r.Zone2 < 0)
            lines.Line(CheckKind::Error, "> : Zone not active");
    }
}

// The order of these calls does not matter, since the report follows the numbers of the CheckGroup
// values. Calling it again stores the same functions once more.
void InstallLayeredElementChecks() {
    SetCheckGroup(CheckGroup::BoundaryElements, &CheckBoundaryElementGroup);
    SetCheckGroup(CheckGroup::InternalElements, &CheckInternalElementGroup);
    SetCheckGroup(CheckGroup::AdjacentElements, &CheckAdjacentElementGroup);
}
