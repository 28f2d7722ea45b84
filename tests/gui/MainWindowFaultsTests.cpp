// The main window driven as a new user drives it into faults: failed opens, damaged files,
// stopped runs, missing climate. Every test goes through the real main window and answers its
// boxes through the scripted port.
#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QProgressBar>
#include <QTableWidget>
#include <QTextStream>

#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "../AddressSpace.h"
#include "../WorkClocks.h"
#include "MainTestFixture.h"
#include "core/base/HeapGiveBack.h"
#include "core/base/HugePageHeap.h"
#include "core/base/Text.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/project/ProjectElement.h"
#include "core/run/RunVariant.h"
#include "core/shell/CommandGate.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"
#include "core/variant/VariantElement.h"
#include "gui/ProjectForm.h"

using maintest::MainFixture;

namespace {

QByteArray FixtureLines(int count) {
    QFile f(QString(KV_TEST_DATA) + "/project/allkinds.kvd");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray out;
    for (int i = 0; i < count && !f.atEnd(); ++i)
        out += f.readLine();
    return out;
}

// Text as a file saved as UTF-16 (little-endian, with its byte order mark) holds it.
QByteArray Utf16(const QByteArray &latin1) {
    const QString text = QString::fromLatin1(latin1);
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(text.utf16()),
                                                  static_cast<qsizetype>(text.size() * 2));
}

struct FailedOpen {
    const char *name;
    QByteArray content; // what a written file holds
    enum Made { Written, Missing, Folder, Pipe, Device, Huge, Unreadable } made;
    const char *says; // the error box names the file and says this
};

// Makes the case's name on disk as the case says.
void MakeFailedOpen(MainFixture &f, const FailedOpen &c, const QString &file) {
    const std::string path = file.toStdString();
    switch (c.made) {
    case FailedOpen::Written:
    case FailedOpen::Unreadable:
        f.WriteFile(file, c.content);
        if (c.made == FailedOpen::Unreadable)
            ::chmod(path.c_str(), 0);
        break;
    case FailedOpen::Missing:
        break;
    case FailedOpen::Folder:
        std::filesystem::create_directories(path);
        break;
    case FailedOpen::Pipe:
        ::mkfifo(path.c_str(), 0600);
        break;
    case FailedOpen::Device:
        std::filesystem::create_symlink("/dev/null", path);
        break;
    case FailedOpen::Huge:
        // Sparse: larger than any project file read, without the disk space.
        f.WriteFile(file, "BEGIN PROJECT\r\n");
        std::filesystem::resize_file(path, kv::TextFileMaxBytes + 1);
        break;
    }
}

} // namespace

