// The window editor's pages: their controls, key filters, the shading schedule grid with its
// charts and the sun view.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <cmath>

#include "core/base/Numbers.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/platform/UiPort.h"
#include "core/shell/MainShared.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowEditorRules.h"
#include "core/window/WindowResultViews.h"
#include "gui/ChartAxes.h"
#include "gui/ChartViews.h"
#include "gui/EditorWidgets.h"
#include "gui/TreeWindow.h"
#include "gui/resources/Pictures.h"
#include "gui/schedule/ScheduleGrid.h"
#include "gui/window/WindowForm.h"
#include "gui/window/WindowFormParts.h"
#include "gui/QtText.h"

using WinParts::Named;

namespace {

using kvgui::Q;
using kvgui::S;

// Field c (0..7) of a schedule line: the six bounds, Fe and Re.
std::string &LineField(TDataTTwin &l, int c) {
    // The order follows the columns of grid_TT, so c serves both as cell column and as field
    // number: even c from 0 to 4 is the start of a period, the odd c after it its end, 6 and 7 the
    // two values. The grid, the default line, the copy buffer and the clipboard text count on this
    // order. c is not checked; a value outside 0..7 reads past the array.
    std::string *f[] = {&l.HourFrom, &l.HourTo, &l.DayFrom, &l.DayTo,
                        &l.WeekFrom, &l.WeekTo, &l.Value1,  &l.Value2};
    return *f[c];
}
const std::string &LineField(const TDataTTwin &l, int c) {
    // The const version borrows the mapping of the other one, so the field order stands in one
    // place. The cast is harmless here because the result goes back as a const reference and
    // nothing is written through it.
    return LineField(const_cast<TDataTTwin &>(l), c);
}

// A chart title is read as rich text: the arrows of the schedule chart's title would open a tag
// and its runs of spaces that set Fe and Re apart would fall together.
QString ScheduleTitle(const QString &text) { return text.toHtmlEscaped().replace(' ', "&nbsp;"); }

// Key filters of the numeric fields.
enum Filter { FilterNone = 0, FilterFloat, FilterSignedFloat, FilterInt, FilterArea };

// Cell editors of the grids go through the form's key filter too.
class FilteredDelegate : public QStyledItemDelegate {
public:
    // The grid becomes the delegate's parent and so deletes it. The filter object is only referred
    // to: it has to outlive every editor the grid opens.
    FilteredDelegate(QObject *filter, QTableWidget *grid)
        : QStyledItemDelegate(grid), filter_(filter), grid_(grid) {}
    // Gives each cell editor what the form's eventFilter needs: the filter itself and a way back
    // to the grid. Without this, keys would be checked while the grid has the focus but no longer
    // once an editor is open, since the editor is a widget of its own.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Stored as a plain QObject pointer because eventFilter reads it with value<QObject *>()
        // and casts it back to a table there. Stored under another pointer type, it could come
        // back as null and the editor would be treated as an ordinary field.
        editor->setProperty("kvGrid", QVariant::fromValue(static_cast<QObject *>(grid_)));
        editor->installEventFilter(filter_);
        return editor;
    }

private:
    QObject *filter_;
    QTableWidget *grid_;
};

// Builds the chart used both for the schedule and for the external file. The order of creation is
// part of its contract: FillYearChart takes series 0 as Fe, series 1 as Re and the second vertical
// axis as the one for Re, and ScheduleViewChanged takes the first horizontal axis as the hours.
// Adding a series or an axis in between would send data to the wrong place.
QChartView *YearChart(const char *name, QWidget *parent) {
    auto *view = Named(new QChartView(parent), name);
    auto *chart = new QChart;
    auto *fe = new QLineSeries;
    fe->setName("Fe");
    fe->setColor(Qt::gray);
    auto *re = new QLineSeries;
    re->setName("Re");
    re->setColor(Qt::blue);
    chart->addSeries(fe);
    chart->addSeries(re);
    auto *x = new QValueAxis;
    x->setRange(0, 169);
    auto *y = new QValueAxis;
    // The top of 1.1 leaves a full Fe of 1 visible as a line below the upper edge of the plot.
    y->setRange(0, 1.1);
    y->setLabelFormat("%.1f");
    auto *y2 = new QValueAxis;
    // The same 0.11 is the lower limit for the top of this axis in FillYearChart, so a chart with
    // small or no resistances keeps the scale it is built with.
    y2->setRange(0, 0.11);
    y2->setLabelFormat("%.2f");
    y2->setLabelsColor(Qt::blue);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    chart->addAxis(y2, Qt::AlignRight);
    // Both lines share the hours, but each has its own vertical axis. Resistances around 0.1 would
    // lie almost flat on the 0 to 1.1 scale of Fe.
    fe->attachAxis(x);
    fe->attachAxis(y);
    re->attachAxis(x);
    re->attachAxis(y2);
    // The number of the period in view (day, week, month) over the hours.
    auto *periods = new QValueAxis;
    // No series is attached to this axis. ScheduleViewChanged finds it by its alignment at the
    // top, not by its name, so another value axis placed at the top would be renumbered with it.
    periods->setObjectName("periodAxis");
    periods->setRange(1, 2);
    periods->setTickCount(2);
    periods->setLabelFormat("%.0f");
    periods->setLineVisible(false);
    periods->setGridLineVisible(false);
    // The title names the period in view; labels at the axis' ends would only repeat it.
    periods->setLabelsVisible(false);
    chart->addAxis(periods, Qt::AlignTop);
    kvgui::KeepHourTicks(x);
    kvgui::KeepRoundTicks(y);
    kvgui::KeepRoundTicks(y2);
    // A title for the first week, the view BuildScheduleChartMenus ticks at the start.
    // ScheduleViewChanged replaces it at each change of view or position.
    chart->setTitle(ScheduleTitle(QString::fromUtf8(
        "<<  Fe [-]                       week: 1                       Re [m²K/W]  >>")));
    kvgui::PlotFillsView(chart);
    SetViewChart(view, chart);
    view->setMinimumHeight(kvgui::ReadableChartHeight);
    return view;
}

// The kind of filter travels with the field as the property kvFilter, and eventFilter looks it up
// there instead of knowing each field by name. The length limit also holds for text set by the
// program: setText cuts what is longer.
QLineEdit *Edit(QWidget *parent, const char *name, int maxLength, Filter filter) {
    auto *e = Named(new QLineEdit(parent), name);
    e->setMaxLength(maxLength);
    e->setProperty("kvFilter", static_cast<int>(filter));
    return e;
}

} // namespace

// ---------------------------------------------------------------- general page

void TFormVarBTtrans::BuildGeneralPage() {
    // The builders share the grid and its running row number, so the order of these calls is the
    // order of the rows on the page. ConnectGeneralFields comes last because its loops copy the
    // field pointers, which must all be set by then. It also means that filling combo_nPane, which
    // moves its index from -1 to 0, does not yet count as a change by the user.
    WinParts::GridRows rows{ts_General, new QGridLayout(ts_General)};
    BuildElementFields(rows);
    BuildFilmCoefficientPanel(rows);
    BuildOrientationAndSlope(rows);
    BuildSkyAndIncidenceFields(rows);
    BuildGlazing(rows);
    BuildFrameFields(rows);
    ConnectGeneralFields();
    // In a low window the page scrolls rather than lay the frame's fields over the chart.
    kvgui::ScrollWhatItHolds(ts_General, "scroll_General");
}

void TFormVarBTtrans::BuildElementFields(WinParts::GridRows &rows) {
    QWidget *p = rows.page;
    editName = Edit(p, "editName", 60, FilterNone);
    QFont bold = editName->font();
    bold.setBold(true);
    editName->setFont(bold);
    editComm = Edit(p, "editComm", 60, FilterNone);
    editArea = Edit(p, "editArea", 60, FilterArea);
    labelACalc = Named(new QLabel(p), "labelACalc");
    editFSI = Edit(p, "editFSI", 5, FilterFloat);
    editHci = Edit(p, "editHci", 6, FilterFloat);
    editHce = Edit(p, "editHce", 6, FilterFloat);
    lb_hce = Named(new QLabel(QString::fromUtf8("hce [W/m²K]"), p), "lb_hce");
    chk_hce = Named(new QCheckBox("Fixed outside heat transfer coeff. ", p), "chk_hce");
    // Set before ConnectGeneralFields connects the box, so this starting state does not run
    // through edit_UChange.
    chk_hce->setChecked(true);
    btn_Info_hc = Named(new QPushButton("?", p), "btn_Info_hc");
    rows.Add("Name", editName);
    rows.Add("Comment", editComm);
    rows.Add(QString::fromUtf8("Area [m²]"), editArea, labelACalc);
    BuildAreaCalculator();
    rows.Add("fsi [-]", editFSI);
    rows.Add(QString::fromUtf8("hci [W/m²K]"), editHci, btn_Info_hc);
    // This row is laid out by hand because its caption is the label lb_hce, kept as a member,
    // where the rows above pass plain text. The row number therefore has to be moved on here as
    // well; without that the next builder would put its row on top of this one.
    rows.grid->addWidget(lb_hce, rows.row, 0);
    rows.grid->addWidget(editHce, rows.row, 1);
    rows.grid->addWidget(chk_hce, rows.row, 2);
    ++rows.row;
}

void TFormVarBTtrans::BuildAreaCalculator() {
    // The area takes an expression: the calculator helps to write it.
    Popup_EQ = Named(new QMenu(this), "Popup_EQ");
    // The field and the label beside it open the same menu. Each handler keeps its own w, so the
    // position, which is relative to the widget clicked, is converted with the right widget.
    ItemEQ = Named(Popup_EQ->addAction("Calculator ..."), "ItemEQ");
    connect(ItemEQ, &QAction::triggered, this, [this] { ItemEQClick(); });
    for (QWidget *w : std::initializer_list<QWidget *>{editArea, labelACalc}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { Popup_EQ->popup(w->mapToGlobal(pos)); });
    }
}

