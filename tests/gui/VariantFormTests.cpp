// The variant window driven offscreen through its controls, with the tree's variant element as
// the judge of what was taken over.
#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QAbstractButton>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <functional>
#include <map>
#include <tuple>

#include "../WorkClocks.h"
#include "EveryWindowWalk.h"
#include "MainTestFixture.h"
#include "core/engine/ClimateFile.h"
#include "core/engine/ExtDataHeader.h"
#include "core/platform/MessageList.h"
#include "core/run/RunVariant.h"
#include "core/shell/MainShared.h"
#include "core/variant/RegionMap.h"
#include "core/variant/VariantElement.h"
#include "core/variant/VariantWindowState.h"
#include "core/zone/ZoneElement.h"
#include "gui/ChartAxes.h"
#include "gui/FormLook.h"
#include "gui/ScheduleDialog.h"
#include "gui/SqueezeLabel.h"
#include "gui/results/ResultPage.h"
#include "gui/results/TitleRowsHeader.h"
#include "gui/variant/VariantForm.h"
#include "gui/zone/ZoneForm.h"

using maintest::MainFixture;

namespace {

struct VariantWindow : MainFixture {
    TFormVariant *w = nullptr;

    void SetUp() override {
        MainFixture::SetUp();
        RegisterVariantForm();
        kv::InstallRunEntry();
    }
    void TearDown() override {
        kv::RegisterEditorFactory("TFormVariant", {});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        MainFixture::TearDown();
    }
    kv::TreeNode *Root() { return Tree()->Tree().GetFirstNode(); }
    kv::TreeNode *VariantNode(int i = 0) { return Root()->Item(static_cast<std::size_t>(i)); }
    TVariantData &Variant(int i = 0) { return *FindVariantData(VariantNode(i)); }
    void NewProject() {
        ASSERT_TRUE(form->CreateNewProject());
        Open(0);
    }
    void OpenBox() {
        ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
        Open(0);
    }
    void Open(int i) {
        Tree()->Commands().OpenNodeDialog(VariantNode(i));
        w = dynamic_cast<TFormVariant *>(
            static_cast<TEditorBase *>(dynamic_cast<TEditorBase *>(Variant(i).Editor)));
        ASSERT_NE(w, nullptr);
        ui.Clear();
    }
    template <class T> T *C(const char *name) {
        T *c = w->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    bool Shown(const char *name) { return C<QWidget>(name)->isVisibleTo(w); }
    // Sets the four period lists without their handler, then runs it through the time step. The
    // day lists are as a month of 31 days left them; the handler fits them to the months chosen.
    void SetPeriod(int sd, int sm, int ed, int em) {
        for (auto [n, v] : {std::pair{"combo_StartDay", sd},
                            {"combo_StartMon", sm},
                            {"combo_StopDay", ed},
                            {"combo_StopMon", em}}) {
            QComboBox *c = C<QComboBox>(n);
            const QSignalBlocker b(c);
            while (QString(n).endsWith("Day") && c->count() < 31)
                c->addItem(QString::number(c->count() + 1));
            c->setCurrentIndex(v);
        }
        QComboBox *step = C<QComboBox>("combo_TimeStep");
        step->setCurrentIndex(step->currentIndex() == 0 ? 1 : 0);
    }
};

// The run's hours as the program's port sees them: a hook per simulated hour and, when asked
// for, the window's events let through as the program lets them through.
struct HourPort : kv::ScriptedUiPort {
    std::function<void(int)> OnHour;
    bool Pump = false;
    void processEvents() override {
        kv::ScriptedUiPort::processEvents();
        if (Pump)
            QCoreApplication::processEvents();
    }
    void ShowRunProgress(int hoursDone, int hoursTotal) override {
        kv::ScriptedUiPort::ShowRunProgress(hoursDone, hoursTotal);
        if (OnHour && hoursDone > 0)
            OnHour(hoursDone);
    }
};

// An external file of a year: its title and unit lines, then `row` for every hour (hour 4000
// holds `hour4000` unless that is empty), each line ended by CR LF.
QByteArray YearFile(const QString &titles, const QString &units, const QString &row,
                    const QString &hour4000 = {}) {
    QStringList lines = {titles, units};
    for (int h = 0; h < 8760; ++h)
        lines << (h == 4000 && !hour4000.isEmpty() ? hour4000 : row);
    return (lines.join("\r\n") + "\r\n").toLatin1();
}

TEST_F(VariantWindow, NewVariantShowsItsDefaultsUnchanged) {
    NewProject();
    EXPECT_EQ(C<QLineEdit>("editName")->text().toStdString(), Variant().NAME);
    EXPECT_EQ(C<QLabel>("lb_JTStart")->text(), "Day: 1");
    EXPECT_EQ(C<QLabel>("lb_JTEnd")->text(), "Day: 365");
    EXPECT_EQ(C<QLabel>("lb_JHStart")->text(), "Hour: 1");
    EXPECT_EQ(C<QLabel>("lb_JHEnd")->text(), "Hour: 8760");
    EXPECT_FALSE(Shown("btnUebernehmen"));
    EXPECT_TRUE(Shown("SpeedButton1"));
    EXPECT_EQ(OpenVariantWindows, 1);
    EXPECT_EQ(w->windowTitle(), " " + C<QLineEdit>("editName")->text());
}

// The captions of the pages' controls and of the charts' menu items; the menus go on naming the
// curves while a slider writes the values at it into the legend. The iteration warning shows for
// fewer than two iterations, with the recommendation while the inside exchange is computed.
TEST_F(VariantWindow, ControlsAndMenusCarryTheirCaptions) {
    NewProject();
    auto caption = [&](const char *name) -> QString {
        if (auto *a = w->findChild<QAction *>(name))
            return a->text();
        QWidget *c = C<QWidget>(name);
        if (auto *b = qobject_cast<QAbstractButton *>(c))
            return b->text();
        if (auto *l = qobject_cast<QLabel *>(c))
            return l->text();
        if (auto *g = qobject_cast<QGroupBox *>(c))
            return g->title();
        return "(no caption)";
    };
    const std::pair<const char *, const char *> captions[] = {
        {"panel_ModifyClimate", "Multiplikation / addition factors"},
        {"btn_LoadExtFile", " Load external file ..."},
        {"btn_NewExtFile", " New external file "},
        {"btn_SaveExtFile", " Save external file "},
        {"btn_DelExtFile", " Remove external file "},
        {"btn_EditExtFile", " Numerical data "},
        {"btn_GraphExtFile", " Chart  "},
        {"lb_SelectColumn", "Select column ext. file:"},
        {"chart_T_Heading", "Climate Data"},
        {"MenuItem_Te", "Te    : ambient temperature"},
        {"MenuItem_Tsky", "Tsky : sky temperature"},
        {"MenuItem_Hum", "RH    : relativ ambient humidty"},
        {"MenuItem_WS", "WS    : wind speed"},
        {"chart_I_Heading", "Climate Data"},
        {"MenuItem_Idir", "Idir : direct (beam) solar radiation"},
        {"MenuItem_Idif", "Idif : diffuse solar radiation"},
        {"MenuItem_Ig", "Ig   : ground reflection"},
        {"MenuItem_zz", "zz    : zenith angle"},
        {"MenuItem_az", "az    : azimuth angle"},
        {"MenuItemT0", "Te"},
        {"MenuItemT1", "Tz1"},
        {"MenuItemT5", "Tz5"},
        {"MenuItemT6", "Additional Tz"},
        {"MenuItemQ0", "Qtot (all zones)"},
        {"MenuItemQ1", "Qz1"},
        {"MenuItemQ5", "Qz5"},
        {"MenuItemQ6", "Additional Qz"}};
    for (bool moved : {false, true}) {
        if (moved) {
            C<QScrollBar>("scrollBar_Te")->setValue(100);
            C<QScrollBar>("scrollBar_I")->setValue(100);
            ASSERT_TRUE(C<TResultChart>("chart_T")->Line(0)->name().startsWith("Te : "));
        }
        for (const auto &[name, text] : captions)
            EXPECT_EQ(caption(name).toStdString(), text)
                << name << (moved ? " after the sliders moved" : "");
    }

    const struct {
        bool insideExchange;
        int iterations;
        const char *note; // none: hidden
    } notes[] = {{true, 1,
                  "Use less than 2 iterations for test-runs only! Recommended settings: automatic "
                  "iteration 1% tolerance "},
                 {true, 0,
                  "Use less than 2 iterations for test-runs only! Recommended settings: automatic "
                  "iteration 1% tolerance "},
                 {false, 0, "Use less than 2 iterations for test-runs only! "},
                 {false, 2, nullptr},
                 {true, 10, nullptr}};
    C<QTabWidget>("PageControl1")->setCurrentIndex(0);
    for (const auto &c : notes) {
        SCOPED_TRACE(c.iterations);
        C<QCheckBox>("chk_LW_in")->setChecked(c.insideExchange);
        C<QComboBox>("combo_Iteration")->setCurrentIndex(c.iterations);
        EXPECT_EQ(Shown("lb_Note4"), c.note != nullptr);
        if (c.note) {
            EXPECT_EQ(C<QLabel>("lb_Note4")->text().toStdString(), c.note);
        }
    }
}

TEST_F(VariantWindow, OkTakesTheControlsOverIntoTheTree) {
    NewProject();
    C<QLineEdit>("editName")->setText("House A");
    C<QLineEdit>("edit_Ort")->setText("Ulm");
    C<QComboBox>("combo_TimeStep")->setCurrentIndex(2);
    C<QPlainTextEdit>("memo_VarAnm")->setPlainText("first\n\nthird");
    EXPECT_TRUE(Shown("btnUebernehmen"));
    EXPECT_FALSE(Shown("SpeedButton1"));
    C<QPushButton>("btnUebernehmen")->click();
    EXPECT_EQ(Variant().NAME, "House A");
    EXPECT_EQ(Variant().LOCATION, "Ulm");
    EXPECT_EQ(Variant().TSTEP, 2);
    EXPECT_EQ(Variant().Remarks, (kv::STRVECTOR_T{"first", "", "third"}));
    EXPECT_EQ(w->WorkData().NAME, "House A");
    EXPECT_FALSE(Shown("btnUebernehmen"));
    EXPECT_EQ(VariantNode()->Text(), "House A");
    // Refilled from the working copy: the period labels show numbers again.
    EXPECT_EQ(C<QLabel>("lb_JTStart")->text(), "Day: 1");
}

TEST_F(VariantWindow, InvalidLatitudeKeepsTheElementAndTheRedOk) {
    NewProject();
    const std::string before = Variant().LAT;
    C<QCheckBox>("chk_UserLocation")->setChecked(true);
    C<QLineEdit>("edit_Lat")->setText("70");
    C<QPushButton>("btnUebernehmen")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Climate Data - Latitude"), std::string::npos);
    EXPECT_TRUE(Shown("btnUebernehmen"));
    EXPECT_EQ(Variant().LAT, before);
    EXPECT_EQ(C<QLineEdit>("edit_Lat")->text(), "70");
}

// A setting longer than its field's typing limit (a file may hold one) is shown whole: OK takes
// over what the variant held, and its check judges that, not a part of it.
TEST_F(VariantWindow, ASettingLongerThanItsFieldIsShownAndJudgedWhole) {
    NewProject();
    w->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Variant().GROUNDREF = "0.2500";
    Variant().NITER = "100";
    Open(0);
    EXPECT_EQ(C<QLineEdit>("edit_GRef")->text(), "0.2500");
    EXPECT_EQ(C<QLineEdit>("edit_AnzIter")->text(), "100");
    C<QLineEdit>("edit_Ort")->setText("Ulm");
    C<QPushButton>("btnUebernehmen")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(
        ui.Boxes[0].Text.find("No. tolerance criterion  :  \r\nInvalid Input! (Maximum = 99)"),
        std::string::npos)
        << ui.Boxes[0].Text;
    EXPECT_EQ(Variant().LOCATION, "");
    ui.Clear();
    C<QLineEdit>("edit_AnzIter")->setText("4");
    C<QPushButton>("btnUebernehmen")->click();
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(Variant().LOCATION, "Ulm");
    EXPECT_EQ(Variant().GROUNDREF, "0.2500");
}

TEST_F(VariantWindow, PeriodCheckCorrectsTheMonths) {
    NewProject();
    const char *both = "Start- and end month will be changed automatically!";
    const char *startOnly = "Start month will be changed automatically!";
    // A corrected period shows its days of the year and hours at once (the user did not choose
    // them); a period taken as chosen shows blanks until it is taken over.
    struct Case {
        int sd, sm, ed, em;     // list indexes: day - 1, month - 1
        int xsd, xsm, xed, xem; // after the check
        const char *message;    // nullptr: none
        const char *days[2], *hours[2];
        const char *dayNote = nullptr; // a day the month does not have, moved to its last day
    };
    // clang-format off
    const Case cases[] = {
        // 10 May .. 3 May -> 3 June: days 130 (120 + 10) and 154 (151 + 3)
        {9, 4, 2, 4, 9, 4, 2, 5, both, {"130", "154"}, {"3097", "3696"}},
        // 20 Dec .. 5 Dec -> start 20 Nov: days 324 and 339
        {19, 11, 4, 11, 19, 10, 4, 11, startOnly, {"324", "339"}, {"7753", "8136"}},
        // 5 Dec .. 3 Mar -> 5 Nov .. 3 Dec: days 309 and 337
        {4, 11, 2, 2, 4, 10, 2, 11, both, {"309", "337"}, {"7393", "8088"}},
        // 1 Mar .. 28 Feb -> 28 Apr: days 60 and 118
        {0, 2, 27, 1, 0, 2, 27, 3, both, {"60", "118"}, {"1417", "2832"}},
        // one day
        {6, 6, 6, 6, 6, 6, 6, 6, nullptr, {"---", "---"}, {"---", "---"}},
        // 31 Feb .. 1 Mar: 31 February does not exist; 28 Feb .. 1 Mar, days 59 and 60
        {30, 1, 0, 2, 27, 1, 0, 2, "Error Input Simulation-Time: ", {"59", "60"},
         {"1393", "1440"}, "Date <Start Simulation> 31.02. does not exist"},
        // 1 Mar .. 31 Jan -> 31 Apr, which does not exist: 1 Mar .. 30 Apr, days 60 and 120
        {0, 2, 30, 0, 0, 2, 29, 3, both, {"60", "120"}, {"1417", "2880"},
         "Date <End Simulation> 31.04. does not exist"},
        // 1 Jan .. 31 Feb: the stop is 28 February, day 59
        {0, 0, 30, 1, 0, 0, 27, 1, "Error Input Simulation-Time: ", {"1", "59"}, {"1", "1416"},
         "Date <End Simulation> 31.02. does not exist"},
    };
    // clang-format on
    for (const Case &c : cases) {
        ui.Clear();
        SolarRecalcAll = 0;
        SetPeriod(c.sd, c.sm, c.ed, c.em);
        SCOPED_TRACE(testing::Message()
                     << c.sd + 1 << "." << c.sm + 1 << " .. " << c.ed + 1 << "." << c.em + 1);
        EXPECT_EQ(C<QComboBox>("combo_StartDay")->currentIndex(), c.xsd);
        EXPECT_EQ(C<QComboBox>("combo_StartMon")->currentIndex(), c.xsm);
        EXPECT_EQ(C<QComboBox>("combo_StopDay")->currentIndex(), c.xed);
        EXPECT_EQ(C<QComboBox>("combo_StopMon")->currentIndex(), c.xem);
        if (c.message) {
            ASSERT_EQ(ui.Boxes.size(), 1u);
            EXPECT_NE(ui.Boxes[0].Text.find(c.message), std::string::npos);
            EXPECT_EQ(ui.Boxes[0].Text.find("does not exist") != std::string::npos,
                      c.dayNote != nullptr)
                << ui.Boxes[0].Text;
            if (c.dayNote) {
                EXPECT_NE(ui.Boxes[0].Text.find(c.dayNote), std::string::npos) << ui.Boxes[0].Text;
            }
            EXPECT_EQ(ui.Boxes[0].Title, "");
        } else {
            EXPECT_TRUE(ui.Boxes.empty());
        }
        EXPECT_EQ(C<QLabel>("lb_JTStart")->text(), QString("Day: ") + c.days[0]);
        EXPECT_EQ(C<QLabel>("lb_JTEnd")->text(), QString("Day: ") + c.days[1]);
        EXPECT_EQ(C<QLabel>("lb_JHStart")->text(), QString("Hour: ") + c.hours[0]);
        EXPECT_EQ(C<QLabel>("lb_JHEnd")->text(), QString("Hour: ") + c.hours[1]);
        EXPECT_TRUE(Shown("btnUebernehmen"));
        // Only the time step changed: no new irradiance is asked for.
        EXPECT_EQ(SolarRecalcAll, 0);
    }
    C<QComboBox>("combo_StopDay")->setCurrentIndex(20);
    EXPECT_EQ(SolarRecalcAll, 1);
}

// The day lists offer the days of their month; a month with fewer days than the chosen day moves
// it to its last day with a note. The run and the status line cover what the window shows.
TEST_F(VariantWindow, ADayTheMonthDoesNotHaveIsNeverTaken) {
    OpenBox();
    Tree()->SelectNode(VariantNode()); // the status line shows the selected variant
    QComboBox *startDay = C<QComboBox>("combo_StartDay");
    QComboBox *stopDay = C<QComboBox>("combo_StopDay");
    SetPeriod(0, 1, 30, 2); // 1 Feb .. 31 Mar
    EXPECT_EQ(startDay->count(), 28);
    EXPECT_EQ(stopDay->count(), 31);
    ui.Clear();
    C<QComboBox>("combo_StopMon")->setCurrentIndex(1); // February
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Date <End Simulation> 31.02. does not exist"),
              std::string::npos)
        << ui.Boxes[0].Text;
    EXPECT_NE(ui.Boxes[0].Text.find("(28.02.)"), std::string::npos) << ui.Boxes[0].Text;
    EXPECT_EQ(stopDay->count(), 28);
    EXPECT_EQ(stopDay->currentText(), "28");
    // A month with more days keeps the day and offers them all.
    ui.Clear();
    C<QComboBox>("combo_StartMon")->setCurrentIndex(0); // January
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(startDay->count(), 31);
    EXPECT_EQ(startDay->currentText(), "1");
    C<QComboBox>("combo_StartMon")->setCurrentIndex(1);

