#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MainTestFixture.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/project/ProjectElement.h"
#include "core/run/RunVariant.h"
#include "core/shell/ShellTexts.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "gui/EditorBase.h"
#include "gui/ProgramWindows.h"
#include "gui/ProjectForm.h"

using maintest::MainFixture;

namespace {

struct TreeWindow : MainFixture {
    void SetUp() override {
        MainFixture::SetUp();
        ASSERT_TRUE(form->CreateNewProject());
        ui.Clear();
    }
    kv::TreeNode *Root() { return Tree()->Tree().GetFirstNode(); }
    kv::TreeNode *Variant() { return Root()->Item(0); }
    QTreeWidgetItem *Item(kv::TreeNode *n) { return Tree()->ItemOf(n); }
};

QColor LineColour(const QAbstractItemModel *lines, int row) {
    return lines->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
}
bool LineBold(const QAbstractItemModel *lines, int row) {
    return lines->index(row, 0).data(Qt::FontRole).value<QFont>().bold();
}

TEST_F(TreeWindow, MessagePanelShowsColoursBoldLinesHeaderAndCounters) {
    ClearMessages();
    SetMessageHeader(" MESSAGES:");
    AddMessage(1, " ERROR !\tfirst");
    AddMessage(10, "bold after red");
    AddMessage(2, " WARNING !\tsecond");
    AddMessage(5, "green");
    ShowMessageCounts(2, 1, 0);
    auto *memo = Tree()->findChild<QListView *>("memo_Msg");
    ASSERT_NE(memo, nullptr);
    const QAbstractItemModel *lines = memo->model();
    ASSERT_EQ(lines->rowCount(), 4);
    EXPECT_EQ(lines->index(0, 0).data().toString(), " ERROR !\tfirst");
    EXPECT_EQ(LineColour(lines, 0), QColor(255, 0, 0));
    EXPECT_FALSE(LineBold(lines, 0));
    EXPECT_EQ(LineColour(lines, 1), QColor(255, 0, 0));
    EXPECT_TRUE(LineBold(lines, 1));
    EXPECT_EQ(LineColour(lines, 2), QColor(0, 0, 128));
    EXPECT_EQ(LineColour(lines, 3), QColor(0, 128, 0));
    EXPECT_EQ(Tree()->findChild<QLabel *>("lb_Header")->text(), " MESSAGES:");
    QLabel *errors = Tree()->findChild<QLabel *>("lb_Fehler");
    EXPECT_EQ(errors->text(), " Errors: 2");
    EXPECT_EQ(errors->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(Tree()->findChild<QLabel *>("lb_Warnung")->text(), " Warnings: 1");
    EXPECT_EQ(Tree()->findChild<QLabel *>("lb_Hinweis")->palette().color(QPalette::Window),
              QColor(242, 242, 249));
    ClearMessages();
    EXPECT_TRUE(MessagePanelText().isEmpty());
    EXPECT_TRUE(errors->text().isEmpty());
}

// Lines are not wrapped: the scroll range reaches the end of the longest one, also when it comes
// after shorter ones. Copy puts the selected lines on the clipboard in the list's order.
TEST_F(TreeWindow, TheMessagePanelScrollsToTheEndOfEachLineAndCopiesTheSelectedOnes) {
    Tree()->parentWidget()->resize(380, 500);
    ClearMessages();
    AddMessage(0, "short");
    const std::string longLine = " NOTE !\t\t" + std::string(300, 'W') + " end";
    AddMessage(3, longLine);
    AddMessage(10, "bold");
    QApplication::processEvents();
    QListView *memo = Tree()->memo_Msg;
    const int longest =
        QFontMetrics(memo->font()).horizontalAdvance(QString::fromStdString(longLine));
    EXPECT_GE(memo->horizontalScrollBar()->maximum() + memo->viewport()->width(), longest);

    memo->setFocus();
    memo->selectionModel()->select(memo->model()->index(2, 0), QItemSelectionModel::Select);
    memo->selectionModel()->select(memo->model()->index(0, 0), QItemSelectionModel::Select);
    QApplication::clipboard()->clear();
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "short\nbold");
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              "short\n" + QString::fromStdString(longLine) + "\nbold");
}

