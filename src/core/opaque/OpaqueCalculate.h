#pragma once
// Recalculation of an external opaque element: the run preparation with the variant's settings
// and the zone's start temperature.
#include "core/opaque/OpaqueElement.h"
#include "core/opaque/OpaquePreparation.h"

class TVariantData;

// The preparation's inputs from the variant and from the zone of the node.
OpakPrepContext OpakContextOf(TVariantData &variant, kv::TreeNode *node);

// Prepares the record for a run (editor, element and the two integers are not used) and marks the
// variant's results invalid.
void CalculateBTopak(kv::IEditorWindow *editor, S_Var_BT_opak &record, TVariantData &variant,
                     TBTopak *element, int a, int b, kv::TreeNode *node);
