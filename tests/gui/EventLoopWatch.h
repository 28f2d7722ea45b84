#pragma once
// A pass of Qt's event loop of a window's own (a processEvents called bare) while the program
// works lets a quit, a New or a delete into work that holds nothing, as a port's let-through
// outside the pace does: the watch counts it with the ports' (core/platform/RunState.h), so that
// the test during which it came fails at its end.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>

#include "core/platform/RunState.h"

namespace eventloopwatch {

// While one lives, a port of the tests answers a box and lets the events through as the box's own
// loop would.
class InABox {
public:
    InABox() { ++Depth(); }
    ~InABox() { --Depth(); }
    InABox(const InABox &) = delete;
    InABox &operator=(const InABox &) = delete;
    static int &Depth() {
        static int depth = 0;
        return depth;
    }
};

// Every pass of the loop wakes the dispatcher first. A box's or a menu's own loop (an event loop
// within the tests' own, or a modal window's) is the user's answer to what the work asked, not a
// let-through of the work.
inline void WatchTheEventLoop() {
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                     QCoreApplication::instance(), [] {
                         if (QThread::currentThread()->loopLevel() == 0 && InABox::Depth() == 0 &&
                             !QApplication::activeModalWidget() &&
                             !QApplication::activePopupWidget())
                             kv::EventLoopRunsAtThePace();
                     });
}

} // namespace eventloopwatch
