/*
 * Fills a table of 8760 hourly rows for one chosen plane and reduces it to monthly means and
 * yearly totals. The constructor fixes the plane and its texts, EvaluateHours advances through the
 * hours in one go or in pieces, and each hour writes its row and adds to the running monthly
 * totals. Once the last hour is done the totals become the sums, which stay zero until then. Cells
 * are formatted from the stored numbers on request.
 */
#include "core/variant/ClimateEvaluation.h"

#include <algorithm>
#include <limits>

#include "core/engine/Solar.h"
#include "core/engine/SolarIrradiance.h"
#include "core/variant/ZoneResults.h"

namespace kv {

namespace {
const int kSlopes[5] = {0, 30, 45, 60, 90};
const char *const kSlopeTexts[5] = {"", "30°", "45°", "60°", "90°"};
// Degrees clockwise from north, so South is 180. The orientation item indexes this array and the
// three orientation text arrays alike, so their order must stay the same.
const int kAzimuths[8] = {180, 135, 225, 90, 270, 315, 45, 0};
const char *const kWords[8] = {"South", "SE", "SW", "East", "West", "NW", "NE", "North"};
const char *const kSuffixes[8] = {"S", "SE", "SW", "E", "W", "NW", "NE", "N"};
const char *const kOriTexts[8] = {"South", "South - East", "South - West", "East",
                                  "West",  "North - West", "North - East", "North"};
const char *const kNeigTexts[5] = {"0° (horiz.)", "30°", "45°", "60°", "90°"};
// Hours per month of a 365-day year, adding up to 8760; February has 28 * 24 = 672.
const int kMonthHours[12] = {744, 672, 744, 720, 744, 720, 744, 744, 720, 744, 720, 744};
} // namespace

ClimateYearTable::ClimateYearTable(const ClimateEvaluationInput &in)
    : ClimateYearTable(in, InPieces{}) {
    EvaluateHours(HoursPerYearRows);
}

ClimateYearTable::ClimateYearTable(const ClimateEvaluationInput &in, InPieces) : in_(in) {
    // An item outside the lists falls back to 0, so the lookups below stay inside their arrays.
    const int slopeItem =
        in.Plane.SlopeItem >= 0 && in.Plane.SlopeItem < 5 ? in.Plane.SlopeItem : 0;
    const int oriItem = in.Plane.OrientationItem >= 0 && in.Plane.OrientationItem < 8
                            ? in.Plane.OrientationItem
                            : 0;
    slope_ = kSlopes[slopeItem];
    // A horizontal plane faces no direction, so the orientation item is ignored and the azimuth is
    // 0.
    azimuth_ = slopeItem == 0 ? 0 : kAzimuths[oriItem];
    // Slope item 1 with orientation item 1 gives "SE30°"; a horizontal plane gives "H".
    const std::string suffix = slopeItem == 0
                                   ? std::string("H")
                                   : std::string(kSuffixes[oriItem]) + kSlopeTexts[slopeItem];
    titles_ = {"Simul.Hour",
               "Time",
               "Te",
               "Tsky",
               "RH",
               "WS",
               "Idir " + suffix,
               "Idif " + suffix,
               "Ig " + suffix,
               "Itot " + suffix,
               "Io",
               "ai " + suffix,
               "zz",
               "az"};
    if (slopeItem == 0) {
        planeLabel_ = "values for horizontal orientation";
        planeTitle_ = "Horizontal / 0°";
    } else {
        planeLabel_ = std::string("values for orientation: ") + kSlopeTexts[slopeItem] + " " +
                      kWords[oriItem];
        planeTitle_ = std::string(kOriTexts[oriItem]) + " / " + kNeigTexts[slopeItem];
    }

    // All rows exist from the start, so a window may read an hour not yet evaluated and gets
    // zeros.
    rows_.resize(HoursPerYearRows);
}

bool ClimateYearTable::EvaluateHours(int hours) {
    // A negative count evaluates nothing, and the end is held to the year: 100 hours asked at hour
    // 8700 stop at 8760.
    const int end = std::min(HoursPerYearRows, next_ + std::max(hours, 0));
    const kv::SurfacePlane plane = kv::MakeSurfacePlane(azimuth_, slope_);
    for (; next_ < end; ++next_)
        EvaluateHour(next_, plane);
    if (next_ < HoursPerYearRows)
        return true;
    // Moving next_ on to 8761 makes this block run once. EndSums adds to the year's values, so a
    // second run would double them.
    if (next_ == HoursPerYearRows) {
        EndSums();
        ++next_;
        // The table outlives what it was evaluated from.
        in_ = {};
    }
    return false;
}

void ClimateYearTable::EvaluateHour(int g, const SurfacePlane &plane) {
    const ClimateEvaluationInput &in = in_;
    const Real slope = slope_, azimuth = azimuth_;
    const Real lat = in.Latitude, lon = in.Longitude, l0 = in.RefMeridian;
    ClimateHour c{};
    // With no climate table, or one shorter than the year, the hour keeps its zero values.
    if (in.Climate && static_cast<size_t>(g) < in.Climate->size())
        c = (*in.Climate)[static_cast<size_t>(g)];
    const int h = g % 24;
    const Real minute = 60 * h;
    Real tsky = c.Te;
    // Choice 1, like any value other than 0 and 2, leaves the sky at the outdoor temperature.
    // Choice 2 gives 0 where the external series is absent or too short.
    if (in.SkyChoice == 0)
        tsky = SkyTemperature(c.Te);
    else if (in.SkyChoice == 2)
        tsky = in.ExtSkyTemperature && static_cast<size_t>(g) < in.ExtSkyTemperature->size()
                   ? (*in.ExtSkyTemperature)[static_cast<size_t>(g)]
                   : 0;
    // The angle columns show the sun the irradiance columns were formed with.
    const kv::SunHour sun = kv::ComputeSunHour(g, minute, {lat, lon, l0});
    const Real A = sun.altitude;
    const Real zz = 90 - A;
    // Shown relative to south: a sun at 180 becomes 0, one at 90 becomes -90. With the sun not
    // above the horizon it is set to 0, which the azimuth check below relies on.
    const Real az = A > 0 ? sun.sun.azimuth - 180 : 0;
    // The sun of the hour is found once for all the columns: it is most of an hour's cost.
    const Real io = kv::ExtraterrestrialIrradianceOf(sun, lat);
    const Real idif = kv::DiffuseOnPlane(sun, kv::ComputeSkyHour(sun, c.IdifH, c.IdirH), plane);
    const Real ib = kv::BeamOnPlaneOf(sun, c.IdirH, plane);
    const Real ig = ReflectedIrradianceTilted(slope, c.IdifH, c.IdirH, in.GroundReflectance);
    const Real it = idif + ib + ig;
    Real ai = HourIncidenceAngle(g, azimuth, slope, l0, lat, lon);
    // Beyond 90 degrees the sun stands behind the plane, and the column shows 0.
    if (ai > 90)
        ai = 0;
    // Only the first such hour is kept, counted from 1 so that 0 can mean none.
    if (idif > 0 && az == 0 && azimuthLoop_ == 0)
        azimuthLoop_ = g + 1;
    // The values must follow the order of ClimateColumn. The time column holds just a placeholder,
    // since Cell builds its text from the row number.
    rows_[static_cast<size_t>(g)] = {static_cast<Real>(g + 1),
                                     0,
                                     c.Te,
                                     tsky,
                                     c.RH,
                                     c.Wind,
                                     ib,
                                     idif,
                                     ig,
                                     it,
                                     io,
                                     ai,
                                     zz,
                                     az};
    const size_t m = static_cast<size_t>(MonthOfHour(g));
    te_[m] += c.Te;
    idir_[m] += ib;
    idifig_[m] += idif + ig;
    itot_[m] += it;
    // Reported after each full day: the first call comes at g = 23 with 24 hours done.
    if (in.Progress && (g + 1) % 24 == 0)
        in.Progress(g + 1);
}

void ClimateYearTable::EndSums() {
    for (size_t m = 0; m < 12; ++m) {
        const Real hours = kMonthHours[m];
        sums_.Te[m] = te_[m] / hours;
        sums_.Idir[m] = idir_[m] / hours;
        sums_.IdifIg[m] = idifig_[m] / hours;
        sums_.Itot[m] = itot_[m] / hours;
        // Each month weighs a twelfth whatever its length, so this is the mean of the monthly
        // means, not of the hours.
        sums_.YearTe += sums_.Te[m] / 12;
        // Hourly W/m² values add up to Wh/m², and the factor makes kWh/m²: a month of 744 hours at
        // 100 W/m² adds 74.4.
        sums_.YearIdir += idir_[m] * 0.001L;
        sums_.YearIdifIg += idifig_[m] * 0.001L;
        sums_.YearItot += itot_[m] * 0.001L;
    }
}

Real ClimateYearTable::Value(int r, int c) const {
    // The time column has no number, so it gives NaN like a place outside the table.
    if (r < 0 || r >= HoursPerYearRows || c < 0 || c >= ClimateColumnCount || c == CcTime)
        return std::numeric_limits<Real>::quiet_NaN();
    return rows_[static_cast<size_t>(r)][static_cast<size_t>(c)];
}

std::string ClimateYearTable::Cell(int row, int c) const {
    static const char *const units[ClimateColumnCount] = {
        "[h]",    "DD.MM/hh:mm", "[°C]",   "[°C]",   "[%]", "[m/s]", "[W/m²]",
        "[W/m²]", "[W/m²]",      "[W/m²]", "[W/m²]", "[°]", "[°]",   "[°]"};
    if (c < 0 || c >= ClimateColumnCount)
        return "";
    if (row == 0)
        return titles_[static_cast<size_t>(c)];
    if (row == 1)
        return units[c];
    // Rows 0 and 1 hold titles and units, so grid row 2 is data row 0.
    const int r = row - 2;
    if (r < 0 || r >= HoursPerYearRows)
        return "";
    if (c == CcHour)
        return FixedText(Value(r, c), 15, 0);
    if (c == CcTime)
        return DateLabel(r + 1) + " ";
    return FixedText(Value(r, c), 15, 1);
}

// The month counts from 0 to 11 and is not checked here; a column outside 1 to 4 gives an empty
// text.
std::string ClimateYearTable::MonthCell(int month, int column) const {
    const size_t m = static_cast<size_t>(month);
    switch (column) {
    case 1:
        return FixedText(sums_.Te[m], 10, 1);
    case 2:
        return FixedText(sums_.Idir[m], 10, 1);
    case 3:
        return FixedText(sums_.IdifIg[m], 10, 1);
    case 4:
        return FixedText(sums_.Itot[m], 10, 1);
    default:
        return "";
    }
}

// The temperature keeps one decimal, while the yearly irradiation is shown in whole kWh/m².
std::string ClimateYearTable::YearCell(int column) const {
    switch (column) {
    case 1:
        return FixedText(sums_.YearTe, 10, 1);
    case 2:
        return FixedText(sums_.YearIdir, 10, 0);
    case 3:
        return FixedText(sums_.YearIdifIg, 10, 0);
    case 4:
        return FixedText(sums_.YearItot, 10, 0);
    default:
        return "";
    }
}

std::string ClimateYearTable::AzimuthWarningText() const {
    if (!azimuthLoop_)
        return "";
    return "Radiation data without valid azimuth angle at loop: " + std::to_string(azimuthLoop_) +
           ". Check Longitude and/or ref. Meridian !";
}

} // namespace kv
