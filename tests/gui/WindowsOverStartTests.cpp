// The element windows left open over START, offscreen through the main window as the program
// builds it: each lays its pages out after the run as a window opened afresh lays them out.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QChartView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EveryWindowWalk.h"
#include "gui/FormLook.h"

namespace {

// Where `w` lies in `editor`: the object names of its parents and its own.
std::string PathIn(const TEditorBase *editor, const QWidget *w) {
    std::string p;
    for (; w && w != editor; w = w->parentWidget())
        p = w->objectName().toStdString() + "/" + p;
    return p;
}

// How `editor` lays out what it shows: whether each scroll area shows its bars, and the size of
// each shown label and how much of it shows (a scroll area cuts what lies outside its view), by a
// path of object names. The note of the run's computing time is for the window that watched it.
std::map<std::string, std::string> LaidOut(TEditorBase *editor) {
    std::map<std::string, std::string> out;
    const auto path = [editor](const QWidget *w) { return PathIn(editor, w); };
    for (QScrollArea *s : editor->findChildren<QScrollArea *>())
        if (s->isVisible())
            out["bars of " + path(s)] =
                std::string(s->verticalScrollBar()->isVisible() ? "|" : "") +
                (s->horizontalScrollBar()->isVisible() ? "-" : "");
    for (QLabel *l : editor->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->text().isEmpty() || l->objectName() == "lb_CT")
            continue;
        // What of it lies inside each of its parents up to the window.
        const QRect at(l->mapTo(editor, QPoint(0, 0)), l->size());
        QRect shown = at;
        for (const QWidget *p = l->parentWidget(); p && p != editor; p = p->parentWidget())
            shown &= QRect(p->mapTo(editor, QPoint(0, 0)), p->size());
        out[path(l)] = std::to_string(at.width()) + "x" + std::to_string(at.height()) + ", shown " +
                       std::to_string(shown.width()) + "x" + std::to_string(shown.height());
    }
    return out;
}

struct WindowsOverStart : windowwalk::EveryWindow {
    // START on the variant through the toolbar, with the events that follow it let through;
    // true when the run left valid results.
    bool Start(kv::TreeNode *variant) {
        Tree()->SelectNode(variant);
        Click("btn_StartSim");
        Flush();
        ui.Clear();
        return FindVariantData(variant)->VarData.ResultsValid == 1;
    }
    // The first node of each kind of element window in the open project.
    std::vector<kv::TreeNode *> Kinds() {
        std::vector<kv::TreeNode *> nodes;
        ForEachWindowNode([&](kv::TreeNode *node, TEditorBase *) { nodes.push_back(node); });
        return nodes;
    }
    static TEditorBase *Editor(kv::TreeNode *node) {
        return dynamic_cast<TEditorBase *>(NodeElement(node)->Editor);
    }
    // Opens the node's window at its first size, then gives it `size` on page `page`.
    TEditorBase *Open(kv::TreeNode *node, int page, QSize size) {
        Tree()->Commands().OpenNodeDialog(node);
        Flush();
        ui.Clear();
        TEditorBase *editor = Editor(node);
        if (QTabWidget *pages = PageControl(editor);
            pages && page < pages->count() && pages->isTabVisible(page))
            pages->setCurrentIndex(page);
        Flush();
        editor->SubWindow()->resize(size);
        Flush();
        return editor;
    }
};

// Each kind of element window opened on a project without results, brought to a size and a page,
// and left open over START: after the run it shows that page as a window opened afresh does.
TEST_F(WindowsOverStart, EveryElementWindowLeftOpenOverStartLaysItsPagesOutAsOneOpenedAfresh) {
    form->showNormal();
    form->resize(1920, 1080);
    Flush();
    // Dragged to its smallest, and as large as the area of the windows.
    const QSize area = form->findChild<QMdiArea *>()->viewport()->size();
    int runs = 0;
    for (const QSize size : {QSize(1, 1), area}) {
        for (int page = 0; page < 4; ++page) {
            const QString file = dir.filePath(QString("run%1.kvd").arg(++runs));
            ASSERT_TRUE(QFile::copy(Template(1), file));
            ASSERT_TRUE(form->OpenProjectFile(file));
            ui.Clear();
            kv::TreeNode *variant = Tree()->Tree().GetFirstNode()->Item(0);
            const std::vector<kv::TreeNode *> kinds = Kinds();
            ASSERT_GE(kinds.size(), 10u);
            for (kv::TreeNode *node : kinds)
                Open(node, page, size);
            ASSERT_TRUE(Start(variant));
            std::vector<std::map<std::string, std::string>> left;
            for (kv::TreeNode *node : kinds) {
                left.push_back(LaidOut(Editor(node)));
                NodeElement(node)->CloseForm();
                Flush();
            }
            for (std::size_t k = 0; k < kinds.size(); ++k) {
                TEditorBase *editor = Open(kinds[k], page, size);
                const std::string where = editor->objectName().toStdString() + " page " +
                                          std::to_string(page) + " at " +
                                          std::to_string(editor->SubWindow()->width()) + "x" +
                                          std::to_string(editor->SubWindow()->height());
                const auto afresh = LaidOut(editor);
                for (const auto &[name, look] : afresh) {
                    const auto was = left[k].find(name);
                    EXPECT_EQ(was == left[k].end() ? "not shown" : was->second, look)
                        << where << " " << name;
                }
                for (const auto &[name, look] : left[k])
                    if (!afresh.count(name))
                        ADD_FAILURE() << where << " " << name << " " << look
                                      << " shown only in the window left open";
                NodeElement(kinds[k])->CloseForm();
                Flush();
            }
        }
    }
}

