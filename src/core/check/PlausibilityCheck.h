#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/check/CheckReport.h"

class TVariantData;
struct S_Variant_Data;
struct S_Var_BT_opak;
struct S_Var_BT_trans;
struct S_Var_BT_ErdBT;
struct S_Var_BT_InnenBT;
struct S_ADJ_BT_opak;
struct S_Data_WB;
struct S_Data_Luftw;
struct S_Data_Humid;
struct S_Data_IGain;

// The review of a variant's input at the end of every run and update pass, one call per zone.
// It writes its findings into the message list and counts them in the variant; it changes no
// input. A variant with errors is not simulated.

// What the zone checks read of the zone.
struct ZoneCheckView {
    std::string Name;
    std::vector<std::string> InvalidInput; // the findings of a refused recalculation
    Real VZ = 0;
    Real AN = 0;
    std::uint8_t CHK_AN = 0;
    Real CAIR = 0;
    std::uint8_t GEOSURF = 0;
    std::int32_t ZONE_TYPE = 0;
    Real MAX_OTH = 0;
    std::uint8_t CHK_HL = 0;
    std::uint8_t CHK_TTH = 0;
    Real TZH = 0;
    std::uint8_t CHK_EXT_H = 0;
    std::int32_t COLFILE_H = 0;
    std::uint8_t CHK_EXT_HP = 0;
    std::int32_t COLFILE_HP = 0;
    std::uint8_t CHK_CL = 0;
    std::uint8_t CHK_EXT_C = 0;
    std::int32_t COLFILE_C = 0;
    std::uint8_t ExtValuesOk = 1;
    std::string ExtRangeFinding;
    std::span<const Real> HeatingSetpoint;
    std::span<const Real> CoolingSetpoint;
    Real FsiSum = 0;
    Real EnvelopeArea = 0;
};

// One call's inputs. The element vectors and zone-load records are those the driver gathered for
// the zone; a kind whose checks are not installed leaves its pointer unread.
struct PlausibilityCall {
    int ZoneIndex = 0;
    TVariantData *Variant = nullptr;
    const ZoneCheckView *Zone = nullptr;
    const std::vector<S_Var_BT_ErdBT> *Ground = nullptr;
    const std::vector<S_Var_BT_InnenBT> *Inner = nullptr;
    const S_Data_WB *ThermalBridges = nullptr;
    const S_Data_Luftw *AirExchange = nullptr;
    const S_Data_Humid *Humidity = nullptr;
    const S_Data_IGain *InternalGains = nullptr;
    const std::vector<S_Var_BT_trans> *Windows = nullptr;
    const std::vector<S_ADJ_BT_opak> *Adjacent = nullptr;
    const std::vector<S_Var_BT_opak> *External = nullptr;

    bool ExtFileLoaded() const;
    bool DinZone() const { return Zone && Zone->ZONE_TYPE >= 1; }
    // Minutes of the variant's time step, for the layer discretisation.
    Real MinutesPerStep() const;
};

// The groups after the zone checks, in the order they run. The first five are element groups:
// each is followed by a blank line when it wrote anything. The zone loads follow without.
enum class CheckGroup {
    ExternalElements,
    GlazingElements,
    BoundaryElements,
    InternalElements,
    AdjacentElements,
    ThermalBridges,
    AirExchange,
    InternalGains,
    Humidity,
};
inline constexpr int CheckGroupCount = 9;

using CheckGroupFunction = void (*)(const PlausibilityCall &call, CheckReport &report);

// Each element kind installs the checks of its group where it registers itself; a group without
// checks writes nothing. Passing nullptr removes a group's checks.
void SetCheckGroup(CheckGroup group, CheckGroupFunction function);
CheckGroupFunction GetCheckGroup(CheckGroup group);

// One call of the check: header and variant-wide checks at zone index 0, then the zone, its
// element groups and its zone loads, and a closing blank line.
void RunPlausibilityCheck(const PlausibilityCall &call);

// The parts of a call, in their order (each writes through `report`).
void CheckHeader(TVariantData &variant, CheckReport &report);
void CheckVariantSettings(TVariantData &variant, CheckReport &report);
void CheckSimulationSettings(TVariantData &variant, int firstZoneType, CheckReport &report);
void CheckClimateData(TVariantData &variant, CheckReport &report);
void CheckZone(const ZoneCheckView &zone, bool extFileLoaded, CheckReport &report);

// A chosen column of the external data file that cannot be read: none chosen (negative), or,
// with the file loaded, not one of its columns. The "No column ... selected" lines use it, so an
// index never reaches a reader unchecked.
bool ExtColumnInvalid(int column, const S_Variant_Data &variant);

// `FsiSum` as the comparison with 1 sees it: fixed point, six significant digits, four decimals.
Real RoundedFsiSum(Real fsiSum);
