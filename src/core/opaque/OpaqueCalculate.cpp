#include "core/opaque/OpaqueCalculate.h"

#include "core/base/SeriesCopy.h"
#include "core/opaque/OpaqueHourlySeries.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/MessageList.h"
#include "core/tree/EditorSlot.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"

namespace {

// The start temperature of every sublayer: the zone's. An element outside a zone starts at
// 20 degC.
Real ZoneStartTemperature(kv::TreeNode *node) {
    if (TData_Zone *zone = FindZoneOfNode(node))
        return zone->ZoneData.T_INIT;
    return 20;
}

} // namespace

OpakPrepContext OpakContextOf(TVariantData &variant, kv::TreeNode *node) {
    const S_Variant_Data &v = variant.VarData;
    OpakPrepContext c;
    c.SecondsPerStep = v.StepSeconds > 0 ? v.StepSeconds : 3600;
    c.Latitude = v.Latitude;
    c.Longitude = v.Longitude;
    c.RefMeridian = v.RefMeridian;
    c.Climate = &v.Climate.Values();
    c.StartTemperature = ZoneStartTemperature(node);
    c.ExtFileLoaded = v.ExtFileInUse == 1;
    c.ExtColumnCount = v.ExtColumnCount;
    c.ExtFile = std::filesystem::path(variant.EXT_FILE);
    return c;
}

void CalculateBTopak(kv::IEditorWindow *, S_Var_BT_opak &record, TVariantData &variant, TBTopak *,
                     int, int, kv::TreeNode *node) {
    OpakPrepContext context = OpakContextOf(variant, node);
    context.HourlyTables = false;
    variant.VarData.ResultsValid = 0;
    PrepareOpakRecord(record, context);
}

void TBTopak::Calculate(kv::TreeNode *node) {
    if (IsAnyLock())
        return;
    TVariantData *variant = FindVariantData(node);
    if (!variant)
        kv::FatalAssert("TheVariant", "SrcApp\\UVarBTopak", 0);
    // The texts are checked before anything is converted, so each fault gets its own message;
    // the conversion is all or nothing, so a refused input never leaves half of its numbers in
    // the record a run uses.
    bool valid = true;
    TTextList findings;
    CheckData(valid, findings);
    // The hourly series take no part in the conversion: the fallback goes without them.
    S_Var_BT_opak accepted = kv::CopyWithoutSeries(Data, OpakHourlySeries{});
    if (valid) {
        try {
            UpdateNumericData();
        } catch (const OpakConversionError &e) {
            valid = false;
            findings.push_back("*  Conversion: " + e.Text + " is no number");
        }
    }
    if (!valid) {
        kv::MoveSeries(Data, accepted, OpakHourlySeries{});
        Data = std::move(accepted);
        Data.Name = NAME;
        Data.InvalidInput = findings;
        AddMessage(kv::MessageKindWarning, OpakNotRecalculatedText(NAME));
        return;
    }
    Data.InvalidInput.clear();
    int kind = 0;
    FindParentNode(node, kind);
    IOpakEditor *editor = OpenEditor();
    WarnOfUnconfirmedEditor(editor);
    CalculateBTopak(editor, Data, *variant, this, 0, kind, node);
    CalculateChildren(node);
}
