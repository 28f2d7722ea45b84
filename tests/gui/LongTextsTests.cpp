// Texts longer than their place: shortened where the user sees them, whole where he points.
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <string>

#include "EveryWindowWalk.h"

namespace {

using LongTexts = windowwalk::EveryWindow;

// A project kept three long folders deep: its recent line keeps the file's name, on the screen.
TEST_F(LongTexts, ARecentProjectsLongPathKeepsItsFileNameWithinTheScreen) {
    QString folder = dir.path();
    for (const char letter : {'a', 'b', 'c'})
        folder += "/" + QString(120, QChar(letter));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/heated basement.kvd";
    ASSERT_TRUE(QFile::copy(Template(1), file));
    ASSERT_TRUE(form->OpenProjectFile(file));
    QAction *line = form->findChild<QAction *>("mnu_Recent1");
    ASSERT_TRUE(line);
    const QString text = line->text();
    EXPECT_TRUE(text.endsWith("heated basement.kvd")) << text.toStdString();
    EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
    const QFontMetrics metrics(form->findChild<QMenu *>("mnu_RecentMenu")->font());
    EXPECT_LT(metrics.horizontalAdvance(text),
              QGuiApplication::primaryScreen()->availableGeometry().width());
    EXPECT_EQ(line->toolTip(), file);
}

// The variant window's climate file named by a long name: the label ends in an ellipsis inside
// its group, the whole name in its tooltip, and the window keeps its width.
TEST_F(LongTexts, TheClimateFileLabelShortensALongNameWithItsTooltip) {
    const QString file = dir.filePath("template1.kvd");
    ASSERT_TRUE(QFile::copy(Template(1), file));
    ASSERT_TRUE(form->OpenProjectFile(file));
    Tree()->Commands().TVDblClick(Tree()->Tree().GetFirstNode()->Item(0));
    Flush();
    QMdiSubWindow *sub = form->mdiArea()->activeSubWindow();
    ASSERT_TRUE(sub);
    const int width = sub->width();
    auto *label = C<QLabel>(sub->widget(), "lb_TRYOrtFile");
    ASSERT_TRUE(label);
    const QString name = "Climate-Data of a very long name " + QString(200, 'x') + ".try";
    label->setText(name);
    if (auto *pages = sub->widget()->findChild<QTabWidget *>("PageControl1"))
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(label))
                pages->setCurrentIndex(i);
    Flush();
    ASSERT_TRUE(label->isVisible());
    EXPECT_EQ(sub->width(), width);
    const QRect inGroup(label->pos(), label->size());
    EXPECT_TRUE(label->parentWidget()->rect().contains(inGroup));
    EXPECT_LT(label->width(), QFontMetrics(label->font()).horizontalAdvance(name));
    EXPECT_EQ(label->toolTip(), name);
}

} // namespace
