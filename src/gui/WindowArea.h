#pragma once
// The main window's area for the program's other windows: each opens inside it, whatever size
// its content asks for.
class QMdiArea;
class QMdiSubWindow;

namespace kvgui {

// From now on every window of `area` is fitted into it (FitIntoArea) when shown and whenever the
// area shrinks.
void KeepWindowsInside(QMdiArea *area);

// Makes `sub` no larger than its area, never below its own least size, and moves it so that its
// frame, its buttons and its resize corner lie whole inside; a maximised or minimised window and
// an area not yet shown are left as they are.
void FitIntoArea(QMdiSubWindow *sub);

} // namespace kvgui