// Builds the list of standard film coefficients that opens beside the fields. A button either
// writes a value into editHci or editHce or switches hce to the wind-dependent form, then closes
// the panel. Writing goes through setText, so a changed value reaches edit_UChange just as typed
// text does.
void TFormVarBTtrans::BuildFilmCoefficientPanel(WinParts::GridRows &rows) {
    QWidget *p = rows.page;
    panel_Info_hc = Named(new QWidget(p), "panel_Info_hc");
    auto *hcLay = new QVBoxLayout(panel_Info_hc);
    // Each group of values under the standards it comes from.
    struct Coef {
        const char *name, *caption, *standard;
    };
    // The name decides what a button does in the handler below; the caption is only shown. A value
    // changed in one place has to be changed in the other too. An entry with a standard starts a
    // new group, one with nullptr continues the group above it.
    const Coef coefs[] = {
        {"btn_hci1", "Heat flow horizontal      hci  = 2.5 [W/m²K]",
         "Inside:      DIN EN ISO 6946 / DIN EN 15265 / DIN EN 15255"},
        {"btn_hci2", "Heat flow upwards        hci  = 5.0 [W/m²K]", nullptr},
        {"btn_hci3", "Heat flow downwards   hci  = 0.7 [W/m²K]", nullptr},
        {"btn_hce1", "hce = 20.0 [W/m²K]", "Outside:   DIN EN ISO 6946"},
        {"btn_hce2", "hce = 4 + 4 * v-wind", nullptr},
        {"btn_hce3", "hce = 17.5 [W/m²K]", "DIN EN 15265"},
        {"btn_hce4", "hce = 8.0 [W/m²K]", "DIN EN 15255"},
    };
    for (const Coef &c : coefs) {
        if (c.standard)
            hcLay->addWidget(new QLabel(QString::fromUtf8(c.standard), panel_Info_hc));
        auto *b = Named(new QPushButton(QString::fromUtf8(c.caption), panel_Info_hc), c.name);
        hcLay->addWidget(b);
        // A copy for the handler, since c refers to an array that is gone once this method
        // returns. As a std::string it also makes the comparisons below compare the text and not
        // the addresses of two literals.
        const std::string name = c.name;
        connect(b, &QPushButton::clicked, this, [this, name] {
            if (name == "btn_hci1")
                editHci->setText("2.5");
            else if (name == "btn_hci2")
                editHci->setText("5.0");
            else if (name == "btn_hci3")
                editHci->setText("0.7");
            else if (name == "btn_hce2")
                chk_hce->setChecked(false);
            else {
                // Only the three buttons with a fixed outside value get here: btn_hce1 gives 20.0,
                // btn_hce3 gives 17.5 and the remaining btn_hce4 gives 8.0. A new button that is
                // not named in this chain would also write 8.0.
                editHce->setText(name == "btn_hce1" ? "20.0" : name == "btn_hce3" ? "17.5" : "8.0");
                // A value from the list is a fixed coefficient, so the tick goes with it. The wind
                // formula, btn_hce2, does the reverse: it clears the tick and leaves the number in
                // editHce as it is.
                chk_hce->setChecked(true);
            }
            panel_Info_hc->hide();
            btn_Info_hc->setText("?");
        });
    }
    panel_Info_hc->hide();
    // Column 3 lies to the right of the three columns the fields use, and the panel spans six rows
    // there, so opening it does not push the fields below it down by its full height.
    rows.grid->addWidget(panel_Info_hc, 0, 3, 6, 1);
    connect(btn_Info_hc, &QPushButton::clicked, this, [this] {
        const bool open = !panel_Info_hc->isVisible();
        panel_Info_hc->setVisible(open);
        btn_Info_hc->setText(open ? "X" : "?");
    });
}

// Puts the choice of orientation and slope in one row and two pickers below it. A mouse press in
// edit_Orient or edit_Slope reaches UpdatePicker by way of eventFilter. Moving a picker's scroll
// bar writes the angle into the field, and the field's textChanged does the rest, so the scroll
// bars never touch the window's data themselves.
void TFormVarBTtrans::BuildOrientationAndSlope(WinParts::GridRows &rows) {
    QWidget *p = rows.page;
    chkOrientDiff = Named(new QCheckBox("Change orientation ", p), "chkOrientDiff");
    chkOrientDiff->setToolTip("Orientation different to superordinate external element ");
    comboOrient = Named(new QComboBox(p), "comboOrient");
    comboOrient->setToolTip(" Select orientation ");
    edit_Orient = Edit(p, "edit_Orient", 3, FilterInt);
    edit_Orient->setToolTip(QString::fromUtf8("Azimuth angle (0° - 360°)"));
    label_Neigung = Named(new QLabel("Slope", p), "label_Neigung");
    comboNeigung = Named(new QComboBox(p), "comboNeigung");
    comboNeigung->setToolTip(" Select slope ");
    edit_Slope = Edit(p, "edit_Slope", 3, FilterInt);
    edit_Slope->setToolTip(QString::fromUtf8("Slope (0° - 120°)"));
    auto *orow = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{chkOrientDiff, comboOrient, edit_Orient,
                                                       label_Neigung, comboNeigung, edit_Slope})
        orow->addWidget(w);
    rows.grid->addLayout(orow, rows.row++, 0, 1, 3);
    panel_orient = Named(new QWidget(p), "panel_orient");
    panel_orient->setStyleSheet("background: rgb(223,227,196);");
    auto *pol = new QVBoxLayout(panel_orient);
    pol->addWidget(Named(new QLabel("Orientation", panel_orient), "Panel14"));
    img_Orient =
        Named(new TWindowPicture(TWindowPicture::Kind::Compass, panel_orient), "img_Orient");
    pol->addWidget(img_Orient);
    ScrollBar_Orient = Named(new QScrollBar(Qt::Horizontal, panel_orient), "ScrollBar_Orient");
    // The scroll bar is limited to 0..360, as the field's tooltip says. The field itself takes any
    // three digits, because its filter looks at single characters and not at the range.
    ScrollBar_Orient->setRange(0, 360);
    ScrollBar_Orient->setPageStep(10);
    pol->addWidget(ScrollBar_Orient);
    auto *closeO = Named(new QPushButton("X", panel_orient), "StaticText1");
    closeO->setToolTip("close");
    pol->addWidget(closeO);
    panel_orient->hide();
    panel_slope = Named(new QWidget(p), "panel_slope");
    panel_slope->setStyleSheet("background: rgb(223,227,196);");
    auto *psl = new QVBoxLayout(panel_slope);
    psl->addWidget(Named(new QLabel("Slope", panel_slope), "Panel34"));
    img_Slope = Named(new TWindowPicture(TWindowPicture::Kind::Slope, panel_slope), "img_Slope");
    psl->addWidget(img_Slope);
    ScrollBar_Slope = Named(new QScrollBar(Qt::Horizontal, panel_slope), "ScrollBar_Slope");
    // Slopes end at 120 degrees and not at 90, so a surface leaning over past the vertical can be
    // entered.
    ScrollBar_Slope->setRange(0, 120);
    ScrollBar_Slope->setPageStep(10);
    psl->addWidget(ScrollBar_Slope);
    auto *closeS = Named(new QPushButton("X", panel_slope), "StaticText68");
    psl->addWidget(closeS);
    panel_slope->hide();
    auto *pickers = new QHBoxLayout;
    pickers->addWidget(panel_orient);
    pickers->addWidget(panel_slope);
    pickers->addStretch(1);
    rows.grid->addLayout(pickers, rows.row++, 0, 1, 3);
    // Closing only hides the picker. The angle is already in the field, so there is nothing to
    // confirm or to undo.
    connect(closeO, &QPushButton::clicked, panel_orient, &QWidget::hide);
    connect(closeS, &QPushButton::clicked, panel_slope, &QWidget::hide);
    connect(ScrollBar_Orient, &QScrollBar::valueChanged, this,
            [this](int v) { edit_Orient->setText(QString::number(v)); });
    connect(ScrollBar_Slope, &QScrollBar::valueChanged, this,
            [this](int v) { edit_Slope->setText(QString::number(v)); });
    // The form has to see the mouse presses in these two fields, which open the pickers, as well
    // as their keys, which the integer filter limits to digits.
    edit_Orient->installEventFilter(this);
    edit_Slope->installEventFilter(this);
}

void TFormVarBTtrans::BuildSkyAndIncidenceFields(WinParts::GridRows &rows) {
    QWidget *p = rows.page;
    edit_Fsky = Edit(p, "edit_Fsky", 4, FilterFloat);
    rows.Add("Fsky [-]", edit_Fsky);
    chk_Fixed_ai = Named(new QCheckBox("Fixed angle of incidence ", p), "chk_Fixed_ai");
    edit_ai = Edit(p, "edit_ai", 2, FilterInt);
    edit_ai->hide();
    // The tick and its angle share one row; the row number moves on only with the second of them.
    // Two digits at most keep the angle below 100.
    rows.grid->addWidget(chk_Fixed_ai, rows.row, 0, 1, 2);
    rows.grid->addWidget(edit_ai, rows.row++, 2);
}

// Builds the choice of glazing and below it the optical data, as a table and as a chart. The table
// and the chart must both exist before BuildOpticsMenu and ConnectOpticalTable, which connect
// handlers to them.
void TFormVarBTtrans::BuildGlazing(WinParts::GridRows &rows) {
    QWidget *p = rows.page;
    combo_Auswahl = Named(new QComboBox(p), "combo_Auswahl");
    chk_UserOptik = Named(new QCheckBox("Use own optical properties ", p), "chk_UserOptik");
    chk_fixedU = Named(new QCheckBox("Fixed U-Value glazing ", p), "chk_fixedU");
    lb_Ufix = Named(new QLabel(p), "lb_Ufix");
    lb_g = Named(new QLabel(p), "lb_g");
    lb_Description = Named(new QLabel(p), "lb_Description");
    lb_Description->hide();
    lb_Win_ID = Named(new QLabel(p), "lb_Win_ID");
    lb_Win_ID->hide();
    combo_nPane = Named(new QComboBox(p), "combo_nPane");
    // The number of panes is the index plus one. The texts end in a space, which a comparison by
    // text would have to include.
    combo_nPane->addItems({"1 ", "2 ", "3 "});
    rows.grid->addWidget(new QLabel("Glazing", p), rows.row, 0);
    rows.grid->addWidget(combo_Auswahl, rows.row++, 1, 1, 2);
    auto *grow = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{chk_UserOptik, chk_fixedU, lb_Ufix, lb_g,
                                                       combo_nPane, lb_Win_ID})
        grow->addWidget(w);
    rows.grid->addLayout(grow, rows.row++, 0, 1, 3);
    // The size is fixed, and row numbers carry meaning elsewhere: rows 1 to 9 can be filled to the
    // right by a double click, rows 7 to 9 bring up the note about visual data, and row 17 takes
    // free text in eventFilter. Moving a row means changing those places too.
    grid_OP = Named(new QTableWidget(19, 12, p), "grid_OP");
    grid_OP->horizontalHeader()->hide();
    grid_OP->verticalHeader()->hide();
    grid_OP->setItemDelegate(new FilteredDelegate(this, grid_OP));
    // The filter is needed on the grid as well as on its editors: the first key typed on a
    // selected cell goes to the grid, those that follow go to the editor it opens.
    grid_OP->installEventFilter(this);
    grid_OP->setContextMenuPolicy(Qt::CustomContextMenu);
    chart_opticalProp = Named(new QChartView(p), "chart_opticalProp");
    BuildOpticalPropertiesChart();
    lb_Anm =
        Named(new QLabel("Visual data for information only. Not used in simulation.", p), "lb_Anm");
    lb_Anm->hide();
    // Table and chart lie in the same cell of the layout. The menu's "Show graphic" shows one and
    // hides the other, so they never need room side by side.
    rows.grid->addWidget(grid_OP, rows.row, 0, 1, 4);
    rows.grid->addWidget(chart_opticalProp, rows.row, 0, 1, 4);
    // The table or the chart takes the height the page leaves.
    chart_opticalProp->setMinimumHeight(220);
    rows.grid->setRowStretch(rows.row++, 1);
    rows.grid->addWidget(lb_Anm, rows.row++, 0, 1, 3);
    BuildOpticsMenu();
    ConnectOpticalTable();
}

