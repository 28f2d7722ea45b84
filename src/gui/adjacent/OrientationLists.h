#pragma once
// The orientation and slope lists of the elements and windows between zones; an index means the
// same in both editors.
#include <QStringList>

namespace kvgui {

inline QStringList AdjacentOrientationItems() {
    return {"Horizontal",       "    0°  North", "  45°  North-East", "  90°  East",
            "135°  South-East", "180°  South",   "225°  South-West",  "270°  West",
            "315°  North-West", "Other ..."};
}

inline QStringList AdjacentSlopeItems() {
    return {"30°", "45°", "60°", "90° (vertical)", "Other ..."};
}

} // namespace kvgui
