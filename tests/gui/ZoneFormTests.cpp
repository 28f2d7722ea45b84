// The zone window driven offscreen through its controls, opened from the tree of the box
// project; the zone element in the tree judges what was taken over.
#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGraphicsSimpleTextItem>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>
#include <QXYSeries>
#include <algorithm>
#include <cstring>

#include "ChartDrag.h"
#include "MainTestFixture.h"
#include "core/base/Text.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/run/RunVariant.h"
#include "core/shell/MainShared.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"
#include "gui/ChartAxes.h"
#include "gui/ScheduleDialog.h"
#include "gui/libraries/EquationForm.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/HourlyChart.h"
#include "gui/schedule/ScheduleGrid.h"
#include "gui/zone/ZoneForm.h"

using kv::MsgAnswer;
using maintest::MainFixture;

namespace {

struct ZoneWindow : MainFixture {
    void SetUp() override {
        MainFixture::SetUp();
        RegisterZoneForm();
        ScheduleCopyBuffer.Clear();
        ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
    }
    void TearDown() override {
        kv::RegisterEditorFactory("TForm_Zone", {});
        MainFixture::TearDown();
    }
    kv::TreeNode *ZoneNode() { return Tree()->Tree().GetFirstNode()->Item(0)->Item(0); }
    TData_Zone &Zone() { return *AsZone(NodeElement(ZoneNode())); }
    TForm_Zone *Open() {
        Tree()->Commands().OpenNodeDialog(ZoneNode());
        auto *f = dynamic_cast<TForm_Zone *>(dynamic_cast<TEditorBase *>(Zone().Editor));
        EXPECT_NE(f, nullptr);
        ui.Clear();
        return f;
    }
    static void Flush() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ZoneWindow, TypingShowsOkAndOkStoresTheZone) {
    TForm_Zone *w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(OpenZoneWindows, 1);
    EXPECT_FALSE(OkShown(w));
    EXPECT_EQ(C<QLineEdit>(w, "edit_Tinit")->text().toStdString(), Zone().T_INIT);
    auto *tinit = C<QLineEdit>(w, "edit_Tinit");
    tinit->clear();
    EXPECT_TRUE(OkShown(w));
    QTest::keyClicks(tinit, "1x8,5"); // the key filter drops the letter, ',' becomes '.'
    EXPECT_EQ(tinit->text(), "18.5");
    auto *tzh = C<QLineEdit>(w, "edit_Tzh");
    tzh->clear();
    QTest::keyClicks(tzh, "-21");
    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(Zone().T_INIT, "18.5");
    EXPECT_EQ(Zone().TZH, "-21");
    EXPECT_FALSE(OkShown(w));
    // The recalculation gave the zone's numbers.
    EXPECT_DOUBLE_EQ(static_cast<double>(Zone().ZoneData.TZH), -21.0);
}

TEST_F(ZoneWindow, InvalidInputIsListedAndNothingTaken) {
    TForm_Zone *w = Open();
    const std::string before = Zone().TZH;
    C<QLineEdit>(w, "edit_Tzh")->setText("150");
    C<QLineEdit>(w, "edit_Tinit")->setText("12");
    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title.rfind("Form: ", 0), 0u) << ui.Boxes[0].Title;
    EXPECT_NE(ui.Boxes[0].Text.find("Set-temp. heating"), std::string::npos) << ui.Boxes[0].Text;
    EXPECT_EQ(Zone().TZH, before);
    EXPECT_NE(Zone().T_INIT, "12");
    EXPECT_TRUE(OkShown(w));
}

// Save As with an open window whose input is refused saves nothing and says why; Cancel needs no
// word.
TEST_F(ZoneWindow, SaveAsWithRefusedInputSaysWhyNothingWasSaved) {
    TForm_Zone *w = Open();
    C<QLineEdit>(w, "edit_Tzh")->setText("150");
    const std::string caption = w->Caption();
    const std::string invalid =
        "Project not saved !\r\n\nThe form <" + caption +
        "> holds invalid input (see the message before).\r\nCorrect it, or close the form "
        "without taking it over, then save again.";
    const std::string unaccepted =
        "Project not saved !\r\n\nThe changes in the form <" + caption +
        "> were not accepted.\r\nAccept them with OK, or close the form without them, then save "
        "again.";
    const struct {
        MsgAnswer answer;
        std::size_t boxes;
        std::string last;
    } cases[] = {
        {MsgAnswer::Yes, 3, invalid}, {MsgAnswer::No, 2, unaccepted}, {MsgAnswer::Cancel, 1, ""}};
    const QString file = dir.filePath("saved.kvd");
    for (const auto &c : cases) {
        ui.Clear();
        ui.Script({c.answer});
        ui.ScriptFiles({file.toStdString()});
        Click("btn_SaveAs");
        ASSERT_EQ(ui.Boxes.size(), c.boxes) << static_cast<int>(c.answer);
        if (c.answer == MsgAnswer::Yes) {
            EXPECT_NE(ui.Boxes[1].Text.find("Set-temp. heating"), std::string::npos);
        }
        if (!c.last.empty()) {
            EXPECT_EQ(ui.Boxes.back().Title, "NOTE");
            EXPECT_EQ(ui.Boxes.back().Text, c.last);
        }
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_TRUE(OkShown(w));
    }
}

// "Insert table" with nothing copied says so in the zone's own words, on either side.
TEST_F(ZoneWindow, InsertTableWithNothingCopiedSaysSo) {
    TForm_Zone *w = Open();
    for (const char *item : {"InsertTableH", "InsertTableC"}) {
        ui.Clear();
        w->findChild<QAction *>(item)->trigger();
        ASSERT_EQ(ui.Boxes.size(), 1u) << item;
        EXPECT_EQ(ui.Boxes[0].Title, "NOTE");
        EXPECT_EQ(ui.Boxes[0].Text, " Option impossible!  Copy Schedule first!");
        EXPECT_EQ(ui.Boxes[0].Icon, kv::MsgIcon::Information);
    }
}

// A number or formula that does not read is refused with its field named, and nothing is taken
// over; a second decimal point is no end of the number ("58.5.7" is not 58.5).
TEST_F(ZoneWindow, ANumberThatDoesNotReadNamesItsField) {
    struct Case {
        const char *field;
        const char *text;
        const char *message;
    };
    const Case cases[] = {
        {"edit_Vz", "2*ten",
         "*  General Settings - Zone volume <Vz>  :  \r\nINPUT-ERROR in equation:  \nUnknown sign"},
        {"edit_Vz", "58.5.7",
         "*  General Settings - Zone volume <Vz>  :  \r\nINPUT-ERROR in equation:  \nSyntax error  "
         ".7  (Pos. = 6)"},
        {"edit_Tinit", "20.5.1", "General Settings - Inital zone temperature <T-init>"},
    };
    TForm_Zone *w = Open();
    const std::string vz = Zone().VZ, tinit = Zone().T_INIT;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ui.Clear();
        QLineEdit *field = C<QLineEdit>(w, c.field);
        const QString before = field->text();
        field->setText(c.text);
        C<QPushButton>(w, "btnUebernehmen")->click();
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_NE(ui.Boxes[0].Text.find(c.message), std::string::npos) << ui.Boxes[0].Text;
        EXPECT_TRUE(OkShown(w));
        EXPECT_EQ(Zone().VZ, vz);
        EXPECT_EQ(Zone().T_INIT, tinit);
        field->setText(before);
    }
}