void TFormVarBTtrans::BuildOpticalPropertiesChart() {
    auto *chart = new QChart;
    const char *titles[] = {
        "Tsol", "R-front  : outside", "R-back  : inside", "A1-front : outside", "A2", "A3"};
    // Angles of incidence end at 90 degrees (the table's diffuse column is no angle), read
    // every 10 degrees where the axis holds them, else every 15 or 30.
    auto *x = new QValueAxis;
    x->setRange(0, 90);
    x->setTitleText(QString::fromUtf8("Incident angle [°]"));
    x->setProperty("kvOwnTicks", true);
    // Dynamic ticks stand at the anchor plus multiples of the interval, so they fall on whole
    // angles whatever the width. The interval of 30 holds until the plot area is first measured
    // below.
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(30);
    x->setLabelFormat(QString::fromUtf8("%.0f°"));
    auto *y = new QValueAxis;
    y->setRange(0, 1);
    y->setTitleText("[-]");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // The ticks are chosen anew at each change of the plot's size. Over 90 degrees, nine steps
    // give one every 10 degrees and six steps one every 15. If 7 steps fit, 10 degrees would be
    // too dense, so 15 is taken; if 5 fit, it is 30.
    connect(chart, &QChart::plotAreaChanged, x, [x] {
        const int steps = kvgui::StepsOnChart(x, 9);
        x->setTickInterval(steps >= 9 ? 10 : steps >= 6 ? 15 : 30);
    });
    kvgui::KeepRoundTicks(y);
    // Localised labels keep the degree sign of their format; the numbers stay plain.
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale::c());
    // Six long names above the plot leave it a few pixels: they stand beside it.
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setMargins(QMargins(2, 2, 2, 2));
    // Six colours of their own: the chart theme's palette starts again at the sixth line.
    const QColor colours[] = {QColor(0, 114, 189),  QColor(119, 172, 48), QColor(237, 177, 32),
                              QColor(126, 47, 142), QColor(217, 83, 25),  QColor(0, 190, 190)};
    // Runs along with the titles. There are six titles and six colours; a further title needs a
    // further colour, or the loop reads past the end of the array.
    int colour = 0;
    for (const char *t : titles) {
        auto *s = new QLineSeries;
        s->setName(t);
        s->setColor(colours[colour++]);
        // The series has to belong to the chart before it can be attached to the chart's axes.
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    SetViewChart(chart_opticalProp, chart);
}

// Builds the menu that the optical table and its chart share. Which entries can be used depends on
// what is shown: the entries that work on the table are switched off while the chart covers its
// place.
void TFormVarBTtrans::BuildOpticsMenu() {
    OpticsPopup = Named(new QMenu(this), "OpticsPopup");
    // A heading for the menu; no handler is connected to it.
    OpticsPopup->addAction("Optical Data");
    OpticsPopup->addSeparator();
    ShowGraphic = Named(OpticsPopup->addAction("Show graphic"), "ShowGraphic");
    ShowGraphic->setCheckable(true);
    Deletetable1 = Named(OpticsPopup->addAction("Delete table"), "Deletetable1");
    mi_CopyTable = Named(OpticsPopup->addAction("Copy optical table data"), "mi_CopyTable");
    mi_InsertTable = Named(OpticsPopup->addAction("Insert optical table data"), "mi_InsertTable");
    connect(Deletetable1, &QAction::triggered, this, [this] { OpticMenuDelTableClick(); });
    connect(mi_CopyTable, &QAction::triggered, this, [this] { OpticMenuCopyTableClick(); });
    connect(mi_InsertTable, &QAction::triggered, this, [this] { mi_InsertTableClick(); });
    connect(ShowGraphic, &QAction::triggered, this, [this](bool nowChecked) {
        // The check state was toggled by the click: checked now means the chart was hidden.
        const bool wasChecked = !nowChecked;
        ShowGraphic->setChecked(!wasChecked);
        // The two always get opposite states. For example, a click on the unticked entry arrives
        // with nowChecked true, so wasChecked is false: the chart appears, the table goes, and
        // deleting, copying and inserting the table are disabled.
        chart_opticalProp->setVisible(!wasChecked);
        grid_OP->setVisible(wasChecked);
        Deletetable1->setEnabled(wasChecked);
        mi_CopyTable->setEnabled(wasChecked);
        // Inserting also needs a table of the kind "winBT" in the shared state. That can change
        // while the window is open, so eventFilter tests it again at each press in the table.
        mi_InsertTable->setEnabled(wasChecked && kv::Shared().lb_GridKind == "winBT");
    });
    OpticsPopup->addSeparator();
    mi_CopyOpticalChartToClipboard =
        Named(OpticsPopup->addAction("Copy chart to clipboard"), "mi_CopyOpticalChartToClipboard");
    connect(mi_CopyOpticalChartToClipboard, &QAction::triggered, this, [this] {
        // The copy is for documents: on white, with the angle named under it.
        auto *x = chart_opticalProp->chart()->axes(Qt::Horizontal).value(0);
        // The title on screen is kept and put back after the copy, so the longer wording appears
        // only in the copied picture.
        const QString shown = x ? x->titleText() : QString();
        if (x)
            x->setTitleText(QString::fromUtf8("Incident angle (0°: perpendicular)"));
        WinParts::CopyChartOnWhite(chart_opticalProp);
        if (x)
            x->setTitleText(shown);
    });
}

void TFormVarBTtrans::ConnectOpticalTable() {
    connect(grid_OP, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The table reports the position relative to its viewport, the scrolled area inside the
        // frame, so it has to be converted from there.
        OpticsPopup->popup(grid_OP->viewport()->mapToGlobal(pos));
    });
    chart_opticalProp->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(chart_opticalProp, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { OpticsPopup->popup(chart_opticalProp->mapToGlobal(pos)); });
    connect(grid_OP, &QTableWidget::itemChanged, this, [this] { DataChanged(); });
    connect(grid_OP, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        // A double click fills the rest of a line with the value on its left. It works only while
        // own optical properties are in use and in rows 1 to 9. With col at least 2, the value
        // copied comes from column 1 or further right, never from column 0.
        if (!chk_UserOptik->isChecked() || row < 1 || row > 9 || col < 2)
            return;
        const QString left = Q(WinParts::Cell(grid_OP, row, col - 1));
        if (kv::CurrentUi().MessageBox(
                "NOTE", " Copy left value (" + S(left) + ") to rest of line?",
                kv::MsgIcon::Question, kv::MsgButtons::OkCancel) != kv::MsgAnswer::Ok)
            return;
        // The loop must run from left to right, because each cell takes what was just written
        // beside it. A double click in column 4 with 0.78 in column 3 puts 0.78 into columns 4 to
        // 11. From right to left, the old values would only move by one column.
        for (int c = col; c <= 11; ++c)
            WinParts::SetCell(grid_OP, row, c, WinParts::Cell(grid_OP, row, c - 1));
        DataChanged();
    });
    // Moving to another cell closes the angle pickers and decides whether the note about visual
    // data is shown: it belongs to rows 7 to 9 only.
    connect(grid_OP, &QTableWidget::currentCellChanged, this, [this](int row) {
        panel_orient->hide();
        panel_slope->hide();
        lb_Anm->setVisible(row >= 7 && row <= 9);
    });
}

void TFormVarBTtrans::BuildFrameFields(WinParts::GridRows &rows) {
    QWidget *p = rows.page;
    edit_Uf = Edit(p, "edit_Uf", 5, FilterFloat);
    edit_Ff = Edit(p, "edit_Ff", 6, FilterFloat);
    rows.Add(QString::fromUtf8("Uf [W/m²K]"), edit_Uf);
    rows.Add("Ff [%]", edit_Ff);
    // The empty row below the last field takes a share of the spare height. The row of the optical
    // table has the same stretch of 1, so the fields of the frame stay together instead of
    // spreading down the page.
    rows.grid->setRowStretch(rows.row, 1);
}

void TFormVarBTtrans::ConnectGeneralFields() {
    // These fields only report that the data changed. The group after them passes the sender to
    // edit_UChange, which needs to know the field that was edited.
    for (QLineEdit *e : {editName, editComm, editFSI, edit_Ff, edit_Fsky})
        connect(e, &QLineEdit::textChanged, this, [this] { DataChanged(); });
    for (QLineEdit *e : {editHce, editHci, edit_Uf, edit_ai})
        connect(e, &QLineEdit::textChanged, this, [this, e] { edit_UChange(e); });
    // toggled and not clicked: the buttons of the film coefficient panel set chk_hce from code,
    // and that has to arrive here as well.
    for (QCheckBox *c : {chk_Fixed_ai, chk_hce})
        connect(c, &QCheckBox::toggled, this, [this, c] { edit_UChange(c); });
    connect(combo_nPane, &QComboBox::currentIndexChanged, this,
            [this] { edit_UChange(combo_nPane); });
    connect(editArea, &QLineEdit::textChanged, this, [this] { DataChanged(); });
    // clicked reports the user's action only. When the program sets the tick while showing an
    // element, the wall's orientation is not taken again and the window is not marked as modified.
    connect(chkOrientDiff, &QCheckBox::clicked, this, [this] {
        EnableOrientationControls(chkOrientDiff->isChecked());
        TakeWallOrientation();
        SetModified(true);
    });
    // A change of the fixed U-value runs through the same steps as the orientation tick.
    // EnableOrientationControls still gets the state of chkOrientDiff, not that of this box.
    connect(chk_fixedU, &QCheckBox::clicked, this, [this] {
        EnableOrientationControls(chkOrientDiff->isChecked());
        TakeWallOrientation();
        SetModified(true);
    });
    // While busy_ is set, the program is filling the form and the new index is no choice of the
    // user's. Afterwards the form is always brought up to date, but a box that is disabled does
    // not report changed data.
    connect(comboOrient, &QComboBox::currentIndexChanged, this, [this] {
        if (busy_)
            return;
        UpdateBTWindowForm();
        if (comboOrient->isEnabled())
            DataChanged();
    });
    // As for the orientation, except that the orientation picker is closed first, even while busy_
    // is set.
    connect(comboNeigung, &QComboBox::currentIndexChanged, this, [this] {
        panel_orient->hide();
        if (busy_)
            return;
        UpdateBTWindowForm();
        if (comboNeigung->isEnabled())
            DataChanged();
    });
    // Reached by typing as well as by the pickers' scroll bars, which write into these fields.
    // Either combo box being enabled is enough to report a change. UpdatePicker gets false for a
    // change of text, and true only from eventFilter for a mouse press.
    for (QLineEdit *e : {edit_Orient, edit_Slope})
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            if (busy_)
                return;
            if (comboOrient->isEnabled() || comboNeigung->isEnabled())
                DataChanged();
            UpdatePicker(e, false);
        });
    // The glazing list and the tick for own properties lead to the same method, which tells them
    // apart by the sender. The tick uses clicked, so setting it from code does not start that
    // method.
    connect(combo_Auswahl, &QComboBox::currentIndexChanged, this,
            [this] { comboRahmenGruppeChange(combo_Auswahl); });
    connect(chk_UserOptik, &QCheckBox::clicked, this,
            [this] { comboRahmenGruppeChange(chk_UserOptik); });
}

// ---------------------------------------------------------------- shading page

void TFormVarBTtrans::BuildShadingPage() {
    // The blind's fields above the sun view and its chart are higher than the window's 490
    // pixels: in a low window the page scrolls rather than squeezing the fields.
    QWidget *page = kvgui::ScrolledPage(ts_Shading, "scroll_Shading", kvgui::Scrolls::Height);
    // The order of the builders matters. BuildShadingTabs makes the pages the others fill,
    // BuildExternalBlindTab makes the grid, charts and scroll bars to which the two menu builders
    // connect, and ConnectShadingFields needs every field. The outer layout also stacks in this
    // order: the tabs, the window's height and width, then the sun view.
    auto *outer = new QVBoxLayout(page);
    BuildShadingTabs(page, outer);
    BuildExternalBlindTab();
    BuildScheduleLineMenu();
    BuildScheduleChartMenus();
    BuildHorizonTab();
    // Overhang and fins share the window's height and width.
    BuildProjectionSizeFields(page, outer);
    BuildOverhangTab();
    BuildSidewingTab();
    BuildSunView(page, outer);
    ConnectShadingFields();
}

