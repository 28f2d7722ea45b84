/*
 * Writes a zone's windows section from the list of external elements collected for that zone.
 * WindowsSection goes through the elements and their windows, and WindowBlock prints one window's
 * orientation, areas, surface coefficients and glazing. ExternalShading then adds the shading
 * control, and the geometric shading is copied into a ShadingGeometry for the listings shared with
 * walls. Text fields come from the window element itself, numbers mostly from its Data record.
 */
#include <string>
#include <vector>

#include "core/opaque/OpaqueElement.h"
#include "core/report/ReportNumbers.h"
#include "core/report/ReportSections.h"
#include "core/window/WindowElement.h"

namespace kv {

namespace {

// ChoFS selects how the shading is controlled, and the title is written inside the cases so that
// an inactive shading leaves no heading behind. An unlisted choice prints nothing.
void ExternalShading(ReportWriter &out, const TBTWindow &w) {
    const S_Var_BT_trans &r = w.Data;
    const std::string title = "\t\t\tExternal shading:\t" + w.COMM_FC;
    switch (r.ChoFS) {
    case 0:
        // A constant factor shades whenever it is above 0, whatever the controlled factor holds.
        if (r.FeConst > 0) {
            out.Line(title);
            out.Line("\t\t\t\t\tShading factor Fe: " + ReportFixed(r.FeConst, 8, 2) +
                     " [-] (constant value)");
            out.Line("\t\t\t\t\tShade resistance Re: " + ReportFixed(r.ReConst, 8, 3) + " [m²K/W]");
        }
        break;
    case 1:
    // Both choices share the same thresholds and texts; 4 merely adds the line naming the
    // standard. A FeImax of 0 means there is no shading to report.
    case 4:
        if (r.FeImax > 0) {
            out.Line(title);
            if (r.ChoFS == 4)
                out.Line("\t\t\t\t\tSunscreen control according to DIN 4108-2");
            out.Line("\t\t\t\t\tShading factor Fe = " + ReportFixed(r.FeImax, 8, 2) +
                     " [-] active when horiz. radiation > " + ReportFixed(r.Imax, 8, 0) +
                     " [W/m²] and zone temp. > " + ReportFixed(r.Tmax, 8, 1) + " [°C]");
            // Switching on depends on Imax and Tmax, switching off on Imin, so the two limits are
            // printed separately.
            out.Line("\t\t\t\t\treset when total radiation < " + ReportFixed(r.Imin, 8, 0) +
                     " [W/m²]");
            if (r.ReImax > 0)
                out.Line("\t\t\t\t\tShade resistance Re = " + ReportFixed(r.ReImax, 8, 3) +
                         " [m²K/W] active when shading factor Fe > 0");
        }
        break;
    case 2:
        out.Line(title);
        out.Line("\t\t\t\t\tHour\tDay\tWeek \tFe [-]\tRe [m²K/W]");
        // The row bounds count from 0 and are shown from 1. Hours 0 to 23 print as "01 - 24",
        // weeks 0 to 52 as "1 - 53".
        for (const S_TTwin_NumData &row : r.TTrows)
            out.Line("\t\t\t\t\t" + ReportHour(row.HourFrom + 1) + " - " +
                     ReportHour(row.HourTo + 1) + "\t" + ReportGeneral(row.DayFrom + 1) + " - " +
                     ReportGeneral(row.DayTo + 1) + "\t" + ReportGeneral(row.WeekFrom + 1) + " - " +
                     ReportGeneral(row.WeekTo + 1) + "\t" + ReportGeneral(row.Fe) + "\t" +
                     ReportGeneral(row.Re));
        break;
    case 3:
        out.Line(title);
        out.Line("\t\t\t\t\tShading factor Fe from external data file (column: " +
                 ReportInt(r.ColFile + 1) + ")");
        out.Line("\t\t\t\t\tShade resistance Re from external data file (column: " +
                 ReportInt(r.ColFileRe + 1) + ")");
        break;
    default:
        break;
    }
}

// The element is passed along just for its name in the heading, which tells the reader which wall
// holds the window.
void WindowBlock(ReportWriter &out, const TBTWindow &w, const TBTopak &element) {
    const S_Var_BT_trans &r = w.Data;
    out.BoldLine("\t\t\t" + w.NAME + "   (located in external element: " + element.NAME + ")");
    out.Line("\t\t\t" + w.COMM);
    out.Line("");
    out.Line("\t\t\tOrientation:\t" + ReportInt(r.DegOrient) +
             "° \t(0°=North, 90°=East, 180°=South, 270°=West)");
    out.Line("\t\t\tSlope:\t\t" + ReportInt(r.DegSlope) + "° \t(90°=vertical)");
    if (r.FixAi == 1)
        out.Line("\t\t\tAngle of incidence:\t" + ReportFixed(r.DegAi, 3, 0) + "° \t(fixed value)");
    out.Line("\t\t\tArea (total):\t" + ReportFixed(r.Area, 8, 2) + " [m²]");
    out.Line("\t\t\tArea (glazing):\t" + ReportFixed(r.Ag, 8, 2) + " [m²]");
    out.Line("\t\t\tArea (frame):\t" + ReportFixed(r.Af, 8, 2) +
             " [m²]\t frame percentage: " + ReportFixed(r.Ff, 8, 1) + " %");
    out.Line("");
    out.Line("\t\t\thci:\t\t" + ReportFixed(r.hci, 8, 2) + " [W/m²K]");
    // Without a fixed coefficient the formula is printed in place of a number, because the value
    // then follows the wind speed; at 2 m/s it would give 12 W/m²K.
    if (r.hceFixed == 1)
        out.Line("\t\t\thce:\t\t" + ReportFixed(r.hce, 8, 2) + " [W/m²K]");
    else
        out.Line("\t\t\thce:\t\t= 4 + 4 * wind-speed");
    out.Line("\t\t\tfsi:\t\t" + ReportFixed(r.fsi, 8, 2) +
             " [-]\tinside solar-distribution factor");
    out.Line("\t\t\tFsky:\t\t" + ReportFixed(r.Fsky, 8, 2) + " [-]\toutside view factor");
    out.Line("");
    if (r.UserOptics == 1)
        out.Line("\t\t\tUser defined optical properties");
    else
        out.Line("\t\t\tGlazing:\t\t" + w.G_NAME + " (WIN-ID: " + w.WIN_ID + ")");
    // The g-value is already text in the element and is printed as it stands, unlike the numeric
    // U-values that follow.
    out.Line("\t\t\tg-value:\t\t" + w.GGLAS + " [-]");
    out.Line("\t\t\tU-glazing:     \t" + ReportFixed(r.Ug, 8, 2) + " [W/m²K]");
    // A window without a frame share has no frame U-value worth showing, so the line is dropped.
    if (r.Ff > 0)
        out.Line("\t\t\tU-frame:\t\t" + ReportFixed(r.Uf, 8, 2) + " [W/m²K]");
    out.Line("");
    ExternalShading(out, w);

    // Brings the window's record into the form the wall sections also use, with Window set so that
    // the listings choose the window wording.
    ShadingGeometry g;
    g.Window = true;
    g.Azimuth = r.DegOrient;
    g.DirectOnly = r.HDirOnly == 1;
    g.GroundDistance = r.FsDH;
    // FsHor holds distance and height alternately, so direction k reads entries 2k and 2k + 1; k =
    // 3 takes entries 6 and 7. The eight directions therefore need 16 entries.
    for (int k = 0; k < 8; ++k) {
        g.Distance[k] = r.FsHor[static_cast<std::size_t>(2 * k)];
        g.Height[k] = r.FsHor[static_cast<std::size_t>(2 * k + 1)];
    }
    g.H = r.H;
    g.L = r.L;
    g.OP = r.FsOP, g.Oa = r.FsOa, g.Ob1 = r.FsOb1, g.Ob2 = r.FsOb2;
    g.SP1 = r.FsSP1, g.Sa1 = r.FsSa1, g.Sa11 = r.FsSa11, g.Sb1 = r.FsSb1;
    g.SP2 = r.FsSP2, g.Sa2 = r.FsSa2, g.Sa22 = r.FsSa22, g.Sb2 = r.FsSb2;
    // The three kinds of shading are independent switches, so a window can print none, one or all
    // of the listings, in this order.
    if (r.Horiz == 1)
        HorizonListing(out, g);
    if (r.Overh == 1)
        OverhangListing(out, g);
    if (r.Sidew == 1)
        SidewingListing(out, g);
}

} // namespace

// Counts the windows first, because an element may be collected without any; a zone with no
// windows then gets no title.
void WindowsSection(ReportWriter &out, const std::vector<CollectedOpaque> &collected) {
    std::size_t count = 0;
    for (const CollectedOpaque &c : collected)
        count += c.Windows.size();
    if (count == 0)
        return;
    SectionTitle(out, "\t\tWINDOWS:");
    int counter = 0;
    for (const CollectedOpaque &c : collected)
        for (const TBTWindow *w : c.Windows) {
            // The counter runs across all elements instead of restarting for each, so the rule
            // also separates the last window of one wall from the first of the next.
            if (++counter >= 2) {
                out.Line(ElementRule);
                out.Line("");
            }
            WindowBlock(out, *w, *c.Element);
        }
}

} // namespace kv
