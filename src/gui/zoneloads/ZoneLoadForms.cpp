/*
 * Ties the zone-load editor forms to their element data types, each under its class name as text.
 */
#include "gui/zoneloads/ZoneLoadForms.h"

#include "gui/EditorWidgets.h"
#include "gui/airexchange/LuftwForm.h"

void RegisterZoneLoadForms() {
    // Declared with the air-exchange editor, not in this form header.
    RegisterLuftwForm();
    kvgui::RegisterEditorForm<TForm_Humid, TData_Humid>("TForm_Humid");
    kvgui::RegisterEditorForm<TForm_IGain, TData_IGain>("TForm_IGain");
    kvgui::RegisterEditorForm<TForm_WB, TData_WB>("TForm_WB");
}
