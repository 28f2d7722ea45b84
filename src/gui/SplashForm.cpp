/*
 * Shows title and version at program start, keeps the start folder, and closes itself after a
 * minimum time counted from its first appearance.
 */
#include "gui/SplashForm.h"

#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/platform/VersionCheck.h"

SplashForm::SplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("SplashForm");
    folder = QDir::currentPath();
    // The size check keeps a lone "/" from becoming an empty path.
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *title = new QLabel("Kalvendor-MORAVEL", this);
    title->setObjectName("lb_Title");
    QFont f = title->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    title->setFont(f);
    auto *version =
        new QLabel("Version: " + QString::fromStdString(kv::VersionText(kv::ProgramVersion)), this);
    version->setObjectName("lb_Version");
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(title, 0, Qt::AlignCenter);
    lay->addWidget(version, 0, Qt::AlignCenter);
    resize(420, 220);
}

void SplashForm::showEvent(QShowEvent *event) {
    // Showing the window again does not restart the clock.
    if (!shownFor.isValid())
        shownFor.start();
    QWidget::showEvent(event);
}

void SplashForm::closeWhenShownFor(int minimumMs) {
    // After 500 ms on screen, a minimum of 2000 leaves 1500 to wait; a splash that was not shown
    // closes at once.
    qint64 left = shownFor.isValid() ? minimumMs - shownFor.elapsed() : 0;
    if (left <= 0) {
        close();
        return;
    }
    QTimer::singleShot(static_cast<int>(left), this, &QWidget::close);
}
