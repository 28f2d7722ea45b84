#pragma once
#include <QString>
#include <QStringList>
#include <string>

// Opening the manual and the update notes (PDF files in "Help" below the start folder, or
// beside the program, where its build typesets them) at a page. The viewer is started with an argument list, never through a shell, and only the
// viewer process this program started is ever ended.

// The folder of the running program, whose "Help" is searched after the start folder's. Set by
// the program as it starts; empty (no second place) until then.
QString &ProgramFolder();

// The PDF viewer for folder/file: the first installed viewer of a known list (those that can
// open at a page first), or the desktop's opener. Empty when the file does not exist or no
// viewer is installed.
QString FindDocumentViewer(const QString &folder, const QString &file);

// The arguments that open `document` at `page` (1-based; 0 or less: the first page) in
// `viewer`. A viewer that cannot be told a page gets the document alone.
QStringList DocumentViewerArguments(const QString &viewer, const QString &document, int page);

// Ends the viewer started by the previous call (waiting up to 2000 ms), then starts `viewer`
// with the document. True when the viewer started.
bool OpenDocumentInViewer(const QString &viewer, const QString &document, int page);

// "Help/<file>" below the start folder, else beside the program, at a page ("Manual.pdf",
// "UpdateInfo.pdf"). Without a viewer of the list, the desktop opens the file (without the
// page). False when the file is missing or nothing could open it.
bool OpenHelpDocument(const QString &startFolder, const QString &file, int page = 0);

// Opens "Help/<file>" as OpenHelpDocument does; when that fails, one box says why, with the
// file's path: the file is missing, or no viewer could be started for it. True when it opened.
bool ShowHelpDocument(const QString &startFolder, const QString &file, int page = 0);

// Why "Help/<file>" did not open, with its path, as ShowHelpDocument says it.
std::string HelpDocumentProblem(const QString &startFolder, const QString &file);

// The process id of the viewer this program started while it runs, else 0.
qint64 DocumentViewerProcessId();

// Ends the viewer this program started, if it still runs.
void CloseDocumentViewer();
