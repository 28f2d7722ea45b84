/*
 * Writes the parts of the report that concern the variant as a whole: the elements between zones
 * and the totals over all zones. AdjacentElementsSection gathers the unlocked elements through
 * CollectAdjacent and prints a block for each, resolving its two zone positions against the
 * caller's zone list. AllZonesResults prints energies from the run's record, and peaks and
 * extremes from the zones' monthly summary, which it computes itself if none is handed in. Both
 * append to the caller's ReportWriter and keep no state of their own.
 */
#include <cmath>
#include <string>

#include "core/adjacent/AdjacentElement.h"
#include "core/platform/TreeNode.h"
#include "core/report/ReportNumbers.h"
#include "core/report/ReportSections.h"
#include "core/variant/VariantElement.h"
#include "core/variant/VariantRecord.h"
#include "core/variant/ZoneResults.h"
#include "core/zone/ZoneElement.h"

namespace kv {

namespace {

// Turns watt-hours into kWh per square metre, so 5,000,000 Wh over 100 m² gives 50.0. An area
// below 1 yields an empty string, which also keeps the division away from zero; the caller can
// append the result either way.
std::string AreaDemand(Real energyWh, Real area) {
    if (area < 1)
        return "";
    return "\t" + ReportFixed(energyWh / (area * 1000), 10, 1) + " [kWh/m²]";
}

// A position outside the list of unlocked zones (a zone locked since) names no zone.
const TData_Zone *ZoneAt(const std::vector<const TData_Zone *> &zones, int position) {
    return position >= 0 && position < static_cast<int>(zones.size())
               ? zones[static_cast<std::size_t>(position)]
               : nullptr;
}

// Has the signature ScheduleListing expects of its value writer, but is called directly here
// because these lines are set at a different indent.
std::string CouplingValues(const TScheduleNumLine &l) {
    return ReportGeneral(l.Value1) + "\t\t" + ReportGeneral(l.Value2) + "\t\t" + l.Remark;
}

// The construction listing of the zone sections, moved to one tab and running from zone 1 to
// zone 2.
void AdjacentConstruction(ReportWriter &out, const std::vector<S_Var_BereichSchicht> &layers) {
    // The shared listing is written into a scratch writer first, so that its lines can be
    // re-indented before they reach the report.
    ReportWriter listing;
    ConstructionListing(listing, layers);
    for (std::size_t i = 0; i < listing.lines.size(); ++i) {
        // The second line is the column header that names the inside; it is replaced as a whole
        // because this listing starts at zone 1.
        if (i == 1) {
            out.Line("\t[Zone 1]\t\t[m]\t[W/mK]\t[kg/m³]\t[J/kgK]");
            continue;
        }
        // Drops the first three characters, the zone sections' tabs, and puts one tab in their
        // place. A listing line must have at least three characters, since substr throws when the
        // start lies beyond the end.
        out.Line("\t" + listing.lines[i].Text.substr(3));
    }
    out.Line("\t[Zone 2]");
}

void AdjacentBlock(ReportWriter &out, const TBTadj &e,
                   const std::vector<const TData_Zone *> &zones) {
    const S_ADJ_BT_opak &r = e.Data;
    // Either pointer may be null when the position names no unlocked zone. The name then prints
    // empty and the storage capacity line for that side is left out.
    const TData_Zone *z1 = ZoneAt(zones, r.Zone1);
    const TData_Zone *z2 = ZoneAt(zones, r.Zone2);
    const std::string name1 = z1 ? z1->NAME : "", name2 = z2 ? z2->NAME : "";
    out.BoldLine("\t" + e.COMM);
    out.Line("\t" + e.NAME);
    out.Line("\t" + (e.Walls.empty() ? std::string() : e.Walls.front().NAME));
    out.Line("\tZone 1:\t\t" + name1);
    out.Line("\tZone 2:\t\t" + name2);
    out.Line("");
    // The area decides what the element is: above 0 it is a wall with surface and layer data,
    // otherwise the two zones are joined by air exchange alone. The air coupling further down is
    // printed in both cases.
    if (r.A > 0) {
        out.Line("\tArea:\t\t" + ReportFixed(r.A, 8, 2) + " [m²]");
        out.Line("\thci:\t\t" + ReportFixed(r.Hsi1, 8, 2) + " [W/m²K]");
        out.Line("\thce:\t\t" + ReportFixed(r.Hsi2, 8, 2) + " [W/m²K]");
        out.Line("\tfsi(1):\t\t" + ReportFixed(r.Fs1, 8, 2) +
                 " [-]\tsolar distribution factor, zone 1");
        out.Line("\te(1):\t\t" + ReportFixed(r.Eps1, 8, 2) +
                 " [-]\tlongwave emission coefficient, zone 1");
        out.Line("\tfsi(2):\t\t" + ReportFixed(r.Fs2, 8, 2) +
                 " [-]\tsolar distribution factor, zone 2");
        out.Line("\te(2):\t\t" + ReportFixed(r.Eps2, 8, 2) +
                 " [-]\tlongwave emission coefficient, zone 2");
        out.Line("");
        // Shows the layers of the first section; an element without sections gets no listing.
        if (!r.Sections.empty())
            AdjacentConstruction(out, r.Sections.front().Layers);
        out.Line("");
        out.Line("\tR-Value:\t\t" + ReportFixed(r.R, 8, 3) + " [m²K/W]");
        // The capacity is reported per side, for zones whose ZONE_TYPE is 1 or more. The shared
        // heading appears once if at least one side qualifies.
        const bool din1 = z1 && z1->ZoneData.ZONE_TYPE >= 1;
        const bool din2 = z2 && z2->ZoneData.ZONE_TYPE >= 1;
        if (din1 || din2) {
            out.Line("");
            out.Line("\tEffective thermal storage capacity according to DIN 4108-2 (simplified "
                     "model):");
        }
        if (din1)
            out.Line("\t" + name1 + ": Cwirk = " + ReportFixed(r.Cwirk1, 10, 1) +
                     " [Wh/K] / d-wirk = " + ReportFixed(r.d1, 10, 3) + " [m]");
        if (din2)
            out.Line("\t" + name2 + ": Cwirk = " + ReportFixed(r.Cwirk2, 10, 1) +
                     " [Wh/K] / d-wirk = " + ReportFixed(r.d2, 10, 3) + " [m]");
    } else {
        out.Line("");
        out.Line("\tInterzonal air coupling between: " + e.NAMEZ1 + " and " + e.NAMEZ2 +
                 " (no adjacent wall!)");
    }
    // The constant mode prints its two flows when both are above 0. The schedule and file modes
    // print in any case, and an unlisted mode adds nothing.
    switch (r.CouplingMode) {
    case CouplingConstant:
        if (r.M12 > 0 && r.M21 > 0) {
            out.Line("");
            out.Line("\tConst. air coupling:\t" + e.NAMEZ1 + " -> " + e.NAMEZ2 + ":  " +
                     ReportFixed(r.M12, 8, 2) + " [kg/h]");
            out.Line("\t\t\t" + e.NAMEZ2 + " -> " + e.NAMEZ1 + ":  " + ReportFixed(r.M21, 8, 2) +
                     " [kg/h]");
        }
        break;
    case CouplingSchedule:
        out.Line("");
        out.Line("\tAir coupling:\tHour\tDay\tWeek\tCoup. 1->2 [kg/h]\tCoup. 2->1 [kg/h]\tRemarks");
        // The bounds come from the shared helper, so hours, days and weeks look the same as in the
        // zones' schedules.
        for (const TScheduleNumLine &l : r.Lines)
            out.Line("\t\t" + ScheduleBounds(l) + "\t" + CouplingValues(l));
        break;
    case CouplingFile:
        out.Line("");
        out.Line("\tAir coupling data Zone 1 -> Zone 2 from external data file (column: " +
                 ReportInt(r.C12 + 1) + ")");
        out.Line("\tAir coupling data Zone 2 -> Zone 1 from external data file (column: " +
                 ReportInt(r.C21 + 1) + ")");
        break;
    default:
        break;
    }
}

} // namespace

// Looks two levels deep: the variant's children that are adjacent folders, then the elements
// inside them. Locked elements are left out, and a null variant gives an empty list. The pointers
// refer to elements of the tree and are valid as long as those are.
std::vector<const TBTadj *> CollectAdjacent(TreeNode *variantNode) {
    std::vector<const TBTadj *> list;
    if (!variantNode)
        return list;
    for (std::size_t i = 0; i < variantNode->Count(); ++i) {
        TreeNode *folder = variantNode->Item(i);
        if (!dynamic_cast<TFolder_adj *>(NodeElement(folder)))
            continue;
        for (std::size_t k = 0; k < folder->Count(); ++k) {
            auto *e = dynamic_cast<TBTadj *>(NodeElement(folder->Item(k)));
            if (e && !e->IsAnyLock())
                list.push_back(e);
        }
    }
    return list;
}

// With no unlocked element the section vanishes altogether, title and rules included.
void AdjacentElementsSection(ReportWriter &out, TreeNode *variantNode,
                             const std::vector<const TData_Zone *> &zones) {
    const std::vector<const TBTadj *> list = CollectAdjacent(variantNode);
    if (list.empty())
        return;
    out.Line(std::string(100, '_'));
    out.Line("");
    out.Line("ADJACENT ELEMENTS:");
    out.Line(std::string(100, '_'));
    out.Line("");
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The shorter rule separates neighbouring blocks, so three elements get two of them and
        // none follows the last.
        if (i > 0) {
            out.Line("\t" + std::string(92, '_'));
            out.Line("");
        }
        AdjacentBlock(out, *list[i], zones);
    }
}

