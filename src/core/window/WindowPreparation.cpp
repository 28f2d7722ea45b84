#include "core/window/WindowPreparation.h"

#include <algorithm>
#include <cmath>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ExtDataHeader.h"
#include "core/engine/ExtDataRanges.h"
#include "core/engine/ProjectionShading.h"
#include "core/engine/Solar.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"

namespace {

kv::ProjectionGeometry GeometryOf(const S_Var_BT_trans &r) {
    kv::ProjectionGeometry g;
    g.Azimuth = r.DegOrient;
    g.Width = r.L;
    g.Height = r.H;
    g.Horizon = r.Horiz == 1;
    g.HorizonDirectOnly = r.HDirOnly != 0;
    g.GroundDistance = r.FsDH;
    for (std::size_t k = 0; k < 8; ++k) {
        g.SectorDistance[k] = r.FsHor[2 * k];
        g.SectorHeight[k] = r.FsHor[2 * k + 1];
    }
    g.Overhang = r.Overh == 1;
    g.OverhangP = r.FsOP;
    g.OverhangA = r.FsOa;
    g.OverhangB1 = r.FsOb1;
    g.OverhangB2 = r.FsOb2;
    g.SideFins = r.Sidew == 1;
    g.Fin1P = r.FsSP1;
    g.Fin1A = r.FsSa1;
    g.Fin1A2 = r.FsSa11;
    g.Fin1B = r.FsSb1;
    g.Fin2P = r.FsSP2;
    g.Fin2A = r.FsSa2;
    g.Fin2A2 = r.FsSa22;
    g.Fin2B = r.FsSb2;
    return g;
}

template <class... Series> void Release(Series &...series) {
    (std::vector<Real>().swap(series), ...);
}

} // namespace

Real WindowRatedG(const S_Var_BT_trans &r) {
    const Real tau = r.TRN[0];
    const Real a1 = r.ABS1[0], a2 = r.ABS2[0], a3 = r.ABS3[0];
    const Real p1 = r.Rinv[0], p2 = r.Rinv[1], p3 = r.Rinv[2];
    const Real d1 = r.dGap[0] * Real(0.001), d2 = r.dGap[1] * Real(0.001);
    const Real l1 = r.lGap[0], l2 = r.lGap[1];
    if (r.nPane == 1 && p1 > 0)
        return tau + a1 * Real(7.7) * (1 / Real(32.7));
    if (r.nPane == 2 && p1 > 0 && p2 > 0 && l1 > 0 && d1 > 0) {
        const Real lambda = l1 / d1 + 1 / p1 + 1 / p2;
        return tau + ((a1 + a2) * Real(0.04) + a2 / lambda) / (1 / lambda + Real(0.17));
    }
    if (r.nPane == 3 && p1 > 0 && p2 > 0 && p3 > 0 && l1 > 0 && l2 > 0 && d1 > 0 && d2 > 0) {
        const Real lambda1 = l1 / d1 + 1 / p1 + Real(0.5) / p2;
        const Real lambda2 = l2 / d2 + Real(0.5) / p2 + 1 / p3;
        return tau + (a3 / lambda2 + (a2 + a3) / lambda1 + (a1 + a2 + a3) * Real(0.04)) /
                         (1 / lambda1 + Real(0.17) + 1 / lambda2);
    }
    return r.g;
}

void WindowShadingRules(S_Var_BT_trans &r) {
    // The projections' geometry holds for an upright window only. The rules act on the record
    // alone, here where every path's record is prepared: the inputs keep what was typed, and
    // the view factors and the hourly shading are both computed after them.
    if (r.DegSlope != 90)
        r.Horiz = r.Overh = r.Sidew = 0;
}

bool WindowRunsPanesOfItsOwn(const S_Var_BT_trans &r) {
    if (r.UserOptics == 1 || r.nPane < 1 || r.nPane > 2)
        return false;
    for (std::size_t i = static_cast<std::size_t>(r.nPane); i < 3; ++i)
        if (r.Rinv[i] > 0 || r.dGap[i - 1] > 0)
            return true;
    return false;
}

bool WindowRunsPanesOfItsOwn(const TBTWindow &w) {
    if (w.USER_OP == 1 || w.NPANE < 1 || w.NPANE > 2)
        return false;
    const auto given = [](const std::string &text) { return kv::ParseReal(text).value_or(0) > 0; };
    for (std::size_t i = static_cast<std::size_t>(w.NPANE); i < 3; ++i)
        if (given(w.RINV[i]) || given(w.D_GAP[i - 1]))
            return true;
    return false;
}