// A value the zone holds is shown whole however short the field's typing limit: OK takes over
// what the file held, and a value that is no number is quoted as it stands there.
TEST_F(ZoneWindow, AStoredValueLongerThanItsFieldShowsWholeAndIsQuotedWhole) {
    struct Case {
        const char *stored;
        const char *message; // none: taken over as it stands
    };
    const Case cases[] = {
        {"(20).5", "Unacceptable input: T_INIT = (20).5 is no number"},
        {"20.125", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        std::vector<std::string> lines;
        ASSERT_TRUE(kv::ReadTextLines(std::string(KV_TEST_DATA) + "/engine/box.kvd", lines));
        for (std::string &line : lines)
            if (kv::Trim(line).rfind("T_INIT", 0) == 0)
                line = "      T_INIT = " + std::string(c.stored);
        const std::string file = dir.filePath("long.kvd").toStdString();
        ASSERT_TRUE(kv::WriteTextLinesAtomic(file, lines));
        ui.DefaultAnswer = MsgAnswer::No;
        ASSERT_TRUE(form->OpenProjectFile(QString::fromStdString(file)));
        TForm_Zone *w = Open();
        QLineEdit *tinit = C<QLineEdit>(w, "edit_Tinit");
        EXPECT_EQ(tinit->text().toStdString(), c.stored);
        // Another field typed, so that OK takes the window over.
        C<QLineEdit>(w, "edit_Tzh")->setText("21");
        C<QPushButton>(w, "btnUebernehmen")->click();
        if (c.message) {
            ASSERT_EQ(ui.Boxes.size(), 1u);
            EXPECT_NE(ui.Boxes[0].Text.find(c.message), std::string::npos) << ui.Boxes[0].Text;
        } else {
            EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
            EXPECT_EQ(Zone().TZH, "21");
        }
        EXPECT_EQ(Zone().T_INIT, c.stored);
        w->close();
        Flush();
        ui.Clear();
    }
}

TEST_F(ZoneWindow, CloseQuestionCancelKeepsNoDiscards) {
    TForm_Zone *w = Open();
    const std::string before = Zone().T_INIT;
    C<QLineEdit>(w, "edit_Tinit")->setText("17");
    ui.Script({MsgAnswer::Cancel});
    w->SubWindow()->close();
    Flush();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Accept modified data ?"), std::string::npos);
    ASSERT_NE(Zone().Editor, nullptr);
    ui.Script({MsgAnswer::No});
    w->SubWindow()->close();
    Flush();
    EXPECT_EQ(Zone().Editor, nullptr);
    EXPECT_EQ(Zone().T_INIT, before);
    EXPECT_EQ(OpenZoneWindows, 0);
}

TEST_F(ZoneWindow, ZoneTypePicturesApplyThePresetsWithTheNote) {
    TForm_Zone *w = Open();
    C<QComboBox>(w, "combo_ZoneType")->setCurrentIndex(1);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("= 20°C"), std::string::npos);
    EXPECT_EQ(C<QLineEdit>(w, "edit_Tzh")->text(), "20.0");
    ui.Clear();
    C<QCheckBox>(w, "chk_CL")->setChecked(true);
    auto *img = C<QLabel>(w, "img_WG");
    ASSERT_FALSE(img->isHidden());
    QTest::mouseDClick(img, Qt::LeftButton);
    EXPECT_EQ(C<QComboBox>(w, "combo_ZoneType")->currentIndex(), 2);
    EXPECT_EQ(C<QLineEdit>(w, "edit_Tzh")->text(), "21.0");
    EXPECT_EQ(C<QLineEdit>(w, "edit_Tinit")->text(), "21.0");
    EXPECT_TRUE(C<QCheckBox>(w, "chk_HL")->isChecked());
    EXPECT_FALSE(C<QCheckBox>(w, "chk_CL")->isChecked());
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "NOTE");
    EXPECT_NE(ui.Boxes[0].Text.find("= 21°C"), std::string::npos);
    EXPECT_TRUE(C<QLabel>(w, "img_WG")->isHidden());
    ui.Clear();
    C<QComboBox>(w, "combo_ZoneType")->setCurrentIndex(0); // no presets, no note
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(ZoneWindow, TheZoneTypesFrameShowsThePicturesOfTheChosenType) {
    TForm_Zone *w = Open();
    struct Case {
        int type;
        bool wg, nwg;
    };
    for (const Case c : {Case{1, true, false}, Case{2, false, true}, Case{0, false, false}}) {
        SCOPED_TRACE(c.type);
        C<QComboBox>(w, "combo_ZoneType")->setCurrentIndex(c.type);
        EXPECT_EQ(!C<QFrame>(w, "Bevel8")->isHidden(), c.type != 0);
        for (const char *n : {"img_WG", "img_WG2"})
            EXPECT_EQ(C<QLabel>(w, n)->isVisibleTo(w), c.wg) << n;
        for (const char *n : {"img_NWG", "img_NWG2"})
            EXPECT_EQ(C<QLabel>(w, n)->isVisibleTo(w), c.nwg) << n;
    }
    // The second pictures are drawn and sit in the frame beside the ones that switch the type.
    for (const char *n : {"img_WG2", "img_NWG2"}) {
        auto *img = C<QLabel>(w, n);
        EXPECT_FALSE(img->pixmap().isNull()) << n;
        EXPECT_EQ(img->parentWidget(), C<QFrame>(w, "Bevel8"));
        EXPECT_NE(img->pixmap().toImage(), C<QLabel>(w, "img_WG")->pixmap().toImage());
    }
}

TEST_F(ZoneWindow, AFifthWindowIsRefused) {
    OpenZoneWindows = 4;
    Tree()->Commands().OpenNodeDialog(ZoneNode());
    EXPECT_EQ(Zone().Editor, nullptr);
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_NE(ui.Boxes.back().Text.find("Can not open further Form !"), std::string::npos);
    OpenZoneWindows = 3;
    EXPECT_NE(Open(), nullptr);
    EXPECT_EQ(OpenZoneWindows, 4);
    Zone().CloseForm();
    Flush();
    EXPECT_EQ(OpenZoneWindows, 3);
    OpenZoneWindows = 0;
}

TEST_F(ZoneWindow, SetTemperatureSchedulesOnTheScheduleGrid) {
    TForm_Zone *w = Open();
    C<QCheckBox>(w, "chk_HL")->setChecked(true);
    C<QCheckBox>(w, "chk_TTH")->setChecked(false);
    EXPECT_FALSE(C<QWidget>(w, "panel_TTH")->isHidden());
    EXPECT_TRUE(w->PageControl1->tabText(1).startsWith(" Heating = ON "));
    TScheduleGrid *h = w->grid_TTH;
    w->findChild<QAction *>("CutTableH")->trigger();
    ASSERT_EQ(h->LineCount(), 1);
    EXPECT_EQ(h->item(1, 6)->text(), "20.0");
    // The emptied table cannot be copied until a table is inserted; deleting stays possible.
    EXPECT_FALSE(w->findChild<QAction *>("CopyTableToClipboardH")->isEnabled());
    EXPECT_TRUE(w->findChild<QAction *>("CutTableH")->isEnabled());
    w->findChild<QAction *>("CutTableC")->trigger();
    EXPECT_EQ(w->grid_TTC->item(1, 6)->text(), "24.0");
    // The example replaces the table by its six lines.
    h->SetSelected(0);
    w->findChild<QAction *>("TThAdd3Lines")->trigger();
    ASSERT_EQ(h->LineCount(), 6);
    const std::vector<TScheduleLine> lines = h->Lines();
    const char *temperatures[] = {"15.0", "20.0", "15.0", "13.0", "18.0", "13.0"};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(lines[i].Value1, temperatures[i]) << i;
    EXPECT_EQ(lines[0].HourTo, "6");
    EXPECT_EQ(lines[5].HourFrom, "23");
    EXPECT_EQ(lines[5].DayFrom, "6");
    EXPECT_TRUE(w->findChild<QAction *>("CutTableH")->isEnabled());

    // A heating table inserted into the cooling grid keeps its temperatures.
    h->CopyTable();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        "Schedule Heating:\r\n \r\nfrom:\t to:\t from:\t to:\t from:\t to:\t Tset-Zone:"))
        << QGuiApplication::clipboard()->text().left(80).toStdString();
    w->findChild<QAction *>("InsertTableC")->trigger();
    ASSERT_EQ(w->grid_TTC->LineCount(), 6);
    EXPECT_TRUE(w->findChild<QAction *>("CopyTableToClipboardC")->isEnabled());
    EXPECT_EQ(w->grid_TTC->Lines()[0].Value1, "15"); // the buffer's number, general format
    EXPECT_EQ(w->grid_TTC->Lines()[5].Value1, "13");
    // Another kind's table brings its bounds only.
    ScheduleCopyLine gain{{8, 18, 1, 5, 1, 53}, {120, 30}, "office"};
    ScheduleCopyBuffer.StoreTable("IGAIN", {gain});
    w->findChild<QAction *>("InsertTableC")->trigger();
    ASSERT_EQ(w->grid_TTC->LineCount(), 1);
    EXPECT_EQ(w->grid_TTC->Lines()[0].Value1, "0.0");
    EXPECT_EQ(w->grid_TTC->Lines()[0].HourFrom, "8");

    // Leaving a grid empties its selection.
    w->grid_TTC->setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 3), true);
    ASSERT_FALSE(w->grid_TTC->selectedItems().isEmpty());
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w->grid_TTC, &leave);
    EXPECT_TRUE(w->grid_TTC->selectedItems().isEmpty());
    // The columns' headings; typing into a schedule without lines gets the zone's note.
    EXPECT_EQ(C<QLabel>(w, "panel_TTC_Temp_Caption")->text(), "Tc-zone  [°C]");
    EXPECT_EQ(C<QLabel>(w, "panel_TTH_Weeks_Caption")->text(), "       Week       [1 ... 53)");
    const std::vector<TScheduleLine> cooling = w->grid_TTC->Lines();
    w->grid_TTC->SetLines({});
    QTest::keyClick(w->grid_TTC, Qt::Key_5);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "NOTICE: \r\nInsert a new Schedule-line first (use right mouse-button)");
    ui.Clear();
    w->grid_TTC->SetLines(cooling);

    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    ASSERT_EQ(Zone().TThLines.size(), 6u);
    EXPECT_EQ(Zone().TThLines[5].Value1, "13.0");
    EXPECT_EQ(Zone().CHK_TTH, 0);
    ASSERT_EQ(Zone().TTcLines.size(), 1u);
    EXPECT_EQ(Zone().TTcLines[0].HourTo, "18");
}

