/*
 * Derives from an element's converted inputs the values a run reads, and writes them back into the
 * same record. Most steps hand the sections to the layered calculations and copy the results into
 * the record's fields; the condensation check also spreads its results over the layers. A full
 * preparation resets the record and runs the steps in a fixed order, while a run can renew its
 * sublayers or hourly tables alone.
 */
#include "core/opaque/OpaquePreparation.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/opaque/Glaser.h"
#include "core/opaque/LayeredPreparation.h"
#include "core/opaque/OpaqueResults.h"

void OpakResistances(S_Var_BT_opak &rec) {
    const LayeredResistanceResult r = LayeredResistances(rec.Sections, rec.Hci, rec.Hce);
    rec.AreaTotal = r.Area;
    rec.RUpper = r.RUpper;
    rec.RLower = r.RLower;
    rec.UValue = r.U;
    rec.RValue = r.R;
    // AreaTotal is the net area just stored, so gross is wall plus windows: 2 of windows and 8 of
    // wall give a ratio of 0.2. Without any area the ratio is 0 instead of a division by zero.
    const Real gross = rec.WindowArea + rec.AreaTotal;
    rec.WindowRatio = gross > 0 ? rec.WindowArea / gross : 0;
}

void OpakEffectiveCapacity(S_Var_BT_opak &rec) {
    // Every section stores heat for the zone with its own layers over its own area.
    LayeredCapacityRule rule;
    const LayeredCapacityResult c = LayeredEffectiveCapacity(rec.Sections, rule);
    rec.CWirkTotal = c.CEff;
    rec.DWirkTotal = c.DEff;
}

LayeredContext LayeredContextOf(const OpakPrepContext &context) {
    LayeredContext c;
    c.SecondsPerStep = context.SecondsPerStep;
    c.StartTemperature = context.StartTemperature;
    c.ExtFileLoaded = context.ExtFileLoaded;
    c.ExtColumnCount = context.ExtColumnCount;
    c.ExtFile = context.ExtFile;
    return c;
}

void OpakBuildSublayers(S_Var_BT_opak &rec, const OpakPrepContext &context) {
    LayeredSublayers(rec.Sections, LayeredContextOf(context), rec.ExtValuesOk, rec.ExtRangeFinding);
}

void OpakRunSublayers(S_Var_BT_opak &rec, const OpakPrepContext &context) {
    // The flag and the finding are cleared only if the file is about to be read again; otherwise
    // the result of the earlier reading stays in the record.
    if (LayeredReadsExtFile(rec.Sections, LayeredContextOf(context))) {
        rec.ExtValuesOk = 1;
        rec.ExtRangeFinding.clear();
    }
    OpakBuildSublayers(rec, context);
}

void OpakHourlyHce(S_Var_BT_opak &rec, const ClimateTable *climate) {
    HourlyOutsideFilm(rec.HceHourly, rec.FixedHce == 1, rec.Hce, climate);
}

void OpakHourlyTables(S_Var_BT_opak &rec, const OpakPrepContext &context) {
    OpakHourlyHce(rec, context.Climate);
    OpakHourlyShading(rec, context);
}

void OpakGlaserCheck(S_Var_BT_opak &rec) {
    if (rec.Sections.empty())
        return;
    // The stored section index may lie outside the list, so it is limited to an existing section;
    // the empty list has already left above.
    const int current =
        std::clamp(rec.CurrentSection, 0, static_cast<int>(rec.Sections.size()) - 1);
    S_Var_WandBereich &section = rec.Sections[static_cast<std::size_t>(current)];

    const GlaserInput in = OpakGlaserInput(rec);
    const GlaserResult r = CheckGlaser(in);
    const std::array<Real, GlaserQuantities::Count> values = r.Values.Values();
    // When the check could not be calculated, the entry at GlaserValuePcV keeps its former value,
    // while the other entries are overwritten.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (r.Calculated || static_cast<int>(i) != GlaserValuePcV)
            rec.GlaserValues[i] = values[i];
    rec.GlaserOk = r.GlaserOk;
    rec.GlaserCode = r.GlaserCode;
    rec.DewPlaneCount = r.DewPlaneCount;
    rec.EvapPlaneCount = r.EvapPlaneCount;
    rec.PlanesMerged = r.PlanesMerged;
    // The verdict and plane counts above are stored in either case. The section and layer figures
    // below are left as they were when nothing was calculated.
    if (!r.Calculated)
        return;
    section.SumRGlaser = r.RLayersGlaser;
    section.UGlaser = r.UGlaser;
    // Results are matched to layers by position, and the loop ends with the shorter of the two
    // lists.
    for (std::size_t j = 0; j < r.Layers.size() && j < section.Layers.size(); ++j) {
        const GlaserLayerResult &g = r.Layers[j];
        S_Var_BereichSchicht &l = section.Layers[j];
        l.sdDew = g.SdMin;
        l.sdEvap = g.SdMax;
        l.dTDew = g.DeltaT;
        l.dTEvap = g.TEvapDrop;
        l.TDew = g.TOut;
        l.TEvap = g.TOutEvap;
        l.psDew = g.PsOut;
        l.pDew = g.POut;
        l.psEvap = g.PsOutEvap;
        l.pEvap = g.POutEvap;
        l.MassArea = g.MassPerArea;
        l.CondensatePct = g.MoistureGain;
        l.CondensationPlane = g.DewPlane;
    }
}

void PrepareOpakRecord(S_Var_BT_opak &rec, const OpakPrepContext &context) {
    rec.Reset();
    // Sublayer building reports into these two fields, so they must return to "no finding" before
    // it runs.
    rec.ExtValuesOk = 1;
    rec.ExtRangeFinding.clear();
    OpakResistances(rec);
    OpakEffectiveCapacity(rec);
    OpakBuildSublayers(rec, context);
    // A refresh skips the hourly tables but still needs the horizon's sky factor, so it is
    // computed directly, before the view factors.
    if (context.HourlyTables)
        OpakHourlyTables(rec, context);
    else
        rec.FSkyHorizon = OpakHorizonSkyFactor(rec);
    OpakViewFactors(rec);
    OpakGlaserCheck(rec);
}

int OpakMaxSublayerCount(const S_Var_BT_opak &rec) { return LayeredMaxSublayers(rec.Sections); }
