// Conversion of the opaque element's texts and sections into its simulation record.
#include <cmath>

#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/base/SeriesCopy.h"
#include "core/opaque/LayerConversion.h"
#include "core/opaque/OpaqueElement.h"
#include "core/opaque/OpaqueHourlySeries.h"

namespace {

Real OpaqueNumber(const std::string &text) {
    const std::optional<Real> v = kv::ParseReal(text);
    if (!v)
        throw OpakConversionError{text};
    return *v;
}

std::int32_t WholeNumber(const std::string &text) {
    const std::optional<long long> v = kv::ParseInt(text);
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        throw OpakConversionError{text};
    return static_cast<std::int32_t>(*v);
}

// A number text cut to its whole part (3.7 gives 3).
std::int32_t Truncated(const std::string &text) {
    const Real v = OpaqueNumber(text);
    if (!std::isfinite(static_cast<double>(v)) || v < INT32_MIN || v > INT32_MAX)
        throw OpakConversionError{text};
    return static_cast<std::int32_t>(std::trunc(v));
}

S_Var_BereichSchicht ConvertLayer(const TSchicht &t) {
    S_Var_BereichSchicht l;
    l.Name = t.Name;
    l.d = OpaqueNumber(t.d);
    l.Density = OpaqueNumber(t.Density);
    l.Conductivity = OpaqueNumber(t.Conductivity);
    l.Capacity = OpaqueNumber(t.Capacity);
    l.ndx = Truncated(t.ndx);
    l.umin = OpaqueNumber(t.umin);
    l.umax = OpaqueNumber(t.umax);
    l.color = t.color;
    l.pattern = t.pattern;
    l.TLay = Truncated(t.TLay);
    l.ColExtFile_H = Truncated(t.ColExtFile_H);
    l.ColExtFile_C = Truncated(t.ColExtFile_C);
    l.Tset_H = OpaqueNumber(t.Tset_H);
    l.Tset_C = OpaqueNumber(t.Tset_C);
    l.Gain_H = OpaqueNumber(t.Gain_H);
    l.Gain_C = OpaqueNumber(t.Gain_C);
    l.PCM_L = OpaqueNumber(t.PCM_L);
    l.PCM_dT = OpaqueNumber(t.PCM_dT);
    l.PCM_Tm = OpaqueNumber(t.PCM_Tm);
    return l;
}

} // namespace

void TBTopak::UpdateNumericData() {
    // Converted into a copy: a text that fails leaves the record as it was. The hourly series
    // are no part of the conversion: they go over when it succeeded.
    S_Var_BT_opak r = kv::CopyWithoutSeries(Data, OpakHourlySeries{});
    r.Name = NAME;
    r.Orient = ORIENT;
    r.Slope = SLOPE;
    r.Azimuth = WholeNumber(DEG_ORIENT);
    r.Tilt = WholeNumber(DEG_SLOPE);
    r.FSky = OpaqueNumber(FSKY);
    r.Hci = OpaqueNumber(HSI);
    r.Hce = OpaqueNumber(HSE);
    r.FixedHce = EXT_HSE;
    r.HceColumn = COLFILE;
    r.Fsi = OpaqueNumber(AI);
    r.AlphaE = OpaqueNumber(AE);
    r.EpsI = OpaqueNumber(EPSI);
    r.EpsE = OpaqueNumber(EPSE);
    r.RotLay = ROTLAY;
    r.SaveLayerTemps = SaveSchichtTemp;
    r.Height = OpaqueNumber(H);
    r.Width = OpaqueNumber(L);
    r.Horizon = HORIZ;
    r.HorizonDirectOnly = HDIR;
    for (std::size_t k = 0; k < 8; ++k) {
        r.HorizonSectors[k].Distance = OpaqueNumber(FS_Dh[k]);
        r.HorizonSectors[k].Height = OpaqueNumber(FS_Hh[k]);
    }
    r.GroundDistance = OpaqueNumber(FS_DH);
    r.Overhang = OVERH;
    r.OverhangP = OpaqueNumber(FS_OP);
    r.OverhangA = OpaqueNumber(FS_Oa);
    r.OverhangB1 = OpaqueNumber(FS_Ob1);
    r.OverhangB2 = OpaqueNumber(FS_Ob2);
    r.SideFins = SIDEW;
    r.Fin1P = OpaqueNumber(FS_SP1);
    r.Fin1A = OpaqueNumber(FS_Sa1);
    r.Fin1A2 = OpaqueNumber(FS_Sa11);
    r.Fin1B = OpaqueNumber(FS_Sb1);
    r.Fin2P = OpaqueNumber(FS_SP2);
    r.Fin2A = OpaqueNumber(FS_Sa2);
    r.Fin2A2 = OpaqueNumber(FS_Sa22);
    r.Fin2B = OpaqueNumber(FS_Sb2);
    // The projections' geometry holds for an upright face only, as for a window: the rule acts
    // on the record here, where every path prepares it, and the inputs keep what was given.
    if (r.Tilt != 90)
        r.Horizon = r.Overhang = r.SideFins = 0;
    // The moisture check's standard settings replace these values: then they are not read.
    const auto moisture = [this](const std::string &text) {
        return GL_NORM != 0 ? kv::ParseReal(text).value_or(0) : OpaqueNumber(text);
    };
    r.GlTi = moisture(GL_T_Ti);
    r.GlTa = moisture(GL_T_Ta);
    r.GlPhiI = moisture(GL_T_Phii);
    r.GlPhiA = moisture(GL_T_Phia);
    r.GlTt = moisture(GL_Tt);
    r.GlVt = moisture(GL_Vt);
    r.GlVPhi = moisture(GL_V_Phi);
    r.GlVTo = OpaqueNumber(GL_V_To);
    r.GlVT = moisture(GL_V_T);
    r.GlHsi = moisture(GL_HSI);
    r.GlHse = moisture(GL_HSE);
    r.GlRegion = GL_RG;
    r.GlNorm = GL_NORM != 0 ? 1 : 0;

    r.WindowArea = OwnNode ? WindowAreaSum(OwnNode) : 0;
    r.SectionCount = AnzahlBereiche();
    r.CurrentSection = iBereich;

    r.Sections.clear();
    std::vector<Real> gross;
    for (const TWand &wall : Walls) {
        S_Var_WandBereich section;
        section.Layers.clear();
        section.LayerCount = static_cast<std::int32_t>(wall.Layers.size());
        Real area = 0;
        try {
            area = EvalExpression(wall.AREA);
        } catch (const kv::EvalError &) {
            // The section check refuses such a text; until then the section has no area.
        }
        gross.push_back(area);
        for (const TSchicht &layer : wall.Layers)
            section.Layers.push_back(ConvertLayer(layer));
        r.Sections.push_back(std::move(section));
    }
    FirstSectionThicknesses(r.Sections);
    RunDivisions(r.Sections);
    // The windows sit in the element once: their area is taken from the sections in proportion
    // to the sections' areas (all from the first when the sections have no area to share).
    Real grossSum = 0;
    for (Real a : gross)
        grossSum += a;
    for (std::size_t i = 0; i < r.Sections.size(); ++i) {
        Real net = gross[i];
        if (grossSum > 0)
            net -= r.WindowArea * gross[i] / grossSum;
        else if (i == 0)
            net -= r.WindowArea;
        r.Sections[i].Area = net;
    }
    r.SectionCount = static_cast<std::int32_t>(r.Sections.size());
    kv::MoveSeries(Data, r, OpakHourlySeries{});
    Data = std::move(r);
}
