/*
 * Turns the outcome of a run into what is shown of a window: a table with a row per time step, the
 * temperature profile through the glazing at one row, and the sun and shadow picture for a chosen
 * day and minute. The input is gathered as pointers into the record, the variant and the zone, so
 * the table reads their series in place and they must outlive it. A single row computation joins
 * the hourly series to the row's time and adds the step results; values and cell texts rest on it,
 * and the hour view reads them back by column number. The sun view uses no run results: it works
 * out the sun's position from date, clock and place, then passes it to the projection shading
 * routine.
 */
#include "core/window/WindowResultViews.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/Calendar.h"
#include "core/base/DegreeTrig.h"
#include "core/base/Numbers.h"
#include "core/engine/ProjectionShading.h"
#include "core/engine/Solar.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

namespace {

// Marks what has no number: the Time column, which exists only as text, and a row or column
// outside the table.
constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();

// An index outside the series reads as 0, so an empty series counts as zeros and the entry before
// the first hour (index -1) needs no case of its own. The index is signed so that -1 is caught
// here and does not wrap to a huge position.
Real At(const std::vector<Real> &v, long long i) {
    return i >= 0 && i < static_cast<long long>(v.size()) ? v[static_cast<std::size_t>(i)] : 0;
}
// A series that was not supplied reads like an empty one.
Real At(const std::vector<Real> *v, long long i) { return v ? At(*v, i) : 0; }

// Panes plus the gaps between them: 3 panes and 2 gaps make 5, 2 panes and 1 gap make 3. Other
// pane counts, 0 included, are treated as a single layer.
int LayersOf(int panes) { return panes == 3 ? 5 : panes == 2 ? 3 : 1; }

} // namespace

// Without a variant only the record is set, and without a zone the air temperature and heating
// series are not set. The table then has no rows, since it takes its row count from the zone's
// temperatures.
WindowResultInput WindowResultInputOf(const S_Var_BT_trans &record, kv::TreeNode *windowNode) {
    WindowResultInput in;
    in.Record = &record;
    TVariantData *v = FindVariantData(windowNode);
    if (!v)
        return in;
    const S_Variant_Data &d = v->VarData;
    in.StartHour = d.StartHour;
    // Row times divide by the step count, so it must be at least 1. The table's constructor
    // repeats this for an input filled some other way.
    in.StepsPerHour = d.StepsPerHour > 0 ? d.StepsPerHour : 1;
    in.HourCount = d.HourCounter;
    in.Climate = &d.Climate.Values();
    in.LongWaveInside = v->CHKLW != 0;
    in.Hri = d.Hri;
    if (TData_Zone *zone = FindZoneOfNode(windowNode)) {
        // Tz and Qhc point into the zone's own result series and are valid only while the zone
        // keeps them.
        const S_ZoneResultSeries &s = zone->ZoneData.ResultSeries;
        in.Tz = &kv::ZoneRealSeries(s, kv::ZoneSeriesSlot::resTz);
        in.Qhc = &kv::ZoneRealSeries(s, kv::ZoneSeriesSlot::resQhc);
        in.Heating = zone->CHK_HL != 0;
        in.Cooling = zone->CHK_CL != 0;
    }
    return in;
}

// Fixes the layer count and the number of data rows once. The rest of the class relies on
// dataRows_ being 0 when there is no record, because the row computation dereferences it
// unchecked.
WindowResultTable::WindowResultTable(WindowResultInput input) : in_(std::move(input)) {
    if (in_.StepsPerHour < 1)
        in_.StepsPerHour = 1;
    const int panes = in_.Record ? in_.Record->nPane : 1;
    layers_ = LayersOf(panes);
    if (!in_.Record || in_.HourCount < 1) {
        dataRows_ = 0;
        return;
    }
    // One row for the start state and one for each step up to the last full hour: 3 hours of 2
    // steps give 2 * 2 + 1 = 5 rows, at 0, 0.5, 1, 1.5 and 2 hours after the start.
    long long rows = static_cast<long long>(in_.StepsPerHour) * (in_.HourCount - 1) + 1;
    // A stopped or short run never reads past the series it left.
    if (in_.Tz)
        rows = std::min<long long>(rows, static_cast<long long>(in_.Tz->size()));
    else
        rows = 0;
    // Tz is read at the row's own index, while the window's step results have no entry for the
    // start state and are read one index lower. Hence one row more than resTsi has values.
    rows = std::min<long long>(rows, static_cast<long long>(in_.Record->resTsi.size()) + 1);
    dataRows_ = static_cast<int>(std::max<long long>(rows, 0));
}