void WindowGlazingValues(S_Var_BT_trans &r) {
    r.Af = r.Area * r.Ff * Real(0.01);
    r.Ag = r.Area - r.Af;
    // The glazing is the one the window holds (its id, panes, U, g and optics, as the file and
    // the editor carry them); the position of its entry in the library list says nothing more.
    const Real films = WindowRsiRated + WindowRseRated;
    const Real p1 = r.Rinv[0], p2 = r.Rinv[1], p3 = r.Rinv[2];
    const Real d1 = r.dGap[0] * Real(0.001), d2 = r.dGap[1] * Real(0.001);
    if (r.UserOptics == 0 && r.FixU == 1) {
        Real denominator = 0, width = 0;
        bool applies = false;
        if (r.nPane == 2 && r.Ug > 0 && p1 > 0 && p2 > 0) {
            denominator = 1 / r.Ug - films - 1 / p1 - 1 / p2;
            width = d1;
            applies = true;
        } else if (r.nPane == 3 && r.Ug > 0 && p1 > 0 && p2 > 0 && p3 > 0) {
            denominator = 1 / r.Ug - films - 1 / p1 - 1 / p2 - 1 / p3;
            width = d1 + d2;
            applies = true;
        }
        if (applies) {
            if (denominator > 0) {
                r.lGap[0] = width / denominator;
                if (r.nPane == 3)
                    r.lGap[1] = r.lGap[0];
            } else {
                // The panes alone already resist more than the fixed U allows: no gas can give
                // it, so the entered conductivity stays.
                AddMessage(kv::MessageKindWarning,
                           "WARNING !\tWindow: " + r.Name + " U-value " + kv::FormatGeneral(r.Ug) +
                               " cannot be reached with its panes; the gas conductivity entered "
                               "is kept");
            }
        }
    }
    if (r.UserOptics == 1 || (r.FixU != 1 && WindowRunsPanesOfItsOwn(r))) {
        const Real l1 = r.lGap[0], l2 = r.lGap[1];
        if (r.nPane == 1 && p1 > 0) {
            r.Ug = 1 / (1 / p1 + films);
        } else if (r.nPane == 2 && p1 > 0 && p2 > 0 && l1 > 0) {
            r.Ug = 1 / (1 / p1 + films + d1 / l1 + 1 / p2);
        } else if (r.nPane == 3 && p1 > 0 && p2 > 0 && p3 > 0 && l1 > 0 && l2 > 0) {
            r.Ug = 1 / (1 / p1 + films + d1 / l1 + 1 / p2 + d2 / l2 + 1 / p3);
        }
        r.g = WindowRatedG(r);
    }
    r.Uf = std::min(r.Uf, WindowFrameUMax);
    r.Rf = r.Uf > 0 ? 1 / r.Uf - 1 / Real(7.7) - Real(0.04) : 0;
}

