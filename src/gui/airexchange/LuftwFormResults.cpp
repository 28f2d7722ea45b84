// The air-exchange editor's results: the result page with its hourly chart, table and legend, the
// charts of the inputs on screen, and what a run leaves in the window.
#include "gui/airexchange/LuftwForm.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <memory>

#include "core/airexchange/AirExchangeEditing.h"
#include "core/airexchange/AirExchangeResults.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/platform/UiPort.h"
#include "core/variant/ExternalData.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zoneloads/ScheduleEditing.h"
#include "gui/EditorWidgets.h"
#include "gui/QtText.h"
#include "gui/TreeWindow.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/HourlyChart.h"
#include "gui/schedule/ScheduleGrid.h"
#include "gui/schedule/ScheduleSplitter.h"


namespace {
using kvgui::Q;
} // namespace

// Builds the page from the top down: view buttons, the line over the table, then chart, table and
// legend in one row. The order matters. The chart's series have to exist before ConnectResultChart
// and NameResultSeries address them by number, and the legend before the closing bt_Result1Click
// hides it.
QWidget *TForm_Luftw::BuildResultPage() {
    auto *page = kvgui::Panel(this, "ts_Result");
    auto *lay = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    views_ = AddResultViewButtons(page, top);
    bt_Result1 = views_.Chart;
    bt_Result2 = views_.Table;
    auto *groups = new QLabel("| ---------------- Infiltration ---------------- | "
                              "----------------- Ventilation -------------- |",
                              page);
    groups->setObjectName("lb_ColumnGroups");
    top->addStretch(1);
    lay->addLayout(top);
    // The column groups and the legend's button have a line of their own over the table, whole
    // in the narrowest window.
    auto *overTable = new QHBoxLayout;
    overTable->addWidget(groups);
    overTable->addStretch(1);
    // The button's text is also the state of the legend: "?" while it is closed, "X" while it is
    // open. bt_Result1Click and chk_LegendeClick both read it, so another caption here would break
    // them.
    chk_Legende = new QPushButton("?", page);
    chk_Legende->setObjectName("chk_Legende");
    chk_Legende->setToolTip("Show / hide legend");
    chk_Legende->setFixedWidth(24);
    overTable->addWidget(chk_Legende);
    lay->addLayout(overTable);

    auto *body = new QHBoxLayout;
    resultPage = new TResultPage("transGrid", "scrollBarTime", page);
    resultPage->SetCopyTitleLines([] { return QStringList{"Infiltration Losses:", " "}; });
    transGraph = resultPage->AddChart("transGraph", "T[°C]  /  n [1/h]");
    BuildResultChartSeries();
    ConnectResultChart();
    NameResultSeries();
    body->addWidget(resultPage, 1);
    BuildResultLegend(page, body);
    lay->addLayout(body, 1);

    // The handlers get the clicked widget as an argument, since one method serves both view
    // buttons and another serves the legend's button and the table.
    connect(bt_Result1, &QPushButton::clicked, this, [this] { bt_Result1Click(bt_Result1); });
    connect(bt_Result2, &QPushButton::clicked, this, [this] { bt_Result1Click(bt_Result2); });
    connect(chk_Legende, &QPushButton::clicked, this, [this] { chk_LegendeClick(chk_Legende); });
    connect(resultPage->TableView(), &QAbstractItemView::clicked, this,
            [this] { chk_LegendeClick(resultPage->TableView()); });
    // Called once by hand so that the page opens with the chart in view and the legend, its button
    // and the column groups hidden. It comes after everything it touches has been made.
    bt_Result1Click(bt_Result1);
    return page;
}

