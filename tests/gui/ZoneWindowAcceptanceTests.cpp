// The zone window's promises to the rest of the program, driven offscreen through its controls
// on the box project: a save or a run asks about its edits, a run stores what its pass evaluated,
// a text that is no number changes no figure, a schedule table is checked before it is copied,
// and help opens the manual at the page of what is shown.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <QXYSeries>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>

#include "ChartDrag.h"
#include "MainTestFixture.h"
#include "core/engine/Report.h"
#include "core/platform/RunState.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/run/RunVariant.h"
#include "core/variant/VariantElement.h"
#include "core/variant/VariantRecord.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEvaluation.h"
#include "core/zone/ZoneFormRules.h"
#include "core/zone/ZoneHourlyTable.h"
#include "core/zone/ZoneRecord.h"
#include "gui/ChartAxes.h"
#include "gui/ChartMarkers.h"
#include "gui/DocumentViewer.h"
#include "gui/schedule/ScheduleGrid.h"
#include "gui/zone/ZoneForm.h"

using kv::MsgAnswer;
using maintest::MainFixture;

namespace {

struct ZoneWindowPromises : MainFixture {
    void SetUp() override {
        MainFixture::SetUp();
        RegisterZoneForm();
        ScheduleCopyBuffer.Clear();
        ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
    }
    void TearDown() override {
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        kv::RegisterEditorFactory("TForm_Zone", {});
        MainFixture::TearDown();
    }
    kv::TreeNode *VariantNode() { return Tree()->Tree().GetFirstNode()->Item(0); }
    kv::TreeNode *ZoneNode() { return VariantNode()->Item(0); }
    TData_Zone &Zone() { return *AsZone(NodeElement(ZoneNode())); }
    TForm_Zone *Open() {
        Tree()->Commands().OpenNodeDialog(ZoneNode());
        auto *f = dynamic_cast<TForm_Zone *>(dynamic_cast<TEditorBase *>(Zone().Editor));
        EXPECT_NE(f, nullptr);
        ui.Clear();
        return f;
    }
    // A period (months and days from 0, as the variant's lists hold them) at a choice of the
    // time step list through the run target.
    void RunPeriod(int startMonth, int startDay, int stopMonth, int stopDay, int step) {
        kv::InstallRunEntry();
        TVariantData &v = *FindVariantData(VariantNode());
        v.STARTD = startDay;
        v.STARTM = startMonth;
        v.STOPD = stopDay;
        v.STOPM = stopMonth;
        v.TSTEP = step;
        CallRunVariantSimulation(VariantNode(), true);
        Flush();
    }
    // One January day at 4 steps per hour.
    void RunOneDay() { RunPeriod(0, 0, 0, 1, 2); }
    static void Flush() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QString ReadAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

TEST_F(ZoneWindowPromises, SavingTheProjectAsksForTheWindowsEditsAndTakesThemOver) {
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    auto *tinit = C<QLineEdit>(w, "edit_Tinit");
    tinit->setText("17.5");
    ASSERT_TRUE(OkShown(w));
    const QString file = dir.filePath("saved.kvd");
    // Cancel: nothing written, the typed text stays in the window.
    ui.Script({MsgAnswer::Cancel});
    EXPECT_FALSE(form->SaveProjectAs(file));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Accept changed data into Project ?"), std::string::npos)
        << ui.Boxes[0].Text;
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(tinit->text(), "17.5");
    EXPECT_NE(Zone().T_INIT, "17.5");
    // Yes: the zone takes the edit over before the file is written, and the file holds it.
    ui.Clear();
    ui.Script({MsgAnswer::Yes});
    ASSERT_TRUE(form->SaveProjectAs(file));
    EXPECT_EQ(Zone().T_INIT, "17.5");
    EXPECT_FALSE(OkShown(w));
    EXPECT_TRUE(ReadAll(file).contains("T_INIT = 17.5"));
}

TEST_F(ZoneWindowPromises, ARunAsksAboutTheWindowsEditsAndNoRunsNothing) {
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    C<QLineEdit>(w, "edit_Tinit")->setText("17.5");
    ASSERT_TRUE(OkShown(w));
    ui.Script({MsgAnswer::No});
    RunOneDay();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, std::string(kv::TextFormsNotAccepted));
    EXPECT_EQ(FindVariantData(VariantNode())->VarData.ResultsValid, 0);
    EXPECT_FALSE(kv::RunBusy());
    EXPECT_FALSE(C<QLabel>(w, "lb_NoValidData")->isHidden());
    EXPECT_EQ(C<QLineEdit>(w, "edit_Tinit")->text(), "17.5");
}

// The evaluated volume and area are the zone's expressions' own: a run with the window open
// stores nothing into the zone (its results stay those of its inputs), an OK stores those of the
// expressions the user typed.
TEST_F(ZoneWindowPromises, ARunLeavesTheVolumeAndAreaTextsAndOkStoresTheEvaluatedOnes) {
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    Tree()->Commands().SetModified(false);
    RunOneDay();
    ASSERT_EQ(FindVariantData(VariantNode())->VarData.ResultsValid, 1);
    EXPECT_FALSE(kv::RunBusy());
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(Zone().VZ_data, "50");
    EXPECT_EQ(Zone().AN_data, "20");
    EXPECT_FALSE(OkShown(w));
    EXPECT_FALSE(Tree()->Tree().Modified());
    C<QLineEdit>(w, "edit_Name")->setText("Box renamed");
    C<QPushButton>(w, "btnUebernehmen")->click();
    Flush();
    // Expressions the user left as they were keep their stored numbers.
    EXPECT_EQ(Zone().VZ_data, "50");
    EXPECT_EQ(Zone().AN_data, "20");
    C<QLineEdit>(w, "edit_Vz")->setText("2*25");
    C<QLineEdit>(w, "edit_ANz")->setText("2*10");
    C<QPushButton>(w, "btnUebernehmen")->click();
    Flush();
    const QString vz = QString::number(static_cast<double>(Zone().ZoneData.VZ), 'f', 2);
    const QString an = QString::number(static_cast<double>(Zone().ZoneData.AN), 'f', 2);
    EXPECT_EQ(QString::fromStdString(Zone().VZ_data), vz);
    EXPECT_EQ(QString::fromStdString(Zone().AN_data), an);
    EXPECT_EQ(QString::fromStdString(w->WorkingCopy().VZ_data), vz);
}

TEST_F(ZoneWindowPromises, AReferenceThatIsNoNumberDrawsTheZonesReference) {
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    RunOneDay();
    // Outside the regions A to C the reference temperature is the user's.
    FindVariantData(VariantNode())->VarData.ClimateRegion = 5;
    Zone().ZoneData.ZONE_TYPE = 1;
    C<QComboBox>(w, "combo_ZoneType")->setCurrentIndex(1);
    w->PageControl1->setCurrentIndex(3);
    ui.Clear();
    C<QPushButton>(w, "bt_Result5")->click();
    ASSERT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    auto *reference =
        qobject_cast<QXYSeries *>(C<QChartView>(w, "chart_DIN4108")->chart()->series().at(1));
    ASSERT_NE(reference, nullptr);
    auto *refEdit = C<QLineEdit>(w, "edit_ClimateRefValue");
    ASSERT_TRUE(refEdit->isEnabled());
    refEdit->setText("23");
    ASSERT_GT(reference->count(), 0);
    EXPECT_DOUBLE_EQ(reference->at(0).y(), 23.0);
    // "-", as while a negative number is typed: the zone's stored reference is drawn.
    refEdit->setText("-");
    ASSERT_GT(reference->count(), 0);
    EXPECT_DOUBLE_EQ(reference->at(0).y(), static_cast<double>(Zone().ZoneData.CLIMATE_T));
    EXPECT_TRUE(OkShown(w));
}

TEST_F(ZoneWindowPromises, AComfortTemperatureThatIsNoNumberKeepsTheZonesValue) {
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    Zone().ZoneData.CHK_TC = 1;
    auto *opTemp = C<QLabel>(w, "lb_opTemp");
    w->RefreshZoneWindow();
    const QString shown = opTemp->text();
    ASSERT_FALSE(shown.isEmpty());
    for (const char *field : {"edit_ZT", "edit_RT"}) {
        auto *e = C<QLineEdit>(w, field);
        const QString before = e->text();
        e->setText("-");
        w->RefreshZoneWindow();
        EXPECT_EQ(opTemp->text(), shown) << field;
        e->setText(before);
    }
}

// The carpet's limits: a text that is no number leaves the other limit as typed.
TEST_F(ZoneWindowPromises, ACarpetLimitThatIsNoNumberKeepsTheOtherLimit) {
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    RunOneDay();
    C<QPushButton>(w, "bt_Result4")->click();
    auto *img = C<QLabel>(w, "imgPlott");
    auto *lo = C<QLineEdit>(w, "edit_min");
    auto *hi = C<QLineEdit>(w, "edit_max");
    lo->setText("19");
    hi->setText("26");
    const QImage drawn = img->pixmap().toImage();
    for (const char *typed : {"-", "", "."}) {
        lo->setText(typed);
        EXPECT_EQ(hi->text(), "26") << typed;
        EXPECT_EQ(img->pixmap().toImage(), drawn) << typed;
    }
}

// Lines of the heating schedule, week by week.
std::vector<TScheduleLine> WeekLines(int count) {
    std::vector<TScheduleLine> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back({"1", "24", "1", "7", std::to_string(i % 53 + 1),
                         std::to_string(i % 53 + 1), std::to_string(15 + i % 10) + ".0", "", ""});
    return lines;
}

TEST_F(ZoneWindowPromises, CopyTableKeepsFiftyLinesForTheCoolingGrid) {
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    C<QCheckBox>(w, "chk_HL")->setChecked(true);
    C<QCheckBox>(w, "chk_TTH")->setChecked(false);
    C<QCheckBox>(w, "chk_CL")->setChecked(true);
    C<QCheckBox>(w, "chk_TTC")->setChecked(false);
    // Sixty lines: the buffer keeps fifty and says so; the cooling grid gets those fifty.
    w->grid_TTH->SetLines(WeekLines(60));
    ui.Clear();
    w->findChild<QAction *>("CopyTableToClipboardH")->trigger();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("50"), std::string::npos) << ui.Boxes[0].Text;
    EXPECT_EQ(ScheduleCopyBuffer.LineCount(), 50);
    w->findChild<QAction *>("InsertTableC")->trigger();
    ASSERT_EQ(w->grid_TTC->LineCount(), 50);
    EXPECT_EQ(w->grid_TTC->Lines()[49].Value1, "24");
}

