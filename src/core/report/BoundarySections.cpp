/*
 * Collects the boundary elements of a zone and prints the report section that describes them. The
 * collection yields pointers to the unlocked elements; an empty list prints nothing, otherwise
 * there is one block per element with a rule between blocks. A block goes from the name and
 * surface values through the construction and its U- and R-value to the boundary condition. The
 * whole list is passed down to that last step because one condition kind names another element by
 * its position in it. Value lines are constants of label, record field and unit, from which the
 * condition kinds pick.
 */
#include <string>
#include <vector>

#include "core/ground/GroundElement.h"
#include "core/ground/GroundRecord.h"
#include "core/platform/TreeNode.h"
#include "core/report/ReportNumbers.h"
#include "core/report/ReportSections.h"
#include "core/zone/ZoneElement.h"

namespace kv {

namespace {

// NAME is the fallback for an empty BTNAME. The heading of a block and a link to that element both
// go through here, so they show the same text.
std::string ShownName(const TData_ErdBT &e) { return e.BTNAME.empty() ? e.NAME : e.BTNAME; }

// One printed line held as data. The pointer to member lets a constant serve whichever record
// Lines receives; p and d go to ReportFixed as its second and third arguments.
struct ValueLine {
    const char *label;
    Real S_Var_BT_ErdBT::*value;
    int p, d;
    const char *unit;
};
// Kind 0 prints all seven G lines; kinds 7 to 11 reuse G1, G2, G4, G5 and G6 and add N lines.
// Changing a shared constant therefore changes several condition texts.
const ValueLine G1{"\t\t\tGround mean temperature:\t", &S_Var_BT_ErdBT::TBOUND, 8, 1, " [°C]"};
const ValueLine G2{"\t\t\tTemperature amplitude:\t", &S_Var_BT_ErdBT::TAMPL, 8, 1, " [°C]"};
const ValueLine G3{"\t\t\tGround phase shift:\t\t", &S_Var_BT_ErdBT::TPHASE, 8, 2, " [d]"};
const ValueLine G4{"\t\t\tGround conductivity:\t", &S_Var_BT_ErdBT::KGROUND, 8, 2, " [W/mK]"};
const ValueLine G5{"\t\t\tGround density:\t\t", &S_Var_BT_ErdBT::RGROUND, 8, 2, " [kg/m³]"};
const ValueLine G6{"\t\t\tGround capacity:\t\t", &S_Var_BT_ErdBT::CGROUND, 8, 2, " [J/kgK]"};
const ValueLine G7{"\t\t\tGround depth:\t\t", &S_Var_BT_ErdBT::DGROUND, 8, 2, " [m]"};
// TPHASE is read in two units: G3 prints it in days for kind 0, this line as a month without
// decimals for kinds 7 to 11. Pick one of the two for a kind, not both.
const ValueLine N1{"\t\t\tMonth of lowest outside temp.:", &S_Var_BT_ErdBT::TPHASE, 8, 0, " [mon]"};
const ValueLine N2{"\t\t\tDepth of ground plate:\t", &S_Var_BT_ErdBT::DGROUND, 8, 2, " [m]"};
const ValueLine N3{"\t\t\tZone mean temperatur:\t", &S_Var_BT_ErdBT::TZMEAN, 8, 1, " [°C]"};
const ValueLine N4{"\t\t\tThickness of external wall:\t", &S_Var_BT_ErdBT::WWALL, 8, 2, " [m]"};
const ValueLine N5{"\t\t\tPerimeter ground plate:\t", &S_Var_BT_ErdBT::P_PERI, 8, 1, " [m]"};
// Same field as N5 under another label: kind 11 describes the basement wall, kinds 7 to 10 the
// ground plate.
const ValueLine N6{"\t\t\tPerimeter basement wall:\t", &S_Var_BT_ErdBT::P_PERI, 8, 1, " [m]"};
const ValueLine N7{"\t\t\tPerimeter insulation cond.:\t", &S_Var_BT_ErdBT::K_PERI, 8, 3, " [W/mK]"};
const ValueLine N8{"\t\t\tPerimeter insulation thickness:\t", &S_Var_BT_ErdBT::D_PERI, 8, 2,
                   " [m]"};
// H_PERI is a width when the perimeter insulation lies horizontally (kind 8) and a height when it
// stands vertically (kind 9), hence two labels for one field.
const ValueLine N9{"\t\t\tWidth perimeter insulation:\t", &S_Var_BT_ErdBT::H_PERI, 8, 2, " [m]"};
const ValueLine N10{"\t\t\tHeight perimeter insulation:\t", &S_Var_BT_ErdBT::H_PERI, 8, 2, " [m]"};

// Prints in the order of the list, so the braces at the call fix the layout. With TBOUND = 9.5, G1
// gives its label, the number with one decimal and the unit.
void Lines(ReportWriter &out, const S_Var_BT_ErdBT &r, std::initializer_list<ValueLine> lines) {
    for (const ValueLine &l : lines)
        out.Line(l.label + ReportFixed(r.*(l.value), l.p, l.d) + l.unit);
}

// The text describes two straight lines that meet at the threshold TESET: M1 and B1 hold below it,
// M2 and B2 from it upwards. `t` is the symbol put into the formulas, `what` the word for the same
// temperature in the condition.
void LinearBlock(ReportWriter &out, const S_Var_BT_ErdBT &r, const std::string &t,
                 const std::string &what) {
    out.Line("\t\t\tBoundary temperature  =  m * " + t + " + b");
    out.Line("\t\t\tIf " + what + " temperature. < " + ReportFixed(r.TESET, 8, 1) + " [°C]");
    out.Line("\t\t\tThen boundary temperature = " + ReportFixed(r.M1, 8, 2) + " * " + t + " + " +
             ReportFixed(r.B1, 8, 2) + " [°C]");
    out.Line("\t\t\tElse boundary temperature = " + ReportFixed(r.M2, 8, 2) + " * " + t + " + " +
             ReportFixed(r.B2, 8, 2) + " [°C]");
}

void ConditionBlock(ReportWriter &out, const TData_ErdBT &e,
                    const std::vector<const TData_ErdBT *> &list) {
    const S_Var_BT_ErdBT &r = e.Data;
    const int kind = r.BoundKind;
    // Records with an unknown kind, or kind 1 with a TSEL other than 0 and 1, leave before the
    // empty line below, so they add nothing to the block. A new kind must widen this range as well
    // as get a case in the switch.
    if (kind < 0 || kind > 12 || (kind == 1 && r.TSEL != 0 && r.TSEL != 1))
        return;
    out.Line("");
    const char *din = " (calculation according to DIN 13370";
    switch (kind) {
    case 0:
        out.Line("\t\t\tBoundary temperature  =  Ground temperature");
        Lines(out, r, {G1, G2, G3, G4, G5, G6, G7});
        break;
    case 1:
        // The check at the top has left 0 and 1 as the possible values, so the else branch means
        // exactly TSEL 1.
        if (r.TSEL == 0)
            LinearBlock(out, r, "Te", "ambient");
        else
            LinearBlock(out, r, "Tz", "zone");
        break;
    case 2:
        out.Line("\t\t\tBoundary temperature via reduction factor Fx");
        out.Line("\t\t\tReduction factor Fx: " + ReportFixed(r.FX, 8, 1) + " [-]");
        break;
    case 3:
        out.Line("\t\t\tBoundary temperature identical to zone temperature");
        out.Line("\t\t\t(no consideration of long and shortwave radiation on boundary side)");
        break;
    case 4:
        out.Line("\t\t\tBoundary conditions identical to zone conditions");
        out.Line("\t\t\t(identical temperature, longwave and solar radiation on boundary side)");
        break;
    case 5:
        out.Line("\t\t\tAdiabatic boundary conditions");
        break;
    case 6:
        // COLFILE counts from zero while the report counts columns from one: a stored 0 prints as
        // column 1.
        out.Line("\t\t\tBoundary temperature from external data file (column: " +
                 ReportInt(r.COLFILE + 1) + ")");
        break;
    case 7:
        out.Line(std::string("\t\t\tGround plate without perimeter insulation") + din);
        Lines(out, r, {G1, G2, N1, G4, G5, G6, N3, N4, N5});
        break;
    case 8:
        out.Line(std::string("\t\t\tGround plate with horizontal perimeter insulation") + din);
        Lines(out, r, {G1, G2, N1, G4, G5, G6, N3, N4, N5, N7, N8, N9});
        break;
    case 9:
        out.Line(std::string("\t\t\tGround plate with vertical perimeter insulation") + din);
        Lines(out, r, {G1, G2, N1, G4, G5, G6, N3, N4, N5, N7, N8, N10});
        break;
    case 10:
        out.Line(std::string("\t\t\tHeated basement: Ground plate") + din);
        Lines(out, r, {G1, G2, N1, G4, G5, G6, N2, N3, N4, N5});
        break;
    case 11:
        out.Line(std::string("\t\t\tHeated basement: Basement wall") + din);
        Lines(out, r, {G1, G2, N1, G4, G5, G6, N2, N3, N4, N6});
        break;
    case 12: {
        // A position outside the list (the linked element was locked or removed since) names
        // nothing rather than reading past the list.
        const int at = e.TC_BOUND;
        // The position counts the unlocked elements in tree order, as CollectBoundary lists them.
        // With three elements, 2 names the third, while 3 or -1 leaves the name empty and the
        // sentence ends after the colon.
        const std::string name =
            at >= 0 && at < static_cast<int>(list.size()) ? ShownName(*list[at]) : "";
        out.Line("\t\t\tBoundary surface temp. (Tsb) is linked with inside surface temp. (Tsi) "
                 "of boundary-element: " +
                 name);
        break;
    }
    default:
        break;
    }
}

// `list` must be the collection `e` belongs to, since a linked condition is looked up in it.
// `zoneType` decides whether the storage capacity is printed.
void BoundaryBlock(ReportWriter &out, const TData_ErdBT &e,
                   const std::vector<const TData_ErdBT *> &list, int zoneType) {
    const S_Var_BT_ErdBT &r = e.Data;
    out.BoldLine("\t\t\t" + ShownName(e));
    out.Line("\t\t\t" + e.COMM);
    out.Line("");
    out.Line("\t\t\tArea:\t\t" + ReportFixed(r.Area, 8, 2) + " [m²]");
    out.Line("\t\t\thci:\t\t" + ReportFixed(r.HSI, 8, 2) + " [W/m²K]");
    out.Line("\t\t\thce:\t\t" + ReportFixed(r.HSE, 8, 2) + " [W/m²K]");
    out.Line("\t\t\tfsi:\t\t" + ReportFixed(r.AI, 8, 2) + " [-]\tinside solar-distribution factor");
    out.Line("\t\t\te(i):\t\t" + ReportFixed(r.EPSI, 8, 2) +
             " [-]\tinside longwave emission coefficient");
    // The boundary-side solar factor is printed for kind 4 alone, the kind whose condition text
    // includes solar radiation on that side.
    if (r.BoundKind == 4)
        out.Line("\t\t\tfsi(b):\t\t" + ReportFixed(r.AE, 8, 2) +
                 " [-]\tboundary solar-distribution factor");
    out.Line("");
    // Guards front() on an element without sections. Where there are several, the listing shows
    // the layers of the first one.
    if (!r.Sections.empty())
        ConstructionListing(out, r.Sections.front().Layers);
    out.Line("");
    // RConstruction holds the layers' resistance without surface films, so the films are added
    // before inverting. The quoted coefficients correspond to 1/7.7 + 1/25, about 0.17 m²K/W; with
    // that sum a construction of 2.33 m²K/W has a U-value of 0.400.
    out.Line("\t\t\tU-Value:\t\t" + ReportFixed(1 / (r.RConstruction + StandardFilms), 8, 3) +
             " [W/m²K] (with standard transfer coeff.: hsi=7.7 W/m²K / hse=25 W/m²K)");
    out.Line("\t\t\tR-Value:\t\t" + ReportFixed(r.RConstruction, 8, 3) + " [m²K/W]");
    if (zoneType >= 1) {
        out.Line("");
        out.Line("\t\t\tEffective thermal storage capacity according to DIN 4108-2 (simplified "
                 "model):");
        out.Line("\t\t\tCwirk = " + ReportFixed(r.CEff, 10, 1) +
                 " [Wh/K] / d-wirk = " + ReportFixed(r.DEff, 10, 3) + " [m]");
    }
    // The condition text starts with its own empty line, so none is written before it here.
    ConditionBlock(out, e, list);
    out.Line("");
}

} // namespace

// The unlocked boundary elements of the zone's boundary folder, in tree order.
std::vector<const TData_ErdBT *> CollectBoundary(TreeNode *zoneNode) {
    // The pointers refer to elements held by the tree, so the list must not outlive a change to
    // it. A null node gives an empty list.
    std::vector<const TData_ErdBT *> list;
    if (!zoneNode)
        return list;
    for (std::size_t i = 0; i < zoneNode->Count(); ++i) {
        TreeNode *folder = zoneNode->Item(i);
        // Folders of other element types fail the cast and are passed over; if several boundary
        // folders exist, their elements are joined in tree order.
        if (!dynamic_cast<TVarFolder_ErdBT *>(NodeElement(folder)))
            continue;
        for (std::size_t k = 0; k < folder->Count(); ++k) {
            auto *e = dynamic_cast<TData_ErdBT *>(NodeElement(folder->Item(k)));
            // Children that are not boundary elements become null in the cast and drop out
            // together with the locked ones. Leaving them out also moves later elements forward in
            // the list.
            if (e && !e->IsAnyLock())
                list.push_back(e);
        }
    }
    return list;
}

void BoundaryElementsSection(ReportWriter &out, const TData_Zone &zone, TreeNode *zoneNode) {
    const std::vector<const TData_ErdBT *> list = CollectBoundary(zoneNode);
    // Leaving before the title keeps a zone without boundary elements from showing a bare heading.
    if (list.empty())
        return;
    SectionTitle(out, "\t\tBOUNDARY ELEMENTS:");
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The rule goes in front of the second and later blocks, so three elements get two rules
        // and none trails the section.
        if (i > 0) {
            out.Line(ElementRule);
            out.Line("");
        }
        BoundaryBlock(out, *list[i], list, zone.ZoneData.ZONE_TYPE);
    }
}

} // namespace kv