void TForm_Luftw::BuildResultChartSeries() {
    // The order of this list fixes the series numbers 0 to 8. ConnectResultChart, NameResultSeries
    // and FillResults all work with these numbers, so a series added or moved here has to be added
    // or moved there too.
    const std::pair<const char *, QColor> series[] = {
        {"Te", Qt::blue},          {"Tz", Qt::red},
        {"Tin", Qt::cyan},         {"n", Qt::white},
        {"n++", QColor(0x5F5F5F)}, {"n-vent", QColor(0x800040)},
        {"Qinf", Qt::magenta},     {"Qvent", QColor(0xFF8080)},
        {"H/C", Qt::yellow}};
    // The heat flows have their own axis on the right.
    for (const auto &[title, colour] : series)
        transGraph->AddSeries(title, colour,
                              QString(title).startsWith('Q') ? TResultChart::Side::Right
                                                             : TResultChart::Side::Left);
    transGraph->SetAxisTitle(TResultChart::Side::Right, "Qinf [W]");
    transGraph->SetTimeTitle("TIME");
    transGraph->SetValueTitleChars(8);
    resultPage->AddAxisButtons(transGraph, "UpDownL1", "UpDownL", "UpDownL2");
    resultPage->AddAxisButtons(transGraph, "UpDownR1", "UpDownR", "UpDownR2",
                               TResultChart::Side::Right);
    // The chart brings its own menu actions and value label; they are only given object names
    // here.
    transGraph->BackgroundAction()->setObjectName("mi_Background");
    transGraph->LegendAction()->setObjectName("MenuItemLegend");
    transGraph->AxisAction(TResultChart::Side::Left)->setObjectName("MenuItemTQleftAxis");
    transGraph->AxisAction(TResultChart::Side::Right)->setObjectName("MenuItemTQrightAxis");
    transGraph->ValuesAction()->setObjectName("MenuItemTQValues");
    transGraph->ValueLabel()->setObjectName("lb_SeriesValue");
    transGraph->CopyAction()->setObjectName("CopyClipboard");
}

// Three things follow the chart while it is in use: the colour of n, the ventilation entries of
// the menu, and the captions that show the values at the cursor.
void TForm_Luftw::ConnectResultChart() {
    // The white n line changes with the ground so that it stays visible.
    connect(transGraph, &TResultChart::backgroundChanged, this, [this](bool black) {
        transGraph->Line(3)->setColor(black ? QColor(Qt::white) : QColor(Qt::black));
    });
    // Without ventilation its series stay off whichever axis is switched on.
    connect(transGraph, &TResultChart::axisShownChanged, this, [this] {
        // Index 0 is no ventilation, and -1, with nothing chosen, counts the same. Series 2, 5 and
        // 7 are Tin, n-vent and Qvent. They are only switched off here; FillResults is what
        // enables them again.
        if (combo_Vent->currentIndex() <= 0)
            for (int s : {2, 5, 7})
                transGraph->SeriesAction(s)->setEnabled(false);
    });
    // The callback reads the cells of the cursor's row by column number. The titles are listed in
    // series order, not in column order: Tin is series 2 but stands in column 8. The numbers have
    // to agree with the columns table in FillResults.
    FollowResultCursor(resultPage, transGraph, [this](const CellOfRow &c) {
        // Column 2 holds the heating or cooling flag as text; anything but "H" or "C" is shown as
        // "-".
        const QString hc = c(2);
        const QString titles[9] = {
            "Te :    " + c(3) + " °C",
            "Tz :    " + c(4) + " °C",
            "Tin :   " + c(8) + " °C",
            "n  :    " + c(5),
            combo_Airchange->currentIndex() == 4 ? "v-Wind : " + c(6) + " m/s" : "n++ :   " + c(6),
            "n-vent :" + c(9),
            "Qinf :  " + c(7) + " W",
            "Qvent : " + c(10) + " W",
            hc == "H"   ? "Heating"
            : hc == "C" ? "Cooling"
                        : "-"};
        for (int i = 0; i < 9; ++i) {
            // The menu keeps its own captions.
            const QString item = transGraph->SeriesAction(i)->text();
            // Setting the series title would also change its menu entry, so the entry's text is
            // read before and put back after.
            transGraph->SetSeriesTitle(i, titles[i]);
            transGraph->SeriesAction(i)->setText(item);
        }
    });
}