void TFormVarBTtrans::BuildShadingTabs(QWidget *page, QVBoxLayout *outer) {
    pc_Shading = Named(new QTabWidget(page), "pc_Shading");
    outer->addWidget(pc_Shading, 1);
    // The pages are made without a parent because addTab takes them over; from then on the tab
    // widget deletes them.
    ts_External = Named(new QWidget, "ts_External");
    ts_Horizontal = Named(new QWidget, "ts_Horizontal");
    ts_Overhang = Named(new QWidget, "ts_Overhang");
    ts_Sidewing = Named(new QWidget, "ts_Sidewing");
    pc_Shading->addTab(ts_External, "   External Blind   ");
    pc_Shading->addTab(ts_Horizontal, "  Horizontal   ");
    pc_Shading->addTab(ts_Overhang, "  Overhang  ");
    pc_Shading->addTab(ts_Sidewing, " Sidewings ");
    // Connected only after the four pages are in place. Adding the first page already changes the
    // current index, and UpdateBTWindowForm would otherwise run before the fields it works with
    // exist.
    connect(pc_Shading, &QTabWidget::currentChanged, this, [this] {
        if (!busy_)
            UpdateBTWindowForm();
    });
}

void TFormVarBTtrans::BuildExternalBlindTab() {
    QWidget *p = ts_External;
    auto *lay = new QVBoxLayout(p);
    auto *top = new QHBoxLayout;
    combo_Shading = Named(new QComboBox(p), "combo_Shading");
    // The position in WindowShadingItems becomes the index in the combo box, so reordering the
    // array changes what a given index stands for.
    for (const char *item : WindowShadingItems)
        combo_Shading->addItem(QString::fromUtf8(item));
    edit_FcName = Edit(p, "edit_FcName", 60, FilterNone);
    lb_ON_ext = Named(new QLabel("ON", p), "lb_ON_ext");
    top->addWidget(combo_Shading);
    top->addWidget(edit_FcName, 1);
    top->addWidget(lb_ON_ext);
    lay->addLayout(top);
    BuildConstantBlindPanel(p);
    BuildRadiationControlledPanel(p);
    BuildSchedulePanel(p);
    BuildExternalFilePanel(p);
    // The four panels are alternatives in one layout. A hidden panel takes no room, and all have
    // the same stretch, so the one that is shown fills the tab. They have to be built before this
    // list is made, since it copies their pointers.
    for (QWidget *w : {panel_extShade, panel_T, panel_Schedule, panel_extFile})
        lay->addWidget(w, 1);
}

void TFormVarBTtrans::BuildConstantBlindPanel(QWidget *p) {
    panel_extShade = Named(new QWidget(p), "panel_extShade");
    auto *f = new QFormLayout(panel_extShade);
    edit_FeConst = Edit(panel_extShade, "edit_FeConst", 6, FilterFloat);
    edit_ReShade = Edit(panel_extShade, "edit_ReShade", 6, FilterFloat);
    lb_Fc1 = Named(new QLabel(panel_extShade), "lb_Fc1");
    f->addRow("Fe [-]", edit_FeConst);
    f->addRow(QString::fromUtf8("Re [m²K/W]"), edit_ReShade);
    // A label alone in the row spans both columns of the form. The same is done for lb_Fc2 in the
    // radiation panel.
    f->addRow(lb_Fc1);
}

void TFormVarBTtrans::BuildRadiationControlledPanel(QWidget *p) {
    panel_T = Named(new QWidget(p), "panel_T");
    auto *f = new QFormLayout(panel_T);
    edit_FeImax = Edit(panel_T, "edit_FeImax", 6, FilterFloat);
    edit_ReImax = Edit(panel_T, "edit_ReImax", 6, FilterFloat);
    edit_Imax = Edit(panel_T, "edit_Imax", 6, FilterFloat);
    edit_Imin = Edit(panel_T, "edit_Imin", 6, FilterFloat);
    edit_Tmax = Edit(panel_T, "edit_Tmax", 6, FilterFloat);
    lb_Fc2 = Named(new QLabel(panel_T), "lb_Fc2");
    f->addRow("Fe [-]", edit_FeImax);
    f->addRow(QString::fromUtf8("Re [m²K/W]"), edit_ReImax);
    f->addRow(QString::fromUtf8("Imax [W/m²]"), edit_Imax);
    f->addRow(QString::fromUtf8("Imin [W/m²]"), edit_Imin);
    f->addRow(QString::fromUtf8("Tmax [°C]"), edit_Tmax);
    f->addRow(lb_Fc2);
}

// Puts the schedule's lines above their chart, with a splitter between them so that the user can
// divide the height. The grid has the eight columns of LineField, and the keys of both the grid
// and its cell editors go through the form's filter.
void TFormVarBTtrans::BuildSchedulePanel(QWidget *p) {
    panel_Schedule = Named(new QWidget(p), "panel_Schedule");
    auto *v = new QVBoxLayout(panel_Schedule);
    img_SZ = Named(new QLabel(panel_Schedule), "img_SZ");
    img_SZ->setPixmap(QPixmap::fromImage(kvgui::NamedPicture("img_SZ")));
    img_SZ->setToolTip(" Automatic adaption to the daylight-saving time ");
    img_SZ->hide();
    v->addWidget(img_SZ);
    auto *split = Named(new QSplitter(Qt::Vertical, panel_Schedule), "Splitter1");
    auto *gridBox = new QWidget(split);
    auto *gv = new QVBoxLayout(gridBox);
    gv->setContentsMargins(0, 0, 0, 0);
    gv->setSpacing(0);
    // One row from the start, as in FillScheduleGrid: an empty schedule shows a blank line. The
    // number of rows therefore does not tell how many lines there are; work_.TT does.
    grid_TT = Named(new QTableWidget(1, 8, gridBox), "grid_TT");
    // Panels over the columns name each pair of bounds and each value.
    grid_TT->horizontalHeader()->hide();
    grid_TT->verticalHeader()->hide();
    // The six bounds hold two digits at most under the key filter, so 40 pixels are enough; the
    // two values after them may be longer.
    for (int c = 0; c < 6; ++c)
        grid_TT->setColumnWidth(c, 40);
    grid_TT->setColumnWidth(6, 70);
    grid_TT->setColumnWidth(7, 70);
    // The two numbers at the end of each entry are the first and last column its heading covers: 0
    // and 1 put one heading over the hours' start and end, 6 and 6 over Fe alone. They have to
    // follow any change in the column order.
    auto *titles =
        new TColumnHeadings(grid_TT,
                            {{"panel_TTHour", "", "     Hour      [1 ... 24]", 0, 1},
                             {"panel_TTDay", "", "     Day     [1 ... 7]", 2, 3},
                             {"panel_TTWeek", "", "    Week     [1 ... 53)", 4, 5},
                             {"panel_TTFe", "", "Shading Fe [0...1]", 6, 6},
                             {"panel_TTRe", "", QString::fromUtf8("   Re     [m²K/W]"), 7, 7}},
                            gridBox);
    titles->setObjectName("grid_TT_Headings");
    gv->addWidget(titles);
    gv->addWidget(grid_TT, 1);
    grid_TT->setToolTip(" Use right mouse-click in line for further options ");
    grid_TT->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_TT->setItemDelegate(new FilteredDelegate(this, grid_TT));
    grid_TT->installEventFilter(this);
    auto *chartBox = new QWidget(split);
    auto *cv = new QVBoxLayout(chartBox);
    chartTT = YearChart("chartTT", chartBox);
    scrollBarTT = Named(new QScrollBar(Qt::Horizontal, chartBox), "scrollBarTT");
    cv->addWidget(chartTT, 1);
    cv->addWidget(scrollBarTT);
    split->addWidget(gridBox);
    split->addWidget(chartBox);
    // Grown, the window gives the chart the larger share: a few lines fill the grid.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    v->addWidget(split);
}

void TFormVarBTtrans::BuildExternalFilePanel(QWidget *p) {
    panel_extFile = Named(new QWidget(p), "panel_extFile");
    auto *v = new QVBoxLayout(panel_extFile);
    combo_extFileFe = Named(new QComboBox(panel_extFile), "combo_extFileFe");
    combo_extFileRe = Named(new QComboBox(panel_extFile), "combo_extFileRe");
    lb_NoExtFile = Named(new QLabel("ERROR: No external file !!!", panel_extFile), "lb_NoExtFile");
    // The same kind of chart as for the schedule, so ScheduleViewChanged and FillYearChart can
    // serve both.
    chartExtFe = YearChart("chartExtFe", panel_extFile);
    scrollBarExtFe = Named(new QScrollBar(Qt::Horizontal, panel_extFile), "scrollBarExtFe");
    v->addWidget(combo_extFileFe);
    v->addWidget(combo_extFileRe);
    v->addWidget(lb_NoExtFile);
    v->addWidget(chartExtFe, 1);
    v->addWidget(scrollBarExtFe);
}

// Builds the right-click menu of the schedule's lines and keeps SelectedScheduleLine, the line its
// entries act on. The selection is set when the menu opens, and the methods behind the entries set
// it back to -1 when they are done, so an old index is not used for a later command.
void TFormVarBTtrans::BuildScheduleLineMenu() {
    TTPopup = Named(new QMenu(this), "TTPopup");
    Schedule1 = Named(TTPopup->addAction("Open schedule shading . . ."), "Schedule1");
    TTPopup->addSeparator();
    TTCutTable = Named(TTPopup->addAction("Delete table"), "TTCutTable");
    TTMenuNewRight = Named(TTPopup->addAction("Add line"), "TTMenuNewRight");
    TTMenuCut = Named(TTPopup->addAction("Delete line"), "TTMenuCut");
    TTPopup->addSeparator();
    Copytabletoclipboard2 = Named(TTPopup->addAction("Copy table"), "Copytabletoclipboard2");
    InsertTable = Named(TTPopup->addAction("Insert table"), "InsertTable");
    TTPopup->addSeparator();
    TTMenuCopy = Named(TTPopup->addAction("Copy line"), "TTMenuCopy");
    TTMenuInsertCopy = Named(TTPopup->addAction("Insert line"), "TTMenuInsertCopy");
    connect(Schedule1, &QAction::triggered, this, [this] { OpenScheduleLineDialog(); });
    connect(TTCutTable, &QAction::triggered, this, [this] { DeleteScheduleTable(); });
    // Offset 1 puts a line of default values below the selected one; mode 0 means it is not read
    // from the copy buffer. With a new line there is again a table to delete, so the entry that
    // DeleteScheduleTable switched off is enabled again.
    connect(TTMenuNewRight, &QAction::triggered, this, [this] {
        InsertScheduleLine(1, 0, 0);
        deleteTableEnabled_ = true;
        TTCutTable->setEnabled(true);
    });
    // true keeps the deleted line available for "Insert line", so deleting also works as cutting.
    connect(TTMenuCut, &QAction::triggered, this, [this] { DeleteScheduleLine(true); });
    connect(Copytabletoclipboard2, &QAction::triggered, this, [this] { CopyScheduleTable(); });
    connect(InsertTable, &QAction::triggered, this, [this] { InsertScheduleTable(); });
    connect(TTMenuCopy, &QAction::triggered, this, [this] { CopyScheduleLine(); });
    connect(TTMenuInsertCopy, &QAction::triggered, this, [this] { InsertCopiedScheduleLine(); });
    connect(grid_TT, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // rowAt gives -1 for a position below the last row. The row is also compared with the
        // number of lines, since the blank row of an empty schedule exists in the grid but has no
        // entry in work_.TT.
        const int r = grid_TT->rowAt(pos.y());
        const int n = static_cast<int>(work_.TT.size());
        auto enable = [this](int row) {
            // Adding is always possible, as it needs no selected line. Copying and deleting need
            // one, and so does inserting, because InsertCopiedScheduleLine overwrites the selected
            // line instead of making a new one.
            TTMenuNewRight->setEnabled(true);
            const bool line = row >= 0;
            TTMenuInsertCopy->setEnabled(line && ScheduleLineCopied);
            TTMenuCopy->setEnabled(line);
            TTMenuCut->setEnabled(line);
        };
        if (r >= 0 && r < n) {
            grid_TT->selectRow(r);
            // Set before the menu opens: popup returns at once, and the chosen entry runs later
            // and looks only at this member.
            SelectedScheduleLine = r;
            enable(r);
            TTPopup->popup(grid_TT->viewport()->mapToGlobal(pos));
        } else {
            grid_TT->clearSelection();
            // With no line selected, "Add line" falls back to the last line, so the new one is
            // added at the end.
            SelectedScheduleLine = -1;
            enable(-1);
            TTPopup->popup(grid_TT->viewport()->mapToGlobal(pos));
        }
    });
    // Any press in a line selects it for the menu entries, the left button included. The blank row
    // of an empty schedule is left out, so it can never be taken for a line.
    connect(grid_TT, &QTableWidget::cellPressed, this, [this](int row, int) {
        if (row >= 0 && row < static_cast<int>(work_.TT.size()))
            SelectedScheduleLine = row;
    });
    connect(grid_TT, &QTableWidget::itemChanged, this, [this] { DataChanged(); });
}

