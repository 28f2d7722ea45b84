#pragma once
// The check groups of the ground, inner and between-zones elements.
#include "core/check/PlausibilityCheck.h"

void CheckBoundaryElementGroup(const PlausibilityCall &call, CheckReport &report);
void CheckInternalElementGroup(const PlausibilityCall &call, CheckReport &report);
void CheckAdjacentElementGroup(const PlausibilityCall &call, CheckReport &report);
// Installs the three groups (SetCheckGroup).
void InstallLayeredElementChecks();
