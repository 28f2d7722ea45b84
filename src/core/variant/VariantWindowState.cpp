/*
 * Holds the two window flags, both false at program start.
 */
#include "core/variant/VariantWindowState.h"

bool ClimateReloadPending = false;
bool SliderSync = false;