// Whole hour in which the row lies, by integer division: start hour 0, 2 steps and row 3 give hour
// 1.
int WindowResultTable::HourIndex(int r) const { return in_.StartHour + r / in_.StepsPerHour; }

Real WindowResultTable::HourOfYear(int r) const {
    return kv::RowTime(in_.StartHour, in_.StepsPerHour, r);
}

// The caller must have checked r against dataRows_. Fields that a branch does not set keep the
// zeros of the value initialisation, as Qabs, Ftot and Qsi do in the start row.
WindowResultTable::Row WindowResultTable::Compute(int r) const {
    const S_Var_BT_trans &rec = *in_.Record;
    const int s = in_.StepsPerHour;
    // Hourly values stand at the end of their hour (index t - 1 at the row's full hour t) and
    // are joined to the row's time.
    const int U = r % s;
    const int t = HourIndex(r);
    // Share of the way from entry t - 1 to entry t: with start hour 0 and 4 steps, row 6 has U =
    // 2, t = 1 and w = 0.5, halfway between entries 0 and 1. At a full hour w is 0 and entry t - 1
    // stands alone.
    const Real w = static_cast<Real>(U) / s;
    Row row{};
    auto interp = [&](const std::vector<Real> &a) {
        return At(a, t - 1) + w * (At(a, t) - At(a, t - 1));
    };
    row.Te = kv::RowJoinedTe(in_.Climate, in_.StartHour, s, r, 0);
    row.Idir = interp(rec.Idir_h);
    row.Idif = interp(rec.Idif_h);
    row.Fpro = interp(rec.Fpro_h);
    row.ai = interp(rec.ai_h);
    // The U-value is read from a single hourly entry and not joined between two hours.
    row.Ug = At(rec.Ug_h, kv::RowStepHour(in_.StartHour, s, r));
    row.Tz = At(in_.Tz, r);
    const int k = r - 1;
    // The start row has no step result yet, so the inner surface takes the zone temperature, the
    // outer one the outside air, and the middle layer their mean. With three panes, Tz 20 and Te 0
    // the layers read 20, 20, 10, 0, 0 from inside to outside.
    if (r == 0) {
        row.Tsi = row.Tz;
        row.Tse = row.Te;
        const Real mid = (row.Tsi + row.Tse) / 2;
        if (layers_ == 1)
            row.Layer = {mid};
        else if (layers_ == 3)
            row.Layer = {row.Tsi, mid, row.Tse};
        else
            row.Layer = {row.Tsi, row.Tsi, mid, row.Tse, row.Tse};
    } else {
        row.Qabs = At(rec.resQabs, k);
        row.Tsi = At(rec.resTsi, k);
        row.Tse = At(rec.resTse, k);
        row.Ftot = At(rec.resFtot, k);
        row.Itrans = At(rec.resItrans, k);
        for (int i = 0; i < layers_; ++i)
            row.Layer[static_cast<std::size_t>(i)] =
                At(rec.resTnode[static_cast<std::size_t>(i)], k);
        // Hri is added to the inner film coefficient only while LongWaveInside is off.
        const Real hi = in_.LongWaveInside ? rec.hci : rec.hci + in_.Hri;
        const Real qc = rec.Ag * hi * (row.Tz - row.Tsi);
        const Real qf = rec.Af * rec.Uf * (row.Tz - row.Te);
        // Heat leaving the zone through the window is negative. Glazing of 2 m² with hi 8 and Tsi
        // 3 K below Tz takes 48 W, a frame of 0.5 m² with Uf 1.2 and 20 K to the outside takes 12
        // W, so Qsi is -60 W. The frame is reckoned from air to air, the glazing from air to
        // surface.
        row.Qsi = -(qc + qf);
        const Real q = At(in_.Qhc, k);
        // 1 for heating, -1 for cooling, by the sign of the step's Qhc, and only where the zone
        // has that mode switched on; otherwise 0.
        row.Flag = in_.Heating && q > 0 ? 1 : in_.Cooling && q < 0 ? -1 : 0;
    }
    // From W/m² to W on the glazing area. The hour view divides by Ag again, so both must change
    // together.
    row.Idir *= rec.Ag;
    row.Idif *= rec.Ag;
    // Without radiation there is nothing to shade, so the factors read 0 although their series may
    // hold other values for the hour.
    if (row.Idir + row.Idif <= 0)
        row.Fpro = row.Ftot = 0;
    // Above 90 degrees the sun stands behind the pane; such an angle is shown as 0.
    if (row.ai > 90)
        row.ai = 0;
    return row;
}

