#pragma once
// A main window whose editors of every kind open from the tree and whose RUN runs the engine,
// and a walk over what each editor shows: every page, every page of the page controls on it,
// and every view its view buttons switch to. The offscreen tests that judge the windows as they
// are shown (their charts, their smallest size) share it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSize>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MainTestFixture.h"
#include "core/adjacent/AdjWindow.h"
#include "core/adjacent/AdjacentElement.h"
#include "core/ground/GroundElement.h"
#include "core/inner/InnerElement.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/SettingsStore.h"
#include "core/run/RunVariant.h"
#include "core/shell/TreeCommands.h"
#include "core/tree/TreeElement.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowElement.h"
#include "gui/EditorBase.h"
#include "gui/ProgramWindows.h"
#include "gui/ProjectForm.h"
#include "gui/adjacent/BTAdjForm.h"
#include "gui/adjacent/WinAdjForm.h"
#include "gui/ground/ErdBTForm.h"
#include "gui/inner/InnenBTForm.h"
#include "gui/layers/LayerGrid.h"
#include "gui/libraries/MaterialLibraryForm.h"
#include "gui/libraries/WallLibraryForm.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/variant/VariantForm.h"
#include "gui/window/WindowForm.h"
#include "gui/zone/ZoneForm.h"
#include "gui/zoneloads/ZoneLoadEditor.h"

namespace windowwalk {

// {window, list}: a list that switches the window's page between modes.
using ModeListName = std::pair<const char *, const char *>;
// The lists whose modes a walk of the windows shows each.
inline const ModeListName ModeLists[] = {
    {"TForm_Luftw", "combo_Vent"},        {"TForm_IGain", "combo_Qi"},
    {"TForm_Humid", "combo_Humid"},       {"TForm_WB", "combo_TB"},
    {"TFormVarBTtrans", "combo_Shading"}, {"TFormBTAdj", "combo_AirCoupling"},
};

// The list of `editor` among ModeLists and `more` that switches its page between modes (null
// for a window without one).
inline QComboBox *ModeList(QWidget *editor, const std::vector<ModeListName> &more = {}) {
    std::vector<ModeListName> lists(std::begin(ModeLists), std::end(ModeLists));
    lists.insert(lists.end(), more.begin(), more.end());
    QComboBox *modes = nullptr;
    for (const auto &[window, list] : lists)
        if (editor->objectName() == window)
            modes = editor->findChild<QComboBox *>(list);
    return modes;
}

// The cells of the tables on `page` that show less than their text, in the rows a look at a table
// meets (a year of hours is long): any such cell where the table has room for the whole texts of
// all its columns; where room runs out, a cut cell on screen whose tooltip does not read whole.
inline std::vector<std::string> CutCells(QWidget *page) {
    std::vector<std::string> out;
    for (QTableView *t : page->findChildren<QTableView *>()) {
        const QAbstractItemModel *m = t->model();
        if (!t->isVisible() || !m)
            continue;
        // A cell's text sits between margins of the focus frame and a pixel on each side; the
        // grid line takes a pixel of the column.
        const int margins =
            2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
        const int grid = t->showGrid() ? 1 : 0;
        auto needs = [&](const QModelIndex &i) {
            const QString text = i.data().toString();
            if (text.trimmed().isEmpty())
                return 0;
            const QVariant font = i.data(Qt::FontRole);
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : t->font());
            return fm.horizontalAdvance(text) + margins + grid;
        };
        // A cell spanning columns has their width; the widths its columns need come from the
        // cells of one column.
        auto has = [&](const QModelIndex &i) {
            int width = 0;
            for (int c = i.column(); c < i.column() + t->columnSpan(i.row(), i.column()); ++c)
                width += t->columnWidth(c);
            return width;
        };
        int all = 0;
        std::vector<QModelIndex> cut;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (t->isColumnHidden(c))
                continue;
            int column = 0;
            for (int r = 0; r < std::min(m->rowCount(), 200); ++r) {
                if (t->isRowHidden(r))
                    continue;
                const QModelIndex i = m->index(r, c);
                // Laying a text out is the walk's dearest measure: once a cell.
                const int need = needs(i);
                if (t->columnSpan(r, c) == 1)
                    column = std::max(column, need);
                if (need > has(i))
                    cut.push_back(i);
            }
            all += column;
        }
        const bool room = all <= t->viewport()->width();
        for (const QModelIndex &i : cut) {
            const QString text = i.data().toString().trimmed();
            const std::string at =
                t->objectName().toStdString() + " row " + std::to_string(i.row()) + " column " +
                std::to_string(i.column()) + " \"" + text.toStdString() + "\" needs " +
                std::to_string(needs(i)) + " of " + std::to_string(has(i)) + " pixels";
            if (room) {
                out.push_back(at + ", where all columns whole take " + std::to_string(all) +
                              " of " + std::to_string(t->viewport()->width()));
                continue;
            }
            const QPoint centre = t->visualRect(i).center();
            if (!t->viewport()->rect().contains(centre))
                continue;
            QHelpEvent help(QEvent::ToolTip, centre, t->viewport()->mapToGlobal(centre));
            QApplication::sendEvent(t->viewport(), &help);
            const QString told = QToolTip::isVisible() ? QToolTip::text() : QString();
            QToolTip::hideText();
            if (told != text)
                out.push_back(at + " and its tooltip reads \"" + told.toStdString() + "\"");
        }
    }
    return out;
}

