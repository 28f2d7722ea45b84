// Long work that holds the user's clicks and keys back shows the pointer busy until it returns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <optional>

#include "gui/QtUiPort.h"

namespace {

std::optional<Qt::CursorShape> Pointer() {
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? std::optional(cursor->shape()) : std::nullopt;
}

TEST(BusyPointer, ShowsWhileTheWorkHoldsTheUsersInputBackAndEndsWhenItReturns) {
    QApplication::processEvents();
    ASSERT_EQ(Pointer(), std::nullopt);
    QtUiPort port;
    // What a timer met while the work let the windows repaint, twice over.
    std::optional<Qt::CursorShape> first, second;
    QTimer::singleShot(0, [&] { first = Pointer(); });
    port.RepaintWindows();
    EXPECT_EQ(Pointer(), Qt::BusyCursor);
    QTimer::singleShot(0, [&] { second = Pointer(); });
    QtUiPort::LetEventsThrough();
    EXPECT_EQ(first, Qt::BusyCursor);
    EXPECT_EQ(second, Qt::BusyCursor);
    // The work has returned: the program's own pass of events gives the pointer back.
    QApplication::processEvents();
    EXPECT_EQ(Pointer(), std::nullopt);
}

} // namespace