    C<QPushButton>("sbtn_Calc")->click();
    EXPECT_EQ(Variant().STOPD, 27);
    EXPECT_EQ(Variant().STOPM, 1);
    const S_Variant_Data &d = Variant().VarData;
    EXPECT_EQ(d.ResultsValid, 1);
    EXPECT_EQ(d.EndHour - d.StartHour, 28 * 24);
    EXPECT_EQ(d.HourCounter, 28 * 24 + 1);
    EXPECT_EQ(form->findChild<QLabel *>("lb_Period")->text(), " Period: 01.02. - 28.02.");
    // Shown again from the element, the lists still hold the month's days.
    EXPECT_EQ(stopDay->count(), 28);
    EXPECT_EQ(C<QLabel>("lb_JTEnd")->text(), "Day: 59");
}

TEST_F(VariantWindow, KeyFiltersLetOnlyNumbersIn) {
    NewProject();
    struct Case {
        const char *edit, *typed, *expected;
    } cases[] = {
        {"edit_hre", "1,5a-", "1.5"}, {"edit_TeMult", "-1,2x", "-1.2"},
        {"edit_Lat", "-4a8", "-48"},  {"edit_AnzIter", "1.2a3", "12"},
        {"edit_GRef", "0,3", "0.3"},
    };
    C<QCheckBox>("chk_UserLocation")->setChecked(true); // the location edits take input
    for (const Case &c : cases) {
        QLineEdit *e = C<QLineEdit>(c.edit);
        e->clear();
        QTest::keyClicks(e, c.typed);
        EXPECT_EQ(e->text().toStdString(), c.expected) << c.edit;
    }
}

TEST_F(VariantWindow, StartRunsTwoDaysAndFillsTheResults) {
    OpenBox();
    SetPeriod(0, 0, 1, 0);                              // 1 .. 2 January
    C<QComboBox>("combo_TimeStep")->setCurrentIndex(1); // 30 min
    C<QPushButton>("sbtn_Calc")->click();
    const S_Variant_Data &d = Variant().VarData;
    EXPECT_EQ(d.ResultsValid, 1);
    EXPECT_EQ(d.StepsPerHour, 2);
    // The gauge was drawn last at the period's end.
    EXPECT_EQ(C<QProgressBar>("gauge_Progress")->maximum(), 48);
    EXPECT_EQ(C<QProgressBar>("gauge_Progress")->value(), 48);
    const int H = d.HourCounter;
    EXPECT_EQ(H, 49);
    QTableView *grid = C<QTableView>("transGrid");
    EXPECT_EQ(grid->model()->rowCount(), 2 * (H - 1) + 3);
    EXPECT_EQ(grid->model()->columnCount(), 2 * 1 + 4);
    EXPECT_EQ(grid->model()->index(2, 0).data().toString(), "0.00000000");
    EXPECT_EQ(grid->model()->index(3, 0).data().toString(), "0.50000000");
    EXPECT_TRUE(grid->model()->index(2, 1).data().toString().contains("01.01/00:00"));
    EXPECT_EQ(grid->model()->index(0, 3).data().toString(), "Tz1: Box");
    EXPECT_EQ(grid->model()->index(2, 4).data().toString(), "0.0");
    EXPECT_TRUE(C<QLabel>("lb_CT")->text().startsWith("END SIMULATION  |  computing time: "));
    EXPECT_TRUE(C<QLabel>("lb_CT")->text().endsWith(" sec"));
    EXPECT_FALSE(Shown("panelGauge"));
    EXPECT_FALSE(Shown("sbtn_Stop"));
    EXPECT_TRUE(Shown("sbtn_Calc"));
    EXPECT_TRUE(Shown("btnCancel"));
    EXPECT_TRUE(Shown("btn_Help"));
    EXPECT_FALSE(Shown("btnUebernehmen"));
    EXPECT_FALSE(Shown("lb_NoValidData"));
    EXPECT_FALSE(C<QLabel>("lb_Qhmax")->text().isEmpty());
    EXPECT_EQ(C<QComboBox>("comboPerformanceZone")->currentText(), "Box");

    // The element table: every surface's inside temperature, the start row the zone's.
    C<QRadioButton>("rb_Tsi")->setChecked(true);
    QTableView *collect = C<QTableView>("grid_Collect");
    EXPECT_EQ(collect->model()->rowCount(), 2 * (H - 1) + 5);
    EXPECT_EQ(collect->model()->columnCount(), 2 + 6);
    EXPECT_EQ(collect->model()->index(1, 2).data().toString(), "South wall");
    EXPECT_EQ(collect->model()->index(2, 2).data().toString(), "Tsi");
    EXPECT_EQ(collect->model()->index(4, 2).data().toString(),
              grid->model()->index(2, 3).data().toString().left(4));
    // Hourly means of Tz: title, unit and one line per simulated hour.
    const QStringList means = w->resultPage->HourlyMeansText(3).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(means.size(), 2 + (H - 1));
    EXPECT_FALSE(w->resultPage->EvaluationText(3, "MAX").isEmpty());
}

// The monthly summary as the months are read: each month's bar beside its row (heating to the
// right of zero in dark grey, cooling to the left in light grey), the year's sums over the YEAR
// row and the peaks and extreme temperatures on strips beside the peak rows, at the window's
// smallest size and on a large screen.
TEST_F(VariantWindow, TheMonthlySummaryShowsEachMonthsBarBesideItsRow) {
    OpenBox();
    SetPeriod(0, 0, 27, 1); // January and February
    C<QPushButton>("sbtn_Calc")->click();
    ASSERT_EQ(Variant().VarData.ResultsValid, 1);
    w->PageControl1->setCurrentWidget(C<QWidget>("ts_Results"));
    C<QPushButton>("bt_Result3")->click();
    EXPECT_FALSE(Shown("panel_Collect")); // the table's choice goes with the table
    auto *grid = C<QTableWidget>("grid_QhQc");
    auto *chart = C<QChartView>("chart_QhQc");
    ASSERT_TRUE(grid && chart);
    auto *bars = qobject_cast<QAbstractBarSeries *>(chart->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 2);
    QBarSet *heating = bars->barSets()[0], *cooling = bars->barSets()[1];
    EXPECT_EQ(heating->label(), "Heating");
    EXPECT_EQ(heating->color(), QColor(100, 100, 100));
    EXPECT_EQ(cooling->label(), "Cooling");
    EXPECT_EQ(cooling->color(), QColor(170, 170, 170));
    EXPECT_EQ(chart->chart()->axes(Qt::Horizontal).value(0)->titleText(), "[kWh]");
    EXPECT_FALSE(chart->chart()->legend()->isVisible());
    // The bar of month m is the chart's category 11 - m, with the month's figures.
    auto figure = [&](int row, int column) { return grid->item(row, column)->text().toDouble(); };
    for (int m = 0; m < 12; ++m) {
        EXPECT_NEAR(heating->at(11 - m), figure(m + 2, 1), 0.051) << m;
        EXPECT_NEAR(cooling->at(11 - m), -figure(m + 2, 2), 0.051) << m;
    }
    EXPECT_GT(heating->at(11), 0);
    EXPECT_EQ(heating->at(0), 0); // December was not simulated
    auto inGrid = [&](QWidget *widget) {
        return QRect(grid->viewport()->mapFromGlobal(widget->mapToGlobal(QPoint(0, 0))),
                     widget->size());
    };
    auto cell = [&](int row, int column) {
        return grid->visualRect(grid->model()->index(row, column));
    };
    for (const QSize size : {QSize(1, 1), QSize(1920, 1080)}) {
        w->SubWindow()->resize(size);
        QApplication::processEvents();
        SCOPED_TRACE(w->SubWindow()->width());
        ASSERT_TRUE(chart->isVisible());
        for (int m = 0; m < 12; ++m) {
            const QPointF atBar = chart->chart()->mapToPosition(QPointF(0, 11 - m), bars);
            const QPoint bar = grid->viewport()->mapFromGlobal(
                chart->mapToGlobal(chart->mapFromScene(chart->chart()->mapToScene(atBar))));
            EXPECT_NEAR(bar.y(), cell(m + 2, 0).center().y(), cell(m + 2, 0).height() / 4.0) << m;
            EXPECT_GT(bar.x(), cell(m + 2, 2).right()) << m;
        }
        // The year's sums bold over the YEAR row's cells.
        for (const auto &[name, column] : {std::pair{"lb_QhYear", 1}, {"lb_QcYear", 2}}) {
            auto *label = C<QLabel>(name);
            EXPECT_TRUE(label->font().bold()) << name;
            EXPECT_EQ(label->text(), grid->item(14, column)->text()) << name;
            EXPECT_EQ(inGrid(label), cell(14, column)) << name;
        }
        // The peaks beside their row titles, the extreme temperatures beyond them.
        for (const auto &[peak, temperature, row] :
             {std::tuple{"lb_Qhmax", "lb_Tzmax", 16}, {"lb_Qcmax", "lb_Tzmin", 17}}) {
            const QRect title = cell(row, 0);
            const QRect p = inGrid(C<QLabel>(peak)), t = inGrid(C<QLabel>(temperature));
            EXPECT_EQ(p.center().y(), title.center().y()) << peak;
            EXPECT_EQ(t.center().y(), title.center().y()) << temperature;
            EXPECT_GT(p.left(), title.right()) << peak;
            EXPECT_GT(t.left(), p.right()) << temperature;
            EXPECT_TRUE(C<QLabel>(peak)->text().endsWith(" [kW] (all zones)"));
        }
    }
}

TEST_F(VariantWindow, StopFromTheProgressEndsAfterThatHour) {
    OpenBox();
    SetPeriod(0, 0, 1, 0);
    C<QPushButton>("btnUebernehmen")->click();
    QPushButton *stop = C<QPushButton>("sbtn_Stop");
    // During the run OK, START and closing are refused.
    std::vector<std::string> refusals;
    {
        HourPort port;
        port.OnHour = [&](int hours) {
            if (hours == 3) {
                C<QPushButton>("btnUebernehmen")->click();
                C<QPushButton>("sbtn_Calc")->click();
                C<QPushButton>("panelGauge")->click();
                w->SubWindow()->close();
                for (const auto &b : port.Boxes)
                    refusals.push_back(b.Text);
            }
            if (hours == 5)
                stop->click();
        };
        C<QPushButton>("sbtn_Calc")->click();
    }
    ASSERT_EQ(refusals.size(), 4u);
    EXPECT_EQ(refusals[0], " Option not possible during simulation run !");
    EXPECT_EQ(refusals[1], " Option not possible! Simulation still running!");
    EXPECT_EQ(refusals[2], " Option not possible during simulation run !");
    EXPECT_EQ(refusals[3], " Option not possible during simulation run !");
    EXPECT_EQ(Variant().VarData.ResultsValid, 1);
    EXPECT_EQ(Variant().VarData.HourCounter, 6);
    bool stoppedByUser = false;
    for (const std::string &line : kv::TreeMessageList()->Texts())
        stoppedByUser |= line.find("ABORTED BY USER") != std::string::npos;
    EXPECT_TRUE(stoppedByUser);
    const int n = Variant().VarData.StepsPerHour;
    EXPECT_EQ(C<QTableView>("transGrid")->model()->rowCount(), n * 5 + 3);
    EXPECT_NE(Variant().Editor, nullptr); // the window is still open
    EXPECT_TRUE(Shown("sbtn_Calc"));
    // The results and the summary page say the run was cut short and how far it went; a
    // complete run takes the mark away.
    for (const char *mark : {"lb_ResultsStopped", "lb_ReportStopped"}) {
        EXPECT_FALSE(C<QLabel>(mark)->isHidden()) << mark;
        EXPECT_EQ(C<QLabel>(mark)->text(), "Simulation stopped by user after 5 of 48 hours!  The "
                                           "results cover these hours only.");
    }
    // The table's copy says it too.
    w->findChild<QAction *>("MenuItem3")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().split("\r\n").value(1),
              C<QLabel>("lb_ResultsStopped")->text());
    ui.Clear();
    C<QPushButton>("sbtn_Calc")->click();
    EXPECT_EQ(Variant().VarData.ResultsStopped, 0);
    EXPECT_EQ(Variant().VarData.HourCounter, 49);
    EXPECT_TRUE(C<QLabel>("lb_ResultsStopped")->isHidden());
    EXPECT_TRUE(C<QLabel>("lb_ReportStopped")->isHidden());
}

