/*
 * Turns the elements of a variant into rows of ready-formatted texts and joins such rows into
 * clipboard text. One function per element type fills the columns from the element's record and
 * leaves the zone column empty. The builder starts with two title rows, takes the zones in
 * portions, writes each zone's name into its first row and appends the elements between zones
 * after the last one. Its position and counters live between calls, so it must be called until it
 * reports that nothing is left before the table is taken. The one-call variant drives the same
 * builder.
 */
#include "core/report/ElementTable.h"

#include <algorithm>
#include <limits>

#include "core/adjacent/AdjacentElement.h"
#include "core/adjacent/AdjacentRecord.h"
#include "core/ground/GroundElement.h"
#include "core/ground/GroundRecord.h"
#include "core/inner/InnerElement.h"
#include "core/inner/InnerRecord.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/TreeNode.h"
#include "core/report/ReportNumbers.h"
#include "core/report/ReportSections.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"

namespace kv {

namespace {

// The leading space keeps the text off the cell's edge; the title texts and most cells start the
// same way.
std::string Num(Real value, int decimals) { return " " + ReportFixed(value, 8, decimals); }
// Takes the resistance without surface films and adds the standard ones, so rows of different
// types compare on the same basis whatever coefficients their elements use.
std::string RefU(Real r) { return Num(1 / (r + StandardFilms), 3); }

std::string Orientation(int azimuth, int slope) {
    // A horizontal surface faces no direction, so its azimuth is dropped. Azimuth 180 with slope
    // 90 gives "180° / 90°".
    if (slope == 0)
        return " horizontal";
    return " " + std::to_string(azimuth) + "° / " + std::to_string(slope) + "°";
}

// Indexed directly by BoundKind, so the order must follow the kinds 0 to 12 as the report's
// condition text switches on them. A new kind needs an entry here and a wider check in
// BoundaryRow.
const char *const BoundaryTexts[13] = {
    " Boundary temperature Tb = ground temperature (simple method)",
    " Boundary temperature Tb = m * T + b",
    " Boundary temperature via reduction factor Fx",
    " Boundary temperature Tb = zone temperature Tz",
    " Boundary conditions = identical (temperature + radiation)",
    " Boundary conditions = adiabatic end",
    " Boundary temperature from external file",
    " Ground plate without perimeter insulation (DIN 13370)",
    " Ground plate with horizontal perimeter insulation (DIN 13370)",
    " Ground plate with vertical perimeter insulation (DIN 13370)",
    " Heated basement: Basement ground plate (DIN 13370)",
    " Heated basement: Basement wall (DIN 13370)",
    " Boundary surface temp. = surface temp. of other element",
};

std::string CouplingText(const S_ADJ_BT_opak &r) {
    switch (r.CouplingMode) {
    case 0:
        return " no air-coupling";
    case 1:
        return " air coupling z1 -> z2: " + ReportFixed(r.M12, 8, 1) + " [kg/h] / " +
               " air coupling z2 -> z1: " + ReportFixed(r.M21, 8, 1) + " [kg/h]";
    case 2:
        return " air-coupling from schedule";
    case 3:
        return " air-coupling from external file";
    // An unknown mode leaves the remark empty.
    default:
        return "";
    }
}

// Cells[0] stays empty here and in the other row functions; the builder fills it for the first row
// of a group.
ElementTableRow OpaqueRow(TBTopak &e) {
    const S_Var_BT_opak &r = e.Data;
    ElementTableRow row;
    row.Kind = ElementRowKind::External;
    row.Node = e.OwnNode;
    auto &c = row.Cells;
    c[1] = ElementKindText(row.Kind);
    c[2] = " " + e.NAME;
    c[3] = Orientation(r.Azimuth, r.Tilt);
    c[4] = Num(r.AreaTotal, 2);
    c[5] = RefU(r.RValue);
    c[6] = " ";
    c[7] = r.Horizon || r.Overhang || r.SideFins ? "   ON" : " ";
    c[8] = Num(r.Hci, 2);
    c[9] = r.FixedHce ? Num(r.Hce, 2) : " f(vwind)";
    // Without a fixed outside coefficient there is no single number to show, so the cell names its
    // dependence on wind speed instead.
    c[10] = Num(r.Fsi, 2);
    c[11] = Num(r.AlphaE, 2);
    c[12] = Num(r.FSky, 2);
    c[13] = " ";
    return row;
}

// The choice in ChoFS gives a first text, which the geometric shading flags may then replace.
// ChoFS 0 with FeConst 0 and no flag returns an empty string.
std::string WindowShading(const S_Var_BT_trans &r) {
    std::string text;
    switch (r.ChoFS) {
    case 0:
        if (r.FeConst > 0)
            text = " Fe = " + ReportFixed(r.FeConst, 8, 2);
        break;
    case 1:
    case 4:
        text = " Fe = " + ReportFixed(r.FeImax, 8, 2);
        break;
    case 2:
    case 3:
        text = " ON ";
        break;
    default:
        break;
    }
    // Comes after the switch on purpose: with FeConst = 0.5 and Horiz set, the cell reads ON and
    // not the factor, which would describe just part of the shading.
    if (r.Horiz || r.Overh || r.Sidew)
        text = " ON ";
    return text;
}

ElementTableRow WindowRow(TBTWindow &w) {
    const S_Var_BT_trans &r = w.Data;
    ElementTableRow row;
    row.Kind = ElementRowKind::Window;
    row.Node = w.OwnNode;
    auto &c = row.Cells;
    c[1] = ElementKindText(row.Kind);
    c[2] = " " + w.NAME;
    c[3] = Orientation(r.DegOrient, r.DegSlope);
    c[4] = Num(r.Area, 2);
    // Taken from the record as stored, not derived from a resistance as in the other rows.
    c[5] = Num(r.Ug, 3);
    c[6] = r.UserOptics ? " by user" : Num(r.g, 3);
    c[7] = WindowShading(r);
    c[8] = Num(r.hci, 2);
    c[9] = r.hceFixed ? Num(r.hce, 2) : " f(vwind)";
    c[10] = Num(r.fsi, 2);
    c[12] = Num(r.Fsky, 2);
    c[13] = " Percentage frame proportion: " + ReportFixed(r.Ff, 8, 0) + "%";
    return row;
}

ElementTableRow BoundaryRow(const TData_ErdBT &e) {
    const S_Var_BT_ErdBT &r = e.Data;
    ElementTableRow row;
    row.Kind = ElementRowKind::Boundary;
    row.Node = e.OwnNode;
    auto &c = row.Cells;
    c[1] = ElementKindText(row.Kind);
    c[2] = " " + (e.BTNAME.empty() ? e.NAME : e.BTNAME);
    c[3] = " ";
    c[4] = Num(r.Area, 2);
    c[5] = RefU(r.RConstruction);
    c[6] = " ";
    c[7] = " ";
    c[8] = Num(r.HSI, 2);
    c[9] = Num(r.HSE, 2);
    c[10] = Num(r.AI, 2);
    // Protects the lookup in the 13 texts; a kind outside them leaves the remark empty.
    if (r.BoundKind >= 0 && r.BoundKind <= 12)
        c[13] = BoundaryTexts[r.BoundKind];
    return row;
}

ElementTableRow InnerRow(const TData_InnenBT &e) {
    const S_Var_BT_InnenBT &r = e.SimData;
    ElementTableRow row;
    row.Kind = ElementRowKind::Internal;
    row.Node = e.OwnNode;
    auto &c = row.Cells;
    c[1] = ElementKindText(row.Kind);
    c[2] = " " + e.Name;
    c[3] = " ";
    // The first section's area takes precedence over the record's own, which serves when there are
    // no sections.
    c[4] = Num(r.Sections.empty() ? r.Area : r.Sections.front().Area, 2);
    c[5] = RefU(r.R);
    c[6] = " ";
    c[8] = Num(r.Hsi1, 2);
    c[9] = Num(r.Hsi2, 2);
    c[10] = Num(r.Fs1, 2);
    c[13] = " ";
    return row;
}

ElementTableRow AdjacentRow(const TBTadj &e) {
    const S_ADJ_BT_opak &r = e.Data;
    ElementTableRow row;
    row.Kind = ElementRowKind::Adjacent;
    row.Node = e.OwnNode;
    auto &c = row.Cells;
    c[1] = ElementKindText(row.Kind);
    c[2] = " " + e.NAME;
    c[4] = Num(r.A, 2);
    c[5] = RefU(r.R);
    c[8] = Num(r.Hsi1, 2);
    c[9] = Num(r.Hsi2, 2);
    c[10] = Num(r.Fs1, 2);
    c[13] = CouplingText(r);
    return row;
}

} // namespace

const std::string &ElementKindText(ElementRowKind kind) {
    // The order must match ElementRowKind, whose value is the index. The array is static, so the
    // returned reference stays valid after the call.
    static const std::string texts[] = {"",
                                        "     External (Wall/Roof)",
                                        "          Window",
                                        "     Boundary Element",
                                        "     Internal (Wall/Ceiling)",
                                        "     Adjacent-Element"};
    return texts[static_cast<int>(kind)];
}

ElementTableBuilder::ElementTableBuilder(TreeNode *variantNode)
    : variant_(variantNode), zones_(CollectReportZones(variantNode)) {
    // Two rows because the column titles carry their second line, mostly units, in a row of its
    // own. Both have kind None and no node, so they open no editor.
    ElementTableRow titles[2];
    titles[0].Cells = {" ZONE",       " ELEMENT - TYPE", " NAME",    " ORIENT. /", "     AREA",
                       " U-VALUE *)", "  g-VALUE",       " SHADING", "     hci",   "     hce",
                       "      fsi",   "   abs-e",        "    Fsky", " REMARKS"};
    titles[1].Cells = {"",
                       "",
                       "",
                       " SLOPE",
                       "       [m²]",
                       "    [W/m²K]",
                       "      [ - ]",
                       "       [ - ]",
                       " [W/m²K]",
                       " [W/m²K]",
                       "     [ - ]",
                       "     [ - ]",
                       "     [ - ]",
                       ""};
    table_.Rows = {titles[0], titles[1]};
}

// A zone is handled whole within one call, so between calls the table ends after a complete group.
// Passing 0 while zones are left makes no progress and returns true.
bool ElementTableBuilder::Add(std::size_t zones) {
    if (done_)
        return false;
    const std::size_t end = std::min(zones_.size(), next_ + zones);
    for (; next_ < end; ++next_) {
        const auto &[zone, zoneNode] = zones_[next_];
        table_.ZoneList.push_back("- " + zone->NAME);
        // A zone's name stands in its first row: the first element's, or its blank row.
        const std::size_t first = table_.Rows.size();
        for (const CollectedOpaque &o : CollectOpaqueForReport(zoneNode)) {
            table_.Rows.push_back(OpaqueRow(*o.Element));
            for (TBTWindow *w : o.Windows)
                table_.Rows.push_back(WindowRow(*w));
        }
        for (const TData_ErdBT *g : CollectBoundary(zoneNode))
            table_.Rows.push_back(BoundaryRow(*g));
        for (const TData_InnenBT *n : CollectInner(zoneNode))
            table_.Rows.push_back(InnerRow(*n));
        // Counted before the blank row is added, so that row does not make an empty zone look
        // filled.
        elements_ += table_.Rows.size() - first;
        table_.Rows.emplace_back();
        // Must follow the blank row: in a zone without elements that row is the one at `first`.
        // With two title rows and a first zone of three elements, its name goes into row 2, the
        // blank row is 5 and the next zone starts at 6.
        table_.Rows[first].Cells[0] = " " + zone->NAME;
    }
    // Elements between zones belong to no single zone, so they wait until the last zone is in. A
    // variant without zones gets here on the first call.
    if (next_ < zones_.size())
        return true;
    const std::vector<const TBTadj *> adjacent = CollectAdjacent(variant_);
    for (const TBTadj *a : adjacent)
        table_.Rows.push_back(AdjacentRow(*a));
    // Finds the first of the rows just appended: with 10 rows of which 3 are adjacent elements,
    // that is index 7. The test for empty keeps the index inside the table.
    if (!adjacent.empty())
        table_.Rows[table_.Rows.size() - adjacent.size()].Cells[0] = " Adjacent Elements";
    table_.ShowGrid = elements_ + adjacent.size() > 0;
    // Further calls return at once and cannot append the adjacent elements a second time.
    done_ = true;
    return false;
}

// Moves the table out, so call it once; the builder is of no use afterwards.
ElementTable ElementTableBuilder::Take() { return std::move(table_); }

ElementTable FillElementTable(TreeNode *variantNode) {
    ElementTableBuilder builder(variantNode);
    // A fresh builder stands at zone 0, so adding the largest size does not overflow, and the
    // first call does all zones. The loop body has nothing left to do.
    while (builder.Add(std::numeric_limits<std::size_t>::max())) {
    }
    return builder.Take();
}

// Takes the rows as given, titles and blank rows included if the caller passes them. The tab also
// follows the last cell, so an empty row still has all its columns when pasted.
std::string ElementTableText(const std::vector<ElementTableRow> &rows) {
    std::string text;
    for (const ElementTableRow &row : rows) {
        for (const std::string &cell : row.Cells)
            text += cell + "\t";
        text += "\r\n";
    }
    text += "\r\n";
    text += "*) U-Value for reference only. Calculated with hsi = 7.7 W/m²K / hse = 25 W/m²K\r\n";
    text += "\r\n";
    text += "Orientations: [180° South]  [0° North]  [90° East]  [270° West]   Slope: [90° "
            "vertical]\r\n";
    return text;
}

} // namespace kv
