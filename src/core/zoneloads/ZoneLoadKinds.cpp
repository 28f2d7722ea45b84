/*
 * Makes the four load kinds known to the element registry and the zone reader, and takes them out
 * again. Each kind brings a factory for an empty element, one that reads its body from the reader,
 * and a block loader.
 */
#include "core/zoneloads/ZoneLoadKinds.h"

#include "core/airexchange/AirExchangeElement.h"
#include "core/check/ZoneLoadChecks.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"
#include "core/zone/ZoneBlock.h"
#include "core/zoneloads/ZoneLoadElements.h"

namespace {

template <class T> void RegisterKind(std::int16_t type, ZoneChildReader reader) {
    RegisterElementKind(
        type, [] { return std::unique_ptr<TTreeElement>(std::make_unique<T>()); },
        [](kv::TreeNode *node) -> std::unique_ptr<TTreeElement> {
            auto e = std::make_unique<T>();
            e->pTreeNode = node;
            // The name line has been read by now, so its text comes from ReaderElementName.
            e->ReadBody(ReaderElementName);
            return e;
        });
    SetZoneChildReader(type, reader);
}

// UnregisterZoneLoadKinds walks this list, so a kind registered below must also stand here.
constexpr std::int16_t Types[] = {NT_Infiltration, NT_IGain, NT_Humid, NT_ThermalBridges};

} // namespace

void RegisterZoneLoadKinds() {
    RegisterKind<TData_Luftw>(NT_Infiltration, &LoadLuftwNode);
    RegisterKind<TData_IGain>(NT_IGain, &LoadIGainNode);
    RegisterKind<TData_Humid>(NT_Humid, &LoadHumidNode);
    RegisterKind<TData_WB>(NT_ThermalBridges, &LoadWBNode);
    InstallZoneLoadChecks();
}

void UnregisterZoneLoadKinds() {
    for (std::int16_t type : Types) {
        UnregisterElementKind(type);
        SetZoneChildReader(type, nullptr);
    }
    RemoveZoneLoadChecks();
}