// Gives the menu entries their long explanations. The array runs in the order of the series, so
// entry i describes series i, and the object names run from MenuItemTQ0 to MenuItemTQ8.
void TForm_Luftw::NameResultSeries() {
    const char *items[] = {"    Te          : ambient air temperature",
                           "    Tz          : zone air temperature",
                           "    Tin         : ventilation inlet temperature",
                           "    n            : overall air change rate",
                           "    n++       : increased air change rate (schedule value)",
                           "    n-vent   : ventilation air change rate",
                           "    Qinf       : infiltration heat flow",
                           "    Qvent     : ventilation heat flow",
                           "    H/C       : heating / cooling flags"};
    for (int i = 0; i < 9; ++i) {
        transGraph->SeriesAction(i)->setText(items[i]);
        transGraph->SeriesAction(i)->setObjectName("MenuItemTQ" + QString::number(i));
    }
}

// The legend of the table's columns, beside the table.
void TForm_Luftw::BuildResultLegend(QWidget *page, QHBoxLayout *body) {
    panel_Legende = new QFrame(page);
    panel_Legende->setObjectName("panel_Legende");
    panel_Legende->setFrameShape(QFrame::Box);
    auto *gl = new QGridLayout(panel_Legende);
    // Each entry has a name, its explanation and, where wanted, object names for the two labels.
    // The object names come as a pair: the loop tests the first one only and then uses both.
    const std::tuple<const char *, const char *, const char *, const char *> entries[] = {
        {"INFILTRATION", "", nullptr, nullptr},
        {"Te", ": ambient air temperature", nullptr, nullptr},
        {"Tz", ": zone air temperature", nullptr, nullptr},
        {"n", ": overall air change rate", nullptr, nullptr},
        {"n++", ": increased air change rate   (from schedule, for              information only)",
         "Label2", "Label27"},
        {"Qinf", ": infiltration heat flow (heat    loss when heating is on)", nullptr, nullptr},
        {"H / C", ": heating / cooling flag", nullptr, nullptr},
        {"VENTILATION", "", nullptr, nullptr},
        {"Tin", ": ventilation inlet temperature", nullptr, nullptr},
        {"n-vent", ": ventilation air change rate", nullptr, nullptr},
        {"Qvent", ": ventilation heat flow", nullptr, nullptr}};
    int r = 0;
    for (const auto &[name, text, nameLabel, textLabel] : entries) {
        auto *a = new QLabel(name, panel_Legende);
        auto *b = new QLabel(text, panel_Legende);
        b->setWordWrap(true);
        if (nameLabel) {
            a->setObjectName(nameLabel);
            b->setObjectName(textLabel);
        }
        // A row without an explanation is a heading of its group and is printed bold.
        if (*text == 0)
            a->setStyleSheet("font-weight: bold;");
        gl->addWidget(a, r, 0, Qt::AlignTop);
        // The row number moves on only with the second label, so that name and explanation share a
        // row.
        gl->addWidget(b, r++, 1, Qt::AlignTop);
    }
    // After the loop r is the first free row, 11 for the eleven entries. It takes up the spare
    // height, which keeps the rows together at the top.
    gl->setRowStretch(r, 1);
    panel_Legende->setFixedWidth(230);
    panel_Legende->hide();
    body->addWidget(panel_Legende);
}

// Any sender other than bt_Result1 means the table. With the chart the legend is hidden but its
// button keeps the "X", so a legend that was open comes back when the user returns to the table.
void TForm_Luftw::bt_Result1Click(QObject *sender) {
    const bool chart = sender == bt_Result1;
    ShowResultView(views_, resultPage, chart);
    W<QLabel>("lb_ColumnGroups")->setVisible(!chart);
    chk_Legende->setVisible(!chart);
    if (chart)
        panel_Legende->hide();
    else if (chk_Legende->text() == "X")
        panel_Legende->show();
}

