// What a user typed into an open editor and has not taken over, through the windows as the
// program builds them: a run shows its results beside it, a wall from the library leaves it, and
// New, Open and the main window's close ask before the project goes.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "EveryWindowWalk.h"
#include "core/shell/ShellTexts.h"
#include "gui/libraries/WallLibraryForm.h"

namespace {

struct TypedChangesKept : windowwalk::EveryWindow {
    // The project of every kind of element, run over January's first week.
    QString WeekProject() {
        QFile in(QString(KV_TEST_DATA) + "/variant/everykind.kvd");
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        text.replace("STOPD     = 30", "STOPD     = 6").replace("STOPM     = 11", "STOPM     = 0");
        const QString file = dir.filePath("everykind.kvd");
        WriteFile(file, text);
        return file;
    }
    TEditorBase *OpenEditor(kv::TreeNode *node) {
        Tree()->Commands().OpenNodeDialog(node);
        Flush();
        return dynamic_cast<TEditorBase *>(NodeElement(node)->Editor);
    }
    // As the user types: the field's text replaced by key presses.
    static void Type(QLineEdit *field, const QString &text) {
        field->selectAll();
        field->insert(text);
    }
    // What the window's result displays show: every result table row for row, cell by cell
    // (the grids of inputs, layers and schedules, left out), and whether the "no valid data"
    // label shows.
    static std::vector<std::string> ResultsShown(QWidget *editor) {
        std::vector<std::string> out;
        for (QTableView *t : editor->findChildren<QTableView *>()) {
            const QAbstractItemModel *m = t->model();
            if (qobject_cast<QTableWidget *>(t) || !m)
                continue;
            out.push_back(t->objectName().toStdString() + ": " + std::to_string(m->rowCount()) +
                          " rows");
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c)
                    cells << m->index(r, c).data().toString();
                out.push_back(cells.join('\t').toStdString());
            }
        }
        if (auto *label = editor->findChild<QLabel *>("lb_NoValidData"))
            out.push_back(std::string("no valid data ") +
                          (label->isVisibleTo(editor) ? "shown" : "hidden"));
        return out;
    }
    static std::size_t RowsShown(QWidget *editor) {
        std::size_t rows = 0;
        for (QTableView *t : editor->findChildren<QTableView *>())
            if (!qobject_cast<QTableWidget *>(t) && t->model())
                rows += static_cast<std::size_t>(t->model()->rowCount());
        return rows;
    }
};

// Every kind of editor that shows results, opened before any run with a change typed into a
// field of its first page: START (going on although the windows hold changes) shows in it the
// results of the run that just ended, row for row as the same window opened untouched shows
// them, and what was typed stays, still to be taken over.
TEST_F(TypedChangesKept, AnEditorHoldingATypedChangeShowsTheRunThatJustEnded) {
    const std::map<std::string, std::pair<const char *, QString>> fields = {
        {"TFormVariant", {"editName", "Variant typed"}},
        {"TForm_Zone", {"edit_Name", "Zone typed"}},
        {"TFormVarBTtrans", {"editName", "Window typed"}},
        {"TFormVarBTopak", {"editBTName", "Wall typed"}},
        {"TForm_ErdBT", {"edit_Name", "Ground typed"}},
        {"TForm_InnenBT", {"editBTName", "Inner typed"}},
        {"TFormBTAdj", {"editComm", "Partition typed"}},
        {"TFormWinAdj", {"editName", "Door typed"}},
        {"TForm_IGain", {"edit_IgainCon", "3.21"}},
        {"TForm_WB", {"edit_WB", "0.07"}},
        {"TForm_Luftw", {"edit_n", "0.37"}},
    };
    ASSERT_TRUE(form->OpenProjectFile(WeekProject()));
    struct Opened {
        kv::TreeNode *node;
        QPointer<TEditorBase> editor;
        std::string kind;
        QString typed;
    };
    std::vector<Opened> open;
    for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
        const TTreeElement *element = NodeElement(node);
        if (!element || !element->HasEditor)
            continue;
        TEditorBase *editor = OpenEditor(node);
        if (!editor)
            continue;
        const std::string kind = editor->objectName().toStdString();
        bool seen = false;
        for (const Opened &o : open)
            seen = seen || o.kind == kind;
        if (seen || !fields.count(kind)) {
            editor->Close();
            Flush();
            continue;
        }
        const auto &[field, typed] = fields.at(kind);
        Type(C<QLineEdit>(editor, field), typed);
        ASSERT_TRUE(editor->IsModified()) << kind;
        open.push_back({node, editor, kind, typed});
    }
    ASSERT_EQ(open.size(), fields.size());
    ui.DefaultAnswer = kv::MsgAnswer::Yes;
    RunFirstVariant();
    Flush();
    for (Opened &o : open) {
        SCOPED_TRACE(o.kind);
        ASSERT_FALSE(o.editor.isNull());
        EXPECT_EQ(C<QLineEdit>(o.editor, fields.at(o.kind).first)->text(), o.typed);
        EXPECT_TRUE(o.editor->IsModified());
        const std::vector<std::string> shown = ResultsShown(o.editor);
        o.editor->Close();
        Flush();
        TEditorBase *untouched = OpenEditor(o.node);
        ASSERT_NE(untouched, nullptr);
        EXPECT_FALSE(untouched->IsModified());
        EXPECT_EQ(shown, ResultsShown(untouched));
        // The layered kinds show the week's hours, not an empty table that equals another.
        if (o.kind == "TFormVarBTopak" || o.kind == "TForm_ErdBT" || o.kind == "TForm_InnenBT" ||
            o.kind == "TFormBTAdj") {
            EXPECT_GE(RowsShown(untouched), 7u * 24u);
        }
        untouched->Close();
        Flush();
    }
}

