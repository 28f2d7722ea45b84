/*
 * Computes texts, list items and flags from plain values; the functions keep no state and can be
 * called in any order. DirectionItemsShowing searches the two degree tables backwards, from a
 * stored angle to the item that stands for it. HorizonSectorBounds supplies the angles that
 * HorizonSectorRowText prints in neighbouring pairs, and AngleText gives those and the compass
 * labels the same single decimal. Texts that do not parse raise no error here: they leave the
 * stored item, an empty label or an unset flag.
 */
#include "core/window/WindowEditorRules.h"

#include <cmath>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/window/WindowElement.h"

// Items 0 and 1 both stand for "0", so a search from degrees back to an item has to start at 1 to
// find North.
std::string OrientDegreesOfItem(int index) {
    static const char *degrees[] = {"0", "0", "45", "90", "135", "180", "225", "270", "315"};
    return index >= 0 && index <= 8 ? degrees[index] : "";
}

std::string SlopeDegreesOfItem(int index) {
    static const char *degrees[] = {"30", "45", "60", "90"};
    return index >= 0 && index <= 3 ? degrees[index] : "";
}

namespace {

std::optional<long long> Degrees(const std::string &text) { return kv::ParseInt(kv::Trim(text)); }

} // namespace

DirectionItems DirectionItemsShowing(int orientIndex, int slopeIndex, const std::string &degOrient,
                                     const std::string &degSlope) {
    DirectionItems shown{orientIndex, slopeIndex};
    const auto azimuth = Degrees(degOrient);
    const auto slope = Degrees(degSlope);
    // The slope item is looked up anew only when it contradicts a readable text. Item 2 ("60")
    // with the text "90" first becomes 4 and then 3; with "50" it stays 4. A stored "Other ..." is
    // kept even if its degrees match a fixed item.
    if (slope && !(orientIndex == 0 && *slope == 0) && slopeIndex != 4 &&
        SlopeDegreesOfItem(slopeIndex) != std::to_string(*slope)) {
        shown.Slope = 4;
        for (int i = 0; i <= 3; ++i)
            if (SlopeDegreesOfItem(i) == std::to_string(*slope))
                shown.Slope = i;
    }
    // This returns the slope as corrected above, so an unreadable azimuth does not undo that
    // correction.
    if (!azimuth || !slope || (orientIndex == 0 && *slope == 0) || orientIndex == 9)
        return shown;
    if (orientIndex >= 1 && orientIndex <= 8 &&
        OrientDegreesOfItem(orientIndex) == std::to_string(*azimuth))
        return shown;
    // A stored "Horizontal" whose slope is not 0 also gets here: with azimuth 0 and slope 30 it is
    // shown as item 1, North.
    shown.Orient = 9;
    for (int i = 1; i <= 8; ++i)
        if (OrientDegreesOfItem(i) == std::to_string(*azimuth))
            shown.Orient = i;
    return shown;
}

std::string AngleText(Real degrees) { return kv::FormatFixed(degrees, 1); }

// The bounds run from 90° left of theta to 90° right of it in steps of 22.5°. For theta 0 the
// first is -90, brought to 270, the fifth is 0 and the last 90. A theta within 0..360 gives raw
// values from -90 to 450, so one correction is enough.
std::array<Real, 9> HorizonSectorBounds(int theta) {
    std::array<Real, 9> a{};
    for (int i = 0; i < 9; ++i) {
        Real v = static_cast<Real>(theta) - 90 + Real(22.5) * i;
        if (v >= 360)
            v -= 360;
        if (v < 0)
            v += 360;
        a[static_cast<std::size_t>(i)] = v;
    }
    return a;
}

// Row k reads bounds k-1 and k, so k must lie within 1..8.
std::string HorizonSectorRowText(const std::array<Real, 9> &bounds, int k) {
    return " " + AngleText(bounds[static_cast<std::size_t>(k - 1)]) + "° -> " +
           AngleText(bounds[static_cast<std::size_t>(k)]) + "°";
}

