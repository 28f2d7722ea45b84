#pragma once
#include <QMainWindow>

class QMdiArea;

// The program's main window; the full shell (menus, tree window, status panel) builds on it.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    QMdiArea *mdiArea() const { return mdi; }

private:
    QMdiArea *mdi = nullptr;
};
