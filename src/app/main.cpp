#include <QApplication>

#include "core/platform/Globals.h"
#include "core/platform/UiPort.h"
#include "core/tree/ElementKinds.h"
#include "gui/MainWindow.h"
#include "gui/ProjectForm.h"
#include "gui/QtUiPort.h"
#include "gui/SplashForm.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Kalvendor_MORAVEL");
    QApplication::setApplicationName("Kalvendor-MORAVEL");

    auto *splash = new SplashForm;
    splash->show();
    QApplication::processEvents();
    kv::RecordStartFolder(splash->startFolder().toStdString());

    RegisterAllElementKinds();
    RegisterProjectForm();

    TMainForm form;
    QtUiPort ui(&form);
    kv::SetUiPort(&ui);
    form.show();
    const int result = app.exec();
    kv::SetUiPort(nullptr);
    return result;
}