// What `editor` shows: the page of each page control, the colour of each view button (the shown
// view's in the active colour) and which charts and tables show, by a path of object names.
std::map<std::string, std::string> Shows(TEditorBase *editor) {
    std::map<std::string, std::string> out;
    const auto path = [editor](const QWidget *w) { return PathIn(editor, w); };
    for (QTabWidget *t : editor->findChildren<QTabWidget *>())
        if (t->isVisible())
            out["page of " + path(t)] = t->widget(t->currentIndex())->objectName().toStdString();
    for (QAbstractButton *b : editor->findChildren<QAbstractButton *>())
        if (b->isVisible() && windowwalk::IsViewButton(b))
            out["view button " + path(b)] = kvgui::ButtonColour(b).name().toStdString();
    for (QWidget *w : editor->findChildren<QWidget *>())
        if ((qobject_cast<QChartView *>(w) || qobject_cast<QTableView *>(w)) &&
            !w->objectName().isEmpty())
            out[path(w)] = w->isVisible() ? "shown" : "hidden";
    return out;
}

// Every kind of element window left open over START on the last page it offers, in the last view
// that page's buttons show (the layered elements keeping their layer temperatures, so that their
// "Layers" view is offered): after the run each shows that page and view as the user left it.
TEST_F(WindowsOverStart, StartLeavesEveryOpenWindowOnItsPageAndView) {
    form->showNormal();
    form->resize(1920, 1080);
    Flush();
    const QString file = dir.filePath("everykind.kvd");
    ASSERT_TRUE(QFile::copy(QString(KV_TEST_DATA) + "/variant/everykind.kvd", file));
    ASSERT_TRUE(form->OpenProjectFile(file));
    ui.Clear();
    kv::TreeNode *variant = Tree()->Tree().GetFirstNode()->Item(0);
    const std::vector<kv::TreeNode *> kinds = Kinds();
    ASSERT_GE(kinds.size(), 10u);
    for (kv::TreeNode *node : kinds) {
        TEditorBase *editor = Open(node, 0, QSize(1, 1));
        if (auto *keep = editor->findChild<QAbstractButton *>("btn_StoreLayerTemp0"))
            keep->click();
        Flush();
        ui.Clear();
    }
    ASSERT_TRUE(Start(variant));
    std::vector<std::map<std::string, std::string>> left;
    bool layers = false;
    for (kv::TreeNode *node : kinds) {
        TEditorBase *editor = Editor(node);
        if (QTabWidget *pages = PageControl(editor)) {
            int last = pages->count() - 1;
            while (last > 0 && !pages->isTabVisible(last))
                --last;
            pages->setCurrentIndex(last);
        }
        Flush();
        QAbstractButton *shown = nullptr;
        for (QAbstractButton *b : editor->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->isEnabled() && windowwalk::IsViewButton(b))
                shown = b;
        if (shown)
            shown->click();
        Flush();
        ui.Clear();
        if (editor->objectName() == "TForm_ErdBT") {
            layers = shown && shown->objectName() == "bt_Result3";
            EXPECT_TRUE(layers) << (shown ? shown->objectName().toStdString() : "no view button");
        }
        left.push_back(Shows(editor));
    }
    EXPECT_TRUE(layers) << "the ground window offers its layer temperatures";
    ASSERT_TRUE(Start(variant));
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        TEditorBase *editor = Editor(kinds[k]);
        const auto now = Shows(editor);
        for (const auto &[name, look] : left[k]) {
            const auto is = now.find(name);
            EXPECT_EQ(is == now.end() ? "not shown" : is->second, look)
                << editor->objectName().toStdString() << " " << name;
        }
    }
}

} // namespace
