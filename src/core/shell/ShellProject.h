#pragma once
#include <functional>

#include "core/platform/TreeNode.h"
#include "core/shell/StatusPanel.h"

// The project-wide operations the shell's commands end with, in one place: the tree window and
// the main window call these and never the element kinds' modules directly.
namespace kv {

// Lock images of the whole tree, recalculation from the root and an update pass of every
// variant (the shell's `RefreshStates`).
void ShellRefreshStates();
// An update pass of the variant that contains the node.
void ShellUpdatePass(TreeNode *variantNode);
// The refresh request down the subtree of the node that RUN sends before a run.
void ShellRefreshSubtree(TreeNode *node);
// The zone-reference check of the elements between zones.
void ShellCheckAdjZoneRefs();
// Restarts the counters of pasted names (a new tree window).
void ShellResetCopyCounters();
// True when an opaque element between zones of the zone's variant refers to the zone.
bool ShellZoneUsedByAdjacent(TreeNode *zoneNode);

// A selection while idle: a variant with valid results shows the lines and counters of its last
// pass again, any other gets an update pass.
void ShellShowVariantState(TreeNode *variantNode);
// Shows the lines and counters the variant's last pass left; false when it has none yet.
bool ShellShowVariantMessages(TreeNode *variantNode);
// The status panel's input for the variant that contains the node (defaults without one).
StatusPanelInput StatusOfVariant(TreeNode *node);

// The main window's status panel for the variant of the node; the run entry calls it after a
// pass. The main window installs the panel; without one nothing happens.
void UpdateStatusPanel(TreeNode *node);
void SetStatusPanelHook(std::function<void(TreeNode *node)> hook);

// The run entry: RUN calls it with the variant node and the run flag set. The engine registers
// the real run; until then it does nothing. An empty function restores that default.
using RunEntryFunc = std::function<void(TreeNode *variantNode, bool run)>;
void SetRunEntryHook(RunEntryFunc hook);
void CallRunEntry(TreeNode *variantNode, bool run);

// The variant node (the child of the root) that contains the node; nullptr for the root itself
// or no node.
TreeNode *VariantNodeOf(TreeNode *node);

} // namespace kv