TEST_F(ZoneWindow, ResultsOfARunOnTheResultPage) {
    kv::InstallRunEntry();
    kv::TreeNode *variantNode = Tree()->Tree().GetFirstNode()->Item(0);
    TVariantData &v = *FindVariantData(variantNode);
    TForm_Zone *w = Open();
    EXPECT_FALSE(C<QLabel>(w, "lb_NoValidData")->isHidden());
    v.STARTD = 0;
    v.STARTM = 0;
    v.STOPD = 1;
    v.STOPM = 0;
    v.TSTEP = 2;
    CallRunVariantSimulation(variantNode, true);
    ASSERT_EQ(v.VarData.ResultsValid, 1);
    Flush();
    const int m = v.VarData.HourCounter, n = v.VarData.StepsPerHour;
    QTableView *grid = C<QTableView>(w, "transGrid");
    EXPECT_TRUE(C<QLabel>(w, "lb_NoValidData")->isHidden());
    // Two title rows, the start state, then n steps for every hour of the period.
    ASSERT_EQ(grid->model()->rowCount(), n * (m - 1) + 3);
    EXPECT_EQ(grid->model()->columnCount(), 22);
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), "Te");
    EXPECT_EQ(grid->model()->index(0, 21).data().toString(), "WT");
    // The start state's flows read 0.0; the time of a step comes from its row.
    EXPECT_EQ(grid->model()->index(2, 7).data().toString(), "0.0");
    EXPECT_TRUE(grid->model()->index(3, 1).data().toString().contains("01.01/00:15"))
        << grid->model()->index(3, 1).data().toString().toStdString();
    // The zone's own series in place: the table's last Tz is the engine's last value.
    const std::vector<Real> &tz =
        kv::ZoneRealSeries(Zone().ZoneData.ResultSeries, kv::ZoneSeriesSlot::resTz);
    const int last = grid->model()->rowCount() - 1;
    EXPECT_NEAR(grid->model()->index(last, 3).data().toString().toDouble(),
                static_cast<double>(tz[static_cast<std::size_t>(last - 2)]), 1e-6);
    EXPECT_EQ(w->transGraph->Line(1)->count(), n * (m - 1) + 1);
    // The monthly summary: January's mean Tz is the mean of every step, the year's heating is
    // the steps' heating energy; February was not simulated.
    const std::vector<Real> &q =
        kv::ZoneRealSeries(Zone().ZoneData.ResultSeries, kv::ZoneSeriesSlot::resQhc);
    Real tzSum = 0, heat = 0;
    for (Real t : tz)
        tzSum += t;
    for (Real x : q)
        heat += x > 0 ? x / n : 0;
    ASSERT_GT(heat, 0);
    auto *monthly = C<QTableWidget>(w, "grid_QhQc");
    EXPECT_FALSE(monthly->isHidden());
    EXPECT_EQ(monthly->item(2, 0)->text(), " January");
    EXPECT_NEAR(monthly->item(2, 2)->text().toDouble(),
                static_cast<double>(tzSum / static_cast<Real>(tz.size())), 0.051);
    EXPECT_EQ(monthly->item(3, 2)->text(), "---");
    EXPECT_NEAR(monthly->item(14, 4)->text().toDouble(), static_cast<double>(heat / 1000), 0.051);
    // The slider moves the chart's cursor to its row.
    auto *slider = C<QScrollBar>(w, "scrollBarTime");
    slider->setValue(4);
    EXPECT_NEAR(static_cast<double>(w->transGraph->Cursor()),
                static_cast<double>(w->resultPage->Table()->X(4)), 1e-9);
    // ... writes the row's values into the series titles and its position into lb_Loop.
    EXPECT_EQ(kv::Shared().lb_Loop, "4");
    // The chart's keys its hint names work on the slider: "b" switches the chart's ground.
    const bool black = w->transGraph->BlackBackground();
    QTest::keyClick(slider, 'b');
    EXPECT_NE(w->transGraph->BlackBackground(), black);
    QTest::keyClick(slider, 'b');
    EXPECT_EQ(w->transGraph->BlackBackground(), black);
    EXPECT_EQ(w->transGraph->Line(1)->name(),
              "Tz :    " + grid->model()->index(6, 3).data().toString().trimmed() + " °C");
    EXPECT_EQ(w->transGraph->SeriesCount(), 18);
    // The flows stand on the right axis, the temperatures on the left.
    EXPECT_EQ(w->transGraph->SeriesSide(5), TResultChart::Side::Right);
    EXPECT_EQ(w->transGraph->SeriesSide(13), TResultChart::Side::Right);
    EXPECT_EQ(w->transGraph->SeriesSide(14), TResultChart::Side::Left);
    EXPECT_NE(w->findChild<QLabel *>("lb_SeriesValue"), nullptr);
    // Without the comfort calculation PMV and PPD cannot be chosen.
    auto *pmvItem = w->findChild<QAction *>("MenuItemTQ3");
    ASSERT_NE(pmvItem, nullptr);
    EXPECT_FALSE(pmvItem->isEnabled());
    C<QPushButton>(w, "bt_PMV")->click();
    EXPECT_TRUE(C<QCheckBox>(w, "chk_Comfort")->isChecked());
    EXPECT_TRUE(pmvItem->isEnabled());
    // The PMV at the cursor shows with the comfort calculation on.
    slider->setValue(5);
    EXPECT_FALSE(C<QWidget>(w, "panel_ChartPMV")->isHidden());
    EXPECT_EQ(C<QLabel>(w, "lb_chartPMV")->text(),
              "PMV : " + grid->model()->index(7, 5).data().toString().trimmed());
    // The overheating chart's cursor draws the same PMV on its own scales.
    C<QScrollBar>(w, "ScrollBar_DIN4108")->setValue(5);
    const double pmv = grid->model()->index(7, 5).data().toString().trimmed().toDouble();
    auto *scale = qobject_cast<QXYSeries *>(
        C<QChartView>(w, pmv >= 0 ? "chart_PMVhotSWS" : "chart_PMVcoolSWS")
            ->chart()
            ->series()
            .at(0));
    ASSERT_EQ(scale->count(), 2);
    EXPECT_NEAR(scale->at(0).x(), std::clamp(pmv, -3.0, 3.0), 1e-9);
    EXPECT_EQ(C<QLabel>(w, "lb_PMVhotSWS")->isHidden(), pmv <= 3);
    C<QPushButton>(w, "bt_PMV")->click();
    EXPECT_FALSE(pmvItem->isEnabled());
    EXPECT_FALSE(pmvItem->isChecked());
    kv::UninstallRunEntry();
    SetRunVariantSimulationHook(nullptr);
}

// A short run of the box project at 4 steps per hour.
void RunOneDay(kv::TreeNode *variantNode) {
    TVariantData &v = *FindVariantData(variantNode);
    v.STARTD = 0;
    v.STARTM = 0;
    v.STOPD = 1;
    v.STOPM = 0;
    v.TSTEP = 2;
    CallRunVariantSimulation(variantNode, true);
}