// LIB ---> FORM into each layered kind with an area typed and not taken over: the window takes
// the library's construction and keeps the typed area, which OK then stores.
TEST_F(TypedChangesKept, AWallFromTheLibraryKeepsTheTypedAreaInEveryLayeredKind) {
    // A category of one entry of one section, as every layered element of the project has.
    const QString walls = dir.filePath("walls");
    QDir().mkpath(walls);
    WriteFile(walls + "/Misc.dat",
              "BEGIN OBJ_WALL_CONSTRUCT\r\n  NAME  = Solid brick\r\n  BEGIN OBJ_WALL\r\n"
              "    NAME = Solid brick\r\n    AREA = 10\r\n    LAYER = Brick,   0.24,   1800,   "
              "0.8,   1000,   5,   10,   255,   18,   4,   0,   0,   0,   0,   0,   0,   0,   100,"
              "   4.0,   20.0\r\n  END OBJ_WALL\r\nEND OBJ_WALL_CONSTRUCT\r\n");
    store.Write(kv::SetWallLibPath, walls.toStdString() + "/");
    ASSERT_TRUE(form->OpenProjectFile(WeekProject()));
    const struct {
        const char *kind, *library;
    } kinds[] = {{"TFormVarBTopak", "btn_WDB"},
                 {"TFormBTAdj", "btn_WDB"},
                 {"TForm_InnenBT", "btn_WDB_BP"},
                 {"TForm_ErdBT", "btn_WDB_BP"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.kind);
        kv::TreeNode *node = nullptr;
        TEditorBase *editor = nullptr;
        for (kv::TreeNode *n : Tree()->Tree().AllNodes()) {
            const TTreeElement *element = NodeElement(n);
            if (node || !element || !element->HasEditor)
                continue;
            TEditorBase *e = OpenEditor(n);
            if (e && e->objectName() == k.kind) {
                node = n;
                editor = e;
            } else if (e) {
                e->Close();
                Flush();
            }
        }
        ASSERT_NE(editor, nullptr);
        Type(C<QLineEdit>(editor, "editBereichA"), "5*2.6");
        // The library is called from the construction page, where its layers are in view.
        C<QTabWidget>(editor,
                      k.kind == std::string("TFormVarBTopak") ? "PageControl" : "PageControl1")
            ->setCurrentIndex(1);
        C<QPushButton>(editor, k.library)->click();
        Tform_WDB *library = Tform_WDB::Instance();
        ASSERT_NE(library, nullptr);
        C<QPushButton>(library, "panel_Btn5")->click();
        ASSERT_EQ(C<QListWidget>(library, "lbox_Waende")->count(), 1);
        ui.Clear();
        C<QPushButton>(library, "panel_Btn6")->click();
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{});
        EXPECT_EQ(C<QLineEdit>(editor, "editBereichA")->text(), "5*2.6");
        EXPECT_TRUE(OkShown(editor));
        C<QPushButton>(editor, "btnUebernehmen")->click();
        EXPECT_FALSE(editor->IsModified());
        library->close();
        editor->Close();
        Flush();
        TEditorBase *again = OpenEditor(node);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(C<QLineEdit>(again, "editBereichA")->text(), "5*2.6");
        EXPECT_EQ(again->findChild<QTableWidget *>("gridSchichten")->item(1, 1)->text(), "Brick");
        again->Close();
        Flush();
    }
}

