/*
 * Turns a Glaser moisture check into display data: formatted texts, diagram points, colours and
 * flags. The builders read the input and result records through const references, return fresh
 * values and share no state, so they can be called in any order. The period view walks the layers
 * once from inside to outside, and the same running sums fill its table rows and place its diagram
 * points. Input layers and result layers are paired by index, only as far as the shorter list
 * reaches. Mass rows and assessment both add up the masses of the two planes, so their totals
 * agree.
 */
#include "core/opaque/GlaserResults.h"

#include <algorithm>

#include "core/base/Numbers.h"

// The integer part is measured on the finished fixed text, so the digits that would be displayed
// decide. With precision 6 and 3 decimals, 1234.5 has four integer digits and stays fixed, while
// 1234567 has seven and is formatted again by FormatGeneral.
std::string GlaserFormat(Real value, int precision, int decimals) {
    std::string fixed = kv::FormatFixed(value, decimals);
    // The minus sign is no digit: -123456 counts six and still fits precision 6.
    const std::size_t start = (!fixed.empty() && fixed[0] == '-') ? 1 : 0;
    const std::size_t dot = fixed.find('.');
    // With 0 decimals there is no dot to find, so the count runs to the end of the text.
    const std::size_t integerDigits = (dot == std::string::npos ? fixed.size() : dot) - start;
    if (static_cast<int>(integerDigits) > precision)
        return kv::FormatGeneral(value, precision);
    return fixed;
}

std::string GlaserCodeText(int code) {
    switch (code) {
    case 1:
        return "No calculation possible! (condensation at inside surface in dew period)";
    case 2:
        return "No calculation possible! (condensation at inside surface in evaporation period)";
    case 3:
        return "No calculation possible! (condensation at outside surface in dew period)";
    case 4:
        return "No calculation possible! (condensation at outside surface in evaporation period)";
    case 5:
        return "No calculation possible! (more than two dewpoints in dew period)";
    case 6:
        return "No calculation possible! (more than two dewpoints in evaporation period)";
    case 7:
        return "No verification possible! (more than 10 layers)";
    case 8:
        return "No verification possible! (U-Value or area not defined)";
    case 10:
        return "No verification possible! (Inside temperature < outside temperature)";
    case 11:
        return "No calculation possible! (roof surface temperature < outside temperature)";
    case 12:
        return "No calculation possible! (dew and evaporation period > 8760 hours)";
    case 13:
        return "No calculation possible! (element area <= 0.0)";
    // Code 9 has no case of its own and ends here like any unknown number. The caller has to test
    // for the empty string before replacing a shown message.
    default:
        return {};
    }
}

// A cell starts as one blank, not as an empty string, so a test with empty() does not find the
// unfilled cells.
GlaserTextGrid::GlaserTextGrid(int columnCount, int rowCount)
    : columns(columnCount), rows(rowCount),
      cells(static_cast<std::size_t>(columnCount * rowCount), " ") {}

// Cells lie row by row: in the 9 x 16 grid, column 8 of row 15 is 15 * 9 + 8 = 143, the last one.
// The vector's at() throws beyond the end, but a column that is too large lands in a following
// row, so callers must keep the column below the column count.
std::string &GlaserTextGrid::At(int column, int row) {
    return cells.at(static_cast<std::size_t>(row * columns + column));
}

const std::string &GlaserTextGrid::At(int column, int row) const {
    return cells.at(static_cast<std::size_t>(row * columns + column));
}