TEST_F(ZoneWindow, ResultViewsTheirRefusalsAndTheEvaluations) {
    kv::InstallRunEntry();
    kv::TreeNode *variantNode = Tree()->Tree().GetFirstNode()->Item(0);
    TForm_Zone *w = Open();
    w->PageControl1->setCurrentIndex(3);
    RunOneDay(variantNode);
    ASSERT_EQ(FindVariantData(variantNode)->VarData.StepsPerHour, 4);
    Flush();
    ui.Clear();
    // DIN 4108-2 needs a zone type; the frequency distribution hourly steps.
    C<QComboBox>(w, "combo_ZoneType")->setCurrentIndex(0);
    ui.Clear();
    C<QPushButton>(w, "bt_Result5")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "NOTE");
    EXPECT_NE(ui.Boxes[0].Text.find("Choose a zone type first !"), std::string::npos);
    EXPECT_TRUE(C<QWidget>(w, "panel_DINa")->isHidden());
    ui.Clear();
    C<QPushButton>(w, "bt_Result7")->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Simulation time step must be 60 minutes !"),
              std::string::npos);
    EXPECT_TRUE(C<QWidget>(w, "panel_DINa")->isHidden());

    // With a zone type the DIN 4108-2 view shows the degree hours of the run.
    C<QComboBox>(w, "combo_ZoneType")->setCurrentIndex(1);
    ui.Clear();
    C<QPushButton>(w, "bt_Result5")->click();
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_FALSE(C<QWidget>(w, "panel_DINa")->isHidden());
    EXPECT_FALSE(C<QWidget>(w, "panel_Din_4108a")->isHidden());
    EXPECT_TRUE(C<QLabel>(w, "lb_h_Top")->text().endsWith(" [h]"))
        << C<QLabel>(w, "lb_h_Top")->text().toStdString();
    const int region = FindVariantData(variantNode)->VarData.ClimateRegion;
    if (region >= 0 && region <= 2) {
        EXPECT_EQ(C<QLineEdit>(w, "edit_ClimateRefValue")->text(), QString::number(25 + region));
    }
    auto *chart = C<QChartView>(w, "chart_DIN4108");
    auto *reference = qobject_cast<QXYSeries *>(chart->chart()->series().at(1));
    ASSERT_NE(reference, nullptr);
    // The reference line has a point for every step after the start state.
    EXPECT_EQ(reference->count(), w->resultPage->Table()->DataRows() - 1);

    // The degree-hour axis starts at 0; without any degree hours it reads 0 to 10.
    auto *oth = qobject_cast<QValueAxis *>(chart->chart()->axes(Qt::Vertical).at(1));
    ASSERT_NE(oth, nullptr);
    qreal othMax = 0;
    for (int i : {2, 4})
        for (const QPointF &p : qobject_cast<QXYSeries *>(chart->chart()->series().at(i))->points())
            othMax = std::max(othMax, p.y());
    EXPECT_EQ(oth->min(), 0);
    if (othMax < 1) {
        EXPECT_EQ(oth->max(), 10);
    }
    // Its upper arrows first set the minimum to 0 and move the top by the old range's tick
    // step; a range too small to read goes to 10 first.
    const struct {
        double Min, Max;
        const char *Button;
        double Sign;
    } arrows[] = {{-5, 0.5, "UpDownOTH1Up", 1},
                  {-5, 6, "UpDownOTH1Down", -1},
                  {2, 2.5, "UpDownOTH1Up", 1},
                  {2, 2.5, "UpDownOTH1Down", -1},
                  {2, 2.05, "UpDownOTH1Up", 1}};
    for (const auto &a : arrows) {
        oth->setRange(a.Min, a.Max);
        const double step = kvgui::TickStep(oth);
        C<QPushButton>(w, a.Button)->click();
        EXPECT_EQ(oth->min(), 0) << a.Button << " " << a.Min;
        EXPECT_NEAR(oth->max(), (step < 0.1 ? 10 : a.Max) + a.Sign * step, 1e-9)
            << a.Button << " " << a.Min;
    }
    // The reset gives back the time and degree-hour axes, not the temperatures.
    QValueAxis *temps = qobject_cast<QValueAxis *>(chart->chart()->axes(Qt::Vertical).at(0));
    temps->setRange(-40, 60);
    oth->setRange(-3, 0.5);
    C<QPushButton>(w, "UpDownOTH")->click();
    EXPECT_EQ(oth->min(), 0);
    EXPECT_EQ(oth->max(), othMax < 1 ? 10 : std::ceil(othMax * 1.05));
    EXPECT_EQ(temps->min(), -40);
    EXPECT_EQ(temps->max(), 60);

    // The chart's cursor: the first rows never show over-temperature degree hours.
    auto *din = C<QScrollBar>(w, "ScrollBar_DIN4108");
    din->setValue(1);
    EXPECT_EQ(C<QLabel>(w, "lb_chart_OTH")->text(), "OTH ---");
    din->setValue(5);
    EXPECT_EQ(C<QLabel>(w, "lb_Top")->text(),
              "Top = " + QString::number(w->resultPage->Table()->Value(5, 4), 'f', 1) + " °C");
    EXPECT_EQ(kv::Shared().lb_Loop, "5");
    // Key "2" zooms to +/- 2.0416666666666665 days round the cursor.
    auto *time = qobject_cast<QValueAxis *>(chart->chart()->axes(Qt::Horizontal).first());
    const double day0 = time->min(), day1 = time->max();
    QTest::keyClick(din, Qt::Key_2);
    EXPECT_NEAR(time->max() - time->min(), 2 * 2.0416666666666665, 1e-9);
    // Space gives back the whole time axis and the degree-hour axis.
    oth->setRange(-3, 0.5);
    QTest::keyClick(din, Qt::Key_Space);
    EXPECT_EQ(time->min(), day0);
    EXPECT_EQ(time->max(), day1);
    EXPECT_EQ(oth->min(), 0);
    // A click on the chart brings its cursor to the hourly chart's position.
    C<QScrollBar>(w, "scrollBarTime")->setValue(9);
    ASSERT_EQ(kv::Shared().lb_Loop, "9");
    EXPECT_EQ(din->value(), 5);
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, chart->viewport()->rect().center());
    EXPECT_EQ(din->value(), 9);
    // "b" turns the ground white and the reference line blue, and back to black and silver.
    QTest::keyClick(din, Qt::Key_B);
    EXPECT_EQ(chart->chart()->backgroundBrush().color(), QColor(Qt::white));
    EXPECT_EQ(reference->color(), QColor(Qt::blue));
    // The cursor turns black, the grid lines grey, the degree-hour axis' silver.
    EXPECT_EQ(qobject_cast<QXYSeries *>(chart->chart()->series().at(5))->color(),
              QColor(Qt::black));
    EXPECT_EQ(temps->gridLineColor(), QColor(128, 128, 128));
    EXPECT_EQ(oth->gridLineColor(), QColor(192, 192, 192));
    EXPECT_TRUE(C<QWidget>(w, "Shape2")->styleSheet().contains("#0000ff"));
    QTest::keyClick(din, Qt::Key_B);
    EXPECT_EQ(reference->color(), QColor(192, 192, 192));
    // On the frequency slider only "b" acts.
    auto *tstdChart = C<QChartView>(w, "chartTStd");
    const QColor ground = tstdChart->chart()->backgroundBrush().color();
    QTest::keyClick(C<QScrollBar>(w, "scrollBar_TStd"), Qt::Key_B);
    EXPECT_NE(tstdChart->chart()->backgroundBrush().color(), ground);
    EXPECT_NE(w->findChild<QAction *>("mi_MeanVal"), nullptr);

    // DIN EN 15251: the cooling period of the keyword defaults and the comfort counts.
    C<QPushButton>(w, "bt_Result6")->click();
    EXPECT_FALSE(C<QWidget>(w, "panel_Din_16798a")->isHidden());
    EXPECT_EQ(C<QLabel>(w, "lb_StartHour")->text(), "2881");
    EXPECT_EQ(C<QLabel>(w, "lb_EndHour")->text(), "7296");
    EXPECT_FALSE(C<QLabel>(w, "lb_ExceedHour_HP")->text().isEmpty());
    EXPECT_EQ(C<QLabel>(w, "lb_ExceedPercent_CP")->text(), "---"); // no cooling-period hours
    // Here the DIN popup turns only the comfort charts and copies what is shown.
    const QColor dinGround = chart->chart()->backgroundBrush().color();
    w->findChild<QAction *>("MenuItem_DIN_BG")->trigger();
    EXPECT_EQ(chart->chart()->backgroundBrush().color(), dinGround);
    for (const char *name : {"chart_DIN16798", "chart_DIN16798a"})
        EXPECT_EQ(C<QChartView>(w, name)->chart()->backgroundBrush().color(), QColor(Qt::white))
            << name;
    QGuiApplication::clipboard()->clear();
    w->findChild<QAction *>("MenuItem15")->trigger();
    EXPECT_FALSE(QGuiApplication::clipboard()->pixmap().isNull());

    // The axis buttons move the comfort charts by whole degrees (the duration curves' are read
    // where their view can be shown, after an hourly run).
    QValueAxis *fixed = qobject_cast<QValueAxis *>(
        C<QChartView>(w, "chart_DIN16798a")->chart()->axes(Qt::Vertical).first());
    const double low = fixed->min();
    C<QPushButton>(w, "UpDownDIN2aDown")->click();
    EXPECT_NEAR(fixed->min(), low - 1, 1e-9);

    // The monthly summary has help page 38; the chart and the table 37.
    C<QPushButton>(w, "bt_Result3")->click();
    EXPECT_FALSE(C<QWidget>(w, "panel_TabQh")->isHidden());
    EXPECT_EQ(w->HelpPage(), "38");
    C<QPushButton>(w, "bt_Result2")->click();
    EXPECT_FALSE(C<QTableView>(w, "transGrid")->isHidden());
    EXPECT_EQ(w->HelpPage(), "37");
    // The column legend opens on "?", and a click into the table closes it again.
    auto *legendButton = C<QPushButton>(w, "chk_Legende");
    QWidget *legend = C<QWidget>(w, "panel_Legende");
    EXPECT_TRUE(legend->isHidden());
    legendButton->click();
    EXPECT_FALSE(legend->isHidden());
    EXPECT_EQ(legendButton->text(), "X");
    auto *table = C<QTableView>(w, "transGrid");
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(3, 2)).center());
    EXPECT_TRUE(legend->isHidden());
    // The chosen data row is the hourly chart's cursor row.
    EXPECT_EQ(C<QScrollBar>(w, "scrollBarTime")->value(), 1);
    // Hourly means of a flow, not of a set point.
    QAction *means = w->findChild<QAction *>("MenuItem7");
    for (const auto &[column, offered] : {std::pair{7, true}, std::pair{18, false}}) {
        table->scrollTo(table->model()->index(4, column));
        const QPoint at = table->visualRect(table->model()->index(4, column)).center();
        ASSERT_EQ(table->indexAt(at).column(), column);
        emit table->customContextMenuRequested(at);
        EXPECT_EQ(means->isVisible(), offered) << column;
        w->findChild<QMenu *>("ZAcopyGrid_TQ")->close();
    }
    EXPECT_EQ(legendButton->text(), "?");
    legendButton->click();
    legendButton->click();
    EXPECT_TRUE(legend->isHidden());
    // The resize picture gives the window its usual size back.
    QMdiSubWindow *sub = w->SubWindow();
    sub->resize(1100, 900);
    QTest::mouseDClick(C<QWidget>(w, "img_Resizable"), Qt::LeftButton);
    // The default client area, unless the frame's smallest size leaves a larger one.
    EXPECT_EQ(w->size(), QSize(700, 490)
                             .expandedTo(w->minimumSizeHint())
                             .expandedTo(sub->minimumSize() - sub->size() + w->size()));
    kv::UninstallRunEntry();
    SetRunVariantSimulationHook(nullptr);
}