// A failed Open after edits answered "No" to "Save Project ?": the edited project, its
// modified mark, its editor and its message list stay, and it stays the program's project.
TEST_F(MainFixture, AFailedOpenKeepsTheOpenProjectWithItsEditsAndWindows) {
    Click("btn_New");
    TFElementeTree *before = Tree();
    kv::TreeNode *root = Tree()->Tree().GetFirstNode();
    Tree()->SelectNode(root->Item(0));
    Trigger("mnu_Duplicate");
    Tree()->Commands().OpenNodeDialog(root); // the project window
    const std::vector<std::string> texts = TreeTexts();
    const int windows = static_cast<int>(form->mdiArea()->subWindowList().size());
    ASSERT_EQ(windows, 2);
    AddMessage(kv::MessageKindWarning, "typed before the open");
    const std::string readerFileBefore = ReaderFileName;

    const FailedOpen cases[] = {
        {"damaged header", "BEGIN SOMETHING\r\n", FailedOpen::Written, "(SOMETHING)"},
        {"ends inside a wall", FixtureLines(102), FailedOpen::Written,
         "block OBJ_WALL begun at line 100"},
        {"empty file", "", FailedOpen::Written, "before the block PROJECT is complete !"},
        {"saved as UTF-16", Utf16(FixtureLines(400)), FailedOpen::Written,
         "The file is no text file in the expected encoding (Windows-1252 or UTF-8): it holds "
         "NUL characters, as a file saved as UTF-16 (Unicode) does. Save it as Windows-1252 or "
         "UTF-8 text."},
        // A file that is not read says why after the name.
        {"no such file", "", FailedOpen::Missing, "The file does not exist."},
        {"a folder", "", FailedOpen::Folder, "The name belongs to a folder."},
        {"a pipe", "", FailedOpen::Pipe, "The name belongs to a device or pipe, not a file."},
        {"a device", "", FailedOpen::Device, "The name belongs to a device or pipe, not a file."},
        {"too large", "", FailedOpen::Huge,
         "The file is larger than 1024 MB, the most that is read."},
        {"unreadable", "BEGIN PROJECT\r\n", FailedOpen::Unreadable, "Permission denied."},
    };
    for (const FailedOpen &c : cases) {
        SCOPED_TRACE(c.name);
        // The administrator reads a file whatever its bits.
        if (c.made == FailedOpen::Unreadable && ::geteuid() == 0)
            continue;
        const QString file = dir.filePath(QString("%1.kvd").arg(c.name).replace(' ', '_'));
        MakeFailedOpen(*this, c, file);
        ui.Clear();
        ui.Script({kv::MsgAnswer::No});
        ui.ScriptFiles({file.toStdString()});
        Click("bt_Open");

        ASSERT_EQ(ui.Boxes.size(), 2u);
        EXPECT_EQ(ui.Boxes[0].Text, "Save Project ?");
        EXPECT_EQ(ui.Boxes[1].Title, "ERROR: Open Project");
        EXPECT_NE(ui.Boxes[1].Text.find(file.toStdString()), std::string::npos);
        EXPECT_NE(ui.Boxes[1].Text.find(c.says), std::string::npos) << ui.Boxes[1].Text;
        if (c.made != FailedOpen::Written) {
            EXPECT_EQ(ui.Boxes[1].Text,
                      "Can not open chossen file: \r\n\n" + file.toStdString() + "\r\n\n" + c.says);
        }

        EXPECT_EQ(Tree(), before);
        EXPECT_EQ(TreeTexts(), texts);
        EXPECT_TRUE(Tree()->Commands().Modified());
        EXPECT_TRUE(form->btn_Save->isVisible());
        EXPECT_EQ(static_cast<int>(form->mdiArea()->subWindowList().size()), windows);
        EXPECT_NE(NodeElement(root)->Editor, nullptr);
        EXPECT_EQ(kv::CurrentProjectTree(), &Tree()->Tree());
        EXPECT_EQ(kv::TreeMessageList(), &Tree()->Commands().Messages());
        EXPECT_EQ(Tree()->Commands().Messages().Texts().back(), "typed before the open");
        EXPECT_EQ(ReaderFileName, readerFileBefore);
    }
    // The kept project still works and still saves.
    Tree()->SelectNode(root->Item(0));
    Trigger("mnu_Duplicate");
    EXPECT_EQ(root->Count(), 3u);
    const QString saved = dir.filePath("kept.kvd");
    ui.ScriptFiles({saved.toStdString()});
    ui.Script({kv::MsgAnswer::Yes}); // take over the project window's data, if asked
    Click("btn_SaveAs");
    EXPECT_TRUE(QFileInfo::exists(saved));
}