namespace {

// Writes the cells that are the same for both periods. In grid 1, rows 0 and 1 are headings, 2 and
// 3 the inside, 4 to 13 the layers, 14 and 15 the outside. BuildGlaserPeriodView repeats these row
// numbers as plain figures, so a row moved here must be moved there too.
void WriteTitles(GlaserPeriodView &v) {
    v.grid1.At(0, 0) = "Layer";
    v.grid1.At(0, 2) = "Inside climate";
    v.grid1.At(0, 3) = "Heat transfer resistance";
    v.grid1.At(0, 14) = "Heat transfer resistance";
    v.grid1.At(0, 15) = "Outside climate";
    const char *titles1[8][2] = {{"     s", "    [m]"},    {"", "        [-]"},
                                 {"    sd", "    [m]"},    {"      sd", "    [m]"},
                                 {"   Cond.", "[W/mK]"},   {"     R", "[m²K/W]"},
                                 {"       R", " [m²K/W]"}, {"   dT", "  [°C]"}};
    // Column 0 is taken by the row names, so heading c goes to column c + 1 and the eight headings
    // end in column 8.
    for (int c = 0; c < 8; ++c) {
        v.grid1.At(c + 1, 0) = titles1[c][0];
        v.grid1.At(c + 1, 1) = titles1[c][1];
    }
    const char *titles2[3][2] = {
        {"    Tc", "   [°C]"}, {"    Ps", "   [Pa]"}, {"     P", "   [Pa]"}};
    // Grid 2 has no column of row names, so its headings start at column 0.
    for (int c = 0; c < 3; ++c) {
        v.grid2.At(c, 0) = titles2[c][0];
        v.grid2.At(c, 1) = titles2[c][1];
    }
}

// Three points draw one vertical line in a connected series: up from low to high and back down.
// Ending at low lets the line to the next boundary run along the bottom of the diagram instead of
// across it.
void AddBoundaryLines(std::vector<GlaserPoint> &series, Real x, Real low, Real high) {
    series.push_back({x, low});
    series.push_back({x, high});
    series.push_back({x, low});
}

} // namespace