// The sizes a user meets a window at, outer sizes of its frame: the size it opens with first,
// then the smallest it lets itself be made and sizes between that and the whole area (its
// smallest width at its opening height, the middle between its smallest and its opening size,
// the middle between its smallest size and the whole area), and last maximised, marked by an
// empty size. Each size once.
inline std::vector<QSize> WalkedSizes(QSize opening, QSize smallest, QSize whole) {
    const auto middle = [](QSize a, QSize b) { return (a + b) / 2; };
    std::vector<QSize> out;
    for (QSize s : {opening, smallest, QSize(smallest.width(), opening.height()),
                    middle(smallest, opening), middle(smallest, whole)}) {
        s = s.expandedTo(smallest).boundedTo(whole.expandedTo(smallest));
        if (std::find(out.begin(), out.end(), s) == out.end())
            out.push_back(s);
    }
    out.push_back(QSize());
    return out;
}

// Whether `b` switches the view of its page (a chart, a table, a map).
inline bool IsViewButton(const QAbstractButton *b) {
    static const QRegularExpression viewButton(
        "^(bt_(Result|Glaser|Report)\\d|btn_Climate(Map|Chart|Grid|Sum)|btn_GraphExtFile)$");
    return viewButton.match(b->objectName()).hasMatch();
}

// The paints of the states a walk passes through on its way to the ones it checks: held back
// while it settles (Settle), and done at the next Flush, where each widget paints once what all of
// them changed. A window's screen is still painted before each state it checks, as a user sees it
// (a chart takes its new values as it paints).
class HeldPaints : public QObject {
public:
    bool holding = false;
    bool eventFilter(QObject *o, QEvent *e) override {
        if (!holding || e->type() != QEvent::UpdateRequest ||
            !(o->isWidgetType() || o->isWindowType()))
            return false;
        if (std::find(held_.begin(), held_.end(), o) == held_.end())
            held_.push_back(o);
        return true;
    }
    void Release() {
        for (const QPointer<QObject> &o : held_)
            if (o)
                QCoreApplication::postEvent(o, new QEvent(QEvent::UpdateRequest),
                                            Qt::LowEventPriority);
        held_.clear();
    }

private:
    std::vector<QPointer<QObject>> held_;
};

