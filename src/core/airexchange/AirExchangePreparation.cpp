// The air exchange prepared for a run: hourly infiltration, increased infiltration and its marks,
// ventilation and inlet temperature, window widths and wind, the design figures of window
// airing; the DIN 4108-2 preset lines and the airing summary.
#include <algorithm>
#include <cmath>

#include "core/airexchange/AirExchangeElement.h"
#include "core/base/Numbers.h"
#include "core/engine/WindowAiring.h"
#include "core/platform/UiPort.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"

namespace {

// A schedule line's bounds, formed once for the year's loop instead of in each of its 8,760
// hours (TScheduleNumLine::Covers forms them per hour): the same products in the same
// precision, so the same hours.
class LineHours {
public:
    // Weeks and days count from 0 and both ends belong to the line: with 168 hours to the week,
    // WeekFrom 0 and WeekTo 0 give hours 0 to 167. The hour bounds are taken over as they are,
    // since they are compared with the hour of the day.
    explicit LineHours(const TScheduleNumLine &line)
        : weekFrom(line.WeekFrom * ScheduleHoursPerWeek),
          weekTo((line.WeekTo + 1) * ScheduleHoursPerWeek - 1),
          dayFrom(line.DayFrom * ScheduleHoursPerDay),
          dayTo((line.DayTo + 1) * ScheduleHoursPerDay - 1), hourFrom(line.HourFrom),
          hourTo(line.HourTo) {}
    bool Covers(int hour) const {
        const Real h = hour;
        // Day and hour are tested on remainders, so the pattern repeats through the weeks of the
        // line. A line whose start lies after its end covers no hour; nothing wraps over midnight,
        // which is why DinInfiltrationLines writes a night as separate lines.
        const Real inWeek = hour % ScheduleHoursPerWeek;
        const Real inDay = hour % ScheduleHoursPerDay;
        return weekFrom <= h && h <= weekTo && dayFrom <= inWeek && inWeek <= dayTo &&
               hourFrom <= inDay && inDay <= hourTo;
    }

private:
    Real weekFrom, weekTo, dayFrom, dayTo, hourFrom, hourTo;
};

// Whether a schedule line carries the additional daytime ("+") or nightly ("*") air change.
struct LineMark {
    bool Day = false, Night = false;
};
// The first character of the remark decides. With extraOn false a marked line counts as an
// ordinary one, and its rate goes into the basic air change. The test for an empty remark must
// stay, as front() on an empty string is undefined.
LineMark MarkOf(const S_TTair_NumData &line, bool extraOn) {
    const char mark = line.Remark.empty() ? '\0' : line.Remark.front();
    return {extraOn && mark == '+', extraOn && mark == '*'};
}

// Choice 5 runs on the schedule lines as choice 2 does, provided the zone has a type above 0.
bool ScheduleChoice(const S_Data_Luftw &d, int zoneType) {
    return d.CHOICE == 2 || (d.CHOICE == 5 && zoneType > 0);
}

// What a recalculation without the hourly inputs leaves: the marks of the schedule's lines.
void LuftwMarksOnly(S_Data_Luftw &d, int zoneType) {
    d.ExtDataOk = 1;
    d.ExtRangeFinding.clear();
    d.HasDayAirLines = d.HasNightAirLines = 0;
    if (!ScheduleChoice(d, zoneType))
        return;
    const bool extraOn = d.CHK_addN || d.CHK_addNA;
    for (const S_TTair_NumData &line : d.AirLines) {
        const LineMark m = MarkOf(line, extraOn);
        d.HasDayAirLines |= m.Day ? 1 : 0;
        d.HasNightAirLines |= m.Night ? 1 : 0;
    }
}

// The box is held back while ZoneLoadPreparesHourlyAgain() is true; the callers leave the column
// unread in both cases.
void ShowColumnError(const char *text) {
    if (ZoneLoadPreparesHourlyAgain())
        return;
    kv::CurrentUi().MessageBox("ERROR", text, kv::MsgIcon::Error, kv::MsgButtons::Ok);
}

// A missing variant or a file not in use is no error: the callers return without a box, and the
// series keep the values they were given beforehand.
bool ExtFileUsable(const TVariantData *variant) {
    return variant && variant->VarData.ExtFileInUse == 1;
}

// One column of the external file into an hourly series (a column outside the file: the box and
// the series as it was). Negative values become 0 where `noNegative`.
void ReadColumn(const TVariantData *variant, int column, const char *errorText,
                std::vector<Real> &hourly, bool noNegative, std::uint8_t &valuesOk,
                const kv::ClimateValueRange &range, std::string &rangeFinding) {
    if (!ExtFileUsable(variant))
        return;
    if (!ExtColumnValid(variant, column)) {
        ShowColumnError(errorText);
        return;
    }
    kv::ExtDataPlace place;
    // Lines are stored by their index k without a size check here, so the series must have its
    // full length before the call. CalculateLuftwFrom sees to that by assigning HoursPerYear
    // entries first.
    ForEachExtDataLine(variant, place, [&](std::size_t k, std::span<const Real> f) {
        const auto v =
            kv::ReadExtValue(f, place, static_cast<long long>(k), column, range, rangeFinding);
        // A value that cannot be used clears the flag and is stored as 0, and the remaining lines
        // are still read. The flag is not set back to 1 here, so one bad line marks the whole
        // preparation.
        if (!v)
            valuesOk = 0;
        const Real value = v.value_or(0);
        hourly[k] = noNegative ? std::max<Real>(0, value) : value;
    });
}

// The inlet temperature that follows the outdoor air: Fx Te + Tx within the limits, the upper
// applied last (so Tin,min above Tin,max ends at Tin,max).
Real LimitedInlet(Real value, const S_Data_Luftw &d) {
    if (value < d.TIN_MIN)
        value = d.TIN_MIN;
    // Two separate tests rather than std::clamp, which is undefined when the lower limit exceeds
    // the upper one.
    if (value > d.TIN_MAX)
        value = d.TIN_MAX;
    return value;
}

// Moves the hourly counts one hour earlier within the daylight saving period, in place. The loop
// must run upwards: each entry takes its successor before that successor is overwritten, whereas
// downwards the last value would spread over the whole range. The entry at the last shifted hour
// keeps its value.
template <class T> void ShiftInt(std::vector<T> &hourly) {
    for (int h = DaylightShiftFirstHour; h <= DaylightShiftLastHour && h < HoursPerYear; ++h)
        hourly[h - 1] = hourly[h];
}

} // namespace