// A run writes its lines one by one. The panel appends each one as it comes: a line already
// shown is never taken out and written again (which made a pass of n lines lay out n times the
// list), and the panel ends holding the list's lines once each, in order.
TEST_F(TreeWindow, ARunAppendsEachLineOnceAndInOrder) {
    const QString copy = dir.filePath("everykind.kvd");
    ASSERT_TRUE(QFile::copy(QString(KV_TEST_DATA) + "/variant/everykind.kvd", copy));
    ASSERT_TRUE(form->OpenProjectFile(copy));
    // What the panel takes in, against what the list gives it: each line added (or each line of
    // a list restored whole), once.
    const QAbstractItemModel *rows = Tree()->memo_Msg->model();
    long long written = 0, given = 0;
    QObject::connect(
        rows, &QAbstractItemModel::rowsInserted, rows,
        [&](const QModelIndex &, int first, int last) { written += last - first + 1; });
    QObject::connect(rows, &QAbstractItemModel::modelReset, rows,
                     [&] { written += rows->rowCount(); });
    kv::MessageList &list = Tree()->Commands().Messages();
    const int watch = list.Subscribe([&](const kv::MessageList &l, kv::MessageChange change) {
        if (change == kv::MessageChange::LineAdded)
            ++given;
        if (change == kv::MessageChange::Restored)
            given += static_cast<long long>(l.Lines().size());
    });
    // A day's run.
    TVariantData &variant = *FindVariantData(Variant());
    variant.STARTD = variant.STARTM = variant.STOPD = variant.STOPM = 0;
    kv::InstallRunEntry();
    kv::SetRunEntryHook([](kv::TreeNode *node, bool run) { CallRunVariantSimulation(node, run); });
    Tree()->SelectNode(Variant());
    Click("btn_StartSim");
    kv::SetRunEntryHook({});
    kv::UninstallRunEntry();
    list.Unsubscribe(watch);
    EXPECT_EQ(variant.VarData.ResultsValid, 1) << testing::PrintToString(ui.Texts());
    const std::vector<std::string> lines = list.Texts();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_LE(written, given) << "lines already shown were written again";
    ASSERT_EQ(rows->rowCount(), static_cast<int>(lines.size()));
    for (int i = 0; i < rows->rowCount(); ++i) {
        QString text = QString::fromStdString(lines[static_cast<std::size_t>(i)]);
        text.remove('\r');
        EXPECT_EQ(rows->index(i, 0).data().toString(), text) << "line " << i;
    }
}

// Selecting another node of a variant whose inputs did not change shows the lines of its check
// without checking again; after a change the next selection checks again and shows what the
// check finds now.
TEST_F(TreeWindow, ASelectionChecksTheVariantAgainOnlyAfterAChange) {
    ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/variant/everykind.kvd"));
    static int passes;
    passes = 0;
    kv::InstallRunEntry();
    SetRunVariantSimulationHook([](kv::TreeNode *node, bool run) {
        ++passes;
        RunVariantSimulation(node, run);
    });
    std::vector<kv::TreeNode *> zones;
    for (std::size_t i = 0; i < Variant()->Count(); ++i)
        if (Variant()->Item(i)->Data()->NodeType == NT_Zone)
            zones.push_back(Variant()->Item(i));
    ASSERT_GE(zones.size(), 2u);
    auto panel = [&] { return MessagePanelText().toStdString(); };
    auto click = [&](kv::TreeNode *node) {
        Tree()->TV->setCurrentItem(Item(node));
        QApplication::processEvents();
    };

    click(zones[0]);
    EXPECT_EQ(passes, 1);
    const std::string checked = panel();
    EXPECT_NE(checked.find("<Thermal Brigdes>"), std::string::npos) << checked;
    for (kv::TreeNode *node :
         {zones[1], zones[1]->Count() ? zones[1]->Item(0) : zones[1], Variant(), zones[0]}) {
        click(node);
        EXPECT_EQ(passes, 1) << node->Text();
        EXPECT_EQ(panel(), checked) << node->Text();
    }

    // The second zone locked: the check leaves it out.
    click(zones[1]);
    Trigger("mnu_Lock");
    const int before = passes;
    click(zones[0]);
    EXPECT_EQ(passes, before + 1);
    QStringList found;
    for (const std::string &line : Tree()->Commands().Messages().Texts())
        found << QString::fromStdString(line).remove('\r');
    EXPECT_EQ(panel(), found.join('\n').toStdString());
    EXPECT_NE(panel(), checked);
    SetRunVariantSimulationHook(nullptr);
    kv::UninstallRunEntry();
}