TEST_F(ZoneWindow, TheOverheatingCursorShowsTheRowsTimeAtBothEnds) {
    kv::InstallRunEntry();
    kv::TreeNode *variantNode = Tree()->Tree().GetFirstNode()->Item(0);
    TForm_Zone *w = Open();
    w->PageControl1->setCurrentIndex(3);
    RunOneDay(variantNode);
    C<QComboBox>(w, "combo_ZoneType")->setCurrentIndex(1);
    C<QPushButton>(w, "bt_Result5")->click();
    Flush();
    auto *chart = C<QChartView>(w, "chart_DIN4108");
    auto *cursor = qobject_cast<QXYSeries *>(chart->chart()->series().at(5));
    auto texts = [chart] {
        QList<QGraphicsSimpleTextItem *> found;
        for (QGraphicsItem *i : chart->chart()->childItems())
            if (auto *t = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(i))
                found << t;
        return found;
    };
    ASSERT_EQ(texts().size(), 2);
    auto *din = C<QScrollBar>(w, "ScrollBar_DIN4108");
    const kv::ResultTable *table = w->resultPage->Table();
    // From the first look the cursor stands at its slider's row; then where the slider goes.
    for (int r : {din->value(), 5, 12}) {
        SCOPED_TRACE(r);
        din->setValue(r);
        const QString time = QString::fromStdString(table->Cell(r + 2, 1)).trimmed();
        ASSERT_FALSE(time.isEmpty());
        const QPointF low = chart->chart()->mapToPosition(cursor->at(0), cursor);
        const QPointF high = chart->chart()->mapToPosition(cursor->at(1), cursor);
        QList<QGraphicsSimpleTextItem *> t = texts();
        std::sort(t.begin(), t.end(), [](auto *a, auto *b) { return a->y() < b->y(); });
        for (QGraphicsSimpleTextItem *item : t) {
            EXPECT_TRUE(item->isVisible());
            EXPECT_EQ(item->text(), time);
            EXPECT_NEAR(item->x(), low.x() + 3, 1.0); // beside the line
            EXPECT_EQ(item->brush().color(), cursor->color());
        }
        EXPECT_NEAR(t[0]->y(), high.y() + 2, 1.0);
        EXPECT_NEAR(t[1]->y() + t[1]->boundingRect().height(), low.y() - 2, 1.0);
    }
    // They follow the line on a zoom and take its colour on the white ground.
    QTest::keyClick(din, Qt::Key_1);
    EXPECT_NEAR(texts()[0]->x(), chart->chart()->mapToPosition(cursor->at(0), cursor).x() + 3, 1.0);
    QTest::keyClick(din, Qt::Key_B);
    EXPECT_EQ(texts()[0]->brush().color(), QColor(Qt::black));
    // A time axis that leaves the cursor out hides them.
    auto *time = qobject_cast<QValueAxis *>(chart->chart()->axes(Qt::Horizontal).first());
    time->setRange(cursor->at(0).x() + 0.2, cursor->at(0).x() + 0.4);
    for (QGraphicsSimpleTextItem *t : texts())
        EXPECT_FALSE(t->isVisible());
}

TEST_F(ZoneWindow, MouseZoomOnTheEvaluationCharts) {
    kv::InstallRunEntry();
    kv::TreeNode *variantNode = Tree()->Tree().GetFirstNode()->Item(0);
    TForm_Zone *w = Open();
    w->PageControl1->setCurrentIndex(3);
    RunOneDay(variantNode);
    C<QComboBox>(w, "combo_ZoneType")->setCurrentIndex(1);
    C<QPushButton>(w, "bt_Result5")->click();
    Flush();
    auto *chart = C<QChartView>(w, "chart_DIN4108");
    QValueAxis *time = AxisOf(chart, Qt::AlignBottom);
    QValueAxis *temps = AxisOf(chart, Qt::AlignLeft);
    QValueAxis *oth = AxisOf(chart, Qt::AlignRight);
    const double fitLow = temps->min(), fitHigh = temps->max();
    const double day0 = time->min(), day1 = time->max();
    // The cursor stands at its slider's row from the first look: a zoom digit zooms round it,
    // and space gives the whole chart back.
    auto *din = C<QScrollBar>(w, "ScrollBar_DIN4108");
    const QXYSeries *cursor = qobject_cast<QXYSeries *>(chart->chart()->series().at(5));
    ASSERT_EQ(cursor->count(), 2);
    QTest::keyClick(din, Qt::Key_2);
    EXPECT_NEAR(time->max() - time->min(), 2 * 2.0416666666666665, 1e-9);
    EXPECT_LE(time->min(), cursor->at(0).x());
    EXPECT_GE(time->max(), cursor->at(0).x());
    QTest::keyClick(din, Qt::Key_Space);
    EXPECT_EQ(time->min(), day0);
    EXPECT_EQ(time->max(), day1);
    // Temperatures set by hand, degree hours below 0.
    temps->setRange(-40, 60);
    oth->setRange(-5, 20);
    DragOver(chart, {0.25, 0.25}, {0.75, 0.75});
    // The time axis keeps the zoom; the temperatures follow their data again; the degree
    // hours start at 0 and keep the zoomed top.
    EXPECT_GT(time->min(), day0);
    EXPECT_LT(time->max(), day1);
    EXPECT_EQ(temps->min(), fitLow);
    EXPECT_EQ(temps->max(), fitHigh);
    EXPECT_EQ(oth->min(), 0);
    EXPECT_LT(oth->max(), 20);
    EXPECT_GT(oth->max(), 0);
    // A drag towards the upper left gives back the axes as they stood before the zoom.
    DragOver(chart, {0.75, 0.75}, {0.25, 0.25});
    EXPECT_EQ(time->min(), day0);
    EXPECT_EQ(time->max(), day1);
    EXPECT_EQ(temps->min(), -40);
    EXPECT_EQ(oth->min(), -5);
    EXPECT_EQ(oth->max(), 20);
    // A drag is no click: the cursor stays where it was.
    din->setValue(3);
    kv::Shared().lb_Loop = "7";
    DragOver(chart, {0.2, 0.2}, {0.6, 0.6});
    EXPECT_EQ(din->value(), 3);
    // After the reset button nothing is left to undo.
    C<QPushButton>(w, "UpDownUeT")->click();
    const double reset0 = time->min(), reset1 = time->max();
    DragOver(chart, {0.75, 0.75}, {0.25, 0.25});
    EXPECT_EQ(time->min(), reset0);
    EXPECT_EQ(time->max(), reset1);

    // A zoom on the adaptive comfort chart gives the overheating chart's temperatures back
    // to their data as well.
    C<QPushButton>(w, "bt_Result6")->click();
    C<QComboBox>(w, "combo_DINRLT")->setCurrentIndex(1);
    Flush();
    auto *adaptive = C<QChartView>(w, "chart_DIN16798");
    ASSERT_FALSE(adaptive->isHidden());
    QValueAxis *trm = AxisOf(adaptive, Qt::AlignBottom);
    const double trmSpan = trm->max() - trm->min();
    temps->setRange(-40, 60);
    DragOver(adaptive, {0.1, 0.1}, {0.5, 0.5});
    EXPECT_LT(trm->max() - trm->min(), trmSpan);
    EXPECT_EQ(temps->min(), fitLow);
    EXPECT_EQ(temps->max(), fitHigh);
    kv::UninstallRunEntry();
    SetRunVariantSimulationHook(nullptr);
}

// Over the same results the DIN EN 15251 view shows its evaluation again while what it is
// evaluated from stays the same, and evaluates anew once any of it changed, also where no field
// of the window changed.
TEST_F(ZoneWindow, TheComfortViewEvaluatesAnewWhenWhatItReadsChanged) {
    kv::InstallRunEntry();
    kv::TreeNode *variantNode = Tree()->Tree().GetFirstNode()->Item(0);
    TForm_Zone *w = Open();
    w->PageControl1->setCurrentIndex(3);
    RunOneDay(variantNode);
    Flush();
    std::fill(Zone().ZoneData.UsageHours.begin(), Zone().ZoneData.UsageHours.end(), 1);
    auto *exceed = C<QLabel>(w, "lb_ExceedHour_HP");
    auto *under = C<QLabel>(w, "lb_UnderHour_HP");
    auto *percent = C<QLabel>(w, "lb_ExceedPercent_HP");
    auto *view = C<QPushButton>(w, "bt_Result6");
    view->click();
    const QString exceeded = exceed->text(), below = under->text(), share = percent->text();
    ASSERT_NE(exceeded, "---");
    // Shown again: the same figures, not the dashes every pass starts from.
    C<QPushButton>(w, "bt_Result1")->click();
    view->click();
    EXPECT_EQ(exceed->text(), exceeded);
    EXPECT_EQ(under->text(), below);
    EXPECT_EQ(percent->text(), share);
    // The zone's operating hours changed outside the window: none, then all again.
    ASSERT_NE(below, "0.0");
    std::fill(Zone().ZoneData.UsageHours.begin(), Zone().ZoneData.UsageHours.end(), 0);
    view->click();
    EXPECT_EQ(under->text(), "0.0");
    EXPECT_EQ(exceed->text(), "0.0");
    std::fill(Zone().ZoneData.UsageHours.begin(), Zone().ZoneData.UsageHours.end(), 1);
    view->click();
    EXPECT_EQ(under->text(), below);
    EXPECT_EQ(exceed->text(), exceeded);
    kv::UninstallRunEntry();
    SetRunVariantSimulationHook(nullptr);
}

