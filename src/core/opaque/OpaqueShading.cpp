// Hourly shading and view factors of an external opaque element.
#include <algorithm>
#include <cmath>

#include "core/base/DegreeTrig.h"
#include "core/engine/Shading.h"
#include "core/engine/Solar.h"
#include "core/engine/ViewFactor.h"
#include "core/opaque/OpaquePreparation.h"

namespace {

constexpr Real Pi = kv::PiReal;

Real Clip01(Real v) { return std::clamp(v, Real(0), Real(1)); }

// The first sector's start angle [deg] for the element's azimuth: sectors of 22.5 deg run from
// the facade's left edge in the morning and from its right edge in the afternoon.
int SectorStart(int azimuth, Real trueSolarTime) {
    if (azimuth >= 90 && azimuth <= 270)
        return azimuth - 90;
    if (trueSolarTime <= 12)
        return azimuth < 90 ? azimuth - 90 : 270 - azimuth;
    return azimuth < 90 ? azimuth + 270 : 540 - azimuth;
}

Real HorizonFraction(const S_Var_BT_opak &rec, const OpakSunPosition &sun) {
    Real delta = std::fabs(static_cast<Real>(rec.Azimuth) - sun.AzimuthEnd);
    if (delta > 180)
        delta = 360 - delta;
    const int start = SectorStart(rec.Azimuth, sun.TrueSolarTime);
    S_OpakHorizonSector chosen{};
    for (int k = 0; k < 8; ++k)
        if (delta < 90 && sun.AzimuthEnd > Real(22.5) * k + start)
            chosen = rec.HorizonSectors[static_cast<std::size_t>(k)];
    // The shadow's top on the facade above the element's foot, as a share of its height.
    const Real shadedHeight = (chosen.Height - rec.GroundDistance) -
                              std::tan(sun.AltitudeEnd * Pi / 180) * chosen.Distance;
    return rec.Height > 0 ? Clip01(shadedHeight / rec.Height) : 0;
}

} // namespace

Real OpakHorizonSkyFactor(const S_Var_BT_opak &rec) {
    if (rec.Horizon != 1 || rec.HorizonDirectOnly != 0)
        return 1;
    Real sky = 0;
    for (const S_OpakHorizonSector &sector : rec.HorizonSectors) {
        const Real gamma = sector.Height > 0 && sector.Distance > 0
                               ? std::atan(sector.Distance / sector.Height)
                               : Pi * Real(0.5);
        sky += Pi * Real(22.5) / 180 * (1 - std::cos(2 * Pi - gamma));
    }
    return sky / Pi;
}

Real OpakShadingForSun(S_Var_BT_opak &rec, const OpakSunPosition &sun) {
    rec.Fh = rec.Fo = rec.Fs = 0;
    const Real facade = rec.Width * rec.Height;
    if (rec.Horizon == 1)
        rec.Fh = HorizonFraction(rec, sun);
    if (rec.Overhang == 1) {
        Real b1 = rec.OverhangB1, b2 = rec.OverhangB2;
        if (rec.Azimuth < 90 && sun.AzimuthMean > 180)
            b1 = b2;
        if (rec.Azimuth > 270 && sun.AzimuthMean < 180)
            b2 = b1;
        const Real area =
            OverhangShading(b2, b1, rec.OverhangA, rec.Width, rec.Height, rec.OverhangP,
                            static_cast<Real>(rec.Azimuth), sun.AzimuthMean, sun.AltitudeMean);
        if (facade > 0)
            rec.Fo = Clip01(area / facade);
    }
    if (rec.SideFins == 1) {
        Real p1 = rec.Fin1P, a1 = rec.Fin1A, b1 = rec.Fin1B;
        Real p2 = rec.Fin2P, a2 = rec.Fin2A, b2 = rec.Fin2B;
        if (rec.Azimuth < 90 && sun.AzimuthMean > 180)
            p1 = p2, a1 = a2, b1 = b2;
        if (rec.Azimuth > 270 && sun.AzimuthMean < 180)
            p2 = p1, a2 = a1, b2 = b1;
        const Real area =
            SideFinShading(b2, b1, a2, a1, rec.Width, rec.Height, p2, p1,
                           static_cast<Real>(rec.Azimuth), sun.AzimuthMean, sun.AltitudeMean);
        if (facade > 0)
            rec.Fs = Clip01(area / facade);
    }
    return Clip01(rec.Fh + rec.Fo + rec.Fs);
}

