// Every command reaches the program through one entry, whichever way it is given, and one gate
// decides there by the work under way: a run refuses it with its box (a quit asks the run to stop
// and waits), other work makes it wait for its end. Commands that wait take their turns in the
// order given, one after the other, each once. Return on a tree node does what a double-click does.
#include "LetThroughPort.h"
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "EveryWindowWalk.h"
#include "core/base/WorkClock.h"
#include "core/platform/RunState.h"
#include "core/shell/CommandGate.h"
#include "core/shell/ShellTexts.h"
#include "gui/QtUiPort.h"

namespace onepath {

using letthrough::EveryPointAPieceClock;

// The program's port: "Save Project ?" answered No, every other box as its buttons fit; at the
// first let-through where `when` holds it gives the command by `give`, and notes what the gate
// answered at once.
struct GivingPort : kv::ScriptedUiPort {
    std::function<bool()> when;
    std::function<void()> give;
    bool given = false;
    void processEvents() override { LetThrough(); }
    void RepaintWindows() override { LetThrough(); }
    void ShowWorkProgress(int done, int total) override { ShowRunProgress(done, total); }
    kv::MsgAnswer MessageBox(const std::string &title, const std::string &text, kv::MsgIcon icon,
                             kv::MsgButtons buttons) override {
        if (text.find("Save Project") != std::string::npos)
            Script({kv::MsgAnswer::No});
        return kv::ScriptedUiPort::MessageBox(title, text, icon, buttons);
    }
    void LetThrough() {
        if (!given && when && when()) {
            given = true;
            give();
        }
        QtUiPort::LetEventsThrough();
    }
};

struct OneCommandOnePath : windowwalk::EveryWindow {
    EveryPointAPieceClock clock;
    const kv::WorkClockInstalled clockInstalled{clock};

