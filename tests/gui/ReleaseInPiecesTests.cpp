// A project let go by the quit, a New or an Open, with its variant window open over a run's
// results and report, goes in pieces, the events let through between them: at every let-through
// the released project shows nowhere and is nobody's, the program shows a whole project or none,
// and a command given there waits for the release's end, then runs once.
#include "EveryWindowWalk.h"
#include "LetThroughPort.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/base/WorkClock.h"
#include "core/platform/RunState.h"
#include "core/shell/CommandGate.h"
#include "core/shell/ShellTexts.h"
#include "gui/QtUiPort.h"

namespace releaseinpieces {

using letthrough::EveryPointAPieceClock;
using letthrough::LetThroughPort;

struct ReleaseInPieces : windowwalk::EveryWindow {
    EveryPointAPieceClock clock;
    const kv::WorkClockInstalled clockInstalled{clock};
    LetThroughPort port;
    // The project window let go and the variant window over its run.
    QPointer<TFElementeTree> released;
    QPointer<TEditorBase> variantWindow;
    // The items and nodes of the released project when it was let go.
    std::size_t whole = 0;
    // What a let-through during the release met that it must not.
    std::vector<std::string> met;

    // A quit delivered here ends in the application's exit, which every event loop started after
    // it still obeys at once: one short run of the application's own loop takes it.
    void TearDown() override {
        kv::SetUiPort(&ui);
        windowwalk::EveryWindow::TearDown();
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // A fresh main window showing the run of template 1's first week in its variant window, the
    // report on screen; marked changed, so that a close asks about it once.
    void Restart() {
        kv::SetUiPort(&ui);
        form.reset();
        MainFixture::SetUp();
        QFile in(Template(1));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        text.replace("STOPD     = 30", "STOPD     = 6").replace("STOPM     = 11", "STOPM     = 0");
        QDir().mkpath(dir.filePath("source"));
        const QString file = dir.filePath("source/week.kvd");
        WriteFile(file, text);
        ASSERT_NO_FATAL_FAILURE(OpenAndRun(file));
        kv::TreeNode *variant = Tree()->Tree().GetFirstNode()->Item(0);
        Tree()->Commands().OpenNodeDialog(variant);
        Flush();
        auto *w = dynamic_cast<TFormVariant *>(NodeElement(variant)->Editor);
        ASSERT_TRUE(w);
        w->PageControl1->setCurrentWidget(w->findChild<QWidget *>("ts_Report"));
        C<QPushButton>(w, "bt_Report3")->click();
        Flush();
        ASSERT_GT(C<QPlainTextEdit>(w, "memo_Summary")->blockCount(), 10);
        ASSERT_GT(C<QTableWidget>(w, "sgrid_BT")->rowCount(), 0);
        variantWindow = w;
        released = Tree();
        whole = Left();
        Tree()->Commands().SetModified(true);
        ui.Clear();
        met.clear();
        port.boxes.clear();
        kv::SetUiPort(&port);
    }

    // What is left of the released project: the items of its tree and its nodes.
    std::size_t Left() {
        std::size_t n = released->Tree().AllNodes().size();
        for (QTreeWidgetItemIterator item(released->TV); *item; ++item)
            ++n;
        return n;
    }

    // `work` with `event` given at let-through `at` (none: -1); true at each let-through that fell
    // within the release: the window let go alive, no longer the one shown, and part of it gone
    // already (the let-throughs of the project that replaced it before its release began are
    // that project's).
    std::vector<bool> Work(const std::function<void()> &work, int at,
                           const std::function<void()> &event) {
        std::vector<bool> releasing;
        port.letThroughs = 0;
        port.atLetThrough = [&](int i) {
            const bool inRelease =
                released && released != form->TreeWindow() && Left() < whole;
            releasing.push_back(inRelease);
            const std::string where = "let-through " + std::to_string(i);
            if (!kv::WorkBusy())
                met.push_back(where + ": the program idle");
            if (inRelease) {
                if (released->isVisible())
                    met.push_back(where + ": the released project's window on screen");
                if (variantWindow && variantWindow->isVisible())
                    met.push_back(where + ": the released project's variant window on screen");
                if (kv::CurrentProjectTree() == &released->Tree())
                    met.push_back(where + ": the released project the program's");
            }
            if (TFElementeTree *shown = form->TreeWindow();
                shown && kv::CurrentProjectTree() != &shown->Tree())
                met.push_back(where + ": a project no window shows");
            if (i == at)
                QTimer::singleShot(0, form.get(), event);
        };
        work();
        port.atLetThrough = {};
        return releasing;
    }

    // The let-throughs of the release of `work` (done without events): its first, last and three
    // between.
    std::vector<int> ReleasePoints(const std::function<void()> &work) {
        const std::vector<bool> releasing = Work(work, -1, {});
        std::vector<int> all;
        for (std::size_t i = 0; i < releasing.size(); ++i)
            if (releasing[i])
                all.push_back(static_cast<int>(i));
        EXPECT_GE(all.size(), 5u);
        EXPECT_EQ(met, std::vector<std::string>{});
        std::vector<int> points;
        if (all.empty())
            return points;
        for (std::size_t k = 0; k <= 4; ++k) {
            const int p = all[(all.size() - 1) * k / 4];
            if (std::find(points.begin(), points.end(), p) == points.end())
                points.push_back(p);
        }
        return points;
    }

    int TreeFrames() {
        int n = 0;
        for (QMdiSubWindow *sub : form->mdiArea()->subWindowList())
            n += sub->objectName() == "sub_ElementeTree";
        return n;
    }
};

// The quit, or the main window's close, given at a let-through of the quit's own release waits for
// its end, and the program ends once: the project was asked about once, nothing is left of it.
TEST_F(ReleaseInPieces, AQuitAtAnyLetThroughOfTheQuitsReleaseWaitsAndTheProgramEndsOnce) {
    ASSERT_NO_FATAL_FAILURE(Restart());
    const auto quit = [this] { form->close(); };
    const std::vector<int> points = ReleasePoints(quit);
    const struct {
        const char *name;
        std::function<void(TMainForm *)> event;
        // The quit waits for the release; the window's close is the one under way.
        bool waits;
    } events[] = {{"quit",
                   [](TMainForm *) {
                       QEvent quit(QEvent::Quit);
                       QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
                   },
                   true},
                  {"close", [](TMainForm *f) { f->close(); }, false}};
    for (const auto &e : events)
        for (int at : points) {
            SCOPED_TRACE(std::string(e.name) + " at let-through " + std::to_string(at));
            ASSERT_NO_FATAL_FAILURE(Restart());
            TMainForm *f = form.get();
            Work(quit, at, [f, &e] { e.event(f); });
            EXPECT_EQ(met, std::vector<std::string>{});
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(Tree(), nullptr);
            EXPECT_TRUE(released.isNull());
            // Waited for the release, not refused.
            EXPECT_EQ(kv::CommandsWaiting(), e.waits ? 1u : 0u);
            for (int pass = 0; pass < 3; ++pass)
                Flush();
            EXPECT_EQ(kv::CommandsWaiting(), 0u);
            EXPECT_TRUE(variantWindow.isNull());
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(Tree(), nullptr);
            EXPECT_EQ(port.boxes, std::vector<std::string>{kv::TextSaveProject});
        }
}

// A New given at a let-through of the release a New or an Open makes of the project before waits
// for the release's end: the project the work made shows until then, and one new project after.
TEST_F(ReleaseInPieces, ANewAtAnyLetThroughOfAReleaseWaitsForItsEnd) {
    const QString other = dir.filePath("other.kvd");
    ASSERT_TRUE(QFile::copy(Template(8), other));
    const struct {
        const char *name;
        std::function<bool(TMainForm *)> work;
    } works[] = {{"New", [](TMainForm *f) { return f->CreateNewProject(); }},
                 {"Open", [other](TMainForm *f) { return f->OpenProjectFile(other); }}};
    for (const auto &w : works) {
        ASSERT_NO_FATAL_FAILURE(Restart());
        const std::vector<int> points = ReleasePoints([&] { ASSERT_TRUE(w.work(form.get())); });
        for (int at : points) {
            SCOPED_TRACE(std::string("a New at let-through ") + std::to_string(at) + " of " +
                         w.name);
            ASSERT_NO_FATAL_FAILURE(Restart());
            TMainForm *f = form.get();
            Work([&] { EXPECT_TRUE(w.work(f)); }, at, [f] { f->CreateNewProject(); });
            EXPECT_EQ(met, std::vector<std::string>{});
            EXPECT_TRUE(released.isNull());
            const QPointer<TFElementeTree> made = Tree();
            ASSERT_TRUE(made);
            EXPECT_EQ(kv::CommandsWaiting(), 1u);
            for (int pass = 0; pass < 3; ++pass)
                Flush();
            EXPECT_EQ(kv::CommandsWaiting(), 0u);
            ASSERT_TRUE(Tree());
            EXPECT_NE(Tree(), made.data());
            EXPECT_EQ(Tree()->Commands().Caption, "Project.kvd");
            EXPECT_EQ(TreeFrames(), 1);
            EXPECT_EQ(kv::CurrentProjectTree(), &Tree()->Tree());
            EXPECT_TRUE(variantWindow.isNull());
            // Asked about the changed project once, by the work; the New after asks about none.
            EXPECT_EQ(port.boxes, std::vector<std::string>{kv::TextSaveProject});
        }
    }
}

} // namespace releaseinpieces