void OpakHourlyShading(S_Var_BT_opak &rec, const OpakPrepContext &ctx) {
    rec.ShadingFactor.assign(HoursPerYear, 0);
    rec.FSkyHorizon = OpakHorizonSkyFactor(rec);
    const kv::SolarSite site{ctx.Latitude, ctx.Longitude, ctx.RefMeridian};
    // Entry m holds the hour from the end of hour m to the end of hour m + 1; the hour counter
    // 8760 has no entry in the year's array (a read of it takes entry 8759).
    for (int m = 1; m < HoursPerYear; ++m) {
        // One sun per hour: its start and end instants give every angle the shading reads.
        const kv::SunHour h = kv::ComputeSunHour(m, static_cast<Real>(60 * (m % 24)), site);
        OpakSunPosition sun;
        sun.TrueSolarTime = h.start.trueSolarTime;
        sun.AzimuthEnd = h.end.azimuth;
        sun.AltitudeEnd = h.end.altitude;
        sun.AzimuthMean = (h.start.azimuth + sun.AzimuthEnd) * Real(0.5);
        sun.AltitudeMean = (h.start.altitude + sun.AltitudeEnd) * Real(0.5);
        rec.ShadingFactor[static_cast<std::size_t>(m)] = OpakShadingForSun(rec, sun);
    }
}

void OpakViewFactors(S_Var_BT_opak &rec) {
    S_OpakViewFactors &v = rec.ViewFactors;
    v = S_OpakViewFactors{};
    if (rec.Overhang == 1 && rec.OverhangP > 0)
        v.VfOverhang = ViewFactorPerpendicularCommonEdge(
                           0, rec.OverhangP, rec.Height + rec.OverhangA, rec.OverhangA, rec.Width) +
                       ViewFactorPerpendicularOffset(rec.OverhangB1, rec.OverhangA, rec.OverhangP,
                                                     rec.Width, rec.Height) +
                       ViewFactorPerpendicularOffset(rec.OverhangB2, rec.OverhangA, rec.OverhangP,
                                                     rec.Width, rec.Height);
    if (rec.SideFins == 1 && rec.Fin1P > 0) {
        v.VfFin1 = ViewFactorPerpendicularCommonEdge(0, rec.Fin1P, rec.Width + rec.Fin1B, rec.Fin1B,
                                                     rec.Height);
        v.VfFin1Upper =
            ViewFactorPerpendicularOffset(rec.Fin1A, rec.Fin1B, rec.Fin1P, rec.Height, rec.Width);
        v.VfFin1Lower =
            ViewFactorPerpendicularOffset(rec.Fin1A2, rec.Fin1B, rec.Fin1P, rec.Height, rec.Width);
    }
    if (rec.SideFins == 1 && rec.Fin2P > 0) {
        v.VfFin2 = ViewFactorPerpendicularCommonEdge(0, rec.Fin2P, rec.Width + rec.Fin2B, rec.Fin2B,
                                                     rec.Height);
        v.VfFin2Upper =
            ViewFactorPerpendicularOffset(rec.Fin2A, rec.Fin2B, rec.Fin2P, rec.Height, rec.Width);
        v.VfFin2Lower =
            ViewFactorPerpendicularOffset(rec.Fin2A2, rec.Fin2B, rec.Fin2P, rec.Height, rec.Width);
    }
    v.VfSky = (Real(0.5) - v.VfOverhang - Real(0.5) * v.VfFin1 - v.VfFin1Upper -
               Real(0.5) * v.VfFin2 - v.VfFin2Upper) *
              rec.FSkyHorizon;
    v.VfGround =
        (Real(0.5) - Real(0.5) * v.VfFin1 - v.VfFin1Lower - Real(0.5) * v.VfFin2 - v.VfFin2Lower) *
        rec.FSkyHorizon;
}
