// A building of many rooms is read in pieces through File | Open, the windows repainting between
// them: what the events meet meanwhile is the project the windows show, never the one half read,
// and the project read so is the project a reading in one piece makes.
#include "EveryWindowWalk.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <vector>

#include "../../tools/ScaleProject.h"
#include "../WorkClocks.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/tree/Loading.h"
#include "core/tree/Reader.h"
#include "core/tree/Saving.h"
#include "core/tree/TreeElement.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "gui/EditorBase.h"

namespace {

using maintest::MainFixture;

// What the program looked like each time the events went through.
struct Seen {
    TFElementeTree *window;
    bool treeIsTheWindows, messagesAreTheWindows, readerFree;
    // The events went through with the user's input or without it, in a pass or outside.
    bool userInputToo, inAPass;
};

struct WatchingUi : kv::ScriptedUiPort {
    TMainForm *form = nullptr;
    std::vector<Seen> seen;
    void processEvents() override { Note(true); }
    void RepaintWindows() override { Note(false); }
    void Note(bool userInputToo) {
        TFElementeTree *w = form->TreeWindow();
        seen.push_back({w, w && kv::CurrentProjectTree() == &w->Tree(),
                        w && kv::TreeMessageList() == &w->Commands().Messages(),
                        ReaderLines.empty() && ReaderNodeStack.empty() && ReaderNextLine == 0,
                        userInputToo, kv::RunBusy()});
    }
    // The events that went through while `window` was still the one shown.
    std::size_t SeenWith(const TFElementeTree *window) const {
        std::size_t n = 0;
        for (const Seen &s : seen)
            n += s.window == window;
        return n;
    }
};

QByteArray Bytes(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(MainFixture, ABuildingOfManyRoomsIsReadInPiecesWhileTheWindowsKeepTheOpenProject) {
    const std::filesystem::path base =
        std::filesystem::path(KV_SOURCE_DIR) / "Templates" / "template3.kvd";
    const QString rooms = dir.filePath("rooms.kvd");
    ASSERT_EQ(kv::scale::Make("--zones", 200, base, rooms.toStdString()), 0);
    // The same building cut off before its end: read in pieces up to the cut, then refused.
    QByteArray text = Bytes(rooms);
    const QString cut = dir.filePath("cut.kvd");
    {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.left(text.size() - 2000));
    }
    ASSERT_TRUE(form->OpenProjectFile(QString::fromStdString(base.string())));
    TFElementeTree *shown = form->TreeWindow();
    const std::size_t nodesBefore = shown->Tree().AllNodes().size();

    // Every point between the read's pieces comes a piece's time after the one before.
    const worktime::ClockInstalled clock(kv::WorkPieceTime);
    WatchingUi ui;
    ui.form = form.get();
    EXPECT_FALSE(form->OpenProjectFile(cut));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("the file ends after line"), std::string::npos)
        << ui.Boxes[0].Text;
    EXPECT_EQ(form->TreeWindow(), shown);
    EXPECT_EQ(kv::CurrentProjectTree(), &shown->Tree());
    EXPECT_EQ(shown->Tree().AllNodes().size(), nodesBefore);
    // Every event of the refused read met the open project; a read of many pieces let them
    // through more than once.
    const auto metTheWindowsProject = [&ui] {
        for (const Seen &s : ui.seen) {
            EXPECT_TRUE(s.treeIsTheWindows);
            EXPECT_TRUE(s.messagesAreTheWindows);
            EXPECT_TRUE(s.readerFree);
            // The user acts on a project no pass holds.
            EXPECT_FALSE(s.userInputToo && s.inAPass);
        }
    };
    metTheWindowsProject();
    EXPECT_EQ(ui.SeenWith(shown), ui.seen.size());
    EXPECT_GE(ui.seen.size(), 2u);

    ui.seen.clear();
    ASSERT_TRUE(form->OpenProjectFile(rooms)) << ::testing::PrintToString(ui.Texts());
    ASSERT_NE(form->TreeWindow(), shown);
    metTheWindowsProject();
    // The read's own events, before the building replaced the open project.
    EXPECT_GE(ui.SeenWith(shown), 2u);

