#pragma once
// What the window editor derives from its own inputs without a window: the texts it writes into
// dependent controls (orientation degrees, compass labels of the shading pictures, horizon
// sectors), the corrections of negative projection distances, the shading tab's state and the
// captions of the layer items of the hourly chart.
#include <array>
#include <optional>
#include <string>

#include "core/base/Real.h"

// Item lists of the orientation and slope lists.
inline constexpr std::array<const char *, 10> WindowOrientItems = {
    "Horizontal",  "    0°  North",    "  45°  North-East", "  90°  East",      "135°  South-East",
    "180°  South", "225°  South-West", "270°  West",        "315°  North-West", "Other ..."};
inline constexpr std::array<const char *, 5> WindowSlopeItems = {"30°", "45°", "60°",
                                                                 "90° (vertical)", "Other ..."};
// Items of the external shading control (CHO_FS 0..4).
inline constexpr std::array<const char *, 5> WindowShadingItems = {
    " Constant value ", " Radiation-dependent shading-factor ", " Schedule ",
    " Shading-factors from external file ", " Sunscreen control according to DIN 4108-2 "};

// The degree text a fixed choice stands for ("" for "Other ...").
std::string OrientDegreesOfItem(int index);
std::string SlopeDegreesOfItem(int index);

// The orientation and slope items an editor shows for a stored element, so that it shows what the
// run uses (the degree texts): a stored item while it agrees with its degrees, otherwise the fixed
// item of those degrees, otherwise "Other ...". "Horizontal" agrees with a slope of 0 whatever the
// azimuth, a horizontal face having none; the slope list is then not used and keeps its item. A
// degree text that is no whole number keeps the stored item; the editor's check names it.
struct DirectionItems {
    int Orient = 0;
    int Slope = 0;
};
DirectionItems DirectionItemsShowing(int orientIndex, int slopeIndex, const std::string &degOrient,
                                     const std::string &degSlope);

// An angle with one decimal ("292.5", "0.0").
std::string AngleText(Real degrees);

// The nine bounds of the eight horizon sectors in front of a window of azimuth theta, each
// brought into 0..360 by one correction of each kind.
std::array<Real, 9> HorizonSectorBounds(int theta);
// The sector row text of row k (1..8): " a° -> b°".
std::string HorizonSectorRowText(const std::array<Real, 9> &bounds, int k);

// The compass labels of the three shading pictures.
struct OrientationLabels {
    std::string Hor, SA, SU, Over; // Over is also the side-fin label
};
// `orientIndex` is the list's item, `degreesText` the text of the degree field (used for
// "Other ...").
OrientationLabels OrientationLabelsFor(int orientIndex, const std::string &degreesText);

// A negative projection distance whose amount exceeds the limit comes back as the negative limit
// (written without trailing zeros); none when the value passes.
std::optional<std::string> NegativeDistanceCorrection(Real value, Real limit);
// The box texts of the four limited distances: b1, b2 (limit W) and a1, a2 (limit H/2).
inline constexpr const char *OverhangB1LimitText =
    "Negative left overhang distance b1 must be less than window width W !\r\n\r\n(b1 will be "
    "set automatically to negative maximum value)  ";
inline constexpr const char *OverhangB2LimitText =
    "Negative right overhang distance b2 must be less than window width W !\r\n\r\n(b2 will be "
    "set automatically to negative maximum value)  ";
inline constexpr const char *FinA1LimitText =
    "Negative sidewing distance a1 must be less than half window height H/2 !\r\n\r\n(a1 will be "
    "set automatically to negative maximum value)  ";
inline constexpr const char *FinA2LimitText =
    "Negative sidewing distance a2 must be less than half window height H/2 !\r\n\r\n(a2 will be "
    "set automatically to negative maximum value)  ";

// The shading tab: " Shading = ON " or " Shading = OFF ", and whether the blind marker shows.
struct ShadingTabState {
    bool On = false;
    bool BlindMarker = false;
    std::string Caption() const { return On ? " Shading = ON " : " Shading = OFF "; }
};
ShadingTabState ShadingTabStateOf(int choFs, bool horizon, bool overhang, bool fins,
                                  const std::string &feConst, const std::string &feImax);

// Captions of the five layer items of the hourly chart for a pane count ("" = hidden).
std::array<std::string, 5> LayerItemCaptions(int panes);

// The radiation thresholds of the sunscreen control (empty for a zone without evaluation).
std::string SunscreenThresholdText(int zoneType, int azimuth);
