#pragma once
// The carpet of one hourly quantity of a zone's last run: a cell per hour of the year (days left
// to right, the hours of a day bottom to top), each coloured on a scale between two limits, with
// the legend bar of the same scale.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Real.h"

// The quantities: Tz, Te, Top, PMV, PPD, Qh, Qc; an external column j is 8 + j.
enum CarpetQuantity : int {
    CarpetTz = 0,
    CarpetTe,
    CarpetTop,
    CarpetPmv,
    CarpetPpd,
    CarpetQh,
    CarpetQc
};

enum class CarpetScale { Grey, Single, Rainbow };

struct CarpetColours {
    CarpetScale Scale = CarpetScale::Rainbow;
    int R = 0, G = 255, B = 0; // the single colour's bars
    int Lower = 0;             // below the minimum (blue * 65536 + green * 256 + red)
    int Upper = 255;           // above the maximum
};

// The limits as the two texts give them: a text that is no number makes both 0; a range that is
// not positive becomes min .. min + 0.1 (`maxChanged` then says the maximum's text changes).
struct CarpetLimits {
    Real Min = 0, Max = 0;
    bool MaxChanged = false;
};
// A limit whose text is no number keeps its value of `last` (the limits drawn before), so a field
// being retyped changes nothing.
CarpetLimits CarpetLimitsOf(const std::string &minText, const std::string &maxText,
                            const CarpetLimits &last = {});

// The colour of a value on the scale; a value just outside the limits (within 0.001) keeps
// `previous`.
int CarpetColour(Real v, const CarpetLimits &l, const CarpetColours &c, int previous);
// The legend bar's colour at L = 0 .. 1014 (of 1020).
int CarpetLegendColour(int L, const CarpetColours &c);

struct CarpetInput {
    int Quantity = CarpetTz;
    int StepsPerHour = 1;
    int StartHour = 0, EndHour = 8760; // the run period, end excluded
    int HourCount = 0;                 // hourly values of the run (hours stepped through + 1)
    const std::vector<Real> *TeHourly = nullptr;                  // per hour of the year
    const std::vector<Real> *resTz = nullptr, *resTr = nullptr;   // start value first
    const std::vector<Real> *resQhc = nullptr, *resPMV = nullptr; // one value per step
    bool ComfortOn = false;
    Real AValue = 0.5L;
    const std::vector<std::uint8_t> *OperatingHours = nullptr;
    bool OperatingHoursOnly = false;
    // An external column's value per hour of the year (nullptr: none read).
    const std::vector<Real> *External = nullptr;
};

// One cell: drawn, or background (colour -1); the value is kept for the 3D view whether or not
// the cell is drawn.
struct CarpetCell {
    int Colour = -1;
    bool HasValue = false;
    Real Value = 0;
    int PointColour = 0; // the colour on the scale, also for a cell not drawn
};

struct Carpet {
    // [day 0..364][hour of the day 0..23]
    std::vector<std::array<CarpetCell, 24>> Cells = std::vector<std::array<CarpetCell, 24>>(365);
};

// The hour k of the run (from 1) reads the state at its end: Tz and Top at element n k, the
// per-step series (PMV, Qh, Qc) at the hour's last step n k - 1; nothing past a series' end.
Carpet BuildCarpet(const CarpetInput &in, const CarpetLimits &limits, const CarpetColours &c);

// The unit and the name of a quantity for the legend.
void CarpetLegendTexts(int quantity, std::string &unit, std::string &name);
// The value axis title of the 3D view; an external column's is its list text and its unit.
std::string Carpet3DAxisTitle(int quantity, const std::string &itemText, const std::string &unit);

// One column of the variant's external data file: the value of every data line (hour of the year
// from the first data line on; a field that is no number counts 0) and the unit of the line
// before the first data line. A file of more than a year of data lines gives no values.
struct CarpetExternalColumn {
    std::vector<Real> Values;
    std::string Unit;
};
CarpetExternalColumn CarpetExternalColumnOf(const std::vector<std::string> &lines,
                                            int firstDataLine, int column);

// The daily course's chart sits under the chosen day: its left and right margins in percent of
// the chart's width. False from day 321 on, where the margins stay as they were.
bool CarpetCourseMargins(int day, int &leftPercent, int &rightPercent);
