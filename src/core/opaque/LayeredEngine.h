#pragma once
// The engine form of one prepared wall section, shared by every layered element kind (external
// opaque, ground, inner, between zones): its layers for the kernel and the tempered sublayers
// with their gains, stepped by the rule of core/engine/TemperedLayers.h.
#include <vector>

#include "core/engine/Conduction.h"
#include "core/engine/TemperedLayers.h"
#include "core/opaque/OpaqueRecord.h"

// The section's layers from inside to outside into `layers` (replaced) and its tempered
// sublayers into `tempered` (replaced). A tempered layer steps as an ordinary layer whose
// sublayers receive its gains as heat sources; a sublayer takes its hourly gains from the
// external data file where its layer names a column, and the layer's constant gains divided by
// its divisions otherwise. The series are lent: the section must outlive the run.
void LayeredSectionRun(const S_Var_WandBereich &section, std::vector<kv::LayerSpec> &layers,
                       std::vector<kv::TemperedNode> &tempered);
