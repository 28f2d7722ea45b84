// Long work that holds the user's clicks and keys back shows the pointer busy until it returns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <optional>

#include "../WorkClocks.h"
#include "core/platform/RunState.h"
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
    kv::UiPort &previous = kv::CurrentUi();
    kv::SetUiPort(&port);
    // What a timer met while the work let the windows repaint, twice over.
    std::optional<Qt::CursorShape> first, second;
    QTimer::singleShot(0, [&] { first = Pointer(); });
    {
        // A piece of work long enough for the pace to let the windows repaint.
        const worktime::ClockInstalled clock(kv::WorkPieceTime);
        const kv::EventsBetweenPieces work;
        kv::PieceOfWorkDone();
    }
    kv::SetUiPort(&previous);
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
