/*
 * Turns hourly values of a run into a year's grid of coloured cells, with legend bar, texts and
 * chart margins to match. BuildCarpet picks one value per hour through At, and CarpetColour places
 * it between the limits, which CarpetLimitsOf has made a positive range. CarpetLegendColour
 * repeats the same scales over 0..1020, so a change to one must be made in the other. Nothing is
 * kept between calls; only within one BuildCarpet does the last colour pass on from cell to cell.
 */
#include "core/zone/ZoneCarpet.h"

#include <algorithm>
#include <cmath>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/Comfort.h"
#include "core/engine/ExtDataHeader.h"

namespace {
int Rgb(int r, int g, int b) { return b * 65536 + g * 256 + r; }

int Trunc(Real v) { return static_cast<int>(v); }

// The rainbow over p = 0 .. 1020: blue, cyan, green, yellow, red.
int Rainbow(Real p) {
    // One channel moves per band of 255 and neighbouring bands agree where they meet: p = 255 is
    // cyan by either formula, and p = 300 gives red 0, green 255, blue 210.
    if (p <= 255)
        return Rgb(0, Trunc(p), 255);
    if (p <= 510)
        return Rgb(0, 255, Trunc(510 - p));
    if (p <= 765)
        return Rgb(Trunc(p - 510), 255, 0);
    return Rgb(255, Trunc(1020 - p), 0);
}

// A null series or an index outside it gives false and leaves `out` as it was.
bool At(const std::vector<Real> *v, long long i, Real &out) {
    if (!v || i < 0 || static_cast<std::size_t>(i) >= v->size())
        return false;
    out = (*v)[static_cast<std::size_t>(i)];
    return true;
}
} // namespace

CarpetLimits CarpetLimitsOf(const std::string &minText, const std::string &maxText,
                            const CarpetLimits &last) {
    CarpetLimits l;
    const auto lo = kv::ParseReal(minText), hi = kv::ParseReal(maxText);
    l.Min = lo ? *lo : last.Min;
    l.Max = hi ? *hi : last.Max;
    // Keeps the division in CarpetColour away from zero: 20 and 20 become 20 .. 20.1, and 25 and
    // 20 become 25 .. 25.1.
    if (l.Max - l.Min <= 0) {
        l.Max = l.Min + 0.1L;
        l.MaxChanged = true;
    }
    return l;
}

int CarpetColour(Real v, const CarpetLimits &l, const CarpetColours &c, int previous) {
    if (v < l.Min - 0.001L)
        return c.Lower;
    if (v > l.Max + 0.001L)
        return c.Upper;
    // From here on the fraction f lies within 0..1, which holds every colour component within its
    // byte.
    if (v < l.Min || v > l.Max)
        return previous;
    // Every scale divides by the range, so that a cell has the colour the legend shows for it.
    const Real f = (v - l.Min) / (l.Max - l.Min);
    // With limits 20 .. 26 a value of 23 gives f = 0.5: grey 127, or 510 on the rainbow, which is
    // green.
    switch (c.Scale) {
    case CarpetScale::Grey: {
        const int g = Trunc(255 * f);
        return Rgb(g, g, g);
    }
    case CarpetScale::Single:
        return Rgb(Trunc(c.R * f), Trunc(c.G * f), Trunc(c.B * f));
    case CarpetScale::Rainbow:
    default:
        return Rainbow(1020 * f);
    }
}

int CarpetLegendColour(int L, const CarpetColours &c) {
    switch (c.Scale) {
    case CarpetScale::Grey: {
        // 0.25 is 255 / 1020, the grey step of CarpetColour in legend units.
        const int g = Trunc(L * 0.25L);
        return Rgb(g, g, g);
    }
    case CarpetScale::Single:
        return Rgb(Trunc(c.R * static_cast<Real>(L) / 1020),
                   Trunc(c.G * static_cast<Real>(L) / 1020),
                   Trunc(c.B * static_cast<Real>(L) / 1020));
    case CarpetScale::Rainbow:
    default:
        return Rainbow(L);
    }
}