// Passes on the constant widths W1A and W2A, even where hourly widths are read from the external
// file. Figures computed from these inputs therefore hold for constant openings, and
// AiringSummaryLines withholds them when a column is in use.
kv::AiringInputs LuftwAiringInputs(const S_Data_Luftw &d) {
    kv::AiringInputs in;
    in.Group1 = {d.W1A, d.W1B, d.H1, d.NO1, d.CHK_INCWIN1 != 0};
    in.Group2 = {d.W2A, d.W2B, d.H2, d.NO2, d.CHK_INCWIN2 != 0};
    in.Group2On = d.CHK_WINGROUP2 != 0;
    in.ForcedConvection = d.CHK_FC != 0;
    in.Dcp = d.DCP;
    in.LevelDifference = d.DH;
    return in;
}

// Fills the record in a fixed order: flags and series are reset, infiltration follows from CHOICE,
// then ventilation from CHOICE_VENT. As the series assigned at the start get HoursPerYear entries,
// a branch that reads nothing or breaks off early still leaves defined values for each hour.
void CalculateLuftwFrom(S_Data_Luftw &d, const LuftwPreparationContext &c,
                        const TVariantData *variant) {
    // Reset once, ahead of all columns, because the readers below share this flag and the range
    // finding. A reset between two columns would lose what the first one reported.
    d.ExtDataOk = 1;
    d.ExtRangeFinding.clear();
    d.HasDayAirLines = d.HasNightAirLines = 0;
    const auto zero = [](auto &v) { v.assign(HoursPerYear, 0); };
    // A constant air change is written at once, not over a year of zeros.
    if (d.CHOICE == 0 || d.CHOICE == 1)
        d.HourlyAirChange.assign(HoursPerYear, d.N);
    else
        zero(d.HourlyAirChange);
    zero(d.HourlyExtraAirChange);
    zero(d.DayAirCount);
    zero(d.NightAirCount);
    zero(d.HourlyVentRate);
    zero(d.HourlyInletTemp);
    zero(d.HourlyInletHumidity);
    // Constant values stand in for the hourly columns; choice 4 overwrites them where a column is
    // ticked and can be read.
    d.HourlyWindSpeed.assign(HoursPerYear, d.V_WIND);
    d.HourlyWidth1.assign(HoursPerYear, d.W1A);
    d.HourlyWidth2.assign(HoursPerYear, d.W2A);
    // An hour beyond the end of the outdoor series counts as 0 degrees, so an empty or short
    // series does not stop the preparation.
    const auto te = [&c](int h) {
        return static_cast<std::size_t>(h) < c.OutdoorTemperature.size() ? c.OutdoorTemperature[h]
                                                                         : Real(0);
    };

    if (d.CHOICE == 0 || d.CHOICE == 1) {
        // The constant air change, written above.
    } else if (ScheduleChoice(d, c.ZoneType)) {
        const bool extraOn = d.CHK_addN || d.CHK_addNA;
        // Lines that cover the same hour add up. A basic line of 0.5 and a nightly line of 1.5
        // leave 0.5 in HourlyAirChange and 1.5 in HourlyExtraAirChange, not 2 in one series, so
        // that the extra part can be switched on apart from the basic one.
        for (const S_TTair_NumData &line : d.AirLines) {
            const LineMark m = MarkOf(line, extraOn);
            const bool day = m.Day, night = m.Night;
            d.HasDayAirLines |= day ? 1 : 0;
            d.HasNightAirLines |= night ? 1 : 0;
            const LineHours hours(line);
            for (int h = 0; h < HoursPerYear; ++h) {
                if (!hours.Covers(h))
                    continue;
                // A remark has one first character, so a line is daytime or nightly but not both.
                // The counts record per hour which kind of line contributed to the summed extra
                // rate.
                if (day || night) {
                    d.HourlyExtraAirChange[h] += line.Value1;
                    (day ? d.DayAirCount : d.NightAirCount)[h] += 1;
                } else {
                    d.HourlyAirChange[h] += line.Value1;
                }
            }
        }
        // The shift comes after all lines are summed and takes the four series together; otherwise
        // the extra rates and their day and night counts would lie an hour apart.
        if (c.DaylightSaving && !d.AirLines.empty()) {
            kv::ShiftForDaylightSaving(d.HourlyAirChange);
            kv::ShiftForDaylightSaving(d.HourlyExtraAirChange);
            ShiftInt(d.DayAirCount);
            ShiftInt(d.NightAirCount);
        }
    } else if (d.CHOICE == 3) {
        // Negative rates in the column become 0.
        ReadColumn(variant, d.COLFILE,
                   "INFILTRATION: Input-error external file: No valid column selected!",
                   d.HourlyAirChange, true, d.ExtDataOk, kv::ExtRange::AirChangeRate,
                   d.ExtRangeFinding);
    } else if (d.CHOICE == 4) {
        // Each column is read for its own tick, so constant and hourly values can be mixed, for
        // example wind from the file with fixed widths.
        if (d.CHK_WIND)
            ReadColumn(variant, d.COLFILE_WIND,
                       "INFILTRATION: Input-error external file: No valid column for wind-speed "
                       "selected!",
                       d.HourlyWindSpeed, false, d.ExtDataOk, kv::ExtRange::WindSpeed,
                       d.ExtRangeFinding);
        if (d.CHK_EXT_W1A)
            ReadColumn(variant, d.COLFILE_W1,
                       "INFILTRATION: Input-error external file: No valid column for "
                       "opening-width W1 selected!",
                       d.HourlyWidth1, false, d.ExtDataOk, kv::ExtRange::OpeningWidth,
                       d.ExtRangeFinding);
        if (d.CHK_EXT_W2A)
            ReadColumn(variant, d.COLFILE_W2,
                       "INFILTRATION: Input-error external file: No valid column for "
                       "opening-width W2 selected!",
                       d.HourlyWidth2, false, d.ExtDataOk, kv::ExtRange::OpeningWidth,
                       d.ExtRangeFinding);
        // One set of figures from the constant inputs, not an hourly result. HourlyAirChange stays
        // at 0 for this choice here.
        d.AiringFigures =
            kv::ComputeAiringFigures(LuftwAiringInputs(d), d.DT, d.V_WIND, c.ZoneVolume);
    }

    // Values other than 1, 2 and 3 leave the ventilation rate and inlet temperature at the zeros
    // assigned above.
    switch (d.CHOICE_VENT) {
    case 1:
        for (int h = 0; h < HoursPerYear; ++h) {
            d.HourlyVentRate[h] = d.V;
            // With FX 1, TX 2 and -5 degrees outdoors the formula gives -3; a TIN_MIN of 16 raises
            // that to 16. Without the tick the fixed TIN is taken and the limits do not apply.
            d.HourlyInletTemp[h] = d.CHK_TIN ? LimitedInlet(d.FX * te(h) + d.TX, d) : d.TIN;
        }
        break;
    case 2:
        kv::AddScheduleLines(d.VentLines, d.HourlyVentRate, d.HourlyInletTemp, c.DaylightSaving);
        // With the tick, the temperature value of the schedule is a factor on the outdoor
        // temperature: 0.8 at 10 degrees with TX 4 gives 12. The factor is replaced in place, so
        // this loop may run just once after AddScheduleLines.
        if (d.CHK_TIN)
            for (int h = 0; h < HoursPerYear; ++h)
                d.HourlyInletTemp[h] = LimitedInlet(d.HourlyInletTemp[h] * te(h) + d.TX, d);
        break;
    case 3: {
        if (!ExtFileUsable(variant))
            break;
        // The inlet column has to be valid just where the inlet temperature does not follow the
        // outdoor air. After a failure both ventilation series remain 0.
        if (!ExtColumnValid(variant, d.COLFILE_VENT) ||
            (!d.CHK_TIN && !ExtColumnValid(variant, d.COLFILE_TIN))) {
            ShowColumnError("VENTILATION: Input-error external file: No valid column selected!");
            break;
        }
        kv::ExtDataPlace place;
        ForEachExtDataLine(variant, place, [&](std::size_t k, std::span<const Real> f) {
            const int h = static_cast<int>(k);
            const auto rate = kv::ReadExtValue(f, place, static_cast<long long>(k), d.COLFILE_VENT,
                                               kv::ExtRange::VentilationRate, d.ExtRangeFinding);
            // Here a missing rate becomes 0 while the inlet temperature is still computed, since
            // it does not come from the file.
            if (d.CHK_TIN) {
                if (!rate)
                    d.ExtDataOk = 0;
                d.HourlyVentRate[h] = std::max<Real>(0, rate.value_or(0));
                d.HourlyInletTemp[h] = LimitedInlet(d.FX * te(h) + d.TX, d);
                return;
            }
            const auto tin = kv::ReadExtValue(f, place, static_cast<long long>(k), d.COLFILE_TIN,
                                              kv::ExtRange::InletTemperature, d.ExtRangeFinding);
            // Rate and temperature of an hour belong together: if either is missing both become 0,
            // so no air flow is paired with a made-up temperature.
            if (!rate || !tin) {
                d.ExtDataOk = 0;
                d.HourlyVentRate[h] = d.HourlyInletTemp[h] = 0;
                return;
            }
            // The rate is cut off at 0, but the temperature keeps its sign.
            d.HourlyVentRate[h] = std::max<Real>(0, *rate);
            d.HourlyInletTemp[h] = *tin;
        });
        break;
    }
    default:
        break;
    }
}

