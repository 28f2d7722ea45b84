#pragma once
// A main window on settings in memory, with the terms accepted and no start-up timers, for the
// offscreen tests that click through it by the controls' object names.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/platform/Globals.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/platform/SettingsStore.h"
#include "core/shell/ShellProject.h"
#include "gui/MainWindow.h"
#include "gui/MessagePanel.h"
#include "gui/TreeWindow.h"

#include <sys/wait.h>

namespace maintest {

// A stand-in viewer named like a real one: it writes its arguments, one a line, and waits (or
// ends, `waits` false). The list appears whole under its name, so a test that sees the file never
// reads it half written on a loaded machine.
inline QString MakeFakeViewer(const QString &folder, const QString &name, const QString &argsFile,
                              bool waits = true) {
    const QString path = QDir(folder).filePath(name);
    const QByteArray args = "\"" + argsFile.toUtf8() + "\"";
    const QByteArray part = "\"" + argsFile.toUtf8() + ".part\"";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + part + "\n/bin/mv " +
            part + " " + args + "\n" + (waits ? "exec sleep 30\n" : ""));
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The pixels of a button drawn in a strong colour (a red or green text), none of the greys a
// disabled button is drawn in.
inline int ColouredPixels(QWidget *button) {
    const QImage image = button->grab().toImage();
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            coloured += c.hsvSaturation() > 128 && c.value() > 64;
        }
    return coloured;
}

// The arguments a stand-in viewer wrote to `argsFile`, one a line, read once the list has appeared
// in its folder (it appears whole), however long the viewer took to start. The minute's bound only
// ends the wait for a viewer that never writes, so that its test fails instead of hanging: it
// gives the empty list, which no test expects.
inline QStringList ViewerArguments(const QString &argsFile) {
    QFileSystemWatcher folder({QFileInfo(argsFile).absolutePath()});
    QEventLoop loop;
    QObject::connect(&folder, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (QFileInfo::exists(argsFile))
            loop.quit();
    });
    QTimer hang;
    hang.setSingleShot(true);
    QObject::connect(&hang, &QTimer::timeout, &loop, &QEventLoop::quit);
    hang.start(60000);
    // Written before the folder was watched: nothing more to wait for.
    if (!QFileInfo::exists(argsFile))
        loop.exec();
    QFile f(argsFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

struct MainFixture : ::testing::Test {
    kv::ScriptedUiPort ui;
    MemorySettingsStore store;
    QTemporaryDir tmp;
    QDir dir;
    std::unique_ptr<TMainForm> form;
    // A test that points the program at another start folder or viewer path gets them back here,
    // also when it stops at a failed assertion half way.
    const std::filesystem::path startFolder = StartFolder;
    const QByteArray path = qgetenv("PATH");

    void SetUp() override {
        dir = QDir(tmp.path());
        store.Write("ACPT", "1");
        store.Write("OPEN_TEMPLATE", "0");
        TMainForm::Options o;
        o.startTimers = false;
        o.templatesFolder = dir.filePath("Templates");
        QDir().mkpath(o.templatesFolder);
        form = std::make_unique<TMainForm>(store, o);
        form->show();
        // The main window as the program shows it: maximised once the window system answers,
        // before any window opens in its area.
        QApplication::processEvents();
        ASSERT_TRUE(form->isEnabled());
    }
    void TearDown() override {
        form.reset();
        StartFolder = startFolder;
        qputenv("PATH", path);
    }

    TFElementeTree *Tree() { return form->TreeWindow(); }
    // The message panel's lines as they read, one a line.
    QString MessagePanelText() {
        const QAbstractItemModel *lines = Tree()->memo_Msg->model();
        QStringList texts;
        for (int row = 0; row < lines->rowCount(); ++row)
            texts << lines->index(row, 0).data().toString();
        return texts.join('\n');
    }

    void Click(const char *name) {
        QWidget *w = form->findChild<QWidget *>(name);
        ASSERT_NE(w, nullptr) << name;
        if (auto *t = qobject_cast<QToolButton *>(w))
            t->click();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->click();
    }
    void Trigger(const char *name) {
        QAction *a = form->findChild<QAction *>(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    std::vector<std::string> TreeTexts() {
        std::vector<std::string> texts;
        if (Tree())
            for (kv::TreeNode *n : Tree()->Tree().AllNodes())
                texts.push_back(std::string(static_cast<std::size_t>(n->Level()), ' ') + n->Text());
        return texts;
    }
    // The child control of a window by its name; a missing one fails the test.
    template <class T> static T *C(QWidget *w, const char *name) {
        T *c = w ? w->findChild<T *>(name) : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Whether an editor offers OK (it holds changes to take over).
    static bool OkShown(QWidget *w) { return C<QPushButton>(w, "btnUebernehmen")->isVisibleTo(w); }
    // A layered editor's result views: each shows its own title bar, the others' stay hidden.
    static void ExpectEachResultViewShowsItsTitleBar(QWidget *w) {
        const struct {
            const char *button, *strip, *text;
        } views[] = {{"bt_Result1", "Panel5", "Graphical Results"},
                     {"bt_Result2", "Panel28", " Numerical Results "},
                     {"bt_Result3", "Panel30", " Layer-Temperatures "}};
        for (const auto &shown : views) {
            C<QPushButton>(w, shown.button)->click();
            EXPECT_EQ(C<QLabel>(w, shown.strip)->text(), shown.text);
            for (const auto &other : views)
                EXPECT_EQ(C<QLabel>(w, other.strip)->isVisibleTo(w), other.strip == shown.strip)
                    << shown.button << " " << other.strip;
        }
    }
    static void WriteFile(const QString &path, const QByteArray &content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Template 1 as shipped, or with `edit` applied to its lines first, opened from the test's
    // folder; `node` becomes its node named `name`.
    void OpenTemplate1(const std::function<void(QByteArray &)> &edit, const char *name,
                       kv::TreeNode *&node) {
        QFile f(QString(KV_SOURCE_DIR) + "/Templates/template1.kvd");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        if (edit)
            edit(bytes);
        const QString path = dir.filePath("template1.kvd");
        WriteFile(path, bytes);
        ASSERT_TRUE(form->OpenProjectFile(path));
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (n->Text() == name)
                node = n;
        ASSERT_NE(node, nullptr) << name;
    }
    // Waits for a forked child that exits with the bits of the checks it failed; `failed` becomes
    // those bits. A child ended by a signal fails the test.
    static void WaitForChild(pid_t pid, int &failed) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_FALSE(WIFSIGNALED(status)) << "the program ended by signal " << WTERMSIG(status);
        ASSERT_TRUE(WIFEXITED(status));
        failed = WEXITSTATUS(status);
    }
};

// The answers to the question before a save over a file another writer changed, and whether
// each lets the save write.
struct SaveOverAnswer {
    kv::MsgAnswer answer;
    bool saved;
};
inline constexpr SaveOverAnswer SaveOverAnswers[] = {{kv::MsgAnswer::Cancel, false},
                                                     {kv::MsgAnswer::Overwrite, true},
                                                     {kv::MsgAnswer::SaveAs, true}};

} // namespace maintest
