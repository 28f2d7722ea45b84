#pragma once
// What the library windows share: their place in the main window area, the library folder kept in
// the settings and chosen by a file, and the folder labels with the close and help buttons.
#include <QSize>
#include <string>

class QLabel;
class QMdiSubWindow;
class QPushButton;
class QWidget;
class TFElementeTree;
class TPathLabel;

namespace kvgui {

// Places a new library window in the main window area of the tree window's main window, as a sub
// window that goes with the tree window (a window of its own over the tree window outside one);
// either way the window is deleted on close. Returns the sub window, or null.
QMdiSubWindow *PlaceLibraryWindow(QWidget *window, TFElementeTree *owner);
// Shows the window and the sub window it lies in.
void ShowLibraryWindow(QWidget *window);

// Makes the library window at least `client` large (its sub window growing by its frame), within
// the main window area; a maximised window stays so. A window grows this way when what it shows
// comes to need more than it has.
void GrowLibraryWindow(QWidget *window, QSize client);

// The library folder under the settings key `key` of the main window `tree` lives in, the
// default written there first when the key is missing (the default alone outside a main window).
std::string ReadLibraryFolder(QWidget *tree, const char *key, const std::string &fallback);
// Keeps `folder` under the settings key `key` of the main window `window` lives in (nowhere
// outside one).
void WriteLibraryFolder(QWidget *window, const char *key, const std::string &folder);

// How the user's choice of a library file ended.
enum class LibraryFolderChoice { Cancelled, BadExtension, Chosen };
// Asks for a library file (`filter`) from `folder` on; a chosen file's folder, with its trailing
// separator, lands in `folder`. A file that is no ".dat" gets the message box `messageTitle`.
LibraryFolderChoice ChooseLibraryFolder(const char *filter, const std::string &messageTitle,
                                        std::string &folder);

// The folder labels of a library window (the path link in blue, opening the folder choice through
// the window's event filter, the path, the library type's caption and file) and its close and help
// buttons, created in this order as children of `window`.
void MakeLibraryFolderLabels(QWidget *window, const char *pathHint, QLabel *&path1,
                             TPathLabel *&path2, QLabel *&typeCaption, QLabel *&fileName);
void MakeCloseHelpButtons(QWidget *window, QPushButton *&cancel, QPushButton *&help);
// A label's text in the colour setting `colour` (0x00BBGGRR), bold or not.
void SetTextColor(QLabel *label, int colour, bool bold = false);

} // namespace kvgui