TEST_F(ZoneWindow, SimplifiedModelAndComfortSettingsTakeTheirHeights) {
    kv::InstallRunEntry();
    kv::TreeNode *variantNode = Tree()->Tree().GetFirstNode()->Item(0);
    TForm_Zone *w = Open();
    w->PageControl1->setCurrentIndex(3);
    RunOneDay(variantNode);
    // A residential zone in region B: the simplified model can be made.
    Zone().ZoneData.ZONE_TYPE = 1;
    FindVariantData(variantNode)->VarData.ClimateRegion = 1;
    C<QComboBox>(w, "combo_ZoneType")->setCurrentIndex(1);
    C<QPushButton>(w, "bt_Result5")->click();
    w->ShowGeneralSummary();
    Flush();
    QWidget *panel = C<QWidget>(w, "panel_Din_4108a");
    QWidget *model = C<QWidget>(w, "panel_Din_4108b");
    auto *chart = C<QChartView>(w, "chart_DIN4108");
    auto *link = C<QPushButton>(w, "lb_SimplMod");
    ASSERT_TRUE(link->isEnabled());
    EXPECT_EQ(chart->height(), panel->height() - 147);
    EXPECT_TRUE(model->isHidden());
    link->click();
    EXPECT_EQ(link->text(), "<<< Simplified Model DIN 4108-2 (2013)");
    EXPECT_FALSE(model->isHidden());
    EXPECT_EQ(chart->height(), panel->height() - model->height() - 147);
    // The chart ends where the model's panel begins; the heights hold on a larger window.
    EXPECT_EQ(chart->mapTo(panel, QPoint(0, chart->height())).y(), model->y());
    w->SubWindow()->resize(900, 800);
    Flush();
    EXPECT_EQ(chart->height(), panel->height() - model->height() - 147);
    link->click();
    EXPECT_EQ(link->text(), ">>> Simplified Model DIN 4108-2 (2013)");
    EXPECT_EQ(chart->height(), panel->height() - 147);
    // At the smallest size the model's panel takes nothing from the chart: the page scrolls.
    const auto settle = [] { Flush(); };
    w->SubWindow()->resize(1, 1);
    settle();
    auto *scroll = C<QScrollArea>(w, "scroll_Results");
    const int closed = chart->height();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    link->click();
    settle();
    EXPECT_GE(chart->height(), closed);
    EXPECT_EQ(chart->height(), panel->height() - model->height() - 147);
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    link->click();
    settle();
    EXPECT_EQ(chart->height(), closed);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    // Without a zone type the model closes and the chart takes the full height.
    link->click();
    Zone().ZoneData.ZONE_TYPE = 0;
    w->ShowGeneralSummary();
    EXPECT_FALSE(link->isEnabled());
    EXPECT_EQ(link->text(), ">>> Simplified Model DIN 4108-2 (2013)");
    EXPECT_TRUE(model->isHidden());
    EXPECT_EQ(chart->height(), panel->height() - 147);

    // The comfort settings: 178 pixels, 50 while the points stand against Te.
    C<QPushButton>(w, "bt_Result6")->click();
    QWidget *settings = C<QWidget>(w, "panel_Din_16798b");
    EXPECT_EQ(settings->height(), 178);
    C<QComboBox>(w, "combo_DINRLT")->setCurrentIndex(1);
    C<QComboBox>(w, "combo_TopTrmTe")->setCurrentIndex(1);
    EXPECT_EQ(settings->height(), 50);
    C<QComboBox>(w, "combo_TopTrmTe")->setCurrentIndex(0);
    EXPECT_EQ(settings->height(), 178);
    kv::UninstallRunEntry();
    SetRunVariantSimulationHook(nullptr);
}

TEST_F(ZoneWindow, ExternalFileColumnsOfTheZonesChoicesAfterAPass) {
    kv::TreeNode *variantNode = Tree()->Tree().GetFirstNode()->Item(0);
    TVariantData &v = *FindVariantData(variantNode);
    TForm_Zone *w = Open();
    auto *heat = C<QComboBox>(w, "combo_HFile");
    auto *power = C<QComboBox>(w, "combo_HPFile");
    heat->addItem("before");
    power->addItem("before");
    w->SetOkVisible(false);
    Zone().ZoneData.CHK_EXT_H = 1;
    Zone().ZoneData.COLFILE_H = 1;
    Zone().ZoneData.CHK_EXT_HP = 0;
    // Without the file the lists stay as they are, even with a column chosen.
    v.NoExtFile = 1;
    w->ShowGeneralSummary();
    EXPECT_EQ(heat->count(), 1);
    v.NoExtFile = 0;
    v.ExtColumnCount = 2;
    v.ExtColumnTitles[0] = "Tset";
    v.ExtColumnTitles[1] = "Power";
    w->ShowGeneralSummary();
    ASSERT_EQ(heat->count(), 2);
    EXPECT_EQ(heat->itemText(0), "Tset");
    EXPECT_EQ(heat->currentIndex(), 1);
    EXPECT_EQ(power->count(), 1); // not chosen by the zone
    EXPECT_FALSE(OkShown(w));
    // A column from a file the variant does not hold: the error note.
    v.NoExtFile = 1;
    C<QCheckBox>(w, "chk_HL")->setChecked(true);
    C<QCheckBox>(w, "chk_TTH")->setChecked(false);
    C<QCheckBox>(w, "chk_HFile")->setChecked(true);
    EXPECT_FALSE(C<QWidget>(w, "lb_NoExtFileH")->isHidden());
    EXPECT_TRUE(C<QWidget>(w, "lb_NoExtFileC")->isHidden());
    // The air capacitance: a field when fixed, a note when it follows the zone temperature.
    auto *fixed = C<QCheckBox>(w, "chk_RhoC");
    fixed->setChecked(false);
    EXPECT_FALSE(C<QWidget>(w, "lb_cr4")->isHidden());
    EXPECT_TRUE(C<QWidget>(w, "edit_Cair")->isHidden());
    fixed->setChecked(true);
    EXPECT_TRUE(C<QWidget>(w, "lb_cr4")->isHidden());
    EXPECT_FALSE(C<QWidget>(w, "edit_Cair")->isHidden());
}

TEST_F(ZoneWindow, ComfortPageShowsTheDesignPointOnItsScales) {
    TForm_Zone *w = Open();
    Zone().ZoneData.CHK_TC = 1;
    Zone().ZoneData.ComfortConstants[21] = 0.5L;
    Zone().ZoneData.ComfortConstants[22] = 10.2L;
    // The design point names the clothing it selected, not the entered standard clothing.
    Zone().ZoneData.CLO = 0.8L;
    Zone().ZoneData.DesignClo = 1.0L;
    w->ShowGeneralSummary();
    for (const auto &[name, x] : {std::pair{"chart_PMV", 0.5}, std::pair{"chart_PPD", 10.2}}) {
        auto *points = qobject_cast<QXYSeries *>(C<QChartView>(w, name)->chart()->series().at(0));
        ASSERT_EQ(points->count(), 1) << name;
        EXPECT_DOUBLE_EQ(points->at(0).x(), x) << name;
    }
    EXPECT_TRUE(C<QLabel>(w, "lb_PMV")->text().contains("PMV = 0.50"));
    EXPECT_TRUE(C<QLabel>(w, "lb_PMV")->text().contains("(clothing: 1.0 clo)"));
    // The explanation and the button's colour follow the comfort switch.
    auto *button = C<QPushButton>(w, "bt_PMV");
    const QColor off = button->palette().color(QPalette::Button);
    button->click();
    EXPECT_TRUE(C<QCheckBox>(w, "chk_Comfort")->isChecked());
    EXPECT_FALSE(C<QWidget>(w, "StaticText25")->isHidden());
    EXPECT_NE(button->palette().color(QPalette::Button), off);
    button->click();
    EXPECT_TRUE(C<QWidget>(w, "StaticText25")->isHidden());
    EXPECT_EQ(button->palette().color(QPalette::Button), off);
}

// With the comfort scales shown the page is taller than a low window: it scrolls, and its
// fields keep their height instead of being squeezed into lines.
TEST_F(ZoneWindow, ComfortPageScrollsInALowWindow) {
    TForm_Zone *w = Open();
    w->PageControl1->setCurrentIndex(2);
    C<QPushButton>(w, "bt_PMV")->click();
    for (const QSize size : {w->SubWindow()->size(), QSize(700, 490)}) {
        w->SubWindow()->resize(size);
        Flush();
        const auto fields = C<QWidget>(w, "ts_Comfort")->findChildren<QLineEdit *>();
        ASSERT_GE(fields.size(), 12);
        for (const QLineEdit *field : fields)
            EXPECT_GE(field->height(), field->sizeHint().height())
                << field->objectName().toStdString();
        EXPECT_TRUE(C<QScrollArea>(w, "scroll_Comfort")->verticalScrollBar()->isVisible());
    }
}