Carpet BuildCarpet(const CarpetInput &in, const CarpetLimits &limits, const CarpetColours &c) {
    Carpet carpet;
    // At least one step per hour, or the step index below would become -1.
    const long long n = std::max(1, in.StepsPerHour);
    int previous = 0;
    int k = 0;
    for (int d = 0; d < 365; ++d) {
        // The row counts down while the cell index 24 - row counts up, so cells are filled in time
        // order, as `k` and `previous` need.
        for (int row = 24; row >= 1; --row) {
            // A day is taken or left as a whole by its first hour, and `k` stands still on the
            // days left out.
            if (d * 24 < in.StartHour || d * 24 >= in.EndHour)
                continue;
            ++k;
            // HourCount is one more than the hours stepped through: with 25, k = 1 .. 24 are
            // drawn.
            if (k >= in.HourCount)
                continue;
            const long long hour = in.StartHour + k - 1;
            // With 4 steps per hour, k = 1 reads state 4 and step 3: the state series hold the
            // start value at 0, the step series do not.
            const long long state = n * k, step = n * k - 1;
            Real v = 0, tz = 0, tr = 0, q = 0;
            bool ok = false;
            switch (in.Quantity) {
            case CarpetTz:
                ok = At(in.resTz, state, v);
                break;
            case CarpetTe:
                ok = At(in.TeHourly, hour, v);
                break;
            case CarpetTop:
                ok = At(in.resTz, state, tz) && At(in.resTr, state, tr);
                // With tz = 20, tr = 25 and a weight of 0.6 this gives 22, without comfort 22.5.
                // When a series has no value the result is dropped by the test of `ok`.
                v = in.ComfortOn ? in.AValue * tz + (1 - in.AValue) * tr : (tz + tr) / 2;
                break;
            case CarpetPmv:
                ok = At(in.resPMV, step, v);
                break;
            case CarpetPpd:
                ok = At(in.resPMV, step, q);
                v = PpdFromPmv(q);
                break;
            case CarpetQh:
                ok = At(in.resQhc, step, q);
                // One signed series serves both demands: -500 shows as 0 for heating and 500 for
                // cooling.
                v = std::max<Real>(q, 0);
                break;
            case CarpetQc:
                ok = At(in.resQhc, step, q);
                v = std::max<Real>(-q, 0);
                break;
            default:
                ok = At(in.External, hour, v);
                break;
            }
            if (!ok)
                continue;
            CarpetCell &cell =
                carpet.Cells[static_cast<std::size_t>(d)][static_cast<std::size_t>(24 - row)];
            cell.HasValue = true;
            cell.Value = v;
            // Carried on for cells that are not drawn too, so showing operating hours only does
            // not alter the colours of the rest.
            previous = CarpetColour(v, limits, c, previous);
            cell.PointColour = previous;
            // Without a list, or past its end, an hour counts as not operating.
            const bool operating = in.OperatingHours && hour >= 0 &&
                                   static_cast<std::size_t>(hour) < in.OperatingHours->size() &&
                                   (*in.OperatingHours)[static_cast<std::size_t>(hour)] == 1;
            if (!in.OperatingHoursOnly || operating)
                cell.Colour = previous;
        }
    }
    return carpet;
}

void CarpetLegendTexts(int quantity, std::string &unit, std::string &name) {
    static const char *const Units[] = {" [°C]", " [°C]", " [°C]", " [-]", " [%]", " [W]", " [W]"};
    static const char *const Names[] = {"Zone air temperature",
                                        "Ambient air temperature",
                                        "Operative zone temperature",
                                        "PMV : Predicted mean vote",
                                        "PPD : Predicted percentage dissatisfied persons",
                                        "Zone heating demand",
                                        "Zone cooling demand"};
    if (quantity >= 0 && quantity <= 6) {
        unit = Units[quantity];
        name = Names[quantity];
    } else {
        unit.clear();
        name.clear();
    }
}

std::string Carpet3DAxisTitle(int quantity, const std::string &itemText, const std::string &unit) {
    static const char *const Titles[] = {"Zone air temperature [°C]",
                                         "Ambient air temperature [°C]",
                                         "Operative temperature [°C]",
                                         "PMV [-]",
                                         "PPD [%]",
                                         "Heating demand [W]",
                                         "Cooling demand [W]"};
    if (quantity >= 0 && quantity <= 6)
        return Titles[quantity];
    return itemText + " " + unit;
}

CarpetExternalColumn CarpetExternalColumnOf(const std::vector<std::string> &lines,
                                            int firstDataLine, int column) {
    CarpetExternalColumn out;
    const long long first = firstDataLine, count = static_cast<long long>(lines.size());
    // The index of the first data line counts from 0 and the unit line stands before it, hence at
    // least 1: with 3, the unit comes from lines[2] and the values from lines[3] on.
    if (first < 1 || column < 0 || count - first > 8760)
        return out;
    kv::STRVECTOR_T fields;
    if (first - 1 < count) {
        kv::SplitExtFields(fields, lines[static_cast<std::size_t>(first - 1)]);
        if (static_cast<std::size_t>(column) < fields.size())
            out.Unit = fields[static_cast<std::size_t>(column)];
    }
    for (long long i = first; i < count; ++i) {
        fields.clear();
        kv::SplitExtFields(fields, lines[static_cast<std::size_t>(i)]);
        const auto v = static_cast<std::size_t>(column) < fields.size()
                           ? kv::ParseReal(fields[static_cast<std::size_t>(column)])
                           : std::nullopt;
        // Each line adds one value even if its field is absent, because the position in Values is
        // the hour of the year.
        out.Values.push_back(v ? *v : 0);
    }
    return out;
}

bool CarpetCourseMargins(int day, int &leftPercent, int &rightPercent) {
    if (day > 320)
        return false;
    // Day 10 gives 2 and 80 percent, day 320 gives 83 and 0.
    leftPercent = Trunc(day * 0.26L);
    rightPercent = Trunc(93 - (day * 0.26L + 10));
    return true;
}
