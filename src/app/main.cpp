#include <QApplication>

#include "gui/MainWindow.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kalvendor-MORAVEL");
    TMainForm form;
    form.showMaximized();
    return app.exec();
}