struct EveryWindow : maintest::MainFixture {
    void SetUp() override {
        MainFixture::SetUp();
        RegisterProgramWindows();
        qApp->installEventFilter(&Paints());
    }
    void TearDown() override {
        qApp->removeEventFilter(&Paints());
        Paints().Release();
        UnregisterProgramWindows();
        MainFixture::TearDown();
    }
    static HeldPaints &Paints() {
        static HeldPaints paints;
        return paints;
    }
    static void Flush() {
        Paints().Release();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // As Flush, for a state on the way to the one checked: its paints are left to the next Flush.
    static void Settle() {
        Paints().holding = true;
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Paints().holding = false;
    }
    static QString Template(int n) {
        return QDir(KV_SOURCE_DIR).filePath(QString("Templates/template%1.kvd").arg(n));
    }
    // A project named as a test's parameter: "templateN" a shipped template, any other name a
    // project of the tests' data (its path there, without ".kvd").
    static QString ProjectNamed(const std::string &name) {
        return name.rfind("template", 0) == 0
                   ? Template(std::stoi(name.substr(8)))
                   : QString(KV_TEST_DATA) + "/" + QString::fromStdString(name) + ".kvd";
    }
    // The case's name for such a parameter: the project's file name alone.
    static std::string ProjectCaseName(const ::testing::TestParamInfo<const char *> &info) {
        const std::string name = info.param;
        return name.substr(name.find('/') + 1);
    }
    // The first node of the open project whose element is a `Kind`.
    template <class Kind> kv::TreeNode *First() {
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (dynamic_cast<Kind *>(NodeElement(n)))
                return n;
        ADD_FAILURE() << "no such element";
        return nullptr;
    }

    // Opens a copy of the project, calls `beforeRun` when given, and runs its first variant: the
    // project opened next may ask to save this one first, and a box's default answer is Yes.
    void OpenAndRun(const QString &source, const std::function<void()> &beforeRun = {}) {
        const QString file = dir.filePath(QFileInfo(source).fileName());
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(source, file)) << source.toStdString();
        ASSERT_TRUE(form->OpenProjectFile(file));
        if (beforeRun)
            beforeRun();
        RunFirstVariant();
    }
    // Runs the first variant of the open project by the main window's START.
    void RunFirstVariant() {
        kv::TreeNode *variant = Tree()->Tree().GetFirstNode()->Item(0);
        Tree()->SelectNode(variant);
        Click("btn_StartSim");
        ASSERT_EQ(FindVariantData(variant)->VarData.ResultsValid, 1);
        ui.Clear();
    }

