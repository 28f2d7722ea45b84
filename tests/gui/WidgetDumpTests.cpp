// A dump of every window's widgets, for telling whether a change to how the windows are built
// changed what they show. It runs only when KV_WIDGET_DUMP names the file to write, and then
// writes, over templates 1 to 8 after a run: the main window; each editor at 716 x 528 and at
// 1920 x 1080, every page of every page control and every view on it (and each mode of the
// windows whose list switches a page between modes); the material and wall library windows. Each
// widget is one line in the order of the object tree: its path of object names (a class where it
// has none), class, visible/enabled, geometry within its window, and its texts (labels, buttons,
// fields, group titles, lists' items, tabs, spin boxes, table headers); each window ends with
// its focus chain.
//
// To compare a change to the windows with the code before it, build both commits and run the
// same test with each, then compare the two files:
//   git worktree add /tmp/base BASE && (cd /tmp/base && bash scripts/setup.sh)
//   export QT_QPA_PLATFORM=offscreen
//   KV_WIDGET_DUMP=/tmp/before.txt /tmp/base/build/gui_tests --gtest_filter='WidgetDump.*'
//   KV_WIDGET_DUMP=/tmp/after.txt build/gui_tests --gtest_filter='WidgetDump.*'
//   diff /tmp/before.txt /tmp/after.txt
// A change that keeps the windows as they were leaves the diff empty. (The base commit needs
// this file: copy it there if the base predates it.) Two runs of one build write the same file:
// the temporary folder, the clock and the run's times are written as placeholders.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextStream>

#include "EveryWindowWalk.h"
#include "core/platform/SettingsStore.h"
#include "gui/layers/LayerGrid.h"
#include "gui/libraries/MaterialLibraryForm.h"
#include "gui/libraries/WallLibraryForm.h"

namespace {

struct WidgetDump : windowwalk::EveryWindow {
    QString out;
    QString tmpPath;

