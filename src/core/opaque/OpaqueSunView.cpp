/*
 * Computes what the editor's sun view draws for one day and minute: sun position, shading
 * fractions, shadow outlines on the face and the horizon profile. Sunrise and sunset come first,
 * because they limit the chosen minute; the sun's position at that minute then drives the rest.
 * Shadow outlines are in drawing units, with y growing downwards from the top of the face. Helpers
 * beside it label the horizon sectors and limit negative projection distances.
 */
#include "core/opaque/OpaqueSunView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/base/Numbers.h"
#include "core/engine/Solar.h"

namespace kv {

namespace {

constexpr Real Pi = 3.14159265358979323846L;
Real Rad(Real deg) { return deg * Pi / 180; }

// Minutes are padded to two digits: 65 gives "1:05", and the end of the day, 1440, gives "24:00".
std::string ClockText(int minute) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", minute / 60, minute % 60);
    return buf;
}

} // namespace

// Tries 1 to 15 significant digits and stops at the first text that reads back as the same double:
// 0.75 stops at two digits. If none does, the 15-digit text is returned.
std::string ShortestDecimal(Real value) {
    char buf[64];
    for (int p = 1; p <= 15; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(value));
        if (std::strtod(buf, nullptr) == static_cast<double>(value))
            break;
    }
    return buf;
}

// Returns a correction for each negative distance whose size exceeds its bound; the input itself
// is not changed. With H = 1.5 and a1 = -0.9 the bound is 0.75, so the correction carries the
// limit -0.75. A distance exactly at the bound passes.
std::vector<OpakDistanceCorrection> OpakDistanceLimits(const OpakDistanceInput &in) {
    struct Rule {
        bool on;
        OpakDistance field;
        const std::optional<Real> &value, &size;
        Real share;
        const char *message;
    };
    const Rule rules[] = {
        {in.Overhang, OpakDistance::OverhangB1, in.B1, in.B, 1,
         "Negative left overhang distance b1 must be less than window width W !\r\n\r\n(b1 will be "
         "set automatically to negative maximum value)  "},
        {in.Overhang, OpakDistance::OverhangB2, in.B2, in.B, 1,
         "Negative right overhang distance b2 must be less than window width W !\r\n\r\n(b2 will "
         "be set automatically to negative maximum value)  "},
        {in.SideFins, OpakDistance::FinA1, in.A1, in.H, 0.5L,
         "Negative sidewing distance a1 must be less than half window height H/2 !\r\n\r\n(a1 "
         "will be set automatically to negative maximum value)  "},
        {in.SideFins, OpakDistance::FinA2, in.A2, in.H, 0.5L,
         "Negative sidewing distance a2 must be less than half window height H/2 !\r\n\r\n(a2 "
         "will be set automatically to negative maximum value)  "},
    };
    std::vector<OpakDistanceCorrection> out;
    for (const Rule &r : rules) {
        // Rules whose device is off or whose value or size is not set are skipped. The negated
        // comparison also skips a NaN.
        if (!r.on || !r.value || !r.size || !(*r.value < 0))
            continue;
        const Real bound = *r.size * r.share;
        if (!(-*r.value > bound))
            continue;
        OpakDistanceCorrection c;
        c.Field = r.field;
        c.Message = r.message;
        // Negating a zero bound would give negative zero, which prints as "-0".
        c.Limit = bound == 0 ? 0 : -bound;
        c.Text = ShortestDecimal(c.Limit);
        out.push_back(c);
    }
    return out;
}

