// What the events meet while long work holds the program: a quit, the main window's close, New,
// Open, Save, START, the tree's delete and paste and an editor's OK delivered as events (from the
// event loop, never as clicks) at the first, a middle and the last let-through of an open's
// reading, of its computing and of its warnings, of a zone window's pieced opening, of an update
// pass, of a lock from the tree menu and of each element's service, and while each of the reader's
// boxes is up. Every let-through is the pace's and finds the program's work held. The program
// lives on, every event meets a whole project (the one open before or the one opened), a command
// that replaces, frees or saves the project waits for the work's end, one that would change it is
// refused (or waits too), and what is shown afterwards saves as the same work done without events
// saves.
#include "EventLoopWatch.h"
#include "EveryWindowWalk.h"
#include "LetThroughPort.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "core/base/Text.h"
#include "core/base/WorkClock.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/shell/LoadWarnings.h"
#include "core/shell/ShellTexts.h"
#include "core/tree/Loading.h"
#include "core/tree/Reader.h"
#include "core/tree/Saving.h"
#include "core/zone/ZoneElement.h"

namespace duringwork {

using letthrough::EveryPointAPieceClock;

// The port of the program with the events let through for real. At let-through `fireAt`, or in
// the first box whose text holds `fireInBox`, it hands `event` to Qt's queue and lets it through;
// at every let-through and in every box it notes what an event would meet that is not whole.
struct EventsPort : kv::ScriptedUiPort {
    TMainForm *form = nullptr;
    int fireAt = -1;
    std::string fireInBox;
    std::function<void()> event;
    bool fired = false;
    // Where the work was at each let-through.
    struct Point {
        // The window shown was still the one before the work.
        bool windowBefore;
        // A pass was at work (no run: an update pass).
        bool pass;
    };
    std::vector<Point> points;
    TFElementeTree *windowBefore = nullptr;
    std::vector<std::string> metHalfMade;