TEST_F(ZoneWindowPromises, CopyTableWithALineThatIsNoNumberWritesNothing) {
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    C<QCheckBox>(w, "chk_HL")->setChecked(true);
    C<QCheckBox>(w, "chk_TTH")->setChecked(false);
    w->grid_TTH->SetLines(WeekLines(2));
    w->findChild<QAction *>("CopyTableToClipboardH")->trigger();
    ASSERT_EQ(ScheduleCopyBuffer.LineCount(), 2);
    std::vector<TScheduleLine> lines = WeekLines(3);
    lines[2].Value1 = "2x";
    w->grid_TTH->SetLines(lines);
    QGuiApplication::clipboard()->setText("before");
    ui.Clear();
    w->findChild<QAction *>("CopyTableToClipboardH")->trigger();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("'2x'"), std::string::npos) << ui.Boxes[0].Text;
    EXPECT_EQ(ScheduleCopyBuffer.LineCount(), 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

TEST_F(ZoneWindowPromises, HelpOpensTheManualAtThePageOfWhatIsShown) {
    // A stand-in viewer, the only one on the path, writes its arguments one a line.
    QTemporaryDir start;
    ASSERT_TRUE(QDir().mkpath(start.filePath("Help")));
    const QString manual = start.filePath("Help/Manual.pdf");
    WriteFile(manual, "%PDF-1.4\n");
    QTemporaryDir bin;
    const QString args = bin.filePath("args.txt");
    maintest::MakeFakeViewer(bin.path(), "okular", args, false);
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    RunOneDay();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8());
    const std::filesystem::path oldStart = StartFolder;
    StartFolder = start.path().toStdString();
    auto argumentsFor = [&](int page, const char *view) {
        QFile::remove(args);
        w->PageControl1->setCurrentIndex(page);
        if (view)
            C<QPushButton>(w, view)->click();
        C<QPushButton>(w, "btn_Help")->click();
        return maintest::ViewerArguments(args);
    };
    const struct {
        int Page;
        const char *View;
        const char *HelpPage;
    } cases[] = {{0, nullptr, "32"},
                 {1, nullptr, "34"},
                 {2, nullptr, "36"},
                 {3, "bt_Result1", "37"},
                 {3, "bt_Result3", "38"}};
    for (const auto &k : cases)
        EXPECT_EQ(argumentsFor(k.Page, k.View), QStringList({"--page", k.HelpPage, manual}))
            << k.Page << " " << (k.View ? k.View : "");
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    CloseDocumentViewer();
    // Without the manual the note names the file.
    QFile::remove(manual);
    C<QPushButton>(w, "btn_Help")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("File <Manual.pdf> not found !"), std::string::npos);
    StartFolder = oldStart;
    qputenv("PATH", path);
}

