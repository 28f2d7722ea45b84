#include <QApplication>

#include "core/base/AtomicFile.h"
#include "core/platform/Globals.h"
#include "core/platform/UiPort.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/shell/ShellProject.h"
#include "core/variant/VariantElement.h"
#include "gui/MainWindow.h"
#include "gui/ProjectForm.h"
#include "gui/QtUiPort.h"
#include "gui/SplashForm.h"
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

int main(int argc, char **argv) {
    // Every writer (pictures and workbooks too) reports a file size limit as a failed write.
    kv::KeepFileSizeLimitFromEndingProgram();
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Kalvendor_MORAVEL");
    QApplication::setApplicationName("Kalvendor-MORAVEL");

    auto *splash = new SplashForm;
    splash->show();
    QApplication::processEvents();
    kv::RecordStartFolder(splash->startFolder().toStdString());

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

    TMainForm form;
    QtUiPort ui(&form);
    ui.SetProgressSink([&form](int done, int total) { form.ShowRunProgress(done, total); });
    kv::SetUiPort(&ui);
    form.show();
    const int result = app.exec();
    kv::SetUiPort(nullptr);
    return result;
}