    // Opens the editor of the first node of each editor class of the open project in turn,
    // hands it and its node to `visit` and closes it again. Nodes `opens` refuses are passed by
    // unopened.
    void ForEachWindowNode(const std::function<void(kv::TreeNode *, TEditorBase *)> &visit,
                           const std::function<bool(kv::TreeNode *)> &opens = {}) {
        std::set<std::string> opened;
        for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
            TTreeElement *element = NodeElement(node);
            if (!element || !element->HasEditor || (opens && !opens(node)))
                continue;
            Tree()->Commands().OpenNodeDialog(node);
            Flush();
            ui.Clear();
            auto *editor = dynamic_cast<TEditorBase *>(element->Editor);
            if (editor && editor->SubWindow() &&
                opened.insert(editor->objectName().toStdString()).second)
                visit(node, editor);
            element->CloseForm();
            Flush();
            ui.Clear();
        }
    }
    void ForEachWindow(const std::function<void(TEditorBase *)> &visit) {
        ForEachWindowNode([&](kv::TreeNode *, TEditorBase *editor) { visit(editor); });
    }

    // The window's page control: on no other page control's page.
    static QTabWidget *PageControl(TEditorBase *editor) {
        for (QTabWidget *t : editor->findChildren<QTabWidget *>()) {
            QWidget *p = t->parentWidget();
            while (p != editor && !qobject_cast<QTabWidget *>(p))
                p = p->parentWidget();
            if (p == editor)
                return t;
        }
        return nullptr;
    }

    // Shows every page of the editor (for a page with page controls of its own, each of their
    // pages) and on each every view its view buttons switch to, and calls `visit` with the page
    // and the path to it.
    void ForEachView(TEditorBase *editor, const std::string &where,
                     const std::function<void(QWidget *, const std::string &)> &visit) {
        QTabWidget *pages = PageControl(editor);
        if (!pages) {
            Views(editor, where, visit);
            return;
        }
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            // Views shows each view of the page, painted, before it is visited.
            Settle();
            QWidget *page = pages->widget(i);
            // A page without a name is told by its tab's text.
            const QString name = page->objectName().isEmpty() ? pages->tabText(i).remove('&')
                                                              : page->objectName();
            const std::string at = where + " " + name.toStdString();
            std::vector<QTabWidget *> inner;
            for (QTabWidget *t : page->findChildren<QTabWidget *>())
                if (t->isVisible())
                    inner.push_back(t);
            if (inner.empty())
                Views(page, at, visit);
            for (QTabWidget *t : inner)
                for (int j = 0; j < t->count(); ++j) {
                    t->setCurrentIndex(j);
                    Views(page, at + " " + t->widget(j)->objectName().toStdString(), visit);
                }
        }
    }

    // Sets each mode of `modes` in turn and calls `visit` with it; without a list, calls `visit`
    // once with mode 0.
    void ForEachMode(QComboBox *modes, const std::function<void(int)> &visit) {
        for (int mode = 0; mode < (modes ? modes->count() : 1); ++mode) {
            if (modes) {
                modes->setCurrentIndex(mode);
                // The visit walks the mode's views (ForEachView), each painted as it is visited.
                Settle();
                ui.Clear();
            }
            visit(mode);
        }
    }

    // The material and wall library windows, opened from an opaque element's editor as the user
    // opens them (the material library from the layer table's menu, the wall library by its
    // button), with the libraries under `libs` (those of the checkout unless given; a walk that
    // may save a library gives a copy).
    std::vector<QWidget *> OpenLibraries(TEditorBase *editor,
                                         std::string libs = std::string(KV_SOURCE_DIR) + "/Lib/") {
        store.Write(kv::SetLayerLibPath, libs + "Layer_Lib/");
        store.Write(kv::SetWallLibPath, libs + "Wall_Lib/");
        auto *opaque = dynamic_cast<TFormVarBTopak *>(editor);
        if (!opaque)
            return {};
        if (QAction *materials = opaque->Grid()->findChild<QAction *>("mi_SchichtDB"))
            materials->trigger();
        Flush();
        ui.Clear();
        if (auto *walls = editor->findChild<QPushButton *>("btn_WDB"))
            walls->click();
        Flush();
        ui.Clear();
        return {TFormDB_Mat::Instance(), Tform_WDB::Instance()};
    }
    static void CloseLibraries() {
        for (QWidget *w :
             std::initializer_list<QWidget *>{TFormDB_Mat::Instance(), Tform_WDB::Instance()})
            if (w)
                (w->parentWidget() ? w->parentWidget() : w)->close();
        Flush();
    }

private:
    void Views(QWidget *page, const std::string &where,
               const std::function<void(QWidget *, const std::string &)> &visit) {
        // The button of the view shown may be disabled: its view is visited as it stands.
        std::vector<QAbstractButton *> views;
        for (QAbstractButton *b : page->findChildren<QAbstractButton *>())
            if (IsViewButton(b) && b->isVisible())
                views.push_back(b);
        if (views.empty())
            views.push_back(nullptr);
        for (QAbstractButton *b : views) {
            if (b && b->isEnabled())
                b->click();
            // A page's scroll area settles on its content's width a pass later: the view is
            // painted settled, once.
            Settle();
            Flush();
            ui.Clear();
            visit(page, where + (b ? " " + b->objectName().toStdString() : ""));
        }
    }
};

// The lines of `after` that differ from those of `before` at the same place, with their numbers.
inline std::string ChangedLines(const QByteArray &before, const QByteArray &after) {
    const QList<QByteArray> a = before.split('\n'), b = after.split('\n');
    std::string out;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QByteArray was = i < a.size() ? a[i].trimmed() : "(none)";
        const QByteArray is = i < b.size() ? b[i].trimmed() : "(none)";
        if (was != is)
            out += "\n  line " + std::to_string(i + 1) + ": " + was.toStdString() + " -> " +
                   is.toStdString();
    }
    return out;
}

} // namespace windowwalk
