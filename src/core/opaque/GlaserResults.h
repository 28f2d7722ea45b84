#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/opaque/Glaser.h"

// What the moisture page of the opaque element shows of a Glaser check, built as data: the
// layer table and boundary table of a period, the points of its two diagrams, the mass lines,
// the written assessment and the text of a result code. The window only copies these.

// Fixed-point text with `decimals` decimals; scientific when the integer part needs more than
// `precision` digits.
std::string GlaserFormat(Real value, int precision, int decimals);

// The text shown for a result code when the check did not pass; empty for a code without text
// (the page then keeps the text it had).
std::string GlaserCodeText(int code);

// A table of texts addressed as (column, row), like the page's grids.
struct GlaserTextGrid {
    int columns = 0;
    int rows = 0;
    std::vector<std::string> cells;
    GlaserTextGrid(int columnCount, int rowCount);
    std::string &At(int column, int row);
    const std::string &At(int column, int row) const;
};

struct GlaserPoint {
    Real x = 0;
    Real y = 0;
    bool operator==(const GlaserPoint &) const = default;
};

enum class GlaserPeriod { None, Dew, Evaporation };

// One period's table and diagrams. Grid 1 (9 x 16) holds the layers in rows 4 + i, grid 2
// (3 x 17) the boundary after layer i in rows 5 + i. Pressure diagram series: 0 the layer
// boundaries, 1 the saturation pressure, 2 the vapour pressure; temperature diagram series:
// 0 the layer boundaries, 1 the temperature.
struct GlaserPeriodView {
    GlaserTextGrid grid1{9, 16};
    GlaserTextGrid grid2{3, 17};
    std::string lbPi, lbPe, lbPiPe;
    std::array<std::vector<GlaserPoint>, 3> pressureSeries;
    std::array<std::vector<GlaserPoint>, 2> temperatureSeries;
    Real pressureAxisMin = 0, pressureAxisMax = 0; // the pressure diagram's bottom axis
    Real temperatureAxisMax = 0;                   // the temperature diagram's bottom axis
    bool axesSet = false;                          // false: the axes keep what they had
};

// Only for a check that passed (GlaserOk = 1); with GlaserPeriod::None the titles and the
// three pressure labels alone.
GlaserPeriodView BuildGlaserPeriodView(const GlaserInput &input, const GlaserResult &result,
                                       GlaserPeriod period);

struct GlaserMassRows {
    bool twoRanges = false; // two planes not merged: range 1 and range 2 and the totals shown
    std::string textMc1, textMc2, textMc, textMev1, textMev2, textMev;
    std::string mc1, mc2, mc, mev1, mev2, mev;
    bool barChartShown = false;
    Real barMc = 0, barMev = 0;
};

GlaserMassRows BuildGlaserMassRows(const GlaserResult &result);

enum class GlaserTextColour { Grey, Green, Red };

// One added text of the assessment; a text may hold CR LF line breaks.
struct GlaserAssessmentLine {
    std::string text;
    GlaserTextColour colour = GlaserTextColour::Grey;
    bool operator==(const GlaserAssessmentLine &) const = default;
};

std::vector<GlaserAssessmentLine> BuildGlaserAssessment(const GlaserInput &input,
                                                        const GlaserResult &result);

// The remarks beside the check's inputs on how to enter the two diffusion resistance factors of
// a layer, one paragraph per line, in German or English.
std::vector<std::string> GlaserRemarks(bool german);