TEST_F(TreeWindow, NodesShowTheirImagesAndTheLockImages) {
    kv::TreeNode *zone = Variant()->Item(0);
    const QImage before = Item(zone)->icon(0).pixmap(16, 16).toImage();
    EXPECT_EQ(before, TFElementeTree::NodeIcon(zone->ImageIndex()).pixmap(16, 16).toImage());
    Tree()->SelectNode(zone);
    Trigger("mnu_Lock");
    EXPECT_EQ(zone->ImageIndex(), ImageLockedByUser);
    EXPECT_EQ(Item(zone)->icon(0).pixmap(16, 16).toImage(),
              TFElementeTree::NodeIcon(ImageLockedByUser).pixmap(16, 16).toImage());
    if (zone->Count() > 0) {
        EXPECT_EQ(zone->Item(0)->ImageIndex(), ImageLockedByParent);
    }
}

TEST_F(TreeWindow, DoubleClickOnALockedNodeIsRefused) {
    Tree()->SelectNode(Variant());
    Trigger("mnu_Lock");
    ui.Clear();
    emit Tree()->TV->itemDoubleClicked(Item(Variant()), 0);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{kv::TextNodeLocked});
}

// Nothing the user asked for runs inside START once the run no longer owns the program: the
// program's close, asked for as the run ends, comes after START has returned (and then finds the
// program idle and closes), never while START is still on the stack, where it would delete the
// tree window under its own RUN button.
TEST_F(TreeWindow, AProgramCloseAskedForAsAStartEndsComesAfterTheStartHasReturned) {
    struct CloseWatch : QObject {
        bool starting = false, closedInsideStart = false, closed = false;
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::Close) {
                closed = true;
                closedInsideStart = closedInsideStart || starting;
            }
            return false;
        }
    } watch;
    form->installEventFilter(&watch);
    QPointer<TFElementeTree> tree = Tree();
    const auto shown = tree->OnRunStateChanged;
    tree->OnRunStateChanged = [this, shown](bool running) {
        if (shown)
            shown(running);
        if (!running)
            QMetaObject::invokeMethod(form.get(), &QWidget::close, Qt::QueuedConnection);
    };
    tree->SelectNode(Variant());
    watch.starting = true;
    tree->Btn_RunClick();
    watch.starting = false;
    EXPECT_FALSE(watch.closedInsideStart);
    ASSERT_FALSE(tree.isNull());
    EXPECT_EQ(tree->Btn_Run->text(), "RUN");
    QApplication::processEvents();
    EXPECT_TRUE(watch.closed);
    EXPECT_TRUE(tree.isNull());
    form->removeEventFilter(&watch);
}

TEST_F(TreeWindow, ThePopupIsRefusedDuringARun) {
    {
        const kv::RunOwnership pass;
        const QRect r = Tree()->TV->visualItemRect(Item(Root()));
        emit Tree()->TV->customContextMenuRequested(r.center());
    }
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{kv::TextOptionDuringRun});
}

TEST_F(TreeWindow, DeleteAndCutThroughThePopup) {
    Tree()->SelectNode(Variant());
    Trigger("mnu_Duplicate");
    ASSERT_EQ(Root()->Count(), 2u);
    Tree()->SelectNode(Root()->Item(1));
    Trigger("mnu_Delete");
    EXPECT_EQ(Root()->Count(), 1u);
    EXPECT_EQ(Tree()->TV->topLevelItem(0)->childCount(), 1);
}

