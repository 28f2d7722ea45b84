#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/EditorWindow.h"
#include "core/platform/TreeNode.h"

// The main window's project commands without their widgets: the questions before New, Open and
// Save, and the take-over of open editors before a save.
namespace kv {

// The open editor windows of the tree's elements, in tree order.
std::vector<IEditorWindow *> OpenEditors(const ProjectTree &tree);

// What a command may do with a change typed into an open editor and not taken over.
enum class TypedChanges {
    // A save: the change is taken over or the save does not happen.
    TakenOver,
    // New, Open and the main window's close, which replace the project: the change may go.
    TakenOverOrDropped,
};

// Before a save, or a command that replaces the project: every open editor with changes not
// taken over is brought to the front and the user is asked "Data has been changed." / "Accept
// changed data into Project ?" (Yes, No, Cancel). Yes takes the editor's data over; Cancel, or
// a take-over that fails, ends with false and the command must not happen. No ends a save
// with false and a note that the project was not saved and why; a command that replaces the
// project goes on, and the editors answered No close without their changes once every editor
// was asked. Editors of elements and windows between zones are asked too.
bool CommitOpenForms(const std::vector<IEditorWindow *> &editors,
                     TypedChanges typed = TypedChanges::TakenOver);

// Before New and Open: when the project is modified, asks "Save Project ?" (Yes, No, Cancel).
// Yes saves through `save` and proceeds only when it succeeded; No proceeds without saving;
// Cancel keeps the current project. True when the command may go on.
bool QuerySaveProject(bool modified, const std::function<bool()> &save);

// The gate of the commands that replace, free or save the project (New, Open, Save, Save As, the
// main window's close, the application's quit). True when the command must not act now: a run
// is going on (the refusal is shown), or other work holds the program (a project being read and
// computed, a window built in pieces, an update pass) and `again` was left to repeat the command
// once the work has returned (it runs inside that end: it posts the command to the event loop).
bool RefuseProjectCommandDuringRun(std::function<void()> again = {});

// The caption of the tree window for a project file: the name with its extension.
std::string ProjectCaption(const std::filesystem::path &file);

} // namespace kv
