/*
 * Drives the terms, about, splash and start windows with simulated clicks and checks what they
 * leave behind: enabled state, stored keys and the choice reported. The terms and start windows
 * get a fresh in-memory settings store per test, so nothing carries over from one test to the
 * next; the ini tests use the file-backed store instead. Windows that delete themselves on closing
 * are held by QPointer and only vanish once Flush has delivered the pending deletes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/platform/SettingsStore.h"
#include "gui/AboutForm.h"
#include "gui/QtSettingsStore.h"
#include "gui/SplashForm.h"
#include "gui/StartForm.h"
#include "gui/TermsForm.h"

namespace {

// deleteLater only posts an event, and no event loop runs between the statements of a test, so the
// deletion has to be delivered by hand. The null receiver covers every object of the thread;
// posted events of other types stay queued.
void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

TEST(ShellTerms, AcceptedBeforeEnablesTheMainWindowAtOnce) {
    MemorySettingsStore store;
    store.Write("ACPT", "1");
    QWidget mainWindow;
    // Disabled beforehand, so that an enabled window afterwards can only be the gate's doing.
    mainWindow.setEnabled(false);
    int ended = 0;
    // A null result means there is no terms window to wait for; the callback counts requests to
    // end the program.
    EXPECT_EQ(TermsForm::ApplyTermsGate(store, &mainWindow, [&] { ++ended; }), nullptr);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(ended, 0);
}

TEST(ShellTerms, AcceptEnablesTheMainWindowAndIsRemembered) {
    MemorySettingsStore store;
    // The first-run defaults must leave the terms unaccepted, otherwise the gate would return null
    // as in the test above.
    kv::WriteFirstRunDefaults(store, "/tmp");
    QWidget mainWindow;
    mainWindow.setEnabled(false);
    int ended = 0;
    // QPointer turns null when the form is deleted, so the last check can ask for it without
    // touching freed memory.
    QPointer<TermsForm> form = TermsForm::ApplyTermsGate(store, &mainWindow, [&] { ++ended; });
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
    QTest::mouseClick(form->btnAccept, Qt::LeftButton);
    Flush();
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(store.ReadString("ACPT"), "1");
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(form); // closed and gone
}

TEST(ShellTerms, CloseEndsTheProgramWithoutAcceptance) {
    MemorySettingsStore store;
    QWidget mainWindow;
    mainWindow.setEnabled(false);
    int ended = 0;
    QPointer<TermsForm> form = TermsForm::ApplyTermsGate(store, &mainWindow, [&] { ++ended; });
    ASSERT_TRUE(form);
    QTest::mouseClick(form->btnClose, Qt::LeftButton);
    Flush();
    // Closing the window also counts as an ending, so the button's path must not report it twice.
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(mainWindow.isEnabled());
    // The store never held ACPT: a missing key reads as not accepted, and closing must not write
    // an acceptance.
    EXPECT_FALSE(TermsForm::TermsAccepted(store));
}

TEST(ShellTerms, ClosingTheWindowCountsAsClose) {
    MemorySettingsStore store;
    QWidget mainWindow;
    mainWindow.setEnabled(false);
    int ended = 0;
    QPointer<TermsForm> form = TermsForm::ApplyTermsGate(store, &mainWindow, [&] { ++ended; });
    ASSERT_TRUE(form);
    // Closes without a button click, as the title bar would; the main window must stay locked here
    // too.
    form->close();
    Flush();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(mainWindow.isEnabled());
}

TEST(ShellAbout, ShowsTheProgramVersion) {
    AboutForm about;
    auto *version = about.findChild<QLabel *>("lb_Version");
    ASSERT_NE(version, nullptr);
    // The version is spelled out here and in the caption below, so both literals change with a new
    // version.
    EXPECT_EQ(version->text(), "4.09.04");
    EXPECT_EQ(AboutForm::VersionCaption(), "Kalvendor-MORAVEL     Version: 4.09.04");
}

TEST(ShellSplash, RecordsTheWorkingDirectoryAsStartFolder) {
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QPointer<SplashForm> splash = new SplashForm;
    // The working directory belongs to the whole process, so it is put back before any check can
    // leave the test. It also shows that the splash took the folder in its constructor and does
    // not ask for it later.
    QDir::setCurrent(before);
    // Canonical paths resolve symbolic links; a temporary folder reached through a link would
    // otherwise differ as text.
    EXPECT_EQ(QDir(splash->startFolder()).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_FALSE(splash->startFolder().endsWith('/'));
    splash->show();
    // With 0 the close is due at once, so Flush alone is enough to see the splash deleted.
    splash->closeWhenShownFor(0);
    Flush();
    EXPECT_FALSE(splash);
}

TEST(ShellSettings, IniFileKeepsValuesAcrossInstances) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("settings.ini");
    {
        // The inner scope destroys this instance before the next one opens the same path, so the
        // values have to outlive the object.
        QtSettingsStore s(ini);
        kv::WriteFirstRunDefaults(s, "/opt/kv");
        // An unquoted comma would make QSettings read a list, and a backslash starts an escape in
        // an ini file; both must come back unchanged, even a backslash at the end.
        s.Write("MRU1", "/home/u/a b,c.kvd");
        s.Write("IDIR", "C:\\Projekte\\");
    }
    QtSettingsStore s(ini);
    EXPECT_EQ(s.ReadString("BGCOLOR"), "16513015");
    EXPECT_EQ(s.ReadInt("prjtree_height", 0), 500);
    EXPECT_EQ(s.ReadString("MRU1"), "/home/u/a b,c.kvd");
    EXPECT_EQ(s.ReadString("IDIR"), "C:\\Projekte\\");
    // The defaults write no VERSION, and a key never written must not appear as present.
    EXPECT_FALSE(s.Contains("VERSION"));
    s.Remove("MRU1");
    EXPECT_FALSE(s.Contains("MRU1"));
}

TEST(ShellSettings, UserFileBelongsToTheOrganisation) {
    QtSettingsStore s;
    EXPECT_TRUE(s.FileName().contains("Kalvendor_MORAVEL")) << s.FileName().toStdString();
    EXPECT_TRUE(s.FileName().endsWith(".ini"));
}

// ---------------------------------------------------------------------------------------------

namespace {

// The members are built before the constructor body runs, although they are declared below it. A
// test declares the fixture ahead of its form, so folder and store outlive the form that uses
// them.
struct StartFixture {
    StartFixture() {
        kv::WriteFirstRunDefaults(store, "/tmp");
        // Templates 2 and 5 exist, template 5 with a preview picture.
        for (int n : {2, 5}) {
            QFile f(StartForm::TemplatePath(dir.path(), n));
            f.open(QIODevice::WriteOnly);
            f.write("BEGIN PROJECT\r\nEND PROJECT\r\n");
        }
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::blue);
        img.save(StartForm::TemplateImagePath(dir.path(), 5), "JPG");
        // The latest push goes to the front: new.kvd ends in row 0 and old.kvd in row 1.
        kv::PushRecentProject(store, "/p/old.kvd");
        kv::PushRecentProject(store, "/p/new.kvd");
        store.Write("IDIR", "/p");
    }
    QTemporaryDir dir;
    MemorySettingsStore store;
};

} // namespace

TEST(ShellStartForm, OffersOnlyTheTemplatesThatExist) {
    StartFixture fx;
    StartForm form(fx.store, fx.dir.path());
    for (int n = 1; n <= 8; ++n) {
        // Object names count templates from 1 while the btn_Template array counts from 0, so
        // template 5 is btn_Template[4].
        auto *b = form.findChild<QToolButton *>(QString("btn_Template%1").arg(n));
        ASSERT_NE(b, nullptr) << n;
        EXPECT_EQ(b->isEnabled(), n == 2 || n == 5) << n;
    }
    EXPECT_FALSE(form.btn_Template[4]->icon().isNull());
    // Template 2 exists but has no picture: its button is usable and simply shows no icon.
    EXPECT_TRUE(form.btn_Template[1]->icon().isNull());
    ASSERT_EQ(form.list_Recent->count(), 2);
    EXPECT_EQ(form.list_Recent->item(0)->text(), "/p/new.kvd");
}

TEST(ShellStartForm, ReturnsEachChoice) {
    StartFixture fx;
    {
        // Each choice closes the dialog, so every block starts with a new form on the same
        // fixture.
        StartForm f(fx.store, fx.dir.path());
        QTest::mouseClick(f.btn_NewProject, Qt::LeftButton);
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.choice().kind, StartChoice::NewProject);
    }
    {
        StartForm f(fx.store, fx.dir.path());
        QTest::mouseClick(f.btn_ManualNewProject, Qt::LeftButton);
        EXPECT_EQ(f.choice().kind, StartChoice::ManualAndNewProject);
    }
    {
        StartForm f(fx.store, fx.dir.path());
        QTest::mouseClick(f.btn_Template[4], Qt::LeftButton);
        EXPECT_EQ(f.choice().kind, StartChoice::Template);
        // The index is the template number, not the array position: position 4 reports 5.
        EXPECT_EQ(f.choice().index, 5);
        EXPECT_EQ(f.choice().path, QDir(fx.dir.path()).filePath("template5.kvd"));
    }
    {
        StartForm f(fx.store, fx.dir.path());
        f.list_Recent->setCurrentRow(1);
        QTest::mouseClick(f.btn_OpenRecent, Qt::LeftButton);
        EXPECT_EQ(f.choice().kind, StartChoice::RecentProject);
        EXPECT_EQ(f.choice().path, "/p/old.kvd");
        // Recent projects are numbered from 1 as well, so row 1 reports index 2.
        EXPECT_EQ(f.choice().index, 2);
    }
    {
        StartForm f(fx.store, fx.dir.path());
        QString askedIn;
        // The callback answers in place of a file dialog and records the folder it was offered,
        // which is the stored IDIR.
        f.setFileChooser([&](const QString &startDir) {
            askedIn = startDir;
            return QString("/p/picked.kvd");
        });
        QTest::mouseClick(f.btn_OpenFile, Qt::LeftButton);
        EXPECT_EQ(askedIn, "/p");
        EXPECT_EQ(f.choice().kind, StartChoice::OpenFile);
        EXPECT_EQ(f.choice().path, "/p/picked.kvd");
    }
    {
        StartForm f(fx.store, fx.dir.path());
        QTest::mouseClick(f.btn_Close, Qt::LeftButton);
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_EQ(f.choice().kind, StartChoice::None);
    }
}

TEST(ShellStartForm, CancelledFileChoiceKeepsTheWindowOpen) {
    StartFixture fx;
    StartForm f(fx.store, fx.dir.path());
    // Shown first, since a form never shown would fail the visibility check whatever the click
    // did.
    f.show();
    // An empty path stands for a cancelled choice; it must neither close the form nor set a
    // choice.
    f.setFileChooser([](const QString &) { return QString(); });
    QTest::mouseClick(f.btn_OpenFile, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.choice().kind, StartChoice::None);
    f.reject();
}

TEST(ShellStartForm, WorksWithoutAnyTemplateOrRecentProject) {
    QTemporaryDir empty;
    MemorySettingsStore store;
    // The folder itself is missing and the store holds no defaults, so the form has to cope with
    // both absent at once.
    StartForm f(store, empty.filePath("no-such-folder"));
    for (auto *b : f.btn_Template)
        EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(f.list_Recent->count(), 0);
    EXPECT_FALSE(f.btn_OpenRecent->isEnabled());
    QTest::mouseClick(f.btn_NewProject, Qt::LeftButton);
    EXPECT_EQ(f.choice().kind, StartChoice::NewProject);
}

TEST(ShellStartForm, StartOptionIsStoredWhenTheWindowCloses) {
    StartFixture fx;
    StartForm f(fx.store, fx.dir.path());
    EXPECT_TRUE(f.cb_OpenAtStart->isChecked());
    f.cb_OpenAtStart->setChecked(false);
    QTest::mouseClick(f.btn_NewProject, Qt::LeftButton);
    // The form still exists here, so the option was written on closing and not by its destructor.
    EXPECT_EQ(fx.store.ReadString("OPEN_TEMPLATE"), "0");
}
