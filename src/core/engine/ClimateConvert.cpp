/*
 * Turns hourly CSV weather data into the text lines of the program's climate files: one conversion
 * writes the full climate table, the other a sky temperature column. Both keep the source's
 * leading comment lines, find their columns by header name and then read one row per hour. The
 * result holds either a complete year of 8760 rows or an error naming the source line, since every
 * failure returns a fresh result and drops the lines gathered so far. The two conversions share no
 * state and can be called in either order.
 */
#include "core/engine/ClimateConvert.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ClimateFile.h"

namespace kv {

namespace {

// Days of a 365-day year that lie before each month. The thirteenth entry is the upper bound that
// ends the month search in December.
constexpr int MonthStart[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3.
std::string Whole(Real v) { return std::to_string(std::llround(v)); }

// A conversion stopped at a line of the source (counted from 0; the message counts from 1).
ClimateConvertResult Failure(std::size_t line, const std::string &what) {
    ClimateConvertResult r;
    // Checks made after the last row pass the number of lines as the index, so their message names
    // the line after the end of the source.
    r.Error = "Line " + std::to_string(line + 1) + ": " + what;
    return r;
}

// The source's own comment lines ('#') before its header; the index of the line after them.
std::size_t SkipSourceComments(const std::vector<std::string> &csvLines,
                               std::vector<std::string> &comments) {
    std::size_t i = 0;
    // Takes only the leading run of '#' lines; one further down would be read as a data row.
    for (; i < csvLines.size() && StartsWith(csvLines[i], "#"); ++i)
        comments.push_back(csvLines[i]);
    return i;
}

} // namespace

ClimateConvertResult ConvertHourlyCsv(const std::vector<std::string> &csvLines,
                                      const ClimateConvertOptions &o) {
    ClimateConvertResult r;
    std::vector<std::string> sourceComments;
    std::size_t i = SkipSourceComments(csvLines, sourceComments);
    if (i >= csvLines.size())
        return Failure(i, "no header line");

    // The order of these names indexes `names`, `col` and `v` alike, so a new quantity needs its
    // row in `names` at the same place, before Count.
    enum { Hour, Temp, Humid, Wind, Beam, Diffuse, Count };
    // Each quantity under its first name, or its second where the source names it so. A source
    // that gives the global instead of the beam on the horizontal (weather years of the
    // airport stations) has its beam formed as global minus diffuse.
    const std::array<std::array<std::string_view, 2>, Count> names = {{
        {"hour_index", ""},
        {"temp_C", "dry_bulb_C"},
        {"rel_humidity_pct", ""},
        {"wind_speed_ms", ""},
        {"beam_horizontal_W_m2", ""},
        {"diffuse_horizontal_W_m2", "diffuse_horizontal_Wh_m2"},
    }};
    std::array<int, Count> col;
    col.fill(-1);
    int globalCol = -1;
    const auto header = SplitAt(csvLines[i], ',');
    for (std::size_t k = 0; k < header.size(); ++k) {
        const auto name = Trim(header[k]);
        if (name == "global_horizontal_Wh_m2")
            globalCol = static_cast<int>(k);
        // The leftmost match wins: if temp_C and dry_bulb_C both occur, the one further left is
        // used and the other ignored.
        for (int c = 0; c < Count; ++c)
            for (const auto alias : names[static_cast<std::size_t>(c)])
                if (!alias.empty() && name == alias && col[c] < 0)
                    col[c] = static_cast<int>(k);
    }
    // A beam column takes precedence; the global one only stands in when it is missing. Entered as
    // the beam's column, it passes the same checks as the others, so a bad global value is
    // reported under the beam's name.
    const bool beamFromGlobal = col[Beam] < 0 && globalCol >= 0;
    if (beamFromGlobal)
        col[Beam] = globalCol;
    for (int c = 0; c < Count; ++c)
        if (col[c] < 0)
            return Failure(i, "column \"" + std::string(names[static_cast<std::size_t>(c)][0]) +
                                  "\" missing");
    ++i;

    // Rows wait here because the heading lines go into the result first, and only once the whole
    // year has been checked.
    std::vector<std::string> data;
    data.reserve(HoursPerYear);
    int hour = 0;
    for (; i < csvLines.size(); ++i) {
        // Blank lines do not advance the hour, so empty lines at the end of the source do no harm.
        if (Trim(csvLines[i]).empty())
            continue;
        // Tested before the row is read, this also keeps `day` at 364 or below, which the month
        // search needs to stay within MonthStart.
        if (hour >= HoursPerYear)
            return Failure(i, "more than 8760 hours");
        const auto f = SplitAt(csvLines[i], ',');
        std::array<Real, Count> v{};
        for (int c = 0; c < Count; ++c) {
            const auto k = static_cast<std::size_t>(col[c]);
            // A row too short to reach the column gives no value and fails like a text that is no
            // number.
            auto x = k < f.size() ? ParseReal(f[k]) : std::nullopt;
            if (!x || !std::isfinite(*x))
                return Failure(i, "\"" + std::string(names[static_cast<std::size_t>(c)][0]) +
                                      "\" is no number");
            v[c] = *x;
        }
        // v[Beam] still holds the global value here. The lower limit catches measurements where
        // diffuse exceeds global: 100 less 103 gives 0, not -3.
        if (beamFromGlobal)
            v[Beam] = std::max<Real>(v[Beam] - v[Diffuse], 0);
        // Rows must count up from 0 without gap or repetition, because the date is derived from
        // the row's position.
        if (v[Hour] != hour)
            return Failure(i, "hour_index " + FormatGeneral(v[Hour]) + " where " +
                                  std::to_string(hour) + " was expected");
        // Hour 1416 is day 59; the search passes 31 and 59 and stops before 90, so month is 2 and
        // the row reads MON 3, DAY 1, HOUR 1. There is no 29 February.
        const int day = hour / 24;
        int month = 0;
        while (day >= MonthStart[month + 1])
            ++month;
        // TIME MON DAY HOUR TEMP IDIRH IDIFH HUMID VWIND; HOUR is the hour of the day that ends
        // the hour (1 to 24), as the weather service's test reference years count it.
        data.push_back(std::to_string(hour) + "\t" + std::to_string(month + 1) + "\t" +
                       std::to_string(day - MonthStart[month] + 1) + "\t" +
                       std::to_string(hour % 24 + 1) + "\t" + kv::FormatFixed(v[Temp], 1) + "\t" +
                       Whole(v[Beam]) + "\t" + Whole(v[Diffuse]) + "\t" + Whole(v[Humid]) + "\t" +
                       kv::FormatFixed(v[Wind], 1));
        ++hour;
    }
    if (hour != HoursPerYear)
        return Failure(csvLines.size(), std::to_string(hour) + " hours instead of 8760");

    r.Lines.push_back("REFORT: " + OneLine(o.Location));
    r.Lines.push_back("LATITUDE: " + kv::FormatFixed(o.Latitude, 2));
    r.Lines.push_back("LONGITUDE: " + kv::FormatFixed(o.Longitude, 2));
    r.Lines.push_back("REFMERIDIAN: " + kv::FormatFixed(o.RefMeridian, 1));
    r.Lines.push_back("#");
    r.Lines.push_back("# Remarks:");
    r.Lines.push_back(std::string(ClimateRemarkLine));
    for (const auto &remark : o.Remarks)
        r.Lines.push_back("# " + OneLine(remark));
    r.Lines.push_back("#");
    r.Lines.push_back("# Header of the source file:");
    for (const auto &c : sourceComments)
        r.Lines.push_back(OneLine(c));
    r.Lines.push_back("#");
    r.Lines.push_back(
        "# Conversion into this file: TIME = hour of the year from 0; MON, DAY = date;"
        " HOUR = hour of the day ending the hour (1 to 24);");
    // This text describes the calculation made above and depends on the same flag; a change to how
    // the beam is formed has to be made here too.
    if (beamFromGlobal)
        r.Lines.push_back(
            "#   TEMP = dry-bulb temperature to 0.1 degC; IDIRH = global minus diffuse"
            " horizontal and IDIFH = diffuse horizontal rounded to whole W/m2;");
    else
        r.Lines.push_back("#   TEMP = temp_C to 0.1 degC; IDIRH = beam_horizontal_W_m2 and IDIFH ="
                          " diffuse_horizontal_W_m2 rounded to whole W/m2;");
    r.Lines.push_back("#   HUMID = rel_humidity_pct rounded to whole %; VWIND = wind_speed_ms to"
                      " 0.1 m/s; time base local standard time, REFMERIDIAN " +
                      kv::FormatFixed(o.RefMeridian, 1) + ".");
    r.Lines.push_back("#");
    r.Lines.push_back(std::string(ClimateTitleLine));
    r.Lines.push_back(std::string(ClimateUnitLine));
    for (auto &d : data)
        r.Lines.push_back(std::move(d));
    return r;
}

// Rows carry no hour check here: a row's position alone decides its hour, so the source must
// already be in order. Output lines go straight into the result, since a failure discards it.
ClimateConvertResult ConvertSkyTemperatureCsv(const std::vector<std::string> &csvLines) {
    ClimateConvertResult r;
    std::vector<std::string> sourceComments;
    std::size_t i = SkipSourceComments(csvLines, sourceComments);
    if (i >= csvLines.size())
        return Failure(i, "no header line");
    int col = -1;
    const auto header = SplitAt(csvLines[i], ',');
    for (std::size_t k = 0; k < header.size(); ++k)
        if (Trim(header[k]) == "horizontal_IR_Wh_m2")
            col = static_cast<int>(k);
    if (col < 0)
        return Failure(i, "column \"horizontal_IR_Wh_m2\" missing");
    ++i;

    // The remark written below repeats this constant as text, so the two must be changed together.
    constexpr Real Sigma = 5.670374419e-8L; // Stefan-Boltzmann constant [W/(m2 K4)]
    r.Lines.push_back("# Sky temperature of every hour from the measured long-wave irradiance of"
                      " the sky on the horizontal,");
    r.Lines.push_back("#   TSKY = (IR / 5.670374419E-8)^(1/4) - 273.15, to 0.01 degC.");
    for (const auto &c : sourceComments)
        r.Lines.push_back(OneLine(c));
    // Title, unit and value lines all end in a tab.
    r.Lines.push_back("TSKY\t");
    r.Lines.push_back("[C]\t");
    int hour = 0;
    for (; i < csvLines.size(); ++i) {
        if (Trim(csvLines[i]).empty())
            continue;
        if (hour >= HoursPerYear)
            return Failure(i, "more than 8760 hours");
        const auto f = SplitAt(csvLines[i], ',');
        const auto k = static_cast<std::size_t>(col);
        auto ir = k < f.size() ? ParseReal(f[k]) : std::nullopt;
        // Zero would give absolute zero and a negative value has no real fourth root, so both stop
        // the conversion.
        if (!ir || !std::isfinite(*ir) || *ir <= 0)
            return Failure(i, "\"horizontal_IR_Wh_m2\" is no positive number");
        // Solves IR = Sigma * T^4 for T, treating the sky as a black body: 300 W/m2 gives 269.70
        // K, written as -3.45.
        r.Lines.push_back(kv::FormatFixed(std::pow(*ir / Sigma, Real(0.25)) - Real(273.15), 2) + "\t");
        ++hour;
    }
    // More than a year is refused inside the loop, so only a source that is too short gets here.
    if (hour != HoursPerYear)
        return Failure(csvLines.size(), std::to_string(hour) + " hours instead of 8760");
    return r;
}

} // namespace kv
