#pragma once
// The glazing input rules of own optical properties over the editor's optics table: cells of
// excluded panes and gaps cleared, impossible values of the others replaced by defaults.
#include <array>
#include <string>

// The optics table as the editor shows it: 19 rows of 12 cells, [row][column]; column 0 and rows
// 0, 10 and 15 hold titles. Rows 1 to 9 the optical lists (column 1 to 11: 0 to 90 degrees, then
// diffuse), rows 11 to 14 the panes (columns 1 to 3: d, 1/R, eF, eB), rows 16 to 18 the gaps
// (columns 1 and 2: width, gas, conductivity).
using GlazingTable = std::array<std::array<std::string, 12>, 19>;

// Applies the rules for 1 to 3 panes (any other count: nothing) and answers the message text
// (empty when nothing was corrected). A cell that is no number counts as invalid.
std::string ApplyGlazingRules(GlazingTable &table, int panes);

// As above, then shows "INPUT-ERROR: \r\n \r\n" and the text in the box "ERROR: Optical
// Properties" when there is one.
void ApplyGlazingRulesWithBox(GlazingTable &table, int panes);