void TFormVarBTtrans::BuildScheduleChartMenus() {
    // Course menus of the two year charts, each with its own choice.
    PopupTTGraph = Named(new QMenu(this), "PopupTTGraph");
    Daily = Named(PopupTTGraph->addAction("Daily course"), "Daily");
    Weekly = Named(PopupTTGraph->addAction("Weekly course"), "Weekly");
    Monthly = Named(PopupTTGraph->addAction("Monthly course"), "Monthly");
    Yearly = Named(PopupTTGraph->addAction("Yearly course"), "Yearly");
    PopupTTGraph->addSeparator();
    TTCopyClipboard = Named(PopupTTGraph->addAction("Copy chart to clipboard"), "TTCopyClipboard");
    connect(TTCopyClipboard, &QAction::triggered, this,
            [this] { WinParts::CopyChartOnWhite(chartTT); });
    PopupExtGraph = Named(new QMenu(this), "PopupExtGraph");
    DailyExt = Named(PopupExtGraph->addAction("Daily course"), "DailyExt");
    WeeklyExt = Named(PopupExtGraph->addAction("Weekly course"), "WeeklyExt");
    MonthlyExt = Named(PopupExtGraph->addAction("Monthly course"), "MonthlyExt");
    YearlyExt = Named(PopupExtGraph->addAction("Yearly course"), "YearlyExt");
    // Each chart has four entries, of which one is ticked. There is no action group:
    // ScheduleViewChanged sets all four ticks, and each handler passes on the chart and scroll bar
    // that its entry belongs to.
    for (QAction *a : {Daily, Weekly, Monthly, Yearly}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this,
                [this, a] { ScheduleViewChanged(chartTT, scrollBarTT, a); });
    }
    for (QAction *a : {DailyExt, WeeklyExt, MonthlyExt, YearlyExt}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this,
                [this, a] { ScheduleViewChanged(chartExtFe, scrollBarExtFe, a); });
    }
    Weekly->setChecked(true);
    WeeklyExt->setChecked(true);
    chartExtFe->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(chartExtFe, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupExtGraph->popup(chartExtFe->mapToGlobal(pos)); });
    // The settings of the weekly view, which is ticked just above: a page of 168 hours, a step of
    // one day, and 8592 = 8760 - 168 as the last start that still shows a whole week. They must
    // agree with what ScheduleViewChanged sets for the weekly course.
    for (QScrollBar *b : {scrollBarTT, scrollBarExtFe}) {
        b->setRange(0, 8592);
        b->setPageStep(168);
        b->setSingleStep(24);
        b->setValue(1);
    }
    chartTT->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(chartTT, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupTTGraph->popup(chartTT->mapToGlobal(pos)); });
    // Connected after the starting values are set, so building the page does not trigger a change
    // of view. nullptr tells ScheduleViewChanged to keep the chosen course and only move to the
    // new position.
    connect(scrollBarTT, &QScrollBar::valueChanged, this,
            [this] { ScheduleViewChanged(chartTT, scrollBarTT, nullptr); });
    connect(scrollBarExtFe, &QScrollBar::valueChanged, this,
            [this] { ScheduleViewChanged(chartExtFe, scrollBarExtFe, nullptr); });
}

// Builds the tab for shading by the horizon: a table with its own small menu, two ticks and a row
// of labels. The table uses the same filtering delegate as the other two grids, so its cells take
// only digits and a decimal point.
void TFormVarBTtrans::BuildHorizonTab() {
    QWidget *p = ts_Horizontal;
    auto *lay = new QGridLayout(p);
    chk_Horizont = Named(new QCheckBox("Activate horizontal shading  Fh ", p), "chk_Horizont");
    chk_H_DirRad_only = Named(new QCheckBox("Calculate shading for direct radiation only ", p),
                              "chk_H_DirRad_only");
    lb_ON_h = Named(new QLabel("ON", p), "lb_ON_h");
    lb_OriHor = Named(new QLabel(p), "lb_OriHor");
    lb_OriSA = Named(new QLabel(p), "lb_OriSA");
    lb_OriSU = Named(new QLabel(p), "lb_OriSU");
    lb_NoHorizontShading = Named(new QLabel(p), "lb_NoHorizontShading");
    grid_FsHorizontal = Named(new QTableWidget(10, 3, p), "grid_FsHorizontal");
    grid_FsHorizontal->horizontalHeader()->hide();
    grid_FsHorizontal->verticalHeader()->hide();
    grid_FsHorizontal->setItemDelegate(new FilteredDelegate(this, grid_FsHorizontal));
    grid_FsHorizontal->installEventFilter(this);
    grid_FsHorizontal->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *menu = Named(new QMenu(this), "PopupMenu1");
    auto *clear = Named(menu->addAction("Clear table"), "mi_ClearHorShadeTable");
    connect(clear, &QAction::triggered, this, [this] { mi_ClearHorShadeTableClick(); });
    // menu is copied into the handler because it is only a local pointer here. The menu itself
    // belongs to the form and lives as long as the form does.
    connect(grid_FsHorizontal, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &pos) {
                menu->popup(grid_FsHorizontal->viewport()->mapToGlobal(pos));
            });
    connect(grid_FsHorizontal, &QTableWidget::itemChanged, this, [this] { DataChanged(); });
    lay->addWidget(chk_Horizont, 0, 0);
    lay->addWidget(lb_ON_h, 0, 1);
    lay->addWidget(chk_H_DirRad_only, 1, 0);
    lay->addWidget(lb_NoHorizontShading, 2, 0);
    lay->addWidget(grid_FsHorizontal, 3, 0, 1, 2);
    auto *labels = new QHBoxLayout;
    labels->addWidget(lb_OriSA);
    labels->addWidget(lb_OriHor);
    labels->addWidget(lb_OriSU);
    // The object names count from 1, the vector from 0: if lb_HS was empty before, the label named
    // lb_HS1 is lb_HS[0].
    for (int i = 1; i <= 9; ++i) {
        auto *l = new QLabel(p);
        l->setObjectName(QString("lb_HS%1").arg(i));
        lb_HS.push_back(l);
        labels->addWidget(l);
    }
    lay->addLayout(labels, 4, 0, 1, 2);
    for (QCheckBox *c : {chk_Horizont, chk_H_DirRad_only})
        connect(c, &QCheckBox::toggled, this, [this, c] { edit_UChange(c); });
}

void TFormVarBTtrans::BuildProjectionSizeFields(QWidget *page, QVBoxLayout *outer) {
    // Placed in the outer layout and not on a tab, so the same two fields stay in view whether the
    // overhang or the sidewings are being edited.
    panel_HL = Named(new QWidget(page), "panel_HL");
    auto *f = new QHBoxLayout(panel_HL);
    edit_H = Edit(panel_HL, "edit_H", 6, FilterFloat);
    edit_L = Edit(panel_HL, "edit_L", 6, FilterFloat);
    f->addWidget(new QLabel("H [m]", panel_HL));
    f->addWidget(edit_H);
    f->addWidget(new QLabel("W [m]", panel_HL));
    f->addWidget(edit_L);
    outer->addWidget(panel_HL);
}

void TFormVarBTtrans::BuildOverhangTab() {
    QWidget *p = ts_Overhang;
    auto *f = new QFormLayout(p);
    chk_Overhang =
        Named(new QCheckBox("Activate overhang projection shading  Fo ", p), "chk_Overhang");
    lb_ON_o = Named(new QLabel("ON", p), "lb_ON_o");
    lb_OriOver = Named(new QLabel(p), "lb_OriOver");
    lb_NoOverShading = Named(new QLabel(p), "lb_NoOverShading");
    edit_OP = Edit(p, "edit_OP", 6, FilterFloat);
    edit_Oa = Edit(p, "edit_Oa", 6, FilterFloat);
    // The two b values may be negative, and only FilterSignedFloat lets a minus through; P and a
    // are entered without a sign.
    edit_Ob1 = Edit(p, "edit_Ob1", 6, FilterSignedFloat);
    edit_Ob2 = Edit(p, "edit_Ob2", 6, FilterSignedFloat);
    f->addRow(chk_Overhang, lb_ON_o);
    f->addRow(lb_NoOverShading);
    f->addRow(lb_OriOver);
    f->addRow("P [m]", edit_OP);
    f->addRow("a [m]", edit_Oa);
    f->addRow("b1 [m]", edit_Ob1);
    f->addRow("b2 [m]", edit_Ob2);
    connect(chk_Overhang, &QCheckBox::toggled, this, [this] { edit_UChange(chk_Overhang); });
}