// Prepares the element from its place in the tree: the zone gives volume and type, the variant
// gives daylight saving and climate, and CalculateLuftwFrom does the work. ApplyDinAirChange has
// to come first, because it can turn choice 5 into 0 and renews the lines that the later steps
// read.
void CalculateLuftw(S_Data_Luftw &data, TVariantData *variant, kv::TreeNode *node, bool hourly) {
    TData_Zone *zone = FindZoneOfNode(node);
    LuftwPreparationContext c;
    if (zone) {
        ApplyDinAirChange(data, zone->ZoneData);
        zone->ZoneData.ZoneTotals.AddNightAirChange = data.CHK_addNA;
        zone->ZoneData.ZoneTotals.AddDayAirChange = data.CHK_addN;
        c.ZoneVolume = zone->ZoneData.VZ;
        c.ZoneType = zone->ZoneData.ZONE_TYPE;
    }
    // The external file's columns are checked (and their fault said) by reading them, which the
    // recalculation does even where it keeps no hourly inputs.
    const bool readsFile = data.CHOICE == 3 || data.CHOICE == 4 || data.CHOICE_VENT == 3;
    // Nothing asks for the hourly series, so the marks are enough. The variant's results are still
    // declared invalid, as the inputs may have changed.
    if (!hourly && !readsFile) {
        if (variant)
            variant->VarData.ResultsValid = 0;
        LuftwMarksOnly(data, c.ZoneType);
        ResetHourly(data, false);
        return;
    }
    if (variant) {
        variant->VarData.ResultsValid = 0;
        c.DaylightSaving = variant->VarData.DaylightSaving == 1;
    }
    c.OutdoorTemperature = VariantOutdoorTemperatures(variant);
    CalculateLuftwFrom(data, c, variant);
}

