// Hourly shading and view factors of an external opaque element, through the projection
// shading shared with the windows.
#include "core/engine/ProjectionShading.h"
#include "core/opaque/OpaquePreparation.h"

namespace {

kv::ProjectionGeometry GeometryOf(const S_Var_BT_opak &rec) {
    kv::ProjectionGeometry g;
    g.Azimuth = rec.Azimuth;
    g.Width = rec.Width;
    g.Height = rec.Height;
    g.Horizon = rec.Horizon == 1;
    g.HorizonDirectOnly = rec.HorizonDirectOnly != 0;
    g.GroundDistance = rec.GroundDistance;
    for (std::size_t k = 0; k < 8; ++k) {
        g.SectorDistance[k] = rec.HorizonSectors[k].Distance;
        g.SectorHeight[k] = rec.HorizonSectors[k].Height;
    }
    g.Overhang = rec.Overhang == 1;
    g.OverhangP = rec.OverhangP;
    g.OverhangA = rec.OverhangA;
    g.OverhangB1 = rec.OverhangB1;
    g.OverhangB2 = rec.OverhangB2;
    g.SideFins = rec.SideFins == 1;
    g.Fin1P = rec.Fin1P;
    g.Fin1A = rec.Fin1A;
    g.Fin1A2 = rec.Fin1A2;
    g.Fin1B = rec.Fin1B;
    g.Fin2P = rec.Fin2P;
    g.Fin2A = rec.Fin2A;
    g.Fin2A2 = rec.Fin2A2;
    g.Fin2B = rec.Fin2B;
    return g;
}

} // namespace

Real OpakHorizonSkyFactor(const S_Var_BT_opak &rec) {
    return kv::HorizonSkyFactor(GeometryOf(rec));
}

Real OpakShadingForSun(S_Var_BT_opak &rec, const OpakSunPosition &sun) {
    const kv::ProjectionSun s{sun.TrueSolarTime, sun.AzimuthEnd, sun.AltitudeEnd, sun.AzimuthMean,
                              sun.AltitudeMean};
    const kv::ProjectionFractions f = kv::ProjectionShadingForSun(GeometryOf(rec), s);
    rec.Fh = f.Horizon;
    rec.Fo = f.Overhang;
    rec.Fs = f.Fins;
    return f.Total;
}

void OpakHourlyShading(S_Var_BT_opak &rec, const OpakPrepContext &ctx) {
    const kv::ProjectionGeometry g = GeometryOf(rec);
    rec.FSkyHorizon = kv::HorizonSkyFactor(g);
    if (!g.Horizon && !g.Overhang && !g.SideFins) {
        // Nothing shades the element in any hour.
        if (ctx.ZeroSeriesEmpty)
            std::vector<Real>().swap(rec.ShadingFactor);
        else
            rec.ShadingFactor.assign(HoursPerYear, 0);
        return;
    }
    rec.ShadingFactor.assign(HoursPerYear, 0);
    // Entry m holds the hour from the end of hour m to the end of hour m + 1; the hour counter
    // 8760 has no entry in the year's array (a read of it takes entry 8759).
    kv::HourlyProjectionShading(g, {ctx.Latitude, ctx.Longitude, ctx.RefMeridian},
                                rec.ShadingFactor);
}

void OpakViewFactors(S_Var_BT_opak &rec) {
    const kv::ProjectionViewFactors p =
        kv::ProjectionViewFactorsOf(GeometryOf(rec), rec.FSkyHorizon, rec.FSky);
    S_OpakViewFactors &v = rec.ViewFactors;
    v.VfOverhang = p.Overhang;
    v.VfFin1 = p.Fin1;
    v.VfFin1Upper = p.Fin1Upper;
    v.VfFin1Lower = p.Fin1Lower;
    v.VfFin2 = p.Fin2;
    v.VfFin2Upper = p.Fin2Upper;
    v.VfFin2Lower = p.Fin2Lower;
    v.VfSky = p.Sky;
    v.VfGround = p.Ground;
}
