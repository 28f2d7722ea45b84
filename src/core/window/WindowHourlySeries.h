#pragma once
// The window's series of results and of hours, for the copies of its record that leave them
// behind (the checks read none, a fallback needs none).
#include "core/window/WindowRecord.h"

struct WindowHourlySeries {
    template <class Fn> void operator()(S_Var_BT_trans &r, Fn fn) const {
        for (auto *v : {&r.resFtot, &r.resItrans, &r.resQabs, &r.resTsi, &r.resTse, &r.hce_h,
                        &r.Idir_h, &r.Idif_h, &r.Fe_h, &r.Re_h, &r.Fpro_h, &r.ai_h, &r.Ug_h})
            fn(*v);
        for (auto &v : r.resTnode)
            fn(v);
    }
};
