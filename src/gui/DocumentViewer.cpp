#include "gui/DocumentViewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "core/platform/UiPort.h"

namespace {

// Viewers that can open a document at a page come first; the desktop's opener is the last
// resort.
const char *const KnownViewers[] = {"okular", "evince", "zathura", "qpdfview", "mupdf", "xdg-open"};

// The one viewer process the program started. It is never deleted, so that a viewer still
// open when the program ends stays open (deleting a QProcess kills its process).
QProcess *&ViewerProcess() {
    static QProcess *process = nullptr;
    return process;
}

void EndViewer() {
    QProcess *p = ViewerProcess();
    if (!p || p->state() == QProcess::NotRunning)
        return;
    p->terminate();
    if (!p->waitForFinished(2000)) {
        p->kill();
        p->waitForFinished(1000);
    }
}

// "<folder>/Help/<file>".
QString InHelp(const QString &folder, const QString &file) {
    return QDir(QDir(folder).filePath("Help")).filePath(file);
}

// The document opened for a help file: the start folder's where it is there, else the one
// beside the program where that is there; a missing one is named by the start folder's path.
QString HelpDocumentPath(const QString &startFolder, const QString &file) {
    const QString inStart = InHelp(startFolder, file);
    if (QFileInfo(inStart).isFile() || ProgramFolder().isEmpty())
        return inStart;
    const QString besideProgram = InHelp(ProgramFolder(), file);
    return QFileInfo(besideProgram).isFile() ? besideProgram : inStart;
}

} // namespace

QString &ProgramFolder() {
    static QString folder;
    return folder;
}

QString FindDocumentViewer(const QString &folder, const QString &file) {
    if (!QFileInfo(QDir(folder).filePath(file)).isFile())
        return {};
    for (const char *name : KnownViewers) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QStringList DocumentViewerArguments(const QString &viewer, const QString &document, int page) {
    const QString name = QFileInfo(viewer).fileName();
    if (page <= 0)
        return {document};
    const QString p = QString::number(page);
    if (name == "okular")
        return {"--page", p, document};
    if (name == "evince")
        return {"--page-index=" + p, document};
    if (name == "zathura")
        return {"--page=" + p, document};
    if (name == "qpdfview")
        return {document + "#" + p};
    if (name == "mupdf")
        return {document, p};
    return {document};
}

bool OpenDocumentInViewer(const QString &viewer, const QString &document, int page) {
    EndViewer();
    if (viewer.isEmpty())
        return false;
    QProcess *&p = ViewerProcess();
    if (!p)
        p = new QProcess;
    p->setProgram(viewer);
    p->setArguments(DocumentViewerArguments(viewer, document, page));
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start();
    return p->waitForStarted(5000);
}

bool OpenHelpDocument(const QString &startFolder, const QString &file, int page) {
    const QString document = HelpDocumentPath(startFolder, file);
    if (!QFileInfo(document).isFile())
        return false;
    const QString viewer = FindDocumentViewer(QFileInfo(document).path(), file);
    if (!viewer.isEmpty() && OpenDocumentInViewer(viewer, document, page))
        return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(document));
}

std::string HelpDocumentProblem(const QString &startFolder, const QString &file) {
    const QString document = HelpDocumentPath(startFolder, file);
    const std::string path = QDir::toNativeSeparators(document).toStdString();
    if (!QFileInfo(document).isFile())
        return "File <" + file.toStdString() + "> not found !\n\n" + path;
    return "No viewer could be started for the file <" + file.toStdString() + ">:\n\n" + path +
           "\n\nInstall a PDF viewer, or open the file with a program of your choice.";
}

bool ShowHelpDocument(const QString &startFolder, const QString &file, int page) {
    if (OpenHelpDocument(startFolder, file, page))
        return true;
    kv::ShowMessage(HelpDocumentProblem(startFolder, file));
    return false;
}

qint64 DocumentViewerProcessId() {
    QProcess *p = ViewerProcess();
    return p && p->state() != QProcess::NotRunning ? p->processId() : 0;
}

void CloseDocumentViewer() { EndViewer(); }