TEST_F(ZoneWindow, AZoneWithoutTypeKeepsItsDegreeHourTexts) {
    kv::InstallRunEntry();
    kv::TreeNode *variantNode = Tree()->Tree().GetFirstNode()->Item(0);
    TForm_Zone *w = Open();
    RunOneDay(variantNode);
    Flush();
    ASSERT_EQ(Zone().ZoneData.ZONE_TYPE, 0);
    auto *khTop = C<QLabel>(w, "lb_Kh_Top");
    auto *khTz = C<QLabel>(w, "lb_Kh_Tz");
    auto *hTop = C<QLabel>(w, "lb_h_Top");
    khTop->setText("kept");
    khTz->setText("kept too");
    hTop->setText("");
    w->ShowGeneralSummary();
    // The pass's progress went to the run's hour count and is hidden again.
    EXPECT_TRUE(C<QWidget>(w, "panel_Recalculation")->isHidden());
    EXPECT_EQ(C<QProgressBar>(w, "gauge_Recalculation")->maximum(),
              FindVariantData(variantNode)->VarData.HourCounter);
    // Hours are counted, the degree-hour texts stay, their ground is grey or light green.
    EXPECT_TRUE(hTop->text().endsWith(" [h]")) << hTop->text().toStdString();
    EXPECT_EQ(khTop->text(), "kept");
    EXPECT_EQ(khTz->text(), "kept too");
    const QColor ground = khTop->palette().color(QPalette::Window);
    EXPECT_TRUE(ground == QColor(214, 214, 214) || ground == QColor(128, 255, 128))
        << ground.name().toStdString();
    // The zone's own type decides, not a type chosen in the window and not taken over.
    C<QComboBox>(w, "combo_ZoneType")->setCurrentIndex(1);
    w->ShowGeneralSummary();
    EXPECT_EQ(khTop->text(), "kept");
    Zone().ZoneData.ZONE_TYPE = 1;
    w->ShowGeneralSummary();
    EXPECT_TRUE(khTop->text().endsWith(" [Kh]")) << khTop->text().toStdString();
    kv::UninstallRunEntry();
    SetRunVariantSimulationHook(nullptr);
}

// The window shows a zone with a run's series; a zone read afterwards (the project opened again)
// has no run and holds none of them: each used to take a copy of the shown zone's series, which at
// short steps is some hundred megabytes per zone read.
TEST_F(ZoneWindow, AZoneReadAfterARunHoldsNoSeriesOfTheZoneShown) {
    kv::InstallRunEntry();
    kv::TreeNode *variantNode = Tree()->Tree().GetFirstNode()->Item(0);
    Open();
    RunOneDay(variantNode);
    Flush();
    ASSERT_FALSE(
        kv::ZoneRealSeries(Zone().ZoneData.ResultSeries, kv::ZoneSeriesSlot::resTz).empty());
    ui.DefaultAnswer = MsgAnswer::No; // nothing to save
    ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
    Flush();
    // The pass after opening empties the series; what they held stays as their room: the memory.
    for (const std::vector<Real> &series : Zone().ZoneData.ResultSeries.RealSeries)
        EXPECT_EQ(series.capacity(), 0u);
    EXPECT_EQ(Zone().ZoneData.ResultSeries.IntSeries.capacity(), 0u);
    kv::UninstallRunEntry();
    SetRunVariantSimulationHook(nullptr);
}

TEST_F(ZoneWindow, ARunRefreshesTheResultsOfAWindowHoldingEdits) {
    kv::InstallRunEntry();
    kv::TreeNode *variantNode = Tree()->Tree().GetFirstNode()->Item(0);
    TVariantData &v = *FindVariantData(variantNode);
    TForm_Zone *w = Open();
    RunOneDay(variantNode);
    Flush();
    QTableView *grid = C<QTableView>(w, "transGrid");
    const int oneDay = grid->model()->rowCount();
    // An edit not taken over; the run asks about it and runs on Yes.
    auto *tinit = C<QLineEdit>(w, "edit_Tinit");
    tinit->setFocus();
    QTest::keyClicks(tinit, "5");
    ASSERT_TRUE(OkShown(w));
    const QString typed = tinit->text();
    // The user's choice of series and axes goes with the next run.
    w->transGraph->SetSeriesVisible(2, true);
    w->transGraph->SetAxisShown(TResultChart::Side::Right, false);
    v.STOPD = 2;
    ui.Clear();
    ui.Script({MsgAnswer::Yes});
    CallRunVariantSimulation(variantNode, true);
    Flush();
    ASSERT_FALSE(ui.Boxes.empty());
    ASSERT_EQ(v.VarData.ResultsValid, 1);
    // The new run's rows, with the typed input and OK kept.
    EXPECT_EQ(grid->model()->rowCount(), oneDay + 24 * v.VarData.StepsPerHour);
    EXPECT_TRUE(OkShown(w));
    EXPECT_EQ(tinit->text(), typed);
    EXPECT_FALSE(w->transGraph->SeriesVisible(2));
    EXPECT_TRUE(w->transGraph->SeriesVisible(5));
    EXPECT_TRUE(w->transGraph->AxisAction(TResultChart::Side::Right)->isChecked());
    kv::UninstallRunEntry();
    SetRunVariantSimulationHook(nullptr);
}

TEST_F(ZoneWindow, ComfortSliderReferenceSliderAndScheduleDialog) {
    TForm_Zone *w = Open();
    // The PMV slider takes the field's range and value, writes whole degrees and takes over.
    auto *zt = C<QLineEdit>(w, "edit_ZT");
    QTest::mouseDClick(zt, Qt::LeftButton);
    ASSERT_FALSE(C<QWidget>(w, "panel_sbPMV")->isHidden());
    auto *sb = C<QScrollBar>(w, "sb_PMV");
    EXPECT_EQ(sb->minimum(), 10);
    EXPECT_EQ(sb->maximum(), 30);
    sb->setValue(sb->value() == 21 ? 22 : 21);
    EXPECT_EQ(zt->text(), QString::number(sb->value()));
    EXPECT_FALSE(OkShown(w));
    EXPECT_EQ(Zone().ZoneData.ZT, sb->value());
    C<QPushButton>(w, "btn_ClosePMVSlider")->click();
    EXPECT_TRUE(C<QWidget>(w, "panel_sbPMV")->isHidden());

    // Outside the regions A to C the reference temperature is the user's, and its slider
    // writes it and empties the figures that belonged to the old value.
    FindVariantData(ZoneNode())->VarData.ClimateRegion = 5;
    C<QComboBox>(w, "combo_ZoneType")->setCurrentIndex(1);
    ui.Clear();
    C<QPushButton>(w, "bt_Result5")->click();
    EXPECT_TRUE(C<QLineEdit>(w, "edit_ClimateRefValue")->isEnabled());
    EXPECT_EQ(C<QLabel>(w, "lb_ClimateRefValue1")->text(),
              "Invalid climate region!     Reference-temperature:");
    C<QLabel>(w, "lb_h_Top")->setText("9.0 [h]");
    C<QScrollBar>(w, "scrollBar_TRef")->setValue(24);
    EXPECT_EQ(C<QLineEdit>(w, "edit_ClimateRefValue")->text(), "24");
    EXPECT_EQ(C<QLabel>(w, "lb_h_Top")->text(), "");
    EXPECT_TRUE(OkShown(w));

    // The schedule-line dialog of the cooling grid writes its line back into grid_TTC.
    C<QCheckBox>(w, "chk_CL")->setChecked(true);
    C<QCheckBox>(w, "chk_TTC")->setChecked(false);
    auto *ttc = w->Grid(ZoneScheduleKind::Cooling);
    if (ttc->LineCount() == 0)
        ttc->Item("AddLine")->trigger();
    ASSERT_GE(ttc->LineCount(), 1);
    ttc->SetSelected(0);
    ttc->DialogAction()->trigger();
    Tform_schedule *d = Tform_schedule::Instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->lb_AnzSched->text(), "2");
    EXPECT_EQ(d->lb_Unit1->text(), "Tc-zone [°C]");
    EXPECT_EQ(d->edit_Comm->text(), "Schedule Cooling:");
    EXPECT_FALSE(d->edit_Comm->isEnabled());
    d->edit_Value1->setText("23.5");
    d->btnUebernehmenClick();
    EXPECT_EQ(ttc->item(1, 6)->text(), "23.5");
    EXPECT_TRUE(OkShown(w));
    ui.Script({MsgAnswer::No});
    w->close();
    Flush();
    EXPECT_EQ(Tform_schedule::Instance(), nullptr);
}

