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
#include <QPushButton>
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
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/run/RunVariant.h"
#include "core/variant/VariantElement.h"
#include "core/variant/VariantRecord.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEvaluation.h"
#include "core/zone/ZoneFormRules.h"
#include "core/zone/ZoneHourlyTable.h"
#include "core/zone/ZoneRecord.h"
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
    EXPECT_EQ(SimulationIdle, 1);
    EXPECT_FALSE(C<QLabel>(w, "lb_NoValidData")->isHidden());
    EXPECT_EQ(C<QLineEdit>(w, "edit_Tinit")->text(), "17.5");
}

TEST_F(ZoneWindowPromises, ARunStoresTheEvaluatedVolumeAndAreaAfterItsPass) {
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    Zone().VZ_data = "";
    Zone().AN_data = "";
    Tree()->Commands().SetModified(false);
    RunOneDay();
    ASSERT_EQ(FindVariantData(VariantNode())->VarData.ResultsValid, 1);
    // The pass is over and stays so: the window's take-over started no pass of its own.
    EXPECT_EQ(SimulationIdle, 1);
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    const QString vz = QString::number(static_cast<double>(Zone().ZoneData.VZ), 'f', 2);
    const QString an = QString::number(static_cast<double>(Zone().ZoneData.AN), 'f', 2);
    EXPECT_EQ(QString::fromStdString(Zone().VZ_data), vz);
    EXPECT_EQ(QString::fromStdString(Zone().AN_data), an);
    EXPECT_EQ(QString::fromStdString(w->WorkingCopy().VZ_data), vz);
    // Stored, not typed: the window has nothing to take over, the project is to be saved.
    EXPECT_FALSE(OkShown(w));
    EXPECT_TRUE(Tree()->Tree().Modified());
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
        for (int i = 0; i < 100 && !QFileInfo::exists(args); ++i)
            QTest::qWait(20);
        QTest::qWait(50);
        return ReadAll(args).split('\n', Qt::SkipEmptyParts);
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

// The comfort chart's markers are painted where the chart maps their points, in the series'
// colour, and go with the series when it is hidden.
TEST_F(ZoneWindowPromises, TheComfortMarkersArePaintedAtTheirPointsAndHideWithTheirSeries) {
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
    const QImage shown = view->viewport()->grab().toImage();
    int atPoint = 0;
    for (const QPointF &p : drawn) {
        const QPoint at = view->mapFromScene(chart->mapToScene(chart->mapToPosition(p, top)));
        atPoint += shown.pixelColor(at) == green;
    }
    // Lines and the other period's markers may cover some.
    EXPECT_GT(atPoint, drawn.size() / 2);
    EXPECT_GT(greenPixels(shown), 0);
    top->setVisible(false);
    Flush();
    EXPECT_EQ(greenPixels(view->viewport()->grab().toImage()), 0);
}

} // namespace