// An editor holds a typed change, the project none: New, Open and the main window's close ask
// about it as a save does. Cancel keeps the project and the text; No drops the change and the
// command goes on; Yes takes it over, and the project, changed now, is asked to be saved.
TEST_F(TypedChangesKept, NewOpenAndCloseAskAboutATypedChange) {
    const QString other = dir.filePath("other.kvd");
    const struct {
        const char *name;
        std::function<bool(TypedChangesKept &)> command;
    } commands[] = {
        {"New", [](TypedChangesKept &t) { return t.form->CreateNewProject(); }},
        {"Open", [other](TypedChangesKept &t) { return t.form->OpenProjectFile(other); }},
        {"close", [](TypedChangesKept &t) { return t.form->close(); }},
    };
    const std::string question =
        std::string(kv::TextDataChanged) + "\r\n\n" + kv::TextAcceptChangedData + "\r\n\n";
    for (const auto &c : commands) {
        for (const kv::MsgAnswer answer :
             {kv::MsgAnswer::Cancel, kv::MsgAnswer::No, kv::MsgAnswer::Yes}) {
            SCOPED_TRACE(std::string(c.name) + ", answer " + std::to_string(int(answer)));
            form->show();
            ASSERT_TRUE(form->OpenProjectFile(WeekProject()));
            QFile::remove(other);
            ASSERT_TRUE(QFile::copy(WeekProject(), other));
            TFElementeTree *tree = Tree();
            kv::TreeNode *wall = nullptr;
            for (kv::TreeNode *n : tree->Tree().AllNodes())
                if (!wall && dynamic_cast<TBTopak *>(NodeElement(n)))
                    wall = n;
            ASSERT_NE(wall, nullptr);
            const std::string name = wall->Text();
            QPointer<TEditorBase> editor = OpenEditor(wall);
            ASSERT_FALSE(editor.isNull());
            Type(C<QLineEdit>(editor, "editBTName"), "Typed wall");
            ASSERT_FALSE(tree->Commands().Modified());
            ui.Clear();
            // After Yes the project's own question: its save is not wanted here.
            if (answer == kv::MsgAnswer::Yes)
                ui.Script({answer, kv::MsgAnswer::No});
            else
                ui.Script({answer});
            const bool done = c.command(*this);
            Flush();
            const std::vector<std::string> asked = ui.Texts();
            ASSERT_FALSE(asked.empty());
            EXPECT_EQ(asked[0], question);
            if (answer == kv::MsgAnswer::Cancel) {
                EXPECT_FALSE(done);
                EXPECT_EQ(asked.size(), 1u);
                EXPECT_EQ(Tree(), tree);
                ASSERT_FALSE(editor.isNull());
                EXPECT_EQ(C<QLineEdit>(editor, "editBTName")->text(), "Typed wall");
                EXPECT_TRUE(editor->IsModified());
                EXPECT_EQ(wall->Text(), name);
                editor->Close();
                Flush();
                continue;
            }
            EXPECT_TRUE(done);
            const std::vector<std::string> expected =
                answer == kv::MsgAnswer::Yes
                    ? std::vector<std::string>{question, kv::TextSaveProject}
                    : std::vector<std::string>{question};
            EXPECT_EQ(asked, expected);
        }
    }
}

} // namespace
