// Checks, conversion and run preparation of the inner element.
#include <cmath>
#include <optional>

#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/inner/InnerElement.h"
#include "core/opaque/LayerConversion.h"
#include "core/opaque/OpaqueReplace.h"
#include "core/platform/Globals.h"
#include "core/platform/InputChecks.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"

namespace {

Real InnerNumber(const std::string &text) { return NumberOrThrow<InnenBTConversionError>(text); }

} // namespace

// Checks the six coefficients as text against their ranges, then the first wall. The flag is only
// lowered in this body, so a failed wall check cannot hide an earlier finding.
void TData_InnenBT::CheckData(bool &valid, TTextList &messages) {
    struct Rule {
        const char *Label;
        const std::string &Text;
        Real Minimum, Maximum;
        const char *Key;
    };
    const Rule rules[] = {
        {"General Settings - Heat transfer coefficient (side 1) <hsi-1>", Hsi1, 0.0001L, 1000,
         "HSI1"},
        {"General Settings - Heat transfer coefficient (side 2) <hsi-2>", Hsi2, 0.0001L, 1000,
         "HSI2"},
        {"General Settings - Solar distribution coefficient (side 1) <fs1>", Fs1, 0, 1, "ABS1"},
        {"General Settings - Solar distribution coefficient (side 2) <fs2>", Fs2, 0, 1, "ABS2"},
        {"General Settings - Longwave emission coefficient (side 1) <e1>", Eps1, 0.001L, 1, "EPS1"},
        {"General Settings - Longwave emission coefficient (side 2) <e2>", Eps2, 0.001L, 1, "EPS2"},
    };
    // CheckFloatKey takes the maximum before the minimum, the reverse of the order in the table.
    for (const Rule &r : rules)
        CheckFloatKey(valid, r.Text, messages, r.Label, r.Key, r.Maximum, r.Minimum);
    if (!Walls.empty() && !Walls[0].ValidateDialog(messages, 0))
        valid = false;
}

// Carries the inputs into the record without calculating: the record's own R, U, Ceff and Deff
// stay as they were until CalculateInnenBT runs.
void ConvertInnenBTWall(TData_InnenBT &e) {
    S_Var_BT_InnenBT &r = e.SimData;
    r.Name = e.Name;
    r.Hsi1 = InnerNumber(e.Hsi1);
    r.Hsi2 = InnerNumber(e.Hsi2);
    r.Fs1 = InnerNumber(e.Fs1);
    r.Fs2 = InnerNumber(e.Fs2);
    r.Eps1 = InnerNumber(e.Eps1);
    r.Eps2 = InnerNumber(e.Eps2);
    r.RotLay = e.RotLay;
    r.SaveLayerTemps = e.SaveLayerTemps;
    r.SectionCount = static_cast<std::int32_t>(e.Walls.size());
    r.CurrentSection = e.Range;
    ConvertUnitRangeSections<InnenBTConversionError>(e.Walls, r.Sections);
}

// Clears only what a calculation or a run produces. The coefficients, the start temperatures and
// the state of the external data are left alone.
void ResetInnenBTResults(S_Var_BT_InnenBT &r) {
    for (S_Var_WandBereich &s : r.Sections) {
        s.SumR = s.Weight = s.RT = s.U = 0;
        for (S_Var_BereichSchicht &l : s.Layers)
            l.R = l.GWeighted = l.GSum = l.REq = l.CwirkLayer = l.dwirkLayer = 0;
    }
    r.Qabs1.clear();
    r.Qabs2.clear();
    r.Tsi1.clear();
    r.Tsi2.clear();
    r.Qlayer.clear();
    r.R = r.Area = r.U = r.Ceff = r.Deff = 0;
}

// Derives the numbers a run needs from the converted inputs. The external data state is set to
// valid before the early return, so an element without sections ends with zeros and no finding.
void CalculateInnenBT(S_Var_BT_InnenBT &r, const LayeredContext &context) {
    r.ExtDataValid = 1;
    r.ExtRangeFinding.clear();
    ResetInnenBTResults(r);
    if (r.Sections.empty())
        return;
    r.Area = r.Sections[0].Area;
    const LayeredResistanceResult res = LayeredResistances(r.Sections, r.Hsi1, r.Hsi2);
    r.U = res.U;
    // SumR was zeroed by the reset above, so it can be read only after LayeredResistances has run.
    r.R = r.Sections[0].SumR;
    LayeredCapacityRule rule;
    rule.BothFaces = true;
    rule.HalfThickness = true;
    const LayeredCapacityResult cap = LayeredEffectiveCapacity(r.Sections, rule);
    r.Ceff = cap.CEff;
    r.Deff = cap.DEff;
    LayeredSublayers(r.Sections, context, r.ExtDataValid, r.ExtRangeFinding, true);
    // Old and new face temperatures begin equal, at the same start temperature for both faces.
    r.Tsi1Old = r.Tsi1New = r.Tsi2Old = r.Tsi2New = context.StartTemperature;
}

LayeredContext InnenBTContextOf(TVariantData &variant, kv::TreeNode *node) {
    const S_Variant_Data &v = variant.VarData;
    LayeredContext c;
    // A step length of zero or less falls back to one hour, 3600 seconds.
    c.SecondsPerStep = v.StepSeconds > 0 ? v.StepSeconds : 3600;
    TData_Zone *zone = FindZoneOfNode(node);
    // A node outside any zone starts at 20.
    c.StartTemperature = zone ? zone->ZoneData.T_INIT : 20;
    c.ExtFileLoaded = v.ExtFileInUse == 1;
    c.ExtColumnCount = v.ExtColumnCount;
    c.ExtFile = std::filesystem::path(variant.EXT_FILE);
    return c;
}

void CalculateInnenBT(S_Var_BT_InnenBT &record, kv::TreeNode *node, TVariantData &variant) {
    // The results of the last run no longer belong to the new numbers, so they are marked invalid
    // before the record changes.
    variant.VarData.ResultsValid = 0;
    CalculateInnenBT(record, InnenBTContextOf(variant, node));
}

void ReadExtColumnsInnenBT(S_Var_BT_InnenBT &r, const LayeredContext &context) {
    // When no external file is to be read, the earlier finding and flag stay untouched.
    if (!LayeredReadsExtFile(r.Sections, context, true))
        return;
    // Both are put back first, or a finding from an earlier reading would outlive a corrected
    // file.
    r.ExtDataValid = 1;
    r.ExtRangeFinding.clear();
    LayeredSublayers(r.Sections, context, r.ExtDataValid, r.ExtRangeFinding, true);
}

void ReplaceLayerMaterialInnenBT(TData_InnenBT &e, TVariantData *variant) {
    e.ClearProgramLock();
    // The replacement is attempted only if it applies to this node, and the steps inside follow
    // only if it reports a change.
    if (kv::LayerReplacementApplies(e.OwnNode) && kv::ReplaceLayersInWalls(e.Walls)) {
        // The numbers follow the new inputs at once.
        kv::LayerReplacementDone(e.OwnNode);
        if (!variant)
            variant = FindVariantData(e.OwnNode);
        // The variant serves here only as a condition: Calculate is given the node, and an element
        // without a variant keeps its old numbers.
        if (variant)
            e.Calculate(e.OwnNode);
    }
    // Runs even when no layer was replaced, so the record follows the element's current setting.
    e.SimData.SaveLayerTemps = e.SaveLayerTemps;
}
