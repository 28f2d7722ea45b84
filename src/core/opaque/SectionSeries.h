#pragma once
// The series the sublayers of a layered element's sections gather in its preparation and run.
#include <vector>

#include "core/opaque/OpaqueRecord.h"

template <class Fn> void ForEachSectionSeries(std::vector<S_Var_WandBereich> &sections, Fn &&fn) {
    for (S_Var_WandBereich &section : sections)
        for (S_Var_BereichSubSchicht &sub : section.SubLayers) {
            fn(sub.TStore);
            fn(sub.GainFile_H);
            fn(sub.GainFile_C);
        }
}
