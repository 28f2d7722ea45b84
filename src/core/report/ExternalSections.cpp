/*
 * Writes the section of a zone's text report on its outer opaque elements: surface coefficients,
 * layer table, heat transfer values and shading geometry. CollectOpaqueForReport gathers the
 * unlocked elements from the project tree, and ExternalElementsSection turns such a list into one
 * block per element. Each block copies the element's shading data into a ShadingGeometry, which
 * the horizon, overhang and sidewing listings print. Those listings and the layer table also serve
 * windows or inner elements, chosen by a flag. No state is kept here; the order of the Line calls
 * is the layout of the report.
 */
#include <string>
#include <vector>

#include "core/inner/InnerRecord.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/TreeNode.h"
#include "core/report/ReportNumbers.h"
#include "core/report/ReportSections.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"

namespace kv {

namespace {

// A stored column of 0 means that no external file is used, so the gain before it is a plain
// wattage. Otherwise the gain is a factor on the file's value, and the column is printed as
// stored: 3 gives "column: 3".
std::string ColumnTail(int column) {
    if (column == 0)
        return " W ";
    return " W * Value ext. File (column: " + ReportInt(column) + ")";
}

std::string LayerRemark(const S_Var_BereichSchicht &l, bool innerElement) {
    // Tested before the switch because this kind applies to inner elements only; an outer element
    // with the same TLay value is judged by the switch alone. The column counts from 0 here, so a
    // stored 0 is shown as column 1.
    if (innerElement && l.TLay == InnerLayerForced)
        return "Layer temperature from external file. (column: " + ReportInt(l.ColExtFile_H + 1) +
               ")";
    switch (l.TLay) {
    // Two set points with a gain each: one applies below Tset_H, the other above Tset_C. Either
    // gain may have its own file column.
    case OpakLayerTempered:
        return "Layer gains: If Tz < " + ReportFixed(l.Tset_H, 12, 1) +
               "°C : Q = " + ReportFixed(l.Gain_H, 12, 1) + ColumnTail(l.ColExtFile_H) +
               " / If Tz > " + ReportFixed(l.Tset_C, 12, 1) +
               "°C : Q = " + ReportFixed(l.Gain_C, 12, 1) + ColumnTail(l.ColExtFile_C);
    case OpakLayerPhaseChange:
        return "PCM-material: L = " + ReportFixed(l.PCM_L, 12, 1) +
               " kJ/kg / dT = " + ReportFixed(l.PCM_dT, 12, 1) +
               " K / Tm = " + ReportFixed(l.PCM_Tm, 12, 1) + " °C";
    case OpakLayerMassless:
        return " (massless layer)";
    default:
        return "";
    }
}

// The 0..360 form of a boundary angle.
Real NormalAngle(Real a) {
    // One correction in each direction is enough for inputs from -360 to just under 720.
    // HorizonListing passes the azimuth plus or minus 90, so an azimuth of 0 to 360 stays within
    // that: -90 becomes 270, 450 becomes 90 and 360 becomes 0.
    if (a >= 360)
        a -= 360;
    if (a < 0)
        a += 360;
    return a;
}

void ElementBlock(ReportWriter &out, const TBTopak &e, int zoneType) {
    const S_Var_BT_opak &r = e.Data;
    out.BoldLine("\t\t\t" + e.NAME);
    out.Line("\t\t\t" + e.COMM);
    out.Line("");
    out.Line("\t\t\tOrientation:\t" + ReportInt(r.Azimuth) +
             "° \t(0°=North, 90°=East, 180°=South, 270°=West)");
    out.Line("\t\t\tSlope:\t\t" + ReportInt(r.Tilt) + "° \t(90°=vertical)");
    out.Line("\t\t\tElement-Area:\t" + ReportFixed(r.AreaTotal, 8, 2) + " [m²]");
    // AreaTotal excludes the windows, so their area is added back: 10 m² of wall with 2.5 m² of
    // windows shows 12.50.
    out.Line("\t\t\tFacade-Area:\t" + ReportFixed(r.AreaTotal + r.WindowArea, 8, 2) +
             " [m²] (incl. windows)");
    out.Line("");
    out.Line("\t\t\thci:\t\t" + ReportFixed(r.Hci, 8, 2) + " [W/m²K]");
    // Without a fixed coefficient there is no single number to show, so the wind formula is
    // printed in its place.
    if (r.FixedHce == 1)
        out.Line("\t\t\thce:\t\t" + ReportFixed(r.Hce, 8, 2) + " [W/m²K]");
    else
        out.Line("\t\t\thce:\t\t= 4 + 4 * wind-speed");
    out.Line("\t\t\tfsi: \t\t" + ReportFixed(r.Fsi, 8, 2) +
             " [-]\tinside solar-distribution factor");
    out.Line("\t\t\te(i):\t\t" + ReportFixed(r.EpsI, 8, 2) +
             " [-]\tinside longwave emission coefficient");
    out.Line("\t\t\ta(e):\t\t" + ReportFixed(r.AlphaE, 8, 2) +
             (r.AlphaE > 1.0L ? " [-]\toutside solar-absorption coefficient > 1.0 (amplified "
                                "solar radiation !)"
                              : " [-]\toutside solar-absorption coefficient"));
    out.Line("\t\t\te(e):\t\t" + ReportFixed(r.EpsE, 8, 2) +
             " [-]\toutside longwave emission coefficient");
    out.Line("\t\t\tFsky:\t\t" + ReportFixed(r.FSky, 8, 2) + " [-]\toutside view factor");
    out.Line("");
    // Only the first section's layers are listed. The test is needed because front() on an empty
    // vector is undefined.
    if (!r.Sections.empty())
        ConstructionListing(out, r.Sections.front().Layers);
    out.Line("");
    // RValue covers the construction without surface films, so the standard film resistances are
    // added before inverting. With the printed coefficients they come to 1/7.7 + 1/25, about 0.17
    // m²K/W; an R-value of 2.0 then gives a U-value of 0.461.
    out.Line("\t\t\tU-Value:\t\t" + ReportFixed(1 / (r.RValue + StandardFilms), 8, 3) +
             " [W/m²K] (with standard transfer coeff.: hsi=7.7 W/m²K / hse=25 W/m²K)");
    out.Line("\t\t\tR-Value:\t\t" + ReportFixed(r.RValue, 8, 3) + " [m²K/W]");
    if (zoneType > 0) {
        out.Line("");
        out.Line("\t\t\tEffective thermal storage capacity according to DIN 4108-2 (simplified "
                 "model):");
        out.Line("\t\t\tCwirk = " + ReportFixed(r.CWirkTotal, 10, 1) +
                 " [Wh/K] / d-wirk = " + ReportFixed(r.DWirkTotal, 10, 3) + " [m]");
    }
    // Filled once, whichever shadings are switched on; the three flags further down only decide
    // which listings read it.
    ShadingGeometry g;
    g.Azimuth = r.Azimuth;
    g.DirectOnly = r.HorizonDirectOnly == 1;
    g.GroundDistance = r.GroundDistance;
    // The sector order must be kept: HorizonListing derives the angles of sector k from its index
    // alone.
    for (int k = 0; k < 8; ++k) {
        g.Distance[k] = r.HorizonSectors[k].Distance;
        g.Height[k] = r.HorizonSectors[k].Height;
    }
    g.H = r.Height;
    g.L = r.Width;
    g.OP = r.OverhangP, g.Oa = r.OverhangA, g.Ob1 = r.OverhangB1, g.Ob2 = r.OverhangB2;
    g.SP1 = r.Fin1P, g.Sa1 = r.Fin1A, g.Sa11 = r.Fin1A2, g.Sb1 = r.Fin1B;
    g.SP2 = r.Fin2P, g.Sa2 = r.Fin2A, g.Sa22 = r.Fin2A2, g.Sb2 = r.Fin2B;
    // The three flags are independent, so an element can get none, some or all of the listings, in
    // this order.
    if (r.Horizon == 1)
        HorizonListing(out, g);
    if (r.Overhang == 1)
        OverhangListing(out, g);
    if (r.SideFins == 1)
        SidewingListing(out, g);
}

} // namespace

// Cuts or pads a name to exactly 16 characters so that the tab-separated columns after it line up.
// "Beton" gets 11 spaces, and so does "Wärme", although it takes six bytes.
std::string LayerNameColumn(const std::string &name) {
    // Counted in characters: inside the program a character beyond ASCII is several bytes.
    std::string column;
    int count = 0;
    for (std::size_t i = 0; i < name.size() && count < 16; ++count) {
        const auto c = static_cast<unsigned char>(name[i]);
        // The first byte of a UTF-8 sequence gives its length: 0xC3, which starts "ä", means two
        // bytes. Copying whole sequences keeps the cut at 16 from splitting a character. If the
        // name ends inside a sequence, substr takes what is left and the loop ends.
        const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        column += name.substr(i, len);
        i += len;
    }
    // Only an ASCII first letter is raised; a name starting with "ä" keeps it, since changing one
    // byte of a longer sequence would spoil the character.
    if (!column.empty() && column[0] >= 'a' && column[0] <= 'z')
        column[0] = static_cast<char>(column[0] - 'a' + 'A');
    column.append(static_cast<std::size_t>(16 - count), ' ');
    return column;
}

// Shared by outer and inner elements. The flag changes the label of the starting side and lets
// LayerRemark recognise the forced layer. Layers are printed in stored order, so the first row
// belongs to the side named in the heading.
void ConstructionListing(ReportWriter &out, const std::vector<S_Var_BereichSchicht> &layers,
                         bool innerElement) {
    out.Line("\t\t\tConstruction:\td\tCond.\tDensity\tCapacity\tRemarks");
    out.Line(std::string(innerElement ? "\t\t\t[Side1]" : "\t\t\t[Inside]") +
             "\t\t[m]\t[W/mK]\t[kg/m³]\t[J/kgK]");
    for (const S_Var_BereichSchicht &l : layers)
        out.Line("\t\t\t" + LayerNameColumn(l.Name) + "\t" + ReportFixed(l.d, 8, 3) + "\t" +
                 ReportFixed(l.Conductivity, 8, 3) + "\t" + ReportFixed(l.Density, 8, 1) + "\t" +
                 ReportFixed(l.Capacity, 8, 1) + "\t" + LayerRemark(l, innerElement));
}

void HorizonListing(ReportWriter &out, const ShadingGeometry &g) {
    const std::string title = g.Window ? "\t\t\tHorizontal shading:" : "\t\t\tHorizontal Shading:";
    out.Line("");
    // The note on direct radiation takes the place of the ground distance in the title line, so
    // the distance moves to a line of its own.
    if (g.DirectOnly) {
        out.Line(title + " (shading calculation for direct radiation only)");
        out.Line("\t\t\t\t\tGround distance:\t" + ReportGeneral(g.GroundDistance) + " [m]");
    } else {
        out.Line(title + "\tGround distance:\t" + ReportGeneral(g.GroundDistance) + " [m]");
    }
    out.Line("\t\t\t\t\tSection: \t\tDist.: \tHeight: ");
    // Eight sectors need nine edges. They lie 22.5° apart and span 180° centred on the azimuth: a
    // south wall (180) runs from 90.0 to 270.0, its first sector being 90.0 to 112.5. A north wall
    // starts at 270.0 and passes 0.0 at the fifth edge.
    Real angles[9];
    for (int k = 0; k < 9; ++k)
        angles[k] = NormalAngle(static_cast<Real>(g.Azimuth) - 90 + 22.5L * k);
    for (int k = 0; k < 8; ++k)
        out.Line("\t\t\t\t\t" + ReportFixed(angles[k], 5, 1) + "° -> " +
                 ReportFixed(angles[k + 1], 5, 1) + "°\t" + ReportGeneral(g.Distance[k]) +
                 " [m]\t" + ReportGeneral(g.Height[k]) + " [m]");
}

void OverhangListing(ReportWriter &out, const ShadingGeometry &g) {
    out.Line("");
    out.Line(std::string(g.Window ? "\t\t\tOverhang shading:\tWindow height:\t\t"
                                  : "\t\t\tOverhang Shading:\tWall height:\t\t") +
             ReportGeneral(g.H) + " [m]");
    out.Line(std::string(g.Window ? "\t\t\t\t\tWindow width:\t\t" : "\t\t\t\t\tWall width:\t\t") +
             ReportGeneral(g.L) + " [m]");
    out.Line("\t\t\t\t\tOverhang width P:\t\t" + ReportGeneral(g.OP) + " [m]");
    out.Line("\t\t\t\t\tOverhang top distance a:\t" + ReportGeneral(g.Oa) + " [m]");
    out.Line("\t\t\t\t\tOverhang left distance b1:\t" + ReportGeneral(g.Ob1) + " [m]");
    out.Line("\t\t\t\t\tOverhang right distance b2:\t" + ReportGeneral(g.Ob2) + " [m]");
}

void SidewingListing(ReportWriter &out, const ShadingGeometry &g) {
    // The table order is the print order. The first label also carries the block's title, so the
    // height must stay in front.
    const std::pair<const char *, Real> rows[] = {
        {g.Window ? "\t\t\tSidewing Shading:\tWindow height:\t\t"
                  : "\t\t\tSidewing Shading:\tWall height:\t\t",
         g.H},
        {g.Window ? "\t\t\t\t\tWindow width:\t\t" : "\t\t\t\t\tWall width:\t\t", g.L},
        {"\t\t\t\t\tLength sidewing P1:\t", g.SP1},
        {"\t\t\t\t\tTop dist. sidewing a1:\t", g.Sa1},
        {"\t\t\t\t\tBottom dist. sidewing a1':\t", g.Sa11},
        {"\t\t\t\t\tLeft dist. sidewing b1:\t", g.Sb1},
        {"\t\t\t\t\tLength sidewing P2:\t", g.SP2},
        {"\t\t\t\t\tTop dist. sidewing a2:\t", g.Sa2},
        {"\t\t\t\t\tBottom dist. sidewing a2':\t", g.Sa22},
        {"\t\t\t\t\tRight dist. sidewing b2:\t", g.Sb2},
    };
    out.Line("");
    for (const auto &[label, value] : rows)
        out.Line(label + ReportGeneral(value) + " [m]");
}

std::vector<CollectedOpaque> CollectOpaqueForReport(TreeNode *zoneNode) {
    std::vector<CollectedOpaque> list;
    // Only the zone's first child is searched, so the folder of outer elements has to be the first
    // one. A null zone or one without children gives an empty list.
    TreeNode *folder = zoneNode ? zoneNode->GetFirstChild() : nullptr;
    if (!folder)
        return list;
    for (std::size_t i = 0; i < folder->Count(); ++i) {
        TreeNode *node = folder->Item(i);
        auto *e = dynamic_cast<TBTopak *>(NodeElement(node));
        // Skipping a locked element also drops its windows, whatever their own lock state.
        if (!e || e->IsAnyLock())
            continue;
        CollectedOpaque c;
        // The list borrows pointers into the tree and owns nothing, so it must not outlive the
        // nodes it was collected from.
        c.Element = e;
        for (std::size_t k = 0; k < node->Count(); ++k) {
            auto *w = dynamic_cast<TBTWindow *>(NodeElement(node->Item(k)));
            if (w && !w->IsAnyLock())
                c.Windows.push_back(w);
        }
        // An element without unlocked windows is still listed, with an empty window list.
        list.push_back(std::move(c));
    }
    return list;
}

void ExternalElementsSection(ReportWriter &out, const TData_Zone &zone,
                             const std::vector<CollectedOpaque> &elements) {
    if (elements.empty())
        return;
    SectionTitle(out, "\t\tEXTERNAL ELEMENTS:");
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // The rule separates blocks, so it is neither printed before the first nor after the last.
        if (i > 0) {
            out.Line(ElementRule);
            out.Line("");
        }
        ElementBlock(out, *elements[i].Element, zone.ZoneData.ZONE_TYPE);
    }
}

} // namespace kv
