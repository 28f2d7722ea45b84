// The element windows as the user meets them: whole inside the main window's area whatever takes
// room from it after they opened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include "EveryWindowWalk.h"
#include "core/window/WindowElement.h"

namespace {

using WholeWindows = windowwalk::EveryWindow;

// The main window on the smallest screen served, a window editor opened at its full height before
// a run; after the run the area shrinks under it.
TEST_F(WholeWindows, AWindowOpenedBeforeARunStaysWholeInsideTheShrunkenArea) {
    form->setWindowState(Qt::WindowNoState);
    form->setGeometry(QRect(QPoint(0, 0), QSize(1024, 768)));
    Flush();
    OpenAndRun(Template(1), [&] {
        for (kv::TreeNode *node : Tree()->Tree().AllNodes())
            if (dynamic_cast<TBTWindow *>(NodeElement(node))) {
                Tree()->Commands().TVDblClick(node);
                break;
            }
        Flush();
        QMdiSubWindow *sub = form->mdiArea()->activeSubWindow();
        ASSERT_TRUE(sub);
        // As tall as the area holds.
        sub->resize(sub->width(), form->mdiArea()->viewport()->height());
        Flush();
    });
    // The area loses a status row's height under the window, as when the run's figures take the
    // status line's second row.
    const int areaHeight = form->mdiArea()->viewport()->height();
    form->setGeometry(QRect(QPoint(0, 0), QSize(1024, 768 - form->statusBar()->height())));
    Flush();
    ASSERT_LT(form->mdiArea()->viewport()->height(), areaHeight);
    QMdiArea *area = form->mdiArea();
    QMdiSubWindow *sub = area->activeSubWindow();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->widget()->objectName(), "TFormVarBTtrans");
    EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()))
        << "window at " << sub->x() << "," << sub->y() << " " << sub->width() << "x"
        << sub->height() << " in an area of " << area->viewport()->width() << "x"
        << area->viewport()->height();
}

} // namespace