// Writes the labels first, then picks the climate and surface values of the period, then walks the
// layers. Points are only ever appended, so each series must be filled from the inside to the
// outside, or its line would double back.
GlaserPeriodView BuildGlaserPeriodView(const GlaserInput &in, const GlaserResult &r,
                                       GlaserPeriod period) {
    GlaserPeriodView v;
    WriteTitles(v);
    const GlaserQuantities &g = r.Values;
    v.lbPe = "Pe = " + GlaserFormat(g.GlPe, 6, 0) + " [Pa]";
    v.lbPi = "Pi = " + GlaserFormat(g.GlPi, 6, 0) + " [Pa]";
    v.lbPiPe = "Pi = Pe = " + GlaserFormat(g.GlPiV, 6, 0) +
               " [Pa]  Pc = " + GlaserFormat(g.GlPcV, 6, 0) + " [Pa]";
    if (period == GlaserPeriod::None)
        return v;

    const bool dew = period == GlaserPeriod::Dew;
    // Both periods take these limits from GlTa and GlTi, so the boundary lines of the two
    // temperature diagrams have the same height. With -10 and 20 they run from -15 to 25.
    const Real tLow = in.GlTa - 5;
    const Real tHigh = in.GlTi + 5;
    // The evaporation diagram's limit uses the saturation pressure of the period (the third
    // copy of ps(Tv) in the record); all copies hold the same value.
    const Real psTop = dew ? g.GlPsTi : g.GlPsV;
    // The diagram is at least 2400 high and leaves 100 above a larger saturation pressure: 2337
    // gives 2400, 2500 gives 2600.
    const Real pMax = psTop > 2400 ? psTop + 100 : 2400;
    // The surface resistances are the reciprocals of the transfer coefficients, which must not be
    // zero. A coefficient of 7.7 gives 0.130, one of 25 gives 0.040.
    const Real rsi = 1 / in.GlHsi;
    const Real rse = 1 / in.GlHse;

    auto &boundaries = v.pressureSeries[0];
    auto &saturation = v.pressureSeries[1];
    auto &vapour = v.pressureSeries[2];
    auto &tempBoundaries = v.temperatureSeries[0];
    auto &temperature = v.temperatureSeries[1];

    v.grid1.At(6, 3) = GlaserFormat(rsi, 6, 3);
    // Column 7 is the running sum of column 6, so its first entry repeats the inside surface
    // resistance.
    v.grid1.At(7, 3) = GlaserFormat(rsi, 6, 3);
    v.grid1.At(6, 14) = GlaserFormat(rse, 6, 3);
    // These have no starting value. Both branches must set all three, because the surface row and
    // the first diagram points below read them whichever period was chosen.
    Real surfaceT, surfacePs, insideP;
    if (dew) {
        v.grid2.At(0, 2) = GlaserFormat(in.GlTi, 6, 2);
        v.grid2.At(1, 2) = GlaserFormat(g.GlPsTi, 6, 0);
        v.grid2.At(2, 2) = GlaserFormat(g.GlPi, 6, 0);
        surfaceT = g.GlTsi;
        surfacePs = g.GlPsSi;
        insideP = g.GlPi;
        v.grid1.At(8, 3) = GlaserFormat(g.GlDTsi, 6, 2);
        v.grid1.At(8, 14) = GlaserFormat(g.GlDTse, 6, 2);
        v.grid2.At(0, 16) = GlaserFormat(in.GlTa, 6, 2);
        v.grid2.At(1, 16) = GlaserFormat(g.GlPsTa, 6, 0);
        v.grid2.At(2, 16) = GlaserFormat(g.GlPe, 6, 0);
    } else {
        v.grid2.At(0, 2) = GlaserFormat(in.GlVT, 6, 2);
        v.grid2.At(1, 2) = GlaserFormat(g.GlPsV, 6, 0);
        v.grid2.At(2, 2) = GlaserFormat(g.GlPiV, 6, 0);
        // No temperature drop at the surfaces in the evaporation period.
        surfaceT = g.GlTV;
        surfacePs = g.GlPsV;
        insideP = g.GlPiV;
        v.grid1.At(8, 3) = GlaserFormat(0, 6, 2);
        v.grid1.At(8, 14) = "0.00";
        v.grid2.At(0, 16) = GlaserFormat(in.GlVT, 6, 2);
        v.grid2.At(1, 16) = GlaserFormat(g.GlPcV, 6, 0);
        v.grid2.At(2, 16) = GlaserFormat(g.GlPeV, 6, 0);
    }
    v.grid2.At(0, 4) = GlaserFormat(surfaceT, 6, 2);
    v.grid2.At(1, 4) = GlaserFormat(surfacePs, 8, 0);

    AddBoundaryLines(boundaries, 0, 0, pMax);
    AddBoundaryLines(tempBoundaries, 0, tLow, tHigh);
    // Position 0 is the inside surface. The saturation and temperature lines start with the
    // surface values, but the vapour line starts with the pressure of the inside climate, as no sd
    // is counted for the surface.
    saturation.push_back({0, surfacePs});
    vapour.push_back({0, insideP});
    temperature.push_back({0, surfaceT});

    // Two positions are kept because the diagrams have different horizontal axes: s adds up
    // thicknesses for the temperature diagram, sd adds up diffusion-equivalent thicknesses for the
    // pressure diagram. rSum starts with the inside surface, so a first layer of 1.000 after 0.130
    // shows 1.130.
    Real s = 0, sd = 0, rSum = rsi;
    // The page has room for ten layers; the check never passes with more.
    const std::size_t shown = std::min<std::size_t>(
        {in.Layers.size(), r.Layers.size(), static_cast<std::size_t>(GlaserMaxLayers)});
    for (std::size_t i = 0; i < shown; ++i) {
        const GlaserLayer &layer = in.Layers[i];
        const GlaserLayerResult &lr = r.Layers[i];
        // The dew period uses the smaller diffusion values and the evaporation period the larger
        // ones. The factor written to column 2 below must follow the same choice, or the row would
        // not match its own sd.
        const Real layerSd = dew ? lr.SdMin : lr.SdMax;
        const Real boundaryT = dew ? lr.TOut : lr.TOutEvap;
        const Real boundaryPs = dew ? lr.PsOut : lr.PsOutEvap;
        s += layer.Thickness;
        sd += layerSd;
        rSum += lr.RLayer;
        const int row1 = 4 + static_cast<int>(i);
        // Row 4 of grid 2 already holds the inside surface, so the boundary behind a layer stands
        // one row lower than the layer does in grid 1: layer 0 uses rows 4 and 5, the tenth layer
        // rows 13 and 14.
        const int row2 = 5 + static_cast<int>(i);
        v.grid1.At(0, row1) = layer.Name;
        v.grid1.At(1, row1) = GlaserFormat(layer.Thickness, 6, 3);
        v.grid1.At(2, row1) = GlaserFormat(dew ? layer.MuMin : layer.MuMax, 10, 0);
        v.grid1.At(3, row1) = GlaserFormat(layerSd, 6, 3);
        v.grid1.At(4, row1) = GlaserFormat(sd, 6, 3);
        v.grid1.At(5, row1) = GlaserFormat(layer.Lambda, 6, 3);
        v.grid1.At(6, row1) = GlaserFormat(lr.RLayer, 6, 3);
        v.grid1.At(7, row1) = GlaserFormat(rSum, 6, 3);
        v.grid1.At(8, row1) = GlaserFormat(dew ? lr.DeltaT : lr.TEvapDrop, 6, 2);
        v.grid2.At(0, row2) = GlaserFormat(boundaryT, 6, 2);
        v.grid2.At(1, row2) = GlaserFormat(boundaryPs, 10, 0);

        AddBoundaryLines(boundaries, sd, 0, pMax);
        AddBoundaryLines(tempBoundaries, s, tLow, tHigh);
        saturation.push_back({sd, boundaryPs});
        // The vapour line bends only at a condensation plane. Between such points it is straight
        // over sd, so the other boundaries need no point of their own. The evaporation planes are
        // added after the loop, from positions held in the result's values.
        if (dew && lr.DewPlane == 1)
            vapour.push_back({sd, lr.POut});
        temperature.push_back({s, boundaryT});
    }

    // The pressure axis gets a tenth of the total sd on both sides: an element with sd 2 is drawn
    // from -0.2 to 2.2. The temperature axis gets a fixed 0.1 at its outer end.
    const Real margin = 0.1L * sd;
    if (!dew && r.EvapPlaneCount > 0) {
        vapour.push_back({g.GlSdV1, g.GlPV1});
        // GlSdV12 is the distance from the first plane, not a position, so it is added: planes at
        // 0.5 with a distance of 0.3 put the second point at 0.8.
        vapour.push_back({g.GlSdV1 + g.GlSdV12, g.GlPV2});
    }
    // Without an evaporation plane the plane pressures are unset (0): the line then runs
    // straight from the inside to the outside instead of dropping to zero pressure.
    boundaries.push_back({sd + margin, 0});
    tempBoundaries.push_back({s + 0.1L, tLow});
    // The outside pressure must be appended after the plane points, since it ends the line at the
    // outer face.
    vapour.push_back({sd, dew ? g.GlPe : g.GlPeV});
    v.pressureAxisMin = -margin;
    v.pressureAxisMax = sd + margin;
    v.temperatureAxisMax = s + 0.1L;
    v.axesSet = true;
    // rSum already holds the inside surface and the listed layers, so adding the outside surface
    // gives the total: 0.130 + 1.000 + 0.040 = 1.170.
    v.grid1.At(7, 14) = GlaserFormat(rse + rSum, 6, 3);
    return v;
}