    // A quit ends in the application's exit, which every event loop started after it obeys at
    // once until the application's own loop runs again.
    void TearDown() override {
        windowwalk::EveryWindow::TearDown();
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // A copy of template `n` over January's first week.
    QString Project(const QString &name, int n = 1) {
        QFile in(Template(n));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        text.replace("STOPD     = 30", "STOPD     = 6").replace("STOPM     = 11", "STOPM     = 0");
        const QString file = dir.filePath(name);
        QFile::remove(file);
        WriteFile(file, text);
        return file;
    }
    // A fresh main window, as the program starts, with `file` open and its variant current.
    void Restart(const QString &file) {
        form.reset();
        MainFixture::SetUp();
        ASSERT_TRUE(form->OpenProjectFile(file));
        Flush();
        Tree()->SelectNode(Tree()->Tree().GetFirstNode()->Item(0));
        Flush();
        // The keys go to the main window, the active one.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The main window's menu entry (the tree's menu has entries of the same names).
    QAction *MenuAction(const char *name) {
        QAction *a = form->menuBar()->findChild<QAction *>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    kv::TreeNode *Variant() { return Tree()->Tree().GetFirstNode()->Item(0); }
    bool InTree(const kv::TreeNode *node) {
        const std::vector<kv::TreeNode *> nodes = Tree()->Tree().AllNodes();
        return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
    }
    QMdiSubWindow *TreeFrame() { return qobject_cast<QMdiSubWindow *>(Tree()->parentWidget()); }
};

// ---- commands that wait take their turns in order ----

// The work's turns are handed to the test instead of the event loop: it takes them one at a
// time and looks at what each did.
struct HeldTurns {
    std::vector<std::function<void()>> turns;
    HeldTurns() {
        kv::SetCommandPoster([this](std::function<void()> turn) { turns.push_back(turn); });
    }
    ~HeldTurns() {
        kv::SetCommandPoster([](std::function<void()> turn) {
            QTimer::singleShot(0, QCoreApplication::instance(), std::move(turn));
        });
    }
};

TEST_F(OneCommandOnePath, TwoCommandsGivenDuringWorkRunInTheOrderGivenOnceEachOneAfterTheOther) {
    enum Command { New, Open, Save, Start, Quit };
    const char *names[] = {"New", "Open", "Save", "START", "quit"};
    const QString other = Project("other.kvd", 8);
    const QString otherPath = QFileInfo(other).absoluteFilePath();
    for (const Command first : {New, Open, Save, Start, Quit})
        for (const Command second : {New, Open, Save, Start, Quit}) {
            if (first == second)
                continue;
            const std::string pair = std::string(names[first]) + " then " + names[second];
            SCOPED_TRACE(pair);
            const QString opened = Project("opened.kvd", 1);
            Restart(Project("before.kvd", 1));
            HeldTurns held;
            GivingPort port;
            // What each command did, looked at after its turn: the window shown, its file, the
            // runs begun and the notes of a save that found its project gone.
            struct Seen {
                TFElementeTree *tree;
                QString file;
                std::size_t progress, notSaved, noRunNode;
                bool visible, fileOnDisk;
            };
            QString savedFile;
            const auto look = [&] {
                Seen s{Tree(),
                       Tree() ? Tree()->FileName : QString(),
                       port.Progress.size(),
                       0,
                       0,
                       form->isVisible(),
                       QFile::exists(opened)};
                for (const auto &b : port.Boxes) {
                    s.notSaved += b.Text.rfind("Project not saved", 0) == 0;
                    s.noRunNode += b.Text == kv::TextNoValidRunNode;
                }
                return s;
            };
            const auto giveCommand = [&](Command c) {
                switch (c) {
                case New:
                    MenuAction("mnu_New")->trigger();
                    break;
                case Open:
                    port.ScriptFiles({other.toStdString()});
                    MenuAction("mnu_Open")->trigger();
                    break;
                case Save:
                    // Its menu entry is off while the project opened is computed.
                    form->SaveProject();
                    break;
                case Start:
                    MenuAction("mnu_Start")->trigger();
                    break;
                case Quit:
                    QCoreApplication::postEvent(QCoreApplication::instance(),
                                                new QEvent(QEvent::Quit));
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                    break;
                }
            };
            // Both given at the first let-through of an update pass of the open: the project
            // shown is then the one opened, and its variant is current.
            port.when = [] { return kv::PassActive(); };
            port.give = [&] {
                giveCommand(first);
                giveCommand(second);
            };
            ASSERT_TRUE(form->OpenProjectFile(opened));
            ASSERT_TRUE(port.given);
            // Nothing of either acted within the work; the first turn is handed at its end.
            EXPECT_EQ(kv::CommandsWaiting(), 2u);
            ASSERT_EQ(held.turns.size(), 1u);
            TFElementeTree *openedTree = Tree();
            Tree()->SelectNode(Variant());
            // The file is written again by a save of the project opened, by nothing else.
            QFile::remove(opened);
            const Seen start = look();
            // Each command did what it does, once; the one before it was not done again.
            const auto judge = [&](Command c, const Seen &before, const Seen &after,
                                   bool savedProjectShown) {
                SCOPED_TRACE(names[c]);
                switch (c) {
                case New:
                    EXPECT_NE(after.tree, nullptr);
                    EXPECT_NE(after.tree, before.tree);
                    EXPECT_TRUE(after.file.isEmpty());
                    break;
                case Open:
                    EXPECT_NE(after.tree, before.tree);
                    EXPECT_EQ(after.file, otherPath);
                    break;
                case Save:
                    // The project shown when it was asked, or a word why not.
                    EXPECT_EQ(after.fileOnDisk, savedProjectShown);
                    EXPECT_EQ(after.notSaved - before.notSaved, savedProjectShown ? 0u : 1u);
                    EXPECT_EQ(after.tree, before.tree);
                    break;
                case Start:
                    // One run of the variant current, or the box that a project's node runs
                    // nothing; none when the program's windows have closed.
                    EXPECT_EQ((after.progress > before.progress ? 1u : 0u) +
                                  (after.noRunNode - before.noRunNode),
                              before.visible ? 1u : 0u);
                    EXPECT_EQ(after.tree, before.tree);
                    break;
                case Quit:
                    EXPECT_FALSE(after.visible);
                    EXPECT_EQ(after.tree, nullptr);
                    break;
                }
            };
            auto turn = held.turns.front();
            held.turns.clear();
            turn();
            const Seen afterFirst = look();
            judge(first, start, afterFirst, Tree() == openedTree || first == Save);
            // The second's turn is handed only once the first has returned.
            EXPECT_EQ(kv::CommandsWaiting(), 1u);
            ASSERT_EQ(held.turns.size(), 1u);
            if (first == Save)
                QFile::remove(opened);
            const Seen beforeSecond = look();
            turn = held.turns.front();
            held.turns.clear();
            turn();
            judge(second, beforeSecond, look(), afterFirst.tree == openedTree);
            EXPECT_EQ(kv::CommandsWaiting(), 0u);
            EXPECT_TRUE(held.turns.empty());
            // Nothing refused either: the work was no run.
            for (const auto &b : port.Boxes)
                EXPECT_TRUE(b.Text != kv::TextNotDuringRun && b.Text != kv::TextOptionDuringRun)
                    << b.Text;
        }
}

// ---- each command the same from every way of giving it ----

enum class Work { None, Run, UpdatePass, Open, PiecedWindow, LockPass };
const char *WorkName(Work w) {
    const char *names[] = {"no work", "a run",           "an update pass",
                           "an open", "a pieced window", "the update pass of a lock"};
    return names[static_cast<int>(w)];
}

// What the gate made of a command: the box it refused it with ("" none; "(not offered)" when
// the way was off, a control disabled or showing another command), whether it acted at once and
// whether it acted in the end, and whether the work was asked to stop.
struct Outcome {
    std::string refusal;
    bool atOnce = false, inTheEnd = false, stopped = false;
    bool operator==(const Outcome &) const = default;
};
std::ostream &operator<<(std::ostream &out, const Outcome &o) {
    return out << "{refusal \"" << o.refusal << "\", at once " << o.atOnce << ", in the end "
               << o.inTheEnd << ", work stopped " << o.stopped << "}";
}
const std::string NotOffered = "(not offered)";

struct Way {
    const char *name;
    // Gives the command; false when the way is not offered now.
    std::function<bool()> give;
};
struct CommandWays {
    const char *name;
    // Prepares what the command acts on and returns whether it acted.
    std::function<std::function<bool()>()> prepare;
    std::vector<Way> ways;
    // What the user set up before the work began (a window opened, a change typed).
    std::function<void()> before = {};
    // The command lives in a window of the project shown before the work, which an open
    // replaces before the command can be given.
    bool inAWindow = false;
    // Offered only while a run goes on (STOP): otherwise there is nothing to do.
    bool onlyInARun = false;
};

TEST_F(OneCommandOnePath,
       EachCommandHasTheSameOutcomeFromEveryWayOfGivingItWhateverWorkIsUnderWay) {
    const QString other = Project("other.kvd", 8);
    const QString otherPath = QFileInfo(other).absoluteFilePath();
    GivingPort *port = nullptr;
    const auto action = [this](const char *name) {
        return [this, name] {
            QAction *a = MenuAction(name);
            if (!a->isEnabled())
                return false;
            a->trigger();
            return true;
        };
    };
    const auto button = [this](const char *name) {
        return [this, name] {
            auto *b = form->findChild<QAbstractButton *>(name);
            if (!b->isEnabled())
                return false;
            b->click();
            return true;
        };
    };
    // The key every desktop gives the menu entry, pressed in the main window.
    const auto key = [this](const char *name, QKeyCombination combination) {
        return [this, name, combination] {
            if (!MenuAction(name)->isEnabled())
                return false;
            QTest::keyClick(form.get(), combination.key(), combination.keyboardModifiers());
            return true;
        };
    };
    // A call of the command's entry as an event from the event loop delivers it.
    const auto posted = [](std::function<void()> entry) {
        return [entry] {
            QTimer::singleShot(0, QCoreApplication::instance(), entry);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        };
    };
    // START and the tree's RUN act when a run of the window shown begins after them, or when
    // the project's node, current in a project just opened, is refused.
    const auto ran = [&] {
        auto runs = std::make_shared<int>(0);
        kv::TreeCommands &commands = Tree()->Commands();
        commands.OnRunStateChanged = [runs, before = commands.OnRunStateChanged](bool running) {
            *runs += running;
            if (before)
                before(running);
        };
        const std::size_t boxes = port->Boxes.size();
        return std::function<bool()>([&, runs, boxes] {
            for (std::size_t i = boxes; i < port->Boxes.size(); ++i)
                if (port->Boxes[i].Text == kv::TextNoValidRunNode)
                    return true;
            return *runs > 0;
        });
    };
    // The tree window's menu entries and buttons (the main window has entries of the same
    // names).
    const auto treeAction = [this](const char *name) {
        return [this, name] {
            QAction *a = Tree()->findChild<QAction *>(name);
            if (!a->isEnabled())
                return false;
            a->trigger();
            return true;
        };
    };
    const auto treeButton = [this](const char *name) {
        return [this, name] {
            auto *b = Tree()->findChild<QAbstractButton *>(name);
            if (!b->isEnabled())
                return false;
            b->click();
            return true;
        };
    };
    // The editor a change was typed into, its wall, and the wall marked for the library.
    QPointer<TEditorBase> typed;
    kv::TreeNode *typedWall = nullptr;
    // The editor is still open on its element.
    const auto Typing = [&] { return typed && typed->Element(); };
    kv::TreeNode *markedWall = nullptr;
    const std::vector<CommandWays> commands = {
        {"New",
         [this] {
             const QPointer<TFElementeTree> was = Tree();
             return [this, was] { return Tree() && Tree() != was && Tree()->FileName.isEmpty(); };
         },
         {{"menu", action("mnu_New")},
          {"button", button("btn_New")},
          {"key", key("mnu_New", Qt::CTRL | Qt::Key_N)},
          {"event", posted([this] { form->CreateNewProject(); })}}},
        {"Open",
         [&] {
             port->ScriptFiles({other.toStdString()});
             return [&] { return Tree() && Tree()->FileName == otherPath; };
         },
         {{"menu", action("mnu_Open")},
          {"button", button("bt_Open")},
          {"key", key("mnu_Open", Qt::CTRL | Qt::Key_O)},
          {"event", posted([this] { form->OpenProject(); })}}},
        {"Save",
         [this] {
             // Changed, so that the button shows; its file is written again by the save alone.
             const QString file = Tree()->FileName;
             Tree()->Commands().SetModified(true);
             QFile::remove(file);
             return [file] { return QFile::exists(file); };
         },
         {{"menu", action("mnu_Save")},
          {"button", button("btn_Save")},
          {"key", key("mnu_Save", Qt::CTRL | Qt::Key_S)},
          {"event", posted([this] { form->SaveProject(); })}}},
        {"Save As",
         [&] {
             const QString file = dir.filePath("saved as.kvd");
             QFile::remove(file);
             port->ScriptFiles({file.toStdString()});
             return [file] { return QFile::exists(file); };
         },
         {{"menu", action("mnu_SaveAs")},
          {"key", key("mnu_SaveAs", Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
          {"event", posted([this] { form->SaveProjectAs(); })}}},
        {"START",
         ran,
         {{"menu", action("mnu_Start")},
          {"button", button("btn_StartSim")},
          {"event", posted([this] { form->StartSimClick(); })}}},
        {"tree RUN",
         ran,
         {{"button",
           [this] {
               // While a run goes on the button is STOP.
               if (Tree()->Btn_Run->text() != "RUN")
                   return false;
               Tree()->Btn_Run->click();
               return true;
           }},
          {"event", posted([this] { Tree()->Btn_RunClick(); })}}},
        {"tree close",
         [this] {
             const QPointer<QMdiSubWindow> frame = TreeFrame();
             return [frame] { return !frame || !frame->isVisible(); };
         },
         {{"frame's X", [this] { return TreeFrame()->close(), true; }},
          {"event", posted([this] {
               if (QMdiSubWindow *frame = TreeFrame())
                   frame->close();
           })}}},
        {"quit",
         [this] { return [this] { return !form->isVisible(); }; },
         {{"posted",
           [] {
               QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
               QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
               return true;
           }},
          {"sent",
           [] {
               QEvent quit(QEvent::Quit);
               QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
               return true;
           }}}},
        {"STOP",
         [] {
             // The stop is asked while a run goes on; it is over with the run.
             auto asked = std::make_shared<bool>(false);
             return [asked] { return *asked = *asked || kv::RunStopRequested(); };
         },
         {{"menu", action("mnu_Stop")},
          {"button", button("btn_StopSim")},
          {"tree button",
           [this] {
               if (Tree()->Btn_Run->text() != "STOP")
                   return false;
               Tree()->Btn_Run->click();
               return true;
           }},
          {"event", posted([this] { form->StopSimClick(); })}},
         {},
         false,
         true},
        {"delete",
         [this] {
             // The first wall, chosen in the tree as a click chooses it.
             kv::TreeNode *wall = First<TBTopak>();
             Tree()->TV->setCurrentItem(Tree()->ItemOf(wall));
             const QPointer<TFElementeTree> tree = Tree();
             return [this, tree, wall] { return tree && Tree() == tree && !InTree(wall); };
         },
         {{"menu", treeAction("mnu_Delete")},
          {"button", treeButton("btn_Delete")},
          {"event", posted([this] { Tree()->Commands().NodeDeleteClick(); })}}},
        {"paste",
         [this] {
             // The first wall's block on the clipboard, as Copy leaves it, and its folder chosen.
             kv::TreeNode *wall = First<TBTopak>();
             kv::NodeClipboard &clipboard = Tree()->Commands().Clipboard();
             clipboard.Lines.clear();
             clipboard.NodeType = wall->Data()->NodeType;
             NodeElement(wall)->WriteToList(wall, clipboard.Lines, 0);
             kv::TreeNode *folder = wall->Parent();
             Tree()->TV->setCurrentItem(Tree()->ItemOf(folder));
             const QPointer<TFElementeTree> tree = Tree();
             return [this, tree, folder, walls = folder->Count()] {
                 return tree && Tree() == tree && folder->Count() > walls;
             };
         },
         {{"menu", treeAction("mnu_Insert")},
          {"button", treeButton("btn_Insert")},
          {"event", posted([this] { Tree()->Commands().NodeInsertClick(); })}}},
        {"editor OK",
         [&] {
             // A new name typed into it now: a run starts only with no change left untaken.
             if (Typing()) {
                 auto *name = typed->findChild<QLineEdit *>("editBTName");
                 name->selectAll();
                 QTest::keyClicks(name, "Gated wall");
                 EXPECT_TRUE(typed->IsModified());
             }
             const QPointer<TFElementeTree> tree = Tree();
             kv::TreeNode *wall = typedWall;
             return [this, tree, wall] {
                 return tree && Tree() == tree && InTree(wall) &&
                        NodeElement(wall)->GetName() == "Gated wall";
             };
         },
         {{"button",
           [&] {
               if (!Typing() || !typed->btnUebernehmen->isVisible() ||
                   !typed->btnUebernehmen->isEnabled())
                   return false;
               typed->btnUebernehmen->click();
               return true;
           }},
          {"Enter key",
           [&] {
               if (!Typing())
                   return false;
               QTest::keyClick(typed->findChild<QLineEdit *>("editBTName"), Qt::Key_Return);
               return true;
           }},
          {"tree's take-over",
           [&] {
               if (!Typing())
                   return false;
               NodeElement(typedWall)->Editor->TakeOver();
               return true;
           }},
          {"event",
           [&] {
               if (!Typing())
                   return false;
               return posted([&] {
                   if (typed)
                       typed->AcceptData();
               })();
           }}},
         [&] {
             // The first wall's editor opened from the tree.
             typedWall = First<TBTopak>();
             Tree()->Commands().TVDblClick(typedWall);
             Flush();
             typed = dynamic_cast<TEditorBase *>(NodeElement(typedWall)->Editor);
             ASSERT_TRUE(typed);
         },
         true},
        {"library take-over",
         [&] {
             const QPointer<TFElementeTree> tree = Tree();
             kv::TreeNode *wall = markedWall;
             // The library's entry goes into the marked wall, and its mark with it.
             return [this, tree, wall] {
                 return tree && Tree() == tree && InTree(wall) && !NodeElement(wall)->IsMarked();
             };
         },
         {{"button",
           [&] {
               if (!Tform_WDB::Instance())
                   return false;
               Tform_WDB::Instance()->findChild<QPushButton *>("panel_Btn8")->click();
               return true;
           }},
          {"event",
           [&] {
               if (!Tform_WDB::Instance())
                   return false;
               return posted([] {
                   if (Tform_WDB *library = Tform_WDB::Instance())
                       library->LibToForms();
               })();
           }}},
         [&] {
             // The first wall's editor and the wall library it opens, its first entry chosen,
             // the wall marked in the tree (the project's one wall: the library's entry goes
             // into its editor).
             kv::TreeNode *first = First<TBTopak>();
             Tree()->Commands().TVDblClick(first);
             Flush();
             auto *editor = dynamic_cast<TEditorBase *>(NodeElement(first)->Editor);
             ASSERT_TRUE(editor);
             OpenLibraries(editor);
             Tform_WDB *library = Tform_WDB::Instance();
             ASSERT_TRUE(library);
             library->findChild<QPushButton *>("panel_Btn2")->click();
             ASSERT_FALSE(WallLibraryEntries.empty());
             library->SelectEntry(0);
             markedWall = first;
             NodeElement(markedWall)->SetMark();
         },
         true},
    };
    const Work works[] = {Work::None, Work::Run,          Work::UpdatePass,
                          Work::Open, Work::PiecedWindow, Work::LockPass};
    for (const CommandWays &command : commands)
        for (const Work work : works) {
            std::vector<std::pair<std::string, Outcome>> outcomes;
            for (const Way &way : command.ways) {
                const std::string where =
                    std::string(command.name) + " by " + way.name + " during " + WorkName(work);
                SCOPED_TRACE(where);
                const QString opened = Project("opened.kvd", 1);
                Restart(opened);
                if (command.before)
                    command.before();
                GivingPort giving;
                port = &giving;
                giving.DefaultAnswer = kv::MsgAnswer::No;
                Outcome outcome;
                std::function<bool()> acted;
                giving.give = [&] {
                    acted = command.prepare();
                    const std::size_t boxesBefore = giving.Boxes.size();
                    const bool offered = way.give();
                    for (std::size_t i = boxesBefore; i < giving.Boxes.size(); ++i)
                        if (giving.Boxes[i].Title == kv::TitleError && outcome.refusal.empty())
                            outcome.refusal = giving.Boxes[i].Text;
                    if (!offered)
                        outcome.refusal = NotOffered;
                    outcome.atOnce = acted();
                    outcome.stopped = kv::RunStopRequested();
                    // Said at once: a command the gate let into the work may free what the work
                    // goes on with, and the test would not live to compare the outcomes.
                    if (work != Work::None && !command.onlyInARun) {
                        EXPECT_FALSE(outcome.atOnce) << "acted within the work";
                    }
                };
                switch (work) {
                case Work::None:
                    giving.when = [] { return true; };
                    giving.LetThrough();
                    break;
                case Work::Run:
                    giving.when = [] { return kv::CurrentWorkPhase() == kv::WorkPhase::Hours; };
                    Click("btn_StartSim");
                    break;
                case Work::UpdatePass:
                    giving.when = [] { return kv::PassActive() && !kv::RunHeld(); };
                    form->OpenProjectFile(Project("next.kvd", 1));
                    break;
                case Work::Open: {
                    TFElementeTree *before = Tree();
                    giving.when = [this, before] { return Tree() == before; };
                    form->OpenProjectFile(Project("next.kvd", 1));
                    break;
                }
                case Work::PiecedWindow:
                    giving.when = [] { return kv::WorkBusy(); };
                    Tree()->Commands().OpenNodeDialog(First<TData_Zone>());
                    break;
                case Work::LockPass: {
                    // The last inner element locked from the tree's menu: the variant is
                    // computed anew.
                    kv::TreeNode *folder = First<TData_InnenBT>()->Parent();
                    Tree()->SelectNode(folder->Item(folder->Count() - 1));
                    giving.when = [] { return kv::PassActive() && !kv::RunHeld(); };
                    Tree()->findChild<QAction *>("mnu_Lock")->trigger();
                    break;
                }
                }
                ASSERT_TRUE(giving.given) << ::testing::PrintToString(giving.Texts());
                for (int i = 0; i < 4; ++i)
                    Flush();
                outcome.inTheEnd = acted();
                port = nullptr;
                // No box names a run unless one goes on.
                if (work != Work::Run) {
                    for (const auto &b : giving.Boxes)
                        EXPECT_TRUE(b.Text != kv::TextNotDuringRun &&
                                    b.Text != kv::TextOptionDuringRun)
                            << b.Text;
                }
                outcomes.emplace_back(way.name, outcome);
            }
            // Every way as the event: a way not offered only where the event is refused.
            SCOPED_TRACE(std::string(command.name) + " during " + WorkName(work));
            const Outcome &event = outcomes.back().second;
            for (const auto &[way, outcome] : outcomes) {
                if (outcome.refusal == NotOffered && command.onlyInARun && work != Work::Run)
                    EXPECT_EQ(event, Outcome{}) << way;
                else if (outcome.refusal == NotOffered)
                    EXPECT_FALSE(event.refusal.empty() || event.inTheEnd) << way;
                else
                    EXPECT_EQ(outcome, event) << way;
            }
            // What the work under way makes of it: none acts at once; a run refuses it with its
            // box (the quit stops the run and waits); other work lets it act at its end.
            const std::string name = command.name;
            const bool changesTheProject = name == "START" || name == "tree RUN" ||
                                           name == "delete" || name == "paste" || command.inAWindow;
            Outcome expected;
            if (command.onlyInARun) {
                // STOP stops a run at once, and nothing else: an update pass is no run.
                if (work == Work::Run)
                    expected = {"", true, true, true};
            } else if (command.inAWindow && work == Work::UpdatePass) {
                // The window went with its project before the command could be given.
                expected = {NotOffered, false, false, false};
            } else if (work == Work::None) {
                expected = {"", true, true, false};
            } else if (work == Work::Run && name == "quit") {
                expected = {"", false, true, true};
            } else if (work == Work::Run) {
                expected = {changesTheProject ? kv::TextOptionDuringRun : kv::TextNotDuringRun,
                            false, false, false};
            } else {
                // A save asked during an open finds its project replaced, and says so; the tree's
                // commands and an editor's go with the window they were given in.
                const bool replaced = work == Work::Open &&
                                      (name == "Save" || name == "Save As" || name == "tree RUN" ||
                                       name == "delete" || name == "paste" || command.inAWindow);
                expected = {"", false, !replaced, false};
            }
            EXPECT_EQ(event, expected);
        }
}

// ---- Return on a tree node ----

TEST_F(OneCommandOnePath, ReturnOnANodeDoesWhatADoubleClickDoesTheLockBoxIncluded) {
    Restart(Project("opened.kvd", 1));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const struct {
        const char *way;
        bool locked;
    } cases[] = {
        {"Return", true}, {"double-click", true}, {"Return", false}, {"double-click", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.way) + (c.locked ? ", locked" : ", unlocked"));
        kv::TreeNode *wall = First<TBTopak>();
        TTreeElement *element = NodeElement(wall);
        if (c.locked)
            element->Lock();
        else
            element->Unlock();
        ASSERT_EQ(element->IsAnyLock(), c.locked);
        Tree()->SelectNode(wall);
        QTreeWidgetItem *item = Tree()->ItemOf(wall);
        Tree()->TV->scrollToItem(item);
        Tree()->TV->setFocus();
        kv::ScriptedUiPort port;
        if (std::string(c.way) == "Return")
            QTest::keyClick(Tree()->TV, Qt::Key_Return);
        else
            emit Tree()->TV->itemDoubleClicked(item, 0);
        Flush();
        if (c.locked) {
            EXPECT_EQ(port.Texts(), std::vector<std::string>{kv::TextNodeLocked});
            EXPECT_EQ(element->Editor, nullptr);
        } else {
            EXPECT_EQ(port.Texts(), std::vector<std::string>{});
            ASSERT_NE(element->Editor, nullptr);
            element->Editor->Close();
            Flush();
        }
    }
}

} // namespace onepath
