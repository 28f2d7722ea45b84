/*
 * Writes a zone's report sections on inner elements and thermal bridges. CollectInner gathers the
 * unlocked inner elements from the tree; InternalElementsSection prints a block for each, using
 * the layer table shared with the outer elements. ThermalBridgesSection looks up the zone's
 * thermal-bridge record and prints it by the simplified or the detailed method. The figures are
 * taken from the records as they stand; nothing is recalculated here.
 */
#include <string>
#include <vector>

#include "core/inner/InnerElement.h"
#include "core/opaque/OpaqueRecord.h"
#include "core/platform/TreeNode.h"
#include "core/report/ReportNumbers.h"
#include "core/report/ReportSections.h"
#include "core/zone/ZoneElement.h"
#include "core/zoneloads/ZoneLoadElements.h"
#include "core/zoneloads/ZoneLoadRecords.h"

namespace kv {

namespace {

void InnerBlock(ReportWriter &out, const TData_InnenBT &e, int zoneType) {
    const S_Var_BT_InnenBT &r = e.SimData;
    out.BoldLine("\t\t\t" + e.Name);
    out.Line("\t\t\t" + e.Comment);
    out.Line("");
    out.Line("\t\t\tArea:\t\t" + ReportFixed(r.Area, 8, 2) + " [m²]");
    out.Line("\t\t\thci-1:\t\t" + ReportFixed(r.Hsi1, 8, 2) + " [W/m²K]");
    out.Line("\t\t\thci-2:\t\t" + ReportFixed(r.Hsi2, 8, 2) + " [W/m²K]");
    out.Line("\t\t\tfsi(1):\t\t" + ReportFixed(r.Fs1, 8, 2) +
             " [-]\tsolar-distribution factor, side 1");
    out.Line("\t\t\te(1):\t\t" + ReportFixed(r.Eps1, 8, 2) +
             " [-]\tlongwave emission coefficient, side 1");
    out.Line("\t\t\tfsi(2):\t\t" + ReportFixed(r.Fs2, 8, 2) +
             " [-]\tsolar-distribution factor, side 2");
    out.Line("\t\t\te(2):\t\t" + ReportFixed(r.Eps2, 8, 2) +
             " [-]\tlongwave emission coefficient, side 2");
    out.Line("");
    // The flag true labels the first side "Side1" instead of "Inside" and allows the remark for a
    // layer temperature read from a file. Only the first section is listed, and front() needs it
    // to exist.
    if (!r.Sections.empty())
        ConstructionListing(out, r.Sections.front().Layers, true);
    out.Line("");
    out.Line("\t\t\tR-Value:\t\t" + ReportFixed(r.R, 8, 3) + " [m²K/W]");
    // Zone types below 1 get no storage capacity lines, as with the outer elements.
    if (zoneType >= 1) {
        out.Line("");
        out.Line("\t\t\tEffective thermal storage capacity according to DIN 4108-2 (simplified "
                 "model):");
        out.Line("\t\t\tCwirk = " + ReportFixed(r.Ceff, 10, 1) +
                 " [Wh/K] / d-wirk = " + ReportFixed(r.Deff, 10, 3) + " [m] (both sides)");
    }
    out.Line("");
}

// CHOICE 0 is the simplified method and needs a positive UTB; with zero or less the bridges are
// reported as not defined. CHOICE 1 is the detailed list. Other values print nothing, not even a
// title.
void ThermalBridgeLines(ReportWriter &out, const S_Data_WB &wb) {
    if (wb.CHOICE == 0 && wb.UTB > 0) {
        SectionTitle(out, "\t\tTHERMAL BRIDGES: (Simplified method)");
        out.Line("\t\t\tSpecific U-Value:\t\t\t\t" + ReportFixed(wb.UTB, 8, 2) + " [W/m²K]");
        // With CHK_A at 0 the external and boundary areas are shown before the area used.
        // Otherwise the user entered that area, so the two parts are left out.
        if (wb.CHK_A == 0) {
            out.Line("\t\t\tExternal elements (total area incl. windows):\t" +
                     ReportFixed(wb.AreaExternal, 8, 2) + " [m²]");
            out.Line("\t\t\tBoundary elements (total area):\t\t" +
                     ReportFixed(wb.AreaBoundary, 8, 2) + " [m²]");
            out.Line("\t\t\tTotal heat transferring perimeter area (zone):\t" +
                     ReportFixed(wb.AreaUsed, 8, 2) + " [m²]");
        } else {
            out.Line("\t\t\tTotal heat transferring perimeter area (zone):\t" +
                     ReportFixed(wb.AreaUsed, 8, 2) + " [m²]  (defined by user)");
        }
        out.Line("\t\t\tSpecific transmission loss HT:\t\t\t" + ReportFixed(wb.HWB, 8, 2) +
                 " [W/K]");
    } else if (wb.CHOICE == 0) {
        SectionTitle(out, "\t\tTHERMAL BRIDGES:");
        out.Line("\t\t\tnot defined!");
    } else if (wb.CHOICE == 1) {
        SectionTitle(out, "\t\tTHERMAL BRIDGES: (Detailed method)");
        out.Line("\t\t\tPsi-values:\tNo. \tL [m]\tPsi [W/mK]\tRemarks");
        // By the formula printed below, a row with 2 bridges of 3.5 m at 0.1 W/mK contributes 0.7
        // W/K. The total itself is the stored HWB, not a sum formed in this loop.
        for (const S_WB_NumData &l : wb.Lines)
            out.Line("\t\t\t\t\t" + ReportGeneral(l.Number) + "\t" + ReportGeneral(l.Length) +
                     "\t" + ReportGeneral(l.Psi) + "\t\t" + l.Remark);
        out.Line("");
        out.Line("\t\t\tTotal:\t\t\t\t" + ReportFixed(wb.HWB, 8, 2) +
                 " [W/K]\tTotal = SUM (No * L * Psi)");
    }
}

} // namespace

// The unlocked inner elements of the zone's folder of inner elements, in tree order.
std::vector<const TData_InnenBT *> CollectInner(TreeNode *zoneNode) {
    // The pointers are borrowed from the tree, so the list is valid only while its nodes exist.
    std::vector<const TData_InnenBT *> list;
    if (!zoneNode)
        return list;
    for (std::size_t i = 0; i < zoneNode->Count(); ++i) {
        TreeNode *folder = zoneNode->Item(i);
        // The folder is recognised by the type of its element, not by its position, so the order
        // of the zone's children does not matter. If several folders match, their elements are
        // joined in one list.
        if (!dynamic_cast<TData_SpBT *>(NodeElement(folder)))
            continue;
        for (std::size_t k = 0; k < folder->Count(); ++k) {
            auto *e = dynamic_cast<TData_InnenBT *>(NodeElement(folder->Item(k)));
            if (e && !e->IsAnyLock())
                list.push_back(e);
        }
    }
    return list;
}

void InternalElementsSection(ReportWriter &out, const TData_Zone &zone, TreeNode *zoneNode) {
    const std::vector<const TData_InnenBT *> elements = CollectInner(zoneNode);
    // Without unlocked elements the title is left out too.
    if (elements.empty())
        return;
    SectionTitle(out, "\t\tINTERNAL ELEMENTS:");
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) {
            out.Line(ElementRule);
            out.Line("");
        }
        InnerBlock(out, *elements[i], zone.ZoneData.ZONE_TYPE);
    }
}

void ThermalBridgesSection(ReportWriter &out, TreeNode *zoneNode) {
    // A zone always holds its thermal-bridge element; a damaged tree without one gets no block.
    if (const S_Data_WB *wb = FindWBData(zoneNode))
        ThermalBridgeLines(out, *wb);
    // Written even when there is no block, so the spacing before the next section stays the same.
    out.Line("");
}

} // namespace kv
