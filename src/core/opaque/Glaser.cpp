#include "core/opaque/Glaser.h"

#include <cmath>
#include <limits>

void ApplyGlaserStandardClimate(GlaserInput &input, int construction) {
    input.GlTt = 2160.0L;
    input.GlTi = 20.0L;
    input.GlTa = -5.0L;
    input.GlPhiI = 50.0L;
    input.GlPhiA = 80.0L;
    input.GlVt = 2160.0L;
    input.GlHsi = 4.0L;
    input.GlHse = 25.0L;
    input.GlVT = construction == 0 ? 14.94L : 17.495L;
    input.GlVPhi = construction == 0 ? 70.6L : 60.0L;
}

std::array<Real, GlaserQuantities::Count> GlaserQuantities::Values() const {
    std::array<Real, Count> v{};
    v[0] = GlQ;
    v[1] = GlTsi;
    v[3] = GlDTsi;
    v[4] = GlDTse;
    v[5] = GlG1;
    v[6] = GlGe;
    v[7] = GlG12;
    v[8] = GlPsTi;
    v[9] = GlPsTa;
    v[10] = GlPsSi;
    v[12] = GlPi;
    v[13] = GlPe;
    v[14] = GlSd1;
    v[15] = GlSdOut;
    v[16] = GlSd2;
    v[17] = GlPc1;
    v[18] = GlPc2;
    v[19] = GlSdTotal;
    v[20] = GlTV;
    v[21] = GlVTo;
    v[22] = GlEv1;
    v[23] = GlEv2;
    v[24] = GlEv12;
    v[25] = v[26] = v[27] = GlPsV;
    v[29] = GlPiV;
    v[30] = GlPeV;
    v[31] = GlSdV1;
    v[32] = GlSdVOut;
    v[33] = GlSdV12;
    v[34] = GlPV1;
    v[35] = GlPV2;
    v[36] = GlPcV;
    v[37] = GlSdVTotal;
    v[38] = GlMc1;
    v[39] = GlMc2;
    v[40] = GlMev1;
    v[41] = GlMev2;
    v[42] = GlTev1;
    v[43] = GlTev2;
    return v;
}

Real GlaserSaturationPressure(Real theta) {
    // The power is taken in double precision and the factors are double constants, so that
    // the pressures match the published tables of the method to the pascal.
    if (theta > 0) {
        const double base = static_cast<double>(1.098L + theta * 0.01L);
        return static_cast<Real>(288.68 * std::pow(base, 8.02));
    }
    const double base = static_cast<double>(1.486L + theta * 0.01L);
    return static_cast<Real>(4.689 * std::pow(base, 12.3));
}

namespace {

// Hours a plane needs to dry; a plane that receives no outward flux never dries within the
// period, which the mass rules then treat like a period shorter than the drying time.
Real DryingHours(Real mass, Real flux) {
    return flux > 0 ? mass / flux : std::numeric_limits<Real>::infinity();
}

} // namespace

