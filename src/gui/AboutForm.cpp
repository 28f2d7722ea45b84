/*
 * Builds the about dialog from stacked labels and an OK button; its version label and the static
 * caption format the same program version, so the two agree.
 */
#include "gui/AboutForm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/VersionCheck.h"

QString AboutForm::VersionCaption() {
    return "Kalvendor-MORAVEL" + QString("     Version: ") +
           QString::fromStdString(kv::VersionText(kv::ProgramVersion));
}

AboutForm::AboutForm(QWidget *parent) : QDialog(parent) {
    setObjectName("AboutForm");
    setWindowTitle("About");
    auto *title = new QLabel("Kalvendor-MORAVEL", this);
    title->setObjectName("lb_Title");
    QFont f = title->font();
    // Multiplying before the integer division matters: 9 points become 27 / 2 = 13, whereas 3 / 2
    // taken first would leave the size unchanged.
    f.setPointSize(f.pointSize() * 3 / 2);
    f.setBold(true);
    title->setFont(f);
    auto *version = new QLabel(QString::fromStdString(kv::VersionText(kv::ProgramVersion)), this);
    version->setObjectName("lb_Version");
    auto *text = new QLabel("Dynamic thermal simulation of buildings", this);
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    // Constructed on the dialog, the layout installs itself there and needs no setLayout call.
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(title, 0, Qt::AlignCenter);
    lay->addWidget(version, 0, Qt::AlignCenter);
    lay->addWidget(text, 0, Qt::AlignCenter);
    lay->addWidget(btnOK, 0, Qt::AlignRight);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}
