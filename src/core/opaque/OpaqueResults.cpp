/*
 * Turns an opaque element's record into the figures and texts its editor shows. The condensation
 * check's input and result are rebuilt from the record's current section and its flat value array,
 * then handed to the shared builders for tables, masses and assessment. Construction figures have
 * a path of their own, so they can be shown before a full preparation. The functions take the
 * record as const and leave it unchanged.
 */
#include "core/opaque/OpaqueResults.h"

#include <algorithm>

#include "core/opaque/OpaquePreparation.h"

namespace {

std::string F(Real value, int precision, int decimals) {
    return GlaserFormat(value, precision, decimals);
}

// The stored index is clamped, so one left over from a longer section list yields the last
// section. Null comes back only when there are no sections, and both callers then leave their
// layer list empty.
const S_Var_WandBereich *CurrentSection(const S_Var_BT_opak &r) {
    if (r.Sections.empty())
        return nullptr;
    const int i = std::clamp(r.CurrentSection, 0, static_cast<int>(r.Sections.size()) - 1);
    return &r.Sections[static_cast<std::size_t>(i)];
}

// Takes the smaller of the stated count and the records present, so a LayerCount of 5 with 3 layer
// records reads 3; a negative count reads none.
int LayerLimit(const S_Var_WandBereich &s) {
    return std::clamp(s.LayerCount, 0, static_cast<int>(s.Layers.size()));
}

// The positions in the array are a fixed contract with whatever fills it: a shifted index would
// put a wrong figure under a right name. Entries 2, 11 and 26 to 28 are not carried over.
GlaserQuantities QuantitiesOf(const std::array<Real, 44> &v) {
    GlaserQuantities g;
    g.GlQ = v[0];
    g.GlTsi = v[1];
    g.GlDTsi = v[3];
    g.GlDTse = v[4];
    g.GlG1 = v[5];
    g.GlGe = v[6];
    g.GlG12 = v[7];
    g.GlPsTi = v[8];
    g.GlPsTa = v[9];
    g.GlPsSi = v[10];
    g.GlPi = v[12];
    g.GlPe = v[13];
    g.GlSd1 = v[14];
    g.GlSdOut = v[15];
    g.GlSd2 = v[16];
    g.GlPc1 = v[17];
    g.GlPc2 = v[18];
    g.GlSdTotal = v[19];
    g.GlTV = v[20];
    g.GlVTo = v[21];
    g.GlEv1 = v[22];
    g.GlEv2 = v[23];
    g.GlEv12 = v[24];
    g.GlPsV = v[25];
    g.GlPiV = v[29];
    g.GlPeV = v[30];
    g.GlSdV1 = v[31];
    g.GlSdVOut = v[32];
    g.GlSdV12 = v[33];
    g.GlPV1 = v[34];
    g.GlPV2 = v[35];
    g.GlPcV = v[36];
    g.GlSdVTotal = v[37];
    g.GlMc1 = v[38];
    g.GlMc2 = v[39];
    g.GlMev1 = v[40];
    g.GlMev2 = v[41];
    g.GlTev1 = v[42];
    g.GlTev2 = v[43];
    return g;
}

} // namespace

GlaserInput OpakGlaserInput(const S_Var_BT_opak &r) {
    GlaserInput in;
    in.AreaTotal = r.AreaTotal;
    in.UValue = r.UValue;
    if (const S_Var_WandBereich *s = CurrentSection(r)) {
        in.SectionArea = s->Area;
        for (int j = 0; j < LayerLimit(*s); ++j) {
            const S_Var_BereichSchicht &l = s->Layers[static_cast<std::size_t>(j)];
            in.Layers.push_back({l.Name, l.d, l.Conductivity, l.Density, l.umin, l.umax});
        }
    }
    // The stored climate goes in first. With GlNorm set, the standard climate is applied
    // afterwards, so the order must stay as it is.
    in.GlHsi = r.GlHsi;
    in.GlHse = r.GlHse;
    in.GlTi = r.GlTi;
    in.GlTa = r.GlTa;
    in.GlPhiI = r.GlPhiI;
    in.GlPhiA = r.GlPhiA;
    in.GlTt = r.GlTt;
    in.GlVT = r.GlVT;
    in.GlVTo = r.GlVTo;
    in.GlVPhi = r.GlVPhi;
    in.GlVt = r.GlVt;
    // The editor shows the standard climate while the standard settings are ticked, whatever the
    // element stores beside the flag; the check takes the climate that is shown.
    if (r.GlNorm == 1)
        ApplyGlaserStandardClimate(in, r.GlRegion);
    return in;
}

