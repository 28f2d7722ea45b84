// The editors and the library windows by keyboard alone, opened as the user opens them: Enter
// presses the button that has the focus and in a field presses OK, Escape closes as the frame's
// close does (asking about what was typed), Tab goes from field to field in the order they are
// laid out and stops nowhere that shows nothing, Ctrl+PageDown and Ctrl+PageUp turn the pages,
// and a window opens with the keys in its first field.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EveryWindowWalk.h"
#include "core/shell/TreeCommands.h"
#include "gui/libraries/EquationForm.h"

namespace {

struct KeyboardInEditors : windowwalk::EveryWindow {
    void SetUp() override {
        EveryWindow::SetUp();
        ASSERT_TRUE(form->OpenProjectFile(ProjectNamed("variant/everykind")));
        ui.Clear();
    }
    // The node of the first element whose editor is a `kind`, its editor opened from the tree by
    // a double-click and left open.
    kv::TreeNode *NodeOfKind(const std::string &kind) {
        for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
            TTreeElement *element = NodeElement(node);
            if (!element || !element->HasEditor)
                continue;
            TEditorBase *editor = Open(node);
            if (editor && editor->objectName().toStdString() == kind)
                return node;
            if (editor)
                editor->Close();
            Flush();
        }
        return nullptr;
    }
    TEditorBase *Open(kv::TreeNode *node) {
        Tree()->Commands().TVDblClick(node);
        Flush();
        ui.Clear();
        return dynamic_cast<TEditorBase *>(NodeElement(node)->Editor);
    }
    // The widget the editor's keys go to.
    static QWidget *KeysAt(QWidget *editor) { return editor->focusWidget(); }
    // A button Enter presses: a check box or a choice of a group is a field.
    static bool IsPushed(const QWidget *w) {
        return qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QCheckBox *>(w) &&
               !qobject_cast<const QRadioButton *>(w);
    }
    static std::string NameOf(const QWidget *w) {
        return w->objectName().toStdString() + "(" + w->metaObject()->className() + ")";
    }
    // A copy of the checkout's material and wall libraries in the test's folder, for a walk that
    // may save one.
    std::string CopiedLibraries() {
        const QString to = dir.filePath("Lib");
        for (const char *part : {"Layer_Lib", "Wall_Lib"}) {
            const QDir from(QString(KV_SOURCE_DIR) + "/Lib/" + part);
            QDir().mkpath(to + "/" + part);
            for (const QString &file : from.entryList(QDir::Files))
                EXPECT_TRUE(QFile::copy(from.filePath(file), to + "/" + part + "/" + file));
        }
        return (to + "/").toStdString();
    }
    // Closes what a pressed button opened beside the windows `keep` and the tree window (a
    // library, the calculator, a window of its own), as the user closes it.
    void CloseOthers(const std::vector<QWidget *> &keep) {
        const auto kept = [&](QWidget *w) {
            return w == Tree() || std::find(keep.begin(), keep.end(), w) != keep.end();
        };
        for (QMdiSubWindow *sub : form->mdiArea()->subWindowList())
            if (!kept(sub->widget()))
                sub->close();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != form.get() && !kept(w))
                w->close();
        Flush();
    }
    // Enter on each button Tab reaches in `window`, on each page of its page control, its close
    // button X last: each press is that button's click, once, and presses no OK beside it.
    void EnterOnEachButton(QPointer<TKeyedWindow> window, QPushButton *ok, QPushButton *x,
                           QTabWidget *pages, const std::vector<QWidget *> &keep, int &pressed) {
        for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
            if (pages && !pages->isTabVisible(page))
                continue;
            std::vector<QPointer<QAbstractButton>> buttons;
            const auto showPage = [&] {
                if (pages && pages->currentIndex() != page) {
                    pages->setCurrentIndex(page);
                    Flush();
                }
            };
            showPage();
            for (QWidget *w : window->TabStops())
                if (IsPushed(w) && w != x)
                    buttons.emplace_back(static_cast<QAbstractButton *>(w));
            for (const QPointer<QAbstractButton> &b : buttons) {
                ASSERT_TRUE(window);
                showPage();
                if (!b || !b->isVisible() || !b->isEnabled())
                    continue;
                SCOPED_TRACE(NameOf(b) + " \"" + b->text().toStdString() + "\"");
                QSignalSpy clicks(b.data(), &QAbstractButton::clicked);
                std::unique_ptr<QSignalSpy> oks;
                if (ok && ok != b)
                    oks = std::make_unique<QSignalSpy>(ok, &QAbstractButton::clicked);
                b->setFocus(Qt::TabFocusReason);
                Flush();
                ASSERT_EQ(KeysAt(window), b.data());
                Press(window, Qt::Key_Return);
                EXPECT_EQ(clicks.count(), 1) << "Enter did not press the button";
                if (oks) {
                    EXPECT_EQ(oks->count(), 0) << "Enter pressed OK instead";
                }
                ++pressed;
                CloseOthers(keep);
                ui.Clear();
            }
        }
        ASSERT_TRUE(window);
        ASSERT_TRUE(x && x->isVisible());
        QSignalSpy clicks(x, &QAbstractButton::clicked);
        x->setFocus(Qt::TabFocusReason);
        Flush();
        Press(window, Qt::Key_Return);
        EXPECT_EQ(clicks.count(), 1);
        Flush();
        EXPECT_TRUE(!window || !window->isVisible()) << "Enter on X left the window open";
        ++pressed;
        ui.Clear();
    }
    static void Press(QWidget *editor, Qt::Key key,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget *at = KeysAt(editor);
        ASSERT_NE(at, nullptr);
        QTest::keyClick(at, key, modifiers);
        Flush();
    }
    // As the user types: the field's text selected whole and typed over, key by key.
    static void TypeInto(QLineEdit *field, const QString &text) {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static std::string Names(const std::vector<QWidget *> &widgets) {
        std::string out;
        for (const QWidget *w : widgets)
            out += (w ? w->objectName().toStdString() + "(" + w->metaObject()->className() + ")"
                      : std::string("none")) +
                   " ";
        return out;
    }
    // Whether `w` is a field a user may expect Tab to reach: one to type into or to choose from,
    // enabled and shown.
    static bool VisibleField(QWidget *editor, QWidget *w) {
        if (!w->isVisible() || !w->isEnabled() || w->width() == 0 || w->height() == 0 ||
            !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            return false;
        // The line inside a spin box, a list or a cell is reached through its owner.
        for (QWidget *p = w->parentWidget(); p && p != editor; p = p->parentWidget())
            if (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p) ||
                qobject_cast<QAbstractItemView *>(p))
                return false;
        return qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
               qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QPlainTextEdit *>(w);
    }
};