// Here open means that this click is to open the legend. With "X" on the button a click on it or
// in the table closes the legend and sets "?"; with "?" a click in the table changes nothing.
void TForm_Luftw::chk_LegendeClick(QObject *sender) {
    const bool open = chk_Legende->text() == "?";
    // A click in the table only closes the legend.
    if (sender != chk_Legende && open)
        return;
    panel_Legende->setVisible(open);
    chk_Legende->setText(open ? "X" : "?");
}

// ---------------------------------------------------------------- results

void TForm_Luftw::ShowResults() {
    auto *e = dynamic_cast<TData_Luftw *>(Element());
    if (!e)
        return;
    e->EnsureHourly();
    ShowLuftwResults(e->Data);
}

// Fills the column lists and texts the stored choices need, then draws the input charts and the
// result page. The controls are filled under the fill lock, which is released before
// DrawInputCharts, as that method returns at once while the lock is set.
void TForm_Luftw::ShowLuftwResults(const S_Data_Luftw &given) {
    // d may refer to this object, so it has to live as long as d does.
    S_Data_Luftw zeros;
    const S_Data_Luftw &d = HourlyOrZeros(given, zeros);
    TData_Zone *zone = FindZoneOfNode(Node());
    SetFillLock(true);
    findChild<QPlainTextEdit *>("memoGrid")->clear();
    // The warning appears when the upper limit of the inlet temperature lies below the lower one;
    // equal limits are accepted.
    lb_WarningTin->setVisible(d.TIN_MAX < d.TIN_MIN);
    // Fills one list and picks the stored column. A column number outside the list leaves nothing
    // selected instead of pointing to another column: with 5 entries, 4 is selected, while 5 or -1
    // gives no selection.
    auto fillColumns = [&](QComboBox *combo, int selected) {
        kvgui::FillExtColumns(combo, Node());
        combo->setCurrentIndex(selected >= 0 && selected < combo->count() ? selected : -1);
    };
    if (d.CHOICE == 3)
        fillColumns(W<QComboBox>("combo_extFile"), d.COLFILE);
    if (d.CHOICE == 4) {
        if (d.CHK_WIND)
            fillColumns(W<QComboBox>("combo_extFileWind"), d.COLFILE_WIND);
        if (d.CHK_EXT_W1A)
            fillColumns(W<QComboBox>("combo_extFileW1"), d.COLFILE_W1);
        if (d.CHK_EXT_W2A)
            fillColumns(W<QComboBox>("combo_extFileW2"), d.COLFILE_W2);
        // The summary is worked out with a zone volume of 0 when the node lies in no zone.
        QStringList lines;
        for (const std::string &l : AiringSummaryLines(d, zone ? zone->ZoneData.VZ : 0,
                                                       W<QCheckBox>("chk_WinGroup2")->isChecked()))
            lines << Q(l);
        memo_nResults->setPlainText(lines.join("\n"));
    }
    if (d.CHOICE_VENT == 3) {
        fillColumns(W<QComboBox>("combo_extFile_Tin"), d.COLFILE_TIN);
        fillColumns(W<QComboBox>("combo_extFile_mFlow"), d.COLFILE_VENT);
        fillColumns(W<QComboBox>("combo_extFile_Hin"), d.COLFILE_Hin);
    }
    SetFillLock(false);
    DrawInputCharts();
    ShowResultPage();
}