void WindowHourlyShadingInputs(S_Var_BT_trans &r, const WindowPrepContext &c) {
    // The findings of this reading of the file: a run reads it again at its START.
    r.ExtFileOk = 1;
    r.ExtRangeFinding.clear();
    if (r.FixAi == 1 && r.DegAi > 90)
        r.DegAi = 90;
    if (r.FixAi == 1) {
        r.ai_h.assign(HoursPerYear, static_cast<Real>(r.DegAi));
    } else {
        const S_Var_BT_trans *same = nullptr;
        if (c.Prepared)
            for (const S_Var_BT_trans *p : *c.Prepared)
                if (p != &r && p->FixAi != 1 && p->DegOrient == r.DegOrient &&
                    p->DegSlope == r.DegSlope && p->ai_h.size() == HoursPerYear &&
                    p->AnglesFirst == c.HoursFirst && p->AnglesEnd == c.HoursEnd) {
                    same = p;
                    break;
                }
        if (same)
            r.ai_h = same->ai_h;
        else
            YearIncidenceAngles(r.DegOrient, r.DegSlope, c.RefMeridian, c.Latitude, c.Longitude,
                                c.HoursFirst, c.HoursEnd, r.ai_h);
    }
    r.AnglesFirst = r.FixAi == 1 ? 0 : c.HoursFirst;
    r.AnglesEnd = r.FixAi == 1 ? HoursPerYear : c.HoursEnd;
    // Without a schedule or a file the blind's factor and reflection are the same in every hour.
    const bool constant = r.ChoFS != 2 && r.ChoFS != 3;
    const Real fe = r.ChoFS == 0 ? r.FeConst : Real(0);
    const Real re = r.ChoFS == 0 && r.FeConst > 0 ? r.ReConst : Real(0);
    if (c.ZeroSeriesEmpty && constant && fe == 0 && re == 0) {
        Release(r.Fe_h, r.Re_h);
    } else {
        r.Fe_h.assign(HoursPerYear, fe);
        r.Re_h.assign(HoursPerYear, re);
    }
    if (c.ZeroSeriesEmpty)
        Release(r.Ug_h);
    else
        r.Ug_h.assign(HoursPerYear, 0);
    if (r.ChoFS == 2) {
        for (std::size_t n = 0; n < r.TTrows.size(); ++n) {
            const S_TTwin_NumData &row = r.TTrows[n];
            TScheduleNumLine line;
            line.HourFrom = row.HourFrom;
            line.HourTo = row.HourTo;
            line.DayFrom = row.DayFrom;
            line.DayTo = row.DayTo;
            line.WeekFrom = row.WeekFrom;
            line.WeekTo = row.WeekTo;
            for (int h = 0; h < HoursPerYear; ++h) {
                const Real f = line.Covers(h) ? 1 : 0;
                r.Fe_h[h] = std::min<Real>(r.Fe_h[h] + row.Fe * f, 1);
                if (r.ai_h[h] > 90)
                    r.Fe_h[h] = 0;
                if (r.Fe_h[h] > 0)
                    r.Re_h[h] += row.Re * f;
            }
        }
        if (c.DaylightSaving && !r.TTrows.empty()) {
            kv::ShiftForDaylightSaving(r.Fe_h);
            kv::ShiftForDaylightSaving(r.Re_h);
        }
    }
    if (r.ChoFS == 3 && c.ExtFileLoaded) {
        if (r.ColFile < 0 || r.ColFile >= c.ExtColumnCount || r.ColFileRe < 0 ||
            r.ColFileRe >= c.ExtColumnCount) {
            if (c.Quiet)
                return;
            kv::CurrentUi().MessageBox("ERROR",
                                       "SHADING: Input-error external file: No valid column "
                                       "selected!",
                                       kv::MsgIcon::Error, kv::MsgButtons::Ok);
            return;
        }
        WindowShadingFromFile(r, c.ExtFile);
    }
}

void WindowShadingFromFile(S_Var_BT_trans &r, const std::filesystem::path &file) {
    r.Fe_h.assign(HoursPerYear, 0);
    r.Re_h.assign(HoursPerYear, 0);
    // A file the Load refuses gives no hour a value; the check names it.
    const kv::ExtTable table = kv::ReadExtTable(file);
    const kv::ExtDataPlace place(file, table.FirstDataLine());
    for (std::size_t h = 0; h < table.Hours(); ++h) {
        const std::span<const Real> row = table.Row(h);
        const long long dataLine = static_cast<long long>(h);
        const auto fe = kv::ReadExtValue(row, place, dataLine, r.ColFile,
                                         kv::ExtRange::ShadingFactor, r.ExtRangeFinding);
        if (!fe) {
            r.ExtFileOk = 0;
            continue;
        }
        r.Fe_h[h] = std::clamp<Real>(*fe, 0, 1);
        if (r.Fe_h[h] > 0) {
            const auto re = kv::ReadExtValue(row, place, dataLine, r.ColFileRe,
                                             kv::ExtRange::ShadingResistance, r.ExtRangeFinding);
            if (!re) {
                r.Fe_h[h] = 0;
                r.ExtFileOk = 0;
                continue;
            }
            r.Re_h[h] = *re;
        }
    }
}

namespace {

void WindowHourlyProjection(S_Var_BT_trans &r, const WindowPrepContext &c) {
    const kv::ProjectionGeometry g = GeometryOf(r);
    if (!g.Horizon && !g.Overhang && !g.SideFins) {
        // Nothing shades the window in any hour.
        if (c.ZeroSeriesEmpty)
            Release(r.Fpro_h);
        else
            r.Fpro_h.assign(HoursPerYear + 1, 0);
        return;
    }
    r.Fpro_h.assign(HoursPerYear + 1, 0);
    kv::HourlyProjectionShading(g, {c.Latitude, c.Longitude, c.RefMeridian}, r.Fpro_h);
}

void WindowHourlyHce(S_Var_BT_trans &r, const WindowPrepContext &c) {
    HourlyOutsideFilm(r.hce_h, r.hceFixed == 1, r.hce, c.Climate);
}

void WindowViewFactors(S_Var_BT_trans &r) {
    const kv::ProjectionGeometry g = GeometryOf(r);
    r.FhDif = kv::HorizonSkyFactor(g);
    const kv::ProjectionViewFactors v = kv::ProjectionViewFactorsOf(g, r.FhDif);
    r.VFo = v.Overhang;
    r.VFs1 = v.Fin1;
    r.VFs1Sky = v.Fin1Upper;
    r.VFs1Gnd = v.Fin1Lower;
    r.VFs2 = v.Fin2;
    r.VFs2Sky = v.Fin2Upper;
    r.VFs2Gnd = v.Fin2Lower;
    r.VFsky = v.Sky;
    r.VFgnd = v.Ground;
}

} // namespace