// START in the window over a year: the gauge and the live graph are drawn a few times a second,
// never point by point, each time with no more points than the plot has columns for, whatever the
// hours run, yet with the extremes of the results; and the live graph lies below the simulation
// group, whose controls keep their place and size before, during and after the run, at the window's
// first size (its client area 700 x 490) and larger.
TEST_F(VariantWindow, StartDrawsItsProgressAtABoundedRateAndKeepsTheLayout) {
    OpenBox();
    QWidget *page = C<QWidget>("ts_General");
    QWidget *sim = C<QComboBox>("combo_StartDay")->parentWidget();
    auto *graph = C<QWidget>("panel_PerformanceGraph");
    auto *view = C<QChartView>("chart_Performance");
    auto *te = qobject_cast<QLineSeries *>(view->chart()->series().value(0));
    ASSERT_NE(te, nullptr);
    auto *tz = qobject_cast<QLineSeries *>(view->chart()->series().value(1));
    ASSERT_NE(tz, nullptr);
    // On the live graph's black ground Te is drawn in the blue of the result charts' black
    // ground, not in a pure blue too dark to read there.
    auto *results = C<TResultChart>("transGraphT");
    ASSERT_TRUE(results->BlackBackground());
    EXPECT_EQ(te->color(), results->Line(0)->color());
    EXPECT_NE(te->color(), QColor(Qt::blue));
    int added = 0, replaced = 0;
    int mostHanded = 0;
    // The run's time on the work's clock: each hour takes 10 ms, each drawing `drawingTakes`.
    worktime::ClockInstalled clock;
    std::chrono::milliseconds drawingTakes{0};
    QObject::connect(te, &QXYSeries::pointAdded, [&](int) { ++added; });
    QObject::connect(te, &QXYSeries::pointsReplaced, [&] {
        clock.Advance(drawingTakes);
        ++replaced;
        mostHanded = std::max({mostHanded, te->count(), tz->count()});
    });
    // Every shown control of the group with its place in the window.
    auto places = [&] {
        std::map<QWidget *, QRect> m;
        for (QWidget *c : sim->findChildren<QWidget *>())
            if (c->isVisibleTo(w))
                m[c] = QRect(c->mapTo(w, QPoint(0, 0)), c->size());
        return m;
    };
    auto same = [](const std::map<QWidget *, QRect> &a, const std::map<QWidget *, QRect> &b,
                   const char *when) {
        int compared = 0;
        for (const auto &[c, r] : a)
            if (auto it = b.find(c); it != b.end()) {
                EXPECT_EQ(it->second, r) << when << ": " << c->metaObject()->className() << " "
                                         << c->objectName().toStdString();
                ++compared;
            }
        EXPECT_GT(compared, 12) << when;
    };
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "1200 x 800" : "first size");
        if (large)
            w->SubWindow()->resize(1200, 800);
        QApplication::processEvents();
        const auto before = places();
        std::map<QWidget *, QRect> during;
        QRect graphPlace, plot;
        int pageHeight = 0;
        HourPort port;
        port.Pump = true;
        port.OnHour = [&](int hours) {
            clock.Advance(std::chrono::milliseconds(10));
            if (hours != 300)
                return;
            during = places();
            graphPlace = QRect(graph->mapTo(page, QPoint(0, 0)), graph->size());
            pageHeight = page->height();
            plot = view->chart()->plotArea().toRect();
            EXPECT_TRUE(graph->isVisible());
        };
        added = replaced = 0;
        mostHanded = 0;
        // A drawing that takes long is drawn less often, so that drawing takes a fifth of the
        // run at most.
        drawingTakes = std::chrono::milliseconds(large ? 90 : 0);
        C<QPushButton>("sbtn_Calc")->click();
        ASSERT_EQ(Variant().VarData.HourCounter, 8761);
        QApplication::processEvents();
        same(before, during, "during the run");
        same(before, places(), "after the run");
        // The graph below the group, inside the page, with a plot that is not squashed.
        EXPECT_GE(graphPlace.top(), sim->mapTo(page, QPoint(0, sim->height())).y());
        EXPECT_LT(graphPlace.bottom(), pageHeight);
        EXPECT_GE(plot.height(), 40);
        EXPECT_GE(plot.width(), 300);
        EXPECT_TRUE(QRectF(view->rect()).contains(plot));
        // Drawn at the first hour, at the last and four times a second between them: every 25th
        // hour; with a drawing of 90 ms, after five times the 100 ms from a drawing to the next
        // hour: every 41st. The lines are drawn once more where the run ended.
        EXPECT_EQ(added, 0);
        EXPECT_EQ(replaced, (large ? 1 + 8759 / 41 + 1 : 1 + 8759 / 25 + 1) + 1);
        EXPECT_LE(mostHanded, 4 * view->chart()->plotArea().width() + 8);
        EXPECT_LT(mostHanded, 8760 / 2);
        // Te and the zone's air temperature reach the extremes the results table shows (to its
        // tenth of a degree).
        QAbstractItemModel *grid = C<QTableView>("transGrid")->model();
        for (const auto &lineAndColumn : {std::pair{te, 2}, {tz, 3}}) {
            const auto *line = lineAndColumn.first;
            const int column = lineAndColumn.second;
            SCOPED_TRACE(column);
            auto extreme = [&](bool high) {
                int row = 2;
                for (int r = 3; r < grid->rowCount(); ++r) {
                    const double v = grid->index(r, column).data().toDouble();
                    if (high ? v > grid->index(row, column).data().toDouble()
                             : v < grid->index(row, column).data().toDouble())
                        row = r;
                }
                return grid->index(row, column).data().toDouble();
            };
            for (bool high : {false, true}) {
                const double want = extreme(high);
                const QList<QPointF> points = line->points();
                ASSERT_FALSE(points.isEmpty());
                const QPointF got = *std::min_element(
                    points.begin(), points.end(), [&](const QPointF &a, const QPointF &b) {
                        return high ? a.y() > b.y() : a.y() < b.y();
                    });
                EXPECT_NEAR(got.y(), want, 0.051) << (high ? "highest" : "lowest");
            }
        }
        if (qEnvironmentVariableIsSet("KV_SCREENSHOT")) {
            // The page as the run leaves it, and with the live graph shown over it.
            QWidget *frame = w->SubWindow() ? static_cast<QWidget *>(w->SubWindow()) : w;
            frame->grab().save(large ? "/tmp/variant-general-large.png"
                                     : "/tmp/variant-general.png");
            graph->show();
            graph->raise();
            frame->grab().save(large ? "/tmp/variant-run-large.png" : "/tmp/variant-run.png");
            graph->hide();
        }
    }
}

// A live graph that takes longer to draw than the interval between its drawings (a slow screen,
// a loaded machine, a profiler) is drawn seldomer, not after every hour: the drawing takes no
// more than a small share of the run. On the work's clock each hour takes 100 ms and each drawing
// 260 ms, more than the 250 ms between drawings.
TEST_F(VariantWindow, ASlowLiveGraphIsDrawnSeldomerNotEveryHour) {
    OpenBox();
    SetPeriod(0, 0, 0, 0); // 1 January: 24 hours
    C<QPushButton>("btnUebernehmen")->click();
    auto *view = C<QChartView>("chart_Performance");
    auto *te = qobject_cast<QLineSeries *>(view->chart()->series().value(0));
    ASSERT_NE(te, nullptr);
    worktime::ClockInstalled clock;
    int replaced = 0;
    QObject::connect(te, &QXYSeries::pointsReplaced, [&] {
        ++replaced;
        clock.Advance(std::chrono::milliseconds(260));
    });
    HourPort port;
    port.Pump = true;
    port.OnHour = [&](int) { clock.Advance(std::chrono::milliseconds(100)); };
    C<QPushButton>("sbtn_Calc")->click();
    ASSERT_EQ(Variant().VarData.HourCounter, 25);
    // Drawn at the first hour; the next hour finds that the drawing took 360 ms with that hour,
    // so the next drawing waits five times that, 1.8 s: at the 17th hour. Then the last hour and
    // the end of the run. A graph drawn every 250 ms whatever its drawing takes would be drawn
    // after every hour.
    EXPECT_EQ(replaced, 4);
}

TEST_F(VariantWindow, ClosingAsksOnlyWhenChanged) {
    NewProject();
    C<QLineEdit>("edit_Ort")->setText("Ulm");
    ui.Script({kv::MsgAnswer::Cancel});
    w->SubWindow()->close();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Form-data has been changed.\r\n\nAccept modified data ?\r\n\n");
    EXPECT_EQ(ui.Boxes[0].Title, Variant().NAME);
    EXPECT_NE(Variant().Editor, nullptr);
    EXPECT_TRUE(Shown("btnUebernehmen"));
    ui.Clear();
    ui.Script({kv::MsgAnswer::Yes});
    w->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Variant().LOCATION, "Ulm");
    EXPECT_EQ(Variant().Editor, nullptr);
    EXPECT_EQ(OpenVariantWindows, 0);
}

TEST_F(VariantWindow, CancelDropsChangesWithoutAQuestion) {
    NewProject();
    C<QLineEdit>("edit_Ort")->setText("Ulm");
    C<QPushButton>("btnCancel")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(Variant().LOCATION, "");
    EXPECT_EQ(Variant().Editor, nullptr);
}

