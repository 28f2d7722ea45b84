// A click that reaches the program while an open, a save or a variant's check lets the windows
// repaint waits for the work's end and then runs once, in its order with the clicks after it: the
// program's own event pumping, the clicks queued to the window as events or, as a display server
// gives them, in the window system's queue.
#include "EveryWindowWalk.h"
#include "LetThroughPort.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <qpa/qwindowsysteminterface.h>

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

// Four clicks given during long work as a display server gives them, into the window system's
// queue, each press held 150 ms: a tree node, the tree's Copy, another node, the File menu. What
// each reached is noted in order, with whether work held the program then.
struct SystemClicks {
    std::vector<std::string> reached;
    std::string nodeA, nodeB;
    std::vector<QMetaObject::Connection> noting;
    ~SystemClicks() {
        for (const QMetaObject::Connection &c : noting)
            QObject::disconnect(c);
    }

    // Queues the clicks on the tree window `tree` of `form` and notes what they reach there.
    void Queue(TMainForm *form, TFElementeTree *tree) {
        QTreeWidget *view = tree->TV;
        QTreeWidgetItem *current = view->currentItem();
        QTreeWidgetItem *a = nullptr, *b = nullptr;
        for (QTreeWidgetItem *item = view->topLevelItem(0); item && !b;
             item = view->itemBelow(item))
            if (item != current && !view->visualItemRect(item).isEmpty())
                (a ? b : a) = item;
        ASSERT_TRUE(a && b);
        nodeA = a->text(0).toStdString();
        nodeB = b->text(0).toStdString();
        const auto note = [this](const std::string &what) {
            reached.push_back(what + (kv::WorkBusy() ? " during the work" : ""));
        };
        auto *file = form->findChild<QMenu *>("mnu_File");
        ASSERT_TRUE(file);
        noting = {
            QObject::connect(view, &QTreeWidget::currentItemChanged, tree,
                             [note](QTreeWidgetItem *item) {
                                 note("node " + (item ? item->text(0).toStdString() : ""));
                             }),
            QObject::connect(tree->btn_Copy, &QPushButton::clicked, tree, [note] { note("Copy"); }),
            QObject::connect(file, &QMenu::aboutToShow, tree, [note] { note("File menu"); })};
        ulong time = 1000;
        Click(view->viewport(), view->visualItemRect(a).center(), time);
        Click(tree->btn_Copy, tree->btn_Copy->rect().center(), time);
        Click(view->viewport(), view->visualItemRect(b).center(), time);
        Click(form->menuBar(), form->menuBar()->actionGeometry(file->menuAction()).center(), time);
    }
    // What the clicks are to reach, each once, in order.
    std::vector<std::string> Expected(const std::string &during = "") const {
        return {"node " + nodeA + during, "Copy" + during, "node " + nodeB + during,
                "File menu" + during};
    }

    // A press at `at` of `widget`, its release 150 ms later, queued as the window system queues
    // what the display server sends; the next click comes half a second later.
    static void Click(QWidget *widget, QPoint at, ulong &time) {
        QWindow *window = widget->window()->windowHandle();
        ASSERT_TRUE(window);
        const QPointF local = widget->mapTo(widget->window(), at);
        const QPointF global = widget->mapToGlobal(at);
        using Queued = QWindowSystemInterface::AsynchronousDelivery;
        QWindowSystemInterface::handleMouseEvent<Queued>(
            window, time, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        time += 150;
        QWindowSystemInterface::handleMouseEvent<Queued>(
            window, time, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        time += 500;
    }
};

// Given during an open, the clicks wait in the program for its end, whatever the window system
// does with input left in its queue, and then each reaches its control once, in order. Given
// during a run, which lets the user in (STOP among them), each reaches its control once, in order,
// at the run's next let-through, and what may not act during a run is refused with its box.
TEST_F(HeldClicks, ClicksInTheWindowSystemsQueueDuringAnOpenOrARunReachTheProgramOnceInOrder) {
    QFile in(Template(1));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    text.replace("STOPD     = 30", "STOPD     = 6").replace("STOPM     = 11", "STOPM     = 0");
    const QString file = dir.filePath("queued.kvd");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    OpenWithClicks(file, {});
    const int letThroughs = OpenWithClicks(file, {});
    Flush();
    ASSERT_GT(letThroughs, 2);
    {
        SCOPED_TRACE("an open");
        // At the open's last let-through, its window shown.
        SystemClicks clicks;
        TFElementeTree *queuedOn = nullptr;
        OpenWithClicks(file, [&](int i) {
            if (i + 1 == letThroughs) {
                queuedOn = form->TreeWindow();
                clicks.Queue(form.get(), queuedOn);
            }
        });
        ASSERT_TRUE(queuedOn);
        ASSERT_EQ(form->TreeWindow(), queuedOn);
        EXPECT_EQ(clicks.reached, std::vector<std::string>{});
        for (int pass = 0; pass < 4; ++pass)
            Flush();
        EXPECT_EQ(clicks.reached, clicks.Expected());
        form->findChild<QMenu *>("mnu_File")->hide();
        Flush();
        EXPECT_EQ(clicks.reached, clicks.Expected());
    }
    {
        SCOPED_TRACE("a run");
        Tree()->SelectNode(Tree()->Tree().GetFirstNode()->Item(0));
        Flush();
        port.boxes.clear();
        SystemClicks clicks;
        port.letThroughs = 0;
        port.atLetThrough = [&](int i) {
            if (i == 0)
                clicks.Queue(form.get(), form->TreeWindow());
        };
        Click("btn_StartSim");
        port.atLetThrough = {};
        ASSERT_GT(port.letThroughs, 2);
        EXPECT_EQ(clicks.reached, clicks.Expected(" during the work"));
        EXPECT_EQ(port.boxes, std::vector<std::string>{kv::TextOptionDuringRun});
        for (int pass = 0; pass < 4; ++pass)
            Flush();
        EXPECT_EQ(clicks.reached, clicks.Expected(" during the work"));
        form->findChild<QMenu *>("mnu_File")->hide();
        Flush();
    }
}

} // namespace heldclicks