TEST_F(TreeWindow, TheProjectWindowOpensTakesOverAndExports) {
    emit Tree()->TV->itemDoubleClicked(Item(Root()), 0);
    auto *project = form->findChild<TFormProject *>("TFormProject");
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(NodeElement(Root())->Editor,
              static_cast<kv::IEditorWindow *>(static_cast<TEditorBase *>(project)));
    EXPECT_EQ(project->Caption(), "Project: Project");
    QPushButton *ok = project->findChild<QPushButton *>("btnUebernehmen");
    EXPECT_FALSE(ok->isVisibleTo(project));
    QLineEdit *name = project->findChild<QLineEdit *>("editName");
    name->setText("Town hall");
    emit name->textEdited("Town hall");
    EXPECT_TRUE(ok->isVisibleTo(project));
    EXPECT_TRUE(project->IsModified());

    {
        const kv::RunOwnership pass;
        ok->click();
    }
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{kv::TextOptionDuringRun});
    EXPECT_EQ(Root()->Text(), "Project");

    ok->click();
    EXPECT_EQ(Root()->Text(), "Town hall");
    EXPECT_FALSE(project->IsModified());
    EXPECT_TRUE(Tree()->Commands().Modified());

    auto *grid = project->findChild<QTableWidget *>("grid_Compare");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), "Building / Variant");
#if KV_HAVE_XLSXWRITER
    const QString book = dir.filePath("compare.xlsx");
    EXPECT_TRUE(project->ExportComparison(book, false));
    EXPECT_GT(QFileInfo(book).size(), 1000);
#endif

    // A plan image from the clipboard, saved as JPEG, becomes the project's plan.
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QApplication::clipboard()->setImage(img);
    if (project->PastePlanImage()) {
        const QString jpg = dir.filePath("plan");
        ASSERT_TRUE(project->SavePlanImage(jpg));
        EXPECT_TRUE(QFileInfo::exists(jpg + ".jpg"));
        EXPECT_EQ(project->findChild<QLineEdit *>("edit_ImgPath")->text(), jpg + ".jpg");
    }
}

