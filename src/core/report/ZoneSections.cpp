/*
 * Writes the zone part of a text report, line by line, to a ReportWriter. ZoneSettingsSection
 * prints the heading and general data, then uses the zone's switches to choose between the
 * heating, cooling and comfort blocks and the lines that say nothing is defined. The blocks pass
 * set temperatures that follow a schedule to ScheduleListing, which builds each row from
 * ScheduleBounds and a value function. The zone is only read, and the order of the calls is the
 * order of the lines in the report.
 */
#include <optional>
#include <string>
#include <vector>

#include "core/base/Numbers.h"
#include "core/report/ReportNumbers.h"
#include "core/report/ReportSections.h"
#include "core/zone/ZoneElement.h"

namespace kv {

namespace {

// The run preparation turns the record's power limits from kW into W in place, so the record
// depends on whether a pass ran since the last conversion. The limits are taken from the zone's
// inputs instead, which the conversion checked.
Real PowerLimitW(const std::string &typedKw, Real record) {
    // The typed text is in kW, so "2.5" gives 2500 W. Only when no number can be read from it does
    // the record's value go out, unscaled.
    const std::optional<Real> kw = ParseReal(typedKw);
    return kw ? *kw * 1000 : record;
}

// Matches the function pointer type ScheduleListing takes; both the heating and the cooling
// schedule print Value1 through it.
std::string SetTemperature(const TScheduleNumLine &line) { return ReportGeneral(line.Value1); }

void HeatingBlock(ReportWriter &out, const TData_Zone &zone) {
    const S_Data_Zone &z = zone.ZoneData;
    out.Line("\t\t HEATING:");
    if (z.CHK_LHL == 1)
        out.Line("\t\t Limited heating power:\t" + ReportGeneral(PowerLimitW(zone.QZH, z.QZH)) +
                 " [W]  (radiative part: " + ReportGeneral(z.QH_RADPART) + " %)");
    else
        out.Line("\t\t Unlimited heating power\t(radiative part: " + ReportGeneral(z.QH_RADPART) +
                 " %)");
    // Independent of the limit above, so this line can follow either form of it. The column index
    // counts from 0, so COLFILE_HP 0 prints as column 1.
    if (z.CHK_EXT_HP == 1)
        out.Line("\t\t Additional heating power from external data file (column: " +
                 ReportInt(z.COLFILE_HP + 1) + ")");
    // The first switch that is set wins: a constant set temperature hides an external file column,
    // and the schedule is listed only when neither is on.
    if (z.CHK_TTH == 1)
        out.Line("\t\t Set-Temp. Heating:\t\t" + ReportGeneral(z.TZH) + " [°C]");
    else if (z.CHK_EXT_H == 1)
        out.Line("\t\t Set-Temp. from external data file (column: " + ReportInt(z.COLFILE_H + 1) +
                 ")");
    else
        ScheduleListing(out, "\t\t Set-Temp.:\t\tHour\tDay \tWeek \tTset [°C]", z.TThNumLines,
                        SetTemperature);
}

void CoolingBlock(ReportWriter &out, const TData_Zone &zone) {
    const S_Data_Zone &z = zone.ZoneData;
    out.Line("\t\t COOLING:");
    if (z.CHK_LCL == 1)
        out.Line("\t\t Limited cooling power:\t" + ReportGeneral(PowerLimitW(zone.QZC, z.QZC)) +
                 " [W]");
    else
        out.Line("\t\t Unlimited cooling power");
    // Same precedence as for heating: constant value, then file column, then schedule.
    if (z.CHK_TTC == 1)
        out.Line("\t\t Zone temp. Cooling:\t\t" + ReportGeneral(z.TZC) + " [°C]");
    else if (z.CHK_EXT_C == 1)
        out.Line("\t\t Zone temp. from external data file (column: " + ReportInt(z.COLFILE_C + 1) +
                 ")");
    else
        ScheduleListing(out, "\t\t Zone temp.:\t\tHour\tDay \tWeek \tTset [°C]", z.TTcNumLines,
                        SetTemperature);
}

// Prints three clothing values: the regular one, then the one used below T_LT_TZ and the one used
// above T_GT_TZ, each with its threshold on the same line.
void ComfortBlock(ReportWriter &out, const TData_Zone &zone) {
    const S_Data_Zone &z = zone.ZoneData;
    out.Line("\t\t THERMAL COMFORT:");
    out.Line("\t\t - Clothing:\t\t" + ReportFixed(z.CLO, 8, 1) + " [clo]");
    out.Line("\t\t\t\t\t" + ReportFixed(z.CLO_HP, 8, 1) + " [clo]  (if zone temperature < " +
             ReportFixed(z.T_LT_TZ, 8, 1) + " °C)");
    out.Line("\t\t\t\t\t" + ReportFixed(z.CLO_CP, 8, 1) + " [clo]  (if zone temperature > " +
             ReportFixed(z.T_GT_TZ, 8, 1) + " °C)");
    out.Line("\t\t - Metabolic rate:\t\t" + ReportFixed(z.MET, 8, 1) + " [met]");
    out.Line("\t\t - External work:\t\t" + ReportFixed(z.WME, 8, 1) + " [met]");
    out.Line("\t\t - Indoor air velocity:\t\t" + ReportFixed(z.VEL, 8, 1) + " [m/s]");
    out.Line("");
}

} // namespace

void SectionTitle(ReportWriter &out, const std::string &title) {
    out.Line(ZoneSectionRule);
    out.Line("");
    out.Line(title);
    out.Line(ZoneSectionRule);
    out.Line("");
}

// Hours, days and weeks are stored from 0 and printed from 1, with both ends shifted alike: days 0
// to 4 print as 1 - 5. The three tab-separated ranges must keep the order of the Hour, Day and
// Week titles in the listing headers.
std::string ScheduleBounds(const TScheduleNumLine &l) {
    return ReportHour(l.HourFrom + 1) + " - " + ReportHour(l.HourTo + 1) + "\t" +
           ReportGeneral(l.DayFrom + 1) + " - " + ReportGeneral(l.DayTo + 1) + "\t" +
           ReportGeneral(l.WeekFrom + 1) + " - " + ReportGeneral(l.WeekTo + 1);
}

// The header is written even when there are no lines. As `value` is a plain function pointer, a
// lambda passed here cannot capture anything.
void ScheduleListing(ReportWriter &out, const std::string &header,
                     const std::vector<TScheduleNumLine> &lines,
                     std::string (*value)(const TScheduleNumLine &)) {
    out.Line(header);
    for (const TScheduleNumLine &l : lines)
        out.Line("\t\t\t\t\t" + ScheduleBounds(l) + "\t" + value(l));
}

void ZoneSettingsSection(ReportWriter &out, const TData_Zone &zone, int number) {
    const S_Data_Zone &z = zone.ZoneData;
    out.Line("");
    out.Line(ReportRule);
    out.Line("");
    const std::string head = "ZONE " + ReportInt(number) + ":\t" + zone.NAME;
    // The zone type changes only the text after the name; type 0 prints the name alone.
    switch (z.ZONE_TYPE) {
    case 0:
        out.BoldLine(head);
        break;
    case 1:
        out.BoldLine(head + "\t(residential zone)");
        break;
    case 2:
        out.BoldLine(head + "\t(non-residential zone)");
        break;
    default:
        // No heading for a type outside the list; the rule after it stays regular, so that only
        // the ten kinds of line are ever bold.
        break;
    }
    out.Line(ReportRule);
    out.Line("");
    // The first remark shares the line with its label and the others are indented below it. The
    // check also guards front(), which must not be called on an empty list.
    if (!zone.Remarks.empty()) {
        out.Line("\t\t Remarks:\t\t" + zone.Remarks.front());
        for (std::size_t i = 1; i < zone.Remarks.size(); ++i)
            out.Line("\t\t\t\t\t" + zone.Remarks[i]);
        out.Line("");
    }
    out.Line("\t\t Volume (net):\t\t" + ReportFixed(z.VZ, 15, 1) + " [m³]");
    out.Line("\t\t Effective area:\t\t" + ReportFixed(z.AN, 10, 1) + " [m²]");
    if (z.CHK_AN == 1)
        out.Line("\t\t Air capacitance:\t\t" + ReportFixed(z.CAIR, 5, 3) + " [Wh/m³K]");
    else
        out.Line("\t\t Air capacitance:\t\tvariable (depends on zone temperature)");
    out.Line("\t\t fsol:\t\t\t" + ReportFixed(z.FSOL, 5, 2) +
             " [-]  (incoming solar radiation allocation factor)");
    if (z.GEOSURF == 1)
        out.Line("\t\t Internal solar distribution:\tAutomatic (area-weighted calculation)");
    else
        out.Line("\t\t Internal solar distribution:\tDirect input");
    out.Line("");
    // Only the value 1 turns a block on; any other value leads to the line that says nothing is
    // defined. Comfort, further down, has no such line and is simply left out.
    if (z.CHK_HL == 1)
        HeatingBlock(out, zone);
    else
        out.Line("\t\t NO HEATING DEFINED");
    out.Line("");
    if (z.CHK_CL == 1)
        CoolingBlock(out, zone);
    else
        out.Line("\t\t NO COOLING DEFINED");
    out.Line("");
    if (z.CHK_TC == 1)
        ComfortBlock(out, zone);
}

} // namespace kv