// Columns 0 to 9 are fixed, then come the layers, then six closing columns. Each call for a column
// from 2 on computes the whole row, so a reader of many cells in a row should take RowValues.
Real WindowResultTable::Value(int r, int c) const {
    if (r < 0 || r >= dataRows_ || c < 0 || c >= Columns())
        return NaN;
    if (c == 0)
        return HourOfYear(r);
    if (c == 1)
        return NaN;
    const Row row = Compute(r);
    switch (c) {
    case 2:
        return row.Flag;
    case 3:
        return row.Idir;
    case 4:
        return row.Idif;
    case 5:
        return row.Itrans;
    case 6:
        return row.Qabs;
    case 7:
        return row.Qsi;
    case 8:
        return row.Tz;
    case 9:
        return row.Tsi;
    default:
        break;
    }
    if (c < 10 + layers_)
        return row.Layer[static_cast<std::size_t>(c - 10)];
    // Subtracting the layer count gives the closing columns fixed numbers: with 3 layers, column
    // 13 becomes case 10 (Tse) and column 18 falls to the default (Ug).
    switch (c - layers_) {
    case 10:
        return row.Tse;
    case 11:
        return row.Te;
    case 12:
        return row.Fpro;
    case 13:
        return row.Ftot;
    case 14:
        return row.ai;
    default:
        return row.Ug;
    }
}

// Writes the row in the same column order as Value; a column added or moved in one must follow in
// the other and in Cell. A row outside the data still gives a full row, all NaN.
void WindowResultTable::RowValues(int r, std::vector<Real> &out) const {
    if (r < 0 || r >= dataRows_) {
        out.assign(static_cast<std::size_t>(Columns()), NaN);
        return;
    }
    // Every cell is written once: a chart walks a year of steps through here, and a long double
    // filled in first and then overwritten costs as much again.
    out.resize(static_cast<std::size_t>(Columns()));
    const Row row = Compute(r);
    // The writes below are unchecked and come to 16 + layers_ values, so Columns() must return
    // exactly that.
    Real *v = out.data();
    *v++ = HourOfYear(r);
    *v++ = NaN;
    *v++ = row.Flag;
    *v++ = row.Idir;
    *v++ = row.Idif;
    *v++ = row.Itrans;
    *v++ = row.Qabs;
    *v++ = row.Qsi;
    *v++ = row.Tz;
    *v++ = row.Tsi;
    for (int i = 0; i < layers_; ++i)
        *v++ = row.Layer[static_cast<std::size_t>(i)];
    *v++ = row.Tse;
    *v++ = row.Te;
    *v++ = row.Fpro;
    *v++ = row.Ftot;
    *v++ = row.ai;
    *v = row.Ug;
}

// Rows 0 and 1 are the headings, name and unit; data row r stands at row r + 2. Cells outside the
// data are empty texts.
std::string WindowResultTable::Cell(int row, int c) const {
    if (row < 2) {
        static const char *head[][2] = {{"Simulation-Hour", "[h]"},
                                        {"Time", "DD.MM/hh:mm"},
                                        {"Heating", "Cooling"},
                                        {"Idir", "[W]"},
                                        {"Idif", "[W]"},
                                        {"Itrans", "[W]"},
                                        {"Qabs", "[W]"},
                                        {"Qsi", "[W]"},
                                        {"Tz", "[°C]"},
                                        {"Tsi", "[°C]"}};
        static const char *tail[][2] = {{"Tse", "[°C]"}, {"Te", "[°C]"}, {"Fpro", "[-]"},
                                        {"Ftot", "[-]"}, {"ai", "[°]"},  {"Ug", "[W/m²K]"}};
        static const char *layerNames[3][5] = {{"Tlay."},
                                               {"Tlay.1", "Tgap", "Tlay.2"},
                                               {"Tlay.1", "Tgap_1", "Tlay.2", "Tgap_2", "Tlay.3"}};
        if (c < 10)
            return head[c][row];
        // Half the layer count, rounded down, picks the set of names: 1, 3 and 5 layers give 0, 1
        // and 2.
        if (c < 10 + layers_)
            return row == 0 ? layerNames[layers_ / 2][c - 10] : "[°C]";
        if (c - 10 - layers_ < 6)
            return tail[c - 10 - layers_][row];
        return {};
    }
    const int r = row - 2;
    if (r >= dataRows_ || c < 0 || c >= Columns())
        return {};
    if (c == 0)
        return kv::FixedText(HourOfYear(r), 12, 8);
    if (c == 1)
        return kv::DateLabel(HourOfYear(r)) + " ";
    if (c == 2) {
        const Real f = Value(r, 2);
        return f > 0 ? "H" : f < 0 ? "C" : "-";
    }
    const Real v = Value(r, c);
    if (c <= 7)
        return kv::FixedText(v, 8, 1);
    if (c == 8)
        return kv::FixedText(v, 6, 2);
    if (c == 9)
        return kv::FixedText(v, 6, 1);
    if (c < 10 + layers_)
        return kv::FixedText(v, 5, 1);
    switch (c - layers_) {
    case 10:
    case 11:
        return kv::FixedText(v, 6, 1);
    case 14:
        return kv::FixedText(v, 8, 1);
    default:
        return kv::FixedText(v, 8, 2);
    }
}

