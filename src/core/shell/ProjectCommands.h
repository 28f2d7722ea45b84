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

// Before a save: every open editor with changes not taken over is brought to the front and the
// user is asked "Data has been changed." / "Accept changed data into Project ?" (Yes, No,
// Cancel). Yes takes the editor's data over. Any other answer, or a take-over that fails, ends
// with false and the save must not happen; after No or a failed take-over a note says that the
// project was not saved and why. Editors of elements and windows between zones are asked too.
bool CommitOpenForms(const std::vector<IEditorWindow *> &editors);

// Before New and Open: when the project is modified, asks "Save Project ?" (Yes, No, Cancel).
// Yes saves through `save` and proceeds only when it succeeded; No proceeds without saving;
// Cancel keeps the current project. True when the command may go on.
bool QuerySaveProject(bool modified, const std::function<bool()> &save);

// True when the project commands must refuse because a pass is running; shows the refusal.
bool RefuseProjectCommandDuringRun();

// The caption of the tree window for a project file: the name with its extension.
std::string ProjectCaption(const std::filesystem::path &file);

} // namespace kv