TEST_F(ZoneWindow, HeatingSetPointChartShowsTheScheduleOverTheYear) {
    TForm_Zone *w = Open();
    C<QCheckBox>(w, "chk_HL")->setChecked(true);
    C<QCheckBox>(w, "chk_TTH")->setChecked(false);
    C<QCheckBox>(w, "chk_HFile")->setChecked(false);
    auto *tth = w->Grid(ZoneScheduleKind::Heating);
    if (tth->LineCount() == 0)
        tth->Item("AddLine")->trigger();
    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_FALSE(OkShown(w)) << (ui.Boxes.empty() ? "" : ui.Texts().front());
    w->ShowGeneralSummary();
    EXPECT_EQ(w->chartTTH->PointCount(0), 2 * 8760);
    Real top = 20;
    for (Real v : Zone().ZoneData.HeatSetPoint)
        top = std::max(top, v);
    EXPECT_NEAR(static_cast<double>(w->chartTTH->LeftMax()), static_cast<double>(1.2L * top), 1e-9);
    // Both charts show the same period.
    w->chartTTH->Bar()->setValue(500);
    EXPECT_EQ(w->chartTTC->Bar()->value(), 500);
    // A splitter between each grid and its chart never leaves the grid less than 44 high.
    w->PageControl1->setCurrentIndex(1);
    C<QCheckBox>(w, "chk_CL")->setChecked(true);
    C<QCheckBox>(w, "chk_TTC")->setChecked(false);
    C<QCheckBox>(w, "chk_CFile")->setChecked(false);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->resize(1000, 900);
    else
        w->resize(1000, 900);
    Flush();
    for (const char *name : {"Splitter1", "Splitter2"}) {
        auto *splitter = C<QSplitter>(w, name);
        const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
        ASSERT_GT(total, 200) << name;
        EXPECT_EQ(splitter->widget(0),
                  w->Grid(std::strcmp(name, "Splitter1") == 0 ? ZoneScheduleKind::Heating
                                                              : ZoneScheduleKind::Cooling));
        splitter->setSizes({10, total - 10});
        EXPECT_EQ(splitter->sizes().value(0), 44) << name;
        splitter->setSizes({60, total - 60});
        EXPECT_EQ(splitter->sizes().value(0), 60) << name;
    }
    // Both charts' menus copy either chart; the cooling copy is there for its schedule only.
    for (THourlyChart *chart : {w->chartTTH, w->chartTTC}) {
        QStringList items;
        for (QAction *a : chart->Popup()->actions())
            if (!a->objectName().isEmpty())
                items << a->objectName();
        EXPECT_TRUE(items.contains("TThCopyClipboard") && items.contains("TTcCopyClipboard"));
    }
    auto coolingCopies = [w] {
        int enabled = 0;
        for (QAction *a : w->findChildren<QAction *>("TTcCopyClipboard"))
            enabled += a->isEnabled() ? 1 : 0;
        return enabled;
    };
    EXPECT_EQ(coolingCopies(), 2);
    C<QCheckBox>(w, "chk_TTC")->setChecked(true);
    EXPECT_EQ(coolingCopies(), 0);
    QGuiApplication::clipboard()->clear();
    w->findChild<QAction *>("TThCopyClipboard")->trigger();
    EXPECT_FALSE(QGuiApplication::clipboard()->pixmap().isNull());
}

TEST_F(ZoneWindow, CarpetOfTheRunItsLimitsAndTheDailyCourse) {
    kv::InstallRunEntry();
    kv::TreeNode *variantNode = Tree()->Tree().GetFirstNode()->Item(0);
    TForm_Zone *w = Open();
    RunOneDay(variantNode);
    Flush();
    ui.Clear();
    C<QPushButton>(w, "bt_Result4")->click();
    auto *img = C<QLabel>(w, "imgPlott");
    ASSERT_FALSE(img->pixmap().isNull());
    EXPECT_EQ(img->pixmap().size(), QSize(660, 150));
    // The run's days are drawn, no others.
    const int days = (FindVariantData(variantNode)->VarData.EndHour -
                      FindVariantData(variantNode)->VarData.StartHour) /
                     24;
    EXPECT_EQ(img->property("cells").toInt(), days);
    // Equal limits: the maximum becomes the minimum + 0.1 and its text says so.
    C<QLineEdit>(w, "edit_min")->setText("26");
    C<QLineEdit>(w, "edit_max")->setText("26");
    EXPECT_EQ(C<QLineEdit>(w, "edit_max")->text(), "26.1");
    // PPD without the comfort calculation: the note, the picture stays.
    const QImage before = img->pixmap().toImage();
    ui.Clear();
    C<QComboBox>(w, "comboCP")->setCurrentIndex(4);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "Invalid selection for carpet-plot! Thermal comfort not activated.");
    EXPECT_EQ(img->pixmap().toImage(), before);
    // The daily course: 24 bars of the first result day.
    C<QComboBox>(w, "comboCP")->setCurrentIndex(0);
    w->findChild<QAction *>("MenuItemCarp3")->trigger();
    auto *course = C<QChartView>(w, "ChartCP");
    EXPECT_FALSE(course->isHidden());
    ASSERT_EQ(course->chart()->series().size(), 1);
    auto *bars = qobject_cast<QAbstractBarSeries *>(course->chart()->series().at(0));
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->barSets().at(0)->count(), 24);
    kv::UninstallRunEntry();
    SetRunVariantSimulationHook(nullptr);
}

TEST_F(ZoneWindow, APassShowsTheEvaluatedVolumeAndOkStoresWhatTheExpressionsGiveAndTheCopies) {
    TForm_Zone *w = Open();
    // A pass that evaluated another volume: the window shows it, the zone's texts and the
    // window's inputs stay as they are, the project unmarked.
    const std::string storedVolume = Zone().VZ_data, storedArea = Zone().AN_data;
    Tree()->Tree().SetModified(false);
    Zone().ZoneData.VZ = 123.456L;
    Zone().ZoneData.AN = 45.5L;
    const QString name = C<QLineEdit>(w, "edit_Name")->text();
    w->RefreshZoneWindow();
    EXPECT_EQ(C<QLabel>(w, "lb_Vz")->text(), "123.5");
    EXPECT_EQ(Zone().VZ_data, storedVolume);
    EXPECT_EQ(Zone().AN_data, storedArea);
    EXPECT_FALSE(OkShown(w));
    EXPECT_FALSE(Tree()->Tree().Modified());
    // OK takes over the plain numbers of the expressions typed, with two decimals.
    C<QLineEdit>(w, "edit_Vz")->setText("2*3.5*10.001");
    C<QLineEdit>(w, "edit_ANz")->setText("7*1.5");
    ASSERT_TRUE(OkShown(w));
    C<QPushButton>(w, "btnUebernehmen")->click();
    Flush();
    EXPECT_EQ(Zone().VZ_data, "70.01");
    EXPECT_EQ(Zone().AN_data, "10.50");
    EXPECT_EQ(w->WorkingCopy().VZ_data, "70.01");

    // The table copies start with the zone's name; the monthly summary's has no title lines.
    kv::InstallRunEntry();
    RunOneDay(Tree()->Tree().GetFirstNode()->Item(0));
    Flush();
    EXPECT_TRUE(
        w->resultPage->TableText(false).startsWith("Zone-Results: \t" + name + "\r\n \r\n"));
    w->findChild<QAction *>("MenuItem0")->trigger();
    const QString months = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(months.startsWith(" MONTH\t")) << months.left(40).toStdString();
    EXPECT_EQ(months.count("\r\n"), 18);
    kv::UninstallRunEntry();
    SetRunVariantSimulationHook(nullptr);
}

TEST_F(ZoneWindow, SetPointCellsTakeTwoCharactersInABoundAndEightInTheTemperature) {
    TForm_Zone *w = Open();
    auto *grid = w->Grid(ZoneScheduleKind::Heating);
    if (grid->LineCount() == 0)
        grid->Item("AddLine")->trigger();
    auto type = [grid](int column, const QString &keys) {
        grid->setCurrentCell(1, column);
        grid->editItem(grid->item(1, column));
        QLineEdit *editor = nullptr;
        // The editor of this cell (an earlier one may not be deleted yet).
        for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
            if (!e->isHidden())
                editor = e;
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return QString();
        editor->clear();
        QTest::keyClicks(editor, keys);
        return editor->text();
    };
    EXPECT_EQ(type(0, "123"), "12");
    EXPECT_EQ(type(2, "-5"), "-5");
    EXPECT_EQ(type(6, "-12,34567"), "-12.3456");
    EXPECT_EQ(type(6, "2x1"), "21");
}

TEST_F(ZoneWindow, CalculatorOnTheVolumeAndTheArea) {
    TForm_Zone *w = Open();
    w->findChild<QAction *>("ItemEQ_AN")->trigger();
    Tform_equation *calc = Tform_equation::Instance();
    ASSERT_NE(calc, nullptr);
    EXPECT_TRUE(calc->windowTitle().startsWith("Calculator : Effective Area "));
    // The field's expression is the calculator's input; its result goes back into the field.
    EXPECT_EQ(calc->edit_Input->text(), C<QLineEdit>(w, "edit_ANz")->text());
    calc->edit_Input->setText("4*6");
    calc->Evaluate();
    calc->Transfer(true);
    EXPECT_EQ(C<QLineEdit>(w, "edit_ANz")->text().toDouble(), 24.0);
    EXPECT_TRUE(OkShown(w));
    ui.Script({MsgAnswer::No});
    w->close();
    Flush();
    EXPECT_TRUE(Tform_equation::Instance() == nullptr || Tform_equation::Instance()->isHidden());

    // Typing over the volume takes the evaluated value beside it away; Cancel closes the
    // calculator.
    w = Open();
    EXPECT_EQ(w->PageControl1->currentIndex(), 0);
    ASSERT_FALSE(C<QLabel>(w, "lb_Vz")->text().isEmpty());
    QTest::keyClick(C<QLineEdit>(w, "edit_Vz"), Qt::Key_2);
    EXPECT_TRUE(C<QLabel>(w, "lb_Vz")->text().isEmpty());
    EXPECT_FALSE(C<QLabel>(w, "lb_ANz")->text().isEmpty());
    w->findChild<QAction *>("ItemEQ")->trigger();
    ASSERT_NE(Tform_equation::Instance(), nullptr);
    C<QPushButton>(w, "btnCancel")->click();
    Flush();
    EXPECT_EQ(Tform_equation::Instance(), nullptr);
}

} // namespace