void TFormVarBTtrans::BuildSidewingTab() {
    QWidget *p = ts_Sidewing;
    auto *f = new QFormLayout(p);
    chk_Sidewing =
        Named(new QCheckBox("Activate sidewing projection shading  Fs ", p), "chk_Sidewing");
    lb_ON_s = Named(new QLabel("ON", p), "lb_ON_s");
    lb_OriSide1 = Named(new QLabel(p), "lb_OriSide1");
    lb_OriSide2 = Named(new QLabel(p), "lb_OriSide2");
    lb_NoSideShading = Named(new QLabel(p), "lb_NoSideShading");
    edit_SP1 = Edit(p, "edit_SP1", 6, FilterFloat);
    // Here it is a1 and a2 that take a minus, while the b values do not, the reverse of the
    // overhang tab.
    edit_Sa1 = Edit(p, "edit_Sa1", 6, FilterSignedFloat);
    edit_Sa11 = Edit(p, "edit_Sa11", 6, FilterFloat);
    edit_Sb1 = Edit(p, "edit_Sb1", 6, FilterFloat);
    edit_SP2 = Edit(p, "edit_SP2", 6, FilterFloat);
    edit_Sa2 = Edit(p, "edit_Sa2", 6, FilterSignedFloat);
    edit_Sa22 = Edit(p, "edit_Sa22", 6, FilterFloat);
    edit_Sb2 = Edit(p, "edit_Sb2", 6, FilterFloat);
    f->addRow(chk_Sidewing, lb_ON_s);
    f->addRow(lb_NoSideShading);
    f->addRow(lb_OriSide1, lb_OriSide2);
    f->addRow("P1 [m]", edit_SP1);
    f->addRow("a1 [m]", edit_Sa1);
    f->addRow("a1' [m]", edit_Sa11);
    f->addRow("b1 [m]", edit_Sb1);
    f->addRow("P2 [m]", edit_SP2);
    f->addRow("a2 [m]", edit_Sa2);
    f->addRow("a2' [m]", edit_Sa22);
    f->addRow("b2 [m]", edit_Sb2);
    connect(chk_Sidewing, &QCheckBox::toggled, this, [this] { edit_UChange(chk_Sidewing); });
}

// Builds the view of the sun's position for a chosen day and time: two lists and a scroll bar on
// top, figures in five columns, then the window's picture beside the chart. All three inputs lead
// to ShowSunGeometry, and they are connected at the very end, so setting their starting values
// does not call it before the labels and the chart exist.
void TFormVarBTtrans::BuildSunView(QWidget *page, QVBoxLayout *outer) {
    auto *box = Named(new QWidget(page), "panel_SolPos");
    auto *g = new QGridLayout(box);
    combo_Day = Named(new QComboBox(box), "combo_Day");
    for (int d = 1; d <= 31; ++d)
        combo_Day->addItem(QString::number(d));
    combo_Mon = Named(new QComboBox(box), "combo_Mon");
    combo_Mon->addItems({"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ", "Jul ", "Aug ", "Sep ",
                         "Oct ", "Nov ", "Dec "});
    scrollBar_SolPos = Named(new QScrollBar(Qt::Horizontal, box), "scrollBar_SolPos");
    scrollBar_SolPos->setRange(-1440, 0);
    // Halfway along the range, so the view opens in the middle of the scroll bar.
    scrollBar_SolPos->setValue(-720);
    g->addWidget(combo_Day, 0, 0);
    g->addWidget(combo_Mon, 0, 1);
    g->addWidget(scrollBar_SolPos, 0, 2, 1, 3);
    // The position of the next label, which the lambda below changes by reference. Labels fill
    // five columns from row 1 on, so the order of the calls below is the order on screen.
    int col = 0, row = 1;
    auto label = [&](const char *name) {
        auto *l = Named(new QLabel(box), name);
        // Five columns of figures fit a narrow window on two lines rather than cut.
        l->setWordWrap(true);
        g->addWidget(l, row, col);
        // After the fifth column the next label starts a new row. The 25 labels fill rows 1 to 5
        // and leave row at 6, so the picture and the chart, placed at row + 1, come in row 7 and
        // the compass letters in row 8. More labels move these down by themselves.
        if (++col == 5)
            col = 0, ++row;
        return l;
    };
    lb_geoPos = label("lb_geoPos");
    lb_Sunrise = label("lb_Sunrise");
    lb_Sunset = label("lb_Sunset");
    lb_CET = label("lb_CET");
    lb_Alt = label("lb_Alt");
    lb_Azimut = label("lb_Azimut");
    lb_Incident = label("lb_Incident");
    lb_Slope = label("lb_Slope");
    lb_gamma = label("lb_gamma");
    lb_Fe = label("lb_Fe");
    lb_Fh = label("lb_Fh");
    lb_Fo = label("lb_Fo");
    lb_Fs = label("lb_Fs");
    lb_Fges = label("lb_Fges");
    lb_Fc = label("lb_Fc");
    lb_Aglazing = label("lb_Aglazing");
    lb_Ag = label("lb_Ag");
    lb_Aframe = label("lb_Aframe");
    lb_VF_H = label("lb_VF_H");
    lb_VF_O = label("lb_VF_O");
    lb_VF_L = label("lb_VF_L");
    lb_VF_R = label("lb_VF_R");
    lb_VF_S = label("lb_VF_S");
    lb_VF_G = label("lb_VF_G");
    lb_GeoSurf = label("lb_GeoSurf");
    // Hidden, yet it still has its cell in the grid and counts for the position of what follows.
    lb_GeoSurf->hide();
    pb_Win = Named(new TWindowPicture(TWindowPicture::Kind::Window, box), "pb_Win");
    pb_Win->setFixedSize(125, 81);
    g->addWidget(pb_Win, row + 1, 0, 1, 2);
    chart_SolPos = Named(new QChartView(box), "chart_SolPos");
    BuildSunPositionChart();
    chart_SolPos->setMinimumHeight(160);
    g->addWidget(chart_SolPos, row + 1, 2, 1, 3);
    lb_Kompas = Named(new QLabel(" NW          W           SW           S           SE       "
                                 "     E           NE",
                                 box),
                      "lb_Kompas");
    // Spans the same three columns as the chart above it. Only the spaces in the text spread the
    // letters along the chart, with S in the middle, so a change of font or width shifts them
    // against the axis.
    g->addWidget(lb_Kompas, row + 2, 2, 1, 3);
    outer->addWidget(box);
    connect(scrollBar_SolPos, &QScrollBar::valueChanged, this, [this] { ShowSunGeometry(); });
    connect(combo_Day, &QComboBox::currentIndexChanged, this, [this] { ShowSunGeometry(); });
    connect(combo_Mon, &QComboBox::currentIndexChanged, this, [this] { ShowSunGeometry(); });
}

void TFormVarBTtrans::BuildSunPositionChart() {
    auto *chart = new QChart;
    auto *sun = new QScatterSeries;
    sun->setName("sun");
    auto *dir = new QScatterSeries;
    dir->setName("window");
    auto *hor = new QLineSeries;
    hor->setName("horizon");
    // Angles read in degrees: the azimuth by the quarters of the compass, the altitude
    // by a third of the right angle.
    auto *x = new QValueAxis;
    x->setRange(0, 360);
    auto *y = new QValueAxis;
    y->setRange(0, 90);
    // Multiples of 90 give ticks at 0, 90, 180, 270 and 360 on the azimuth; multiples of 30 give
    // 0, 30, 60 and 90 on the altitude.
    for (auto [axis, step] : {std::pair{x, 90.0}, {y, 30.0}}) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(step);
        axis->setLabelFormat(QString::fromUtf8("%.0f°"));
    }
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // The order fixes each series' index in the chart: 0 the sun, 1 the window's direction, 2 the
    // horizon. The axes are already in the chart, and each series is added before it is attached
    // to them.
    for (QAbstractSeries *s : std::initializer_list<QAbstractSeries *>{sun, dir, hor}) {
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    // The names of the three marks need no room of their own beside the small chart.
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    // Localised labels keep the degree sign of their format; the numbers stay plain.
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale::c());
    SetViewChart(chart_SolPos, chart);
}

void TFormVarBTtrans::ConnectShadingFields() {
    // The blind's values go to edit_UChange together with their field. The sizes of the
    // projections further down only report changed data.
    for (QLineEdit *e :
         {edit_FeConst, edit_ReShade, edit_FeImax, edit_ReImax, edit_Imax, edit_Imin, edit_Tmax})
        connect(e, &QLineEdit::textChanged, this, [this, e] { edit_UChange(e); });
    connect(combo_Shading, &QComboBox::currentIndexChanged, this,
            [this] { edit_UChange(combo_Shading); });
    for (QLineEdit *e : {edit_H, edit_L, edit_OP, edit_Oa, edit_Ob1, edit_Ob2, edit_SP1, edit_Sa1,
                         edit_Sa11, edit_Sb1, edit_SP2, edit_Sa2, edit_Sa22, edit_Sb2})
        connect(e, &QLineEdit::textChanged, this, [this] { DataChanged(); });
    // The chart is drawn anew for the chosen column before the change is reported.
    for (QComboBox *c : {combo_extFileFe, combo_extFileRe})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            DrawExtFileShading();
            DataChanged();
        });
    connect(edit_FcName, &QLineEdit::textChanged, this, [this] { DataChanged(); });
}

// ---------------------------------------------------------------- key filters