// A plan pasted into the project window is in no file, and the project keeps its plan only by
// the file's path: taking the window over (OK, Enter, the close question's Yes) asks where to save
// it as JPEG first. The choice cancelled, nothing is taken over and nothing lost; saved, the
// project names the file and shows the plan again when read back.
TEST_F(TreeWindow, APastedPlanIsSavedAsJpegBeforeTheWindowIsTakenOver) {
    enum class Way { Ok, Enter, CloseYes };
    const std::pair<Way, const char *> ways[] = {
        {Way::Ok, "OK"}, {Way::Enter, "Enter"}, {Way::CloseYes, "the close question's Yes"}};
    auto *element = static_cast<TProjectData *>(NodeElement(Root()));
    int round = 0;
    for (const auto &[way, name] : ways) {
        SCOPED_TRACE(name);
        const std::string remark = element->REMARK;
        emit Tree()->TV->itemDoubleClicked(Item(Root()), 0);
        QPointer<TFormProject> project = form->findChild<TFormProject *>("TFormProject");
        ASSERT_NE(project, nullptr);
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(QColor(20 * ++round, 90, 160));
        QApplication::clipboard()->setImage(img);
        project->findChild<QPushButton *>("btn_PasteImage")->click();
        ASSERT_EQ(project->PlanImage().size(), QSize(64, 48));
        ASSERT_TRUE(project->IsModified());
        auto takeOver = [&, way = way] {
            ui.Clear();
            if (way == Way::Ok) {
                project->findChild<QPushButton *>("btnUebernehmen")->click();
            } else if (way == Way::Enter) {
                project->findChild<QLineEdit *>("editName")->setFocus();
                QTest::keyClick(project->findChild<QLineEdit *>("editName"), Qt::Key_Return);
            } else {
                ui.Script({kv::MsgAnswer::Yes});
                project->SubWindow()->close();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };

        // The save dialog cancelled: the window stays as it was, the project as it was.
        ui.ScriptFiles({""});
        takeOver();
        ASSERT_EQ(ui.FileChoices.size(), 1u);
        EXPECT_EQ(ui.FileChoices[0].Title, "Save plan image");
        EXPECT_TRUE(ui.FileChoices[0].Save);
        ASSERT_TRUE(project);
        EXPECT_TRUE(project->IsModified());
        EXPECT_EQ(project->PlanImage().size(), QSize(64, 48));
        EXPECT_EQ(element->REMARK, remark);

        // Saved: the project names the file, and the window holds no change.
        const QString jpg = dir.filePath(QString("plan%1").arg(round));
        ui.ScriptFiles({jpg.toStdString()});
        takeOver();
        EXPECT_EQ(ui.FileChoices.size(), 1u);
        EXPECT_EQ(element->REMARK, (jpg + ".jpg").toStdString());
        EXPECT_EQ(QImage(jpg + ".jpg").size(), QSize(64, 48));
        if (way == Way::CloseYes) {
            EXPECT_FALSE(project);
            continue;
        }
        ASSERT_TRUE(project);
        EXPECT_FALSE(project->IsModified());
        // A plan that has its file asks for none again.
        ui.Clear();
        ASSERT_TRUE(project->AcceptData());
        EXPECT_TRUE(ui.FileChoices.empty());
        project->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The project saved and read back shows the last plan saved.
    const QString file = dir.filePath("planned.kvd");
    ASSERT_TRUE(form->SaveProjectAs(file));
    ASSERT_TRUE(form->OpenProjectFile(file));
    emit Tree()->TV->itemDoubleClicked(Item(Root()), 0);
    auto *project = form->findChild<TFormProject *>("TFormProject");
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->findChild<QLineEdit *>("edit_ImgPath")->text(),
              dir.filePath(QString("plan%1.jpg").arg(round)));
    EXPECT_EQ(project->PlanImage().size(), QSize(64, 48));
}

// A template's plan, its picture, scales to the room the project window leaves it and stays whole
// at every size, the smallest among them, where the project's name reads whole beside it.
TEST_F(TreeWindow, TheProjectsPlanScalesToItsRoomAndStaysWhole) {
    const QDir templates(form->TemplatesFolder());
    for (const char *name : {"template7.kvd", "image_template7.jpg"})
        ASSERT_TRUE(QFile::copy(QDir(KV_SOURCE_DIR).filePath(QString("Templates/") + name),
                                templates.filePath(name)));
    ASSERT_TRUE(form->OpenProjectFile(templates.filePath("template7.kvd")));
    emit Tree()->TV->itemDoubleClicked(Item(Root()), 0);
    auto *project = form->findChild<TFormProject *>("TFormProject");
    ASSERT_NE(project, nullptr);
    ASSERT_FALSE(project->PlanImage().isNull());
    QMdiSubWindow *sub = project->SubWindow();
    // As it opens, dragged as small as it goes, and large.
    for (const QSize size : {sub->size(), QSize(1, 1), QSize(1200, 900)}) {
        sub->resize(size);
        QApplication::processEvents();
        const std::string at = std::to_string(sub->width()) + "x" + std::to_string(sub->height());
        const QSize shown = project->img_Plan->pixmap().deviceIndependentSize().toSize();
        const QSize room = project->img_Plan->contentsRect().size();
        EXPECT_TRUE(shown.width() <= room.width() && shown.height() <= room.height())
            << at << ": " << shown.width() << " x " << shown.height() << " in " << room.width()
            << " x " << room.height();
        EXPECT_TRUE(shown.width() >= room.width() - 1 || shown.height() >= room.height() - 1)
            << at << ": " << shown.width() << " x " << shown.height() << " in " << room.width()
            << " x " << room.height();
        // The name field is as wide as its whole text asks.
        EXPECT_GE(project->editName->width(), project->editName->sizeHint().width()) << at;
    }
}

// Waits for a forked child to end by itself: false when it has not within a minute, a bound that
// only ends a wait for a child that waits for ever (it is ended then), so that its test fails
// instead of hanging. `status` is the child's.
static bool ChildEnded(pid_t pid, int &status) {
    const auto hang = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < hang) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended != 0)
            return ended == pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return false;
}