// Prepares the texts for both ways of showing the masses, and twoRanges tells which one applies.
// With Mc1 = 0.3 and Mc2 = 0.2, two separate ranges read 0.300 and 0.200 with a total of 0.500,
// while a single range reads 0.500 in its first row.
GlaserMassRows BuildGlaserMassRows(const GlaserResult &r) {
    const GlaserQuantities &g = r.Values;
    GlaserMassRows m;
    const Real mc = g.GlMc1 + g.GlMc2;
    const Real mev = g.GlMev1 + g.GlMev2;
    auto mass = [](Real value) { return GlaserFormat(value, 6, 3) + " [kg/m²]"; };
    m.twoRanges = r.DewPlaneCount == 2 && r.PlanesMerged == 0;
    m.textMc = "Total area-related condensate mass         Mc    =";
    m.textMev = "Total area-related evaporation mass         Mev   =";
    if (m.twoRanges) {
        m.textMc1 = "Range 1: Area-related condensate mass  Mc1  =";
        m.textMc2 = "Range 2: Area-related condensate mass  Mc2  =";
        m.textMev1 = "Range 1: Area-related evaporation mass  Mev1 =";
        m.textMev2 = "Range 2: Area-related evaporation mass  Mev2 =";
        m.mc1 = mass(g.GlMc1);
        m.mev1 = mass(g.GlMev1);
    } else {
        m.textMc1 = "Area-related condensate mass                  Mc   =";
        m.textMev1 = "Area-related evaporation mass                  Mev  =";
        // A merged zone is one range: its mass is the sum of both planes (the first plane's
        // share alone can even be negative).
        m.mc1 = mass(mc);
        m.mev1 = mass(mev);
    }
    // The second range and the totals are filled in either case, so a filled text is no sign that
    // its row is to be shown.
    m.mc2 = mass(g.GlMc2);
    m.mc = mass(mc);
    m.mev2 = mass(g.GlMev2);
    m.mev = mass(mev);
    m.barChartShown = g.GlMc1 + g.GlMc2 + g.GlMev1 + g.GlMev2 != 0;
    m.barMc = mc;
    m.barMev = mev;
    return m;
}

