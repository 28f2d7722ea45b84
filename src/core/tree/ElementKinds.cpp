#include "core/tree/ElementKinds.h"

#include "core/opaque/OpaqueFolder.h"
#include "core/zone/ZoneElement.h"

void RegisterAllElementKinds() {
    // Each element kind adds its registration call here as it lands.
    RegisterZoneKind();
    RegisterOpakKinds();
}