// The plan picture named in a project, or chosen with Load, is read only from a regular file: a
// pipe named there, which no one ever writes, never holds the window. The window is opened on the
// pipe, and Load tried on it, in a child process that ends when both are done: one that waits on
// the pipe never ends.
TEST_F(TreeWindow, APlanPictureThatIsAPipeIsNeverWaitedFor) {
    const QString fifo = dir.filePath("plan.jpg");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int failed = 0;
        try {
            static_cast<TProjectData *>(NodeElement(Root()))->REMARK = fifo.toStdString();
            emit Tree()->TV->itemDoubleClicked(Item(Root()), 0);
            auto *project = form->findChild<TFormProject *>("TFormProject");
            if (!project)
                ::_exit(1);
            if (!project->PlanImage().isNull())
                failed |= 2;
            if (project->LoadPlanImage(fifo) || !project->PlanImage().isNull())
                failed |= 4;
            if (ui.Texts() !=
                std::vector<std::string>{"Can not read picture: \r\n\n" + fifo.toStdString() +
                                         " is no regular file (device, pipe or folder): not read"})
                failed |= 8;
        } catch (...) {
            failed |= 16;
        }
        ::_exit(failed);
    }
    int status = 0;
    ASSERT_TRUE(ChildEnded(pid, status)) << "the window waited on the pipe";
    ASSERT_TRUE(WIFEXITED(status)) << "the program ended by signal " << WTERMSIG(status);
    const int failed = WEXITSTATUS(status);
    EXPECT_EQ(failed & 1, 0) << "the project's window did not open";
    EXPECT_EQ(failed & 2, 0) << "the project's window shows a picture read from the pipe";
    EXPECT_EQ(failed & 4, 0) << "Load took a picture from the pipe";
    EXPECT_EQ(failed & 8, 0) << "Load did not say the pipe is no regular file, once";
    EXPECT_EQ(failed & 16, 0) << "an exception left the window";

    // A picture in a regular file is shown, whatever its name's ending says.
    emit Tree()->TV->itemDoubleClicked(Item(Root()), 0);
    auto *project = form->findChild<TFormProject *>("TFormProject");
    ASSERT_NE(project, nullptr);
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    const QString png = dir.filePath("plan.picture");
    ASSERT_TRUE(img.save(png, "PNG"));
    ui.Clear();
    EXPECT_TRUE(project->LoadPlanImage(png));
    EXPECT_EQ(project->PlanImage().size(), QSize(64, 48));
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(TreeWindow, ClosingAChangedEditorAsksAndCancelKeepsItOpen) {
    emit Tree()->TV->itemDoubleClicked(Item(Root()), 0);
    auto *project = form->findChild<TFormProject *>("TFormProject");
    ASSERT_NE(project, nullptr);
    project->SetModified(true);
    ui.Script({kv::MsgAnswer::Cancel});
    project->SubWindow()->close();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "Project-data has been changed.\r\n\nAccept new data into project ?");
    EXPECT_EQ(NodeElement(Root())->Editor,
              static_cast<kv::IEditorWindow *>(static_cast<TEditorBase *>(project)));
    ui.Script({kv::MsgAnswer::No});
    project->SubWindow()->close();
    EXPECT_EQ(NodeElement(Root())->Editor, nullptr);
}

TEST_F(TreeWindow, SaveCommitsAChangedEditorFirst) {
    emit Tree()->TV->itemDoubleClicked(Item(Root()), 0);
    auto *project = form->findChild<TFormProject *>("TFormProject");
    ASSERT_NE(project, nullptr);
    project->findChild<QLineEdit *>("editAuthor")->setText("M. Muster");
    project->SetModified(true);
    ui.Script({kv::MsgAnswer::Yes});
    ui.ScriptFiles({dir.filePath("commit.kvd").toStdString()});
    Click("btn_SaveAs");
    ASSERT_GE(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "Data has been changed.\r\n\nAccept changed data into Project ?\r\n\n");
    EXPECT_EQ(static_cast<TProjectData *>(NodeElement(Root()))->AUTHOR, "M. Muster");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("commit.kvd")));
}

