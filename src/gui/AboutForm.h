#pragma once
#include <QDialog>

class QPushButton;

// The about window: program name and version.
class AboutForm : public QDialog {
    Q_OBJECT
public:
    explicit AboutForm(QWidget *parent = nullptr);

    // "Kalvendor-MORAVEL     Version: 4.09.04"
    static QString VersionCaption();

    QPushButton *btnOK;
};
