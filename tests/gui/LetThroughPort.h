#pragma once
// The clock and port of the tests that act at each let-through of long work.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/base/WorkClock.h"
#include "core/platform/UiPort.h"
#include "gui/QtUiPort.h"

namespace letthrough {

// Every point of the work is a piece: each lets the events through.
struct EveryPointAPieceClock final : kv::WorkClock {
    Time now{};
    Time Now() override { return now += std::chrono::seconds(1); }
};

// The program's port with the events let through for real; at each let-through `atLetThrough` is
// told its number first. Every box is answered No, as a window-less port answers the reader's
// questions, and its text kept; with `realBoxes` it is the program's own box, which waits for its
// answer in an event loop of its own.
struct LetThroughPort : QtUiPort {
    std::function<void(int)> atLetThrough;
    int letThroughs = 0;
    bool realBoxes = false;
    // The numbers of the let-throughs that were to repaint the windows only (RepaintWindows).
    std::vector<int> repaintsOnly;
    std::vector<std::string> boxes;
    void processEvents() override {
        At();
        QtUiPort::processEvents();
    }
    void RepaintWindows() override {
        repaintsOnly.push_back(letThroughs);
        At();
        QtUiPort::RepaintWindows();
    }
    kv::MsgAnswer MessageBox(const std::string &title, const std::string &text, kv::MsgIcon icon,
                             kv::MsgButtons buttons) override {
        boxes.push_back(text);
        if (realBoxes)
            return QtUiPort::MessageBox(title, text, icon, buttons);
        return kv::FitAnswer(kv::MsgAnswer::No, buttons);
    }
    void At() {
        if (atLetThrough)
            atLetThrough(letThroughs);
        ++letThroughs;
    }
};

} // namespace letthrough
