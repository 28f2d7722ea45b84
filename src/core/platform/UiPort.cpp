#include "core/platform/UiPort.h"

namespace kv {

MsgAnswer FitAnswer(MsgAnswer wanted, MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
        return wanted == MsgAnswer::Cancel || wanted == MsgAnswer::No ? MsgAnswer::Cancel
                                                                      : MsgAnswer::Ok;
    case MsgButtons::YesNo:
        return wanted == MsgAnswer::Yes || wanted == MsgAnswer::Ok || wanted == MsgAnswer::YesToAll
                   ? MsgAnswer::Yes
                   : MsgAnswer::No;
    case MsgButtons::YesNoCancel:
        return wanted == MsgAnswer::Ok         ? MsgAnswer::Yes
               : wanted == MsgAnswer::YesToAll ? MsgAnswer::Yes
                                               : wanted;
    case MsgButtons::YesAllCancel:
        return wanted == MsgAnswer::Ok   ? MsgAnswer::Yes
               : wanted == MsgAnswer::No ? MsgAnswer::Cancel
                                         : wanted;
    }
    return wanted;
}

MsgAnswer HeadlessUiPort::MessageBox(const std::string &, const std::string &, MsgIcon,
                                     MsgButtons buttons) {
    return FitAnswer(DefaultAnswer, buttons);
}

bool HeadlessUiPort::ChooseFile(FileChoice &) { return false; }

namespace {
HeadlessUiPort &DefaultPort() {
    static HeadlessUiPort port;
    return port;
}
UiPort *currentPort = nullptr;
} // namespace

UiPort &CurrentUi() { return currentPort ? *currentPort : DefaultPort(); }

void SetUiPort(UiPort *port) { currentPort = port; }

void ShowMessage(const std::string &text) { CurrentUi().ShowMessage(text); }

} // namespace kv