TEST_F(VariantWindow, ModifiedClimateIsReadAgainOnOk) {
    NewProject();
    const Real te0 = Variant().VarData.Climate[100].Te;
    QTableView *grid = C<QTableView>("grid_TI");
    EXPECT_EQ(grid->model()->rowCount(), 8762);
    const QString before = grid->model()->index(102, 2).data().toString();
    C<QLineEdit>("edit_TeAdd")->setText("2");
    EXPECT_TRUE(Shown("btnUebernehmen"));
    C<QPushButton>("btnUebernehmen")->click();
    EXPECT_TRUE(ui.Boxes.empty()) << (ui.Boxes.empty() ? "" : ui.Boxes[0].Text);
    EXPECT_NEAR(static_cast<double>(Variant().VarData.Climate[100].Te),
                static_cast<double>(te0 + 2), 1e-9);
    EXPECT_FALSE(ClimateReloadPending);
    EXPECT_NE(grid->model()->index(102, 2).data().toString(), before);
    EXPECT_FALSE(Shown("btnUebernehmen"));
    // A factor text that is no number stops nothing and leaves the colour.
    C<QLineEdit>("edit_TeMult")->setText("-");
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(VariantWindow, NewExternalTableIsSavedByOkAndRemoveLeavesNoPath) {
    NewProject();
    ui.Script({kv::MsgAnswer::Yes});
    C<QPushButton>("btn_NewExtFile")->click();
    EXPECT_TRUE(Shown("btnUebernehmen"));
    EXPECT_EQ(C<QTableView>("grid_User")->model()->rowCount(), 8762);
    const std::string path = dir.filePath("boundary").toStdString();
    ui.Script({kv::MsgAnswer::Ok});
    ui.ScriptFiles({path});
    C<QPushButton>("btnUebernehmen")->click();
    EXPECT_EQ(Variant().EXT_FILE, path);
    EXPECT_EQ(Variant().NoExtFile, 0);
    EXPECT_EQ(Variant().ExtFileChanged, 0);
    EXPECT_EQ(Variant().ExtColumnCount, 1);
    EXPECT_EQ(Variant().ExtColumnTitles[0], "Col-Title");
    EXPECT_EQ(C<QComboBox>("combo_extFileTe")->count(), 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    EXPECT_FALSE(Shown("btnUebernehmen"));

    // The chart view: its slider writes the value at the hour into the legend.
    C<QPushButton>("btn_GraphExtFile")->click();
    EXPECT_FALSE(C<QWidget>("panel_UserGraph")->isHidden());
    auto *chart = C<TResultChart>("chart_UserData");
    C<QScrollBar>("scrollBar_User")->setValue(5);
    EXPECT_EQ(chart->Line(0)->name(), "Value = 0 [Unit]");
    EXPECT_NEAR(chart->Cursor(), 2 + 6.0 / 24, 1e-9);
    EXPECT_EQ(C<QScrollBar>("scrollBar_User")->maximum(), 8759);
    const qreal top = chart->ValueMax();
    C<QToolButton>("UpDown1ExtFileUp")->click();
    EXPECT_GT(chart->ValueMax(), top);

    ui.Clear();
    ui.Script({kv::MsgAnswer::Yes});
    C<QPushButton>("btn_DelExtFile")->click();
    EXPECT_EQ(Variant().NoExtFile, 1);
    EXPECT_EQ(Variant().EXT_FILE, "");
    EXPECT_EQ(C<QLabel>("lb_BoundaryPathFileName")->text(), "");
}

// A long path of the external file gives way at its start: the file's name stays in view, the
// tooltip holds the whole path, and the page keeps to the window's smallest width.
TEST_F(VariantWindow, ALongExternalPathKeepsItsNameInViewAndThePageItsWidth) {
    NewProject();
    QStringList lines = {"A", "[-]"};
    for (int h = 0; h < 8760; ++h)
        lines << "1";
    const QString folder = dir.filePath(QString("a-folder-with-a-rather-long-name/").repeated(5));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "boundary.ext";
    WriteFile(path, lines.join("\r\n").toLatin1());
    ui.ScriptFiles({path.toStdString()});
    C<QPushButton>("btn_LoadExtFile")->click();
    ASSERT_EQ(Variant().EXT_FILE, path.toStdString());
    C<QTabWidget>("PageControl1")->setCurrentIndex(2);
    w->SubWindow()->resize(1, 1);
    QApplication::processEvents();
    auto *label = C<TPathLabel>("lb_BoundaryPathFileName");
    EXPECT_EQ(label->text(), path);
    EXPECT_EQ(label->toolTip(), path);
    EXPECT_TRUE(label->Shown().startsWith(QChar(0x2026))) << label->Shown().toStdString();
    EXPECT_TRUE(label->Shown().endsWith("/boundary.ext")) << label->Shown().toStdString();
    QWidget *page = C<QTabWidget>("PageControl1")->currentWidget();
    EXPECT_LE(page->minimumSizeHint().width(), page->width());
}

// The external table's columns take the width of their titles and of every weekday's time, at
// the window's smallest size and maximised; a cell cut where room runs out tells its whole text.
TEST_F(VariantWindow, TheExternalTableShowsItsTitlesAndTimesWhole) {
    form->showNormal();
    form->resize(1920, 1080);
    NewProject();
    const QString path = dir.filePath("boundary.ext");
    WriteFile(path, YearFile("Outdoor temperature north\tSet point", "[°C]\t[°C]", "-12.5\t20"));
    ui.ScriptFiles({path.toStdString()});
    C<QPushButton>("btn_LoadExtFile")->click();
    ASSERT_EQ(Variant().EXT_FILE, path.toStdString());
    C<QTabWidget>("PageControl1")->setCurrentIndex(2);
    for (const bool large : {false, true}) {
        if (large) {
            w->SubWindow()->showMaximized();
        } else {
            w->SubWindow()->showNormal();
            w->SubWindow()->resize(1, 1);
        }
        QApplication::processEvents();
        ASSERT_TRUE(Shown("grid_User"));
        for (const std::string &f :
             windowwalk::CutCells(C<QTabWidget>("PageControl1")->currentWidget()))
            ADD_FAILURE() << w->width() << "x" << w->height() << " " << f;
    }
}

// The commands that need a file show with one only: without a file only New and Load stand on the
// page, and Save offers nothing; a new table brings Save, Remove and its table, a file read the
// chart as well, and removing it or a file refused takes them away again.
TEST_F(VariantWindow, TheExternalFileCommandsThatNeedAFileShowWithOneOnly) {
    NewProject();
    w->PageControl1->setCurrentWidget(C<QWidget>("ts_externalData"));
    const auto expectShown = [&](const char *step, std::initializer_list<int> shown) {
        SCOPED_TRACE(step);
        for (int n = 1; n <= 6; ++n) {
            const std::string panel = "panel_extFile" + std::to_string(n);
            EXPECT_EQ(Shown(panel.c_str()), std::find(shown.begin(), shown.end(), n) != shown.end())
                << panel;
        }
        EXPECT_EQ(Shown("combo_Column"), std::find(shown.begin(), shown.end(), 6) != shown.end());
    };
    for (auto [panel, button] : {std::pair{"panel_extFile1", "btn_LoadExtFile"},
                                 {"panel_extFile2", "btn_NewExtFile"},
                                 {"panel_extFile3", "btn_SaveExtFile"},
                                 {"panel_extFile4", "btn_DelExtFile"},
                                 {"panel_extFile5", "btn_EditExtFile"},
                                 {"panel_extFile6", "btn_GraphExtFile"}})
        EXPECT_EQ(C<QWidget>(button)->parentWidget(), C<QWidget>(panel)) << button;
    expectShown("no file", {1, 2});
    EXPECT_FALSE(Shown("grid_User"));
    ui.Clear();
    C<QPushButton>("btn_SaveExtFile")->click();
    EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(ui.Texts());
    EXPECT_TRUE(ui.FileChoices.empty());

    ui.Script({kv::MsgAnswer::Yes});
    C<QPushButton>("btn_NewExtFile")->click();
    expectShown("new table", {1, 2, 3, 4, 5});
    EXPECT_TRUE(Shown("grid_User"));

    QStringList lines = {"A", "[-]"};
    for (int h = 0; h < 8760; ++h)
        lines << "1";
    const QString year = dir.filePath("year.ext");
    WriteFile(year, lines.join("\r\n").toLatin1());
    ui.Clear();
    ui.ScriptFiles({year.toStdString()});
    C<QPushButton>("btn_LoadExtFile")->click();
    ASSERT_EQ(Variant().NoExtFile, 0);
    expectShown("file read", {1, 2, 3, 4, 5, 6});

    ui.Clear();
    ui.Script({kv::MsgAnswer::Yes});
    C<QPushButton>("btn_DelExtFile")->click();
    ASSERT_EQ(Variant().NoExtFile, 1);
    expectShown("file removed", {1, 2});

    lines.removeLast();
    const QString shorter = dir.filePath("short.ext");
    WriteFile(shorter, lines.join("\r\n").toLatin1());
    ui.Clear();
    ui.ScriptFiles({year.toStdString()});
    C<QPushButton>("btn_LoadExtFile")->click();
    expectShown("file read again", {1, 2, 3, 4, 5, 6});
    ui.Clear();
    ui.ScriptFiles({shorter.toStdString()});
    C<QPushButton>("btn_LoadExtFile")->click();
    ASSERT_EQ(Variant().NoExtFile, 1);
    expectShown("file refused", {1, 2});
}

// A write that fails (its folder gone) keeps the typed table, the file the variant had and the
// changed mark, and the box says why; neither OK nor Save takes a path that holds nothing.
TEST_F(VariantWindow, AFailedExternalWriteKeepsTheTableAndTheFile) {
    NewProject();
    QStringList lines = {"A", "[-]"};
    for (int h = 0; h < 8760; ++h)
        lines << "1";
    QDir().mkpath(dir.filePath("ext"));
    const QString path = dir.filePath("ext/boundary.ext");
    WriteFile(path, lines.join("\r\n").toLatin1());
    ui.ScriptFiles({path.toStdString()});
    C<QPushButton>("btn_LoadExtFile")->click();
    ASSERT_EQ(Variant().EXT_FILE, path.toStdString());
    C<QPushButton>("btn_EditExtFile")->click();
    QAbstractItemModel *m = C<QTableView>("grid_User")->model();
    ASSERT_EQ(m->rowCount(), 8762);
    m->setData(m->index(5, 2), "7.5");
    ASSERT_EQ(Variant().ExtFileChanged, 1);
    ASSERT_TRUE(QDir(dir.filePath("ext")).removeRecursively());
    const std::string nowhere = dir.filePath("gone/other.ext").toStdString();
    // The box names the file that was not written, and why.
    auto expectKept = [&](const char *step, const std::string &target) {
        SCOPED_TRACE(step);
        ASSERT_FALSE(ui.Boxes.empty());
        EXPECT_EQ(ui.Boxes.back().Title, kv::TitleError);
        EXPECT_NE(ui.Boxes.back().Text.find("folder"), std::string::npos) << ui.Boxes.back().Text;
        EXPECT_NE(ui.Boxes.back().Text.find(target), std::string::npos) << ui.Boxes.back().Text;
        EXPECT_EQ(Variant().EXT_FILE, path.toStdString());
        EXPECT_EQ(Variant().NoExtFile, 0);
        EXPECT_EQ(Variant().ExtFileChanged, 1);
        EXPECT_EQ(C<QLabel>("lb_BoundaryPathFileName")->text(), path);
        EXPECT_EQ(m->index(5, 2).data().toString(), "7.5");
        EXPECT_TRUE(Shown("btnUebernehmen"));
    };

    ui.Clear();
    ui.Script({kv::MsgAnswer::Ok});
    ui.ScriptFiles({nowhere});
    C<QPushButton>("btn_SaveExtFile")->click();
    expectKept("Save", nowhere);

    ui.Clear();
    C<QPushButton>("btnUebernehmen")->click();
    expectKept("OK", path.toStdString());

    // With the folder back, OK writes the table and reads it again.
    QDir().mkpath(dir.filePath("ext"));
    ui.Clear();
    C<QPushButton>("btnUebernehmen")->click();
    EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(ui.Texts());
    EXPECT_EQ(Variant().ExtFileChanged, 0);
    EXPECT_EQ(Variant().EXT_FILE, path.toStdString());
    EXPECT_EQ(m->index(5, 2).data().toString(), "7.5");
    EXPECT_FALSE(Shown("btnUebernehmen"));
}

// A save of a typed table cancelled in its question or in the file dialog leaves the table as
// unsaved changes: OK stays, the frame's closing asks, and its Yes offers the save again.
TEST_F(VariantWindow, ACancelledExternalSaveKeepsTheTypedTable) {
    NewProject();
    ui.Script({kv::MsgAnswer::Yes});
    C<QPushButton>("btn_NewExtFile")->click();
    QAbstractItemModel *m = C<QTableView>("grid_User")->model();
    m->setData(m->index(5, 2), "7.5");
    const unsigned char noFile = Variant().NoExtFile;
    for (const bool inDialog : {false, true}) {
        SCOPED_TRACE(inDialog ? "dialog cancelled" : "question cancelled");
        ui.Clear();
        ui.Script({inDialog ? kv::MsgAnswer::Ok : kv::MsgAnswer::Cancel});
        C<QPushButton>("btnUebernehmen")->click();
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Text, "Save external data file?");
        EXPECT_EQ(ui.FileChoices.size(), inDialog ? 1u : 0u);
        EXPECT_EQ(Variant().ExtFileChanged, 1);
        EXPECT_EQ(Variant().NoExtFile, noFile);
        EXPECT_EQ(m->index(5, 2).data().toString(), "7.5");
        EXPECT_TRUE(Shown("btnUebernehmen"));
    }
    ui.Clear();
    ui.Script({kv::MsgAnswer::Cancel});
    w->SubWindow()->close();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Form-data has been changed.\r\n\nAccept modified data ?\r\n\n");
    EXPECT_NE(Variant().Editor, nullptr);
    const std::string path = dir.filePath("typed.ext").toStdString();
    ui.Clear();
    ui.Script({kv::MsgAnswer::Yes, kv::MsgAnswer::Ok});
    ui.ScriptFiles({path});
    w->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Variant().Editor, nullptr);
    EXPECT_EQ(Variant().EXT_FILE, path);
    EXPECT_EQ(Variant().ExtFileChanged, 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
}

TEST_F(VariantWindow, LoadingAShortExternalFileIsRefused) {
    NewProject();
    QStringList lines = {"A", "[-]"};
    for (int h = 0; h < 8759; ++h)
        lines << "1";
    const QString path = dir.filePath("short.ext");
    WriteFile(path, lines.join("\r\n").toLatin1());
    ui.ScriptFiles({path.toStdString()});
    C<QPushButton>("btn_LoadExtFile")->click();
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_NE(ui.Boxes[0].Text.find("External data file not accepted!"), std::string::npos);
    EXPECT_EQ(Variant().NoExtFile, 1);
    EXPECT_EQ(Variant().EXT_FILE, "");
}

// Load takes an external file as its title line says: a line with tabs is split at its tabs, as a
// spreadsheet writes it, so a title keeps its blank and an empty cell is no value of the next
// column; a data line that does not match the titles, or titles that do not match the data, are
// refused with what the file holds. Columns aligned with blanks are read as before. A save with
// nothing edited writes the file the way it was read.
TEST_F(VariantWindow, AnExternalFileIsReadAsItsTitlesSayAndSavedAsItWas) {
    NewProject();
    struct Case {
        const char *what;
        QByteArray text;
        std::string refusal;                  // empty: the file is taken
        std::vector<std::string> titles = {}; // of a file taken, as the column lists show them
    };
    const Case cases[] = {
        {"an empty cell", YearFile("Te\tHot", "[C]\t[C]", "20.5\t21", "\t65.0"),
         "Invalid data-line ! File <x.ext>, line 4003, column 1 (Te) is empty: two tabs in a row "
         "(or a tab at the line's start) leave a cell without value; type the hour's value into "
         "it. Check external data file."},
        {"a value without title", YearFile("Te\tHot", "[C]\t[C]", "20.5\t21", "20.5\t21\t22"),
         "Invalid data-line ! File <x.ext>, line 4003 holds 3 values for 2 titles: column 3 has "
         "no title. Check external data file."},
        {"titles with blanks over columns aligned with blanks",
         YearFile("Outdoor temp    Set point", "[C]  [C]", "   20.5     21.0", ""),
         "",
         {"Outdoor temp", "Set point"}},
        {"titles with blanks over tabs, an empty line after the last hour",
         YearFile("Outdoor temp    Set point", "[C]\t[C]", "20.5\t21.0", "") + "\r\n",
         "",
         {"Outdoor temp", "Set point"}},
        {"columns aligned with blanks",
         YearFile("   Te      Hot", "  [C]      [C]", "   20.5     21.0", ""),
         "",
         {"Te", "Hot"}},
        {"titles with blanks between tabs",
         YearFile("Outdoor temp\tSet point\t", "[C]\t[C]\t", "20.5\t21\t", ""),
         "",
         {"Outdoor temp", "Set point"}},
    };
    const QString path = dir.filePath("x.ext");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(path, c.text);
        ui.Clear();
        ui.ScriptFiles({path.toStdString()});
        C<QPushButton>("btn_LoadExtFile")->click();
        if (!c.refusal.empty()) {
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.refusal});
            EXPECT_EQ(Variant().NoExtFile, 1);
            EXPECT_EQ(Variant().EXT_FILE, "");
            continue;
        }
        EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(Variant().EXT_FILE, path.toStdString());
        std::vector<std::string> listed;
        for (int i = 0; i < C<QComboBox>("combo_extFileTe")->count(); ++i)
            listed.push_back(C<QComboBox>("combo_extFileTe")->itemText(i).toStdString());
        EXPECT_EQ(listed, c.titles);
    }

    // The last file, saved with nothing edited, keeps its titles, units and columns.
    const QString saved = dir.filePath("saved.ext");
    ui.Clear();
    ui.Script({kv::MsgAnswer::Ok});
    ui.ScriptFiles({saved.toStdString()});
    C<QPushButton>("btn_SaveExtFile")->click();
    EXPECT_TRUE(ui.Texts().size() == 1u) << ::testing::PrintToString(ui.Texts());
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == std::prev(std::end(cases))->text);
}

// A file of 60 columns: its Load tells once that only the first 50 are shown and used, and the
// table and the column lists hold those 50; a value edited and saved leaves every line with its
// 60 columns, the others as they were, and the Load takes the saved file again.
TEST_F(VariantWindow, AWideExternalFileIsToldOnceAndSavedWithEveryColumn) {
    NewProject();
    QStringList titles, units, row;
    for (int c = 1; c <= 60; ++c) {
        titles << "T" + QString::number(c);
        units << "[-]";
        row << QString::number(c) + ".5";
    }
    const QString path = dir.filePath("wide60.ext");
    const QByteArray year = YearFile(titles.join('\t'), units.join('\t'), row.join('\t'));
    WriteFile(path, year);
    ui.ScriptFiles({path.toStdString()});
    C<QPushButton>("btn_LoadExtFile")->click();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{kv::MsgExtWideFile("wide60.ext", 60)});
    ASSERT_EQ(Variant().EXT_FILE, path.toStdString());
    EXPECT_EQ(C<QComboBox>("combo_extFileTe")->count(), 50);
    C<QPushButton>("btn_EditExtFile")->click();
    QAbstractItemModel *m = C<QTableView>("grid_User")->model();
    EXPECT_EQ(m->columnCount(), 2 + 50);
    ASSERT_TRUE(m->setData(m->index(2 + 101, 2 + 7), "7.25"));

    const QString saved = dir.filePath("wide60.saved.ext");
    ui.Clear();
    ui.Script({kv::MsgAnswer::Ok});
    ui.ScriptFiles({saved.toStdString()});
    C<QPushButton>("btn_SaveExtFile")->click();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Save external data file?"});
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> before = year.split('\n'), after = file.readAll().split('\n');
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        QStringList expected = QString::fromLatin1(before[i]).trimmed().split('\t');
        if (i == 2 + 101)
            expected[7] = "7.25";
        EXPECT_EQ(QString::fromLatin1(after[i]).trimmed().split('\t'), expected) << i;
    }

    ui.Clear();
    ui.ScriptFiles({saved.toStdString()});
    C<QPushButton>("btn_LoadExtFile")->click();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{kv::MsgExtWideFile("wide60.saved.ext", 60)});
    EXPECT_EQ(Variant().EXT_FILE, saved.toStdString());
}

// A save writes every value nobody edited as the file held it, to its last digit (a script or a
// spreadsheet writes 17 significant digits, the general format 15), and a trailing zero too; an
// edited cell alone is written as a number anew, and an edit that types what stands is none.
TEST_F(VariantWindow, ASaveWritesTheValuesNotEditedAsTheyWereRead) {
    NewProject();
    const QString path = dir.filePath("x.ext");
    const QByteArray year =
        YearFile("A\tB\tC\t", "[-]\t[-]\t[-]\t", "5.416666667666667\t0.10000000000000001\t2.50\t",
                 "0.33333333333333331\t1e-05\t-0\t");
    WriteFile(path, year);
    ui.ScriptFiles({path.toStdString()});
    C<QPushButton>("btn_LoadExtFile")->click();
    ASSERT_EQ(Variant().EXT_FILE, path.toStdString()) << ::testing::PrintToString(ui.Texts());
    const auto save = [&](const QString &to) {
        ui.Clear();
        ui.Script({kv::MsgAnswer::Ok});
        ui.ScriptFiles({to.toStdString()});
        C<QPushButton>("btn_SaveExtFile")->click();
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Save external data file?"});
        QFile file(to);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    EXPECT_TRUE(save(dir.filePath("unedited.ext")) == year);

    QAbstractItemModel *m = C<QTableView>("grid_User")->model();
    ASSERT_TRUE(m->setData(m->index(2 + 7, 3), "0.30"));
    ASSERT_TRUE(m->setData(m->index(2 + 8, 2), "5.416666667666667"));
    const QList<QByteArray> before = year.split('\n'),
                            after = save(dir.filePath("edited.ext")).split('\n');
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        if (i == 2 + 7)
            EXPECT_EQ(after[i].toStdString(), "5.416666667666667\t0.3\t2.50\t\r");
        else
            EXPECT_TRUE(after[i] == before[i]) << i << ": " << after[i].toStdString();
}

// The table of a file the run refuses (3 titles over 2 values a line, the file changed by another
// program after Load took it) says what the run says, and shows what the file holds; a save
// writes no value the file did not hold or the user did not type: a missing cell or an empty
// title is named, and nothing is written.
TEST_F(VariantWindow, TheTableOfAFileTheRunRefusesSaysSoAndASaveInventsNothing) {
    NewProject();
    const QString path = dir.filePath("x.ext");
    WriteFile(path, YearFile("A\tB", "A\tB", "1\t2"));
    ui.ScriptFiles({path.toStdString()});
    C<QPushButton>("btn_LoadExtFile")->click();
    ASSERT_EQ(Variant().EXT_FILE, path.toStdString()) << ::testing::PrintToString(ui.Texts());
    WriteFile(path, YearFile("A\tB\tC", "A\tB\tC", "1\t2"));
    const std::string refusal = "Titles and data do not match ! File <x.ext>, line 1 holds 3 "
                                "titles (A, B, C), the data lines 2 values each. Check external "
                                "data file.";
    std::string text;
    ASSERT_TRUE(kv::ReadExtDataText(path.toStdString(), text));
    ASSERT_EQ(kv::ExtFileFault(text, "x.ext"), refusal); // the run's check
    ui.Clear();
    C<QPushButton>("btn_EditExtFile")->click();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{refusal});
    QAbstractItemModel *m = C<QTableView>("grid_User")->model();
    EXPECT_EQ(m->index(0, 4).data().toString(), "C");
    EXPECT_EQ(m->index(2, 3).data().toString(), "2");
    EXPECT_EQ(m->index(2, 4).data().toString(), "");

    const QString saved = dir.filePath("saved.ext");
    const std::string notSaved = " The external data file is not saved.";
    const struct {
        const char *what;
        std::function<void()> edit;
        std::string refusal;
    } saves[] = {
        {"nothing edited", [] {},
         "Hour 1, column 3 (C) holds no value: type the hour's value, or delete the column." +
             notSaved},
        {"a title emptied", [&] { m->setData(m->index(0, 2), ""); },
         "Column 1 has no title: type one, or delete the column." + notSaved},
    };
    for (const auto &save : saves) {
        SCOPED_TRACE(save.what);
        save.edit();
        ui.Clear();
        ui.Script({kv::MsgAnswer::Ok});
        ui.ScriptFiles({saved.toStdString()});
        C<QPushButton>("btn_SaveExtFile")->click();
        EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Save external data file?", save.refusal}));
        EXPECT_FALSE(QFile::exists(saved));
        EXPECT_EQ(Variant().EXT_FILE, path.toStdString());
    }
}

