#include "gui/airexchange/LuftwForm.h"
#include "gui/zoneloads/ZoneLoadEditor.h"

void RegisterZoneLoadForms() { RegisterLuftwForm(); }
