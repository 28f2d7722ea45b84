#pragma once
// The shading page of the opaque element's editor as data: the direction texts and horizon
// sectors of an azimuth, and the sun view of one day and clock time: sunrise and sunset, the
// sun's altitude and azimuth, the shading factors of that instant from the same shading routine
// the preparation applies hour by hour, and the face with its shadow polygons.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/engine/ProjectionShading.h"

namespace kv {

// The sector text of the overhang and fin pictures for an azimuth typed with "Other ...".
std::string OpakSectorText(Real azimuth);

struct OpakSectorLabels {
    std::array<std::string, 8> Rows;  // column 0 of the horizon grid, rows 1 to 8
    std::array<std::string, 9> Marks; // lb_HS1 .. lb_HS9
};
OpakSectorLabels OpakHorizonSectors(int azimuth);

// The shortest decimal text of a value, up to 15 significant digits.
std::string ShortestDecimal(Real value);

// Negative overhang and fin distances move the shading device over the facade; it may not leave
// it: an overhang's side distance reaches at most the facade width B, a fin's distance at most
// half the facade height H. The fields in the order they are checked.
enum class OpakDistance { OverhangB1, OverhangB2, FinA1, FinA2 };

struct OpakDistanceInput {
    bool Overhang = false, SideFins = false;
    // No value: the field holds no number, and no rule that needs it is checked.
    std::optional<Real> B, H, B1, B2, A1, A2;
};

struct OpakDistanceCorrection {
    OpakDistance Field = OpakDistance::OverhangB1;
    std::string Message; // the error box shown before the field is corrected
    Real Limit = 0;      // the field's new value, the negative maximum
    std::string Text;    // the field's new text
};

// The corrections of the switched-on devices, in order; a distance exactly at its limit, zero
// or positive is never corrected.
std::vector<OpakDistanceCorrection> OpakDistanceLimits(const OpakDistanceInput &in);

struct SunViewPoint {
    Real x = 0, y = 0;
};

struct OpakSunViewInput {
    int Day = 1, Month = 6;
    int Minute = 720; // clock minute of the day, 0 .. 1440
    Real Latitude = 0, Longitude = 0, RefMeridian = 0;
    int Orientation = 180;       // the editor's azimuth text
    int Slope = 90;              // the editor's slope text
    ProjectionGeometry Geometry; // Azimuth: the element's record; Width B, Height H
};

struct OpakSunView {
    int Minute = 0;         // after the clamp to sunrise and sunset
    bool HasSunrise = true; // false on a polar day or night
    int SunriseMinute = 0, SunsetMinute = 1440;
    Real Altitude = 0, Azimuth = 0, Gamma = 0, TrueSolarTime = 12;
    Real Fh = 0, Fo = 0, Fs = 0, Fpro = 0;
    std::string lb_Sunrise, lb_Sunset, lb_CET, lb_Alt, lb_Azimut, lb_gamma;
    std::string lb_Fh, lb_Fo, lb_Fs, lb_Fges, lb_Fc;
    int FaceColour = 0; // 0x00BBGGRR
    int FaceWidth = 0, FaceHeight = 0, FaceLeft = 0;
    Real Scale = 0; // pixels per metre
    std::vector<std::vector<SunViewPoint>> Shadows;
    SunViewPoint Sun; // (azimuth, altitude) on the chart
    std::vector<SunViewPoint> HorizonProfile;
};

OpakSunView ComputeOpakSunView(const OpakSunViewInput &in);

} // namespace kv