// The climate button's import of a weather-service year holds every hour to what the load takes:
// a humidity of 150 % is refused with its source line before anything is asked, nothing is
// written to the climate folder and the variant keeps its climate.
TEST_F(VariantWindow, AnImportedYearTheLoadWouldRefuseIsNotWritten) {
    NewProject();
    const std::string climate = Variant().TRYORT;
    QFile fixture(QString(KV_TEST_DATA) + "/climate/small-try.dat");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QStringList l = QString::fromLatin1(fixture.readAll()).split("\r\n", Qt::SkipEmptyParts);
    const int header = static_cast<int>(l.indexOf(QRegularExpression("^\\*\\*\\*.*"))) + 1;
    QStringList lines = l.mid(0, header);
    for (int h = 0; h < 8760; ++h)
        lines << l[header + h % (l.size() - header)];
    lines[header + 4000].replace(63, 3, "150");
    const QString source = dir.filePath("year.dat");
    WriteFile(source, (lines.join("\r\n") + "\r\n").toLatin1());
    StartFolder = dir.filePath("start").toStdString();
    QDir().mkpath(dir.filePath("start/Lib/ClimateData"));
    C<QTabWidget>("PageControl1")->setCurrentIndex(1);
    ui.ScriptFiles({source.toStdString()});
    C<QPushButton>("button_TRY")->click();
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Value out of range ! File <year.dat>, line 4011, characters 64 to "
                              "66: relative humidity [%] = 150 (range 0 to 105). Check climate "
                              "data file.",
                              "Climate file not created!"}));
    EXPECT_TRUE(ui.InputBoxes.empty());
    EXPECT_TRUE(QDir(dir.filePath("start/Lib/ClimateData")).isEmpty());
    EXPECT_EQ(Variant().TRYORT, climate);
    EXPECT_EQ(Variant().ClimateMissing, 0);
}

// The table reads what a year can hold: a file with more rows below its titles and units (here
// empty lines, which are rows too, before a last hour) is refused with the words of the
// variant's Load, and nothing of it is kept.
TEST_F(VariantWindow, AnExternalFileLongerThanAYearIsNotReadIntoTheTable) {
    QStringList lines = {"A", "[-]"};
    for (int h = 0; h < 8760; ++h)
        lines << "1";
    for (int k = 0; k < 40000; ++k)
        lines << "";
    lines << "1";
    const QString ext = dir.filePath("long.ext");
    WriteFile(ext, lines.join("\n").toLatin1());
    QFile box(QString(KV_TEST_DATA) + "/engine/box.kvd");
    ASSERT_TRUE(box.open(QIODevice::ReadOnly));
    QByteArray text = box.readAll();
    const int at = text.indexOf("EXT_FILE  = ");
    ASSERT_GE(at, 0);
    text.insert(at + 12, ext.toLatin1());
    const QString project = dir.filePath("long.kvd");
    WriteFile(project, text);
    ASSERT_TRUE(form->OpenProjectFile(project));
    ASSERT_EQ(Variant().EXT_FILE, ext.toStdString());
    ui.Clear();
    Tree()->Commands().OpenNodeDialog(VariantNode(0));
    w = dynamic_cast<TFormVariant *>(static_cast<TEditorBase *>(Variant().Editor));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(ui.Boxes.size(), 1u) << ::testing::PrintToString(ui.Texts());
    EXPECT_EQ(ui.Boxes[0].Title, kv::TitleError);
    EXPECT_EQ(ui.Boxes[0].Text, kv::MsgExtLineCount("long.ext"));
    EXPECT_EQ(C<QTableView>("grid_User")->model()->rowCount(), 0);
}

TEST_F(VariantWindow, AFifthWindowIsRefusedAndHelpFollowsThePage) {
    ASSERT_TRUE(form->CreateNewProject());
    // Four variants, four windows.
    for (int i = 1; i < 5; ++i) {
        Tree()->SelectNode(Root());
        ASSERT_TRUE(Tree()->Commands().NodeNewClick() || Root()->Count() > static_cast<size_t>(i));
    }
    ASSERT_GE(Root()->Count(), 5u);
    for (int i = 0; i < 4; ++i)
        Open(i);
    EXPECT_EQ(OpenVariantWindows, 4);
    ui.Clear();
    Tree()->Commands().OpenNodeDialog(VariantNode(4));
    EXPECT_EQ(Variant(4).Editor, nullptr);
    EXPECT_EQ(OpenVariantWindows, 4);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Open Variant-Forms exceeds the limit"), std::string::npos);
    const int pages[] = {18, 21, 27, 29, 30};
    for (int p = 0; p < 5; ++p) {
        w->PageControl1->setCurrentIndex(p);
        EXPECT_EQ(w->HelpPage(), pages[p]);
    }
    if (qEnvironmentVariableIsSet("KV_SCREENSHOT")) {
        w->SubWindow()->resize(900, 700);
        w->PageControl1->setCurrentIndex(0);
        w->grab().save("/tmp/variant-general.png");
        w->PageControl1->setCurrentIndex(1);
        w->grab().save("/tmp/variant-climate.png");
    }
}

TEST_F(VariantWindow, StartWithAnInvalidValueRunsTheStoredSettings) {
    OpenBox();
    SetPeriod(0, 0, 0, 0);
    C<QPushButton>("btnUebernehmen")->click();
    ui.Clear();
    C<QLineEdit>("edit_hre")->setText(""); // an invalid value: the box, then the run anyway
    C<QPushButton>("sbtn_Calc")->click();
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_NE(ui.Boxes[0].Text.find("hre"), std::string::npos);
    EXPECT_EQ(Variant().VarData.ResultsValid, 1);
    EXPECT_EQ(Variant().VarData.HourCounter, 25);
    // The field still holds the untaken value, so the window stays changed.
    EXPECT_TRUE(Shown("btnUebernehmen"));
}

// The description the window fills, longer than its field, reads from its start after each
// refresh that fills it again with the same text: OK, the window's own START, START from the main
// window, a take-over by the project's save. The user's typing in it ends at its cursor until the
// user leaves it.
TEST_F(VariantWindow, TheDescriptionReadsFromItsStartAfterOkAndEveryStart) {
    const QString file = dir.filePath("template1.kvd");
    ASSERT_TRUE(QFile::copy(QDir(KV_SOURCE_DIR).filePath("Templates/template1.kvd"), file));
    ASSERT_TRUE(form->OpenProjectFile(file));
    Open(0);
    // The user works in the main window: its fields take the focus.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QLineEdit *description = C<QLineEdit>("editComm");
    ASSERT_GT(description->fontMetrics().horizontalAdvance(description->text()),
              description->width());
    const QString text = description->text();
    auto readsFromItsStart = [&](const char *after) {
        EXPECT_EQ(description->cursorPosition(), 0) << after;
        EXPECT_EQ(description->text(), text) << after;
    };
    readsFromItsStart("opening");
    SetPeriod(0, 0, 1, 0); // two days: the runs are short
    C<QPushButton>("btnUebernehmen")->click();
    readsFromItsStart("OK");
    C<QPushButton>("sbtn_Calc")->click();
    ASSERT_EQ(Variant().VarData.ResultsValid, 1);
    readsFromItsStart("the window's START");
    Click("btn_StartSim");
    readsFromItsStart("START of the main window");

    // Typed at its end and left for OK: the user's text, the window's again after the OK.
    description->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(description->hasFocus());
    description->end(false);
    QTest::keyClicks(description, " 2");
    EXPECT_EQ(description->cursorPosition(), description->text().size());
    C<QPushButton>("btnUebernehmen")->setFocus(Qt::MouseFocusReason);
    C<QPushButton>("btnUebernehmen")->click();
    EXPECT_EQ(Variant().COMM, (text + " 2").toStdString());
    EXPECT_EQ(description->cursorPosition(), 0) << "OK after typing";
    C<QLineEdit>("edit_Ort")->setText("Ulm");
    ASSERT_TRUE(form->SaveProjectAs(dir.filePath("saved.kvd")));
    EXPECT_EQ(Variant().LOCATION, "Ulm");
    EXPECT_EQ(description->cursorPosition(), 0) << "the save's take-over";
}