std::vector<GlaserAssessmentLine> BuildGlaserAssessment(const GlaserInput &in,
                                                        const GlaserResult &r) {
    using C = GlaserTextColour;
    std::vector<GlaserAssessmentLine> lines;
    C colour = C::Grey;
    // The lambda holds colour by reference and gives each line the colour set at that moment.
    // Colour must therefore be changed before the call, and it stays in force for the lines that
    // follow.
    auto add = [&](std::string text) { lines.push_back({std::move(text), colour}); };
    const GlaserQuantities &g = r.Values;
    const Real mc = g.GlMc1 + g.GlMc2;
    const Real mev = g.GlMev1 + g.GlMev2;

    // Without condensate there is nothing to dry out, so this comes before the comparison of the
    // two masses, which would otherwise report 0 = 0.
    if (mc <= 0) {
        colour = C::Green;
        add("Keine Kondensatbildung");
    } else if (mev < mc) {
        colour = C::Red;
        add("Verdunstungsmenge (Mev) < Kondensatmenge (Mc)");
        add("");
    } else {
        // Equal masses dry out as well; the line says which relation holds.
        colour = C::Green;
        add(mev > mc ? "Verdunstungsmenge (Mev) > Kondensatmenge (Mc)"
                     : "Verdunstungsmenge (Mev) = Kondensatmenge (Mc)");
        add("");
    }

    // DIN 4108-3 limits the total condensate mass of the element, Mc1 + Mc2.
    if (mc > 1.0L) {
        colour = C::Red;
        add("WARNUNG!\r\nDie maximal zulässige flächenbezogene Tauwassermasse (Mc)\r\n"
            "von 1,0 [kg/m²] wird überschritten!");
    } else if (mc > 0.5L) {
        colour = C::Red;
        add("WARNUNG!\r\nFür Berührungsflächen von kapillar nicht wasseraufnahme-\r\n"
            "fähigen Schichten wird die zulässige flächenbezogene\r\n"
            "Tauwassermasse von 0.5 [kg/m²] überschritten!");
    }
    add("");

    const std::size_t count = std::min(in.Layers.size(), r.Layers.size());
    bool anyPlane = false;
    for (std::size_t i = 0; i < count; ++i)
        if (r.Layers[i].DewPlane == 1)
            anyPlane = true;
    // Without a plane the list ends here, so neither the heading nor the closing notes on
    // permitted increases appear.
    if (!anyPlane)
        return lines;
    add("Massebezogene Feuchtegehalte der kritischen Schichten:");

    auto layerLine = [&](std::size_t i) {
        // Exactly 3 does not turn the line red. Nothing sets the colour back, so after a layer
        // with 4 % a next one with 1 % is red as well, and so are the closing notes.
        if (r.Layers[i].MoistureGain > 3)
            colour = C::Red;
        add("Schicht " + std::to_string(i + 1) + ": " + in.Layers[i].Name + ": " +
            kv::FormatFixed(r.Layers[i].MoistureGain, 1) + " [%]");
    };
    bool written = false;
    // A plane lies between two layers, so both are listed. With planes behind layers 1 and 3 of
    // four, the lines name layers 1, 2, 3 and 4, and the extra step at the end keeps a layer from
    // being listed twice.
    for (std::size_t c = 0; c < count; ++c) {
        if (r.Layers[c].DewPlane != 1)
            continue;
        layerLine(c);
        // A plane at the outer face of the last layer has no layer beyond it.
        if (c + 1 < count)
            layerLine(c + 1);
        written = true;
        ++c; // the layer beyond the plane is not itself examined for a plane
    }
    if (written) {
        add("");
        add("");
        add(" Zulässige Erhöhung des massebezogenen Feuchtegehaltes:");
        add(" < 5 % für Holz");
        add(" < 3 % für Holzwerkstoffe");
        add("           Ausnahmen:");
        add("           - Holzwolle-Leichtbauplatten");
        add("           - Mehrschicht-Leichtbauplatten");
        add("           nach DIN EN 13168");
    }
    return lines;
}