// One kind of editor: the field typed into (a line the element keeps) and two values for it.
struct KindCase {
    const char *kind, *field, *first, *second;
};
const KindCase Kinds[] = {
    {"TFormProject", "editName", "Keyed project", "Project again"},
    {"TFormVariant", "editName", "Keyed variant", "Variant again"},
    {"TForm_Zone", "edit_Name", "Keyed zone", "Zone again"},
    {"TFormVarBTtrans", "editName", "Keyed window", "Window again"},
    {"TFormVarBTopak", "editBTName", "Keyed wall", "Wall again"},
    {"TForm_ErdBT", "edit_Name", "Keyed ground", "Ground again"},
    {"TForm_InnenBT", "editBTName", "Keyed inner", "Inner again"},
    {"TFormBTAdj", "editComm", "Keyed partition", "Partition again"},
    {"TFormWinAdj", "editName", "Keyed door", "Door again"},
    {"TForm_IGain", "edit_IgainCon", "3.21", "4.5"},
    {"TForm_WB", "edit_WB", "0.07", "0.09"},
    {"TForm_Luftw", "edit_n", "0.37", "0.45"},
    // Nothing to type while humidity is not computed: the keys go to its page tabs, where a key
    // sets nothing off (on its help button Space would open the manual).
    {"TForm_Humid", nullptr, nullptr, nullptr},
};