// Plain mean over the rows, start row included, so an hour weighs by the rows that fall into it.
// Returns false and leaves mean untouched when no row counts.
bool WindowResultTable::MeanUg(Real &mean) const {
    Real sum = 0;
    long long n = 0;
    for (int r = 0; r < dataRows_; ++r) {
        const int t = kv::RowStepHour(in_.StartHour, in_.StepsPerHour, r);
        // An hour past the year's end has no entry and would be read as 0, pulling the mean down.
        if (t >= HoursPerYear)
            continue;
        sum += At(in_.Record->Ug_h, t);
        ++n;
    }
    if (n == 0)
        return false;
    mean = sum / static_cast<Real>(n);
    return true;
}

std::string WindowResultTable::MeanUgText() const {
    Real mean = 0;
    if (!MeanUg(mean))
        return ": U-glazing (Umean: -.- - W/m²K)";
    return ": U-glazing (Umean: " + kv::FixedText(mean, 5, 2) + " W/m²K)";
}

std::string WindowCursorLabel(const std::vector<std::string> &weekdays, Real t, int steps,
                              const std::string &timeText) {
    // At two steps an hour, 0.4 is added before the fraction is cut off: 10.5 gives 10.9 and stays
    // in hour 10, 10.7 gives 11.1 and counts as hour 11. The result is held within the year, and a
    // weekday list too short for it gives an empty day.
    int h = static_cast<int>(steps == 2 ? t + Real(0.4) : t);
    h = std::clamp(h, 0, HoursPerYear - 1);
    const std::string day =
        h < static_cast<int>(weekdays.size()) ? weekdays[static_cast<std::size_t>(h)] : "";
    return day + " " + timeText;
}

// ---------------------------------------------------------------- hour view