// Enter presses the red OK while it shows; Escape closes as the frame's close does.
TEST_F(VariantWindow, EnterTakesOverAndEscapeCloses) {
    NewProject();
    QTest::keyClick(w, Qt::Key_Return); // nothing changed: the grey OK does nothing
    EXPECT_TRUE(ui.Boxes.empty());
    C<QLineEdit>("edit_Ort")->setText("Ulm");
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(Variant().LOCATION, "Ulm");
    C<QLineEdit>("edit_Ort")->setText("Bonn");
    // Escape asks about what was typed: Cancel keeps the window and the text, No drops it.
    ui.Script({kv::MsgAnswer::Cancel});
    QTest::keyClick(w, Qt::Key_Escape);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(Variant().Editor, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(C<QLineEdit>("edit_Ort")->text(), "Bonn");
    ui.Script({kv::MsgAnswer::No});
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(ui.Boxes.size(), 2u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Variant().LOCATION, "Ulm");
    EXPECT_EQ(Variant().Editor, nullptr);
}

// The zone charts after a run: each slider moves its own chart's cursor and writes the values at
// it into the legend; with Shift held the other slider follows; the axis buttons move one end of
// the value axis by a tenth of its span; the digit keys zoom around the cursor.
TEST_F(VariantWindow, ResultSlidersAxisButtonsAndZoomKeys) {
    OpenBox();
    SetPeriod(0, 0, 1, 0);
    C<QComboBox>("combo_TimeStep")->setCurrentIndex(1); // 30 min: n = 2
    C<QPushButton>("sbtn_Calc")->click();
    ASSERT_EQ(Variant().VarData.ResultsValid, 1);
    auto *T = C<TResultChart>("transGraphT");
    auto *Qc = C<TResultChart>("transGraphQ");
    QScrollBar *sT = C<QScrollBar>("scrollBar_T");
    QScrollBar *sQ = C<QScrollBar>("scrollBar_Qh");
    QTableView *grid = C<QTableView>("transGrid");
    auto cell = [&](int row, int col) { return grid->model()->index(row, col).data().toString(); };

    sT->setValue(7);
    EXPECT_EQ(T->Line(0)->name(), "Te :   " + cell(9, 2) + " °C");
    EXPECT_EQ(T->Line(1)->name(), "Tz1: Box :  " + cell(9, 3) + " °C");
    EXPECT_EQ(sQ->value(), 0); // no Shift: the other chart stays
    EXPECT_EQ(kv::Shared().lb_Loop, "7");
    // The range follows the time axis: the whole period, n steps per hour.
    const int lo = sT->minimum(), hi = sT->maximum();
    EXPECT_LE(lo, 0);
    EXPECT_GE(hi, 2 * 47);
    EXPECT_LE(hi, 2 * 48 + 1);
    // Positions outside the rows select the first and the last row.
    sT->setValue(lo);
    EXPECT_EQ(w->resultPage->ChartRow(T), 0);
    sT->setValue(hi);
    EXPECT_NEAR(T->Cursor(), T->RangeTo(), 1e-9); // the end of the period's last day
    EXPECT_NEAR(T->RangeTo(), 4.0, 1e-12);

    QTest::keyPress(sT, Qt::Key_Shift, Qt::ShiftModifier);
    sT->setValue(20);
    EXPECT_EQ(sQ->value(), 20);
    EXPECT_EQ(Qc->Line(0)->name(),
              "Qtot : " + cell(22, Variant().VarData.StepsPerHour * 0 + 5) + " W");
    QTest::keyRelease(sT, Qt::Key_Shift);
    sT->setValue(30);
    EXPECT_EQ(sQ->value(), 20);
    // The menus name the curves, the zone's by its name, whatever the legend shows.
    for (auto [item, text] : {std::pair{"MenuItemT0", "Te"},
                              {"MenuItemT1", "Tz1: Box"},
                              {"MenuItemT2", "Tz2"},
                              {"MenuItemT6", "Additional Tz"},
                              {"MenuItemQ0", "Qtot (all zones)"},
                              {"MenuItemQ1", "Qz1: Box"},
                              {"MenuItemQ6", "Additional Qz"}})
        EXPECT_EQ(w->findChild<QAction *>(item)->text().toStdString(), text) << item;

    // Axis buttons move an end by the step between the ticks: the upper arrow raises the top,
    // the lower pair's upper arrow the bottom; reset fits the values again.
    const qreal y0 = T->ValueMin(), y1 = T->ValueMax();
    const qreal a = kvgui::TickStep(T->ValueAxis(TResultChart::Side::Left));
    C<QToolButton>("UpDownL1Up")->click();
    EXPECT_NEAR(T->ValueMax(), y1 + a, 1e-9);
    const qreal b = kvgui::TickStep(T->ValueAxis(TResultChart::Side::Left));
    C<QToolButton>("UpDownL2Up")->click();
    EXPECT_NEAR(T->ValueMin(), y0 + b, 1e-9);
    EXPECT_TRUE(T->ValueAxisManual());
    C<QToolButton>("UpDownL")->click();
    EXPECT_FALSE(T->ValueAxisManual());
    EXPECT_NEAR(T->ValueMax(), y1, 1e-9);

    // Keys 5 and 6 show the same window of +/- 6.125 days around the cursor, key 1 +/- 1.02.
    for (auto [key, half] : {std::pair{'5', 6.125}, {'6', 6.125}, {'1', 1.0208333}}) {
        QTest::keyClick(T, key);
        EXPECT_NEAR(T->RangeTo() - T->RangeFrom(), 2 * half, 1e-6) << key;
        EXPECT_NEAR((T->RangeTo() + T->RangeFrom()) / 2, T->Cursor(), 1e-9) << key;
    }
    // The slider's range follows the zoomed axis at its next move.
    sT->setValue(31);
    EXPECT_NEAR(sT->maximum() - sT->minimum(), 2 * 24 * 2 * 1.0208333 + 3, 1);
    QTest::keyClick(T, ' ');
    EXPECT_GT(T->RangeTo() - T->RangeFrom(), 1.9);

    // One legend switch for both charts, from the menu or the key; one background switch.
    // Without the legends both charts keep a right margin of 3 per cent, with them none.
    EXPECT_EQ(T->RightMarginPercent(), 0);
    w->findChild<QAction *>("MenuItemLegend2")->trigger();
    EXPECT_FALSE(T->chart()->legend()->isVisible());
    EXPECT_FALSE(Qc->chart()->legend()->isVisible());
    EXPECT_FALSE(w->findChild<QAction *>("MenuItemLegend1")->isChecked());
    EXPECT_EQ(T->RightMarginPercent(), 3);
    EXPECT_EQ(Qc->chart()->margins().right(), std::max(2, Qc->width() * 3 / 100));
    QTest::keyClick(T, 'l');
    EXPECT_TRUE(Qc->chart()->legend()->isVisible());
    EXPECT_TRUE(w->findChild<QAction *>("MenuItemLegend2")->isChecked());
    EXPECT_EQ(Qc->RightMarginPercent(), 0);
    // On white ground the white zone curve turns black and the value label and the extra-zone
    // choice white; back on black the reverse.
    QTest::keyClick(T, 'b');
    EXPECT_FALSE(T->BlackBackground());
    EXPECT_FALSE(Qc->BlackBackground());
    EXPECT_EQ(T->Line(4)->color(), QColor(Qt::black));
    EXPECT_TRUE(C<QLabel>("lb_SeriesValueQ")->styleSheet().contains("background: white"));
    EXPECT_TRUE(C<QComboBox>("combo_addQz")->styleSheet().contains("background: white"));
    w->findChild<QAction *>("mi_Background_ResultQz")->trigger();
    EXPECT_TRUE(T->BlackBackground());
    EXPECT_EQ(Qc->Line(4)->color(), QColor(Qt::white));
    EXPECT_TRUE(C<QLabel>("lb_SeriesValueT")->styleSheet().contains("background: black"));
    // The value display: over the Te line it shows the first seven characters of the series'
    // title and the value there.
    w->findChild<QAction *>("MenuItemTValues")->trigger();
    QLabel *value = C<QLabel>("lb_SeriesValueT");
    EXPECT_FALSE(value->isHidden());
    EXPECT_EQ(value->text(), " Move mouse over a line ");
    const kv::ResultTable *table = w->resultPage->Table();
    const QPointF te(static_cast<qreal>(table->X(20)), static_cast<qreal>(table->Value(20, 2)));
    const QPoint at = T->ViewPosition(0, te);
    QMouseEvent move(QEvent::MouseMove, at, T->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(T->viewport(), &move);
    EXPECT_EQ(value->text(), " Te :    " + QString::number(te.y(), 'f', 1) + " ");
    // In the blue the Te line is drawn in on the black ground.
    EXPECT_EQ(value->palette().color(QPalette::WindowText), T->Line(0)->color());
    EXPECT_NE(T->Line(0)->color(), QColor(Qt::blue));
    // A double click brings the slider to the last slider position of the window.
    kv::Shared().lb_Loop = "12";
    QTest::mouseDClick(Qc->viewport(), Qt::LeftButton);
    EXPECT_EQ(sQ->value(), 12);
    // The slider's keys zoom valid results only.
    const qreal span = T->RangeTo() - T->RangeFrom();
    Variant().VarData.ResultsValid = 0;
    QTest::keyClick(sT, '1');
    EXPECT_DOUBLE_EQ(T->RangeTo() - T->RangeFrom(), span);
    Variant().VarData.ResultsValid = 1;
    QTest::keyClick(sT, '1');
    EXPECT_NEAR(T->RangeTo() - T->RangeFrom(), 2 * 1.0208333, 1e-6);
}

// The two climate sliders: the whole year runs to position 8759, which shows hour 8760; below 0
// the first hour; with Shift held the radiation chart follows the temperature chart.
TEST_F(VariantWindow, ClimateSlidersFollowEachOtherWithShift) {
    NewProject();
    auto *T = C<TResultChart>("chart_T");
    auto *I = C<TResultChart>("chart_I");
    QScrollBar *sTe = C<QScrollBar>("scrollBar_Te");
    QScrollBar *sI = C<QScrollBar>("scrollBar_I");
    QTableView *grid = C<QTableView>("grid_TI");
    sTe->setValue(100);
    EXPECT_EQ(sTe->maximum(), 8759);
    EXPECT_LT(sTe->minimum(), 0);
    EXPECT_EQ(T->Line(0)->name(),
              "Te : " + grid->model()->index(102, 2).data().toString().trimmed() + " °C");
    // The marker names the hour, not a value: hour 100 ends on 5 January (a Friday, the year
    // starting on a Monday) at 05:00.
    EXPECT_EQ(T->CursorSeries()->pointLabelsFormat(), "Friday 05.01/05:00");
    EXPECT_EQ(sI->value(), 0);
    QTest::keyPress(sTe, Qt::Key_Shift, Qt::ShiftModifier);
    sTe->setValue(8759);
    QTest::keyRelease(sTe, Qt::Key_Shift);
    EXPECT_EQ(sI->value(), 8759);
    EXPECT_EQ(w->climatePage->ChartRow(I), 8759);
    EXPECT_NEAR(I->Cursor(), 2 + 8760.0 / 24, 1e-9);
    EXPECT_TRUE(I->Line(0)->name().startsWith("Idir: "));
    // The last hour ends on the next 1 January; its weekday is the last hour's (day 365, Monday).
    EXPECT_EQ(I->CursorSeries()->pointLabelsFormat(), "Monday 01.01/00:00");
    EXPECT_EQ(T->CursorSeries()->pointLabelsFormat(), "Monday 01.01/00:00");
    // A cursor on the last day: key "1" would start the window after day 365, so it resets.
    QTest::keyClick(I, '1');
    EXPECT_NEAR(I->RangeFrom(), 2 + 1.0 / 24, 1e-9);
    // The zoom keys work on the slider too: key "2" shows +/- 2 days 1 hour around hour 100.
    sTe->setValue(100);
    QTest::keyClick(sTe, '2');
    EXPECT_NEAR(T->RangeTo() - T->RangeFrom(), 2 * 2.04166666666667, 1e-9);
    EXPECT_EQ(sTe->value(), 100);
    QTest::keyClick(sTe, ' '); // the whole year again
    sTe->setValue(0);
    sTe->setValue(-1);
    EXPECT_EQ(w->climatePage->ChartRow(T), 0);
}

// The clipboard copies of the tables: the zone table under its two title lines, the climate
// table under its header, the element column with element name and quantity, and the small
// tables row by row, every cell followed by a tab.
TEST_F(VariantWindow, TableCopiesCarryTheirTitleLines) {
    OpenBox();
    SetPeriod(0, 0, 0, 0);
    C<QLineEdit>("editName")->setText("Box A");
    C<QPushButton>("sbtn_Calc")->click();
    ASSERT_EQ(Variant().VarData.ResultsValid, 1);
    auto copied = [&](const char *action) {
        QAction *a = w->findChild<QAction *>(action);
        EXPECT_NE(a, nullptr) << action;
        if (a)
            a->trigger();
        return QApplication::clipboard()->text().split("\r\n");
    };
    QTableView *grid = C<QTableView>("transGrid");
    QStringList lines = copied("MenuItem3");
    EXPECT_EQ(lines[0], "Variant-Results: \tBox A");
    EXPECT_EQ(lines[1], " ");
    EXPECT_EQ(lines.size(), 2 + grid->model()->rowCount() + 1); // the text ends with CR LF
    EXPECT_TRUE(lines[2].startsWith("Simul.Hour") || lines[2].endsWith("\t"));
    EXPECT_EQ(lines[4].count('\t'), grid->model()->columnCount());
    EXPECT_TRUE(lines[4].endsWith('\t'));

    lines = copied("MenuItem0");
    EXPECT_EQ(lines.size(), 16 + 1);
    EXPECT_TRUE(lines[0].startsWith(" MONTH\t"));
    EXPECT_TRUE(lines[14].startsWith(" YEAR\t"));
    EXPECT_EQ(lines[15], " \t\t\t");

    C<QComboBox>("combo_Neig")->setCurrentIndex(4);
    lines = copied("MenuItem5");
    EXPECT_EQ(lines[0], "CLIMATE  DATA");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Climate data file: " + C<QLabel>("lb_TRYOrtFile")->text());
    EXPECT_EQ(lines[3], "Radiation data and incident angle for: Slope = 90°, Orientation = South");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines.size(), 5 + 8762 + 1);

    lines = copied("MenuItem10");
    EXPECT_EQ(lines[3], "Radiation data for: Slope = 90°, Orientation = South");
    EXPECT_TRUE(lines[5].startsWith("MONTH *)\t"));
    EXPECT_EQ(lines[5 + 14], "");
    EXPECT_TRUE(lines[5 + 16].startsWith("YEAR\t"));
    EXPECT_EQ(lines[5 + 17], "");
    EXPECT_EQ(lines[5 + 22], "*) Average monthly values");

    // The element table's column: element name and quantity, then the data rows.
    C<QRadioButton>("rb_Tsi")->setChecked(true);
    const QString column = w->collectPage->ColumnText(2);
    lines = column.split("\r\n");
    EXPECT_EQ(lines[0], "South wall");
    EXPECT_EQ(lines[1], "Tsi");
    EXPECT_EQ(lines.size(), 2 + C<QTableView>("grid_Collect")->model()->rowCount() - 4 + 1);
}

// The external data grid: its key filter, the double-click fill, the paste with its repeat
// question, the schedule dialog filling a column, and the refusal to delete the last column.
TEST_F(VariantWindow, ExternalGridKeysFillPasteAndSchedule) {
    NewProject();
    ui.Script({kv::MsgAnswer::Yes});
    C<QPushButton>("btn_NewExtFile")->click();
    Variant().ExtFileChanged = 0;
    QTableView *grid = C<QTableView>("grid_User");
    QAbstractItemModel *m = grid->model();
    auto cell = [&](int r, int c) { return m->index(r, c).data().toString(); };
    w->PageControl1->setCurrentIndex(2);
    // The first key opens the cell's editor, the others go into it.
    auto type = [&](int r, int c, const char *keys) {
        grid->setCurrentIndex(m->index(r, c));
        QTest::keyClick(grid, keys[0]);
        auto *editor = grid->findChild<QLineEdit *>("grid_User_Editor");
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, keys + 1);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits and closes the editor through the event queue.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Data cells: a comma is a point, letters and blanks are dropped; titles take no blank and
    // end at 11 characters.
    type(5, 2, "1,5 x");
    EXPECT_EQ(cell(5, 2), "1.5");
    EXPECT_EQ(Variant().ExtFileChanged, 1);
    type(0, 2, "Heat gains and more");
    EXPECT_EQ(cell(0, 2), "Heatgainsan");
    // The titles and units stand in the table's header, over the values also far down the year,
    // and a title is typed where it stands.
    TTitleRowsHeader *titles = TTitleRowsHeader::Of(grid);
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(titles->TitleRows(), 2);
    grid->scrollTo(m->index(5000, 2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(titles->isVisible());
    EXPECT_TRUE(grid->isRowHidden(1));
    grid->setCurrentIndex(m->index(1, 2));
    QTest::keyClick(grid, 'k');
    auto *editor = titles->findChild<QLineEdit *>("grid_User_Editor");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    const int x = titles->sectionViewportPosition(2);
    EXPECT_TRUE(titles->viewport()->rect().contains(QRect(editor->pos(), editor->size())));
    EXPECT_EQ(editor->geometry().left(), x);
    EXPECT_EQ(editor->geometry().top(), titles->RowBand(1).top());
    QTest::keyClicks(editor, "W h");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(titles->findChild<QLineEdit *>("grid_User_Editor"), nullptr);
    EXPECT_EQ(cell(1, 2), "kWh");

    // Double click on row 26 with Yes to All repeats rows 2 .. 25 down to the last row.
    for (int h = 0; h < 24; ++h)
        m->setData(m->index(2 + h, 2), QString::number(h));
    grid->scrollTo(m->index(26, 2));
    QCoreApplication::processEvents();
    ui.Clear();
    ui.Script({kv::MsgAnswer::YesToAll});
    const QPoint at = grid->visualRect(m->index(26, 2)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Buttons, kv::MsgButtons::YesAllCancel);
    EXPECT_NE(ui.Boxes[0].Text.find("If previous value (23)"), std::string::npos);
    EXPECT_EQ(cell(26, 2), "0");
    EXPECT_EQ(cell(8761, 2), "23");

    // 24 lines from the clipboard into the selected column, repeated after a Yes.
    QStringList day;
    for (int h = 0; h < 24; ++h)
        day << QString::number(100 + h);
    QApplication::clipboard()->setText(day.join("\r\n"));
    grid->setCurrentIndex(m->index(0, 2));
    ui.Clear();
    ui.Script({kv::MsgAnswer::Yes});
    w->findChild<QAction *>("InsertData")->trigger();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(cell(2, 2), "100");
    EXPECT_EQ(cell(8761, 2), "123");
    EXPECT_EQ(cell(0, 2), "Heatgainsan");

    // The schedule dialog fills the column: 2 from 8:00 to 17:00 on working days, else 0.
    w->findChild<QAction *>("CreateSchedule")->trigger();
    Tform_schedule *d = Tform_schedule::Instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->lb_SchedLine->text(), "1");
    EXPECT_EQ(d->lb_Unit1->text(), "Heatgainsan kWh");
    EXPECT_EQ(d->edit_Comm->text(), "External Data");
    d->tb_Hour->SetSelStart(8);
    d->tb_Hour->SetSelEnd(17);
    d->tb_Day->SetSelStart(0);
    d->tb_Day->SetSelEnd(4);
    d->edit_Value1->setText("2");
    d->btnUebernehmenClick();
    EXPECT_EQ(cell(2, 2), "0");
    EXPECT_EQ(cell(2 + 7, 2), "2");
    EXPECT_EQ(cell(2 + 17, 2), "0");
    EXPECT_TRUE(Shown("btnUebernehmen"));

    // The only data column cannot go.
    ui.Clear();
    w->findChild<QAction *>("DeletColumn")->trigger();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, " Can't delete last column!");
    EXPECT_EQ(m->columnCount(), 3);
}

// The region map names the file of the region under the pointer and offers it on a double
// click; a region's caption selects and loads its region, its colour key chooses nothing.
TEST_F(VariantWindow, RegionMapAndRegionCaptions) {
    NewProject();
    C<QPushButton>("btn_ClimateMap")->click();
    QLabel *map = C<QLabel>("image_TRYRegions");
    QLabel *name = C<QLabel>("lb_TRYRegion");
    EXPECT_EQ(name->text(), "---");
    QPoint region1(-1, -1);
    for (int y = 0; y < 323 && region1.x() < 0; ++y)
        for (int x = 0; x < 293; ++x)
            if (kv::RegionMapPixel(x, y) == 0x75C5F0) {
                region1 = QPoint(x, y);
                break;
            }
    ASSERT_GE(region1.x(), 0);
    if (qEnvironmentVariableIsSet("KV_SCREENSHOT"))
        map->pixmap().save("/tmp/variant-map.png");
    auto move = [&](QPoint p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), map->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(map, &e);
    };
    move(region1);
    EXPECT_EQ(name->text(), "TRY_01.try");
    move(QPoint(2, 2)); // white sea: no file
    EXPECT_EQ(name->text(), "");
    move(region1);
    ui.Clear();
    ui.ScriptFiles({""}); // the dialog is cancelled
    QTest::mouseDClick(map, Qt::LeftButton, {}, region1);
    ASSERT_EQ(ui.FileChoices.size(), 1u);
    EXPECT_EQ(ui.FileChoices[0].FileName, "TRY_01.try");
    EXPECT_EQ(ui.FileChoices[0].Filter, "TRY-Data (*.try)|*.TRY|Climate-Data (*.met)|*.MET");

    // The colour key of region B loads nothing; its second caption selects B. The region's year
    // is not installed: B stays selected, the variant keeps its climate and one note says how to
    // import the year.
    const std::string lat = Variant().LAT;
    ui.Clear();
    QTest::mouseClick(C<QLabel>("StaticText20"), Qt::LeftButton);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_FALSE(C<QRadioButton>("rb_ClimateRegionB")->isChecked());
    QTest::mouseClick(C<QLabel>("lb_Climate_B2"), Qt::LeftButton);
    EXPECT_TRUE(C<QRadioButton>("rb_ClimateRegionB")->isChecked());
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_TRUE(C<QLabel>("lb_NoteDWD_ClimateData")->isHidden());
    EXPECT_FALSE(C<QLabel>("lb_NoteRegionFile")->isHidden());
    EXPECT_EQ(Variant().LAT, lat);
    EXPECT_EQ(Variant().ClimateMissing, 0);
    C<QPushButton>("btnUebernehmen")->click();
    EXPECT_EQ(Variant().REGION, 1);
    EXPECT_EQ(Variant().TRYORT, "TRY Deutschland.try");
}

// The residential room's summer check: its variant holds region B, whose year is not installed.
// Opening the variant window keeps the run the toolbar made possible; START in the window runs,
// and the zone's DIN 4108-2 page works with region B.
struct TemplateOne : VariantWindow {
    void SetUp() override {
        VariantWindow::SetUp();
        RegisterZoneForm();
        kv::SetRunEntryHook(
            [](kv::TreeNode *variant, bool run) { CallRunVariantSimulation(variant, run); });
        ASSERT_TRUE(form->OpenProjectFile(QString(KV_SOURCE_DIR) + "/Templates/template1.kvd"));
    }
    void TearDown() override {
        kv::RegisterEditorFactory("TForm_Zone", {});
        kv::SetRunEntryHook({});
        VariantWindow::TearDown();
    }
};