// Works on its own copy of the data, so the calculation leaves the element as it is. ShownElement
// has to deliver an element, as the result is used without a test.
S_Data_Luftw TForm_Luftw::OnScreen() {
    S_Data_Luftw d = static_cast<TData_Luftw &>(*ShownElement()).Data;
    const TVariantData *v = FindVariantData(Node());
    LuftwPreparationContext c;
    // Without a zone the volume and type keep the defaults of the context, and the DIN air change
    // is not applied.
    if (const TData_Zone *zone = FindZoneOfNode(Node())) {
        ApplyDinAirChange(d, zone->ZoneData);
        c.ZoneVolume = zone->ZoneData.VZ;
        c.ZoneType = zone->ZoneData.ZONE_TYPE;
    }
    c.DaylightSaving = v && v->VarData.DaylightSaving == 1;
    c.OutdoorTemperature = VariantOutdoorTemperatures(v);
    // The column fault is said beside the chart; OK and the run say it in their box.
    const QuietZoneLoadPreparation quiet;
    // The hourly series of d are filled here, while quiet is still in scope; the caller gets a
    // complete set of data.
    CalculateLuftwFrom(d, c, v);
    return d;
}

void TForm_Luftw::DrawInputCharts() {
    // While the window fills its controls from the element, their table is in use.
    if (FillLock())
        return;
    // The choices on screen count here, not the stored ones. Air change 2 or 5 or ventilation 2
    // draws the schedule charts, and 3 in either list draws a file chart. With 4 and 0, for
    // instance, the method returns before the year is calculated.
    const int c = combo_Airchange->currentIndex(), vc = combo_Vent->currentIndex();
    const bool schedule = c == 2 || c == 5 || vc == 2;
    if (!schedule && c != 3 && vc != 3)
        return;
    const TVariantData *v = FindVariantData(Node());
    // Stands before OnScreen and lives to the end of the method, so the calculation and the column
    // notes below both fall within its scope.
    const kv::OneExtFileReading reading(v);
    // What the inputs on screen give, as the run's preparation works it out: a schedule line
    // typed or a file column picked shows before OK.
    const S_Data_Luftw d = OnScreen();
    const std::vector<Real> te = VariantOutdoorTemperatures(v);
    // The maximum starts at 0, so an empty or wholly negative series gives 0.
    const auto peak = [](const std::vector<Real> &hours) {
        Real m = 0;
        for (Real x : hours)
            m = std::max(m, x);
        return m;
    };
    // Ventilation on the left, the inlet and outdoor temperatures on the right.
    const auto drawVentilation = [&](THourlyChart *chart) {
        for (int i = 0; i < 4; ++i)
            chart->Clear(i);
        chart->SetSteps(0, d.HourlyVentRate);
        chart->SetSteps(1, d.HourlyInletTemp);
        chart->SetSteps(2, te);
        Real mt = 0, nt = 0;
        // Both limits start at 0, so the axis includes zero whatever the temperatures are. Hours
        // beyond the end of te count as 0, as te can be shorter than the year; the inlet series
        // needs all its hours.
        for (std::size_t i = 0; i < HoursPerYear; ++i) {
            const Real out = i < te.size() ? te[i] : 0;
            mt = std::max({mt, d.HourlyInletTemp[i], out});
            nt = std::min({nt, d.HourlyInletTemp[i], out});
        }
        chart->SetLeftRange(0, peak(d.HourlyVentRate) + 1);
        // A fifth is added at both ends: temperatures from -10 to 30 give an axis from -12 to 36.
        chart->SetRightRange(nt + nt * 0.2L, mt * 0.2L + mt);
    };
    if (schedule) {
        for (int i = 0; i < 3; ++i)
            chartTT->Clear(i);
        chartTT->SetSteps(0, d.HourlyAirChange);
        chartTT->SetSteps(1, d.HourlyAirChange, &d.HourlyExtraAirChange);
        // Half the peak and 1 more are left above the lines: a peak of 2 gives an axis up to 4,
        // and a year of zeros still gets one up to 1. Both axes have the same range.
        const Real M = std::max(peak(d.HourlyAirChange), peak(d.HourlyExtraAirChange));
        chartTT->SetLeftRange(0, M * 0.5L + M + 1);
        chartTT->SetRightRange(0, M * 0.5L + M + 1);
        drawVentilation(chartTTVent);
    }
    // A file chart without its hours is empty, and the note beside it says why.
    const auto fileNote = [&](const char *note, std::initializer_list<int> columns) {
        // Writes the note for the given columns and shows it only when there is one. The result is
        // true when no note was needed, so the callers draw only then.
        const std::string why = kv::ExtColumnsNote(v, columns);
        W<QLabel>(note)->setText(Q(why));
        Show(note, !why.empty());
        return why.empty();
    };
    if (c == 3) {
        chartExtFile->Clear(0);
        chartExtFile->Clear(1);
        if (fileNote("lb_NoExtFile", {W<QComboBox>("combo_extFile")->currentIndex()})) {
            chartExtFile->SetSteps(0, d.HourlyAirChange);
            const Real M = peak(d.HourlyAirChange);
            chartExtFile->SetLeftRange(0, M * 0.5L + M + 1);
        }
    }
    if (vc == 3) {
        // The inlet temperature follows the outdoor air without a column of its own.
        const int tin = d.CHK_TIN ? 0 : W<QComboBox>("combo_extFile_Tin")->currentIndex();
        // With a note on either column the four series are emptied, so that lines of an earlier
        // choice do not stay beside the message.
        if (fileNote("lb_NoExtFileVent",
                     {W<QComboBox>("combo_extFile_mFlow")->currentIndex(), tin}))
            drawVentilation(chartExtFileVent);
        else
            for (int i = 0; i < 4; ++i)
                chartExtFileVent->Clear(i);
    }
}