// ---------------------------------------------------------------------------------------------
// DIN 4108-2 preset lines

Real DinOfficeAirChange(Real area, Real volume) {
    // Four times the area per volume, but at least the basic rate: 100 m² in 300 m³ give 1.33,
    // while 20 m² in 400 m³ give 0.2 and are raised to 0.24.
    constexpr Real Basic = 0.24L;
    // No volume leaves the basic rate rather than a division by zero.
    const Real n = volume > 0 ? area / volume * 4 : Basic;
    return n <= Basic ? Basic : n;
}

std::vector<TDataTTair> DinAirChangeLines(const S_Data_Zone &zone, bool nightly, bool daytime) {
    return DinInfiltrationLines(zone.ZONE_TYPE, DinOfficeAirChange(zone.AN, zone.VZ), nightly,
                                daytime);
}

// Rewrites the record at each preparation with choice 5, so values entered by hand in these fields
// or lines do not last while the preset is chosen.
void ApplyDinAirChange(S_Data_Luftw &d, const S_Data_Zone &zone) {
    if (d.CHOICE != 5)
        return;
    if (zone.ZONE_TYPE != 1 && zone.ZONE_TYPE != 2) {
        // A zone without a type to follow keeps the constant air change.
        d.CHOICE = 0;
        return;
    }
    d.TN = 23;
    d.TE_MIN_inc = -20;
    d.DT1 = d.DT2 = 0;
    // Through the lines' texts, so the run takes the rates the editor shows and stores.
    d.AirLines = ConvertZoneLoadSchedule(DinAirChangeLines(zone, d.CHK_addNA != 0, d.CHK_addN != 0),
                                         AirLineShape);
}