GlaserResult CheckGlaser(const GlaserInput &in) {
    const Real N = GlaserDiffusionConstant;
    GlaserResult r;
    GlaserQuantities &g = r.Values;
    const int L = static_cast<int>(in.Layers.size());
    r.Layers.assign(in.Layers.size(), GlaserLayerResult{});

    // 1. Blocking checks; a later finding overwrites an earlier code.
    bool blocked = false;
    if (!(in.AreaTotal > 0)) {
        blocked = true;
        r.GlaserCode = GlaserNoArea;
    }
    if (in.GlTa > in.GlTi) {
        blocked = true;
        r.GlaserCode = GlaserOutsideWarmer;
    }
    if (in.GlTt + in.GlVt > 8760) {
        blocked = true;
        r.GlaserCode = GlaserPeriodsTooLong;
    }

    // 2. The check needs a defined heat flow: positive film coefficients and conductivities
    // (the check would otherwise divide by zero and carry NaN into every pressure).
    bool conductive = in.GlHsi > 0 && in.GlHse > 0;
    for (const GlaserLayer &layer : in.Layers)
        if (!(layer.Lambda > 0))
            conductive = false;
    const bool runs = L > 0 && L <= GlaserMaxLayers && in.UValue > 0 && !blocked &&
                      in.SectionArea > 0 && conductive;
    if (!runs) {
        r.GlaserOk = 0;
        // An empty checked section beside a non-empty element must not end as "no finding":
        // it reads as the element's missing area.
        if (!blocked && !(in.SectionArea > 0))
            r.GlaserCode = GlaserNoArea;
        // 8. Final codes.
        if (L > GlaserMaxLayers)
            r.GlaserCode = GlaserTooManyLayers;
        if (!(in.UValue > 0) || !conductive)
            r.GlaserCode = GlaserNoUValue;
        return r;
    }
    r.Calculated = true;
    r.GlaserOk = 1;

    // 3. Dew-period boundary values.
    for (int j = 0; j < L; ++j) {
        r.Layers[j].RLayer = in.Layers[j].Thickness / in.Layers[j].Lambda;
        r.RLayersGlaser += r.Layers[j].RLayer;
    }
    const Real rTotal = r.RLayersGlaser + 1 / in.GlHsi + 1 / in.GlHse;
    if (rTotal > 0)
        r.UGlaser = 1 / rTotal;
    g.GlQ = r.UGlaser * (in.GlTi - in.GlTa);
    g.GlDTsi = g.GlQ / in.GlHsi;
    g.GlTsi = in.GlTi - g.GlDTsi;
    g.GlTV = in.GlVT;
    g.GlPsSi = GlaserSaturationPressure(g.GlTsi);
    g.GlDTse = g.GlQ / in.GlHse;
    g.GlVTo = in.GlVTo;
    g.GlPsTi = GlaserSaturationPressure(in.GlTi);
    g.GlPsTa = GlaserSaturationPressure(in.GlTa);
    g.GlPsV = GlaserSaturationPressure(in.GlVT);

    g.GlPi = 0.01L * in.GlPhiI * g.GlPsTi;
    g.GlPiV = 0.01L * in.GlVPhi * g.GlPsV;
    g.GlPe = 0.01L * in.GlPhiA * g.GlPsTa;
    g.GlPeV = 0.01L * in.GlVPhi * g.GlPsV;

    if (g.GlPsSi < g.GlPi) {
        r.GlaserCode = GlaserInsideCondensationDew;
        r.GlaserOk = 0;
    }
    if (g.GlPsV < g.GlPiV) {
        r.GlaserCode = GlaserInsideCondensationEvap;
        r.GlaserOk = 0;
    }

    for (int j = 0; j < L; ++j) {
        const GlaserLayer &layer = in.Layers[j];
        g.GlSdTotal += layer.MuMin * layer.Thickness;
        g.GlSdVTotal += layer.MuMax * layer.Thickness;
        r.Layers[j].MassPerArea = layer.Density * layer.Thickness;
    }

    // 4. Dew period: pressure line P(s) = p0 - slope * s and condensation planes. A section
    // without diffusion resistance keeps the inside pressure (no line can be drawn).
    Real slope = g.GlSdTotal > 0 ? (g.GlPi - g.GlPe) / g.GlSdTotal : 0;
    Real p0 = g.GlPi;
    Real s = 0;
    g.GlPcV = g.GlPsV;
    for (int j = 0; j < L; ++j) {
        const GlaserLayer &layer = in.Layers[j];
        GlaserLayerResult &out = r.Layers[j];
        out.SdMin = layer.Thickness * layer.MuMin;
        out.SdMax = layer.Thickness * layer.MuMax;
        s += out.SdMin;
        out.DeltaT = out.RLayer * g.GlQ;
        out.TOut = (j == 0 ? g.GlTsi : r.Layers[j - 1].TOut) - out.DeltaT;
        out.TOutEvap = out.TEvapDrop + (j == 0 ? g.GlTV : r.Layers[j - 1].TOutEvap);
        out.PsOut = GlaserSaturationPressure(out.TOut);
        out.POut = p0 - slope * s;
        out.PsOutEvap = GlaserSaturationPressure(out.TOutEvap);

        if (out.POut >= out.PsOut) {
            out.DewPlane = 1;
            ++r.DewPlaneCount;
            out.POut = out.PsOut;
            if (g.GlSdTotal - s > 0) {
                slope = (out.POut - g.GlPe) / (g.GlSdTotal - s);
                p0 = out.POut + slope * s;
            }
            if (r.DewPlaneCount == 1) {
                g.GlSd1 = s;
                g.GlSdOut = g.GlSdTotal - s;
                g.GlPc1 = out.PsOut;
                if (g.GlSd1 > 0 && g.GlSdOut > 0) {
                    g.GlG1 = (g.GlPi - g.GlPc1) / (N * g.GlSd1);
                    g.GlGe = (g.GlPc1 - g.GlPe) / (N * g.GlSdOut);
                }
                g.GlMc1 = (g.GlG1 - g.GlGe) * in.GlTt;
            } else if (r.DewPlaneCount == 2) {
                g.GlSd2 = s;
                g.GlSdOut = g.GlSdTotal - s;
                g.GlPc2 = out.PsOut;
                out.POutEvap = g.GlPc2;
                if (g.GlSd2 - g.GlSd1 > 0 && g.GlSdOut > 0) {
                    g.GlG12 = (g.GlPc1 - g.GlPc2) / ((g.GlSd2 - g.GlSd1) * N);
                    g.GlGe = (out.PsOut - g.GlPe) / (N * g.GlSdOut);
                }
                g.GlMc1 = (g.GlG1 - g.GlG12) * in.GlTt;
                g.GlMc2 = (g.GlG12 - g.GlGe) * in.GlTt;
            }
            if (r.DewPlaneCount > 2) {
                r.GlaserOk = 0;
                r.GlaserCode = GlaserTooManyDewPlanes;
            }
        }

        // Whole pascals, so that the outside air at saturation does not trip the check on the
        // last digits of the two formulas.
        if (std::ceil(g.GlPe) > std::ceil(out.PsOut)) {
            r.GlaserOk = 0;
            r.GlaserCode = GlaserOutsideCondensationDew;
        }
        if (std::ceil(g.GlPeV) > std::ceil(out.PsOutEvap)) {
            r.GlaserOk = 0;
            r.GlaserCode = GlaserOutsideCondensationEvap;
        }
    }

    // 5. Evaporation period: every condensation plane but the outermost boundary dries out.
    if (r.DewPlaneCount > 0) {
        s = 0;
        g.GlPV1 = g.GlPV2 = g.GlPiV;
        for (int j = 0; j < L; ++j) {
            GlaserLayerResult &out = r.Layers[j];
            s += out.SdMax;
            if (out.DewPlane == 1)
                out.POutEvap = g.GlPsV;
            if (out.PsOutEvap > out.POutEvap || j == L - 1) {
                out.POutEvap = g.GlPeV;
                continue;
            }
            ++r.EvapPlaneCount;
            out.POutEvap = out.PsOutEvap;
            if (r.EvapPlaneCount == 1) {
                g.GlPV1 = out.PsOutEvap;
                g.GlPV2 = g.GlPV1;
                g.GlSdV1 = s;
                g.GlSdVOut = g.GlSdVTotal - s;
                if (g.GlSdV1 > 0 && g.GlSdVOut > 0) {
                    g.GlEv1 = (g.GlPV1 - g.GlPiV) / (N * g.GlSdV1);
                    g.GlEv2 = (g.GlPV1 - g.GlPeV) / (N * g.GlSdVOut);
                }
            } else if (r.EvapPlaneCount == 2) {
                g.GlPV2 = out.PsOutEvap;
                g.GlSdV12 = s - g.GlSdV1;
                g.GlSdVOut = g.GlSdVTotal - s;
                // Planes at two neighbouring boundaries are one condensation zone: it dries
                // from its middle.
                if (out.DewPlane == r.Layers[j - 1].DewPlane) {
                    r.PlanesMerged = 1;
                    g.GlSdV1 = g.GlSdV1 + 0.5L * g.GlSdV12;
                    g.GlSdVOut = g.GlSdVTotal - g.GlSdV1;
                }
                if (g.GlSdV1 > 0 && g.GlSdVOut > 0) {
                    g.GlEv1 = (g.GlPV2 - g.GlPiV) / (N * g.GlSdV1);
                    // Two planes with no resistance between them exchange nothing.
                    g.GlEv12 = g.GlSdV12 > 0 ? (g.GlPV2 - g.GlPeV) / (N * g.GlSdV12) : 0;
                    g.GlEv2 = (g.GlPV2 - g.GlPeV) / (N * g.GlSdVOut);
                }
            }
            if (r.EvapPlaneCount > 2) {
                r.GlaserOk = 0;
                r.GlaserCode = GlaserTooManyEvapPlanes;
            }
        }
    }

    // 6. Evaporated masses.
    if (r.EvapPlaneCount == 1) {
        g.GlMev1 = (g.GlEv1 + g.GlEv2) * in.GlVt;
    } else if (r.EvapPlaneCount == 2) {
        g.GlTev1 = DryingHours(g.GlMc1, g.GlEv1);
        g.GlTev2 = DryingHours(g.GlMc2, g.GlEv2);
        if (in.GlVt > g.GlTev1 && in.GlVt > g.GlTev2) {
            if (g.GlTev2 > g.GlTev1) {
                g.GlMev1 = g.GlEv1 * g.GlTev1;
                g.GlMev2 = (g.GlEv2 + g.GlEv12) * (in.GlVt - g.GlTev1) + g.GlEv2 * g.GlTev1;
            } else if (g.GlTev1 > g.GlTev2) {
                g.GlMev1 = (g.GlEv1 + g.GlEv12) * (in.GlVt - g.GlTev2) + g.GlEv1 * g.GlTev2;
                g.GlMev2 = g.GlEv2 * g.GlTev2;
            }
        } else {
            g.GlMev1 = g.GlEv1 * in.GlVt;
            g.GlMev2 = g.GlEv2 * in.GlVt;
        }
    }

    // 7. Moisture gain of the layers. Two neighbouring planes are one condensation zone whose
    // condensate is the sum of both ranges; taken one by one, the first range can even come out
    // negative while the second exceeds the total.
    const Real mc = r.PlanesMerged ? g.GlMc1 + g.GlMc2 : (g.GlMc1 > g.GlMc2 ? g.GlMc1 : g.GlMc2);
    for (GlaserLayerResult &out : r.Layers)
        if (out.MassPerArea > 0)
            out.MoistureGain = mc * 100 / out.MassPerArea;
    return r;
}