void WindowProjectionShading(S_Var_BT_trans &r, const WindowPrepContext &c) {
    // A record converted again after an OK reaches here without the full preparation: the rule
    // holds on every path that computes the projections' shading.
    WindowShadingRules(r);
    WindowHourlyProjection(r, c);
    WindowViewFactors(r);
}

void WindowHourlyTables(S_Var_BT_trans &r, const WindowPrepContext &c) {
    WindowShadingRules(r);
    WindowHourlyHce(r, c);
    WindowHourlyShadingInputs(r, c);
    WindowHourlyProjection(r, c);
}

void PrepareWindowRecord(S_Var_BT_trans &r, const WindowPrepContext &c) {
    r.ExtFileOk = 1;
    r.ExtRangeFinding.clear();
    r.ClearResults();
    r.ShadeOnStart = r.ShadeOnEnd = 0;
    r.Tnode.fill(c.StartTemperature);
    r.TsiStart = r.TsiEnd = r.TseStart = r.TseEnd = c.StartTemperature;
    WindowShadingRules(r);
    // The sun screen after DIN 4108-2 switches at the threshold of the zone's type and the
    // window's orientation, in and out; without a type it is the plain irradiation control.
    if (r.ChoFS == 4) {
        const std::string value = SunscreenThreshold(c.ZoneType, r.DegOrient);
        if (value.empty())
            r.ChoFS = 1;
        else
            r.Imax = r.Imin = *kv::ParseReal(value);
    }
    WindowGlazingValues(r);
    if (r.FixAi == 1 && r.DegAi > 90)
        r.DegAi = 90;
    WindowViewFactors(r);
    if (c.HourlyTables) {
        WindowHourlyTables(r, c);
        return;
    }
    // The external file's columns are checked (and their fault said) by reading them, which
    // the refresh does for the check even though it keeps no hourly inputs.
    if (r.ChoFS == 3)
        WindowHourlyShadingInputs(r, c);
    Release(r.hce_h, r.Fe_h, r.Re_h, r.ai_h, r.Fpro_h);
}

WindowPrepContext WindowContextOf(TVariantData &variant, kv::TreeNode *node) {
    const S_Variant_Data &v = variant.VarData;
    WindowPrepContext c;
    c.Latitude = v.Latitude;
    c.Longitude = v.Longitude;
    c.RefMeridian = v.RefMeridian;
    c.Climate = &v.Climate.Values();
    if (TData_Zone *zone = FindZoneOfNode(node)) {
        c.StartTemperature = zone->ZoneData.T_INIT;
        c.ZoneType = zone->ZONE_TYPE;
    }
    c.DaylightSaving = variant.CHKSZ == 1;
    c.ExtFileLoaded = v.ExtFileInUse == 1;
    c.ExtColumnCount = v.ExtColumnCount;
    c.ExtFile = std::filesystem::path(variant.EXT_FILE);
    return c;
}

void CalculateBTWindow(S_Var_BT_trans &record, TVariantData &variant, int, kv::TreeNode *node,
                       bool hourlyTables) {
    variant.VarData.ResultsValid = 0;
    WindowPrepContext c = WindowContextOf(variant, node);
    c.HourlyTables = hourlyTables;
    PrepareWindowRecord(record, c);
}

void EnsureWindowHourlyTables(S_Var_BT_trans &record, TVariantData &variant, kv::TreeNode *node) {
    // The film and the angle of every hour are held whenever the inputs were prepared (a run
    // keeps blind and shading series of zeros as none).
    const bool prepared = record.hce_h.size() == HoursPerYear && record.ai_h.size() == HoursPerYear;
    if (prepared && record.AnglesFirst == 0 && record.AnglesEnd == HoursPerYear)
        return;
    WindowPrepContext c = WindowContextOf(variant, node);
    c.Quiet = true;
    // A run's inputs hold the angles of its own hours only; the hourly U-value it left beside
    // them is its result, not an input to prepare again.
    std::vector<Real> runU;
    if (prepared)
        runU = std::move(record.Ug_h);
    WindowHourlyTables(record, c);
    if (prepared)
        record.Ug_h = std::move(runU);
}
