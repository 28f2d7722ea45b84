#include "core/tree/ElementKinds.h"

void RegisterAllElementKinds() {
    // Each element kind adds its registration call here as it lands.
}
