#pragma once
// A main window on settings in memory, with the terms accepted and no start-up timers, for the
// offscreen tests that click through it by the controls' object names.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

#include "core/platform/Globals.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/platform/SettingsStore.h"
#include "core/shell/ShellProject.h"
#include "gui/MainWindow.h"
#include "gui/TreeWindow.h"

namespace maintest {

struct MainFixture : ::testing::Test {
    kv::ScriptedUiPort ui;
    MemorySettingsStore store;
    QTemporaryDir tmp;
    QDir dir;
    std::unique_ptr<TMainForm> form;

    void SetUp() override {
        SimulationIdle = 1;
        dir = QDir(tmp.path());
        store.Write("ACPT", "1");
        store.Write("OPEN_TEMPLATE", "0");
        TMainForm::Options o;
        o.startTimers = false;
        o.templatesFolder = dir.filePath("Templates");
        QDir().mkpath(o.templatesFolder);
        form = std::make_unique<TMainForm>(store, o);
        form->show();
        ASSERT_TRUE(form->isEnabled());
    }
    void TearDown() override {
        SimulationIdle = 1;
        form.reset();
    }

    TFElementeTree *Tree() { return form->TreeWindow(); }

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
    static void WriteFile(const QString &path, const QByteArray &content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

} // namespace maintest
