#pragma once
#include <QDialog>
#include <functional>

class QPushButton;
class QTextEdit;
class SettingsStore;

// The terms-of-use window. Accept records the acceptance (ACPT) and enables the main window;
// Close (or closing the window) ends the program.
class TermsForm : public QDialog {
    Q_OBJECT
public:
    // `endProgram` is called when the terms are not accepted; by default it quits the
    // application's event loop.
    TermsForm(SettingsStore &store, QWidget *mainWindow, std::function<void()> endProgram = {});

    // The main window's gate when it is shown: enables it when the terms were accepted before
    // and returns none; otherwise shows the terms window (which deletes itself on close) and
    // returns it.
    static TermsForm *ApplyTermsGate(SettingsStore &store, QWidget *mainWindow,
                                     std::function<void()> endProgram = {});

    static bool TermsAccepted(const SettingsStore &store);

    void setTermsText(const QString &text);

    QPushButton *btnAccept;
    QPushButton *btnClose;

protected:
    void reject() override;

private:
    void AcceptClick();

    SettingsStore &settings;
    QWidget *mainWin;
    std::function<void()> onDecline;
    QTextEdit *memo_Terms;
    bool decided = false;
};