std::vector<std::string> GlaserRemarks(bool german) {
    // Neighbouring literals join into one paragraph and only a comma ends it, so a lost comma
    // would merge two entries. Empty entries are the blank lines between paragraphs.
    if (german)
        return {
            "HINWEIS ZUR VERWENDUNG DER DIFFUSIONSWIDERSTÄNDE",
            "",
            "Die Diffusionswiderstandszahlen (u-Diff.-Werte) sind unter der Registerkarte "
            "<Construction> im Schichtaufbau so einzugeben, dass der hinsichtlich der Tau- und "
            "Verdunstungsperiode ungünstigste Fall berücksichtigt wird.",
            "",
            "Der feuchtetechnisch ungünstigste Fall ergibt sich aus der Annahme, dass die "
            "Konstruktion in der Tauperiode innen 'diffusionsoffen' und außen 'diffusionsdicht' "
            "ist.",
            "",
            "In der Verdunstungsperiode werden Diffusionswiderstandszahlen angesetzt, die das "
            "Austrocknen verzögern.",
            "",
            "Ein aus der Materialbibliothek übernommener Baustoff bringt für die Tauperiode die "
            "kleinere (u-min) und für die Verdunstungsperiode die größere "
            "Diffusionswiderstandszahl (u-max) mit. Das ist nicht in jedem Fall der ungünstigste "
            "Fall; die Zuordnung ist daher wie folgt zu prüfen:",
            "",
            "Tauperiode:",
            "In der Tauperiode gehören die u-min-Werte auf die Raumseite und die u-max-Werte auf "
            "die Außenseite, damit möglichst viel Feuchte in die Konstruktion gelangt. Wo die "
            "Grenze zwischen innen und außen liegt, entscheidet der Anwender anhand der "
            "Glaser-Diagramme und der Baustoffe. Das Programm rechnet die Tauperiode stets mit den "
            "Werten der Zeile 'u-Diff. (Dew Periode)'; nach der Übernahme eines Schichtaufbaus aus "
            "der Bibliothek sind die beiden Werte einer Schicht daher gegebenenfalls zu tauschen.",
            "",
            "Verdunstungsperiode:",
            "In der Verdunstungsperiode wird das Austrocknen gedanklich verzögert. Einzugeben ist "
            "die größere der beiden Diffusionswiderstandszahlen (u-max-Wert) der jeweiligen "
            "Schicht.",
        };
    // This list has the same fifteen entries in the same order as the German one, so a changed
    // paragraph has its counterpart at the same place.
    return {
        "NOTE ON THE USE OF DIFFUSION RESISTORS",
        "",
        "The diffusion resistance values (u-Diff. values) must be entered under the "
        "<Construction> tab in the layer structure in such a way that the most unfavourable case "
        "with regard to the dew and evaporation times is taken into account.",
        "",
        "The most unfavourable case in terms of humidity results from the assumption that during "
        "the dew period the construction is 'open to diffusion' on the inside and 'closed' on the "
        "outside.",
        "",
        "During the evaporation period, diffusion resistance figures are used which delay the "
        "drying behaviour.",
        "",
        "A material taken from the material library brings its lower diffusion resistance number "
        "(u-min) for the dew period and its higher one (u-max) for the evaporation period. This is "
        "not always the most unfavourable case, so the arrangement must be verified as follows:",
        "",
        "Dew Period:",
        "In the dew period the u-min values belong on the room side and the u-max values on the "
        "outside, so that as much moisture as possible enters the construction. Where the border "
        "between inside and outside lies is decided by the user from the Glaser diagrams and the "
        "materials. The program always calculates the dew period with the values of the row "
        "'u-Diff. (Dew Periode)', so after a layer structure was taken from the library the two "
        "values of a layer may have to be exchanged.",
        "",
        "Evaporation Period:",
        "During the evaporation period, the drying behaviour is mentally delayed. The higher of "
        "the "
        "two diffusion resistance coefficients (u-max value) of the respective layer must be "
        "entered",
    };
}