// The toolbar's START with the zone window open and nothing changed in it: the window, opened
// without results, shows the run. No chart of the window lays an axis out for the year at the
// tick step of the range it had (an axis label for every step, a freeze of many seconds).
TEST_F(ZoneWindowPromises, AStartWithTheWindowOpenShowsTheNewRun) {
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    Flush();
    auto *table = w->findChild<QTableView *>("transGrid");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->model()->rowCount(), 0);
    // The labels each chart holds whenever one of its axes takes a new range.
    int mostLabels = 0;
    for (QChartView *v : w->findChildren<QChartView *>())
        for (QAbstractAxis *a : v->chart()->axes())
            if (auto *axis = qobject_cast<QValueAxis *>(a))
                QObject::connect(axis, &QValueAxis::rangeChanged, w, [v, &mostLabels] {
                    int labels = 0;
                    for (QGraphicsItem *item : v->scene()->items())
                        labels += item->type() == QGraphicsTextItem::Type;
                    mostLabels = std::max(mostLabels, labels);
                });
    kv::InstallRunEntry();
    kv::SetRunEntryHook([](kv::TreeNode *node, bool run) { CallRunVariantSimulation(node, run); });
    Tree()->SelectNode(VariantNode());
    Click("btn_StartSim");
    kv::SetRunEntryHook({});
    Flush();
    const S_Variant_Data &run = FindVariantData(VariantNode())->VarData;
    ASSERT_EQ(run.ResultsValid, 1) << ::testing::PrintToString(ui.Texts());
    EXPECT_EQ(table->model()->rowCount(), 2 + run.StepsPerHour * (run.HourCounter - 1) + 1);
    EXPECT_GT(mostLabels, 0);
    EXPECT_LT(mostLabels, 200);
}