bool TFormVarBTtrans::eventFilter(QObject *watched, QEvent *event) {
    // All filtered events of the form pass here: mouse presses first, then keys. Returning true
    // swallows the event, false lets the widget handle it as usual. Only key presses get past the
    // middle of the method; other events that no branch takes go to the base class. The order
    // matters, since the key part casts the event to a key event.
    if (event->type() == QEvent::MouseButtonDblClick && watched == img_Resizable) {
        // The form may have no sub-window, hence the test for null. A maximised window is restored
        // first, because the size set next is meant for a window of normal size.
        if (QMdiSubWindow *sub = SubWindow(); sub && sub->isMaximized())
            sub->showNormal();
        SetClientSize();
        return true;
    }
    // Any widget that carries the property kvHidesPickers closes the two angle pickers when
    // pressed. The press is passed on, so the same click also does its usual work.
    if (event->type() == QEvent::MouseButtonPress && watched->property("kvHidesPickers").toBool()) {
        panel_orient->hide();
        panel_slope->hide();
        if (watched == grid_OP->viewport()) {
            mi_InsertTable->setEnabled(kv::Shared().lb_GridKind == "winBT");
            // The filter runs before the table handles the press, so this is still the row of the
            // cell that was current until now. If the press moves to another cell, the
            // currentCellChanged handler from ConnectOpticalTable then sets the note for the new
            // row.
            const int row = grid_OP->currentRow();
            lb_Anm->setVisible(row >= 7 && row <= 9);
        }
        return false;
    }
    // transGrid may be null, so it is tested before its viewport is asked for.
    if (event->type() == QEvent::MouseButtonPress && transGrid &&
        watched == transGrid->viewport()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        transGridMouseDown(mouse->position().toPoint(), mouse->button());
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == edit_Orient || watched == edit_Slope)) {
        auto *e = static_cast<QLineEdit *>(watched);
        // A disabled field opens no picker, so an angle that cannot be edited cannot be changed by
        // way of the scroll bar either.
        if (e->isEnabled())
            UpdatePicker(e, true);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return TEditorBase::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // Arrow, function and modifier keys bring no text. They pass unfiltered, and text.at(0) below
    // can rely on a first character.
    if (text.isEmpty())
        return false;
    if (watched == scrollBarTime)
        return TimeKey(text.at(0));
    const QChar ch = text.at(0);
    const ushort u = ch.unicode();
    // Backspace (8) and Delete (127) are let past the tests on characters and length below, so
    // text can always be shortened. In the optical table they still have to pass OpticsKeyAllowed,
    // because deleting changes a value too.
    const bool control = u == 8 || u == 127;
    // Enter, Escape and Tab either way serve the window, not the field's text.
    if (u == 13 || u == 27 || u == 9 || key->key() == Qt::Key_Backtab)
        return false;
    // An open cell editor names its grid in kvGrid, set by FilteredDelegate; otherwise the watched
    // object may be the grid itself. For an ordinary field both ways give null, which matches none
    // of the three grids.
    QObject *gridObject = watched->property("kvGrid").value<QObject *>();
    auto *grid = qobject_cast<QTableWidget *>(gridObject ? gridObject : watched);
    auto replaceComma = [&](QObject *target) {
        // A comma is typed on as a point by sending a new key event. It goes through this filter
        // again, is accepted as a point and reaches the target. This also works when the target is
        // the grid with no editor open, where there is no line edit to insert text into. The
        // caller then has to swallow the comma.
        QKeyEvent dot(QEvent::KeyPress, Qt::Key_Period, key->modifiers(), ".");
        QApplication::sendEvent(target, &dot);
    };
    if (grid == grid_OP || grid == grid_FsHorizontal || grid == grid_TT) {
        const int r = grid->currentRow(), c = grid->currentColumn();
        // An empty schedule shows one blank row that stands for no line. GridToScheduleLines would
        // not read text typed there, so the key is refused and the user is told to add a line
        // first.
        if (grid == grid_TT && work_.TT.empty() && grid_TT->rowCount() <= 1 &&
            WinParts::Cell(grid_TT, 0, 0).empty()) {
            kv::CurrentUi().MessageBox(
                "NOTE", "NOTICE: \r\nInsert a new Schedule-line first (use right mouse-button)",
                kv::MsgIcon::Warning, kv::MsgButtons::Ok);
            return true;
        }
        QString refusal;
        // The comma is judged as the point it will become. A refusal can come with a reason, which
        // is shown, or without one, and then the key is dropped silently.
        if (grid == grid_OP && !OpticsKeyAllowed(r, c, ch == ',' ? QChar('.') : ch, refusal)) {
            if (!refusal.isEmpty())
                kv::CurrentUi().MessageBox("ERROR", S(refusal), kv::MsgIcon::Error,
                                           kv::MsgButtons::Ok);
            return true;
        }
        // Row 17 of the optical table takes any character. Everywhere else in the three grids only
        // digits and the decimal separators pass, so a minus cannot be typed.
        const bool freeText = grid == grid_OP && r == 17;
        if (!control && !freeText && !(ch.isDigit() || ch == '.' || ch == ','))
            return true;
        if (!control) {
            // What the cell holds now: the open editor's text, else the cell's.
            QString current = Q(WinParts::Cell(grid, r, c));
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                current = edit->text();
            // The test runs before the key is added, so a cell can hold one character more than
            // the limit: two in the bounds of the schedule, enough for 53, and eight in the other
            // cells. A key that arrives on the grid itself starts a new entry over the old text,
            // whose length therefore does not count.
            const int limit = grid == grid_TT ? (c >= 6 ? 7 : 1) : 7;
            if (current.size() > limit && watched != grid)
                return true;
        }
        if (ch == ',') {
            replaceComma(watched);
            return true;
        }
        return false;
    }
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return false;
    // A line edit without the property gives 0, which is FilterNone, so fields that set no filter
    // accept every key.
    const int filter = edit->property("kvFilter").toInt();
    if (filter == FilterNone || control)
        return false;
    if (filter == FilterArea) {
        // The area can be written as an expression, so every character is allowed here. The label
        // beside it shows the result for the old text and is cleared as soon as typing goes on.
        labelACalc->clear();
        if (ch == ',') {
            // Inserting puts the point at the cursor, replaces a selection and respects the
            // maximum length. The comma itself must then be swallowed, or both would appear.
            edit->insert(".");
            return true;
        }
        return false;
    }
    if (filter == FilterInt)
        return !ch.isDigit();
    if (ch == ',') {
        edit->insert(".");
        return true;
    }
    // The test looks at the single character, not at the number it completes. A minus passes only
    // in the fields created with FilterSignedFloat.
    if (ch.isDigit() || ch == '.' || (filter == FilterSignedFloat && ch == '-'))
        return false;
    return true;
}

// ---------------------------------------------------------------- schedule grid

void TFormVarBTtrans::FillScheduleGrid(const TBTWindow &element) {
    // busy_ is up while the cells are written, which marks the changes as the program's own. The
    // rollback restores the former value, not simply false, so a caller that had already set it
    // stays protected.
    const QScopedValueRollback<bool> busy(busy_, true);
    const int n = static_cast<int>(element.TT.size());
    // At least one row remains, so an empty schedule still shows the headings over a blank line.
    // For n = 0, row 0 is filled with empty texts; for n = 3, there are exactly three rows.
    grid_TT->setRowCount(std::max(n, 1));
    for (int r = 0; r < grid_TT->rowCount(); ++r)
        for (int c = 0; c < 8; ++c)
            WinParts::SetCell(grid_TT, r, c,
                              r < n ? LineField(element.TT[static_cast<size_t>(r)], c)
                                    : std::string());
    // This clears only the highlighting. SelectedScheduleLine stays as it is, and the callers that
    // need it reset do that themselves.
    grid_TT->clearSelection();
}

// Reads the lines back as the user sees them. Typed cells are not in work_.TT by themselves, so
// the methods that change the table call this first; otherwise refilling the grid would undo what
// was typed. The number of lines comes from work_.TT, so the blank row of an empty schedule gives
// no line. The texts are taken over without being converted.
std::vector<TDataTTwin> TFormVarBTtrans::GridToScheduleLines() {
    std::vector<TDataTTwin> lines;
    const int n = static_cast<int>(work_.TT.size());
    for (int r = 0; r < n && r < grid_TT->rowCount(); ++r) {
        TDataTTwin line;
        for (int c = 0; c < 8; ++c)
            LineField(line, c) = WinParts::Cell(grid_TT, r, c);
        lines.push_back(line);
    }
    return lines;
}

// Rows count from 1 here, as in the line number the schedule dialog shows: row 3 writes grid row
// 2. The first parameter is not used.
void TFormVarBTtrans::SetScheduleCell(int, int row, int column, const QString &text) {
    WinParts::SetCell(grid_TT, row - 1, column, S(text));
}

// Inserts one line, either with default values or, in mode 999, from row bufferRow of the shared
// copy buffer. offset counts from the selected line: 1 places the new line directly below it.
// Without a selection the last line is taken, so offset 1 adds at the end.
void TFormVarBTtrans::InsertScheduleLine(int offset, int mode, int bufferRow) {
    const int n = static_cast<int>(work_.TT.size());
    if (SelectedScheduleLine == -1 && n > 0)
        SelectedScheduleLine = n - 1;
    TDataTTwin line;
    // The default line covers every hour, every day and every week with no shading, in the order
    // of LineField. It is also what remains when the copy buffer returns nothing for the requested
    // row.
    const char *defaults[] = {"1", "24", "1", "7", "1", "53", "0.0", "0.0"};
    for (int c = 0; c < 8; ++c)
        LineField(line, c) = defaults[c];
    if (mode == 999) {
        if (const auto texts =
                ScheduleCopyBuffer.InsertTexts(bufferRow, TScheduleCopyBuffer::KindWindow)) {
            for (int c = 0; c < 6; ++c)
                LineField(line, c) = texts->bounds[static_cast<size_t>(c)];
            LineField(line, 6) = texts->values[0];
            LineField(line, 7) = texts->values[1];
        }
    }
    // Takes over what was typed before the insertion moves the lines; FillScheduleGrid below
    // writes all cells anew.
    work_.TT = GridToScheduleLines();
    // With three lines and the second selected (index 1), offset 1 gives 2, between the second and
    // the third line. With the last one selected it gives 3, the end. An empty schedule has no
    // valid selection and gives 0. The limit on the next line keeps the position inside the table
    // if the grid returned fewer lines than n.
    const int at =
        SelectedScheduleLine >= 0 && SelectedScheduleLine < n ? SelectedScheduleLine + offset : 0;
    work_.TT.insert(work_.TT.begin() + std::min(at, static_cast<int>(work_.TT.size())), line);
    FillScheduleGrid(work_);
    DataChanged();
    SelectedScheduleLine = -1;
}

void TFormVarBTtrans::DeleteScheduleLine(bool copied) {
    // A schedule keeps at least one line, so the only one left cannot be deleted here. With no
    // lines at all the message does not come either; the test of the selection below then simply
    // does nothing.
    const int n = static_cast<int>(work_.TT.size());
    if (n == 1) {
        kv::CurrentUi().MessageBox("ERROR", " Last line can't delete!", kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
        return;
    }
    if (SelectedScheduleLine >= 0 && SelectedScheduleLine < n) {
        work_.TT = GridToScheduleLines();
        // Kept before it is erased. If copied is false, the line is stored but the flag stays
        // down, so "Insert line" does not offer it.
        ScheduleLineClipboard = work_.TT[static_cast<size_t>(SelectedScheduleLine)];
        ScheduleLineCopied = copied;
        work_.TT.erase(work_.TT.begin() + SelectedScheduleLine);
        FillScheduleGrid(work_);
        DataChanged();
    }
    SelectedScheduleLine = -1;
    grid_TT->scrollToTop();
}

void TFormVarBTtrans::CopyScheduleLine() {
    const int n = static_cast<int>(work_.TT.size());
    // The grid is read first so that the copy holds the texts as they stand in the cells now. This
    // copy is one line inside the form; ScheduleCopyBuffer, which holds whole tables, is not
    // touched.
    if (SelectedScheduleLine >= 0 && SelectedScheduleLine < n) {
        work_.TT = GridToScheduleLines();
        ScheduleLineClipboard = work_.TT[static_cast<size_t>(SelectedScheduleLine)];
        ScheduleLineCopied = true;
    }
    SelectedScheduleLine = -1;
}

void TFormVarBTtrans::InsertCopiedScheduleLine() {
    const int n = static_cast<int>(work_.TT.size());
    if (SelectedScheduleLine >= 0 && SelectedScheduleLine < n && ScheduleLineCopied) {
        work_.TT = GridToScheduleLines();
        // Despite the menu's wording the selected line is replaced, not moved down, so the number
        // of lines stays the same. The copy is kept and can be used again for other lines.
        work_.TT[static_cast<size_t>(SelectedScheduleLine)] = ScheduleLineClipboard;
        FillScheduleGrid(work_);
        DataChanged();
    }
    SelectedScheduleLine = -1;
}

void TFormVarBTtrans::DeleteScheduleTable() {
    // The last line is kept as the copied line before the table goes, so part of the work can be
    // brought back with "Insert line".
    work_.TT = GridToScheduleLines();
    if (!work_.TT.empty()) {
        ScheduleLineClipboard = work_.TT.back();
        ScheduleLineCopied = true;
    }
    work_.TT.clear();
    FillScheduleGrid(work_);
    SelectedScheduleLine = -1;
    // The table is empty now, so this puts a default line at position 0: after deleting, the
    // schedule has exactly one line and not none.
    InsertScheduleLine(1, 0, 0);
    // The member and the menu entry are changed together, here and wherever the table grows again.
    // Deleting stays off until a line is added or a table is inserted.
    deleteTableEnabled_ = false;
    TTCutTable->setEnabled(false);
    UpdateBTWindowForm();
    DataChanged();
}

void TFormVarBTtrans::CopyScheduleTable() {
    // The table is copied twice: as text with tabs for other programs, and as numbers into
    // ScheduleCopyBuffer for "Insert table". The text is on the clipboard before the numbers are
    // checked, so it is there even if a cell turns out to be no number.
    QString text = "Schedule external shading: " + editName->text() + "\r\n \r\n" +
                   "from:\t to:\t from:\t to:\t from:\t to:\t Shading:\r\n" +
                   "Hour\t Hour\t Day\t Day\t Week\t Week\t [0:none, 1:total]\r\n";
    for (int c = 0; c < 8; ++c)
        text += "\t";
    text += "\r\n";
    const int n = static_cast<int>(work_.TT.size());
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < 8; ++c)
            text += Q(WinParts::Cell(grid_TT, r, c)) + "\t";
        text += "\r\n";
    }
    QApplication::clipboard()->setText(text);
    // Converted into a temporary first: a cell that is no number leaves the buffer as it was.
    std::vector<ScheduleCopyLine> lines;
    for (int r = 0; r < n; ++r) {
        ScheduleCopyLine line;
        for (int c = 0; c < 6; ++c) {
            // The six bounds must be whole numbers. The first cell that is not ends the copy with
            // a message naming its text; lines already converted are dropped with the temporary.
            const auto v = kv::ParseInt(WinParts::Cell(grid_TT, r, c));
            if (!v) {
                kv::ShowMessage("'" + WinParts::Cell(grid_TT, r, c) +
                                "' is not a valid integer value");
                return;
            }
            line.bounds[static_cast<size_t>(c)] = static_cast<int>(*v);
        }
        for (int c = 0; c < 2; ++c) {
            // Fe and Re stand in columns 6 and 7 but in places 0 and 1 of the values, hence 6 + c.
            const auto v = kv::ParseReal(WinParts::Cell(grid_TT, r, 6 + c));
            if (!v) {
                kv::ShowMessage("'" + WinParts::Cell(grid_TT, r, 6 + c) +
                                "' is not a valid floating point value");
                return;
            }
            line.values[static_cast<size_t>(c)] = *v;
        }
        lines.push_back(line);
    }
    // Returns how many lines did not fit into the buffer. The user is told, since the rest of the
    // table has been stored all the same.
    const int leftOut = ScheduleCopyBuffer.StoreTable(TScheduleCopyBuffer::KindWindow, lines);
    if (leftOut > 0)
        kv::ShowMessage(TScheduleCopyBuffer::TruncationNote(n));
}

