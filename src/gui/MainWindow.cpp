#include "gui/MainWindow.h"

#include <QMdiArea>

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent) {
    setObjectName("MainForm");
    setWindowTitle("Kalvendor-MORAVEL");
    mdi = new QMdiArea(this);
    mdi->setObjectName("mdiArea");
    setCentralWidget(mdi);
}
