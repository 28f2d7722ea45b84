#pragma once
// Passing one window's data to the marked windows of its zone's folder of external elements.
#include "core/window/WindowElement.h"

// Copies the source into the target, keeping the target's name, comment, area, orientation and
// slope, its node, its open editor and its whole state word (lock bits and mark).
void TransferWindowData(TBTWindow &target, const TBTWindow &source);

// Whether a window of the folder that holds the window on `windowNode` is marked.
bool AnyWindowMarked(kv::TreeNode *windowNode);

// Writes the source into every marked, unlocked window of that folder (its open editor shows the
// written data) and recalculates the project when one was found; locked windows stay untouched.
// Answers the number of marked windows found; none gives the box "No element selected !".
int TransferToMarkedWindows(const TBTWindow &source, kv::TreeNode *windowNode);
