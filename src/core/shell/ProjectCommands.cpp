#include "core/shell/ProjectCommands.h"

#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/platform/UiPort.h"
#include "core/shell/CommandGate.h"
#include "core/shell/ShellTexts.h"
#include "core/tree/TreeElement.h"

namespace kv {

std::vector<IEditorWindow *> OpenEditors(const ProjectTree &tree) {
    std::vector<IEditorWindow *> editors;
    for (TreeNode *node : tree.AllNodes())
        if (TTreeElement *element = NodeElement(node); element && element->Editor)
            editors.push_back(element->Editor);
    return editors;
}

std::string NotSavedUnaccepted(const std::string &caption) {
    return "Project not saved !\r\n\nThe changes in the form <" + caption +
           "> were not accepted.\r\nAccept them with OK, or close the form without them, then "
           "save again.";
}

std::string NotSavedInvalid(const std::string &caption) {
    return "Project not saved !\r\n\nThe form <" + caption +
           "> holds invalid input (see the message before).\r\nCorrect it, or close the form "
           "without taking it over, then save again.";
}

bool CommitOpenForms(const std::vector<IEditorWindow *> &editors, TypedChanges typed) {
    const bool save = typed == TypedChanges::TakenOver;
    std::vector<IEditorWindow *> dropped;
    for (IEditorWindow *editor : editors) {
        if (!editor || !editor->IsModified())
            continue;
        editor->BringToFront();
        const MsgAnswer answer = CurrentUi().MessageBox(TitleWarning,
                                                        std::string(TextDataChanged) + "\r\n\n" +
                                                            TextAcceptChangedData + "\r\n\n",
                                                        MsgIcon::Warning, MsgButtons::YesNoCancel);
        if (answer == MsgAnswer::Cancel)
            return false;
        if (answer != MsgAnswer::Yes && !save) {
            dropped.push_back(editor);
            continue;
        }
        // A save that stops here must say so: the user asked for a file and gets none.
        if (answer != MsgAnswer::Yes) {
            CurrentUi().MessageBox(TitleNote, NotSavedUnaccepted(editor->Caption()),
                                   MsgIcon::Information, MsgButtons::Ok);
            return false;
        }
        // The editor's check has shown what is wrong; only a save has a file to speak of.
        if (!editor->TakeOver()) {
            if (save)
                CurrentUi().MessageBox(TitleNote, NotSavedInvalid(editor->Caption()),
                                       MsgIcon::Information, MsgButtons::Ok);
            return false;
        }
    }
    // Only now: a Cancel at a later editor keeps every change typed, these included. Closed, they
    // are not asked again by the save the project's own question may start.
    for (IEditorWindow *editor : dropped)
        editor->Close();
    return true;
}

bool QuerySaveProject(bool modified, const std::function<bool()> &save) {
    if (!modified)
        return true;
    const MsgAnswer answer =
        CurrentUi().MessageBox("", TextSaveProject, MsgIcon::Question, MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::No)
        return true;
    if (answer == MsgAnswer::Yes)
        return save && save();
    return false;
}

bool RefuseProjectCommandDuringRun(std::function<void()> again) {
    const CommandGate gate(std::move(again));
    return gate.Closed();
}

std::string ProjectCaption(const std::filesystem::path &file) { return file.filename().string(); }

} // namespace kv