// Every kind of editor: it opens with the keys in its first field; Tab and Shift+Tab go round
// the fields shown, each once, and change nothing; Escape with a typed change asks (Cancel keeps
// the window and the change), Enter takes the change over, and Escape answered No drops what was
// typed since while Yes takes it over, the window closing both times.
TEST_F(KeyboardInEditors, EnterEscapeAndTabInEveryKindOfEditor) {
    std::set<std::string> seen;
    for (const KindCase &c : Kinds) {
        SCOPED_TRACE(c.kind);
        kv::TreeNode *node = NodeOfKind(c.kind);
        ASSERT_NE(node, nullptr) << "no " << c.kind << " in the project";
        QPointer<TEditorBase> editor = dynamic_cast<TEditorBase *>(NodeElement(node)->Editor);
        ASSERT_TRUE(editor);
        EXPECT_EQ(form->mdiArea()->activeSubWindow(), editor->SubWindow());

        // Opened: the keys are in the first field, the one named.
        QWidget *first = KeysAt(editor);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, editor->FirstField());
        EXPECT_FALSE(IsPushed(first)) << NameOf(first) << " is a button";
        if (c.field) {
            EXPECT_TRUE(VisibleField(editor, first)) << first->objectName().toStdString();
        }

        // Tab round the window: back at the first field, each stop once, each shown.
        const bool projectChanged = Tree()->Commands().Modified();
        std::vector<QWidget *> round{first};
        for (int i = 0; i < 400; ++i) {
            Press(editor, Qt::Key_Tab);
            QWidget *at = KeysAt(editor);
            ASSERT_NE(at, nullptr);
            if (at == first)
                break;
            round.push_back(at);
        }
        ASSERT_EQ(KeysAt(editor), first) << "Tab never came back to the first field: " << Names(round);
        std::set<QWidget *> stops(round.begin(), round.end());
        EXPECT_EQ(stops.size(), round.size()) << "a field visited twice in one round";
        for (QWidget *w : round) {
            const std::string name = w->objectName().toStdString();
            EXPECT_TRUE(w->isVisible() && w->isEnabled()) << name;
            EXPECT_FALSE(qobject_cast<QScrollArea *>(w)) << name << " is a page's scroll area";
            EXPECT_FALSE(qobject_cast<QGraphicsView *>(w)) << name << " is a chart";
        }
        // Every field shown is on the way.
        for (QWidget *w : editor->findChildren<QWidget *>()) {
            if (VisibleField(editor, w)) {
                EXPECT_TRUE(stops.count(w) || stops.count(w->parentWidget()))
                    << w->objectName().toStdString() << " is never reached by Tab";
            }
        }
        // Shift+Tab goes the same way back.
        std::vector<QWidget *> back{first};
        for (std::size_t i = 1; i < round.size(); ++i) {
            Press(editor, Qt::Key_Backtab, Qt::ShiftModifier);
            back.push_back(KeysAt(editor));
        }
        std::vector<QWidget *> expectedBack{first};
        for (std::size_t i = 1; i < round.size(); ++i)
            expectedBack.push_back(round[round.size() - i]);
        EXPECT_EQ(Names(back), Names(expectedBack));
        EXPECT_FALSE(editor->IsModified()) << "Tab changed the window";
        EXPECT_EQ(Tree()->Commands().Modified(), projectChanged);

        if (!c.field) {
            Press(editor, Qt::Key_Escape);
            EXPECT_TRUE(ui.Boxes.empty());
            EXPECT_TRUE(!editor || !editor->isVisible()) << "Escape left the window open";
            seen.insert(c.kind);
            continue;
        }
        // Escape with a change typed: the close question, Cancel keeps both.
        auto *field = C<QLineEdit>(editor, c.field);
        ASSERT_TRUE(field);
        // An OK in view with nothing to take over is drawn as disabled, whatever its colour.
        QPushButton *ok = editor->btnUebernehmen;
        if (ok->isVisible() && !ok->isEnabled()) {
            EXPECT_EQ(maintest::ColouredPixels(ok), 0) << "a disabled OK drawn in its colour";
        }
        TypeInto(field, c.first);
        ASSERT_TRUE(editor->IsModified());
        ui.Script({kv::MsgAnswer::Cancel});
        Press(editor, Qt::Key_Escape);
        ASSERT_EQ(ui.Boxes.size(), 1u) << "Escape did not ask";
        EXPECT_EQ(ui.Boxes[0].Buttons, kv::MsgButtons::YesNoCancel);
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->IsModified());
        EXPECT_EQ(field->text(), c.first);
        ui.Clear();

        // Enter in the field: OK, the window stays.
        Press(editor, Qt::Key_Return);
        ASSERT_TRUE(editor);
        EXPECT_FALSE(editor->IsModified()) << "Enter did not take the change over";
        EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
        ui.Clear();

        // Escape answered No: closed, what was typed since dropped.
        TypeInto(field, c.second);
        ui.Script({kv::MsgAnswer::No});
        Press(editor, Qt::Key_Escape);
        EXPECT_EQ(ui.Boxes.size(), 1u);
        Flush();
        EXPECT_TRUE(!editor || !editor->isVisible()) << "Escape answered No left it open";
        ui.Clear();
        editor = Open(node);
        ASSERT_TRUE(editor);
        EXPECT_EQ(C<QLineEdit>(editor, c.field)->text(), c.first) << "Enter's change not kept";

        // Escape answered Yes: closed, taken over.
        field = C<QLineEdit>(editor, c.field);
        TypeInto(field, c.second);
        ui.Script({kv::MsgAnswer::Yes});
        Press(editor, Qt::Key_Escape);
        Flush();
        EXPECT_TRUE(!editor || !editor->isVisible()) << "Escape answered Yes left it open";
        ui.Clear();
        editor = Open(node);
        ASSERT_TRUE(editor);
        EXPECT_EQ(C<QLineEdit>(editor, c.field)->text(), c.second);
        // Unchanged, Escape closes without a question.
        Press(editor, Qt::Key_Escape);
        EXPECT_TRUE(ui.Boxes.empty());
        EXPECT_TRUE(!editor || !editor->isVisible()) << "Escape left an unchanged window open";
        ui.Clear();
        seen.insert(c.kind);
    }
    // Each kind the project opens is in the table.
    std::set<std::string> kinds;
    ForEachWindow([&](TEditorBase *editor) { kinds.insert(editor->objectName().toStdString()); });
    for (const std::string &kind : kinds)
        EXPECT_TRUE(seen.count(kind)) << kind << " is not in the table";
}

