#pragma once
#include <vector>

#include "core/base/Real.h"
#include "core/check/ZoneTotals.h"

class TData_Zone;
struct S_Var_BT_opak;
struct S_Var_BT_trans;
struct S_Var_BT_ErdBT;
struct S_Var_BT_InnenBT;
struct S_ADJ_BT_opak;

// The seven totals routines as the driver calls them for each zone, in this order, in every run
// and update pass, with the copies of the records it collected for the zone. Each empties the
// hourly result series of the copies it is given. The totals land in the zone record's
// ZoneTotals; the layer list is emptied at zone index 0 and filled over all zones of the pass.
//
// A kind the driver does not collect is passed as nullptr. Kinds whose records are not built yet
// reset their sums and contribute nothing; each kind adds its loop where it lands.
void SumOpakTotals(TData_Zone &zone, int zoneIndex, std::vector<S_Var_BT_opak> *records);
void SumErdTotals(TData_Zone &zone, std::vector<S_Var_BT_ErdBT> *records);
void SumInnenTotals(TData_Zone &zone, std::vector<S_Var_BT_InnenBT> *records);
// All unlocked elements between zones of the variant; only faces towards `zoneIndex` count.
void SumAdjTotals(TData_Zone &zone, std::vector<S_ADJ_BT_opak> *records, int zoneIndex);
void SumWindowTotals(TData_Zone &zone, std::vector<S_Var_BT_trans> *records);
// Returns EnvelopeArea.
Real SumZoneTotals(TData_Zone &zone);
// Returns CwirkTotal.
Real SumZoneCategoryValues(TData_Zone &zone);

// The seven routines in their order for one zone: the one call the driver's totals hook makes.
void SumAllZoneTotals(TData_Zone &zone, int zoneIndex, std::vector<S_Var_BT_opak> *external,
                      std::vector<S_Var_BT_ErdBT> *ground, std::vector<S_Var_BT_InnenBT> *inner,
                      std::vector<S_ADJ_BT_opak> *adjacent, std::vector<S_Var_BT_trans> *windows);

// The layers of an element's first wall section as the layer list takes them.
std::vector<LayerListEntry> OpakLayerEntries(const S_Var_BT_opak &record);
