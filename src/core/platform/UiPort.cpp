#include "core/platform/UiPort.h"

#include "core/base/Text.h"
#include "core/platform/MessageList.h"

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

MsgAnswer WindowlessAnswer(MsgAnswer wanted, const std::string &text, MsgButtons buttons) {
    // The one answer given to every box alike is no one's choice to drop another program's
    // changes: only a port set to Overwrite or SaveAs goes on.
    if (buttons != MsgButtons::OverwriteSaveAsCancel || wanted == MsgAnswer::Overwrite ||
        wanted == MsgAnswer::SaveAs)
        return FitAnswer(wanted, buttons);
    // The box's paragraphs in one line of the list.
    const STRVECTOR_T paragraphs = SplitParagraphs(text);
    std::string question;
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        question += (i ? " " : "") + paragraphs[i];
    ::AddMessage(MessageKindWarning,
                 "WARNING !\tNo window to answer: " + question + " Cancelled: nothing was written.");
    return MsgAnswer::Cancel;
}

MsgAnswer HeadlessUiPort::MessageBox(const std::string &, const std::string &text, MsgIcon,
                                     MsgButtons buttons) {
    return WindowlessAnswer(DefaultAnswer, text, buttons);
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