TEST_F(TreeWindow, ScreenshotOfTheMainWindowWithAProjectOpen) {
    const QByteArray target = qgetenv("KV_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "set KV_SCREENSHOT to a PNG path to take the screenshot";
    form->setWindowState(Qt::WindowNoState);
    form->resize(1280, 760);
    Tree()->SelectNode(Variant());
    Trigger("mnu_Duplicate");
    Tree()->SelectNode(Root()->Item(1));
    Trigger("mnu_Lock");
    Variant()->Item(0)->Expand();
    Tree()->SelectNode(Variant());
    emit Tree()->TV->itemDoubleClicked(Item(Root()), 0);
    if (auto *p = form->findChild<TFormProject *>("TFormProject"))
        p->SubWindow()->setGeometry(450, 20, 780, 540);
    SetMessageHeader(" MESSAGES:");
    AddMessage(2, " WARNING !\tAn example warning of the plausibility check");
    AddMessage(1, " ERROR !\tZone 1:\tAn example error, whose line runs on well past the right "
                  "edge of the panel, so that the panel scrolls to show its end");
    AddMessage(10, " An example line in bold");
    AddMessage(3, " NOTE !\t\tAn example note");
    AddMessage(5, " An example line of a finished run");
    ShowMessageCounts(1, 1, 1);
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(QString::fromLocal8Bit(target), "PNG"));
    // The smallest window the program is used in, and a full screen, beside it.
    for (const QSize size : {QSize(716, 528), QSize(1920, 1080)}) {
        form->resize(size);
        QApplication::processEvents();
        QString file = QString::fromLocal8Bit(target);
        file.insert(file.endsWith(".png") ? file.size() - 4 : file.size(),
                    QString("-%1x%2").arg(size.width()).arg(size.height()));
        EXPECT_TRUE(form->grab().save(file, "PNG"));
    }
}

TEST_F(TreeWindow, AddNodeMakesAZoneAndTheLastZoneIsNotCut) {
    Tree()->SelectNode(Variant());
    if (!Variant()->Data()->Prototype)
        GTEST_SKIP() << "the zone kind is not installed";
    const std::size_t before = Variant()->Count();
    Click("btn_AddNode");
    ASSERT_EQ(Variant()->Count(), before + 1);
    kv::TreeNode *added = nullptr;
    for (std::size_t i = 0; i < Variant()->Count(); ++i)
        if (Variant()->Item(i)->Data()->NodeType == NT_Zone)
            added = Variant()->Item(i);
    ASSERT_NE(added, nullptr);
    Tree()->SelectNode(added);
    Trigger("mnu_Delete");
    EXPECT_EQ(Variant()->Count(), before);
    EXPECT_TRUE(ui.Boxes.empty());
    Tree()->SelectNode(Variant()->Item(0));
    Trigger("mnu_Cut");
    EXPECT_EQ(Variant()->Count(), before);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{kv::TextLastZone});
}

// A left edge stored off the screen (negative) opens the window at 0; the other values stay.
using TreeWindowPlacement = MainFixture;

TEST_F(TreeWindowPlacement, StoredOffTheLeftEdgeOpensAtZero) {
    store.WriteInt("prjtree_left", -40);
    store.WriteInt("prjtree_top", 60);
    ASSERT_TRUE(form->CreateNewProject());
    const QRect g = form->findChild<QMdiSubWindow *>("sub_ElementeTree")->geometry();
    EXPECT_EQ(g, QRect(0, 60, 380, 500));
}

// A node record made while the window's left edge lies off the screen brings it back to 0, also
// in the window of a project opened after the first.
TEST_F(TreeWindow, ANodeMadeOffTheLeftEdgeBringsTheWindowBack) {
    for (bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "opened project" : "new project");
        if (opened) {
            ui.Script({kv::MsgAnswer::No}); // the changed project is not saved
            ASSERT_TRUE(form->OpenProjectFile(QString(KV_SOURCE_DIR) + "/Templates/template1.kvd"))
                << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        }
        auto *sub = form->findChild<QMdiSubWindow *>("sub_ElementeTree");
        ASSERT_NE(sub, nullptr);
        const int top = sub->y();
        sub->move(-5, top);
        ASSERT_EQ(sub->x(), -5);
        Tree()->SelectNode(Variant());
        Trigger("mnu_Duplicate");
        EXPECT_EQ(sub->pos(), QPoint(0, top));
    }
}