// The frequency chart counts operating hours only. An office whose gains line is not marked as
// working time has none, and the chart says so where its figures stand; marked, it has its hours
// inside the period run (two days of 11 hours), the run's own settings, not the last refresh's.
// The view takes hourly steps; its axis buttons move the temperatures by a tick step, and the
// middle one gives the axis back to the curves.
TEST_F(ZoneWindowPromises, AFrequencyChartWithoutOperatingHoursSaysWhy) {
    const QString office = QString(KV_SOURCE_DIR) + "/Templates/template2.kvd";
    QFile f(office);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    ASSERT_TRUE(text.contains("*  working hours"));
    // Both are copies: the window may ask to save a project before the next opens.
    const QString marked = dir.filePath("marked.kvd"), unmarked = dir.filePath("unmarked.kvd");
    WriteFile(marked, text);
    WriteFile(unmarked, text.replace("*  working hours", "working hours"));
    for (const auto &[file, hours, label] :
         {std::tuple{unmarked, "0",
                     "Operating hours must be defined in the form <Internal Gains> !!!"},
          std::tuple{marked, "22", "use slider  >"}}) {
        ASSERT_TRUE(form->OpenProjectFile(file));
        RunPeriod(0, 0, 0, 1, 0);
        TForm_Zone *w = Open();
        ASSERT_NE(w, nullptr);
        Flush();
        w->PageControl1->setCurrentIndex(3);
        ui.Clear();
        C<QPushButton>(w, "bt_Result7")->click();
        Flush();
        ASSERT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
        EXPECT_EQ(C<QLabel>(w, "lb_TotNutzStd1")->text(), hours);
        EXPECT_EQ(C<QLabel>(w, "lb_UeberTop")->text(), label);
    }
    TForm_Zone *w = Open();
    auto *tstd = qobject_cast<QValueAxis *>(
        C<QChartView>(w, "chartTStd")->chart()->axes(Qt::Vertical).first());
    const double top = tstd->max(), step = kvgui::TickStep(tstd);
    C<QPushButton>(w, "UpDownT1Up")->click();
    EXPECT_NEAR(tstd->max(), top + step, 1e-9);
    C<QPushButton>(w, "UpDownT")->click();
    EXPECT_NEAR(tstd->max(), top, 1e-9);
}

