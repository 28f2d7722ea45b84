#include <QApplication>

#include "core/base/AtomicFile.h"
#include "core/platform/Globals.h"
#include "core/platform/UiPort.h"
#include "gui/DocumentViewer.h"
#include "gui/MainWindow.h"
#include "gui/ProgramWindows.h"
#include "gui/QtUiPort.h"
#include "gui/SplashForm.h"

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
    // A build typesets the manual beside the program, not into the start folder it runs in.
    ProgramFolder() = QCoreApplication::applicationDirPath();

    RegisterProgramWindows();

    TMainForm form;
    QtUiPort ui(&form);
    ui.SetProgressSink([&form](int done, int total) { form.ShowRunProgress(done, total); });
    kv::SetUiPort(&ui);
    form.show();
    const int result = app.exec();
    kv::SetUiPort(nullptr);
    return result;
}