// For 180 the tests below 360 and below 270 set a text first, then the test for 180 replaces it
// with "< W   180.0°   E >". Reordering the tests would change results. An angle above 360 meets
// none of them and gives an empty text.
std::string OpakSectorText(Real a) {
    const std::string t = kv::FormatFixed(a, 1);
    std::string text;
    // The rules in order; the last that holds gives the text.
    if (a == 360)
        text = "< E   " + t + "°   W >";
    if (a < 360)
        text = "< N   " + t + "°   W >";
    if (a == 270)
        text = "< N   " + t + "°   S >";
    if (a < 270)
        text = "< W   " + t + "°   S >";
    if (a == 180)
        text = "< W   " + t + "°   E >";
    if (a < 180)
        text = "< S   " + t + "°   E >";
    if (a == 90)
        text = "< S   " + t + "°   N >";
    if (a < 90)
        text = "< E   " + t + "°   N >";
    if (a == 0)
        text = "< E   " + t + "°   W >";
    return text;
}

// Eight sectors need nine boundaries, spread over the 180 degrees in front of the face. Azimuth 0
// starts at -90, which wraps to 270, passes 337.5 and 0, and ends at 90. One wrap in each
// direction is enough for an azimuth from 0 to 360.
OpakSectorLabels OpakHorizonSectors(int azimuth) {
    OpakSectorLabels l;
    std::array<Real, 9> A{};
    for (int k = 0; k < 9; ++k) {
        Real v = azimuth - 90 + 22.5L * k;
        if (v >= 360)
            v -= 360;
        if (v < 0)
            v += 360;
        A[static_cast<std::size_t>(k)] = v;
    }
    for (int k = 0; k < 8; ++k)
        l.Rows[static_cast<std::size_t>(k)] = " " + kv::FormatFixed(A[static_cast<std::size_t>(k)], 1) +
                                              "° -> " +
                                              kv::FormatFixed(A[static_cast<std::size_t>(k + 1)], 1) + "°";
    for (int k = 0; k < 9; ++k)
        l.Marks[static_cast<std::size_t>(k)] = kv::FormatFixed(A[static_cast<std::size_t>(k)], 1) + "°";
    return l;
}

