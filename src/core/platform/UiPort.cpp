#include "core/platform/UiPort.h"

namespace kv {

MsgAnswer FitAnswer(MsgAnswer wanted, MsgButtons buttons) {
    // Overwrite goes on as Yes does; another name declines the box's proposal as No does.
    const bool goOn = wanted == MsgAnswer::Yes || wanted == MsgAnswer::Ok ||
                      wanted == MsgAnswer::YesToAll || wanted == MsgAnswer::Overwrite;
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
        return goOn ? MsgAnswer::Ok : MsgAnswer::Cancel;
    case MsgButtons::YesNo:
        return goOn ? MsgAnswer::Yes : MsgAnswer::No;
    case MsgButtons::YesNoCancel:
        return wanted == MsgAnswer::Cancel ? MsgAnswer::Cancel
               : goOn                      ? MsgAnswer::Yes
                                           : MsgAnswer::No;
    case MsgButtons::YesAllCancel:
        return wanted == MsgAnswer::YesToAll ? MsgAnswer::YesToAll
               : goOn                        ? MsgAnswer::Yes
                                             : MsgAnswer::Cancel;
    case MsgButtons::OverwriteSaveAsCancel:
        // A plain No writes nothing: only an answer that says so replaces another writer's file.
        return wanted == MsgAnswer::SaveAs ? MsgAnswer::SaveAs
               : goOn                      ? MsgAnswer::Overwrite
                                           : MsgAnswer::Cancel;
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