// The number of lines depends on the zone type alone. Without its tick an extra line stays in
// place with the value 0.0 and without a mark, so it adds nothing. Types other than 1 and 2 give
// an empty list.
std::vector<TDataTTair> DinInfiltrationLines(int zoneType, Real officeRate, bool nightly,
                                             bool daytime) {
    const auto fixed = [](Real v) { return kv::FormatFixed(v, 2); };
    // The leading "*" and "+" are read by MarkOf. Without them the rates would count as basic air
    // change.
    const char *nightRemark = "*  increased nightly air change";
    const char *dayRemark = "+  occasional increased daytime air change";
    const auto line = [](const char *h1, const char *h2, const char *d1, const char *d2,
                         std::string value, std::string remark) {
        // Weeks run to 53 because 52 weeks cover 8,736 hours and the last 24 hours of the year
        // would be left out.
        return TDataTTair{h1, h2, d1, d2, "1", "53", std::move(value), "", std::move(remark)};
    };
    std::vector<TDataTTair> lines;
    if (zoneType == 1) {
        constexpr Real Basic = 0.5L;
        // Extra lines hold the difference to the basic rate, as overlapping lines are added: 0.50
        // + 1.50 gives 2 at night and 0.50 + 2.50 gives 3 by day.
        const std::string night = nightly ? fixed(2 - Basic) : "0.0";
        const std::string nightText = nightly ? nightRemark : "";
        lines.push_back(line("1", "24", "1", "7", fixed(Basic), "basic air change"));
        lines.push_back(line("1", "6", "1", "7", night, nightText));
        lines.push_back(line("7", "23", "1", "7", daytime ? fixed(3 - Basic) : "0.0",
                             daytime ? dayRemark : ""));
        // Hour 24 needs a line of its own, since a line from 24 to 6 would cover nothing.
        lines.push_back(line("24", "24", "1", "7", night, nightText));
    } else if (zoneType == 2) {
        constexpr Real Basic = 0.24L;
        const std::string night = nightly ? fixed(2 - Basic) : "0.0";
        const std::string nightText = nightly ? nightRemark : "";
        lines.push_back(line("1", "24", "1", "7", fixed(Basic), "basic air change"));
        lines.push_back(line("1", "7", "1", "5", night, nightText));
        // The lines build on each other. An office rate of 1.333 gives 0.24 + 1.09 = 1.33 in hours
        // 8 to 18 of days 1 to 5, and the daytime line adds 1.67 to reach 3.00.
        lines.push_back(line("8", "18", "1", "5", fixed(officeRate - Basic), "basic air change"));
        lines.push_back(line("8", "18", "1", "5", daytime ? fixed(3 - officeRate) : "0.0",
                             daytime ? dayRemark : "basic air change"));
        lines.push_back(line("19", "24", "1", "5", night, nightText));
        // On days 6 and 7 the nightly rate applies around the clock.
        lines.push_back(line("1", "24", "6", "7", night, nightText));
    }
    return lines;
}

