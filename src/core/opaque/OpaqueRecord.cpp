/*
 * Puts an element's record back to its state before preparation: derived section and layer
 * figures, totals, result series and condensation findings return to zero or empty, while
 * converted inputs stay.
 */
#include "core/opaque/OpaqueRecord.h"

#include <algorithm>

void S_Var_BT_opak::Reset() {
    for (S_Var_WandBereich &section : Sections) {
        section.SumRGlaser = 0;
        section.UGlaser = 0;
        section.SumR = 0;
        section.Weight = 0;
        section.RT = 0;
        for (S_Var_BereichSchicht &layer : section.Layers) {
            layer.R = 0;
            layer.GSum = 0;
            layer.GWeighted = 0;
            layer.REq = 0;
            layer.CwirkLayer = 0;
            layer.dwirkLayer = 0;
            layer.sdDew = layer.sdEvap = 0;
            layer.dTDew = layer.dTEvap = 0;
            layer.TDew = layer.TEvap = 0;
            layer.psDew = layer.pDew = 0;
            layer.psEvap = layer.pEvap = 0;
            layer.MassArea = 0;
            layer.CondensatePct = 0;
            layer.CondensationPlane = 0;
        }
    }
    RUpper = RLower = RValue = 0;
    WindowRatio = 0;
    UValue = 0;
    CWirkTotal = DWirkTotal = 0;
    AreaTotal = 0;
    TFaceIa = 0;
    FproSeries.clear();
    QAbsSiSeries.clear();
    TSurfaceSiSeries.clear();
    TSurfaceSeSeries.clear();
    QLayerSeries.clear();
    // Swapping with an empty temporary gives the memory back; clear(), used on the result series
    // above, normally keeps the capacity.
    std::vector<Real>().swap(ShadingFactor);
    std::vector<Real>().swap(HceHourly);
    // The skipped entry is what OpakGlaserResult reads as GlPcV, so that figure outlives a reset
    // even though GlaserOk drops to 0.
    for (int i = 0; i < static_cast<int>(GlaserValues.size()); ++i)
        if (i != GlaserValuePcV)
            GlaserValues[static_cast<std::size_t>(i)] = 0;
    GlaserOk = 0;
    GlaserCode = 0;
    DewPlaneCount = 0;
    EvapPlaneCount = 0;
    PlanesMerged = 0;
}