OpakSunView ComputeOpakSunView(const OpakSunViewInput &in) {
    OpakSunView v;
    const int day = DayOfYear(in.Day, in.Month);
    // First hour of the day, counted from the start of the year: 1 February is day 32 and gives
    // 744. The lower bound of 1 keeps the index from going negative.
    const int hourIndex = (std::max(day, 1) - 1) * 24;
    const SolarSite site{in.Latitude, in.Longitude, in.RefMeridian};
    // Declination and equation of time are taken at noon and used for both sunrise and sunset.
    const SunInstant noon = ComputeSunInstant(hourIndex, 720, site);
    const Real et = noon.equationOfTime;
    // Minutes by which the clock runs ahead of local solar time, at four minutes per degree of
    // longitude.
    const Real delta = 4 * (in.RefMeridian - in.Longitude);
    // Sunrise and sunset; a day without them (polar day or night) has no clamp.
    const Real c = -std::tan(Rad(in.Latitude)) * std::tan(Rad(noon.declination));
    int g = std::clamp(in.Minute, 0, 1440);
    if (c >= -1 && c <= 1) {
        const Real ws = std::acos(c) * 180 / Pi;
        // The half-day angle ws turns into hours at 15 degrees each. With ws = 90, no equation of
        // time, reference meridian 15 and longitude 7.5, delta is 30 minutes: sunrise falls at 6.5
        // h (minute 390) and sunset at 18.5 h (minute 1110).
        const Real tr = 12 - ws / 15 - et / 60 + delta / 60;
        const Real ts = 12 + ws / 15 - et / 60 + delta / 60;
        auto minuteOf = [](Real t) {
            const Real h = std::floor(t);
            return static_cast<int>(60 * h + std::floor((t - h) * 60));
        };
        v.SunriseMinute = minuteOf(tr);
        v.SunsetMinute = minuteOf(ts);
        auto text = [](Real t) {
            const Real h = std::floor(t);
            return std::to_string(static_cast<int>(h)) + ":" +
                   std::to_string(static_cast<int>(std::floor((t - h) * 60)));
        };
        v.lb_Sunrise = "Sunrise: " + text(tr);
        v.lb_Sunset = "Sunset: " + text(ts);
        g = std::clamp(g, v.SunriseMinute, v.SunsetMinute);
    } else {
        v.HasSunrise = false;
        v.lb_Sunrise = "Sunrise: --:--";
        v.lb_Sunset = "Sunset: --:--";
        // Polar day: the sun is up all day; polar night: never.
        v.SunriseMinute = c < -1 ? -1 : 1441;
        v.SunsetMinute = c < -1 ? 1441 : -1;
    }
    v.Minute = g;
    const SunInstant s = ComputeSunInstant(hourIndex, g, site);
    v.TrueSolarTime = s.trueSolarTime;
    v.Altitude = s.altitude;
    v.Azimuth = s.azimuth;
    v.Sun = {v.Azimuth, v.Altitude};
    const int o = in.Orientation;
    const Real A = v.Azimuth, h = v.Altitude;
    // The smaller angle between face and sun, across north if need be: azimuths 350 and 10 differ
    // by 340, which becomes 20.
    Real gamma = std::fabs(static_cast<Real>(in.Geometry.Azimuth) - A);
    if (gamma > 180)
        gamma = 360 - gamma;
    if (in.Slope == 0)
        gamma = 0;
    v.Gamma = gamma;
    v.lb_CET = ClockText(g);
    v.lb_Alt = kv::FormatFixed(h, 1) + "°";
    v.lb_Azimut = kv::FormatFixed(A, 1) + "°";
    v.lb_gamma = "gamma: " + kv::FormatFixed(gamma, 1) + "°";

    // Both comparisons are strict, so at the sunrise or sunset minute itself the sun counts as
    // down and no shadow is drawn.
    const bool up = v.SunriseMinute < g && g < v.SunsetMinute;
    v.FaceColour = up ? (gamma < 90 ? 16511428 : 16711680) : 0;

    const ProjectionGeometry &geo = in.Geometry;
    // The view shows an instant, not an hour, so the same position serves as both end and mean
    // position.
    const ProjectionSun sun{s.trueSolarTime, A, h, A, h};
    const ProjectionFractions f = ProjectionShadingForSun(geo, sun);
    v.Fh = geo.Horizon ? f.Horizon : 0;
    v.Fo = geo.Overhang ? f.Overhang : 0;
    v.Fs = geo.SideFins ? f.Fins : 0;
    v.Fpro = f.Total;
    v.lb_Fh = geo.Horizon ? "Fh : " + kv::FormatFixed(v.Fh, 2) : "Fh : --.--";
    v.lb_Fo = geo.Overhang ? "Fo : " + kv::FormatFixed(v.Fo, 2) : "Fo : --.--";
    v.lb_Fs = geo.SideFins ? "Fs : " + kv::FormatFixed(v.Fs, 2) : "Fs : --.--";
    v.lb_Fges = kv::FormatFixed(v.Fpro, 2);
    v.lb_Fc = "Fc     : " + kv::FormatFixed(1 - v.Fpro, 2);

    // The face: 2.0 x 1.3 m when neither overhang nor fins are drawn.
    Real Hf = geo.Height, Bf = geo.Width;
    if (!geo.Overhang && !geo.SideFins) {
        Hf = 1.3L;
        Bf = 2.0L;
    }
    // A wide face is scaled to a width of 125, a tall or square one to a height of 85. The default
    // 2.0 x 1.3 face gets k = 62.5, hence 125 by 81.25. A face without size gets scale 0 instead
    // of a division by zero.
    const Real k = Bf <= Hf ? (Hf > 0 ? 85 / Hf : 0) : 125 / Bf;
    const Real w = Bf * k, e = Hf * k;
    v.Scale = k;
    v.FaceWidth = static_cast<int>(w);
    v.FaceHeight = static_cast<int>(e);
    v.FaceLeft = static_cast<int>(std::floor(64 - w / 2));
    if (gamma < 90 && up) {
        if (v.Fh > 0)
            v.Shadows.push_back({{0, e - v.Fh * e}, {w, e - v.Fh * e}, {w, e}, {0, e}});
        const Real cg = std::cos(Rad(gamma));
        // True when the sun stands on the side of smaller azimuth, which puts the shadow's origin
        // at the right edge. The extra terms handle north: a face at 10 with the sun at 350 counts
        // as right, a face at 350 with the sun at 10 as left.
        const bool right = (A <= o || (o < 90 && A > 180)) && !(o > 270 && A < 180);
        // Drop of a shadow down the face for a projection p: 0.5 with the sun at 45 degrees gives
        // 0.5 straight on and 1.0 at gamma 60.
        auto shadowLength = [&](Real p) {
            return cg > 0 ? std::fabs(p * std::tan(Rad(h)) / cg) : Real(0);
        };
        if (v.Fo > 0) {
            Real b1 = geo.OverhangB1, b2 = geo.OverhangB2;
            if (o < 90 && A > 180)
                b1 = b2;
            if (o > 270 && A < 180)
                b2 = b1;
            const Real P = geo.OverhangP, a = geo.OverhangA;
            // T is the drop and S the sideways shift of the projecting edge, both still unscaled.
            // The outlines are not cut at the face, so they may reach beyond it.
            const Real T = shadowLength(P), S = std::fabs(P * std::tan(Rad(gamma)));
            if (right)
                v.Shadows.push_back({{w + b2 * k, -a * k},
                                     {w + b2 * k - S * k, -a * k + T * k},
                                     {0, -a * k + T * k},
                                     {0, -a * k}});
            else
                v.Shadows.push_back({{-b1 * k, -a * k},
                                     {-b1 * k + S * k, -a * k + T * k},
                                     {w, -a * k + T * k},
                                     {w, -a * k}});
        }
        if (v.Fs > 0) {
            // Only the fin on the sun's side gets an outline, and it runs down to the lower edge
            // of the face.
            if (right) {
                const Real P = geo.Fin2P, a = geo.Fin2A, b = geo.Fin2B;
                const Real T = shadowLength(P), S = std::fabs(P * std::tan(Rad(gamma)));
                v.Shadows.push_back({{w + b * k, -a * k},
                                     {w + b * k - S * k, -a * k + T * k},
                                     {w + b * k - S * k, e},
                                     {w + b * k, e}});
            } else {
                const Real P = geo.Fin1P, a = geo.Fin1A, b = geo.Fin1B;
                const Real T = shadowLength(P), S = std::fabs(P * std::tan(Rad(gamma)));
                v.Shadows.push_back({{-b * k, -a * k},
                                     {-b * k + S * k, -a * k + T * k},
                                     {-b * k + S * k, e},
                                     {-b * k, e}});
            }
        }
    }
    if (geo.Horizon) {
        const Real L = HorizonSectorStart(geo.Azimuth, s.trueSolarTime);
        for (int i = 0; i < 8; ++i) {
            const Real d = geo.SectorDistance[static_cast<std::size_t>(i)];
            const Real hh = geo.SectorHeight[static_cast<std::size_t>(i)];
            // Elevation of the obstruction above the element's height over ground: height 12,
            // ground distance 2 and distance 10 give 45 degrees. A sector without distance or
            // height stays flat.
            const Real eps =
                d > 0 && hh > 0 ? std::atan((hh - geo.GroundDistance) / d) * 180 / Pi : 0;
            // Four points per sector draw an upright block that returns to zero at both ends, so
            // neighbouring sectors appear as steps instead of slopes.
            v.HorizonProfile.push_back({i * 22.5L + L, 0});
            v.HorizonProfile.push_back({i * 22.5L + L, eps});
            v.HorizonProfile.push_back({(i + 1) * 22.5L + L, eps});
            v.HorizonProfile.push_back({(i + 1) * 22.5L + L, 0});
        }
    }
    return v;
}

} // namespace kv
