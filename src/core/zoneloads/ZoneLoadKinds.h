#pragma once

// Registers the zone's load kinds (air exchange, internal gains, humidity sources, thermal
// bridges) with the node-type registry and the zone reader, and installs their check groups.
void RegisterZoneLoadKinds();
void UnregisterZoneLoadKinds();
