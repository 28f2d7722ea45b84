// A click that reaches the program while an open, a save or a variant's check lets the windows
// repaint waits for the work's end and then runs once, in its order with the clicks after it: the
// program's own event pumping, the clicks queued to the window as events or, as a display server
// gives them, in the window system's queue.
#include "EveryWindowWalk.h"
#include "LetThroughPort.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <qpa/qwindowsysteminterface.h>

#include "../../tools/ScaleProject.h"
#include "core/base/WorkClock.h"
#include "core/platform/RunState.h"
#include "core/shell/ShellTexts.h"
#include "gui/QtUiPort.h"
#include "gui/TreeWindow.h"

namespace heldclicks {

using letthrough::EveryPointAPieceClock;
using letthrough::LetThroughPort;

// The bytes the calling thread has handed to the system's writes so far, as the system counts
// them for each thread.
std::uint64_t BytesThisThreadWrote() {
    std::ifstream io("/proc/thread-self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "wchar:")
            return value;
    ADD_FAILURE() << "no write count of the thread";
    return 0;
}

struct HeldClicks : windowwalk::EveryWindow {
    EveryPointAPieceClock clock;
    const kv::WorkClockInstalled clockInstalled{clock};
    LetThroughPort port;
    // A window of two buttons beside the main window; each click notes its button's name and
    // whether work held the program then.
    QWidget buttons;
    QPushButton *a = nullptr, *b = nullptr;
    std::vector<std::string> clicked;

    void SetUp() override {
        EveryWindow::SetUp();
        auto *layout = new QVBoxLayout(&buttons);
        a = new QPushButton("A", &buttons);
        b = new QPushButton("B", &buttons);
        layout->addWidget(a);
        layout->addWidget(b);
        for (QPushButton *button : {a, b})
            QObject::connect(button, &QPushButton::clicked, [this, button] {
                clicked.push_back(button->text().toStdString() +
                                  (kv::WorkBusy() ? " during the work" : ""));
            });
        buttons.resize(200, 120);
        buttons.show();
        Flush();
        kv::SetUiPort(&port);
    }
    void TearDown() override {
        kv::SetUiPort(&ui);
        EveryWindow::TearDown();
    }

    // A press and a release on `button`, queued to its window as the window system queues them.
    static void PostClick(QPushButton *button) {
        QWindow *window = button->window()->windowHandle();
        const QPointF at = button->mapTo(button->window(), button->rect().center());
        const QPointF global = button->mapToGlobal(button->rect().center());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                window,
                new QMouseEvent(type, at, global, Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
    }

    // For each of the `letThroughs` let-throughs of `work` (given the function its let-throughs
    // call): A at that let-through, B at the next, or after the last as the work has returned,
    // before the held click is handed on. Neither runs during the work; both run once after it,
    // in order.
    void ExpectEveryHeldClickRunsAfter(
        int letThroughs, const std::function<void(const std::function<void(int)> &)> &work) {
        for (int at = 0; at < letThroughs; ++at) {
            SCOPED_TRACE("a click at let-through " + std::to_string(at));
            clicked.clear();
            work([&](int i) {
                if (i == at)
                    PostClick(a);
                if (i == at + 1)
                    PostClick(b);
            });
            if (at + 1 == letThroughs)
                PostClick(b);
            EXPECT_EQ(clicked, std::vector<std::string>{});
            for (int pass = 0; pass < 3; ++pass)
                Flush();
            EXPECT_EQ(clicked, (std::vector<std::string>{"A", "B"}));
        }
    }

    // Template 1 (or `project` made from it) with a run of a week: a START of some thousand
    // let-throughs.
    QString WeekRun(const QString &project = Template(1)) {
        QFile in(project);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        text.replace("STOPD     = 30", "STOPD     = 6").replace("STOPM     = 11", "STOPM     = 0");
        const QString file = dir.filePath("week " + QFileInfo(project).fileName());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return file;
    }

    // The week's run opened, its variant selected and started once: the let-throughs of its
    // START (those that only repaint between pieces noted in the port).
    int LetThroughsOfAWeeksStart() {
        OpenWithClicks(WeekRun(), {});
        Flush();
        Tree()->SelectNode(Tree()->Tree().GetFirstNode()->Item(0));
        Flush();
        port.letThroughs = 0;
        port.repaintsOnly.clear();
        Click("btn_StartSim");
        const int letThroughs = port.letThroughs;
        Flush();
        return letThroughs;
    }

    int OpenWithClicks(const QString &file, const std::function<void(int)> &atLetThrough) {
        port.atLetThrough = atLetThrough;
        port.letThroughs = 0;
        EXPECT_TRUE(form->OpenProjectFile(file));
        port.atLetThrough = {};
        return port.letThroughs;
    }
};

TEST_F(HeldClicks, AClickAtAnyLetThroughOfAnOpenRunsOnceAfterItInOrderWithTheNext) {
    const QString file = Template(3);
    // The let-throughs of the open over the project an open left (its release among them), as
    // each open below meets it, counted by an open without clicks.
    OpenWithClicks(file, {});
    const int letThroughs = OpenWithClicks(file, {});
    Flush();
    ASSERT_GT(letThroughs, 2);

    ExpectEveryHeldClickRunsAfter(letThroughs, [&](const std::function<void(int)> &atLetThrough) {
        OpenWithClicks(file, atLetThrough);
    });
}

// The same for a save, whose last let-throughs are those of the wait for its write, as many as
// the disk takes: a let-through that did not come this time gets no click, and B meant for one
// is given as the save has returned, before the held click is handed on.
TEST_F(HeldClicks, AClickAtAnyLetThroughOfASaveRunsOnceAfterItInOrderWithTheNext) {
    // A project of some thousand lines, in a folder of the user's.
    const QString file = dir.filePath("held.kvd");
    ASSERT_TRUE(QFile::copy(Template(3), file));
    ASSERT_TRUE(form->OpenProjectFile(file));
    Flush();
    const struct {
        const char *name;
        std::function<bool()> save;
    } saves[] = {
        {"Save", [this] { return form->SaveProject(); }},
        {"Save As", [this] { return form->SaveProjectAs(dir.filePath("held as.kvd")); }},
    };
    const qint64 size = QFileInfo(file).size();
    for (const auto &save : saves) {
        port.letThroughs = 0;
        // The file's bytes go to the disk from the worker: the window thread writes none of
        // them, and repaints while the worker writes.
        const std::uint64_t wrote = BytesThisThreadWrote();
        ASSERT_TRUE(save.save()) << save.name;
        EXPECT_LT(BytesThisThreadWrote() - wrote, static_cast<std::uint64_t>(size) / 4)
            << save.name << ": the window thread wrote the file";
        const int letThroughs = port.letThroughs;
        ASSERT_GT(letThroughs, 2) << save.name;
        Flush();
        for (int at = 0; at < letThroughs; ++at) {
            SCOPED_TRACE(std::string(save.name) + ", a click at let-through " + std::to_string(at));
            clicked.clear();
            bool postedA = false, postedB = false;
            port.letThroughs = 0;
            port.atLetThrough = [&](int i) {
                if (i == at) {
                    PostClick(a);
                    postedA = true;
                }
                if (i == at + 1) {
                    PostClick(b);
                    postedB = true;
                }
            };
            EXPECT_TRUE(save.save());
            port.atLetThrough = {};
            // This save's wait for its write ended before let-through `at`.
            if (!postedA)
                continue;
            if (!postedB)
                PostClick(b);
            EXPECT_EQ(clicked, std::vector<std::string>{});
            for (int pass = 0; pass < 3; ++pass)
                Flush();
            EXPECT_EQ(clicked, (std::vector<std::string>{"A", "B"}));
        }
    }
    EXPECT_EQ(port.boxes, std::vector<std::string>{});
}

// A click on a variant shows its check, a pass over every zone that lets the windows repaint
// between its zones: a click meanwhile waits for the check's end and then runs once, in order.
TEST_F(HeldClicks, AClickAtAnyLetThroughOfAVariantsCheckRunsOnceAfterItInOrderWithTheNext) {
    ASSERT_TRUE(form->OpenProjectFile(Template(3)));
    Flush();
    TFElementeTree *tree = form->TreeWindow();
    kv::TreeNode *project = tree->Tree().GetFirstNode();
    ASSERT_TRUE(project && project->Count() > 0);
    kv::TreeNode *variant = project->Item(0);
    // Each click on the variant after one on the project checks it anew.
    const auto checkWithClicks = [&](const std::function<void(int)> &atLetThrough) {
        tree->SelectNode(project);
        Flush();
        port.letThroughs = 0;
        port.atLetThrough = atLetThrough;
        tree->SelectNode(variant);
        port.atLetThrough = {};
        return port.letThroughs;
    };
    const int letThroughs = checkWithClicks({});
    Flush();
    ASSERT_GT(letThroughs, 2);
    ExpectEveryHeldClickRunsAfter(letThroughs, checkWithClicks);
    EXPECT_EQ(port.boxes, std::vector<std::string>{});
}

// A box the work asks has an event loop of its own: the user's click there is the box's answer and
// is not held for the work's end.
TEST_F(HeldClicks, AClickInABoxOfTheWorkIsNotHeld) {
    bool pressedInLoop = false;
    QTimer::singleShot(0, [&] {
        QEventLoop box;
        QTimer::singleShot(0, [&] {
            PostClick(a);
            QTimer::singleShot(0, &box, &QEventLoop::quit);
        });
        box.exec();
        pressedInLoop = !clicked.empty();
    });
    {
        // The box comes up in a let-through of the work, at its pace, as a piece ends.
        const kv::EventsBetweenPieces work;
        kv::PieceOfWorkDone();
    }
    EXPECT_TRUE(pressedInLoop);
    EXPECT_EQ(clicked, std::vector<std::string>{"A during the work"});
    Flush();
    EXPECT_EQ(clicked, std::vector<std::string>{"A during the work"});
}

// ---- input in the window system's queue ----

// Clicks given during long work as a display server gives them, into the window system's queue,
// each press held 150 ms and the next click given half a second later. What each reached is noted
// in order, with whether work held the program then.
struct SystemClicks {
    struct Click {
        QWindow *window = nullptr;
        QPointF local, global;
        // What the click is to reach, as its note names it.
        std::string reaches;
    };
    std::vector<Click> clicks;
    std::vector<std::string> reached;

    SystemClicks() = default;
    SystemClicks(const SystemClicks &) = delete;
    SystemClicks &operator=(const SystemClicks &) = delete;
    ~SystemClicks() { Unwatch(); }

    // A click at `at` of `widget`, to reach what `reaches` names.
    void Aim(QWidget *widget, QPoint at, const std::string &reaches) {
        QWindow *window = widget->window()->windowHandle();
        ASSERT_TRUE(window);
        clicks.push_back({window, widget->mapTo(widget->window(), QPointF(at)),
                          widget->mapToGlobal(QPointF(at)), reaches});
    }
    void Aim(QWidget *widget, const std::string &reaches) {
        Aim(widget, widget->rect().center(), reaches);
    }
    // A node the tree window shows, its Copy button, another node, the File menu. The nodes are
    // below the project, which an open leaves current, and are not the current one.
    void AimAtTreeAndMenu(TMainForm *form) {
        TFElementeTree *tree = form->TreeWindow();
        QTreeWidget *view = tree->TV;
        std::vector<QTreeWidgetItem *> nodes;
        for (QTreeWidgetItem *item = view->itemBelow(view->topLevelItem(0));
             item && nodes.size() < 2; item = view->itemBelow(item))
            if (item != view->currentItem() && !view->visualItemRect(item).isEmpty())
                nodes.push_back(item);
        ASSERT_EQ(nodes.size(), 2u);
        const auto node = [&](QTreeWidgetItem *item) {
            Aim(view->viewport(), view->visualItemRect(item).center(),
                "node " + item->text(0).toStdString());
        };
        node(nodes[0]);
        Aim(tree->btn_Copy, "Copy");
        node(nodes[1]);
        QMenuBar *bar = form->menuBar();
        Aim(bar, bar->actionGeometry(FileMenu(form)->menuAction()).center(), "File menu");
    }
    // Notes what the clicks reach: the nodes and Copy of the tree window `form` shows now, the
    // File menu, START and STOP (and whether STOP asked a run to stop).
    void Watch(TMainForm *form) {
        Unwatch();
        TFElementeTree *tree = form->TreeWindow();
        const auto note = [this](const std::string &what) {
            reached.push_back(what + (kv::WorkBusy() ? " during the work" : ""));
        };
        noting_ = {
            QObject::connect(tree->TV, &QTreeWidget::currentItemChanged, tree,
                             [note](QTreeWidgetItem *item) {
                                 note("node " + (item ? item->text(0).toStdString() : ""));
                             }),
            QObject::connect(tree->btn_Copy, &QPushButton::clicked, tree, [note] { note("Copy"); }),
            QObject::connect(FileMenu(form), &QMenu::aboutToShow, form,
                             [note] { note("File menu"); }),
            // START runs within its click: noted as the click begins, before the run.
            QObject::connect(form->btn_StartSim, &QToolButton::released, form,
                             [note] { note("START"); }),
            QObject::connect(form->btn_StopSim, &QToolButton::clicked, form, [note] {
                note(kv::RunStopRequested() ? "STOP" : "STOP with no run to stop");
            })};
    }
    void Unwatch() {
        for (const QMetaObject::Connection &c : noting_)
            QObject::disconnect(c);
        noting_.clear();
    }
    // Gives the clicks aimed since the last time, from the calling thread.
    void Give() {
        using Queued = QWindowSystemInterface::AsynchronousDelivery;
        for (; given_ < clicks.size(); ++given_) {
            const Click &c = clicks[given_];
            QWindowSystemInterface::handleMouseEvent<Queued>(c.window, time_, c.local, c.global,
                                                             Qt::LeftButton, Qt::LeftButton,
                                                             QEvent::MouseButtonPress);
            time_ += 150;
            QWindowSystemInterface::handleMouseEvent<Queued>(c.window, time_, c.local, c.global,
                                                             Qt::NoButton, Qt::LeftButton,
                                                             QEvent::MouseButtonRelease);
            time_ += 500;
        }
    }
    // What the clicks are to reach, each once, in order.
    std::vector<std::string> Expected(const std::string &during = "") const {
        std::vector<std::string> out;
        for (const Click &c : clicks)
            out.push_back(c.reaches + during);
        return out;
    }
    static QMenu *FileMenu(TMainForm *form) { return form->findChild<QMenu *>("mnu_File"); }

private:
    std::vector<QMetaObject::Connection> noting_;
    std::size_t given_ = 0;
    ulong time_ = 1000;
};

// Where long work gives the clicks: at one of its let-throughs, or from a second thread while it
// works on between that let-through and the next, as a display server's reader gives them.
struct GivenAt {
    const char *name;
    int at;
    bool fromAThread;
};

// Gives `clicks` (aimed by `aim`) at the let-through `given.at` of the work that calls it with
// each let-through's number. From a thread, all of them are in the queue before the next
// let-through goes on.
struct Giver {
    Giver(const GivenAt &g, SystemClicks &c, std::function<void()> a)
        : given(g), clicks(c), aim(std::move(a)) {}
    Giver(const Giver &) = delete;
    Giver &operator=(const Giver &) = delete;
    ~Giver() { Join(); }
    const GivenAt &given;
    SystemClicks &clicks;
    std::function<void()> aim;
    std::thread thread;
    void operator()(int i) {
        if (i == given.at) {
            aim();
            if (given.fromAThread)
                thread = std::thread([this] { clicks.Give(); });
            else
                clicks.Give();
        }
        if (i == given.at + 1)
            Join();
    }
    void Join() {
        if (thread.joinable())
            thread.join();
    }
};

// START of the week's run open, its variant selected, with the four clicks given as `given`
// says: they reach their controls at the run's let-throughs, each once, in order, and Copy, which
// may not act during a run, is refused with its box.
void ClicksReachTheirControlsInARun(HeldClicks &test, const GivenAt &given) {
    SCOPED_TRACE(std::string("clicks given during a run ") + given.name);
    test.port.boxes.clear();
    SystemClicks clicks;
    Giver giver{given, clicks, [&] {
                    clicks.AimAtTreeAndMenu(test.form.get());
                    clicks.Watch(test.form.get());
                }};
    test.port.letThroughs = 0;
    test.port.atLetThrough = std::ref(giver);
    test.Click("btn_StartSim");
    test.port.atLetThrough = {};
    giver.Join();
    ASSERT_EQ(clicks.clicks.size(), 4u);
    EXPECT_EQ(clicks.reached, clicks.Expected(" during the work"));
    EXPECT_EQ(test.port.boxes, std::vector<std::string>{kv::TextOptionDuringRun});
    for (int pass = 0; pass < 4; ++pass)
        HeldClicks::Flush();
    EXPECT_EQ(clicks.reached, clicks.Expected(" during the work"));
    SystemClicks::FileMenu(test.form.get())->hide();
    HeldClicks::Flush();
}

// A building of ten rooms, opened over itself: the clicks given at the open's first, middle or
// last let-through, or from a second thread between two of them, wait for its end and then reach
// what they pointed at, each once, in order. Those on the tree window the open replaced reach the
// window in its place, which shows the same there; START reaches START, which the tool bar moved
// as the changed project's Save went.
TEST_F(HeldClicks, ClicksGivenDuringAnOpenReachWhatTheyPointedAtOnceInOrderAfterIt) {
    const QString file = dir.filePath("rooms.kvd");
    ASSERT_EQ(kv::scale::Make("--zones", 10,
                              std::filesystem::path(KV_SOURCE_DIR) / "Templates/template3.kvd",
                              file.toStdString()),
              0);
    // The project open is changed before each open: the tool bar shows its Save, and the new
    // project's does not.
    const auto changeTheOpenProject = [&] {
        Tree()->Commands().SetModified(true);
        Flush();
        ASSERT_TRUE(form->btn_Save->isVisible());
    };
    OpenWithClicks(file, {});
    changeTheOpenProject();
    const int letThroughs = OpenWithClicks(file, {});
    Flush();
    ASSERT_FALSE(form->btn_Save->isVisible());
    ASSERT_GT(letThroughs, 2);
    const GivenAt cases[] = {{"at the first let-through", 0, false},
                             {"at a let-through in the middle", letThroughs / 2, false},
                             {"at the last let-through", letThroughs - 1, false},
                             {"from a second thread", letThroughs / 2, true}};
    for (const GivenAt &given : cases) {
        SCOPED_TRACE(std::string("clicks given during an open ") + given.name);
        changeTheOpenProject();
        SystemClicks clicks;
        Giver giver{given, clicks, [&] {
                        clicks.Aim(form->btn_StartSim, "START");
                        clicks.AimAtTreeAndMenu(form.get());
                        clicks.Watch(form.get());
                    }};
        OpenWithClicks(file, std::ref(giver));
        giver.Join();
        ASSERT_EQ(clicks.clicks.size(), 5u);
        // The tree window the open leaves is watched: the one the clicks were given on is gone.
        clicks.Watch(form.get());
        EXPECT_EQ(clicks.reached, std::vector<std::string>{});
        for (int pass = 0; pass < 4; ++pass)
            Flush();
        EXPECT_EQ(clicks.reached, clicks.Expected());
        SystemClicks::FileMenu(form.get())->hide();
        Flush();
        EXPECT_EQ(clicks.reached, clicks.Expected());
    }
}

// A project of a week's run: given at any let-through of its START, the first, the first of those
// that repaint between the pieces of the work around its hours, one in the middle or the last, or
// from a second thread between two of them, the clicks reach their controls at the run's
// let-throughs, each once, in order; Copy, which may not act during a run, is refused with its
// box.
TEST_F(HeldClicks, ClicksGivenDuringARunReachTheirControlsAtItsLetThroughsOnceInOrder) {
    const int letThroughs = LetThroughsOfAWeeksStart();
    ASSERT_GT(letThroughs, 2);
    ASSERT_FALSE(port.repaintsOnly.empty());
    const GivenAt cases[] = {
        {"at the first let-through", 0, false},
        {"at the first that repaints between pieces", port.repaintsOnly.front(), false},
        {"at a let-through in the middle", letThroughs / 2, false},
        {"at the last let-through", letThroughs - 1, false},
        {"from a second thread", letThroughs / 2, true}};
    for (const GivenAt &given : cases)
        ClicksReachTheirControlsInARun(*this, given);
}

// The same with the program's own box for Copy's refusal, which waits for its answer in an event
// loop of its own: the clicks given before it appeared, queued behind Copy's while the run worked,
// are not the box's to block; they reach their controls after its answer, at the run's
// let-throughs, each once, in order. A click on the window behind given while the box is up is the
// box's, and reaches nothing.
TEST_F(HeldClicks, ClicksGivenBeforeARunsRefusalBoxReachTheirControlsAfterItsAnswer) {
    const int letThroughs = LetThroughsOfAWeeksStart();
    ASSERT_GT(letThroughs, 2);
    port.realBoxes = true;
    const GivenAt cases[] = {{"at a let-through in the middle", letThroughs / 2, false},
                             {"from a second thread", letThroughs / 2, true}};
    for (const GivenAt &given : cases) {
        // The user meets the box: clicks the project's node behind it, then presses OK.
        int answered = 0;
        QTimer user;
        user.setInterval(0);
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            SystemClicks behind;
            QTreeWidget *view = Tree()->TV;
            behind.Aim(view->viewport(), view->visualItemRect(view->topLevelItem(0)).center(),
                       "the project's node");
            behind.Give();
            QWindowSystemInterface::flushWindowSystemEvents();
            box->button(QMessageBox::Ok)->click();
            ++answered;
        });
        user.start();
        ClicksReachTheirControlsInARun(*this, given);
        EXPECT_EQ(answered, 1) << given.name;
    }
}

// A building of 500 rooms: the clicks given from a second thread as its open begins wait through
// the open and then reach what they pointed at, each once, in order; given so as its START begins
// to prepare the zones, they reach their controls at the run's let-throughs, each once, in order,
// and STOP, the last of them, ends the run there.
TEST_F(HeldClicks, ClicksGivenDuringAnOpenAndARunOfFiveHundredZonesArriveOnceInOrder) {
    const QString rooms = dir.filePath("500 rooms.kvd");
    ASSERT_EQ(kv::scale::Make("--zones", 500,
                              std::filesystem::path(KV_SOURCE_DIR) / "Templates/template1.kvd",
                              rooms.toStdString()),
              0);
    const QString file = WeekRun(rooms);
    // Template 1's first rows in the tree window, the project, its variant, its zone and the
    // zone's first folder, are those of the 500 rooms: the clicks given on them reach the same
    // nodes in the tree window the open puts in place of the one they were given on.
    ASSERT_TRUE(form->OpenProjectFile(Template(1)));
    Flush();
    {
        SCOPED_TRACE("clicks given during the open");
        SystemClicks clicks;
        // Given as the open begins, they wait through all of it.
        const GivenAt given{"from a second thread", 0, true};
        Giver giver{
            given, clicks, [&] {
                QTreeWidget *view = Tree()->TV;
                QTreeWidgetItem *variant = view->itemBelow(view->topLevelItem(0));
                const auto node = [&](QTreeWidgetItem *item) {
                    clicks.Aim(view->viewport(), view->visualItemRect(item).center(),
                               "node " + item->text(0).toStdString());
                };
                node(variant);
                clicks.Aim(Tree()->btn_Copy, "Copy");
                node(view->itemBelow(view->itemBelow(variant)));
                QMenuBar *bar = form->menuBar();
                clicks.Aim(
                    bar,
                    bar->actionGeometry(SystemClicks::FileMenu(form.get())->menuAction()).center(),
                    "File menu");
                clicks.Watch(form.get());
            }};
        OpenWithClicks(file, std::ref(giver));
        giver.Join();
        ASSERT_EQ(clicks.clicks.size(), 4u);
        clicks.Watch(form.get());
        EXPECT_EQ(clicks.reached, std::vector<std::string>{});
        for (int pass = 0; pass < 4; ++pass)
            Flush();
        EXPECT_EQ(clicks.reached, clicks.Expected());
        SystemClicks::FileMenu(form.get())->hide();
        Flush();
    }
    SCOPED_TRACE("clicks given during the run");
    kv::TreeNode *variant = Tree()->Tree().GetFirstNode()->Item(0);
    ASSERT_GT(variant->Count(), 500u);
    Tree()->SelectNode(variant);
    Flush();
    SystemClicks clicks;
    GivenAt given{"from a second thread", -1, true};
    Giver giver{given, clicks, [&] {
                    TFElementeTree *tree = Tree();
                    QTreeWidget *view = tree->TV;
                    const auto node = [&](QTreeWidgetItem *item) {
                        clicks.Aim(view->viewport(), view->visualItemRect(item).center(),
                                   "node " + item->text(0).toStdString());
                    };
                    node(view->itemBelow(view->currentItem()));
                    clicks.Aim(tree->btn_Copy, "Copy");
                    node(view->currentItem());
                    clicks.Aim(form->btn_StopSim, "STOP");
                    clicks.Watch(form.get());
                }};
    port.atLetThrough = [&](int i) {
        if (given.at < 0 && kv::CurrentWorkPhase() == kv::WorkPhase::Preparing)
            given.at = i;
        giver(i);
    };
    port.boxes.clear();
    Click("btn_StartSim");
    port.atLetThrough = {};
    giver.Join();
    ASSERT_EQ(clicks.clicks.size(), 4u);
    EXPECT_EQ(clicks.reached, clicks.Expected(" during the work"));
    EXPECT_EQ(port.boxes, std::vector<std::string>{kv::TextOptionDuringRun});
    for (int pass = 0; pass < 4; ++pass)
        Flush();
    EXPECT_EQ(clicks.reached, clicks.Expected(" during the work"));
}

// START given during an open runs once the open has returned; the clicks given after it during
// the open reach the program at the run's let-throughs, as clicks given in the run do, and ahead
// of those given in the run: STOP, given at the run's third let-through, stops it.
TEST_F(HeldClicks, ClicksGivenAfterAStartThatWaitedReachItsRunAheadOfThoseGivenInTheRun) {
    const QString file = WeekRun();
    OpenWithClicks(file, {});
    Flush();
    SystemClicks clicks;
    TFElementeTree *tree = Tree();
    const auto aimAtNode = [&](kv::TreeNode *node) {
        QTreeWidgetItem *item = tree->ItemOf(node);
        clicks.Aim(tree->TV->viewport(), tree->TV->visualItemRect(item).center(),
                   "node " + item->text(0).toStdString());
    };
    kv::TreeNode *variant = tree->Tree().GetFirstNode()->Item(0);
    ASSERT_GT(variant->Count(), 0u);
    int runLetThroughs = 0;
    port.atLetThrough = [&](int i) {
        if (i == 0) {
            aimAtNode(variant);
            clicks.Aim(form->btn_StartSim, "START");
            aimAtNode(variant->Item(0));
            clicks.Watch(form.get());
            clicks.Give();
        }
        if (kv::RunHeld() && ++runLetThroughs == 3) {
            clicks.Aim(form->btn_StopSim, "STOP");
            clicks.Give();
        }
    };
    port.letThroughs = 0;
    ASSERT_TRUE(form->OpenProjectFile(file));
    clicks.Watch(form.get());
    for (int pass = 0; pass < 4; ++pass)
        Flush();
    port.atLetThrough = {};
    ASSERT_GE(runLetThroughs, 3);
    const std::vector<std::string> expected = clicks.Expected();
    EXPECT_EQ(clicks.reached,
              (std::vector<std::string>{expected[0], expected[1], expected[2] + " during the work",
                                        expected[3] + " during the work"}));
}

} // namespace heldclicks
