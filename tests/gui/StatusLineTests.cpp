// The main window's status line after a run, on the screens the program serves: every figure in
// view, or shortened with the whole text in its tooltip, never cut silently.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <string>

#include "EveryWindowWalk.h"
#include "gui/MainWindow.h"

namespace {

using StatusLine = windowwalk::EveryWindow;

// What `label` shows of its text where it stands in the main window; empty where it shows it all
// or holds it whole in its tooltip.
std::string CutFigure(QLabel *label, QWidget *window) {
    const QString text = label->text();
    if (text.trimmed().isEmpty())
        return {};
    const QRect inWindow(label->mapTo(window, QPoint(0, 0)), label->size());
    const int needs = QFontMetrics(label->font()).horizontalAdvance(text);
    const bool whole = label->isVisible() && window->rect().contains(inWindow) &&
                       needs <= label->contentsRect().width();
    if (whole || label->toolTip() == text)
        return {};
    return label->objectName().toStdString() + " \"" + text.toStdString() + "\" needs " +
           std::to_string(needs) + " pixels, has " + std::to_string(label->contentsRect().width()) +
           " at " + std::to_string(inWindow.x()) + "," + std::to_string(inWindow.y()) +
           ", tooltip \"" + label->toolTip().toStdString() + "\"";
}

TEST_F(StatusLine, KeepsEveryFigureOfARunFromTheSmallestScreenUp) {
    OpenAndRun(Template(7));
    ASSERT_TRUE(form->lb_Demand->text().contains("Cooling:"));
    const QString pictures = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    for (const QSize screen :
         {QSize(1024, 768), QSize(1280, 720), QSize(1366, 768), QSize(1920, 1080)}) {
        // The main window as the program shows it on such a screen: filling it.
        form->setWindowState(Qt::WindowNoState);
        form->setGeometry(QRect(QPoint(0, 0), screen));
        Flush();
        ASSERT_EQ(form->size(), screen);
        const std::string at =
            std::to_string(screen.width()) + "x" + std::to_string(screen.height());
        for (QLabel *label : form->findChild<QWidget *>("panel_Status")->findChildren<QLabel *>())
            if (const std::string cut = CutFigure(label, form.get()); !cut.empty())
                ADD_FAILURE() << at << ": " << cut;
        if (!pictures.isEmpty())
            form->grab().save(QDir(pictures).filePath(QString::fromStdString(at) + ".png"));
    }
}

} // namespace
