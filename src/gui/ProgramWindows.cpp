#include "gui/ProgramWindows.h"

#include <QCoreApplication>
#include <QEvent>

#include "core/platform/RunState.h"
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
    // The layouts a piece of long work set waiting (a window built or filled, its charts) are
    // part of that piece. A chart laid out asks for its layout once more (its axes and legend
    // placed change its plot area): a few rounds settle it.
    kv::SetPieceLeftovers([] {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    });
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
    kv::SetPieceLeftovers({});
    kv::SetRunEntryHook({});
    kv::UninstallRunEntry();
}