WindowHourView WindowHourViewOf(const S_Var_BT_trans &rec, const kv::ResultTable &table,
                                int dataRow) {
    // The record must be the one behind the table: its pane count sets the number of widths here,
    // which must match the table's layer columns. dataRow counts without the two heading rows.
    WindowHourView v;
    const int C = table.Columns();
    const int row = dataRow + 2;
    const std::string time = table.Cell(row, 1);
    // The Time cell has the form DD.MM/hh:mm, so the first five characters are the date and the
    // time begins at the seventh. An empty cell leaves BigTime empty.
    v.Time = time.substr(0, 5) + ".";
    v.BigTime = time.size() > 6 ? time.substr(6) : "";
    // Layers from the inner surface outwards, as the run records their temperatures: the inner
    // pane (panes are counted from outside), the gap before it, the next pane, ...
    std::vector<Real> widths;
    const int panes = rec.nPane;
    if (panes >= 1 && panes <= 3) {
        // Three panes give the order D[2], dGap[1], D[1], dGap[0], D[0].
        for (int p = panes - 1; p >= 0; --p) {
            widths.push_back(rec.D[static_cast<std::size_t>(p)]);
            if (p > 0)
                widths.push_back(rec.dGap[static_cast<std::size_t>(p - 1)]);
        }
    }
    const int n = static_cast<int>(widths.size());
    // The drawing's x is the depth in mm from the inner surface and its y a temperature, so the
    // panes are boxes from -15 to 50 on the same scale as the profile.
    v.Outline = {{0, -15}, {0, 50}, {0, -15}, {0, 50}};
    Real x = 0;
    for (Real w : widths) {
        v.Outline.insert(v.Outline.end(), {{x, -15}, {x, 50}, {x + w, 50}, {x + w, -15}});
        x += w;
    }
    const Real X = x;
    v.Top = {{0, 50}, {X, 50}};
    v.Bottom = {{0, -15}, {X, -15}};
    auto val = [&](int c) { return table.Value(dataRow, c); };
    // The profile runs from the zone air through the inner surface, the middle of each layer and
    // the outer surface to the outside air, with the air points set 5 mm off the glazing. For
    // 4-16-4 mm the points lie at x = -5, 0, 2, 12, 22, 24 and 29.
    v.Profile = {{-5, val(8)}, {0, val(9)}};
    if (n > 0) {
        x = 0;
        for (int i = 0; i < n; ++i) {
            const Real w = widths[static_cast<std::size_t>(i)];
            v.Profile.push_back({x + w / 2, val(10 + i)});
            x += w;
        }
        v.Profile.push_back({X, val(10 + n)});
        v.Profile.push_back({X + 5, val(11 + n)});
    }
    const Real itot = val(3) + val(4), itrans = val(5);
    // Ftot, ai and Ug are counted from the last column, so the layer count does not matter here.
    // For a row outside the data these are NaN, which fails the comparisons below and leaves the
    // texts unset.
    const Real ftot = val(C - 3), ai = val(C - 2), ug = val(C - 1);
    if (ug > 0)
        v.Ug = "Ug = " + kv::FixedText(ug, 5, 2) + " [ W/m² K ]";
    // Columns 3 and 4 already contain the factor Ag, so a positive sum means Ag is not 0 in the
    // divisions below.
    if (itot > 0) {
        v.Sun = true;
        v.Itot = "<<<  Itot = " + kv::FixedText(itot / rec.Ag, 10, 1) + " [ W/m² ]";
        v.Itrans = "Itrans = " + kv::FixedText(itrans / rec.Ag, 10, 1) + " [ W/m² ]  <<<";
        if (ftot > 0) {
            v.Shaded = true;
            v.Ftot = "F tot = " + kv::FixedText(ftot, 4, 2) + " [ - ]";
            v.Fc = "Fc = " + kv::FixedText(1 - ftot, 4, 2) + " [ - ]";
        }
        v.ai = "ai = " + kv::FixedText(ai, 4, 1) + " °";
    }
    return v;
}

// ---------------------------------------------------------------- sun geometry

std::string SunClockText(Real hours) {
    const long long h = static_cast<long long>(hours);
    const long long m = static_cast<long long>(60 * (hours - static_cast<Real>(h)));
    return std::to_string(h) + ":" + std::to_string(m);
}

// Minutes of the day as h:mm, with the minutes padded: 425 gives 7:05.
std::string MinuteClockText(int minute) {
    const int m = minute % 60;
    return std::to_string(minute / 60) + ":" + (m < 10 ? "0" : "") + std::to_string(m);
}