// Results are shown only when element and variant exist and the variant's results are valid.
// Otherwise chart and table are left untouched and the label tells the user.
void TForm_Luftw::ShowResultPage() {
    auto *e = dynamic_cast<TData_Luftw *>(Element());
    TVariantData *v = FindVariantData(Node());
    const bool valid = e && v && v->VarData.ResultsValid;
    if (valid) {
        SetFillLock(true);
        FillResults(e->Data);
        SetFillLock(false);
    }
    lb_NoValidData->setVisible(!valid);
}

void TForm_Luftw::FillResults(const S_Data_Luftw &d) {
    // The results are the element's: its own choices decide the columns and series, also while
    // the editor holds other choices not yet taken over.
    const bool windColumn = d.CHOICE == 4;
    // The table is shared between this window and the result page, and the whole set is made anew
    // for each fill.
    results_ = std::make_shared<kv::AirExchangeResultTable>(
        kv::AirExchangeResultInputOf(Node(), d, windColumn));
    TVariantData *v = FindVariantData(Node());
    // Without a variant, or with a step count that is not positive, one step per hour is assumed.
    resultPage->SetStepsPerHour(v && v->VarData.StepsPerHour > 0 ? v->VarData.StepsPerHour : 1);
    resultPage->SetTable(results_);
    const bool ventShown = d.CHOICE_VENT > 0;
    // Series 0 Te, 1 Tz, 2 Tin, 3 n, 4 n++, 5 n-vent, 6 Qinf, 7 Qvent, 8 H/C.
    const int columns[9] = {3, 4, 8, 5, 6, 9, 7, 10, 2};
    // n++ and H/C start switched off but are filled, so the user can switch them on from the menu.
    // The three ventilation series are on only when the element has ventilation.
    const bool active[9] = {true, true, ventShown, true, false, ventShown, true, ventShown, false};
    for (int s = 0; s < 9; ++s) {
        if ((s == 2 || s == 5 || s == 7) && d.CHOICE_VENT == 0)
            transGraph->SetSeries(s, {});
        else
            resultPage->FillSeriesFromColumn(transGraph, s, columns[s]);
        transGraph->SetSeriesVisible(s, active[s]);
        transGraph->SeriesAction(s)->setEnabled(ventShown || !(s == 2 || s == 5 || s == 7));
    }
    // Comes after the loop, when all series have their values.
    transGraph->ShowWholeTable(*results_);
}

// ---------------------------------------------------------------- registration

void RegisterLuftwForm() { kvgui::RegisterEditorForm<TForm_Luftw, TData_Luftw>("TForm_Luftw"); }