OrientationLabels OrientationLabelsFor(int index, const std::string &degreesText) {
    static const OrientationLabels fixed[] = {
        {"HOR", "H", "H", ""},
        {"N", "W", "E", "<- E -  N  - W ->"},
        {"NE", "NW", "SE", "<- E -  NE  - N ->"},
        {"E", "N", "S", "<- S -  E  - N ->"},
        {"SE", "NE", "SW", "<- S -  SE  - E ->"},
        {"S", "E", "W", "<- W -  S  - E ->"},
        {"SW", "SE", "NW", "<- W -  SW  - S ->"},
        {"W", "S", "N", "<- N -  W  - S ->"},
        {"NW", "SW", "NE", "<- N -  NW  - W ->"},
    };
    if (index >= 0 && index <= 8)
        return fixed[index];
    OrientationLabels l;
    if (index != 9)
        return l;
    // The typed text is set before it is parsed, so it shows even when it is no number or lies
    // outside 0..360; only the Over label then stays empty.
    l.Hor = degreesText + "°";
    const auto theta = kv::ParseReal(degreesText);
    if (!theta)
        return l;
    const Real t = *theta;
    const char *left = nullptr, *right = nullptr;
    if (t < 0 || t > 360)
        return l;
    // The four main directions have branches of their own, and the order lets the others test just
    // their upper bound. An angle of 45 gives "< E   45.0°   N >".
    if (t == 0 || t == 360)
        left = "< E   ", right = "°   W >";
    else if (t < 90)
        left = "< E   ", right = "°   N >";
    else if (t == 90)
        left = "< S   ", right = "°   N >";
    else if (t < 180)
        left = "< S   ", right = "°   E >";
    else if (t == 180)
        left = "< W   ", right = "°   E >";
    else if (t < 270)
        left = "< W   ", right = "°   S >";
    else if (t == 270)
        left = "< N   ", right = "°   S >";
    else
        left = "< N   ", right = "°   W >";
    l.Over = std::string(left) + AngleText(t) + right;
    return l;
}

// With limit 2 a value of -3 comes back as "-2", while -2 itself passes.
std::optional<std::string> NegativeDistanceCorrection(Real value, Real limit) {
    if (value >= 0 || -value <= limit)
        return std::nullopt;
    return kv::FormatGeneral(-limit);
}

ShadingTabState ShadingTabStateOf(int choFs, bool horizon, bool overhang, bool fins,
                                  const std::string &feConst, const std::string &feImax) {
    ShadingTabState s;
    // Horizon, overhang or fins alone turn the shading on without setting the blind marker.
    if (choFs >= 2 || horizon || overhang || fins)
        s.On = true;
    // A text that is no number counts as not positive, so it cannot switch the shading on.
    auto positive = [](const std::string &text) {
        const auto v = kv::ParseReal(text);
        return v && *v > 0;
    };
    if (choFs == 0 && positive(feConst))
        s.On = s.BlindMarker = true;
    if ((choFs == 1 || choFs == 4) && positive(feImax))
        s.On = s.BlindMarker = true;
    if (choFs >= 2)
        s.On = s.BlindMarker = true;
    return s;
}

// n panes have n-1 gaps between them, hence 2n-1 layers: three panes fill all five captions.
std::array<std::string, 5> LayerItemCaptions(int panes) {
    switch (panes) {
    case 1:
        return {"Tlay1 : single glazing", "", "", "", ""};
    case 2:
        return {"Tlay1 : inside glazing", "Tlay2 : gap-layer", "Tlay3 : outside glazing", "", ""};
    case 3:
        return {"Tlay1 : inside glazing", "Tlay2 : gap-layer", "Tlay3 : glazing",
                "Tlay4 : gap-layer", "Tlay5 : outside glazing"};
    default:
        return {};
    }
}

std::string SunscreenThresholdText(int zoneType, int azimuth) {
    const std::string v = SunscreenThreshold(zoneType, azimuth);
    // The empty text is passed through unchanged; otherwise a zone without evaluation would show a
    // lone ".0".
    return v.empty() ? v : v + ".0";
}