TEST_F(TemplateOne, RegionBWithoutItsYearKeepsTheClimateAndRuns) {
    Tree()->SelectNode(VariantNode());
    Click("btn_StartSim");
    ASSERT_EQ(Variant().VarData.ResultsValid, 1);
    ui.Clear();
    Open(0);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_TRUE(C<QRadioButton>("rb_ClimateRegionB")->isChecked());
    EXPECT_EQ(C<QLabel>("lb_TRYOrtFile")->text(), "TRY Deutschland.try");
    EXPECT_EQ(C<QLineEdit>("edit_Lat")->text(), "48.64");
    EXPECT_EQ(C<QLineEdit>("edit_Long")->text(), "9.96");
    EXPECT_EQ(Variant().ClimateMissing, 0);
    QLabel *note = C<QLabel>("lb_NoteRegionFile");
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(note->text().contains("climate region B (Klimaregion_B_DWD_2011.try) is not "
                                      "installed"));
    EXPECT_TRUE(note->text().contains("<TRY Deutschland.try>"));
    EXPECT_TRUE(C<QLabel>("lb_NoteDWD_ClimateData")->isHidden());
    if (qEnvironmentVariableIsSet("KV_SCREENSHOT")) {
        C<QTabWidget>("PageControl1")->setCurrentIndex(1);
        QWidget *frame = w->SubWindow() ? static_cast<QWidget *>(w->SubWindow()) : w;
        frame->grab().save("/tmp/variant-region-note.png");
        frame->resize(700, 490);
        QApplication::processEvents();
        frame->grab().save("/tmp/variant-region-note-700.png");
    }

    // START in the window, over three days of July; then the toolbar's, with the window open.
    SetPeriod(0, 6, 2, 6);
    C<QPushButton>("sbtn_Calc")->click();
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes.front().Text;
    EXPECT_EQ(Variant().VarData.ResultsValid, 1);
    EXPECT_EQ(Variant().VarData.HourCounter, 3 * 24 + 1);
    EXPECT_EQ(Variant().REGION, 1);
    Tree()->SelectNode(VariantNode());
    Click("btn_StartSim");
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes.front().Text;
    EXPECT_EQ(Variant().VarData.ResultsValid, 1);

    kv::TreeNode *zoneNode = VariantNode()->Item(0);
    Tree()->Commands().OpenNodeDialog(zoneNode);
    auto *zone = dynamic_cast<TForm_Zone *>(
        dynamic_cast<TEditorBase *>(AsZone(NodeElement(zoneNode))->Editor));
    ASSERT_NE(zone, nullptr);
    zone->findChild<QPushButton *>("bt_Result5")->click();
    EXPECT_EQ(zone->findChild<QLineEdit *>("edit_ClimateRefValue")->text(), "26");
    EXPECT_FALSE(zone->findChild<QLabel *>("lb_ClimateRefValue1")->text().contains("Invalid"));
    EXPECT_TRUE(zone->findChild<QLabel *>("lb_Kh_Top")->text().endsWith(" [Kh]"));
    auto *simplified = zone->findChild<QPushButton *>("lb_SimplMod");
    ASSERT_TRUE(simplified->isEnabled());
    simplified->click();
    EXPECT_TRUE(zone->findChild<QLabel *>("lb_Szul")->text().endsWith(" = Szul"));
    EXPECT_FALSE(zone->findChild<QLabel *>("lb_requirement_SWS")->text().isEmpty());
}

// The climate page's monthly summary: the monthly means as bars beside the table, January at the
// top, the radiation chart titled with the plane; an evaluation empties the external data chart
// until its column is chosen again.
TEST_F(VariantWindow, ClimateSummaryBarsFollowTheTableAndThePlane) {
    NewProject();
    C<QTabWidget>("PageControl1")->setCurrentIndex(1);
    C<QPushButton>("btn_ClimateSum")->click();
    QApplication::processEvents();
    auto *grid = C<QTableWidget>("grid_ClimateSum1");
    auto bars = [&](const char *name) {
        auto *view = C<QChartView>(name);
        auto *series = qobject_cast<QHorizontalBarSeries *>(view->chart()->series().value(0));
        EXPECT_NE(series, nullptr) << name;
        return std::pair{view, series};
    };
    struct Case {
        int slope, orientation;
        const char *plane;
    } cases[] = {{0, 0, "Horizontal / 0°"}, {1, 0, "South / 30°"}, {4, 7, "North / 90°"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plane);
        C<QComboBox>("combo_Neig")->setCurrentIndex(c.slope);
        C<QComboBox>("combo_Ori")->setCurrentIndex(c.orientation);
        QApplication::processEvents();
        for (auto [name, column] : {std::pair{"chart_TeSum", 1}, {"chart_ItotSum", 4}}) {
            auto [view, series] = bars(name);
            ASSERT_NE(series, nullptr);
            ASSERT_EQ(series->count(), 1);
            const QBarSet *set = series->barSets().first();
            ASSERT_EQ(set->count(), 12);
            auto *months =
                qobject_cast<QBarCategoryAxis *>(view->chart()->axes(Qt::Vertical).value(0));
            ASSERT_NE(months, nullptr);
            const QStringList names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
            for (int m = 0; m < 12; ++m) {
                const int bar = months->categories().indexOf(names[m]);
                ASSERT_GE(bar, 0) << names[m].toStdString();
                EXPECT_NEAR(set->at(bar), grid->item(m + 2, column)->text().toDouble(), 0.051)
                    << name << " month " << m + 1;
            }
            // January's bar is drawn above December's.
            QChart *chart = view->chart();
            const int jan = months->categories().indexOf("Jan");
            const int dec = months->categories().indexOf("Dec");
            EXPECT_LT(chart->mapToPosition(QPointF(set->at(jan), jan), series).y(),
                      chart->mapToPosition(QPointF(set->at(dec), dec), series).y())
                << name;
        }
        const QString title = bars("chart_ItotSum").first->chart()->title();
        EXPECT_TRUE(title.startsWith("Orientation / Slope")) << title.toStdString();
        EXPECT_TRUE(title.endsWith(c.plane)) << title.toStdString();
    }
    if (qEnvironmentVariableIsSet("KV_SCREENSHOT")) {
        QWidget *frame = w->SubWindow() ? static_cast<QWidget *>(w->SubWindow()) : w;
        frame->grab().save("/tmp/variant-climate-sum.png");
        frame->resize(1300, 850);
        QApplication::processEvents();
        frame->grab().save("/tmp/variant-climate-sum-large.png");
    }

    // The external data chart, filled from its column, is emptied by the next evaluation.
    QStringList lines = {"A", "[-]"};
    for (int h = 0; h < 8760; ++h)
        lines << QString::number(h % 7);
    const QString path = dir.filePath("seven.ext");
    WriteFile(path, lines.join("\r\n").toLatin1());
    ui.ScriptFiles({path.toStdString()});
    C<QPushButton>("btn_LoadExtFile")->click();
    C<QPushButton>("btn_GraphExtFile")->click();
    auto *user = C<TResultChart>("chart_UserData");
    EXPECT_EQ(user->Line(0)->count(), 8760);
    C<QComboBox>("combo_Neig")->setCurrentIndex(2);
    EXPECT_EQ(user->Line(0)->count(), 0);
    EXPECT_EQ(C<QComboBox>("combo_Column")->currentIndex(), -1);
    C<QComboBox>("combo_Column")->setCurrentIndex(0);
    EXPECT_EQ(user->Line(0)->count(), 8760);
}

// Loading a climate file shows the loading gauge over the whole load and evaluation, up to the
// year's 8760 hours, and hides it afterwards.
TEST_F(VariantWindow, ClimateFileLoadShowsTheLoadingGauge) {
    NewProject();
    C<QTabWidget>("PageControl1")->setCurrentIndex(1);
    auto *panel = C<QWidget>("panel_gauge");
    auto *gauge = C<QProgressBar>("gauge_LoadTry");
    EXPECT_TRUE(panel->isHidden());
    std::vector<int> values;
    bool alwaysShown = true;
    QObject::connect(gauge, &QProgressBar::valueChanged, [&](int v) {
        values.push_back(v);
        alwaysShown = alwaysShown && panel->isVisible() && gauge->maximum() == 8760;
    });
    ui.ScriptFiles(
        {(QString(KV_SOURCE_DIR) + "/Lib/ClimateData/TRY Deutschland.try").toStdString()});
    C<QPushButton>("button_TRY")->click();
    ASSERT_EQ(Variant().ClimateMissing, 0);
    EXPECT_GT(values.size(), 300u);
    EXPECT_TRUE(alwaysShown);
    EXPECT_EQ(values.back(), 8760);
    EXPECT_TRUE(panel->isHidden());
}

// The climate page in the smallest window, with the region note shown: the page scrolls instead
// of squeezing. The settings keep their lines' heights; every chart, read off its drawn texts,
// shows no text cut short, three labelled values at least and, on a time axis, three dates; the
// summary's month labels stand whole one above the other; the tables show their rows.
TEST_F(TemplateOne, ClimatePageReadsInTheSmallestWindow) {
    Open(0);
    C<QTabWidget>("PageControl1")->setCurrentIndex(1);
    w->SubWindow()->resize(716, 528);
    QApplication::processEvents();
    ASSERT_FALSE(C<QLabel>("lb_NoteRegionFile")->isHidden());
    auto *scroll = C<QScrollArea>("scroll_Climate");
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    // Nothing lies beyond the page's width.
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    for (const char *name :
         {"rb_ClimateRegionA", "rb_ClimateRegionB", "rb_ClimateRegionC", "edit_Lat", "edit_Lo",
          "edit_TeMult", "edit_IdifAdd", "chk_Fixed_WG", "chk_UserRad", "button_TRY"}) {
        QWidget *c = C<QWidget>(name);
        EXPECT_GE(c->height(), c->minimumSizeHint().height()) << name;
    }

    // The texts a chart draws outside its legend, sorted by where they stand to its plot.
    struct Drawn {
        QStringList cut, left, below, dates;
    };
    auto drawn = [](QChartView *view) {
        Drawn d;
        QChart *chart = view->chart();
        const QRectF plot = chart->mapToScene(chart->plotArea()).boundingRect();
        for (QGraphicsItem *item : view->scene()->items()) {
            auto *text = dynamic_cast<QGraphicsTextItem *>(item);
            bool inLegend = false;
            for (const QGraphicsItem *p = item; p; p = p->parentItem())
                inLegend = inLegend || p == chart->legend();
            if (!text || !text->isVisible() || inLegend)
                continue;
            const QString t = text->toPlainText().trimmed();
            const QRectF at = text->sceneBoundingRect();
            bool number = false;
            QString(t).replace(QChar(0x2212), '-').toDouble(&number);
            if (t.contains(QChar(0x2026)) || t.contains("..."))
                d.cut << t;
            else if (number && at.right() <= plot.left() + 2)
                d.left << t;
            else if (number && at.top() >= plot.bottom() - 2)
                d.below << t;
            else if (t.contains('/') && at.top() >= plot.bottom() - 2)
                d.dates << t;
        }
        return d;
    };
    C<QPushButton>("btn_ClimateChart")->click();
    QApplication::processEvents();
    for (const char *name : {"chart_T", "chart_I"}) {
        SCOPED_TRACE(name);
        const Drawn d = drawn(C<QChartView>(name));
        EXPECT_TRUE(d.cut.isEmpty()) << d.cut.join(" | ").toStdString();
        EXPECT_GE(d.left.size(), 3) << d.left.join(" ").toStdString();
        EXPECT_GE(d.dates.size(), 3) << d.dates.join(" ").toStdString();
    }
    C<QPushButton>("btn_ClimateSum")->click();
    QApplication::processEvents();
    for (const char *name : {"chart_TeSum", "chart_ItotSum"}) {
        SCOPED_TRACE(name);
        const Drawn d = drawn(C<QChartView>(name));
        EXPECT_TRUE(d.cut.isEmpty()) << d.cut.join(" | ").toStdString();
        EXPECT_GE(d.below.size(), 3) << d.below.join(" ").toStdString();
    }
    auto rowsShown = [](QTableView *t) {
        int rows = 0;
        for (int r = 0; r < t->model()->rowCount(); ++r)
            if (t->rowViewportPosition(r) >= 0 &&
                t->rowViewportPosition(r) + t->rowHeight(r) <= t->viewport()->height())
                ++rows;
        return rows;
    };
    for (auto [name, rows] : {std::pair{"grid_ClimateSum1", 14}, {"grid_ClimateSum2", 2}}) {
        auto *t = C<QTableWidget>(name);
        EXPECT_EQ(rowsShown(t), rows) << name;
        EXPECT_LE(t->horizontalHeader()->length(), t->viewport()->width()) << name;
    }
    C<QPushButton>("btn_ClimateGrid")->click();
    QApplication::processEvents();
    EXPECT_GE(rowsShown(C<QTableView>("grid_TI")), 10);
}

// The element table lists every kind in the Part's order: per zone the external walls with
// their windows, the ground elements, the inner elements' two faces, then the elements between
// zones by the side that lies in the zone; outside temperatures and transmitted radiation only
// for the kinds that have them.
TEST_F(VariantWindow, ElementTableListsEveryKind) {
    // Two zones: walls (one with a window), a ground and an inner element in the first, and a
    // wall between the two.
    ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/variant/everykind.kvd"));
    Open(0);
    SetPeriod(0, 0, 0, 0);
    C<QPushButton>("sbtn_Calc")->click();
    for (const auto &b : ui.Boxes)
        fprintf(stderr, "BOX %s\n", b.Text.c_str());
    for (const std::string &line : kv::TreeMessageList()->Texts())
        fprintf(stderr, "MSG %s\n", line.c_str());
    ASSERT_EQ(Variant().VarData.ResultsValid, 1);
    QAbstractItemModel *m = nullptr;
    auto columns = [&](const char *button) {
        C<QRadioButton>(button)->setChecked(true);
        m = C<QTableView>("grid_Collect")->model();
        QStringList out;
        for (int c = 2; c < m->columnCount(); ++c)
            out << m->index(0, c).data().toString() + "/" + m->index(1, c).data().toString() + "/" +
                       m->index(2, c).data().toString();
        return out;
    };
    // The gauge stands over the run's hours while the table is built, and goes.
    std::vector<int> progress;
    bool gaugeShown = true;
    QObject::connect(
        C<QProgressBar>("gauge_CollectElement"), &QProgressBar::valueChanged, [&](int v) {
            progress.push_back(v);
            gaugeShown = gaugeShown && !C<QWidget>("panel_CollectElement")->isHidden() &&
                         C<QProgressBar>("gauge_CollectElement")->maximum() ==
                             Variant().VarData.HourCounter - 1;
        });
    const QStringList box = {"Box/South wall/Tsi",
                             "Box/Window(1)/Tsi",
                             "Box/East wall/Tsi",
                             "Box/North wall/Tsi",
                             "Box/West wall/Tsi",
                             "Box/Roof/Tsi",
                             "Box/Floor/Tsi",
                             "Box/Boundary Element(1)/Tsi",
                             "Box/Internal Element(1)/Ts1",
                             "Box/Internal Element(1)/Ts2",
                             "Box/Partition/Ts1"};
    const QStringList hall = {"Hall/South wall/Tsi", "Hall/East wall/Tsi", "Hall/North wall/Tsi",
                              "Hall/West wall/Tsi",  "Hall/Roof/Tsi",      "Hall/Floor/Tsi",
                              "Hall/Partition/Ts2"};
    EXPECT_EQ(columns("rb_Tsi"), box + hall);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(gaugeShown);
    EXPECT_EQ(progress.back(), Variant().VarData.HourCounter - 1);
    EXPECT_TRUE(C<QWidget>("panel_CollectElement")->isHidden());
    // The start row: the zone's start temperature inside, 0 on the faces between zones.
    const QString start = m->index(4, 2).data().toString();
    for (int c : {3, 9, 10, 11})
        EXPECT_EQ(m->index(4, c).data().toString(), start) << c;
    EXPECT_EQ(m->index(4, 12).data().toString(), "0.0");
    EXPECT_NE(m->index(10, 3).data().toString(), "0.0"); // the window's own series
    EXPECT_NE(m->index(10, 12).data().toString(), "0.0");
    const int n = Variant().VarData.StepsPerHour;
    EXPECT_EQ(m->rowCount(), n * 24 + 5); // H = 25 hours counted

    const QStringList tse = columns("rb_Tse");
    EXPECT_EQ(tse.size(), 8 + 6);
    EXPECT_EQ(tse[1], "Box/Window(1)/Tse");
    EXPECT_EQ(tse[7], "Box/Boundary Element(1)/Tse");
    EXPECT_EQ(m->index(4, 2 + 7).data().toString(), "0.0");

    EXPECT_EQ(columns("rb_Itrans"), QStringList{"Box/Window(1)/I-trans"});
    EXPECT_EQ(m->index(3, 2).data().toString(), "[W]");
    EXPECT_EQ(m->index(4, 2).data().toString(), "0.0");
}

