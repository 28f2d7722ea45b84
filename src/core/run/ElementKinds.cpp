/*
 * Connects the program's element kinds to the node-type registry through one explicit call per
 * kind, and takes them off again for code that needs generic blocks. The second function does not
 * mirror the first: the project kind is registered here but not unregistered.
 */
#include "core/run/ElementKinds.h"

#include "core/adjacent/AdjWindow.h"
#include "core/adjacent/AdjacentElement.h"
#include "core/check/LayeredElementChecks.h"
#include "core/ground/GroundElement.h"
#include "core/inner/InnerElement.h"
#include "core/opaque/OpaqueElement.h"
#include "core/opaque/OpaqueFolder.h"
#include "core/project/ProjectElement.h"
#include "core/tree/NodeTypes.h"
#include "core/variant/VariantBlock.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zoneloads/ZoneLoadKinds.h"

void RegisterAllElementKinds() {
    // Each element kind adds its registration call here as it lands.
    RegisterProjectKind();
    RegisterZoneKind();
    RegisterOpakKinds();
    RegisterErdBTKinds();
    RegisterWindowKind();
    RegisterZoneLoadKinds();
    RegisterInnenBTKinds();
    RegisterBTadjKinds();
    RegisterADJWindowKind();
    InstallLayeredElementChecks();
}

// The zone, opaque and boundary kinds go by node type, the others through their own unregister
// calls. A kind added to the registration needs its counterpart here, or it stays known
// afterwards.
void UnregisterAllElementKinds() {
    UnregisterElementKind(NT_Zone);
    UnregisterElementKind(NT_OpakFolder);
    UnregisterElementKind(NT_OpakElement);
    UnregisterElementKind(NT_BoundaryFolder);
    UnregisterElementKind(NT_BoundaryElement);
    UnregisterWindowKind();
    UnregisterZoneLoadKinds();
    UnregisterInnenBTKinds();
    UnregisterBTadjKinds();
    UnregisterADJWindowKind();
    // The check groups and the zone's block reader and writer are hooks with setters of their own,
    // so each is cleared here by passing null.
    SetCheckGroup(CheckGroup::BoundaryElements, nullptr);
    SetCheckGroup(CheckGroup::InternalElements, nullptr);
    SetCheckGroup(CheckGroup::AdjacentElements, nullptr);
    SetZoneBlockReader(nullptr);
    SetZoneDefaultBlockWriter(nullptr);
}