// A file that ends early names the file, the line it ends after and the block still open.
TEST_F(MainFixture, AFileThatEndsEarlyNamesTheBlockAndTheLine) {
    struct Case {
        int lines;
        const char *says;
    } cases[] = {
        {0, "the file ends after line 0, before the block PROJECT is complete !"},
        {10, "the file ends after line 10, before the block PROJECT begun at line 1 is complete !"},
        {97, "the file ends after line 97, before the block OPAK_ELEMENT begun at line 94 is "
             "complete !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        const QString file = dir.filePath(QString("cut%1.kvd").arg(c.lines));
        WriteFile(file, FixtureLines(c.lines));
        ui.Clear();
        EXPECT_FALSE(form->OpenProjectFile(file));
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Open Project");
        EXPECT_EQ(ui.Boxes[0].Icon, kv::MsgIcon::Error);
        EXPECT_EQ(ui.Boxes[0].Text, "In File  \r\n\n" + file.toStdString() + "\r\n\n" + c.says);
        EXPECT_EQ(Tree(), nullptr);
    }
}

namespace {

// The engine's run entry behind RUN and the update passes, for the tests that run.
struct RunEntryInstalled {
    RunEntryInstalled() {
        kv::InstallRunEntry();
        kv::SetRunEntryHook(
            [](kv::TreeNode *variant, bool run) { CallRunVariantSimulation(variant, run); });
    }
    ~RunEntryInstalled() {
        kv::SetRunEntryHook({});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
    }
};

// A port that presses the main window's STOP when the run reaches an hour.
struct StopAtHour : kv::ScriptedUiPort {
    int hour = 0;
    std::function<void()> stop;
    void ShowRunProgress(int hoursDone, int hoursTotal) override {
        kv::ScriptedUiPort::ShowRunProgress(hoursDone, hoursTotal);
        if (hoursDone == hour && stop)
            stop();
    }
};

int CountLines(const kv::MessageList &list, const std::string &start) {
    int n = 0;
    for (const std::string &t : list.Texts())
        if (kv::Trim(t).rfind(start, 0) == 0)
            ++n;
    return n;
}

std::string CounterText(const char *label, int n) { return std::string(label) + std::to_string(n); }

} // namespace

// Add Node writes the check once; the counters of the tree window and the status panel are
// those of the lines shown, and selecting the new element shows its own error line.
TEST_F(MainFixture, AddNodeWritesTheCheckOnceAndTheCountersFollowTheLines) {
    RunEntryInstalled entry;
    Click("btn_New");
    kv::TreeNode *variant = Tree()->Tree().GetFirstNode()->Item(0);
    kv::TreeNode *external = variant->Item(0)->Item(0);
    ASSERT_EQ(external->Data()->NodeType, NT_OpakFolder);
    Tree()->SelectNode(external);
    Click("btn_AddNode");
    ASSERT_EQ(external->Count(), 1u);

    auto expectCountersOfTheLines = [&](const char *when) {
        SCOPED_TRACE(when);
        const kv::MessageList &list = Tree()->Commands().Messages();
        int zones = 0;
        for (std::size_t i = 0; i < variant->Count(); ++i)
            zones += variant->Item(i)->Data()->NodeType == NT_Zone ? 1 : 0;
        EXPECT_EQ(CountLines(list, "ZONE:"), zones) << ::testing::PrintToString(list.Texts());
        const int errors = CountLines(list, "ERROR !");
        const int warnings = CountLines(list, "WARNING !");
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(Tree()->lb_Fehler->text().toStdString(), CounterText(" Errors: ", errors));
        EXPECT_EQ(Tree()->lb_Warnung->text().toStdString(), CounterText(" Warnings: ", warnings));
        EXPECT_EQ(form->lb_Errors->text().toStdString(), CounterText(" Errors: ", errors));
        EXPECT_EQ(form->lb_Warnings->text().toStdString(), CounterText(" Warnings: ", warnings));
        bool named = false;
        for (const std::string &t : list.Texts())
            named = named || (t.find("ERROR !") != std::string::npos &&
                              t.find(external->Item(0)->Text()) != std::string::npos);
        EXPECT_TRUE(named);
    };
    expectCountersOfTheLines("after Add Node");
    Tree()->SelectNode(external->Item(0));
    expectCountersOfTheLines("the new element selected");
    Tree()->SelectNode(variant);
    expectCountersOfTheLines("the variant selected");
    Click("btn_AddNode"); // a second zone: its check once beside the first
    ASSERT_EQ(variant->Item(1)->Data()->NodeType, NT_Zone);
    expectCountersOfTheLines("a zone added");
}

namespace {

// Reads one member of an .xlsx workbook (a zip archive) through the system's unzip.
QString WorkbookPart(const QString &book, const QString &part) {
    QProcess unzip;
    unzip.start("unzip", {"-p", book, part});
    if (!unzip.waitForFinished(10000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

} // namespace

// A STOP taken, from the tool bar or from the tree's button, greys both at once: the run ends
// after its piece and then shows what its hours gave, in pieces, and nothing is left to stop.
// Once the run has returned, START and RUN are there again.
TEST_F(MainFixture, AStopTakenGreysTheStopButtonsAtOnceUntilTheRunHasReturned) {
    RunEntryInstalled entry;
    Click("btn_New");
    for (const char *stopButton : {"btn_StopSim", "Btn_Run"}) {
        SCOPED_TRACE(stopButton);
        Tree()->SelectNode(Tree()->Tree().GetFirstNode()->Item(0));
        struct Seen {
            bool busy, stopEnabled, runEnabled;
            QString runText;
            int stopColoured;
        };
        std::vector<Seen> seen;
        const auto look = [&] {
            seen.push_back({kv::RunBusy(), form->btn_StopSim->isEnabled(),
                            Tree()->Btn_Run->isEnabled(), Tree()->Btn_Run->text(),
                            maintest::ColouredPixels(form->btn_StopSim)});
        };
        {
            StopAtHour stopping;
            stopping.hour = 100;
            stopping.stop = [&] {
                look();
                Click(stopButton);
                look();
            };
            Click("btn_StartSim");
        }
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_TRUE(seen[0].busy && seen[0].stopEnabled && seen[0].runEnabled);
        EXPECT_TRUE(seen[1].busy);
        EXPECT_FALSE(seen[1].stopEnabled);
        EXPECT_FALSE(seen[1].runEnabled);
        EXPECT_EQ(seen[1].runText, "STOP");
        // Greyed as the user sees it, not only disabled: its colour is for a STOP that acts.
        EXPECT_GT(seen[0].stopColoured, 0);
        EXPECT_EQ(seen[1].stopColoured, 0);
        EXPECT_EQ(FindVariantData(Tree()->Tree().GetFirstNode()->Item(0))->VarData.ResultHours,
                  100);
        EXPECT_FALSE(kv::RunBusy());
        EXPECT_FALSE(form->btn_StopSim->isEnabled());
        EXPECT_TRUE(form->btn_StartSim->isEnabled());
        EXPECT_TRUE(Tree()->Btn_Run->isEnabled());
        EXPECT_EQ(Tree()->Btn_Run->text(), "RUN");
    }
}

// STOP pressed at hour 3000 of 8760: the results stay viewable, but the status panel, the
// comparison grid and chart of the project window and the exported workbook all say that the
// run was stopped and how many hours it covers, beside a variant whose run completed.
TEST_F(MainFixture, AStoppedRunIsMarkedWhereverItsResultsAreShown) {
    RunEntryInstalled entry;
    Click("btn_New");
    kv::TreeNode *root = Tree()->Tree().GetFirstNode();
    kv::TreeNode *external = root->Item(0)->Item(0)->Item(0);
    Tree()->SelectNode(external);
    Click("btn_AddNode");
    auto *wall = dynamic_cast<TBTopak *>(NodeElement(external->Item(0)));
    ASSERT_TRUE(wall && !wall->Walls.empty());
    wall->Walls[0].AREA = "12"; // as the wall's editor takes it over
    wall->Calculate(external->Item(0));
    Tree()->SelectNode(root->Item(0));
    Trigger("mnu_Duplicate");
    ASSERT_EQ(root->Count(), 2u);

    // The copy runs its whole year.
    Tree()->SelectNode(root->Item(1));
    Click("btn_StartSim");
    ASSERT_EQ(FindVariantData(root->Item(1))->VarData.ResultsValid, 1)
        << ::testing::PrintToString(ui.Texts());
    EXPECT_TRUE(form->lb_Result->text().startsWith("Simulation finished!"));

    // The first is stopped from the progress callback at hour 3000.
    {
        StopAtHour stopping;
        stopping.hour = 3000;
        stopping.stop = [this] { Click("btn_StopSim"); };
        Tree()->SelectNode(root->Item(0));
        Click("btn_StartSim");
        EXPECT_TRUE(stopping.Boxes.empty()) << ::testing::PrintToString(stopping.Texts());
    }
    const TVariantData *stopped = FindVariantData(root->Item(0));
    ASSERT_EQ(stopped->VarData.ResultsValid, 1);
    EXPECT_EQ(stopped->VarData.ResultHours, 3000);
    const std::string mark = "stopped by user after 3000 of 8760 hours";
    const std::vector<std::string> report = Tree()->Commands().Messages().Texts();
    EXPECT_NE(std::find(report.begin(), report.end(), " Simulation-hours: 3000"), report.end());

    EXPECT_EQ(form->lb_Result->text().toStdString().rfind("Simulation " + mark + "!", 0), 0u)
        << form->lb_Result->text().toStdString();
    EXPECT_TRUE(form->lb_Demand->text().endsWith("(3000 of 8760 h)"));
    // Its element selected, the list still shows the run's report.
    Tree()->SelectNode(external->Item(0));
    EXPECT_EQ(Tree()->Commands().Messages().Texts(), report);
    EXPECT_TRUE(form->lb_Result->text().contains(QString::fromStdString(mark)));

    Tree()->Commands().OpenNodeDialog(root);
    auto *project = form->findChild<TFormProject *>("TFormProject");
    ASSERT_NE(project, nullptr);
    project->ShowCompareChart();
    auto *grid = project->findChild<QTableWidget *>("grid_Compare");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 4)->text().toStdString(), mark);
    EXPECT_EQ(grid->item(1, 4)->text(), "complete");
    auto *chart = project->findChild<QChartView *>("chart_Compare")->chart();
    QStringList categories;
    for (QAbstractAxis *axis : chart->axes(Qt::Horizontal))
        if (auto *bars = qobject_cast<QBarCategoryAxis *>(axis))
            categories = bars->categories();
    ASSERT_EQ(categories.size(), 2);
    EXPECT_TRUE(categories[0].endsWith("(stopped: 3000 of 8760 h)")) << categories[0].toStdString();
    EXPECT_EQ(categories[1], QString::fromStdString(root->Item(1)->Text()));

#if KV_HAVE_XLSXWRITER
    const QString book = dir.filePath("compare.xlsx");
    ASSERT_TRUE(project->ExportComparison(book, false));
    const QString strings = WorkbookPart(book, "xl/sharedStrings.xml");
    if (strings.isEmpty())
        GTEST_SKIP() << "no unzip to read the workbook with";
    EXPECT_TRUE(strings.contains(QString::fromStdString(mark)));
    EXPECT_TRUE(strings.contains(">complete<"));
    EXPECT_FALSE(strings.contains(">valid<"));
#endif
}

namespace {

// The default project saved with another climate file named in its variant.
QByteArray ProjectWithClimate(MainFixture &f, const QString &climate) {
    const QString file = f.dir.filePath("plain.kvd");
    f.ui.ScriptFiles({file.toStdString()});
    f.Click("btn_New");
    f.Click("btn_SaveAs");
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    const int at = text.indexOf("TRYORT");
    const int end = text.indexOf("\r\n", at);
    EXPECT_GT(at, 0);
    text.replace(at, end - at, "TRYORT    = " + climate.toUtf8());
    return text;
}

} // namespace

// A missing climate file is said once per load, with the real path, and stands in the message
// list as an error; START is refused with one box. A cut climate file gives its own message
// only.
TEST_F(MainFixture, AMissingOrCutClimateFileIsSaidOnceAndStandsInTheList) {
    RunEntryInstalled entry;
    // A start folder of the test's own, whose climate folder holds half of the shipped year.
    struct StartFolderScope {
        std::filesystem::path saved = StartFolder;
        ~StartFolderScope() { StartFolder = saved; }
    } scope;
    const std::filesystem::path shipped =
        StartFolder / "Lib" / "ClimateData" / "TRY Deutschland.try";
    StartFolder = dir.path().toStdString();
    const std::filesystem::path climateDir = StartFolder / "Lib" / "ClimateData";
    std::filesystem::create_directories(climateDir);
    const std::string cutName = "cut.try";
    {
        QFile full(QString::fromStdString(shipped.string()));
        ASSERT_TRUE(full.open(QIODevice::ReadOnly));
        QByteArray half;
        for (int i = 0; i < 4000 && !full.atEnd(); ++i)
            half += full.readLine();
        WriteFile(QString::fromStdString((climateDir / cutName).string()), half);
    }
    // A name that is there but no file is never reported as not found.
    ASSERT_EQ(::mkfifo((climateDir / "pipe.try").c_str(), 0600), 0);
    std::filesystem::create_directories(climateDir / "folder.try");
    std::filesystem::create_symlink("/dev/null", climateDir / "device.try");
    const std::string noFile = "is no regular file (device, pipe or folder): not read";
    struct Case {
        const char *name;
        std::string file;
        std::string says;
    } cases[] = {
        {"missing", "nowhere.try", "Climate file not found! Check path and filename."},
        {"cut", cutName, "More or less than 8760 data-lines in climate file"},
        {"pipe", "pipe.try", noFile},
        {"folder", "folder.try", noFile},
        {"device", "device.try", noFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = ProjectWithClimate(*this, QString::fromStdString(c.file));
        const QString file = dir.filePath(QString("%1.kvd").arg(c.name));
        WriteFile(file, text);
        ui.Clear();
        ASSERT_TRUE(form->OpenProjectFile(file)) << ::testing::PrintToString(ui.Texts());
        const std::string path = (climateDir / c.file).string();
        if (std::string(c.name) == "missing") {
            EXPECT_NE(ui.Boxes.empty() ? std::string::npos : ui.Boxes[0].Text.find(path),
                      std::string::npos);
        }
        ASSERT_EQ(ui.Boxes.size(), 1u) << ::testing::PrintToString(ui.Texts());
        EXPECT_NE(ui.Boxes[0].Title, "");
        EXPECT_NE(ui.Boxes[0].Text.find(c.says), std::string::npos) << ui.Boxes[0].Text;
        EXPECT_NE(ui.Boxes[0].Text.find(c.file), std::string::npos) << ui.Boxes[0].Text;
        EXPECT_EQ(ui.Boxes[0].Text.find('\\'), std::string::npos) << ui.Boxes[0].Text;

        kv::TreeNode *variant = Tree()->Tree().GetFirstNode()->Item(0);
        for (int i = 0; i < 2; ++i) {
            Tree()->SelectNode(variant->Item(0));
            Tree()->SelectNode(variant);
        }
        EXPECT_EQ(ui.Boxes.size(), 1u) << ::testing::PrintToString(ui.Texts());
        const kv::MessageList &list = Tree()->Commands().Messages();
        int climateErrors = 0;
        for (const std::string &t : list.Texts())
            climateErrors +=
                t.find("ERROR !") != std::string::npos && t.find(c.file) != std::string::npos;
        EXPECT_EQ(climateErrors, 1) << ::testing::PrintToString(list.Texts());
        EXPECT_EQ(list.Errors().count, CountLines(list, "ERROR !"));
        EXPECT_GE(list.Errors().count, 1);
        EXPECT_EQ(form->lb_Errors->text().toStdString(),
                  CounterText(" Errors: ", list.Errors().count));

        ui.Clear();
        Click("btn_StartSim");
        ASSERT_EQ(ui.Boxes.size(), 1u) << ::testing::PrintToString(ui.Texts());
        EXPECT_NE(ui.Boxes[0].Title, "");
        EXPECT_NE(ui.Boxes[0].Text.find(c.file), std::string::npos) << ui.Boxes[0].Text;
        if (std::string(c.name) != "missing") {
            EXPECT_EQ(ui.Boxes[0].Text.find("not found"), std::string::npos);
            EXPECT_NE(ui.Boxes[0].Text.find(c.says), std::string::npos) << ui.Boxes[0].Text;
        }
        EXPECT_EQ(FindVariantData(variant)->VarData.ResultsValid, 0);
    }
}

// A value that is no number where a number belongs loads as typed, and the message list names
// the element and the key of each such value once.
TEST_F(MainFixture, ValuesThatAreNoNumberAreNamedWithTheirElementAndKeyAtLoad) {
    // A new project with one new wall, saved.
    Click("btn_New");
    kv::TreeNode *external = Tree()->Tree().GetFirstNode()->Item(0)->Item(0)->Item(0);
    Tree()->SelectNode(external);
    Click("btn_AddNode");
    const std::string wall = external->Item(0)->Text();
    kv::TreeNode *zoneNode = Tree()->Tree().GetFirstNode()->Item(0)->Item(0);
    const std::string zone = zoneNode->Text();
    std::string gains;
    for (std::size_t i = 0; i < zoneNode->Count(); ++i)
        if (zoneNode->Item(i)->Data() && zoneNode->Item(i)->Data()->NodeType == NT_IGain)
            gains = zoneNode->Item(i)->Text();
    ASSERT_FALSE(gains.empty());
    const QString plain = dir.filePath("plain.kvd");
    ASSERT_TRUE(form->SaveProjectAs(plain));
    QFile in(plain);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    in.close();
    auto replace = [&text](const QByteArray &from, const QByteArray &to) {
        const int at = text.indexOf(from);
        ASSERT_GE(at, 0) << from.toStdString();
        const int end = text.indexOf('\n', at);
        text.replace(at, end - at, to + "\r");
    };
    replace("AREA", "AREA = abc");
    replace("LAT ", "LAT       = abc");
    replace("  H      =", "  H      = 2,7");
    // Keyword-table blocks: the zone and its internal gains.
    replace("T_INIT", "T_INIT = 19,5");
    replace("IGAIN", "IGAIN = abc");
    const QString file = dir.filePath("words.kvd");
    WriteFile(file, text);
    ASSERT_TRUE(form->OpenProjectFile(file)) << ::testing::PrintToString(ui.Texts());
    const std::vector<std::string> lines = Tree()->Commands().Messages().Texts();
    auto named = [&lines](const std::string &key, const std::string &element) {
        int n = 0;
        for (const std::string &l : lines)
            n += l.find("WARNING !") != std::string::npos &&
                 l.find(key + " is no number") != std::string::npos &&
                 l.find("<" + element + ">") != std::string::npos;
        return n;
    };
    EXPECT_EQ(named("AREA = abc", wall), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(named("LAT = abc", "Building / Variant"), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(named("H = 2,7", wall), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(named("T_INIT = 19,5", zone), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(named("IGAIN = abc", gains), 1) << ::testing::PrintToString(lines);
    // The zone refuses its spoilt value when the load recalculates it, and says so.
    EXPECT_EQ(
        CountLines(Tree()->Commands().Messages(), "WARNING !\tZone: " + zone + " not recalculated"),
        1);
    // So do the wall and the gains, each once.
    EXPECT_EQ(CountLines(Tree()->Commands().Messages(),
                         "WARNING !\tExternal Element: " + wall + " not recalculated"),
              1);
    EXPECT_EQ(CountLines(Tree()->Commands().Messages(),
                         "WARNING !\tInternal gains: " + gains + " not recalculated"),
              1);
    EXPECT_EQ(Tree()->lb_Warnung->text(), " Warnings: 8") << ::testing::PrintToString(lines);
    // Numbers and expressions pass: nothing else is named, and the blocks after a spoilt value
    // read as written.
    EXPECT_EQ(CountLines(Tree()->Commands().Messages(), "WARNING !"), 8);
    // The text is kept: saved again, it is in the file as typed.
    const QString again = dir.filePath("again.kvd");
    ASSERT_TRUE(form->SaveProjectAs(again));
    QFile saved(again);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray savedText = saved.readAll();
    EXPECT_TRUE(savedText.contains("= abc"));
}

namespace {

QByteArray KeptFileBytesOf(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The warnings of a load name the values the project was read from: a file changed on disk while
// the load asks its question (here the older version's "Refresh project ?") changes nothing of
// what is said of the project that was read.
TEST_F(MainFixture, LoadWarningsNameTheValuesTheProjectWasReadFrom) {
    Click("btn_New");
    kv::TreeNode *external = Tree()->Tree().GetFirstNode()->Item(0)->Item(0)->Item(0);
    Tree()->SelectNode(external);
    Click("btn_AddNode");
    const std::string wall = external->Item(0)->Text();
    const QString file = dir.filePath("changing.kvd");
    ASSERT_TRUE(form->SaveProjectAs(file));
    QByteArray text = KeptFileBytesOf(file);
    auto replace = [&text](const QByteArray &from, const QByteArray &to) {
        const int at = text.indexOf(from);
        ASSERT_GE(at, 0) << from.toStdString();
        const int end = text.indexOf('\n', at);
        text.replace(at, end - at, to + "\r");
    };
    replace("VERSION", "  VERSION  = 40000");
    replace("AREA", "AREA = abc");
    WriteFile(file, text);
    QByteArray mended = text;
    mended.replace("AREA = abc", "AREA = 12");
    // The question comes while the project is being read: the file is mended on disk then.
    struct MendingUi : kv::ScriptedUiPort {
        std::function<void()> onFirstBox;
        kv::MsgAnswer MessageBox(const std::string &title, const std::string &text,
                                 kv::MsgIcon icon, kv::MsgButtons buttons) override {
            if (onFirstBox)
                std::exchange(onFirstBox, nullptr)();
            return ScriptedUiPort::MessageBox(title, text, icon, buttons);
        }
    } mending;
    mending.onFirstBox = [&] { WriteFile(file, mended); };
    ASSERT_TRUE(form->OpenProjectFile(file)) << ::testing::PrintToString(mending.Texts());
    ASSERT_EQ(mending.Boxes.size(), 1u) << ::testing::PrintToString(mending.Texts());
    const kv::MessageList &list = Tree()->Commands().Messages();
    int named = 0;
    for (const std::string &l : list.Texts())
        named += l.find("AREA = abc is no number") != std::string::npos &&
                 l.find("<" + wall + ">") != std::string::npos;
    EXPECT_EQ(named, 1) << ::testing::PrintToString(list.Texts());
}

namespace {

std::string KeptFileBytes(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

} // namespace

// A save or an open that runs out of memory says so, and the open project stays with its edits;
// the file on disk stays whole. Run in a child whose address space is held a little above what it
// uses now: a child that ends (the fault) does not take the tests with it.
TEST_F(MainFixture, ASaveOrOpenThatRunsOutOfMemorySaysSoAndKeepsTheProject) {
    if (AddressSanitizer)
        GTEST_SKIP() << "the address sanitizer ends a process that runs out of memory";
    // A command given while the program is still at work waits for its turn: each step starts
    // with the program idle, so each command below acts when it is given.
    const auto idle = [] {
        for (int i = 0; i < 10000 && (kv::WorkBusy() || kv::CommandsWaiting() > 0); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        while (kv::GiveBackFreeHeapPiece()) {
        }
    };
    Click("btn_New");
    idle();
    const QString file = dir.filePath("kept.kvd");
    ui.ScriptFiles({file.toStdString()});
    Click("btn_SaveAs");
    idle();
    const std::string saved = KeptFileBytes(file);
    ASSERT_FALSE(saved.empty()) << "the project was not saved before the test";
    // An edit that makes the project's text far larger than the room the child has left. The
    // heap's free memory stays mapped and is reused without a new mapping, so after other tests
    // in this process it counts as room too: the text outgrows it.
    kv::TreeNode *root = Tree()->Tree().GetFirstNode();
    const std::size_t remark = (std::size_t{48} << 20) + 2 * kv::FreeHeapBytes();
    static_cast<TProjectData *>(NodeElement(root))->Remarks.assign(1, std::string(remark, 'r'));
    Tree()->Commands().SetModified(true);
    const std::vector<std::string> texts = TreeTexts();
    TFElementeTree *before = Tree();
    // A project file larger than that room (sparse: no disk space taken), the heap's free memory
    // included: after other tests in this process a file of 512 MB may fit in it, and its open
    // then fails for what the file holds instead. At most the largest file an open reads.
    const QString huge = dir.filePath("huge.kvd");
    WriteFile(huge, "BEGIN PROJECT\r\n");
    std::filesystem::resize_file(
        huge.toStdString(),
        std::clamp<std::uintmax_t>((std::uintmax_t{64} << 20) + kv::FreeHeapBytes(),
                                   std::uintmax_t{512} << 20, std::uintmax_t{1024} << 20));

    idle();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        rlimit room{};
        ::getrlimit(RLIMIT_AS, &room);
        room.rlim_cur = std::min(room.rlim_max, MappedBytes() + (16u << 20));
        ::setrlimit(RLIMIT_AS, &room);
        int failed = 0;
        // An exception out of a command would leave Qt's event loop and end the program.
        try {
            ui.Clear();
            Click("btn_Save");
            if (ui.Texts() !=
                std::vector<std::string>{"Can not save project file: \r\n\n" + file.toStdString() +
                                         "\r\n\nThere is not enough memory."})
                failed |= 1;
            ui.Clear();
            ui.Script({kv::MsgAnswer::No}); // "Save Project ?"
            if (form->OpenProject(huge) ||
                ui.Texts() != std::vector<std::string>{"Save Project ?",
                                                       "Can not open chossen file: \r\n\n" +
                                                           huge.toStdString() +
                                                           "\r\n\nThere is not enough memory."})
                failed |= 2;
            if (Tree() != before || TreeTexts() != texts || !Tree()->Commands().Modified() ||
                !form->btn_Save->isVisible())
                failed |= 4;
        } catch (...) {
            failed |= 8;
        }
        ::_exit(failed);
    }
    int failed = 0;
    ASSERT_NO_FATAL_FAILURE(WaitForChild(pid, failed));
    EXPECT_EQ(failed & 1, 0) << "the failed save did not say it ran out of memory";
    EXPECT_EQ(failed & 2, 0) << "the failed open did not say it ran out of memory";
    EXPECT_EQ(failed & 4, 0) << "the open project or its edits were not kept";
    EXPECT_EQ(failed & 8, 0) << "an exception left the command: the program would have ended";
    EXPECT_TRUE(KeptFileBytes(file) == saved);
}

namespace {

// The run's progress drawn by the main window's gauge, the events let through, as main() sets it.
// Each unit of the run takes 10 ms on the work's clock.
struct GaugeUi : kv::ScriptedUiPort {
    TMainForm *form = nullptr;
    worktime::ClockInstalled clock;
    int units = 0;
    void processEvents() override { QCoreApplication::processEvents(); }
    void ShowRunProgress(int done, int total) override { Unit(done, total); }
    void ShowWorkProgress(int done, int total) override { Unit(done, total); }
    void Unit(int done, int total) {
        clock.Advance(std::chrono::milliseconds(10));
        units += done > 0;
        form->ShowRunProgress(done, total);
    }
};

// Counts the gauge's paints, and the values it showed part by part.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// The gauge is drawn with the window's next paint and at a steady rate, neither at once for every
// unit of the run nor seldomer: a year of hours (and every other part's units) paints it a few
// times for each part and once more for each 50 ms the run takes. It ends hidden.
TEST_F(MainFixture, TheGaugeIsDrawnAtABoundedRateThroughARun) {
    RunEntryInstalled entry;
    ASSERT_TRUE(form->OpenProjectFile(QString(KV_SOURCE_DIR) + "/Templates/template1.kvd"));
    Tree()->SelectNode(Tree()->Tree().GetFirstNode()->Item(0));
    GaugeUi gauge;
    gauge.form = form.get();
    PaintCounter counter;
    form->gauge_Progress->installEventFilter(&counter);
    Click("btn_StartSim");
    form->gauge_Progress->removeEventFilter(&counter);
    EXPECT_EQ(FindVariantData(Tree()->Tree().GetFirstNode()->Item(0))->VarData.ResultsValid, 1);
    EXPECT_TRUE(gauge.Boxes.empty());
    // Seven parts, each drawn at its first and last unit, and between them every 50 ms: every
    // fifth unit. The events are let through every 40 ms of work, so each drawing is painted
    // before the next is made: no more paints than drawings, and no fewer than one for every
    // fifth unit of each part.
    EXPECT_GE(gauge.units, 8760);
    EXPECT_LE(counter.paints, 2 * 7 + gauge.units / 5 + 2) << gauge.units << " units";
    EXPECT_GE(counter.paints, gauge.units / 5 - 7) << gauge.units << " units";
    // Hidden once START has returned to the event loop, which lays the tool bar out again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->gauge_Progress->isVisible());
}
