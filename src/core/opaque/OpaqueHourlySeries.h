#pragma once
// The opaque element's series of results and of hours, for the copies of its record that leave
// them behind (the checks read none, a fallback needs none).
#include "core/opaque/OpaqueRecord.h"

// Every series of the record but the sublayers' temperatures.
struct OpakHourlySeries {
    template <class Fn> void operator()(S_Var_BT_opak &r, Fn fn) const {
        for (auto *v : {&r.FproSeries, &r.QAbsSiSeries, &r.TSurfaceSiSeries, &r.TSurfaceSeSeries,
                        &r.QLayerSeries, &r.HceHourly, &r.IrrBeam, &r.IrrDiffuse,
                        &r.ShadingFactor})
            fn(*v);
    }
};
