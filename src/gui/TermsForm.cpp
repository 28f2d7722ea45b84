/*
 * Shows the terms of use and holds the program back until the user decides. ApplyTermsGate either
 * enables the main window at once or opens the form. Accept stores the acceptance and then enables
 * the main window, while any reject before a decision calls the end function; the decided flag
 * keeps that to one call.
 */
#include "gui/TermsForm.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/platform/SettingsStore.h"

TermsForm::TermsForm(SettingsStore &store, QWidget *mainWindow, std::function<void()> endProgram)
    : QDialog(nullptr), settings(store), mainWin(mainWindow), onDecline(std::move(endProgram)) {
    // A window of its own: the main window is disabled while the terms are open, and a child
    // window of a disabled window would be disabled with it.
    setObjectName("TermsForm");
    // The form deletes itself when closed, so the pointer ApplyTermsGate returns is good only
    // until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Kalvendor-MORAVEL: Terms of use");
    // An empty function is replaced here, so reject can call onDecline without a test.
    if (!onDecline)
        onDecline = [] { QCoreApplication::exit(0); };
    auto *head = new QLabel("TERMS OF USE", this);
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    memo_Terms = new QTextEdit(this);
    memo_Terms->setObjectName("memo_Terms");
    memo_Terms->setReadOnly(true);
    memo_Terms->setPlainText(
        "Kalvendor-MORAVEL computes the thermal behaviour of buildings from the data you enter.\n\n"
        "The results are estimates. Check them before you rely on them for design, sizing or "
        "any other decision. The program is provided without warranty of any kind.\n\n"
        "Press Accept to agree to these terms and use the program, or Close to end it.");
    btnAccept = new QPushButton("Accept", this);
    btnAccept->setObjectName("btnAccept");
    btnClose = new QPushButton("Close", this);
    btnClose->setObjectName("btnClose");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAccept);
    buttons->addWidget(btnClose);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(head);
    lay->addWidget(memo_Terms, 1);
    lay->addLayout(buttons);
    resize(520, 380);
    connect(btnAccept, &QPushButton::clicked, this, &TermsForm::AcceptClick);
    connect(btnClose, &QPushButton::clicked, this, &TermsForm::reject);
}

bool TermsForm::TermsAccepted(const SettingsStore &store) {
    return store.ReadBool(kv::SetTermsAccepted, false);
}

// The gate enables the main window but does not disable it: a window that is to wait for the terms
// must be disabled by its owner.
TermsForm *TermsForm::ApplyTermsGate(SettingsStore &store, QWidget *mainWindow,
                                     std::function<void()> endProgram) {
    if (TermsAccepted(store)) {
        if (mainWindow)
            mainWindow->setEnabled(true);
        return nullptr;
    }
    auto *form = new TermsForm(store, mainWindow, std::move(endProgram));
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

void TermsForm::setTermsText(const QString &text) { memo_Terms->setPlainText(text); }

// The acceptance is written and flushed before the main window is enabled, so use of the program
// begins with the decision already handed to the store.
void TermsForm::AcceptClick() {
    decided = true;
    settings.WriteBool(kv::SetTermsAccepted, true);
    settings.Flush();
    if (mainWin)
        mainWin->setEnabled(true);
    accept();
}

// Reached from the Close button, the Escape key and the closing of the window. Since ending the
// program may close the window again, decided is set before onDecline is called.
void TermsForm::reject() {
    if (!decided) {
        decided = true;
        onDecline();
    }
    QDialog::reject();
}