// Enter on a button is that button's press in every kind of editor and in the library windows:
// on X it drops what was typed and asks nothing, as a click on X does; on any other button it
// does what the button does and presses no OK beside it.
TEST_F(KeyboardInEditors, EnterPressesTheButtonThatHasTheFocus) {
    // No manual and no viewer: a help button says so in a box.
    StartFolder = dir.path().toStdString();
    int pressed = 0;
    for (const KindCase &c : Kinds) {
        SCOPED_TRACE(c.kind);
        kv::TreeNode *node = NodeOfKind(c.kind);
        ASSERT_NE(node, nullptr);
        QPointer<TEditorBase> editor = dynamic_cast<TEditorBase *>(NodeElement(node)->Editor);
        ASSERT_TRUE(editor);
        if (c.field) {
            auto *field = C<QLineEdit>(editor, c.field);
            ASSERT_TRUE(field);
            const QString before = field->text();
            TypeInto(field, c.first);
            ASSERT_TRUE(editor->IsModified());
            editor->btnCancel->setFocus(Qt::TabFocusReason);
            Flush();
            Press(editor, Qt::Key_Return);
            EXPECT_TRUE(ui.Boxes.empty()) << "Enter on X asked";
            EXPECT_TRUE(!editor || !editor->isVisible()) << "Enter on X left the window open";
            ui.Clear();
            editor = Open(node);
            ASSERT_TRUE(editor);
            EXPECT_EQ(C<QLineEdit>(editor, c.field)->text(), before)
                << "Enter on X took the change over";
        }
        EnterOnEachButton(editor.data(), editor->btnUebernehmen, editor->btnCancel,
                          PageControl(editor), {editor.data()}, pressed);
    }
    // The library windows beside a wall's editor, each with a category chosen, on copies of the
    // libraries (SAVE LIB writes).
    const std::string libs = CopiedLibraries();
    for (const char *name : {"form_WDB", "FormDB_Mat"}) {
        SCOPED_TRACE(name);
        kv::TreeNode *wall = NodeOfKind("TFormVarBTopak");
        ASSERT_NE(wall, nullptr);
        auto *wallEditor = dynamic_cast<TEditorBase *>(NodeElement(wall)->Editor);
        ASSERT_TRUE(wallEditor);
        QPointer<TKeyedWindow> library;
        for (QWidget *w : OpenLibraries(wallEditor, libs))
            if (w && w->objectName() == name)
                library = static_cast<TKeyedWindow *>(w);
        ASSERT_TRUE(library);
        CloseOthers({wallEditor, library.data()});
        C<QPushButton>(library, "panel_Btn1")->click();
        Flush();
        ui.Clear();
        EnterOnEachButton(library, nullptr, C<QPushButton>(library, "btnCancel"), nullptr,
                          {wallEditor, library.data()}, pressed);
        wallEditor->Close();
        Flush();
        ui.Clear();
    }
    EXPECT_GT(pressed, 100);
}