    QString Clean(QString text) const {
        // The project lies in a folder of its own for each run, the libraries in the checkout's;
        // the clock and the run's times differ from run to run.
        static const QRegularExpression clock(
            "\\d{1,2}\\. \\d{1,2}\\. \\d{4}  /  \\d{1,2}:\\d{1,2}");
        static const QRegularExpression times(
            "(Computing time|CPU time|calc\\. time): [0-9.]+ sec");
        text.replace(tmpPath, "<tmp>");
        text.replace(QDir::toNativeSeparators(KV_SOURCE_DIR), "<source>");
        text.replace(clock, "<clock>");
        text.replace(times, "\\1: <t> sec");
        text.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r").replace('\t', "\\t");
        return text;
    }
    static QString Rect(QRect r) {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    static QString Step(const QObject *o) {
        return o->objectName().isEmpty() ? QString(o->metaObject()->className()) : o->objectName();
    }
    static QString Path(const QWidget *w, const QWidget *window) {
        QStringList steps;
        for (const QWidget *p = w; p && p != window; p = p->parentWidget())
            steps.prepend(Step(p));
        return steps.join('/');
    }
    static QString Headers(const QAbstractItemModel *m, Qt::Orientation o, int count) {
        QStringList texts;
        for (int i = 0; i < std::min(count, 60); ++i)
            texts << m->headerData(i, o, Qt::DisplayRole).toString();
        return texts.join('|');
    }

    // What `w` shows of its own, beside its place.
    QString Texts(QWidget *w) const {
        QStringList t;
        if (auto *l = qobject_cast<QLabel *>(w))
            t << "text=" + Clean(l->text());
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            t << "text=" + Clean(b->text());
            if (b->isCheckable())
                t << QString("checked=%1").arg(b->isChecked());
        }
        if (auto *e = qobject_cast<QLineEdit *>(w))
            t << "text=" + Clean(e->text()) << QString("readonly=%1").arg(e->isReadOnly());
        if (auto *g = qobject_cast<QGroupBox *>(w)) {
            t << "title=" + Clean(g->title());
            if (g->isCheckable())
                t << QString("checked=%1").arg(g->isChecked());
        }
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            QStringList items;
            for (int i = 0; i < c->count(); ++i)
                items << Clean(c->itemText(i));
            t << "items=" + items.join('|') << QString("current=%1").arg(c->currentIndex());
        }
        if (auto *s = qobject_cast<QTabWidget *>(w)) {
            QStringList tabs;
            for (int i = 0; i < s->count(); ++i)
                tabs << Clean(s->tabText(i)) + (s->isTabVisible(i) ? "" : "(hidden)");
            t << "tabs=" + tabs.join('|') << QString("current=%1").arg(s->currentIndex());
        }
        if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
            t << "value=" + Clean(s->text());
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model()) {
            const QAbstractItemModel *m = v->model();
            t << QString("rows=%1 cols=%2").arg(m->rowCount()).arg(m->columnCount())
              << "hheader=" + Clean(Headers(m, Qt::Horizontal, m->columnCount()))
              << "vheader=" + Clean(Headers(m, Qt::Vertical, m->rowCount()));
        }
        // A report's beginning; its cut falls after the clock is written as a placeholder.
        if (auto *e = qobject_cast<QTextEdit *>(w))
            t << "text=" + Clean(e->toPlainText()).left(400);
        if (auto *e = qobject_cast<QPlainTextEdit *>(w))
            t << "text=" + Clean(e->toPlainText()).left(400);
        if (!w->toolTip().isEmpty())
            t << "tip=" + Clean(w->toolTip());
        return t.join(' ');
    }

    // `root` and every widget below it, in the order of the object tree, placed within `window`.
    void Widgets(QWidget *root, QWidget *window) {
        const QPoint at = root == window ? QPoint(0, 0) : root->mapTo(window, QPoint(0, 0));
        out += QString("%1 [%2] %3%4 %5 %6\n")
                   .arg(Path(root, window), root->metaObject()->className(),
                        root->isVisible() ? "V" : "-", root->isEnabled() ? "E" : "-",
                        Rect(QRect(at, root->size())), Texts(root));
        for (QObject *child : root->children())
            if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow())
                Widgets(w, window);
    }

    // The widgets of `window` that Tab reaches, in the order it reaches them.
    void FocusChain(QWidget *window) {
        QStringList chain;
        for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
            if (window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
                chain << Path(w, window);
        out += "focus: " + chain.join(" > ") + "\n";
    }

    void Window(const QString &title, QWidget *window) {
        out += "== " + title + "\n";
        Widgets(window, window);
        FocusChain(window);
    }

    // With KV_WIDGET_GRABS naming a folder, each view of the editors it names (a list of class
    // names after the folder, "dir:TForm_ErdBT,TFormBTAdj") is grabbed there as a picture. A
    // grab lays out the hidden scroll bars too: compare dumps written both with or both without.
    static void Grab(QMdiSubWindow *window, const std::string &where) {
        const QStringList grabs = qEnvironmentVariable("KV_WIDGET_GRABS").split(':');
        if (grabs.size() < 2 || !grabs[1].split(',').contains(window->widget()->objectName()))
            return;
        QString name = QString::fromStdString(where);
        name.replace(QRegularExpression("[^A-Za-z0-9_]+"), "-");
        window->grab().save(QDir(grabs[0]).filePath(name + ".png"), "PNG");
    }

    void Editor(const QString &project, TEditorBase *editor) {
        const QString name = editor->objectName();
        QMdiSubWindow *sub = editor->SubWindow();
        // The dump walks the ground element's boundary temperatures too.
        QComboBox *modes = windowwalk::ModeList(editor, {{"TForm_ErdBT", "combo_BoundTemp"}});
        const int mode0 = modes ? modes->currentIndex() : 0;
        for (const QSize size : {QSize(716, 528), QSize(1920, 1080)}) {
            sub->showNormal();
            sub->resize(size);
            Flush();
            const QString at =
                project + " " + name + QString(" %1x%2").arg(size.width()).arg(size.height());
            Window(at, editor);
            ForEachMode(modes, [&](int mode) {
                const QString m = modes ? QString(" mode %1").arg(mode) : QString();
                ForEachView(editor, (at + m).toStdString(),
                            [&](QWidget *page, const std::string &where) {
                                Flush();
                                out += "== " + QString::fromStdString(where) + "\n";
                                Widgets(page, editor);
                                Grab(sub, where);
                            });
            });
            if (modes) {
                modes->setCurrentIndex(mode0);
                Flush();
                ui.Clear();
            }
        }
    }

    // The material and wall library windows, opened from an opaque element's editor as the user
    // opens them.
    void Libraries(TEditorBase *editor) {
        const std::vector<QWidget *> libraries = OpenLibraries(editor);
        ASSERT_EQ(libraries.size(), 2u);
        for (QWidget *w : libraries) {
            ASSERT_NE(w, nullptr);
            const QString name = w->metaObject()->className();
            auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
            for (const QSize size : {QSize(716, 528), QSize(1920, 1080)}) {
                if (sub) {
                    sub->showNormal();
                    sub->resize(size);
                } else {
                    w->resize(size);
                }
                Flush();
                Window(name + QString(" %1x%2").arg(size.width()).arg(size.height()), w);
            }
        }
        CloseLibraries();
        ui.Clear();
    }
};

TEST_F(WidgetDump, EveryWindowOfTheTemplates) {
    const QString file = qEnvironmentVariable("KV_WIDGET_DUMP");
    if (file.isEmpty())
        GTEST_SKIP() << "KV_WIDGET_DUMP names no file to write";
    tmpPath = QDir::toNativeSeparators(dir.path());
    const std::string libs = std::string(KV_SOURCE_DIR) + "/Lib/";
    store.Write(kv::SetLayerLibPath, libs + "Layer_Lib/");
    store.Write(kv::SetWallLibPath, libs + "Wall_Lib/");
    form->showNormal();
    form->resize(1920, 1080);
    Flush();
    bool libraries = false;
    for (int n = 1; n <= 9; ++n) {
        const QString project = n <= 8 ? QString("template%1").arg(n) : QString("twozones");
        OpenAndRun(n <= 8 ? Template(n)
                          : QDir(KV_SOURCE_DIR).filePath("tests/data/adjacent/twozones.kvd"));
        Window(project + " main window", form.get());
        ForEachWindow([&](TEditorBase *editor) {
            Editor(project, editor);
            if (!libraries && dynamic_cast<TFormVarBTopak *>(editor)) {
                libraries = true;
                Libraries(editor);
            }
        });
    }
    EXPECT_TRUE(libraries);
    QSaveFile save(file);
    ASSERT_TRUE(save.open(QIODevice::WriteOnly)) << file.toStdString();
    save.write(out.toUtf8());
    ASSERT_TRUE(save.commit()) << file.toStdString();
}

} // namespace