// The curves are sorted over the operating steps the zone has: once its operating hours are no
// longer defined (or defined again) over the same results, the view shown again sorts anew.
TEST_F(ZoneWindowPromises, TheDurationCurvesFollowTheZonesOperatingHours) {
    const QString office = dir.filePath("office.kvd");
    ASSERT_TRUE(QFile::copy(QString(KV_SOURCE_DIR) + "/Templates/template2.kvd", office));
    ASSERT_TRUE(form->OpenProjectFile(office));
    RunPeriod(0, 0, 0, 1, 0);
    ASSERT_EQ(Zone().ZoneData.UsageMark, 1);
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    w->PageControl1->setCurrentIndex(3);
    auto *curves = C<QPushButton>(w, "bt_Result7");
    auto *tz = qobject_cast<QXYSeries *>(C<QChartView>(w, "chartTStd")->chart()->series()[0]);
    auto *note = C<QLabel>(w, "lb_UeberTop");
    curves->click();
    Flush();
    const int operating = static_cast<int>(kvgui::DrawnPoints(tz).size());
    ASSERT_GT(operating, 0);
    // The comfort view reads the zone again over the same results; the curves come back after.
    for (int mark : {0, 1}) {
        Zone().ZoneData.UsageMark = mark;
        C<QPushButton>(w, "bt_Result6")->click();
        curves->click();
        Flush();
        EXPECT_EQ(kvgui::DrawnPoints(tz).size(), mark ? operating : 0) << mark;
        EXPECT_EQ(note->text().startsWith("Operating hours must be defined"), mark == 0) << mark;
    }
}

// Every chart that holds items of ours (the markers, the broken lines, the cursor's times) is
// handled as a user handles it: a zoom, a picture of the window, a press, a run while it is shown
// and the window closed, before any run and after. The zone has no type of its own; the window's
// choice opens the overheating view. Built with the sanitizers, an item freed while its chart
// still holds it fails here.
TEST_F(ZoneWindowPromises, EveryEvaluationChartTakesZoomPicturePressStartAndClose) {
    ASSERT_EQ(Zone().ZoneData.ZONE_TYPE, 0);
    ui.DefaultAnswer = MsgAnswer::Yes; // a run goes on over the window's choice of type
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    w->resize(1000, 760);
    w->show();
    w->PageControl1->setCurrentIndex(3);
    C<QComboBox>(w, "combo_ZoneType")->setCurrentIndex(1);
    auto start = [&] {
        kv::InstallRunEntry();
        kv::SetRunEntryHook(
            [](kv::TreeNode *node, bool run) { CallRunVariantSimulation(node, run); });
        Tree()->SelectNode(VariantNode());
        Click("btn_StartSim");
        kv::SetRunEntryHook({});
        Flush();
    };
    const struct {
        const char *Button;
        int ComfortModel; // the comfort view's choice; -1 none
        const char *Chart;
    } charts[] = {{"bt_Result5", -1, "chart_DIN4108"},
                  {"bt_Result6", 0, "chart_DIN16798a"},
                  {"bt_Result6", 1, "chart_DIN16798"}};
    auto handle = [&](bool withRun) {
        for (const auto &c : charts) {
            SCOPED_TRACE(c.Chart);
            ASSERT_TRUE(C<QPushButton>(w, c.Button)->isEnabled());
            C<QPushButton>(w, c.Button)->click();
            if (c.ComfortModel >= 0)
                C<QComboBox>(w, "combo_DINRLT")->setCurrentIndex(c.ComfortModel);
            Flush();
            auto *view = C<QChartView>(w, c.Chart);
            ASSERT_TRUE(view->isVisible());
            // The markers of the steps evaluated: none before a run.
            std::size_t markers = 0;
            for (QAbstractSeries *a : view->chart()->series())
                if (auto *scatter = qobject_cast<QScatterSeries *>(a))
                    markers += kvgui::DrawnPoints(scatter).size();
            EXPECT_EQ(markers > 0, withRun);
            DragOver(view, {0.3, 0.2}, {0.6, 0.8});
            Flush();
            EXPECT_FALSE(w->grab().isNull());
            ClickOver(view, {0.5, 0.5});
            Flush();
            if (withRun) {
                start();
                ClickOver(view, {0.4, 0.6});
                EXPECT_FALSE(w->grab().isNull());
                DragOver(view, {0.6, 0.8}, {0.3, 0.2});
                Flush();
            }
        }
    };
    handle(false); // empty
    start();
    ASSERT_EQ(FindVariantData(VariantNode())->VarData.ResultsValid, 1)
        << ::testing::PrintToString(ui.Texts());
    handle(true); // full, and each shown while a run fills it again
    ui.Script({MsgAnswer::No});
    w->SubWindow()->close();
    Flush();
    EXPECT_EQ(Zone().Editor, nullptr);
}