// Ctrl+PageDown turns to the next page of every kind of editor with pages and Ctrl+PageUp back,
// round the ends, skipping the pages not shown; the keys go to the first field of the page turned
// to, and nothing changes. In the library windows they go from category to category.
TEST_F(KeyboardInEditors, CtrlPageDownAndUpTurnThePages) {
    std::set<std::string> turned;
    for (const KindCase &c : Kinds) {
        SCOPED_TRACE(c.kind);
        kv::TreeNode *node = NodeOfKind(c.kind);
        ASSERT_NE(node, nullptr);
        auto *editor = dynamic_cast<TEditorBase *>(NodeElement(node)->Editor);
        ASSERT_TRUE(editor);
        QTabWidget *pages = PageControl(editor);
        std::vector<int> shown;
        for (int i = 0; pages && i < pages->count(); ++i)
            if (pages->isTabVisible(i) && pages->isTabEnabled(i))
                shown.push_back(i);
        if (shown.size() < 2) {
            const int at = pages ? pages->currentIndex() : -1;
            Press(editor, Qt::Key_PageDown, Qt::ControlModifier);
            EXPECT_EQ(pages ? pages->currentIndex() : -1, at);
            editor->Close();
            Flush();
            continue;
        }
        ASSERT_EQ(pages->currentIndex(), shown.front());
        std::vector<int> went;
        for (std::size_t i = 1; i <= shown.size(); ++i) {
            Press(editor, Qt::Key_PageDown, Qt::ControlModifier);
            went.push_back(pages->currentIndex());
            QWidget *at = KeysAt(editor);
            ASSERT_NE(at, nullptr);
            EXPECT_TRUE(pages->currentWidget()->isAncestorOf(at) || at == pages->tabBar())
                << NameOf(at) << " has the keys on page " << pages->currentIndex();
        }
        std::vector<int> round(shown.begin() + 1, shown.end());
        round.push_back(shown.front());
        EXPECT_EQ(went, round);
        Press(editor, Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(pages->currentIndex(), shown.back());
        Press(editor, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(pages->currentIndex(), shown.front());
        EXPECT_FALSE(editor->IsModified());
        turned.insert(c.kind);
        editor->Close();
        Flush();
    }
    // The editors whose pages are many.
    for (const char *kind : {"TFormVariant", "TForm_Zone", "TFormVarBTopak", "TFormVarBTtrans"})
        EXPECT_TRUE(turned.count(kind)) << kind;

    kv::TreeNode *wall = NodeOfKind("TFormVarBTopak");
    ASSERT_NE(wall, nullptr);
    auto *wallEditor = dynamic_cast<TEditorBase *>(NodeElement(wall)->Editor);
    ASSERT_TRUE(wallEditor);
    const std::vector<QWidget *> libraries = OpenLibraries(wallEditor);
    const std::vector<std::vector<std::string>> files = {
        {"External.dat", "Roof.dat", "Ground.dat", "Internal.dat", "Misc.dat"},
        {"Mat1.dat", "Mat2.dat", "Mat3.dat", "Mat4.dat", "Mat5.dat", "Mat6.dat", "Mat7.dat",
         "Mat8.dat", "Mat9.dat", "Mat10.dat", "UserMat.dat"}};
    ASSERT_EQ(libraries.size(), 2u);
    for (std::size_t l = 0; l < 2; ++l) {
        QWidget *library = libraries[1 - l];
        SCOPED_TRACE(library->objectName().toStdString());
        form->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(library->parentWidget()));
        C<QPushButton>(library, "panel_Btn1")->setFocus(Qt::TabFocusReason);
        Flush();
        std::vector<std::string> went;
        for (std::size_t i = 0; i < files[l].size(); ++i) {
            Press(library, Qt::Key_PageDown, Qt::ControlModifier);
            went.push_back(C<QLabel>(library, "lb_DBFileName")->text().toStdString());
        }
        EXPECT_EQ(went, files[l]);
        Press(library, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(C<QLabel>(library, "lb_DBFileName")->text().toStdString(), files[l].front());
        Press(library, Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(C<QLabel>(library, "lb_DBFileName")->text().toStdString(), files[l].back());
    }
    ui.Clear();
}

// The library windows go round their controls by Tab as the editors do: each table is one stop,
// so Tab comes past the wall library's layer table to the buttons after it and back to the
// first, and Shift+Tab goes the same way back.
TEST_F(KeyboardInEditors, TabGoesRoundTheLibraryWindows) {
    kv::TreeNode *wall = NodeOfKind("TFormVarBTopak");
    ASSERT_NE(wall, nullptr);
    auto *wallEditor = dynamic_cast<TEditorBase *>(NodeElement(wall)->Editor);
    ASSERT_TRUE(wallEditor);
    for (QWidget *library : OpenLibraries(wallEditor)) {
        ASSERT_TRUE(library);
        SCOPED_TRACE(library->objectName().toStdString());
        form->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(library->parentWidget()));
        C<QPushButton>(library, "panel_Btn1")->click();
        Flush();
        QWidget *first = C<QPushButton>(library, "panel_Btn1");
        first->setFocus(Qt::TabFocusReason);
        std::vector<QWidget *> round{first};
        for (int i = 0; i < 400 && KeysAt(library); ++i) {
            Press(library, Qt::Key_Tab);
            if (KeysAt(library) == first)
                break;
            round.push_back(KeysAt(library));
        }
        ASSERT_EQ(KeysAt(library), first) << "Tab never came back: " << Names(round);
        const std::set<QWidget *> stops(round.begin(), round.end());
        EXPECT_EQ(stops.size(), round.size()) << "a control visited twice: " << Names(round);
        for (const char *name : {"btnCancel", "btn_Help"})
            EXPECT_TRUE(stops.count(C<QPushButton>(library, name))) << name << ": " << Names(round);
        for (QAbstractItemView *table : library->findChildren<QAbstractItemView *>())
            if (table->isVisible()) {
                EXPECT_TRUE(stops.count(table)) << NameOf(table) << ": " << Names(round);
            }
        std::vector<QWidget *> back{first};
        for (std::size_t i = 1; i < round.size(); ++i) {
            Press(library, Qt::Key_Backtab, Qt::ShiftModifier);
            back.push_back(KeysAt(library));
        }
        std::vector<QWidget *> expectedBack{first};
        for (std::size_t i = 1; i < round.size(); ++i)
            expectedBack.push_back(round[round.size() - i]);
        EXPECT_EQ(Names(back), Names(expectedBack));
    }
    ui.Clear();
}

// The comments of the project, the variant and the zone: Tab goes on to the next field and
// types nothing (the window stays unchanged, no tab in the text); Enter keeps its meaning there,
// a new line, and presses no OK.
TEST_F(KeyboardInEditors, ACommentTakesTabAsTheWayOnAndEnterAsANewLine) {
    const std::pair<const char *, const char *> comments[] = {
        {"TFormProject", "memo_Anm"}, {"TFormVariant", "memo_VarAnm"}, {"TForm_Zone", "memo_AnmZone"}};
    for (const auto &[kind, name] : comments) {
        SCOPED_TRACE(kind);
        kv::TreeNode *node = NodeOfKind(kind);
        ASSERT_NE(node, nullptr);
        auto *editor = dynamic_cast<TEditorBase *>(NodeElement(node)->Editor);
        ASSERT_TRUE(editor);
        auto *memo = C<QPlainTextEdit>(editor, name);
        ASSERT_TRUE(memo);
        // The comment on a page of its own comes into view as the user turns to it.
        QTabWidget *pages = PageControl(editor);
        for (QWidget *p = memo; pages && p; p = p->parentWidget())
            if (pages->indexOf(p) >= 0)
                pages->setCurrentWidget(p);
        Flush();
        memo->setFocus(Qt::MouseFocusReason);
        const QString text = memo->toPlainText();
        Press(editor, Qt::Key_Tab);
        EXPECT_NE(KeysAt(editor), memo) << "Tab stayed in the comment";
        EXPECT_EQ(memo->toPlainText(), text);
        EXPECT_FALSE(editor->IsModified());
        // Back by Shift+Tab, and Enter there: a new line in the comment, the window open.
        Press(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(KeysAt(editor), memo);
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, "one");
        Press(editor, Qt::Key_Return);
        QTest::keyClicks(memo, "two");
        EXPECT_TRUE(memo->toPlainText().endsWith("one\ntwo")) << memo->toPlainText().toStdString();
        EXPECT_TRUE(editor->IsModified());
        EXPECT_TRUE(editor->isVisible());
        editor->Close();
        Flush();
    }
}

// The variant window's first page goes as it reads: Name, then Object, which lies above the
// Description.
TEST_F(KeyboardInEditors, TheVariantWindowGoesNameObjectDescription) {
    kv::TreeNode *node = NodeOfKind("TFormVariant");
    ASSERT_NE(node, nullptr);
    auto *editor = dynamic_cast<TEditorBase *>(NodeElement(node)->Editor);
    ASSERT_TRUE(editor);
    ASSERT_EQ(KeysAt(editor), C<QLineEdit>(editor, "editName"));
    std::vector<std::string> order{"editName"};
    for (int i = 0; i < 2; ++i) {
        Press(editor, Qt::Key_Tab);
        order.push_back(KeysAt(editor)->objectName().toStdString());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"editName", "edit_Objekt", "editComm"}));
    EXPECT_LT(C<QLineEdit>(editor, "edit_Objekt")->y(), C<QLineEdit>(editor, "editComm")->y());
}