    void processEvents() override { LetThrough(); }
    void RepaintWindows() override { LetThrough(); }
    kv::MsgAnswer MessageBox(const std::string &title, const std::string &text, kv::MsgIcon icon,
                             kv::MsgButtons buttons) override {
        // The reader's questions go on with the file; no project is saved or searched for.
        const bool no = text.find("Save Project") != std::string::npos ||
                        text.find("Search external") != std::string::npos;
        Script({no ? kv::MsgAnswer::No : kv::MsgAnswer::Yes});
        const kv::MsgAnswer answer = kv::ScriptedUiPort::MessageBox(title, text, icon, buttons);
        Note("box " + text.substr(0, 40));
        // A box waits in an event loop of its own.
        if (!fired && !fireInBox.empty() && text.find(fireInBox) != std::string::npos) {
            const eventloopwatch::InABox box;
            Fire();
        }
        return answer;
    }
    void LetThrough() {
        const std::string at = "let-through " + std::to_string(points.size());
        // Only the pace lets the events through, and only while the work holds the program.
        if (!kv::PortLetsEventsThrough())
            metHalfMade.push_back(at + ": not the pace's");
        if (!kv::WorkBusy())
            metHalfMade.push_back(at + ": the program idle");
        Note(at);
        points.push_back({form->TreeWindow() == windowBefore, kv::PassActive()});
        if (!fired && fireAt == static_cast<int>(points.size()) - 1)
            Fire();
        else
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void Fire() {
        fired = true;
        QTimer::singleShot(0, form, event);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void Note(const std::string &where) {
        TFElementeTree *w = form->TreeWindow();
        if (!w)
            return;
        if (kv::CurrentProjectTree() != &w->Tree() ||
            kv::TreeMessageList() != &w->Commands().Messages())
            metHalfMade.push_back(where + ": a project no window shows");
        if (!ReaderLines.empty() || !ReaderNodeStack.empty())
            metHalfMade.push_back(where + ": the reader at work");
        if (kv::CallerAnswersOutOfMemory())
            metHalfMade.push_back(where + ": a failed allocation left to the reader");
    }
};

struct Delivered {
    const char *name;
    std::function<void(TMainForm *)> event;
    // The command would change the project: it is refused during the work, or waits for its end.
    bool changes = false;
};

struct EventsDuringLongWork : windowwalk::EveryWindow {
    EveryPointAPieceClock clock;
    const kv::WorkClockInstalled clockInstalled{clock};

    // A quit delivered here ends in the application's exit, which every event loop started after
    // it still obeys at once, until the application's own loop runs again: one short run of it
    // leaves the tests after this one an application that waits for its events.
    void TearDown() override {
        windowwalk::EveryWindow::TearDown();
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // A copy of template `n` over January's first week, with `edit` applied to its text.
    QString Project(const QString &name, int n = 1,
                    const std::function<void(QByteArray &)> &edit = {}) {
        QFile in(Template(n));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        text.replace("STOPD     = 30", "STOPD     = 6").replace("STOPM     = 11", "STOPM     = 0");
        if (edit)
            edit(text);
        const QString file = dir.filePath(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return file;
    }
    // A fresh main window, as the program starts, with `file` open and made ready for the
    // tree's delete and paste and an editor's OK (Prepare).
    void Restart(const QString &file) {
        form.reset();
        MainFixture::SetUp();
        ASSERT_TRUE(form->OpenProjectFile(file));
        Flush();
        Prepare();
    }
    // The project of `file` (none: a new project) read in one piece, saved.
    QByteArray PlainSave(const QString &file) {
        std::unique_ptr<kv::ProjectTree> tree =
            file.isEmpty() ? ::CreateNewProject() : OpenProject(file.toStdString());
        EXPECT_TRUE(tree);
        if (!tree)
            return {};
        const QString saved = dir.filePath("plain.kvd");
        EXPECT_TRUE(
            ::SaveProject(*tree, saved.toStdString(), dir.filePath("Templates").toStdString()));
        tree.reset();
        if (Tree())
            Tree()->Commands().MakeCurrent();
        return ReadBytes(saved);
    }
    // The first line where two saves differ, with its number; "" when they are the same.
    static std::string FirstDifference(const QByteArray &a, const QByteArray &b) {
        const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
        for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
            const QByteArray x = i < la.size() ? la[i] : "(end)",
                             y = i < lb.size() ? lb[i] : "(end)";
            // A new project's zones are told apart by identifiers of their own.
            if (x != y && !(x.contains("ZONE_ID") && y.contains("ZONE_ID")))
                return std::to_string(i + 1) + ": " + x.toStdString() + " | " + y.toStdString();
        }
        return "";
    }
    static QByteArray ReadBytes(const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Made ready before the work by Prepare: the node the tree's delete and paste act on (a wall,
    // a window of it copied) and an editor of another element whose OK the events press.
    kv::TreeNode *wall = nullptr;
    QPointer<TEditorBase> okEditor;

    // Selects a wall with a window copied from it, and opens the first inner element's editor.
    void Prepare() {
        kv::TreeNode *window = First<TBTWindow>();
        ASSERT_TRUE(window);
        wall = window->Parent();
        Tree()->SelectNode(window);
        Tree()->findChild<QAction *>("mnu_Copy")->trigger();
        Tree()->SelectNode(wall);
        kv::TreeNode *inner = First<TData_InnenBT>();
        Tree()->Commands().OpenNodeDialog(inner);
        okEditor = dynamic_cast<TEditorBase *>(NodeElement(inner)->Editor);
        ASSERT_TRUE(okEditor);
        Flush();
        ui.Clear();
    }

    // The events, each as the event loop delivers it.
    std::vector<Delivered> Events(const QString &other) {
        const auto treeMenu = [this](const char *name) {
            return [this, name](TMainForm *) {
                if (Tree())
                    Tree()->findChild<QAction *>(name)->trigger();
            };
        };
        return {
            {"quit",
             [](TMainForm *) {
                 QCoreApplication::postEvent(QCoreApplication::instance(),
                                             new QEvent(QEvent::Quit));
             }},
            {"close", [](TMainForm *f) { f->close(); }},
            {"New", [](TMainForm *f) { f->CreateNewProject(); }},
            {"Open", [other](TMainForm *f) { f->OpenProjectFile(other); }},
            {"Save", [](TMainForm *f) { f->SaveProject(); }},
            {"START", [](TMainForm *f) { f->StartSimClick(); }},
            {"delete", treeMenu("mnu_Delete"), true},
            {"paste", treeMenu("mnu_Insert"), true},
            {"OK",
             [this](TMainForm *) {
                 if (!okEditor)
                     return;
                 QLineEdit *name = C<QLineEdit>(okEditor, "editBTName");
                 const QString before = name->text();
                 name->setText("Typed during the work");
                 C<QPushButton>(okEditor, "btnUebernehmen")->click();
                 // Refused, the typed name stays in the window for the user; the project is
                 // judged without it.
                 if (okEditor && okEditor->IsModified()) {
                     name->setText(before);
                     okEditor->SetModified(false);
                 }
             },
             true},
        };
    }

    // A port that delivers `e` at let-through `fireAt` or in the box holding `fireInBox`.
    std::unique_ptr<EventsPort> Port(const Delivered &e, int fireAt,
                                     const std::string &fireInBox = {}) {
        auto port = std::make_unique<EventsPort>();
        port->form = form.get();
        port->windowBefore = Tree();
        port->fireAt = fireAt;
        port->fireInBox = fireInBox;
        port->event = [f = form.get(), e] {
            if (e.event)
                e.event(f);
        };
        return port;
    }

    // After the work (with `port` delivering `e` in it) and the events that waited for its end:
    // the program lives, nothing that replaces, frees or saves the project was refused, the
    // project shown is whole, and a save of it is `kept` (the project as the work leaves it, made
    // without events) or, after a New or an Open, what their project saves as made plainly. A
    // command that would change the project is refused and leaves it as `kept`, or waited for
    // the work's end and leaves it as `replay` does: the work without events, then the command.
    void Judge(const std::string &at, const Delivered &e, std::unique_ptr<EventsPort> port,
               const std::function<QByteArray()> &kept, const QString &other,
               const std::function<QByteArray(const Delivered &)> &replay = {}) {
        SCOPED_TRACE(at + ", " + e.name);
        EXPECT_TRUE(port->fired);
        for (int i = 0; i < 4; ++i)
            Flush();
        EXPECT_EQ(port->metHalfMade, std::vector<std::string>{});
        // Work that is no run makes a command wait for its end: none is refused.
        std::vector<std::string> refused;
        for (const kv::ScriptedUiPort::Box &b : port->Boxes)
            if (b.Text == kv::TextNotDuringRun || b.Text == kv::TextOptionDuringRun)
                refused.push_back(b.Text);
        if (!e.changes) {
            EXPECT_EQ(refused, std::vector<std::string>{});
        }
        const std::string name = e.name;
        // A START waited for is done: a run, or the box that the node selected runs nothing.
        if (name == "START") {
            EXPECT_TRUE(!port->Progress.empty() ||
                        std::any_of(port->Boxes.begin(), port->Boxes.end(), [](const auto &b) {
                            return b.Text == kv::TextNoValidRunNode;
                        }));
        }
        port.reset();
        if (name == "quit" || name == "close") {
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(Tree(), nullptr);
            return;
        }
        ASSERT_TRUE(Tree());
        EXPECT_EQ(kv::CurrentProjectTree(), &Tree()->Tree());
        const QString shown = dir.filePath("shown.kvd");
        ASSERT_TRUE(form->SaveProjectAs(shown));
        if (name == "New") {
            // The new project as a New without events makes it.
            ASSERT_TRUE(form->CreateNewProject());
            const QString plain = dir.filePath("plain_new.kvd");
            ASSERT_TRUE(form->SaveProjectAs(plain));
            EXPECT_EQ(FirstDifference(ReadBytes(shown), ReadBytes(plain)), "");
            return;
        }
        const QByteArray shownSave = ReadBytes(shown);
        if (name == "Open") {
            EXPECT_EQ(FirstDifference(shownSave, PlainSave(other)), "");
            return;
        }
        QByteArray expected = kept();
        if (e.changes && refused.empty() && replay && FirstDifference(shownSave, expected) != "")
            expected = replay(e);
        EXPECT_EQ(FirstDifference(shownSave, expected), "");
    }

    // The save of the project after `work` done without events and `e` delivered after it.
    QByteArray AfterTheWork(const Delivered &e, const std::function<void()> &work) {
        work();
        for (int i = 0; i < 2; ++i)
            Flush();
        e.event(form.get());
        for (int i = 0; i < 4; ++i)
            Flush();
        const QString saved = dir.filePath("replayed.kvd");
        EXPECT_TRUE(form->SaveProjectAs(saved));
        return ReadBytes(saved);
    }

    // The first, a middle and the last of the let-throughs `at` of the work's part `part`.
    static std::vector<std::pair<std::string, std::size_t>>
    FirstMiddleLast(const std::string &part, const std::vector<std::size_t> &at) {
        EXPECT_GE(at.size(), 3u) << part;
        if (at.empty())
            return {};
        return {{part + ", first", at.front()},
                {part + ", middle", at[at.size() / 2]},
                {part + ", last", at.back()}};
    }

    // The first, a middle and the last of the let-throughs `at` of a part that may be short, each
    // once.
    static std::vector<std::pair<std::string, std::size_t>>
    EachOnce(const std::string &part, const std::vector<std::size_t> &at) {
        std::vector<std::pair<std::string, std::size_t>> out;
        if (at.empty())
            return out;
        for (const auto &[name, index] :
             {std::pair{", first", at.front()}, std::pair{", middle", at[at.size() / 2]},
              std::pair{", last", at.back()}})
            if (std::none_of(out.begin(), out.end(),
                             [i = index](const auto &o) { return o.second == i; }))
                out.emplace_back(part + name, index);
        return out;
    }

    // The let-throughs of `work`, without events delivered.
    std::vector<EventsPort::Point> LetThroughsOf(const std::function<void()> &work) {
        const std::unique_ptr<EventsPort> count = Port({"none", {}}, -1);
        work();
        EXPECT_EQ(count->metHalfMade, std::vector<std::string>{});
        return count->points;
    }
};

TEST_F(EventsDuringLongWork, EventsAtTheLetThroughsOfAnOpenMeetAWholeProjectAndWaitForItsEnd) {
    const QString before = Project("before.kvd", 1);
    const QString opened = Project("opened.kvd", 1);
    const QString other = Project("other.kvd", 8);
    // Where the let-throughs of an open fall: its reading (the window before still shown), its
    // computing (the update passes of its variants among it), then its warnings, its look at the
    // values of the lines read (as many as that look makes over the project shown).
    Restart(before);
    const std::vector<EventsPort::Point> all =
        LetThroughsOf([&] { ASSERT_TRUE(form->OpenProjectFile(opened)); });
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(opened.toStdString(), lines));
    const std::size_t looked = LetThroughsOf([&] {
                                   const kv::EventsBetweenPieces pieces;
                                   kv::NonNumericValueWarnings(Tree()->Tree(), lines);
                               }).size();
    ASSERT_LE(looked, all.size());
    std::vector<std::size_t> reading, computing, passes, warnings;
    for (std::size_t i = 0; i < all.size(); ++i) {
        (all[i].windowBefore        ? reading
         : i + looked >= all.size() ? warnings
                                    : computing)
            .push_back(i);
        if (all[i].pass)
            passes.push_back(i);
    }
    std::vector<std::pair<std::string, std::size_t>> points;
    for (const auto &[part, at] :
         {std::pair{"reading", reading}, std::pair{"computing", computing},
          std::pair{"computing, update pass", passes}, std::pair{"warnings", warnings}})
        for (auto &point : FirstMiddleLast(part, at))
            points.push_back(std::move(point));
    for (const Delivered &e : Events(other))
        for (const auto &[at, index] : points) {
            Restart(before);
            std::unique_ptr<EventsPort> port = Port(e, static_cast<int>(index));
            form->OpenProjectFile(opened);
            Judge(
                at, e, std::move(port), [&] { return PlainSave(opened); }, other,
                [&](const Delivered &d) {
                    Restart(before);
                    return AfterTheWork(d, [&] { form->OpenProjectFile(opened); });
                });
        }
}

// An event posted before START meets the run only at a let-through of the port: the window that
// shows the run begun lets the events through at the run's pace, never by a pass of Qt's event
// loop of its own (the watch on the loop counts one as a stray let-through).
TEST_F(EventsDuringLongWork, AnEventPostedBeforeStartRunsAtALetThroughOfThePort) {
    Restart(Project("opened.kvd", 1));
    const std::unique_ptr<EventsPort> port = Port({"none", {}}, -1);
    std::size_t letThroughsBefore = 0;
    bool ran = false, duringTheRun = false;
    QTimer::singleShot(0, form.get(), [&] {
        ran = true;
        letThroughsBefore = port->points.size();
        duringTheRun = kv::RunHeld();
    });
    form->StartSimClick();
    EXPECT_EQ(kv::TakeStrayLetThroughs(), 0);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(duringTheRun);
    EXPECT_GE(letThroughsBefore, 1u);
    EXPECT_FALSE(port->Progress.empty());
    EXPECT_EQ(port->metHalfMade, std::vector<std::string>{});
}

TEST_F(EventsDuringLongWork, EventsWhileTheReadersBoxesAreUpMeetTheOpenProject) {
    const QString before = Project("before.kvd", 1);
    const QString other = Project("other.kvd", 8);
    struct Box {
        const char *name;
        std::function<void(QByteArray &)> edit;
        const char *text;
        bool opens;
    };
    const Box boxes[] = {
        {"older version", [](QByteArray &t) { t.replace("VERSION  = 40904", "VERSION  = 40000"); },
         "older than program-version", true},
        {"missing climate file",
         [](QByteArray &t) { t.replace("TRY Deutschland.try", "Nowhere.try"); },
         "Climate file not found", true},
        {"missing external file",
         [](QByteArray &t) { t.replace("EXT_FILE  = \r\n", "EXT_FILE  = /nowhere/x.ext\r\n"); },
         "not found!", true},
        {"missing line", [](QByteArray &t) { t.replace("    HRE       = 5.5\r\n", ""); },
         "Create new line ?", true},
        {"failed open", [](QByteArray &t) { t.chop(2000); }, "the file ends after line", false},
    };
    for (const Box &box : boxes) {
        for (const Delivered &e : Events(other)) {
            // Written again each time: a Save before rewrote it as this program writes.
            const QString opened = Project("opened.kvd", 1, box.edit);
            Restart(before);
            std::unique_ptr<EventsPort> port = Port(e, -1, box.text);
            EXPECT_EQ(form->OpenProjectFile(opened), box.opens) << box.name;
            const QString kept = box.opens ? opened : before;
            Judge(
                std::string("box ") + box.name, e, std::move(port), [&] { return PlainSave(kept); },
                other,
                [&](const Delivered &d) {
                    Restart(before);
                    return AfterTheWork(d, [&] { form->OpenProjectFile(opened); });
                });
        }
    }
}

TEST_F(EventsDuringLongWork, EventsAtTheLetThroughsOfAZoneWindowsOpeningWaitForIt) {
    const QString opened = Project("opened.kvd", 1);
    const QString other = Project("other.kvd", 8);
    Restart(opened);
    std::vector<std::size_t> all(
        LetThroughsOf([&] { Tree()->Commands().OpenNodeDialog(First<TData_Zone>()); }).size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    for (const Delivered &e : Events(other))
        for (const auto &[at, index] : FirstMiddleLast("zone window", all)) {
            Restart(opened);
            std::unique_ptr<EventsPort> port = Port(e, static_cast<int>(index));
            Tree()->Commands().OpenNodeDialog(First<TData_Zone>());
            Judge(
                at, e, std::move(port), [&] { return PlainSave(opened); }, other,
                [&](const Delivered &d) {
                    Restart(opened);
                    return AfterTheWork(
                        d, [&] { Tree()->Commands().OpenNodeDialog(First<TData_Zone>()); });
                });
        }
}

TEST_F(EventsDuringLongWork, EventsAtTheLetThroughsOfAnUpdatePassWaitForIt) {
    const QString other = Project("other.kvd", 8);
    // A wall locked in the tree: every variant is computed again, each by its update pass.
    const auto lockZone = [this] {
        Tree()->SelectNode(First<TBTopak>());
        Tree()->findChild<QAction *>("mnu_Lock")->trigger();
    };
    const QString opened = Project("opened.kvd", 1);
    Restart(opened);
    std::vector<std::size_t> inPass;
    const std::vector<EventsPort::Point> all = LetThroughsOf(lockZone);
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].pass)
            inPass.push_back(i);
    Flush();
    const QString locked = dir.filePath("locked.kvd");
    ASSERT_TRUE(form->SaveProjectAs(locked));
    const QByteArray lockedSave = ReadBytes(locked);
    for (const Delivered &e : Events(other))
        for (const auto &[at, index] : FirstMiddleLast("update pass", inPass)) {
            // Written again each time: a Save before wrote the locked zone into it.
            Restart(Project("opened.kvd", 1));
            std::unique_ptr<EventsPort> port = Port(e, static_cast<int>(index));
            lockZone();
            Judge(
                at, e, std::move(port), [&] { return lockedSave; }, other,
                [&](const Delivered &d) {
                    Restart(Project("opened.kvd", 1));
                    return AfterTheWork(d, lockZone);
                });
        }
}

// The walks over the tree: a lock and an unlock from the tree menu, the element services an
// editor's OK starts (a window's OK: the walls' folder, an inner element's OK: the inner
// elements' folder, each refreshing their states; a zone's OK: the comparison of the variant's
// inputs), and the tree's New in the adjacent folder;
// each goes on into its update pass. Each work is a test of its own: together they are the
// longest of the windows' tests, and apart they run side by side.
void EventsAtTheLetThroughsOfATreeWalk(EventsDuringLongWork &t, const std::string &workName) {
    const QString other = t.Project("other.kvd", 8);
    QPointer<TEditorBase> typedIn;
    const auto menu = [&t](const char *name) { t.Tree()->findChild<QAction *>(name)->trigger(); };
    // The editor of `node` opened, a new name typed in its `field`: its OK is the work.
    const auto typed = [&t, &typedIn](kv::TreeNode *node, const char *field) {
        t.Tree()->Commands().OpenNodeDialog(node);
        typedIn = dynamic_cast<TEditorBase *>(NodeElement(node)->Editor);
        ASSERT_TRUE(typedIn);
        EventsDuringLongWork::C<QLineEdit>(typedIn, field)->setText("Renamed");
        EventsDuringLongWork::Flush();
    };
    const auto ok = [&typedIn] {
        EventsDuringLongWork::C<QPushButton>(typedIn, "btnUebernehmen")->click();
    };
    struct Work {
        const char *name;
        // Done before the events are watched; `act` is the work.
        std::function<void()> before, act;
    };
    const Work works[] = {
        {"lock", [] {}, [&] { menu("mnu_Lock"); }},
        {"unlock",
         [&] {
             menu("mnu_Lock");
             EventsDuringLongWork::Flush();
         },
         [&] { menu("mnu_Unlock"); }},
        {"window OK", [&] { typed(t.First<TBTWindow>(), "editName"); }, ok},
        {"zone OK", [&] { typed(t.First<TData_Zone>(), "edit_Name"); }, ok},
        {"inner element OK",
         [&] {
             kv::TreeNode *last = nullptr;
             for (kv::TreeNode *n : t.Tree()->Tree().AllNodes())
                 if (dynamic_cast<TData_InnenBT *>(NodeElement(n)))
                     last = n;
             typed(last, "editBTName");
         },
         ok},
        {"New in the adjacent folder", [&] { t.Tree()->SelectNode(t.First<TFolder_adj>()); },
         [&] { menu("mnu_New"); }},
    };
    const Work *found = std::find_if(std::begin(works), std::end(works),
                                     [&](const Work &w) { return workName == w.name; });
    ASSERT_NE(found, std::end(works)) << workName;
    const Work &work = *found;
    SCOPED_TRACE(work.name);
    const QString opened = t.Project("opened.kvd", 1);
    t.Restart(opened);
    work.before();
    // Where the let-throughs fall: the walk over the elements, then the update passes.
    std::vector<std::size_t> walk, passes;
    const std::vector<EventsPort::Point> all = t.LetThroughsOf(work.act);
    for (std::size_t i = 0; i < all.size(); ++i)
        (all[i].pass ? passes : walk).push_back(i);
    if (std::string(work.name) == "lock") {
        // A lock walks far enough to let the events through several times.
        EXPECT_GE(walk.size(), 3u);
        EXPECT_GE(passes.size(), 3u);
    }
    EXPECT_FALSE(walk.empty());
    EventsDuringLongWork::Flush();
    const QString done = t.dir.filePath("done.kvd");
    ASSERT_TRUE(t.form->SaveProjectAs(done));
    const QByteArray doneSave = EventsDuringLongWork::ReadBytes(done);
    std::vector<std::pair<std::string, std::size_t>> points =
        EventsDuringLongWork::EachOnce("walk", walk);
    for (auto &point : EventsDuringLongWork::EachOnce("update pass", passes))
        points.push_back(std::move(point));
    for (const Delivered &e : t.Events(other))
        for (const auto &[at, index] : points) {
            // Written again each time: a Save before wrote the work's end into it.
            t.Restart(t.Project("opened.kvd", 1));
            work.before();
            std::unique_ptr<EventsPort> port = t.Port(e, static_cast<int>(index));
            work.act();
            t.Judge(
                std::string(work.name) + ", " + at, e, std::move(port), [&] { return doneSave; },
                other,
                [&](const Delivered &d) {
                    t.Restart(t.Project("opened.kvd", 1));
                    work.before();
                    return t.AfterTheWork(d, work.act);
                });
        }
}

TEST_F(EventsDuringLongWork, EventsAtTheLetThroughsOfALockWaitOrAreRefused) {
    EventsAtTheLetThroughsOfATreeWalk(*this, "lock");
}

TEST_F(EventsDuringLongWork, EventsAtTheLetThroughsOfAnUnlockWaitOrAreRefused) {
    EventsAtTheLetThroughsOfATreeWalk(*this, "unlock");
}

TEST_F(EventsDuringLongWork, EventsAtTheLetThroughsOfAWindowsOKWaitOrAreRefused) {
    EventsAtTheLetThroughsOfATreeWalk(*this, "window OK");
}

TEST_F(EventsDuringLongWork, EventsAtTheLetThroughsOfAZonesOKWaitOrAreRefused) {
    EventsAtTheLetThroughsOfATreeWalk(*this, "zone OK");
}

TEST_F(EventsDuringLongWork, EventsAtTheLetThroughsOfAnInnerElementsOKWaitOrAreRefused) {
    EventsAtTheLetThroughsOfATreeWalk(*this, "inner element OK");
}

TEST_F(EventsDuringLongWork, EventsAtTheLetThroughsOfANewInTheAdjacentFolderWaitOrAreRefused) {
    EventsAtTheLetThroughsOfATreeWalk(*this, "New in the adjacent folder");
}

} // namespace duringwork