// The hourly table's legend: opened in the table view, it stays chosen for the next visit of the
// table and takes the place of the modifications there.
TEST_F(VariantWindow, ClimateTableLegendIsRemembered) {
    NewProject();
    EXPECT_TRUE(C<QWidget>("chk_Legende")->isHidden());
    C<QPushButton>("btn_ClimateGrid")->click();
    EXPECT_FALSE(C<QWidget>("chk_Legende")->isHidden());
    C<QPushButton>("chk_Legende")->click();
    EXPECT_EQ(C<QPushButton>("chk_Legende")->text(), "X");
    EXPECT_FALSE(C<QWidget>("panel_ClimateLegend")->isHidden());
    EXPECT_TRUE(C<QWidget>("panel_ModifyClimate")->isHidden());
    C<QPushButton>("btn_ClimateSum")->click();
    EXPECT_TRUE(C<QWidget>("panel_ClimateLegend")->isHidden());
    EXPECT_FALSE(C<QWidget>("panel_ModifyClimate")->isHidden());
    C<QPushButton>("btn_ClimateGrid")->click();
    EXPECT_FALSE(C<QWidget>("panel_ClimateLegend")->isHidden());
    EXPECT_TRUE(C<QWidget>("panel_ModifyClimate")->isHidden());
}

// The external-data chart's value axis reaches a tenth beyond the smallest and the largest value
// and always includes 0.
TEST_F(VariantWindow, ExternalChartAxisReachesATenthBeyondTheValues) {
    NewProject();
    struct Case {
        int offset; // values offset .. offset + 12
        qreal lo, hi;
    };
    for (const Case &c : {Case{-2, -2.2, 11.0}, Case{5, 0.0, 18.7}, Case{-20, -22.0, 0.0}}) {
        SCOPED_TRACE(c.offset);
        QStringList lines = {"A", "[-]"};
        for (int h = 0; h < 8760; ++h)
            lines << QString::number(h % 13 + c.offset);
        const QString path = dir.filePath(QString("values%1.ext").arg(c.offset + 100));
        WriteFile(path, lines.join("\r\n").toLatin1());
        ui.Clear();
        ui.ScriptFiles({path.toStdString()});
        C<QPushButton>("btn_LoadExtFile")->click();
        ASSERT_EQ(Variant().EXT_FILE, path.toStdString());
        C<QPushButton>("btn_GraphExtFile")->click();
        auto *chart = C<TResultChart>("chart_UserData");
        EXPECT_NEAR(chart->ValueMin(), c.lo, 1e-9);
        EXPECT_NEAR(chart->ValueMax(), c.hi, 1e-9);
        // The reset button fits the axis to the values again, widened to a round tick.
        C<QToolButton>("UpDownExtFile")->click();
        const qreal step = kvgui::TickStep(chart->ValueAxis(TResultChart::Side::Left));
        EXPECT_GE(chart->ValueMax(), c.offset + 12);
        EXPECT_LT(chart->ValueMax(), c.offset + 12 + step);
    }
    // The chart's menu: background, value marks of the curve, copy.
    auto *chart = C<TResultChart>("chart_UserData");
    QStringList items;
    for (QAction *a : chart->Popup()->actions())
        if (a->isVisible() && !a->isSeparator())
            items << a->objectName();
    EXPECT_EQ(items, (QStringList{"chart_UserData_Heading", "mi_BackgroundUserChart",
                                  "DisplayUserValuesOnlines", "chart_UserData_Copy"}));
    w->findChild<QAction *>("DisplayUserValuesOnlines")->trigger();
    EXPECT_TRUE(chart->SeriesMarksVisible(0));
    w->findChild<QAction *>("DisplayUserValuesOnlines")->trigger();
    EXPECT_FALSE(chart->SeriesMarksVisible(0));

    // The table: silver frames along the label columns, a black and a grey line under the
    // units of the data columns.
    C<QTabWidget>("PageControl1")->setCurrentIndex(2);
    C<QPushButton>("btn_EditExtFile")->click();
    w->SubWindow()->resize(900, 700);
    QApplication::processEvents();
    auto *grid = C<QTableView>("grid_User");
    const QImage cells = grid->viewport()->grab().toImage();
    auto rect = [&](int row, int column) {
        return grid->visualRect(grid->model()->index(row, column));
    };
    auto at = [&](int x, int y) { return QColor(cells.pixel(x, y)); };
    const QColor silver(192, 192, 192);
    EXPECT_EQ(at(rect(5, 0).center().x(), rect(5, 0).top()), silver);
    EXPECT_EQ(at(rect(5, 1).center().x(), rect(5, 1).top()), silver);
    EXPECT_NE(at(rect(5, 2).center().x(), rect(5, 2).top()), silver);
    // The units' row in the header that keeps the titles over the values.
    TTitleRowsHeader *titles = TTitleRowsHeader::Of(grid);
    ASSERT_NE(titles, nullptr);
    const QImage head = titles->grab().toImage();
    const int x = titles->sectionViewportPosition(2) + titles->sectionSize(2) / 2;
    const int bottom = titles->RowBand(1).bottom() - (grid->showGrid() ? 1 : 0);
    EXPECT_EQ(QColor(head.pixel(x, bottom)), QColor(Qt::black));
    EXPECT_EQ(QColor(head.pixel(x, bottom - 1)), QColor(128, 128, 128));
}

// The window's look: the shown view's button in the active colour on its lowered panel, the
// page tabs in the main window's colours, the zone table's legend, the fixed cells of the
// tables in their colour with silver frames, and the grip that restores the first size.
TEST_F(VariantWindow, ViewButtonsTabsLegendFramesAndGrip) {
    NewProject();
    const QColor active = kvgui::SettingColour(kv::Shared().ActiveBtnCol);
    const QColor form = kvgui::SettingColour(kv::Shared().panel_FormColor);
    auto marked = [&](std::vector<const char *> buttons, const char *on) {
        for (const char *b : buttons) {
            SCOPED_TRACE(b);
            auto *button = C<QPushButton>(b);
            const bool isOn = std::string(b) == on;
            EXPECT_EQ(kvgui::ButtonColour(button), isOn ? active : form);
            EXPECT_EQ(button->parentWidget()->palette().color(QPalette::Window),
                      isOn ? active : form);
            EXPECT_EQ(button->parentWidget()->layout()->contentsMargins().top(), isOn ? 7 : 1);
        }
    };
    const std::vector<const char *> climate = {"btn_ClimateMap", "btn_ClimateChart",
                                               "btn_ClimateGrid", "btn_ClimateSum"};
    marked(climate, "btn_ClimateChart"); // the page opens on its charts
    EXPECT_FALSE(C<TResultChart>("chart_T")->isHidden());
    for (const char *b : climate) {
        C<QPushButton>(b)->click();
        marked(climate, b);
    }
    const std::vector<const char *> results = {"bt_Result1", "bt_Result2", "bt_Result3"};
    for (const char *b : results) {
        C<QPushButton>(b)->click();
        marked(results, b);
    }
    EXPECT_EQ(C<QWidget>("panel_res3")->objectName(), "panel_res3");

    // The active tab in the main window's tab colour.
    auto *tabs = C<QTabWidget>("PageControl1");
    tabs->setCurrentIndex(3);
    w->SubWindow()->resize(900, 700);
    QApplication::processEvents();
    const QImage bar = tabs->tabBar()->grab().toImage();
    const QRect tab = tabs->tabBar()->tabRect(3);
    EXPECT_EQ(QColor(bar.pixel(tab.right() - 2, tab.bottom() - 2)),
              kvgui::SettingColour(kv::Shared().panel_TabColor));
    EXPECT_EQ(QColor(bar.pixel(tabs->tabBar()->tabRect(0).right() - 2, tab.bottom() - 2)), form);

    // The zone table's legend goes with the zone table.
    EXPECT_FALSE(C<QWidget>("panel_Legende")->isHidden());
    C<QRadioButton>("rb_Tsi")->setChecked(true);
    EXPECT_TRUE(C<QWidget>("panel_Legende")->isHidden());
    C<QRadioButton>("rb_TQ_Zone")->setChecked(true);
    EXPECT_FALSE(C<QWidget>("panel_Legende")->isHidden());

    // The climate table: fixed cells in their colour, framed in silver; data cells are not.
    tabs->setCurrentIndex(1);
    C<QPushButton>("btn_ClimateGrid")->click();
    QApplication::processEvents();
    auto *grid = C<QTableView>("grid_TI");
    const QColor fixed = kvgui::SettingColour(kv::Shared().panel_fixedColColor);
    EXPECT_EQ(grid->model()->index(0, 5).data(Qt::BackgroundRole).value<QColor>(), fixed);
    EXPECT_EQ(grid->model()->index(7, 1).data(Qt::BackgroundRole).value<QColor>(), fixed);
    EXPECT_FALSE(grid->model()->index(7, 5).data(Qt::BackgroundRole).isValid());
    const QImage cells = grid->viewport()->grab().toImage();
    auto topEdge = [&](int row, int column) {
        const QRect r = grid->visualRect(grid->model()->index(row, column));
        return QColor(cells.pixel(r.center().x(), r.top()));
    };
    const QColor silver(192, 192, 192);
    EXPECT_EQ(topEdge(6, 1), silver);
    EXPECT_NE(topEdge(6, 5), silver);
    // The title rows stand over the data, framed as the other fixed cells.
    TTitleRowsHeader *titles = TTitleRowsHeader::Of(grid);
    ASSERT_NE(titles, nullptr);
    const QImage head = titles->grab().toImage();
    const int x = titles->sectionViewportPosition(5) + titles->sectionSize(5) / 2;
    for (int r : {0, 1})
        EXPECT_EQ(QColor(head.pixel(x, titles->RowBand(r).top())), silver) << r;

    // The grip: a double click gives the window its client area of 700 x 490 pixels, or the
    // larger one its frame's smallest size leaves.
    QMdiSubWindow *sub = w->SubWindow();
    sub->resize(1000, 800);
    ASSERT_NE(w->size(), QSize(700, 490));
    QTest::mouseDClick(C<QWidget>("img_Resizable"), Qt::LeftButton);
    EXPECT_EQ(w->size(), QSize(700, 490).expandedTo(sub->minimumSize() - sub->size() + w->size()));
}

// An external data file that another writer changed after the table was read from it is written
// over by OK only when the user says so; each answer does what it says, and after the window's own
// save the next asks nothing.
TEST_F(VariantWindow, AnExternalFileChangedOnDiskAsksBeforeOkWritesIt) {
    QStringList lines = {"A", "[-]"};
    for (int h = 0; h < 8760; ++h)
        lines << "1";
    QStringList changed = lines;
    changed[5] = "42";
    const QByteArray theirs = changed.join("\r\n").toLatin1();
    const QString path = dir.filePath("boundary.ext");
    const QString mine = dir.filePath("mine.ext");
    auto bytes = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const auto &row : maintest::SaveOverAnswers) {
        SCOPED_TRACE(static_cast<int>(row.answer));
        if (Tree())
            Tree()->Commands().SetModified(false);
        NewProject();
        WriteFile(path, lines.join("\r\n").toLatin1());
        QFile::remove(mine);
        ui.Files.clear(); // a row that asked for no other name left its file
        ui.ScriptFiles({path.toStdString()});
        C<QPushButton>("btn_LoadExtFile")->click();
        ASSERT_EQ(Variant().EXT_FILE, path.toStdString()) << ::testing::PrintToString(ui.Texts());
        C<QPushButton>("btn_EditExtFile")->click();
        QAbstractItemModel *m = C<QTableView>("grid_User")->model();
        m->setData(m->index(5, 2), "7.5");
        WriteFile(path, theirs);
        ui.Clear();
        ui.Script({row.answer});
        ui.ScriptFiles({mine.toStdString()});
        C<QPushButton>("btnUebernehmen")->click();

        ASSERT_EQ(ui.Boxes.size(), 1u) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(ui.Boxes[0].Buttons, kv::MsgButtons::OverwriteSaveAsCancel);
        EXPECT_NE(ui.Boxes[0].Text.find(path.toStdString()), std::string::npos);
        const QString written = row.answer == kv::MsgAnswer::SaveAs ? mine : path;
        EXPECT_EQ(bytes(path) == theirs, row.answer != kv::MsgAnswer::Overwrite);
        EXPECT_EQ(QFile::exists(mine), row.answer == kv::MsgAnswer::SaveAs);
        EXPECT_EQ(Variant().EXT_FILE, (row.saved ? written : path).toStdString());
        EXPECT_EQ(Variant().ExtFileChanged, row.saved ? 0 : 1);
        EXPECT_EQ(Shown("btnUebernehmen"), !row.saved);
        EXPECT_EQ(m->index(5, 2).data().toString(), "7.5");
        if (row.saved) {
            EXPECT_TRUE(bytes(written).contains("\r\n7.5\t"));
            m->setData(m->index(6, 2), "8.5");
            ui.Clear();
            C<QPushButton>("btnUebernehmen")->click();
            EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(ui.Texts());
            EXPECT_TRUE(bytes(written).contains("\r\n8.5\t"));
        }
    }
}

// The window's START decides on the outdoor temperature of the external file as it reads it, as
// the tree's START does: a file made bad after a run is refused, naming the file, and once it is
// put right the next START runs the figures of the first, whatever the START before refused; the
// climate file stays named and is not said to be missing.
TEST_F(VariantWindow, TheWindowsStartRefusesAnOutdoorTemperatureFileMadeBadAndRunsItPutRight) {
    OpenBox();
    const QString path = dir.filePath("outdoor.ext");
    QStringList lines = {"Outdoor temperature", "[C]"};
    for (int h = 0; h < 8760; ++h)
        lines << QString::number(-5 + (h * 7) % 24 * 0.5, 'f', 1);
    const QByteArray good = (lines.join("\r\n") + "\r\n").toLatin1();
    WriteFile(path, good);
    ui.ScriptFiles({path.toStdString()});
    C<QPushButton>("btn_LoadExtFile")->click();
    ASSERT_EQ(Variant().NoExtFile, 0);
    SetPeriod(0, 0, 1, 0); // 1 .. 2 January
    C<QCheckBox>("chk_UserTe")->setChecked(true);
    C<QComboBox>("combo_extFileTe")->setCurrentIndex(0);
    const auto start = [&] {
        ui.Clear();
        C<QPushButton>("sbtn_Calc")->click();
        const S_Variant_Data &d = Variant().VarData;
        return std::tuple{d.ResultsValid == 1, d.HeatingEnergy, d.CoolingEnergy};
    };
    const auto first = start();
    ASSERT_TRUE(std::get<0>(first)) << ::testing::PrintToString(ui.Texts());
    EXPECT_EQ(Variant().CHK_TE, 1);

    lines.resize(lines.size() - 760);
    WriteFile(path, (lines.join("\r\n") + "\r\n").toLatin1());
    EXPECT_FALSE(std::get<0>(start()));
    const std::vector<std::string> boxes = ui.Texts();
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_NE(boxes[0].find("outdoor.ext"), std::string::npos) << boxes[0];

    WriteFile(path, good);
    EXPECT_EQ(start(), first) << ::testing::PrintToString(ui.Texts());
    for (const std::string &t : ui.Texts())
        EXPECT_EQ(t.find("Climate file not found!"), std::string::npos) << t;
    EXPECT_EQ(C<QLabel>("lb_TRYOrtFile")->text().toStdString(), Variant().TRYORT);
    EXPECT_NE(Variant().TRYORT.find(".try"), std::string::npos) << Variant().TRYORT;
}

} // namespace