// Enter in a cell's editor ends the cell's typing: the value goes into the table and the window
// holds it as a change still to be taken over (OK would otherwise take the window over before the
// cell's value is in it).
TEST_F(KeyboardInEditors, EnterInACellEndsTheCellNotTheWindow) {
    kv::TreeNode *node = NodeOfKind("TFormVarBTopak");
    ASSERT_NE(node, nullptr);
    auto *editor = dynamic_cast<TFormVarBTopak *>(NodeElement(node)->Editor);
    ASSERT_TRUE(editor);
    C<QTabWidget>(editor, "PageControl")->setCurrentIndex(1);
    Flush();
    TLayerGrid *grid = editor->Grid();
    grid->setFocus(Qt::MouseFocusReason);
    grid->setCurrentCell(2, 1);
    grid->editItem(grid->item(2, 1));
    QLineEdit *cell = nullptr;
    for (QLineEdit *e : grid->findChildren<QLineEdit *>())
        if (e->isVisible())
            cell = e;
    ASSERT_NE(cell, nullptr);
    cell->selectAll();
    QTest::keyClicks(cell, "0.33");
    QTest::keyClick(cell, Qt::Key_Return);
    Flush();
    EXPECT_EQ(grid->item(2, 1)->text(), "0.33");
    EXPECT_TRUE(editor->IsModified()) << "Enter in the cell pressed OK";
    EXPECT_TRUE(OkShown(editor));
    // The cell's value is a typed change: Escape asks about it.
    ui.Script({kv::MsgAnswer::Cancel});
    Press(editor, Qt::Key_Escape);
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(grid->item(2, 1)->text(), "0.33");
}