void AllZonesResults(ReportWriter &out, TreeNode *variantNode, const S_Variant_Data &run,
                     const ZoneResultSummary *summary) {
    // The rule closes the zones' part and is written even without valid results; the check comes
    // after it for that reason.
    out.Line("");
    out.Line(std::string(100, '_'));
    if (run.ResultsValid != 1)
        return;
    // The peaks and extremes are those the results page shows, taken from the run's series
    // rather than from the page's labels, so the report composes without a window.
    const ZoneSummaryTexts texts = SummaryTexts(
        summary ? *summary : ZoneResultTable(ZoneResultInputOf(variantNode)).Summary());
    // Energies are kept in Wh. They are divided by 1000 for the kWh figures below, while
    // AreaDemand takes them undivided because it does its own conversion.
    const Real heating = run.HeatingEnergy;
    // The engine keeps the removed heat as a positive amount; its magnitude is shown either way.
    const Real cooling = std::fabs(run.CoolingEnergy);
    const int hours = run.EndHour - run.StartHour;
    out.Line("");
    // The note needs a stopped run with at least one hour of results and a count that differs from
    // the full period. A run stopped at hour 4000 of 8760 shows it.
    if (run.ResultsStopped != 0 && run.ResultHours >= 1 && run.ResultHours != hours)
        out.Line("RESULTS (all Zones):   (NOTE: simulation aborted at hour: " +
                 ReportInt(run.ResultHours) + ")");
    else
        out.Line("RESULTS (all Zones):");
    out.Line(std::string(100, '_'));
    out.Line("");
    out.Line("\tEffective area of all zones = " + ReportFixed(run.TotalArea, 10, 1) + " [m²]");
    // Written without decimals, so 12,345,678 Wh appears as 12346 kWh. The demand per area is
    // appended on the same line, or nothing if the area is too small.
    out.Line("\tTotal heating load:\t Qh = " + ReportFixed(heating / 1000, 15, 0) + " [kWh]" +
             AreaDemand(heating, run.TotalArea));
    out.Line("\tTotal cooling load:\t Qc = " + ReportFixed(cooling / 1000, 15, 0) + " [kWh]" +
             AreaDemand(cooling, run.TotalArea));
    out.Line("");
    // These texts come ready formatted with the summary, so no unit is added here.
    out.Line("\tPeak heating load:\t " + texts.Qhmax);
    out.Line("\tPeak cooling load:\t " + texts.Qcmax);
    out.Line("");
    out.Line("\tMax. temperature:\t" + texts.Tzmax);
    out.Line("\tMin. temperature:\t" + texts.Tzmin);
}

} // namespace kv
