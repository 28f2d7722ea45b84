#include "core/tree/ElementKinds.h"

#include "core/opaque/OpaqueFolder.h"

void RegisterAllElementKinds() {
    // Each element kind adds its registration call here as it lands.
    RegisterOpakKinds();
}
