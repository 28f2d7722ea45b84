#pragma once
// The engine's layers of a prepared wall section (ground, inner and between-zones elements).
#include <vector>

#include "core/engine/Conduction.h"
#include "core/opaque/OpaqueRecord.h"

// Tempered layers carry their gains per square metre of `area`.
std::vector<kv::LayerSpec> LayerSpecsOf(const S_Var_WandBereich &section, Real area);