WindowSunView WindowSunViewOf(const WindowSunInput &in) {
    WindowSunView v;
    const Real phi = in.Latitude;
    // Beyond 65 degrees north or south the sunrise angle can be undefined.
    if (std::fabs(phi) > 65)
        return v;
    v.Shown = true;
    // Day and month indices count from 0, the day number from 1. The hour of the year further down
    // relies on n being at least 1.
    const int n = std::max(1, DayOfYear(in.DayIndex + 1, in.MonthIndex + 1));
    const Real J = Real(360) * n / 365;
    auto cosd = [](Real a) { return std::cos(a * kv::RadiansPerDegree); };
    auto sind = [](Real a) { return std::sin(a * kv::RadiansPerDegree); };
    // Equation of time in minutes; delta below is the sun's declination in degrees. Both are
    // series in the year angle J.
    const Real E = Real(0.0066) + Real(7.3525) * cosd(J + Real(85.9)) +
                   Real(9.9359) * cosd(2 * J + Real(108.9)) +
                   Real(0.3387) * cosd(3 * J + Real(105.2));
    const Real delta = Real(0.3948) - Real(23.2559) * cosd(J + Real(9.1)) -
                       Real(0.3915) * cosd(2 * J + Real(5.4)) - Real(0.1764) * cosd(3 * J + 26);
    // Clock minutes by which the sun runs late against the reference meridian, 4 for each degree:
    // meridian 15 and longitude 10 give 20 minutes.
    const Real corr = (in.RefMeridian - in.Longitude) * 4;
    const Real tanProduct = std::clamp<Real>(-std::tan(phi * kv::RadiansPerDegree) * std::tan(delta * kv::RadiansPerDegree), -1, 1);
    // Half the day's arc in degrees, 15 of them to the hour. With w0 = 90, E = 0 and corr = 20 the
    // sun rises at 6:20 and sets at 18:20.
    const Real w0 = std::acos(tanProduct) / kv::RadiansPerDegree;
    const Real tr = 12 - w0 / 15 - E / 60 + corr / 60;
    const Real ts = 12 + w0 / 15 - E / 60 + corr / 60;
    // Cuts to whole minutes in the same way as SunClockText, so the limits of the slider agree
    // with the sunrise and sunset shown.
    auto minuteOf = [](Real t) {
        const long long h = static_cast<long long>(t);
        return static_cast<int>(60 * h + static_cast<long long>(60 * (t - static_cast<Real>(h))));
    };
    const int mr = minuteOf(tr), ms = minuteOf(ts);
    // The chosen minute is held between sunrise and sunset, and SliderMoved tells the caller that
    // Minute differs from its input.
    int m = in.Minute;
    if (m < mr)
        m = mr, v.SliderMoved = true;
    else if (m > ms)
        m = ms, v.SliderMoved = true;
    v.Minute = m;
    // Clock time back to true solar time, the reverse of the corrections in tr and ts. The hour
    // angle omega is then 0 at noon and negative before it: 10 h gives -30 degrees.
    const Real T = Real(m) / 60 - corr / 60 + E / 60;
    const Real omega = -(12 - T) * 15;
    Real alpha = std::asin(std::clamp<Real>(
                     cosd(omega) * cosd(phi) * cosd(delta) + sind(phi) * sind(delta), -1, 1)) /
                 kv::RadiansPerDegree;
    if (alpha < 0)
        alpha = 0;
    const Real cosArg = std::clamp<Real>(
        (sind(alpha) * sind(phi) - sind(delta)) / (cosd(alpha) * cosd(phi)), -1, 1);
    // Azimuth clockwise from north. The arc cosine gives only the distance from south, so the time
    // of day decides the side: 60 degrees become 120 in the morning and 240 in the afternoon.
    const Real A = T <= 12 ? 180 - std::acos(cosArg) / kv::RadiansPerDegree : std::acos(cosArg) / kv::RadiansPerDegree + 180;
    const Real beta = in.Slope, gw = in.Orient;
    // Unit vector to the sun with axes south, west and up; n1 to n3 are the window's normal in the
    // same axes, so their product is the cosine of the angle of incidence.
    const Real s1 = -sind(delta) * cosd(phi) + cosd(delta) * sind(phi) * cosd(omega);
    const Real s2 = cosd(delta) * sind(omega);
    const Real s3 = sind(delta) * sind(phi) + cosd(delta) * cosd(phi) * cosd(omega);
    const Real n1 = cosd(90 - beta) * cosd(gw - 180), n2 = cosd(90 - beta) * sind(gw - 180),
               n3 = sind(90 - beta);
    const Real theta = std::acos(std::clamp<Real>(s1 * n1 + s2 * n2 + s3 * n3, -1, 1)) / kv::RadiansPerDegree;
    // Horizontal angle between sun and window, folded into 0 to 180: orientation 350 and azimuth
    // 100 differ by 250, which is 110 the other way round.
    Real gamma = std::fabs(static_cast<Real>(in.RecordOrient) - A);
    if (gamma > 180)
        gamma = 360 - gamma;
    // A horizontal window faces no direction; 0 lets it pass the gamma < 90 tests below.
    if (beta == 0)
        gamma = 0;
    v.Altitude = alpha, v.Azimuth = A, v.Incidence = theta, v.Gamma = gamma;
    v.GeoPos = "Geo. pos.: Latitude: " + kv::FormatGeneral(phi) +
               "°   Longitude: " + kv::FormatGeneral(in.Longitude) + "°";
    v.Sunrise = "Sunrise: " + SunClockText(tr);
    v.Sunset = "Sunset: " + SunClockText(ts);
    v.Clock = MinuteClockText(m);
    v.Alt = kv::FixedText(alpha, 4, 1) + "°";
    v.Azimut = kv::FixedText(A, 3, 1) + "°";
    v.IncidentFixed = in.FixedAi;
    // A fixed angle replaces only the text; Incidence keeps the computed value.
    v.Incident = in.FixedAi ? in.AiText + "° fix" : kv::FixedText(theta, 3, 1) + "°";
    v.SlopeText = "Slope: " + in.SlopeText + "°";
    v.GammaText = "gamma: " + kv::FixedText(gamma, 3, 1) + "°";
    // Both ends are excluded, so a minute held at sunrise or sunset does not count as daylight.
    v.Daylight = mr < m && m < ms;

    // Picture: the window's proportions in a box of 125 x 85 pixels.
    Real H = in.H, L = in.L;
    // Without overhang or fins no length has to be drawn to scale, as the horizon shadow is a
    // share of the height, so a fixed shape of 1.3 by 2 is used.
    if (!in.Overhang && !in.Fins)
        H = Real(1.3), L = 2;
    Real wp = 0, hp = 0, k = 0;
    // The scale k also serves the projections' lengths below. A shape 2 wide and 1.3 high gives k
    // = 62.5 and a picture of 125 by 81.25; without any size all three stay 0.
    if (H < L && L > 0)
        k = 125 / L, wp = 125, hp = H * k;
    else if (H > 0)
        k = 85 / H, hp = 85, wp = L * k;
    v.PictureWidth = static_cast<int>(wp);
    v.PictureHeight = static_cast<int>(hp);
    v.Scale = k;

    // The hour's blind factor; the last minutes of the year stay in its last hour.
    const int hour = std::clamp(24 * (n - 1) + m / 60, 0, HoursPerYear - 1);
    v.Fe = in.Fe ? At(*in.Fe, hour) : 0;
    v.FeText = "Fe : --.--";
    // Only the text depends on the sun being in front; Fe itself still enters Ftot below.
    if (gamma < 90 && v.Fe > 0)
        v.FeText = "Fe : " + kv::FixedText(v.Fe, 3, 2);

    // The projections' shares: the routine the preparation uses for every hour of the run.
    kv::ProjectionGeometry g;
    // The geometry takes the window's real size from the input, not H and L above, which may hold
    // the fixed picture shape.
    g.Azimuth = in.RecordOrient;
    g.Width = in.L;
    g.Height = in.H;
    g.Horizon = in.Horizon;
    g.GroundDistance = in.GroundDistance;
    g.SectorDistance = in.SectorDistance;
    g.SectorHeight = in.SectorHeight;
    g.Overhang = in.Overhang;
    g.OverhangP = in.OP, g.OverhangA = in.Oa, g.OverhangB1 = in.Ob1, g.OverhangB2 = in.Ob2;
    g.SideFins = in.Fins;
    g.Fin1P = in.SP1, g.Fin1A = in.Sa1, g.Fin1A2 = in.Sa11, g.Fin1B = in.Sb1;
    g.Fin2P = in.SP2, g.Fin2A = in.Sa2, g.Fin2A2 = in.Sa22, g.Fin2B = in.Sb2;
    kv::ProjectionSun sun;
    sun.TrueSolarTime = T;
    // The picture shows one instant, so the values for the end and the mean of the interval are
    // the same.
    sun.AzimuthEnd = sun.AzimuthMean = A;
    sun.AltitudeEnd = sun.AltitudeMean = alpha;
    kv::ProjectionFractions f;
    if (gamma < 90 && alpha > 0)
        f = kv::ProjectionShadingForSun(g, sun);
    v.Fh = in.Horizon ? f.Horizon : 0;
    v.Fo = in.Overhang ? f.Overhang : 0;
    v.Fs = in.Fins ? f.Fins : 0;
    v.FhText = in.Horizon ? "Fh : " + kv::FixedText(v.Fh, 4, 2) : "Fh : --.--";
    v.FoText = in.Overhang ? "Fo : " + kv::FixedText(v.Fo, 4, 2) : "Fo : --.--";
    v.FsText = in.Fins ? "Fs : " + kv::FixedText(v.Fs, 4, 2) : "Fs : --.--";
    if (in.Horizon) {
        // The horizon is eight sectors of 22.5 degrees starting at o. Each is drawn as a box up to
        // the obstacle's elevation above GroundDistance: height 10, ground distance 2 and distance
        // 8 give 45 degrees. A sector without distance or height stays flat.
        const Real o = kv::HorizonSectorStart(in.RecordOrient, T);
        for (int i = 0; i < 8; ++i) {
            const Real d = in.SectorDistance[static_cast<std::size_t>(i)];
            const Real h = in.SectorHeight[static_cast<std::size_t>(i)];
            const Real eps =
                d > 0 && h > 0 ? std::atan((h - in.GroundDistance) / d) / kv::RadiansPerDegree : Real(0);
            const Real si = Real(22.5) * i + o;
            v.HorizonOutline.insert(
                v.HorizonOutline.end(),
                {{si, 0}, {si, eps}, {si + Real(22.5), eps}, {si + Real(22.5), 0}});
        }
    }
    // Shadows of the picture, only while the sun is in front of the window.
    using Kind = WindowSunView::Shadow::Kind;
    // The side the sun comes from: an afternoon sun of a window facing north-east and a
    // morning sun of one facing north-west lie on the other side of the normal.
    const bool swapToRight = gw < 90 && A > 180, swapToLeft = gw > 270 && A < 180;
    // A south window (180) with the morning sun at 120 is lit from the right. Across north the
    // plain comparison fails: a window at 45 with the sun at 300 is also lit from the right, which
    // swapToRight corrects.
    const bool fromRight = A <= gw ? !swapToLeft : swapToRight;
    // Depth is how far the shadow of a projection p falls down the pane, shift how far it moves
    // sideways: p = 1, altitude 45 and gamma 60 give 2 and 1.73. Both need gamma below 90, which
    // each use checks first.
    auto depth = [&](Real p) { return std::fabs(p * std::tan(alpha * kv::RadiansPerDegree) / cosd(gamma)); };
    auto shift = [&](Real p) { return std::fabs(p * std::tan(gamma * kv::RadiansPerDegree)); };
    // Picture y grows downwards from the window's top edge, so the horizon's shadow fills the
    // lower share: Fh 0.25 of height 80 covers 60 to 80.
    if (gamma < 90 && v.Fh > 0)
        v.Shadows.push_back(
            {Kind::Horizon, {{{0, hp - v.Fh * hp}, {wp, hp - v.Fh * hp}, {wp, hp}, {0, hp}}}});
    if (gamma < 90 && v.Fo > 0) {
        Real b1 = in.Ob1, b2 = in.Ob2;
        if (swapToRight)
            b1 = b2;
        if (swapToLeft)
            b2 = b1;
        const Real a = in.Oa, vd = depth(in.OP), sd = shift(in.OP);
        // The shadow starts at the overhang's end on the sun's side, a above the window, and
        // slants away from the sun down to vd - a: 0.2 above with depth 1 reaches 0.8 below the
        // top edge. Corners may lie outside the window.
        if (fromRight)
            v.Shadows.push_back({Kind::Overhang,
                                 {{{wp + b2 * k, -a * k},
                                   {wp + b2 * k - sd * k, (vd - a) * k},
                                   {0, (vd - a) * k},
                                   {0, -a * k}}}});
        else
            v.Shadows.push_back({Kind::Overhang,
                                 {{{-b1 * k, -a * k},
                                   {-b1 * k + sd * k, (vd - a) * k},
                                   {wp, (vd - a) * k},
                                   {wp, -a * k}}}});
    }
    if (gamma < 90 && v.Fs > 0) {
        Real p1 = in.SP1, a1 = in.Sa1, b1 = in.Sb1, p2 = in.SP2, a2 = in.Sa2, b2 = in.Sb2;
        if (swapToRight)
            p1 = p2, a1 = a2, b1 = b2;
        if (swapToLeft)
            p2 = p1, a2 = a1, b2 = b1;
        // Only the fin on the sun's side casts a shadow onto the pane: fin 2 stands on the right,
        // fin 1 on the left. The shadow's slanted upper edge comes from the fin's top, and it runs
        // down to the window's bottom.
        if (fromRight) {
            const Real vd = depth(p2), sd = shift(p2);
            v.Shadows.push_back({Kind::Fin,
                                 {{{wp + b2 * k, -a2 * k},
                                   {wp + b2 * k - sd * k, (vd - a2) * k},
                                   {wp + b2 * k - sd * k, hp},
                                   {wp + b2 * k, hp}}}});
        } else {
            const Real vd = depth(p1), sd = shift(p1);
            v.Shadows.push_back({Kind::Fin,
                                 {{{-b1 * k, -a1 * k},
                                   {-b1 * k + sd * k, (vd - a1) * k},
                                   {-b1 * k + sd * k, hp},
                                   {-b1 * k, hp}}}});
        }
    }
    const Real fp = v.Fh + v.Fo + v.Fs;
    // The blind acts on what the projections let through: Fe 0.5 and fp 0.2 give 1 - 0.5 * 0.8 =
    // 0.6. The three shares are simply added and may pass 1, hence the limits.
    v.Ftot = std::clamp<Real>(1 - (1 - v.Fe) * (1 - fp), 0, 1);
    v.FgesText = kv::FixedText(v.Ftot, 4, 2);
    v.FcText = "Fc     : " + kv::FixedText(1 - v.Ftot, 4, 2);
    return v;
}
