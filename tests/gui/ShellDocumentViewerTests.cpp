/*
 * Checks how a document is handed to an external viewer program: the arguments that ask for a
 * page, the refusal when the document is absent, and the life of the viewer process. Fake viewers
 * made in a temporary folder stand in for real ones and record the arguments they get. The
 * routines remember one viewer process between calls, so a test that opens one closes it again
 * before it ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <sys/types.h>

#include "MainTestFixture.h"
#include "gui/DocumentViewer.h"

namespace {

using maintest::MakeFakeViewer;
using maintest::ViewerArguments;

} // namespace

TEST(ShellDocumentViewer, PageArgumentsPerViewer) {
    const QString doc = "/s f/Help/Manual.pdf";
    EXPECT_EQ(DocumentViewerArguments("/usr/bin/okular", doc, 18),
              QStringList({"--page", "18", doc}));
    EXPECT_EQ(DocumentViewerArguments("evince", doc, 3), QStringList({"--page-index=3", doc}));
    EXPECT_EQ(DocumentViewerArguments("zathura", doc, 3), QStringList({"--page=3", doc}));
    EXPECT_EQ(DocumentViewerArguments("/usr/bin/xdg-open", doc, 18), QStringList({doc}));
    // Page 0 asks for no page, so even a viewer that takes a page argument gets the path alone.
    EXPECT_EQ(DocumentViewerArguments("okular", doc, 0), QStringList({doc}));
}

TEST(ShellDocumentViewer, NoViewerForAMissingDocument) {
    QTemporaryDir dir;
    EXPECT_TRUE(FindDocumentViewer(dir.path(), "Manual.pdf").isEmpty());
    EXPECT_FALSE(OpenHelpDocument(dir.path(), "Manual.pdf", 1));
}

TEST(ShellDocumentViewer, PathWithBlanksAndQuotesStaysOneArgument) {
    QTemporaryDir dir;
    // A shell would split this path at the blanks and end the command at the semicolon; the viewer
    // must get it as one argument.
    const QString folder = dir.filePath("start \"folder\" ; x");
    QDir().mkpath(folder + "/Help");
    const QString doc = folder + "/Help/Manual.pdf";
    QFile(doc).open(QIODevice::WriteOnly);
    const QString args = dir.filePath("args.txt");
    // The fake is named okular because the form of the page argument is chosen by the viewer's
    // name.
    const QString viewer = MakeFakeViewer(dir.path(), "okular", args);
    ASSERT_TRUE(OpenDocumentInViewer(viewer, doc, 18));
    EXPECT_EQ(ViewerArguments(args), QStringList({"--page", "18", doc}));
    CloseDocumentViewer();
    EXPECT_EQ(DocumentViewerProcessId(), 0);
}

TEST(ShellDocumentViewer, NextDocumentEndsOnlyTheViewerStartedBefore) {
    QTemporaryDir dir;
    const QString doc = dir.filePath("UpdateInfo.pdf");
    QFile(doc).open(QIODevice::WriteOnly);
    const QString viewer = MakeFakeViewer(dir.path(), "viewer", dir.filePath("a1.txt"));
    // A process the program did not start through the viewer routine must survive.
    QProcess other;
    other.start("sleep", {"30"});
    ASSERT_TRUE(other.waitForStarted());

    ASSERT_TRUE(OpenDocumentInViewer(viewer, doc, 1));
    const qint64 first = DocumentViewerProcessId();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(OpenDocumentInViewer(viewer, doc, 2));
    const qint64 second = DocumentViewerProcessId();
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    // Signal 0 sends nothing and only asks whether the process exists. An ended child that nobody
    // has waited for still counts as existing, so the second open must have waited for the first
    // viewer too.
    EXPECT_NE(::kill(static_cast<pid_t>(first), 0), 0); // the first viewer is gone
    EXPECT_EQ(other.state(), QProcess::Running);
    CloseDocumentViewer();
    other.kill();
    other.waitForFinished();
}