// A month of the office at 60 steps an hour: the overheating and the comfort charts draw a marker
// an hour (and the extremes of all), and the overheating chart's highest point is the highest
// operative temperature of the operating steps. Each chart is drawn when its view is shown.
TEST_F(ZoneWindowPromises, AMonthAtSixtyStepsDrawsAMarkerAnHourWithTheExtremes) {
    const QString office = dir.filePath("office.kvd");
    ASSERT_TRUE(QFile::copy(QString(KV_SOURCE_DIR) + "/Templates/template2.kvd", office));
    ASSERT_TRUE(form->OpenProjectFile(office));
    RunPeriod(6, 0, 6, 30, 4); // July at 60 steps an hour
    ASSERT_EQ(FindVariantData(VariantNode())->VarData.StepsPerHour, 60);
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    Flush();
    const int operating = C<QLabel>(w, "lb_TotNutzStd1")->text().toInt();
    ASSERT_GT(operating, 200); // the operating hours of July
    // The markers of the series that split a chart's steps between them.
    auto markers = [&](const char *chart, std::initializer_list<int> series, double *highest) {
        int count = 0;
        for (int s : series) {
            const QList<QPointF> points = kvgui::DrawnPoints(
                qobject_cast<QXYSeries *>(C<QChartView>(w, chart)->chart()->series()[s]));
            count += static_cast<int>(points.size());
            for (const QPointF &p : points)
                *highest = std::max(*highest, p.y());
        }
        return count;
    };
    // Nothing is drawn for a view not shown yet.
    double none = -1e9;
    EXPECT_EQ(markers("chart_DIN4108", {0, 3}, &none), 0);
    EXPECT_EQ(markers("chart_DIN16798", {0, 7}, &none), 0);
    // The overheating view takes a zone type.
    w->PageControl1->setCurrentIndex(3);
    C<QComboBox>(w, "combo_ZoneType")->setCurrentIndex(2);
    ui.Clear();
    C<QPushButton>(w, "bt_Result6")->click();
    Flush();
    C<QPushButton>(w, "bt_Result5")->click();
    Flush();
    ASSERT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    // Each series ends an hour of its own and adds the extremes of its steps.
    double highest = -1e9, comfortHighest = -1e9;
    markers("chart_DIN4108", {0, 3}, &highest);
    EXPECT_NEAR(markers("chart_DIN16798", {0, 7}, &comfortHighest), operating, 6);
    const S_Data_Zone &d = Zone().ZoneData;
    const S_Variant_Data &v = FindVariantData(VariantNode())->VarData;
    const ZoneHourlyTable table(ZoneHourlyInputOf(d, v));
    const std::vector<ZoneWalkRow> rows = WalkZoneResults(table.WalkInput());
    // The highest operating step.
    Real operatingTop = -1e9;
    for (const ZoneWalkRow &r : rows)
        if (r.HasFlows && r.WT == 1)
            operatingTop = std::max(operatingTop, r.Top);
    EXPECT_EQ(highest, static_cast<double>(operatingTop));
    // The overheating chart splits an hour's operating steps between within the limit (orange)
    // and over it (rose): every hour with a step of a colour keeps a marker of that colour, at
    // every limit, as the evaluation counts the steps.
    const Real tref = OverTempReference(v.ClimateRegion, d.CLIMATE_T);
    // The hour a step at x (days) ends in.
    auto hours = [](const std::vector<std::pair<double, double>> &points) {
        std::set<long> h;
        for (const auto &[x, y] : points)
            h.insert(std::lround(std::ceil(x * 24 - 1e-6)));
        return h;
    };
    // The last limit is typed while the comfort view is shown: the overheating chart is drawn
    // for it when its view comes back.
    for (int limit : {20, 5, 0}) {
        if (limit == 0)
            C<QPushButton>(w, "bt_Result6")->click();
        C<QLineEdit>(w, "edit_maxOTH")->setText(QString::number(limit));
        Flush();
        if (limit == 0)
            C<QPushButton>(w, "bt_Result5")->click();
        const OverTempChart oc =
            OverTempChartOf(rows, 60, v.StartHour, d.UsageMark == 1, d.ZONE_TYPE, tref, limit);
        ASSERT_FALSE(oc.TopRose.empty()) << limit;
        for (const auto &[series, steps] :
             {std::pair{0, &oc.TopOrange}, std::pair{3, &oc.TopRose}}) {
            const QList<QPointF> drawn = kvgui::DrawnPoints(qobject_cast<QXYSeries *>(
                C<QChartView>(w, "chart_DIN4108")->chart()->series()[series]));
            std::vector<std::pair<double, double>> asPairs;
            for (const QPointF &p : drawn)
                asPairs.emplace_back(p.x(), p.y());
            EXPECT_EQ(hours(asPairs), hours(*steps)) << "limit " << limit << ", series " << series;
        }
    }
    // A mouse zoom into a few days draws every operating step of the range, as the hourly chart
    // does, not the markers of the whole month.
    auto *view = C<QChartView>(w, "chart_DIN4108");
    QValueAxis *x = AxisOf(view, Qt::AlignBottom), *y = AxisOf(view, Qt::AlignLeft);
    ASSERT_TRUE(x && y);
    DragOver(view, {0.4, 0.01}, {0.5, 0.99});
    Flush();
    ASSERT_LT(x->max() - x->min(), 10);
    const OverTempChart oc =
        OverTempChartOf(rows, 60, v.StartHour, d.UsageMark == 1, d.ZONE_TYPE, tref, 0);
    std::size_t inRange = 0;
    for (const auto *steps : {&oc.TopOrange, &oc.TopRose})
        for (const auto &[px, py] : *steps)
            inRange += px >= x->min() && px <= x->max() && py >= y->min() && py <= y->max();
    ASSERT_GT(inRange, 120u); // more than a marker an hour
    std::size_t drawn = 0;
    for (int series : {0, 3})
        for (const QPointF &p :
             kvgui::DrawnPoints(qobject_cast<QXYSeries *>(view->chart()->series()[series])))
            drawn += p.x() >= x->min() && p.x() <= x->max();
    EXPECT_EQ(drawn, inRange);
}

