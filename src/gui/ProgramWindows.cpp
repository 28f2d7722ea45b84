#include "gui/ProgramWindows.h"

#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/shell/ShellProject.h"
#include "core/variant/VariantElement.h"
#include "gui/ProjectForm.h"
#include "gui/adjacent/BTAdjForm.h"
#include "gui/adjacent/WinAdjForm.h"
#include "gui/ground/ErdBTForm.h"
#include "gui/inner/InnenBTForm.h"
#include "gui/libraries/LibraryOwner.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/variant/VariantForm.h"
#include "gui/window/WindowForm.h"
#include "gui/zone/ZoneForm.h"
#include "gui/zoneloads/ZoneLoadEditor.h"

void RegisterProgramWindows() {
    RegisterAllElementKinds();
    RegisterProjectForm();
    RegisterVariantForm();
    RegisterZoneLoadForms();
    RegisterWindowForm();
    RegisterOpakForm();
    RegisterLibraryWindows();
    RegisterErdBTForm();
    RegisterZoneForm();
    RegisterInnenBTForm();
    RegisterBTAdjForm();
    RegisterWinAdjForm();
    // RUN goes to the engine's run entry.
    kv::InstallRunEntry();
    kv::SetRunEntryHook(
        [](kv::TreeNode *variant, bool run) { CallRunVariantSimulation(variant, run); });
}

void UnregisterProgramWindows() {
    for (const char *editor :
         {"TFormVariant", "TForm_Zone", "TForm_Luftw", "TForm_Humid", "TForm_IGain", "TForm_WB",
          OpakEditorClass, WindowEditorClass, ErdBTEditorClass, InnenBTEditorClass,
          BTadjEditorClass, ADJWindowEditorClass})
        kv::RegisterEditorFactory(editor, {});
    kv::SetRunEntryHook({});
    kv::UninstallRunEntry();
}