GlaserResult OpakGlaserResult(const S_Var_BT_opak &r) {
    GlaserResult g;
    g.Values = QuantitiesOf(r.GlaserValues);
    g.GlaserOk = r.GlaserOk;
    g.GlaserCode = r.GlaserCode;
    g.DewPlaneCount = r.DewPlaneCount;
    g.EvapPlaneCount = r.EvapPlaneCount;
    g.PlanesMerged = r.PlanesMerged;
    g.Calculated = r.GlaserOk == 1;
    if (const S_Var_WandBereich *s = CurrentSection(r)) {
        g.RLayersGlaser = s->SumRGlaser;
        g.UGlaser = s->UGlaser;
        for (int j = 0; j < LayerLimit(*s); ++j) {
            const S_Var_BereichSchicht &l = s->Layers[static_cast<std::size_t>(j)];
            GlaserLayerResult lr;
            lr.RLayer = l.R;
            // The two structures name their fields differently. DeltaT, TOut, PsOut and POut take
            // the dew period's values, their counterparts with Evap in the name those of the
            // evaporation period; SdMin and SdMax pair with dew and evaporation in the same way.
            lr.SdMin = l.sdDew;
            lr.SdMax = l.sdEvap;
            lr.DeltaT = l.dTDew;
            lr.TEvapDrop = l.dTEvap;
            lr.TOut = l.TDew;
            lr.TOutEvap = l.TEvap;
            lr.PsOut = l.psDew;
            lr.POut = l.pDew;
            lr.PsOutEvap = l.psEvap;
            lr.POutEvap = l.pEvap;
            lr.MassPerArea = l.MassArea;
            lr.MoistureGain = l.CondensatePct;
            lr.DewPlane = l.CondensationPlane;
            g.Layers.push_back(lr);
        }
    }
    return g;
}

namespace {
void FillConstructionRows(OpakResultRows &rows, const S_Var_BT_opak &r) {
    // Uref uses fixed surface resistances, not the record's Hci and Hce, so it depends on the
    // construction alone. An RValue of 2.5 gives 1 / 2.67, about 0.375.
    rows.Uref = 1 / (r.RValue + 0.04L + 0.13L);
    rows.labelUmittel = F(rows.Uref, 6, 3) + " [W/m²K]";
    rows.labelU = F(r.UValue, 6, 3) + " [W/m²K]";
    rows.labelRmittel = F(r.RValue, 6, 3) + " [m²K/W]";
    rows.CaptionSuffix = "     Uref = " + F(rows.Uref, 6, 3) + " [W/m²K]";
}
} // namespace

OpakResultRows OpakConstructionRows(const S_Var_BT_opak &record) {
    // OpakResistances works on a copy, so a preview leaves the element's record untouched. Shown
    // stays false in the returned rows; only the construction fields are filled.
    S_Var_BT_opak r = record;
    OpakResistances(r);
    OpakResultRows rows;
    FillConstructionRows(rows, r);
    return rows;
}

OpakResultRows BuildOpakResultRows(const S_Var_BT_opak &r, GlaserPeriod period) {
    OpakResultRows rows;
    // The first section alone decides whether anything is shown. Outside the range the caller gets
    // default rows with Shown false.
    const int sublayers = r.Sections.empty() ? 0 : r.Sections[0].SubLayerCount;
    if (sublayers < 2 || sublayers > OpakMaxSublayers)
        return rows;
    rows.Shown = true;

    // AreaTotal is net of windows, so the gross area is the sum: 15 of wall and 5 of window show
    // as 20. A net area of zero or less means the windows use up the whole facade.
    const Real a = r.AreaTotal, aw = r.WindowArea;
    rows.labelACalc = F(a + aw, 10, 2);
    rows.label_AFges = F(aw, 10, 2) + " [m²]";
    if (a > 0) {
        rows.lb_ElementArea = "Element area (without windows)";
        rows.label_AWall = F(a, 10, 2) + " [m²]";
        rows.label_f = F(100 * r.WindowRatio, 3, 1) + " %)";
        rows.label_AAWges = F(a + aw, 10, 2) + " [m²]";
    } else {
        rows.AreaError = true;
        rows.lb_ElementArea = "ERROR: Window area larger than facade area !";
        rows.label_f = "--- )";
        rows.label_AAWges = "??? [m²]";
    }
    rows.PanelWindows = aw > 0;

    FillConstructionRows(rows, r);
    rows.lb_Cwirk = "Cwirk = " + F(r.CWirkTotal, 10, 1) +
                    " [Wh/K] / d-wirk = " + F(r.DWirkTotal, 10, 3) + " [m]";

    const S_OpakViewFactors &v = r.ViewFactors;
    // FSkyHorizon is the share left open, so its complement is shown: 0.9 appears as 0.10.
    rows.lb_VF_H = "diffuse shading factor = " + F(1 - r.FSkyHorizon, 8, 2);
    rows.lb_VF_O = "view factor = " + F(v.VfOverhang, 8, 3);
    rows.lb_VF_L = "view factor = " + F(v.VfFin1 + v.VfFin1Upper + v.VfFin1Lower, 8, 3);
    rows.lb_VF_R = "view factor = " + F(v.VfFin2 + v.VfFin2Upper + v.VfFin2Lower, 8, 3);
    rows.lb_VF_S = F(v.VfSky, 8, 3);
    rows.lb_VF_G = F(v.VfGround, 8, 3);

    if (r.GlaserOk == 1) {
        // Input and result are read from the same clamped section, so layer j means the same layer
        // in both lists.
        const GlaserInput in = OpakGlaserInput(r);
        const GlaserResult result = OpakGlaserResult(r);
        rows.GlaserShown = true;
        rows.Period = BuildGlaserPeriodView(in, result, period);
        rows.Masses = BuildGlaserMassRows(result);
        rows.Assessment = BuildGlaserAssessment(in, result);
    } else {
        rows.lb_RemNoGlaser = GlaserCodeText(r.GlaserCode);
    }
    return rows;
}