// A lock closes the editors of the element and of the elements below it: an editor holding a
// typed change asks first, with its close's own question. Yes takes the change over and locks,
// No drops it and locks, Cancel leaves the lock undone and the editor as it was.
struct TreeWindowWithEditors : TreeWindow {
    void SetUp() override {
        TreeWindow::SetUp();
        RegisterProgramWindows();
    }
    void TearDown() override {
        UnregisterProgramWindows();
        TreeWindow::TearDown();
    }
};

TEST_F(TreeWindowWithEditors, ALockOfAnElementWhoseEditorHoldsATypedChangeAsksAsItsCloseDoes) {
    const struct {
        kv::MsgAnswer Answer;
        bool Locks, TakesOver;
    } answers[] = {{kv::MsgAnswer::Yes, true, true},
                   {kv::MsgAnswer::No, true, false},
                   {kv::MsgAnswer::Cancel, false, false}};
    const std::string wallName = "External wall south";
    int opened = 0;
    for (const bool lockTheZone : {false, true})
        for (const auto &a : answers) {
            SCOPED_TRACE(std::string(lockTheZone ? "the zone above" : "the element") +
                         " locked, answered " + std::to_string(static_cast<int>(a.Answer)));
            const QString file = dir.filePath(QString("lock%1.kvd").arg(++opened));
            ASSERT_TRUE(QFile::copy(QString(KV_SOURCE_DIR) + "/Templates/template1.kvd", file));
            if (Tree()->Commands().Modified())
                ui.Script({kv::MsgAnswer::No});
            ASSERT_TRUE(form->OpenProjectFile(file));
            ui.Clear();
            kv::TreeNode *wall = nullptr;
            for (kv::TreeNode *n : Tree()->Tree().AllNodes())
                if (!wall && NodeElement(n) && NodeElement(n)->GetName() == wallName)
                    wall = n;
            ASSERT_NE(wall, nullptr);
            kv::TreeNode *zone = wall->Parent()->Parent();
            ASSERT_EQ(NodeElement(zone)->GetName(), "Living room");
            kv::TreeNode *locked = lockTheZone ? zone : wall;
            Tree()->Commands().TVDblClick(wall);
            QApplication::processEvents();
            auto *editor = dynamic_cast<TEditorBase *>(NodeElement(wall)->Editor);
            ASSERT_NE(editor, nullptr);
            auto *name = editor->findChild<QLineEdit *>("editBTName");
            ASSERT_NE(name, nullptr);
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, "Typed name");
            ASSERT_TRUE(editor->IsModified());
            // The question the window's X asks, cancelled.
            ui.Script({kv::MsgAnswer::Cancel});
            editor->SubWindow()->close();
            ASSERT_EQ(ui.Boxes.size(), 1u);
            const kv::ScriptedUiPort::Box closeQuestion = ui.Boxes[0];
            ui.Clear();
            ASSERT_EQ(NodeElement(wall)->Editor, static_cast<kv::IEditorWindow *>(editor));

            Tree()->SelectNode(locked);
            ui.Script({a.Answer});
            Trigger("mnu_Lock");
            ASSERT_GE(ui.Boxes.size(), 1u);
            EXPECT_EQ(ui.Boxes[0].Title, closeQuestion.Title);
            EXPECT_EQ(ui.Boxes[0].Text, closeQuestion.Text);
            EXPECT_EQ(ui.Boxes[0].Buttons, closeQuestion.Buttons);
            EXPECT_EQ(ui.Boxes.size(), 1u) << ui.Texts().back();
            ui.Clear();
            EXPECT_EQ(NodeElement(locked)->IsLocked(), a.Locks);
            EXPECT_EQ(NodeElement(wall)->IsAnyLock(), a.Locks);
            EXPECT_EQ(Tree()->Commands().Selected(), locked);
            EXPECT_EQ(NodeElement(wall)->GetName(), a.TakesOver ? "Typed name" : wallName);
            if (a.Locks) {
                EXPECT_EQ(NodeElement(wall)->Editor, nullptr);
            } else {
                ASSERT_EQ(NodeElement(wall)->Editor, static_cast<kv::IEditorWindow *>(editor));
                EXPECT_TRUE(editor->IsModified());
                EXPECT_EQ(name->text(), "Typed name");
                NodeElement(wall)->CloseForm();
            }
            // The closed windows go, as the events would take them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

} // namespace