// July of the office at 60 steps an hour: the degree-hour lines share the operating steps between
// them (within the limit, over it), and neither holds a cool step outside operating time. Each
// line is broken where it holds no value: in its points and in the picture, over the month and
// zoomed into a few days.
TEST_F(ZoneWindowPromises, TheDegreeHourLinesBreakWhereTheyHoldNoValue) {
    const QString office = dir.filePath("office.kvd");
    ASSERT_TRUE(QFile::copy(QString(KV_SOURCE_DIR) + "/Templates/template2.kvd", office));
    ASSERT_TRUE(form->OpenProjectFile(office));
    RunPeriod(6, 0, 6, 30, 4);
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    w->resize(1000, 760);
    w->show();
    w->PageControl1->setCurrentIndex(3);
    C<QComboBox>(w, "combo_ZoneType")->setCurrentIndex(2);
    // A limit the month's degree hours use up half way.
    C<QLineEdit>(w, "edit_maxOTH")->setText("20");
    C<QPushButton>(w, "bt_Result5")->click();
    Flush();
    auto *view = C<QChartView>(w, "chart_DIN4108");
    QChart *chart = view->chart();
    auto *green = qobject_cast<QXYSeries *>(chart->series()[2]);
    auto *red = qobject_cast<QXYSeries *>(chart->series()[4]);
    ASSERT_EQ(green->name(), "OTH");
    ASSERT_EQ(red->name(), "OTH > limit");
    const double step = 1.0 / (24 * 60);
    auto check = [&](bool whole) {
        const QList<QPointF> g = kvgui::DrawnPoints(green), r = kvgui::DrawnPoints(red);
        ASSERT_FALSE(g.isEmpty());
        ASSERT_FALSE(r.isEmpty());
        // No piece of a line runs across a value of the other; drawn whole, a piece joins
        // neighbouring steps only.
        for (const auto &[line, other] : {std::pair{&g, &r}, std::pair{&r, &g}})
            for (qsizetype k = 1; k < line->size(); ++k) {
                const QPointF a = (*line)[k - 1], b = (*line)[k];
                if (std::isnan(a.y()) || std::isnan(b.y()))
                    continue;
                if (whole) {
                    EXPECT_LT(b.x() - a.x(), 1.5 * step) << a.x() << " .. " << b.x();
                }
                for (const QPointF &o : *other)
                    if (!std::isnan(o.y()) && o.x() > a.x() && o.x() < b.x()) {
                        ADD_FAILURE() << "a line across the other's value at " << o.x();
                        break;
                    }
            }
        // The picture: nothing green in the middle of the widest break of the green line.
        double gapFrom = 0, gapTo = 0;
        for (qsizetype k = 1; k + 1 < g.size(); ++k)
            if (std::isnan(g[k].y()) && g[k + 1].x() - g[k - 1].x() > gapTo - gapFrom)
                gapFrom = g[k - 1].x(), gapTo = g[k + 1].x();
        ASSERT_GT(gapTo, gapFrom);
        const QImage shown = view->viewport()->grab().toImage();
        const QRect plot = view->mapFromScene(chart->mapToScene(chart->plotArea())).boundingRect();
        auto greenIn = [&](int x0, int x1) {
            int n = 0;
            for (int x = std::max(x0, plot.left()); x <= std::min(x1, plot.right()); ++x)
                for (int y = plot.top(); y <= plot.bottom(); ++y) {
                    const QColor c = shown.pixelColor(x, y);
                    n += c.green() > 100 && c.green() > c.red() + 40 && c.green() > c.blue() + 40;
                }
            return n;
        };
        const int middle = view->mapFromScene(chart->mapToScene(chart->mapToPosition(
                                                  QPointF((gapFrom + gapTo) / 2, 0), green)))
                               .x();
        EXPECT_GT(greenIn(plot.left(), plot.right()), 0);
        EXPECT_EQ(greenIn(middle, middle), 0) << "at " << (gapFrom + gapTo) / 2;
    };
    // At the window's smallest size and maximised, each picture kept for a look by eye.
    for (QSize size : {QSize(716, 528), QSize(1920, 1080)}) {
        w->SubWindow()->resize(size);
        Flush();
        SCOPED_TRACE(size.width());
        check(false);
        ASSERT_FALSE(HasFatalFailure());
        w->grab().save(QDir::temp().filePath(QString("din4108-breaks-%1.png").arg(size.width())));
    }
    // A zoom round the first days of the red line.
    const QList<QPointF> r = kvgui::DrawnPoints(red);
    QValueAxis *x = AxisOf(view, Qt::AlignBottom);
    const double from = (r.front().x() - x->min()) / (x->max() - x->min());
    DragOver(view, {std::max(0.0, from - 0.05), 0.01}, {std::min(1.0, from + 0.1), 0.99});
    Flush();
    ASSERT_LT(x->max() - x->min(), 10);
    check(true);
}

