#include "core/platform/RunState.h"

#include <string>

#include "core/platform/UiPort.h"

namespace kv {

namespace {
RunState state = RunState::Idle;
int holders = 0;
} // namespace

RunState CurrentRunState() { return state; }

bool RunBusy() { return state != RunState::Idle; }

void RequestRunStop() {
    if (state == RunState::Running)
        state = RunState::StopRequested;
}

bool RunStopRequested() { return state == RunState::StopRequested; }

RunOwnership::RunOwnership() {
    if (holders++ == 0)
        state = RunState::Running;
}

RunOwnership::~RunOwnership() {
    if (--holders == 0)
        state = RunState::Idle;
}

bool RefusedDuringRun(std::string_view text) {
    if (!RunBusy())
        return false;
    CurrentUi().MessageBox(TitleError, std::string(text), MsgIcon::Error, MsgButtons::Ok);
    return true;
}

} // namespace kv