void TData_Luftw::TakeOverOldDinTick(TVariantData *variant, kv::TreeNode *node) {
    ClearProgramLock();
    // A file of the old form names the preset by a tick of its own; the choice replaces it. What
    // the preset runs on follows from the zone when the element is prepared (ApplyDinAirChange),
    // so the element's lines are never rewritten here.
    if (CHK_INF_DIN4108 != 1)
        return;
    // Clearing the tick makes the change happen once; a second call returns above. Without a node
    // the choice is changed but nothing is recalculated.
    CHOICE = 5;
    CHK_INF_DIN4108 = 0;
    // New inputs and old hourly series must not meet in a run.
    if (node) {
        if (variant)
            variant->VarData.ResultsValid = 0;
        Calculate(node);
    }
}

// ---------------------------------------------------------------------------------------------
// Window-airing summary

std::vector<std::string> AiringSummaryLines(const S_Data_Luftw &d, Real zoneVolume,
                                            bool groupTwoShown) {
    const auto &a = d.AiringFigures;
    const auto fig = [](const char *label, Real v, int decimals, const char *unit) {
        return std::string(label) + kv::FormatFixed(v, decimals) + unit;
    };
    std::vector<std::string> lines{"RESULTS:"};
    // The figures rest on constant wind and widths, so they are withheld as soon as one of these
    // varies by the hour.
    if (d.CHK_WIND || d.CHK_EXT_W1A || d.CHK_EXT_W2A) {
        lines.insert(lines.end(), {"", " No results available because of variable areas, or",
                                   " wind speed from external file. Numerical data see tabsheet",
                                   " <Results> when simulation is finished"});
        return lines;
    }
    // AiringFigures is laid out by position: five figures from 0 for group 1, five from 5 for
    // group 2, then 10 to 15 for cross ventilation. A change in ComputeAiringFigures has to be
    // followed here.
    const auto group = [&](int base) {
        // The escapes are the UTF-8 bytes of the raised 2 and 3. A hex escape takes in any hex
        // digits that follow it, so such a character must not come directly after one.
        lines.push_back(fig("Free section area:\t", a[base], 2, " [m\xC2\xB2]"));
        lines.push_back(
            fig("NC volume-flow:\t", a[base + 1], 1, " [m\xC2\xB3/h] (natural convection)"));
        lines.push_back(
            fig("FC volume-flow:\t", a[base + 2], 1, " [m\xC2\xB3/h] (forced convection)"));
        lines.push_back(fig("Total volume-flow:\t", a[base + 3], 1, " [m\xC2\xB3/h]"));
        lines.push_back(fig("Infiltration:\t", a[base + 4], 2, " [1/h]"));
    };
    lines.push_back(fig("Zone volume:\t", zoneVolume, 1, " [m\xC2\xB3]"));
    lines.push_back("");
    lines.push_back(
        "Results Window Group 1: ---------------------------------------------------------");
    group(0);
    // Cross ventilation needs both groups, so its block is left out together with group 2.
    if (!groupTwoShown)
        return lines;
    lines.push_back("");
    lines.push_back(
        "Results Window Group 2: ---------------------------------------------------------");
    group(5);
    lines.push_back("");
    lines.push_back(
        "Results cross ventilation: ----------------------------------------------------------");
    lines.push_back(fig("Total eff. area:\t", a[10], 2, " [m\xC2\xB2]"));
    lines.push_back(fig("NC volume flow:\t", a[11], 1, " [m\xC2\xB3/h] (natural convection)"));
    lines.push_back(fig("FC volume flow:\t", a[12], 1, " [m\xC2\xB3/h] (forced convection)"));
    lines.push_back(fig("Total volume flow:\t", a[13], 1, " [m\xC2\xB3/h] (cross ventilation)"));
    lines.push_back(fig("Total volume flow:\t", a[14], 1, " [m\xC2\xB3/h] (single window groups)"));
    lines.push_back(fig("Resulting infiltration:\t", a[15], 2, " [1/h]"));
    return lines;
}