// The comfort chart's markers are painted where the chart maps their points, in the series'
// colour, size and shape also when given later, and go with the series when it is hidden.
TEST_F(ZoneWindowPromises, TheComfortMarkersArePaintedAtTheirPointsInTheSeriesLook) {
    const QString office = dir.filePath("office.kvd");
    ASSERT_TRUE(QFile::copy(QString(KV_SOURCE_DIR) + "/Templates/template2.kvd", office));
    ASSERT_TRUE(form->OpenProjectFile(office));
    RunPeriod(6, 0, 6, 6, 4); // a week of July at 60 steps an hour
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    w->resize(1200, 800);
    w->show();
    w->PageControl1->setCurrentIndex(3);
    C<QPushButton>(w, "bt_Result6")->click();
    Flush();
    auto *view = C<QChartView>(w, "chart_DIN16798");
    QChart *chart = view->chart();
    auto *top = qobject_cast<QXYSeries *>(chart->series()[0]);
    const QList<QPointF> drawn = kvgui::DrawnPoints(top);
    ASSERT_GT(drawn.size(), 50);
    const QColor green = top->color();
    const QRect plot = view->mapFromScene(chart->mapToScene(chart->plotArea())).boundingRect();
    // The series' colour inside the plot: the markers only, the legend lies outside it.
    auto greenPixels = [&](const QImage &image) {
        int n = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x)
                n += image.pixelColor(x, y) == green;
        return n;
    };
    // The markers whose pixel `offset` from their point shows `colour`.
    auto paintedAt = [&](QPoint offset, const QColor &colour) {
        const QImage shown = view->viewport()->grab().toImage();
        int n = 0;
        for (const QPointF &p : drawn) {
            const QPoint at = view->mapFromScene(chart->mapToScene(chart->mapToPosition(p, top)));
            n += shown.pixelColor(at + offset) == colour;
        }
        return n;
    };
    // Lines and the other period's markers may cover some.
    EXPECT_GT(paintedAt({0, 0}, green), drawn.size() / 2);
    EXPECT_GT(greenPixels(view->viewport()->grab().toImage()), 0);
    top->setVisible(false);
    Flush();
    EXPECT_EQ(greenPixels(view->viewport()->grab().toImage()), 0);
    // A colour, a size and a shape given after the markers were made: a square's corner lies
    // outside the circle of the same size.
    top->setVisible(true);
    auto *scatter = qobject_cast<QScatterSeries *>(top);
    ASSERT_NE(scatter, nullptr);
    const QColor magenta(255, 0, 255);
    scatter->setColor(magenta);
    scatter->setMarkerSize(16);
    Flush();
    EXPECT_GT(paintedAt({0, 0}, magenta), drawn.size() / 2);
    EXPECT_LT(paintedAt({6, 6}, magenta), drawn.size() / 4);
    scatter->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    Flush();
    EXPECT_GT(paintedAt({6, 6}, magenta), drawn.size() / 3);
}

} // namespace