// The library windows beside an editor: Escape in the editor closes the editor alone; Escape in a
// library window closes that window.
TEST_F(KeyboardInEditors, EscapeClosesTheWindowItIsPressedIn) {
    kv::TreeNode *wall = NodeOfKind("TFormVarBTopak");
    ASSERT_NE(wall, nullptr);
    auto *wallEditor = dynamic_cast<TEditorBase *>(NodeElement(wall)->Editor);
    ASSERT_TRUE(wallEditor);
    const std::vector<QWidget *> libraries = OpenLibraries(wallEditor);
    ASSERT_EQ(libraries.size(), 2u);
    std::vector<QPointer<QWidget>> open(libraries.begin(), libraries.end());
    for (const QPointer<QWidget> &library : open)
        ASSERT_TRUE(library && library->isVisible());
    // Another editor beside them, opened from the tree.
    QPointer<TEditorBase> editor = Open(First<TBTWindow>());
    ASSERT_TRUE(editor);
    ASSERT_EQ(form->mdiArea()->activeSubWindow(), editor->SubWindow());
    Press(editor, Qt::Key_Escape);
    EXPECT_TRUE(!editor || !editor->isVisible());
    for (const QPointer<QWidget> &library : open)
        EXPECT_TRUE(library && library->isVisible()) << "Escape in an editor closed a library";
    for (const QPointer<QWidget> &library : open) {
        ASSERT_TRUE(library);
        const std::string name = library->objectName().toStdString();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(library->parentWidget()))
            form->mdiArea()->setActiveSubWindow(sub);
        QWidget *at = library->focusWidget() ? library->focusWidget() : library.data();
        QTest::keyClick(at, Qt::Key_Escape);
        Flush();
        EXPECT_TRUE(!library || !library->isVisible()) << "Escape left " << name << " open";
    }
    ui.Clear();
}

} // namespace