    // The building read in pieces is the building read in one.
    const QString inPieces = dir.filePath("in_pieces.kvd");
    ASSERT_TRUE(form->SaveProjectAs(inPieces));
    std::unique_ptr<kv::ProjectTree> whole = OpenProject(rooms.toStdString());
    ASSERT_TRUE(whole);
    const QString inOne = dir.filePath("in_one.kvd");
    ASSERT_TRUE(SaveProject(*whole, inOne.toStdString(), dir.filePath("Templates").toStdString()));
    whole.reset();
    form->TreeWindow()->Commands().MakeCurrent();
    EXPECT_EQ(Bytes(inPieces), Bytes(inOne));
}

// Counts the layouts Qt carries out for widgets and for the items of charts.
struct LayoutCount : QObject {
    int done = 0;
    LayoutCount() { qApp->installEventFilter(this); }
    ~LayoutCount() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override {
        done += event->type() == QEvent::LayoutRequest;
        return false;
    }
};

// What the events met of an element's window while it was opened: whether it was built and
// shown, whether it showed the element's name then, and how many layouts the pieces before had
// left to the events.
struct WindowWatch : kv::ScriptedUiPort {
    TTreeElement *element = nullptr;
    const char *nameField = nullptr;
    struct Met {
        bool built, shown, filled;
        int layoutsLeft;
    };
    std::vector<Met> met;
    LayoutCount layouts;
    void processEvents() override { Note(); }
    void RepaintWindows() override { Note(); }
    void Note() {
        auto *window = dynamic_cast<TEditorBase *>(element->Editor);
        auto *name = window ? window->findChild<QLineEdit *>(nameField) : nullptr;
        const int before = layouts.done;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        met.push_back({window != nullptr, window && window->isVisible(),
                       name && name->text().toStdString() == element->GetName(),
                       layouts.done - before});
    }
};

// The program's editors and run entry for this test alone.
using LargestWindowsOpening = windowwalk::EveryWindow;

// The largest windows are built a page a piece, unseen, and shown filled. The layouts of what a
// piece built (its charts' too) are done within that piece: a let-through only paints, and no
// piece adds its layouts to the time the program does not answer.
TEST_F(LargestWindowsOpening, EachIsBuiltFilledAndShownInPiecesAndLaidOutWithinThem) {
    const std::filesystem::path base =
        std::filesystem::path(KV_SOURCE_DIR) / "Templates" / "template1.kvd";
    ASSERT_TRUE(form->OpenProjectFile(QString::fromStdString(base.string())));
    struct Case {
        const char *kind, *nameField;
        bool (*is)(TTreeElement *);
        // The window's pages, each built in a piece of its own.
        long pages;
    };
    const Case cases[] = {
        {"zone", "edit_Name",
         [](TTreeElement *e) { return dynamic_cast<TData_Zone *>(e) != nullptr; }, 4},
        {"variant", "editName",
         [](TTreeElement *e) { return dynamic_cast<TVariantData *>(e) != nullptr; }, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        kv::TreeNode *node = nullptr;
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (!node && c.is(NodeElement(n)))
                node = n;
        ASSERT_TRUE(node);
        const worktime::ClockInstalled clock(kv::WorkPieceTime);
        WindowWatch ui;
        ui.element = NodeElement(node);
        ui.nameField = c.nameField;
        Tree()->Commands().OpenNodeDialog(node);
        auto *window = dynamic_cast<TEditorBase *>(ui.element->Editor);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        std::size_t unseen = 0;
        for (const WindowWatch::Met &m : ui.met) {
            EXPECT_TRUE(!m.shown || m.filled);
            EXPECT_EQ(m.layoutsLeft, 0);
            unseen += m.built && !m.shown;
        }
        // An opening of a few pieces' time let the windows repaint before this one showed.
        EXPECT_GE(unseen, 1u);
        // The window's pages were built a piece each, the other windows repainting between them.
        const auto unbuilt = std::count_if(ui.met.begin(), ui.met.end(),
                                           [](const WindowWatch::Met &m) { return !m.built; });
        EXPECT_GE(unbuilt, c.pages);
    }
}

} // namespace