// Replaces the whole schedule by the one in the copy buffer. The old table is read from the grid
// once more, so that its last line can be kept as the copied line, and is then cleared.
void TFormVarBTtrans::InsertScheduleTable() {
    if (ScheduleCopyBuffer.Count <= 0) {
        kv::CurrentUi().MessageBox("NOTE", " Option impossible! \t Copy Schedule first!",
                                   kv::MsgIcon::Information, kv::MsgButtons::Ok);
        return;
    }
    work_.TT = GridToScheduleLines();
    if (!work_.TT.empty()) {
        ScheduleLineClipboard = work_.TT.back();
        ScheduleLineCopied = true;
    }
    work_.TT.clear();
    FillScheduleGrid(work_);
    deleteTableEnabled_ = true;
    TTCutTable->setEnabled(true);
    UpdateBTWindowForm();
    DataChanged();
    for (int i = 0; i < ScheduleCopyBuffer.Count - 1; ++i) {
        // Without a selection InsertScheduleLine takes the last line, and offset 1 puts the new
        // one after it. The first goes to position 0 of the empty table and each later one to the
        // end, which keeps the order of the buffer.
        SelectedScheduleLine = -1;
        InsertScheduleLine(1, 999, i);
    }
}

void TFormVarBTtrans::OpenScheduleLineDialog() {
    const int n = static_cast<int>(work_.TT.size());
    if (SelectedScheduleLine < 0 || SelectedScheduleLine >= n)
        return;
    // Kept in a local because SelectedScheduleLine is reset at the end, while the dialog is shown
    // without waiting for it to close.
    const int r = SelectedScheduleLine;
    Tform_schedule *d = Tform_schedule::Open(Owner());
    d->SetCallingForm(this, true);
    // Text that is no number gives 0, so the sliders are set even for an empty cell.
    auto num = [this, r](int c) { return Q(WinParts::Cell(grid_TT, r, c)).toInt(); };
    d->panel_1->setText("SCHEDULE - LINE ");
    d->lb_SchedLine->setText(QString::number(r + 1));
    d->edit_Comm->setEnabled(false);
    d->edit_Comm->setText("External Schading:");
    d->tb_Hour->SetSelStart(num(0));
    d->tb_Hour->SetSelEnd(num(1));
    d->tb_Hour->SetPosition(num(0));
    // The sliders for days and weeks count from 0, the schedule from 1: days 1 to 7 become 0 to 6.
    // The hours are passed unchanged, and the two week buttons show the text of the cells, so they
    // keep counting from 1.
    d->tb_Day->SetSelStart(num(2) - 1);
    d->tb_Day->SetSelEnd(num(3) - 1);
    d->tb_Day->SetPosition(num(2) - 1);
    d->tb_Week->SetSelStart(num(4) - 1);
    d->tb_Week->SetSelEnd(num(5) - 1);
    d->tb_Week->SetPosition(num(4) - 1);
    d->btn_WeekStart->setText("Start: " + Q(WinParts::Cell(grid_TT, r, 4)));
    d->btn_WeekEnd->setText("End: " + Q(WinParts::Cell(grid_TT, r, 5)));
    d->lb_Unit1->setText("Shading factor Fe [-]");
    d->edit_Value1->setText(Q(WinParts::Cell(grid_TT, r, 6)));
    // The dialog's second value is made visible because a shading line has two, Fe and Re.
    d->lb_Unit2->setVisible(true);
    d->edit_Value2->setVisible(true);
    d->lb_Unit2->setText(QString::fromUtf8("Resistance Re [m²K/W]"));
    d->edit_Value2->setText(Q(WinParts::Cell(grid_TT, r, 7)));
    d->lb_AnzSched->setText("1");
    d->show();
    SelectedScheduleLine = -1;
}

// Brings one of the two year charts to the chosen course and position. With an action in checked,
// a menu entry was chosen, and ticks and scroll bar are set first. With nullptr only the scroll
// bar moved, and the course is read from the ticks. The rest is the same for both: the hours in
// view, the number of the period and the title.
void TFormVarBTtrans::ScheduleViewChanged(QChartView *chart, QScrollBar *bar, QAction *checked) {
    const bool ext = chart == chartExtFe;
    QAction *daily = ext ? DailyExt : Daily, *weekly = ext ? WeeklyExt : Weekly,
            *monthly = ext ? MonthlyExt : Monthly, *yearly = ext ? YearlyExt : Yearly;
    if (checked) {
        // All four ticks are set, because the click has already toggled the chosen entry: a second
        // click on the current course would otherwise leave none ticked. This comes before the
        // scroll bar is changed, since that can call this method again through valueChanged, and
        // the call has to find the new course.
        for (QAction *a : {daily, weekly, monthly, yearly})
            a->setChecked(a == checked);
        bar->setVisible(checked != yearly);
        // In each view the maximum plus the page makes 8760, the hours of the year: 8736 + 24,
        // 8592 + 168 and 8030 + 730. So the last position still shows a whole period. Lowering the
        // maximum moves a position beyond it back to the new end.
        auto setBar = [bar](int large, int small, int max) {
            bar->setPageStep(large);
            bar->setSingleStep(small);
            bar->setMaximum(max);
        };
        if (checked == daily)
            setBar(24, 1, 8736);
        else if (checked == weekly)
            setBar(168, 24, 8592);
        else if (checked == monthly)
            setBar(730, 168, 8030);
        else
            bar->setValue(0);
    }
    // Read only now, after the new limits may have moved it. The yearly course starts at 0.
    const int p = bar->value();
    // The hours shown: a day, a month as a twelfth of the year (8760 / 12 = 730), the whole year,
    // or a week when none of these is ticked.
    const int s = daily->isChecked()     ? 24
                  : monthly->isChecked() ? 730
                  : yearly->isChecked()  ? 8760
                                         : 168;
    auto *x = qobject_cast<QValueAxis *>(chart->chart()->axes(Qt::Horizontal).value(0));
    if (x)
        x->setRange(p, p + s);
    const auto tops = chart->chart()->axes(Qt::Horizontal);
    for (QAbstractAxis *axis : tops)
        if (auto *top = qobject_cast<QValueAxis *>(axis); top && top->alignment() == Qt::AlignTop) {
            // Whole-number division gives the period in which the view starts. For a week with p =
            // 400, 400 / 168 = 2 makes first 3, and 568 / 168 = 3 makes last 4, hence two ticks.
            // Between two periods the number is still that of the one at the left edge.
            const int first = p / s + 1, last = (p + s) / s + 1;
            top->setRange(first, last);
            top->setTickCount(last - first + 1);
        }
    // The yearly course needs no word, as its title below carries no number. For the others the
    // number is the same p / s + 1 as on the top axis: p = 8030 in the monthly course gives 8030 /
    // 730 + 1 = 12.
    const char *word = daily->isChecked() ? "day: " : monthly->isChecked() ? "month: " : "week: ";
    chart->chart()->setTitle(ScheduleTitle(
        yearly->isChecked()
            ? QString::fromUtf8(
                  "<<  Fe [-]                       year                       Re [m²K/W]  >>")
            : QString::fromUtf8("<<  Fe [-]                       ") + word +
                  QString::number(p / s + 1) +
                  QString::fromUtf8("                       Re [m²K/W]  >>")));
}

// Draws the hourly Fe and Re of a record as steps: each hour has two points, one at its start and
// one at its end. It sets the data and the scale for Re only; which hours are in view stays with
// ScheduleViewChanged.
void TFormVarBTtrans::FillYearChart(QChartView *chart, const S_Var_BT_trans &rec) {
    QList<QPointF> fe, re;
    fe.reserve(2 * HoursPerYear);
    re.reserve(2 * HoursPerYear);
    // The lowest top for the axis of Re, as in YearChart, so a course of zeros still gets a usable
    // scale.
    Real maximum = Real(0.11);
    // A record without hourly inputs (refused at its last recalculation) draws zeros.
    const auto hour = [](const std::vector<Real> &v, int h) {
        // The test is made for each hour, so a list that is too short is drawn as far as it goes
        // and continues with zeros.
        return static_cast<size_t>(h) < v.size() ? v[static_cast<size_t>(h)] : Real(0);
    };
    for (int h = 0; h < HoursPerYear; ++h) {
        const double f = static_cast<double>(hour(rec.Fe_h, h));
        const Real rv = hour(rec.Re_h, h);
        // A value of 0.3 in hour 5 gives the points (5, 0.3) and (6, 0.3). The next hour starts at
        // 6 again, so a change of value is drawn as a vertical line and not as a slope across the
        // hour.
        fe.append({double(h), f});
        fe.append({double(h + 1), f});
        re.append({double(h), double(rv)});
        re.append({double(h + 1), double(rv)});
        // A tenth of headroom is added when a value exceeds the top so far: 0.2 raises it to 0.22.
        // A later 0.21 fits below that and changes nothing, so the top never lies under a value
        // that was read.
        if (rv > maximum)
            maximum = Real(1.1) * rv;
    }
    const auto series = chart->chart()->series();
    // The indices follow the order in which YearChart adds the series. replace exchanges all
    // points in one step, which spares the chart an update for each of the thousands of points.
    static_cast<QLineSeries *>(series[0])->replace(fe);
    static_cast<QLineSeries *>(series[1])->replace(re);
    // The second vertical axis is the right one, for Re. That for Fe keeps its fixed range.
    if (auto *y2 = qobject_cast<QValueAxis *>(chart->chart()->axes(Qt::Vertical).value(1)))
        y2->setRange(0, static_cast<double>(maximum));
}
