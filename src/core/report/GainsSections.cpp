/*
 * Writes the closing part of a zone's report: internal gains, humidity and, after a valid run, the
 * zone's results. GainsHumidityAndResults is the entry point and fixes the order of the three.
 * Gains and humidity are looked up below the zone's tree node, while zone type, area and results
 * come from the zone record, so both arguments must describe the same zone. In each input section
 * a CHOICE value selects the form: constant, schedule or external file, and for gains also the DIN
 * 4108-2 rule.
 */
#include <cmath>
#include <string>
#include <vector>

#include "core/report/ReportNumbers.h"
#include "core/report/ReportSections.h"
#include "core/variant/VariantRecord.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"
#include "core/zoneloads/ZoneLoadElements.h"
#include "core/zoneloads/ZoneLoadRecords.h"

namespace kv {

namespace {

// Remarks longer than this are moved below the listing so the rows stay aligned.
constexpr std::size_t LongRemark = 40;

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. "m²" has
// three bytes but counts as 2, so accented remarks are not judged too long.
std::size_t Characters(const std::string &text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

void GainsListing(ReportWriter &out, const S_Data_IGain &g, bool operatingHours) {
    out.Line("\t\t\tInternal gains:\tHour\tDay\tWeek\tQcon [W]\tQrad [W]\tRemarks");
    std::vector<std::string> footnotes;
    for (const S_TT_NumData &l : g.Lines) {
        std::string remark = l.Remark;
        // A remark of exactly 40 characters stays in its row; one of 41 is replaced by a number
        // such as "1)" and printed below the table.
        if (Characters(remark) > LongRemark) {
            // Stored before the number is taken, so that the size is already the footnote's
            // number, counted from 1. The loop below numbers the texts the same way.
            footnotes.push_back(remark);
            remark = ReportInt(static_cast<int>(footnotes.size())) + ")";
        }
        out.Line("\t\t\t\t\t" + ScheduleBounds(l) + "\t" + ReportGeneral(l.Value1) + "\t" +
                 ReportGeneral(l.Value2) + "\t" + remark);
    }
    out.Line("");
    for (std::size_t i = 0; i < footnotes.size(); ++i)
        out.Line("\t\t\t" + ReportInt(static_cast<int>(i + 1)) + ") " + footnotes[i]);
    if (operatingHours)
        out.Line("\t\t\t* : operating hours");
}

// A CHOICE outside 0 to 3 prints nothing, leaving just the section title written by the caller.
void GainsBlock(ReportWriter &out, const S_Data_IGain &g, const S_Data_Zone &z) {
    switch (g.CHOICE) {
    case 0:
        // One non-zero part is enough to print both; the gains count as undefined only when both
        // are zero.
        if (g.GainConvective != 0 || g.GainRadiative != 0) {
            out.Line("\t\t\tConstant internal gains:");
            out.Line("");
            out.Line("\t\t\tConvective gains:\t" + ReportFixed(g.GainConvective, 8, 2) + " [W]");
            out.Line("\t\t\tRadiative gains:\t" + ReportFixed(g.GainRadiative, 8, 2) + " [W]");
        } else {
            out.Line("\t\t\tnot defined!");
        }
        break;
    case 1:
        GainsListing(out, g, z.UsageMark == 1);
        break;
    case 2:
        // Columns are stored counting from 0 and shown counting from 1, so a stored 4 appears as
        // column 5.
        out.Line("\t\t\tInternal convective gains from external data file (column: " +
                 ReportInt(g.ColConvective + 1) + ")");
        out.Line("\t\t\tInternal radiative gains from external data file (column: " +
                 ReportInt(g.ColRadiative + 1) + ")");
        break;
    case 3:
        out.Line("\t\t\tInternal gains according to DIN 4108-2 : 2013");
        // The daily figures per m² are fixed text; the wattages and schedule rows come from the
        // gains record and are not calculated here. A zone type other than 1 or 2 gets the heading
        // line alone.
        if (z.ZONE_TYPE == 1) {
            out.Line("\t\t\tResidential zone:\tConstant internal gains: 100 [Wh/m²d] (from 00:00 "
                     "- 24:00 = 24 hours)");
            out.Line("\t\t\t\t\tEffective area = " + ReportFixed(z.AN, 10, 2) + " m²");
            out.Line("");
            out.Line("\t\t\tConvective gains:\t" + ReportFixed(g.GainConvective, 8, 2) + " [W]");
            out.Line("\t\t\tRadiative gains:\t" + ReportFixed(g.GainRadiative, 8, 2) + " [W]");
        } else if (z.ZONE_TYPE == 2) {
            out.Line("\t\t\tNon-residential zone:\tConstant internal gains: 144 [Wh/m²d] (from "
                     "07:00 - 18:00 = 11 hours)");
            out.Line("\t\t\t\t\t\tEffective area = " + ReportFixed(z.AN, 10, 2) + " m²");
            out.Line("");
            GainsListing(out, g, z.UsageMark == 1);
        }
        break;
    default:
        break;
    }
}

// Supplies the value and remark columns of a moisture row; ScheduleListing receives it as a
// callback.
std::string MoistureValue(const TScheduleNumLine &l) {
    return ReportGeneral(l.Value1) + "\t" + l.Remark;
}

void HumiditySection(ReportWriter &out, TreeNode *zoneNode) {
    // Returning before the title leaves out the whole section when no humidity is defined.
    const TData_Humid *element = FindHumidData(zoneNode);
    if (!element || element->Data.CHOICE <= 0)
        return;
    const S_Data_Humid &h = element->Data;
    SectionTitle(out, "\t\tHUMIDITY:");
    if (h.CHOICE == 1)
        out.Line("\t\t\tConstant internal moisture gains : " + ReportFixed(h.HUMID, 8, 1) +
                 " [kg/h]");
    else if (h.CHOICE == 2)
        ScheduleListing(out, "\t\t\tMoisture gains:\tHour\tDay\tWeek\tH [kg/h]\tRemarks", h.Lines,
                        MoistureValue);
    else if (h.CHOICE == 3)
        out.Line("\t\t\tMoisture gains from external data file (column: " +
                 ReportInt(h.COLFILE + 1) + ")");
}

// A zone without an effective area of its own has no specific demand, whatever the other zones
// add up to.
std::string DemandPart(Real energyWh, const S_Data_Zone &z, const S_Variant_Data &run) {
    // The test on AN also keeps the division below from dividing by zero.
    if (run.TotalArea < 1 || z.AN <= 0)
        return "";
    // Takes Wh and returns kWh per m²: 5,000,000 Wh over 100 m² gives 50.0.
    return "\t" + ReportFixed(energyWh / (z.AN * 1000), 10, 1) + " [kWh/m²]";
}

void ZoneResults(ReportWriter &out, const S_Data_Zone &z, const S_Variant_Data &run) {
    if (run.ResultsValid != 1)
        return;
    const Real heating = z.RunResults.Values[ZoneHeatingEnergyWh];
    // The engine keeps the removed heat as a positive amount; its magnitude is shown either way.
    const Real cooling = std::fabs(z.RunResults.Values[ZoneCoolingEnergyWh]);
    out.Line(ZoneSectionRule);
    out.Line("");
    // The length of the simulated period, compared with the hour reached. For a period of 8760
    // hours, a run stopped at 3000 gets the note, while one marked as stopped at 8760 gets the
    // plain title.
    const int hours = run.EndHour - run.StartHour;
    // As in the period line: a completed run's hour counter ends past the period, so only a
    // stopped run names the hour it reached.
    if (run.ResultsStopped != 0 && run.ResultHours >= 1 && run.ResultHours != hours)
        out.Line("\t\tZONE-RESULTS:  (NOTE: simulation aborted at hour: " +
                 ReportInt(run.ResultHours) + ")");
    else
        out.Line("\t\tZONE-RESULTS:");
    out.Line(ZoneSectionRule);
    out.Line("");
    out.Line("");
    // The load is divided by 1000 for kWh, but DemandPart must get the undivided Wh because it
    // converts by itself.
    out.Line("\t\t\tTotal heating load:\t Qh = " + ReportFixed(heating / 1000, 15, 0) + " [kWh]" +
             DemandPart(heating, z, run));
    out.Line("\t\t\tTotal cooling load:\t Qc = " + ReportFixed(cooling / 1000, 15, 0) + " [kWh]" +
             DemandPart(cooling, z, run));
    out.Line("\t\t\tEffective area = " + ReportFixed(z.AN, 10, 2) + " m²");
    out.Line("");
    out.Line("\t\t\tMax. temperature:\t" +
             ReportFixed(z.RunResults.Values[ZoneMaxTemperature], 10, 1) + " °C");
    out.Line("\t\t\tMin. temperature:\t" +
             ReportFixed(z.RunResults.Values[ZoneMinTemperature], 10, 1) + " °C");
}

} // namespace

void GainsHumidityAndResults(ReportWriter &out, const TData_Zone &zone, TreeNode *zoneNode,
                             const S_Variant_Data &run) {
    SectionTitle(out, "\t\tINTERNAL GAINS:");
    // A zone always holds its internal gains; a damaged tree without them gets the title only.
    if (const S_Data_IGain *g = FindIGainData(zoneNode))
        GainsBlock(out, *g, zone.ZoneData);
    out.Line("");
    HumiditySection(out, zoneNode);
    ZoneResults(out, zone.ZoneData, run);
}

} // namespace kv
