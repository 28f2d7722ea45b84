// The carpet page of the zone window: the picture of one hourly quantity over the year, its
// colour scale and limits, and the daily course of a chosen day.
#include <QAction>
#include <QActionGroup>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <filesystem>
#include <functional>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ExtDataHeader.h"
#include "core/platform/UiPort.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneCarpet.h"
#include "core/zone/ZoneCarpet3D.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"
#include "core/zone/ZoneHourlyTable.h"
#include "gui/ChartViews.h"
#include "gui/EditorWidgets.h"
#include "gui/FormLook.h"
#include "gui/zone/ZoneCarpet3D.h"
#include "gui/zone/ZoneCarpetImage.h"
#include "gui/zone/ZoneForm.h"
#include "gui/zoneloads/ZoneLoadEditor.h"

namespace {
// Packs the channels with red in the low byte and blue in the high one, so pure red (255, 0, 0)
// becomes 255 and pure blue 16711680. ShapeColour stores this number and its readers hand it to
// kvgui::SettingColour, so both sides must keep the same byte order.
int Packed(const QColor &c) { return c.blue() * 65536 + c.green() * 256 + c.red(); }
// Cuts towards zero rather than rounding, so 2.9 gives 2 and -2.9 gives -2. The pixel positions
// below rely on this cut: two cells that share a computed edge get the same pixel for it.
int Trunc(double v) { return static_cast<int>(v); }

// The range is set before the value because a fresh scroll bar runs from 0 to 99 and would clamp a
// start such as 328. Callers connect their handlers after this returns, so the start value
// triggers no repaint.
QScrollBar *Bar(QWidget *parent, const char *name, int lo, int hi, int at) {
    auto *b = new QScrollBar(Qt::Horizontal, parent);
    b->setObjectName(name);
    b->setRange(lo, hi);
    b->setValue(at);
    return b;
}

// Keys typed on a control, handed to a handler that says whether it took them.
class KeyHook : public QObject {
public:
    // The hook is a child of the object passed as parent and dies with it. Installing it as an
    // event filter alone transfers no ownership.
    KeyHook(QObject *parent, std::function<bool(const QString &)> handler)
        : QObject(parent), handler_(std::move(handler)) {}
    // Returning true swallows the key, so the control does not also act on it. The type test must
    // come first, since the cast to QKeyEvent is valid for key events alone.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress && handler_(static_cast<QKeyEvent *>(event)->text()))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(const QString &)> handler_;
};

// The daily course on black with lime title and silver labels, or on white with dark grey.
void CourseLook(QChart *chart, bool white) {
    // Colours the axes the chart has at the moment of the call. Axes added later keep their
    // default look, which is why ScrollBarCPChange calls this again after it has built new ones.
    const QColor back = white ? Qt::white : Qt::black;
    const QColor ink = white ? kvgui::SettingColour(8421504) : kvgui::SettingColour(12632256);
    chart->setBackgroundBrush(back);
    chart->setTitleBrush(white ? kvgui::SettingColour(6316128) : kvgui::SettingColour(65280));
    chart->legend()->setLabelColor(ink);
    chart->legend()->setBrush(back);
    for (QAbstractAxis *a : chart->axes()) {
        a->setLabelsColor(ink);
        a->setTitleBrush(ink);
    }
}

// Changing the palette shows on a plain widget only if it fills its own background, so Panel1 has
// autoFillBackground switched on.
void CarpetPanelColour(QWidget *panel, bool white) {
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, white ? Qt::white : Qt::black);
    panel->setPalette(p);
}

// The arrows and the reset of the 3D chart's value axis, one step a tenth of its range.
QWidget *Axis3DStrip(QWidget *parent, TCarpet3DChart *chart) {
    // The upper pair of buttons moves the maximum of the value axis, the lower pair its minimum,
    // and the middle one gives the range back to the chart. The connections use the chart as
    // context object, so they end when it is destroyed.
    auto *strip = new QWidget(parent);
    auto *l = new QVBoxLayout(strip);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    auto button = [strip, l](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, strip);
        b->setObjectName(name);
        b->setFixedSize(16, 16);
        l->addWidget(b);
        return b;
    };
    // Worked out anew at each click, so the step follows the current range: from 0 to 10 a click
    // moves by 1, and after the maximum has gone up to 11 the next one moves by 1.1.
    auto step = [chart] { return (chart->LeftMax() - chart->LeftMin()) / 10; };
    QObject::connect(button("UpDown3D1Up", "^"), &QPushButton::clicked, chart, [chart, step] {
        chart->SetLeftRange(chart->LeftMin(), chart->LeftMax() + step());
    });
    QObject::connect(button("UpDown3D1Down", "v"), &QPushButton::clicked, chart, [chart, step] {
        // For a range above zero a tenth always fits, so 0 to 10 shrinks to 0 to 9. An empty or
        // inverted range cannot shrink further and goes back to automatic.
        const double s = step();
        if (chart->LeftMin() + s >= chart->LeftMax())
            chart->SetLeftAutomatic();
        else
            chart->SetLeftRange(chart->LeftMin(), chart->LeftMax() - s);
    });
    l->addStretch(1);
    QObject::connect(button("UpDown3D", "o"), &QPushButton::clicked, chart,
                     [chart] { chart->SetLeftAutomatic(); });
    l->addStretch(1);
    QObject::connect(button("UpDown3D2Up", "^"), &QPushButton::clicked, chart, [chart, step] {
        // Raises the minimum only while it stays below the maximum. An empty range is left as it
        // is, so this button cannot push one limit past the other.
        const double s = step();
        if (chart->LeftMin() + s < chart->LeftMax())
            chart->SetLeftRange(chart->LeftMin() + s, chart->LeftMax());
    });
    QObject::connect(button("UpDown3D2Down", "v"), &QPushButton::clicked, chart, [chart, step] {
        chart->SetLeftRange(chart->LeftMin() - step(), chart->LeftMax());
    });
    return strip;
}

// The property holds the colour as data and the style sheet merely shows it. ShowCarpetPlot and
// ScrollBarCPChange read the property, so a colour must be changed through this function to keep
// the two in step.
void ShapeColour(QPushButton *shape, const QColor &c) {
    shape->setProperty("colour", Packed(c));
    shape->setStyleSheet("background: " + c.name() + "; border: 1px solid " + c.name() + ";");
}

// The 3D view's panel: the chart with its axis arrows, the rotation and elevation bars and its
// menu.
QWidget *BuildCarpet3DPanel(QWidget *carpet, QWidget *owner) {
    // Starts hidden and is shown by btnRepaintsClick when chk_3DView is ticked. The objects are
    // found again by their names, so renaming one here breaks the lookups elsewhere.
    auto *panel = new QWidget(carpet);
    panel->setObjectName("panel3D");
    panel->hide();
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    auto *chart = new TCarpet3DChart(panel);
    chart->setMinimumSize(660, 320);
    chart->setContextMenuPolicy(Qt::CustomContextMenu);
    QScrollBar *rotation = Bar(panel, "ScrollBar3D1", 270, 360, 328);
    auto *elevation = new QScrollBar(Qt::Vertical, panel);
    elevation->setObjectName("ScrollBar3D2");
    elevation->setRange(270, 360);
    elevation->setValue(350);
    grid->addWidget(Axis3DStrip(panel, chart), 0, 0);
    grid->addWidget(chart, 0, 1);
    grid->addWidget(elevation, 0, 2);
    grid->addWidget(rotation, 1, 1);
    // The bars already hold 328 and 350 when they are connected, so the chart gets no signal for
    // these start positions. It first hears from a bar when that bar moves.
    QObject::connect(rotation, &QScrollBar::valueChanged, chart, &TCarpet3DChart::SetRotation);
    QObject::connect(elevation, &QScrollBar::valueChanged, chart, &TCarpet3DChart::SetElevation);
    // A drag on the chart moves the bars, and their valueChanged signals turn the chart, so bars
    // and view cannot drift apart. x = 100 gives a rotation of 290 and y = 100 an elevation of
    // 320; anything outside 270 to 360 is clamped by the bars.
    QObject::connect(chart, &TCarpet3DChart::ShiftMoved, chart,
                     [rotation, elevation](int x, int y) {
                         rotation->setValue(Trunc(x * 0.2 + 270));
                         elevation->setValue(Trunc(y * 0.5 + 270));
                     });

    auto *menu = new QMenu(owner);
    menu->setObjectName("Popup_3D");
    menu->addSection("3D Plot");
    QAction *background = menu->addAction("Switch background");
    background->setObjectName("mi_SwitchBG_3DPlot");
    QObject::connect(background, &QAction::triggered, chart,
                     [chart] { chart->SetWhite(!chart->White()); });
    const std::pair<const char *, int> zooms[] = {
        {"MenItem3D_Z1", 63}, {"MenItem3D_Z2", 55}, {"MenItem3D_Z3", 45}};
    // One zoom step is chosen at a time; choosing the chosen one again keeps it.
    auto *zoomGroup = new QActionGroup(menu);
    zoomGroup->setExclusive(true);
    // The first step is ticked without calling SetZoom, because setChecked does not emit
    // triggered. The zoom value is copied into each handler, so it does not depend on the array
    // after this function returns.
    for (int i = 0; i < 3; ++i) {
        QAction *a = menu->addAction(QString("Zoom %1").arg(i + 1));
        a->setObjectName(zooms[i].first);
        a->setCheckable(true);
        a->setChecked(i == 0);
        zoomGroup->addAction(a);
        const int zoom = zooms[i].second;
        QObject::connect(a, &QAction::triggered, chart, [chart, zoom] { chart->SetZoom(zoom); });
    }
    QAction *ortho = menu->addAction("Orthogonal");
    ortho->setObjectName("MenItem3D_Ort");
    ortho->setCheckable(true);
    QObject::connect(ortho, &QAction::toggled, chart, &TCarpet3DChart::SetOrthogonal);
    QAction *copy = menu->addAction("Copy chart to clipboard");
    copy->setObjectName("MenItem3D_Copy");
    QObject::connect(copy, &QAction::triggered, chart, [chart] { kvgui::CopyChartPicture(chart); });
    // The signal gives the point in the chart's own coordinates while popup expects screen
    // coordinates, hence the mapping.
    QObject::connect(chart, &QWidget::customContextMenuRequested, menu,
                     [chart, menu](const QPoint &p) { menu->popup(chart->mapToGlobal(p)); });

    // 'b' switches the background, space returns the value axis to its automatic range.
    for (QScrollBar *bar : {rotation, elevation})
        bar->installEventFilter(new KeyHook(bar, [background, chart](const QString &key) {
            // Goes through the menu action, so key and menu share one path. The comparison is
            // case-sensitive: a capital B is passed on to the bar like other keys.
            if (key == "b") {
                background->trigger();
                return true;
            }
            if (key == " ") {
                chart->SetLeftAutomatic();
                return true;
            }
            return false;
        }));
    return panel;
}
} // namespace

// Draws from its arguments alone and touches no widget, so the same carpet and paint settings give
// the same picture. All coordinates below are fixed pixels in a 660 x 150 image: the plot on top,
// the legend from row 120 down.
QImage PaintCarpetImage(const Carpet &carpet, const CarpetPaint &paint) {
    const bool white = paint.White, grid = paint.Grid;
    const CarpetColours &colours = paint.Colours;
    const int quantity = paint.Quantity;
    const QColor back = white ? Qt::white : Qt::black;
    const QColor ink = white ? kvgui::SettingColour(8421504) : kvgui::SettingColour(12632256);
    QImage image(660, 150, QImage::Format_RGB32);
    QPainter g(&image);
    g.fillRect(0, 0, 660, 150, back);
    g.setFont(QFont("Arial", 8));
    g.setPen(ink);
    g.drawText(QRect(2, 2, 16, 12), Qt::AlignLeft | Qt::AlignTop, "24");
    g.drawText(QRect(2, 95, 16, 12), Qt::AlignLeft | Qt::AlignTop, "0");
    g.drawRect(19, 4, 656 - 19, 101 - 4);
    // The plot is 635 pixels wide for 365 days and 95 high for 24 hours, about 1.74 by 3.96 pixels
    // a cell. Whole-pixel cells therefore vary in size: day 0 covers columns 20 to 21 and day 1
    // columns 21 to 23.
    const double dayWidth = 635.0 / 365, rowHeight = 95.0 / 24;
    for (int day = 0; day < 365; ++day) {
        // The right edge of one day is the left edge of the next and the rectangle includes both,
        // so neighbours overlap by one column and the later day paints over it. This leaves no
        // gaps from the cut to whole pixels.
        const int x0 = Trunc(day * dayWidth) + 20, x1 = Trunc(day * dayWidth + dayWidth) + 20;
        for (int i = 0; i < 24; ++i) {
            const CarpetCell &cell =
                carpet.Cells[static_cast<std::size_t>(day)][static_cast<std::size_t>(i)];
            // A negative colour marks a cell without a value. It is skipped and the background
            // shows through.
            if (cell.Colour < 0)
                continue;
            // Turns the hours upside down, so the day runs from bottom to top. Index 0 gives c =
            // 24 and rows 97 to 100, index 23 gives c = 1 and rows 5 to 9.
            const int c = 24 - i;
            const double ytop = 5 + c * rowHeight;
            const int y0 = Trunc(ytop - 3), y1 = Trunc(ytop + rowHeight - 3);
            g.fillRect(QRect(QPoint(x0, y0), QPoint(x1, y1)), kvgui::SettingColour(cell.Colour));
        }
    }
    g.setPen(kvgui::SettingColour(8421504));
    // The line is measured from the top and its text from the bottom. For c = 18 the line lies at
    // row 76 but the text "18" at row 23, beside the line at row 28 that c = 6 draws. It works
    // because the three hours lie symmetrically about noon.
    for (int c : {18, 12, 6}) {
        const int y = Trunc(5 + c * rowHeight);
        g.drawLine(16, y, 20, y);
        g.drawText(QRect(2, Trunc(100 - (5 + c * rowHeight)), 16, 12), Qt::AlignLeft | Qt::AlignTop,
                   QString::number(c));
        if (grid)
            g.drawLine(20, y, 655, y);
    }
    // Counted from 0 in a year of 365 days, so January ends at 30 and December at 364. The tick
    // for January falls on column 72, and its number starts 30 pixels to the left to stand under
    // its own month.
    static const int MonthLastDay[] = {30, 58, 89, 119, 150, 180, 211, 242, 272, 303, 333, 364};
    for (int m = 0; m < 12; ++m) {
        const int x = Trunc(MonthLastDay[m] * dayWidth) + 20;
        g.drawLine(x, 100, x, 104);
        g.drawText(QRect(x - 30, 102, 28, 12), Qt::AlignLeft | Qt::AlignTop,
                   QString::number(m + 1));
        if (grid)
            g.drawLine(x, 5, x, 100);
    }
    // The painter must be ended before the image is returned on this early path too.
    // ShowCarpetPlot asks for no legend while the 3D view is on.
    if (!paint.Legend) {
        g.end();
        return image;
    }
    // The legend of the scale.
    std::string unit, label;
    CarpetLegendTexts(quantity, unit, label);
    // Quantities above 6 have no fixed wording, so the label and unit come from the caller, which
    // takes them from the quantity combo and the external column.
    if (quantity > 6) {
        label = paint.Label.toStdString();
        unit = " " + paint.Unit.toStdString();
    }
    g.setPen(kvgui::SettingColour(8421504));
    g.drawRect(117, 120, 134 - 117, 133 - 120);
    g.drawRect(137, 120, 537 - 137, 133 - 120);
    g.drawRect(540, 120, 557 - 540, 133 - 120);
    const QString u = QString::fromStdString(unit);
    g.drawText(QRect(562, 121, 98, 14), Qt::AlignLeft | Qt::AlignTop, "> " + paint.MaxText + u);
    g.drawText(QRect(0, 121, 112, 14), Qt::AlignRight | Qt::AlignTop, paint.MinText + u + " <");
    g.drawText(QRect(130, 136, 400, 14), Qt::AlignHCenter | Qt::AlignTop,
               QString::fromStdString(label));
    // The 1015 colour steps share 398 pixel columns, 138 to 535. Each step fills a column one
    // pixel wide, so two or three steps fall on the same column and the last of them stays
    // visible.
    for (int L = 0; L <= 1014; ++L) {
        const int x0 = Trunc(L / 2.55 + 138), x1 = Trunc(L / 2.55 + 139);
        g.fillRect(QRect(QPoint(x0, 121), QPoint(x1 - 1, 132)),
                   kvgui::SettingColour(CarpetLegendColour(L, colours)));
    }
    // The boxes at either end show the colours for values outside the limits, matching the "<" and
    // ">" texts beside them.
    g.fillRect(QRect(QPoint(118, 121), QPoint(133, 132)), kvgui::SettingColour(colours.Lower));
    g.fillRect(QRect(QPoint(541, 121), QPoint(556, 132)), kvgui::SettingColour(colours.Upper));
    g.end();
    return image;
}

void TForm_Zone::BuildCarpetPage(QWidget *page) {
    // The carpet, its 3D view and the daily course are taller together than the window; the
    // page scrolls rather than squeezing them over each other.
    QWidget *carpet = kvgui::ScrolledPage(page, "scroll_TabCP");
    auto *cl = new QVBoxLayout(carpet);
    cl->setContentsMargins(2, 2, 2, 2);
    cl->addLayout(BuildCarpetChoice(carpet));
    cl->addWidget(BuildCarpetPicture(carpet));
    cl->addWidget(BuildCarpet3DPanel(carpet, this), 1);
    BuildDailyCourse(carpet, cl);
    cl->addLayout(BuildCarpetColours(carpet));
    cl->addStretch(1);
    // Connected last, when the controls that btnRepaintsClick looks up by name have been built.
    // The combo itself must exist before this page is built.
    QComboBox *combo = W<QComboBox>("comboCP");
    connect(combo, &QComboBox::currentIndexChanged, this,
            [this, combo] { btnRepaintsClick(combo); });
}

// The quantity, the colour scheme and the switch to the 3D view above the carpet.
QHBoxLayout *TForm_Zone::BuildCarpetChoice(QWidget *carpet) {
    auto *top = new QHBoxLayout;
    QComboBox *combo = W<QComboBox>("comboCP");
    top->addWidget(combo, 1);
    auto *rb1 = new QRadioButton("Gray-Level ", carpet);
    rb1->setObjectName("rbCol1");
    auto *rb2 = new QRadioButton("Uni-Color ", carpet);
    rb2->setObjectName("rbCol2");
    auto *rb3 = new QRadioButton("Rainbow ", carpet);
    rb3->setObjectName("rbCol3");
    // Ticked before the handlers are connected, so building the page starts no repaint.
    rb3->setChecked(true);
    for (QRadioButton *rb : {rb1, rb2, rb3}) {
        top->addWidget(rb);
        // Changing the scheme emits toggled twice, once for the button going off and once for the
        // one going on. Acting on the second alone gives one repaint per choice.
        connect(rb, &QRadioButton::toggled, this, [this, rb](bool on) {
            if (on)
                btnRepaintsClick(rb);
        });
    }
    auto *view3D = new QCheckBox("3D-View ", carpet);
    view3D->setObjectName("chk_3DView");
    top->addWidget(view3D);
    connect(view3D, &QCheckBox::toggled, this, [this, view3D] { btnRepaintsClick(view3D); });
    return top;
}

// The panel round the picture takes the carpet's background. Its popup switches what the
// picture shows.
QWidget *TForm_Zone::BuildCarpetPicture(QWidget *carpet) {
    auto *panel1 = new QFrame(carpet);
    panel1->setObjectName("Panel1");
    panel1->setAutoFillBackground(true);
    CarpetPanelColour(panel1, false);
    auto *panelLayout = new QHBoxLayout(panel1);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    auto *img = new QLabel(panel1);
    img->setObjectName("imgPlott");
    img->setFixedSize(660, 150);
    img->setContextMenuPolicy(Qt::CustomContextMenu);
    // The day marker is a child of the picture label, so its position is in picture pixels and
    // column 21 stands for day 0. ScrollBarCPChange moves it along with the chosen day.
    auto *shape = new QFrame(img);
    shape->setObjectName("ShapeCP");
    shape->setGeometry(21, 3, 1, 119);
    shape->setStyleSheet("background: lime;");
    shape->hide();
    auto *menu = new QMenu(this);
    menu->setObjectName("CarpetPopup");
    menu->addSection("Carpet Plot");
    const std::pair<const char *, const char *> items[] = {
        {"MenuItemCarp5", "Display values during operating hours only"},
        {"MenuItemCarp4", "Switch background"},
        {"MenuItemCarp1", "Grid"},
        {"MenuItemCarp3", "Daily course"},
        {"MenuItemCarp2", "Copy plot to clipboard"}};
    for (const auto &[name, text] : items) {
        QAction *a = menu->addAction(text);
        a->setObjectName(name);
        // Copying is a plain command without a tick. The other entries are switches whose checked
        // state is read back when the carpet or the course is drawn, so their handlers need not
        // pass it on.
        if (std::string(name) == "MenuItemCarp2") {
            connect(a, &QAction::triggered, this,
                    [img] { QGuiApplication::clipboard()->setPixmap(img->pixmap()); });
        } else {
            a->setCheckable(true);
            connect(a, &QAction::triggered, this, [this, a] { btnRepaintsClick(a); });
        }
    }
    connect(img, &QWidget::customContextMenuRequested, this,
            [img, menu](const QPoint &p) { menu->popup(img->mapToGlobal(p)); });
    panelLayout->addWidget(img);
    panelLayout->addStretch(1);
    return panel1;
}

// The daily course under the carpet. A slider chooses the day.
void TForm_Zone::BuildDailyCourse(QWidget *carpet, QVBoxLayout *cl) {
    auto *course = new QChartView(new QChart, carpet);
    course->setObjectName("ChartCP");
    // As wide as the carpet, so that its margins put it under the chosen day.
    course->setFixedSize(660, 200);
    course->chart()->setBackgroundRoundness(0);
    course->chart()->setTitleFont(QFont("Arial", 8));
    course->chart()->legend()->setFont(QFont("Arial", 7));
    course->chart()->legend()->setAlignment(Qt::AlignBottom);
    course->chart()->layout()->setContentsMargins(0, 0, 0, 0);
    CourseLook(course->chart(), false);
    course->hide();
    cl->addWidget(course);
    // The bar covers the whole year even for a shorter run; ScrollBarCPChange clamps its position
    // to the days that have results. A page step moves one week.
    QScrollBar *day = Bar(carpet, "ScrollBarCP", 0, 365, 0);
    day->setPageStep(7);
    day->installEventFilter(this);
    day->hide();
    connect(day, &QScrollBar::valueChanged, this, &TForm_Zone::ScrollBarCPChange);
    cl->addWidget(day);
}

// The colour scales' channels, limits and end colours under the carpet.
QGridLayout *TForm_Zone::BuildCarpetColours(QWidget *carpet) {
    auto *settings = new QGridLayout;
    const char *channels[] = {"R", "G", "B"};
    const int starts[] = {0, 255, 0};
    for (int i = 0; i < 3; ++i) {
        const QByteArray bar = QByteArray("ScrollBar_") + channels[i];
        QScrollBar *b = Bar(carpet, bar.constData(), 0, 255, starts[i]);
        // The channels matter for the single-colour scheme only, and the page starts with the
        // rainbow one. btnRepaintsClick enables them once rbCol2 is chosen.
        b->setEnabled(false);
        auto *label = new QLabel(QString(channels[i]) + " : " + QString::number(starts[i]), carpet);
        label->setObjectName(QString("lb") + channels[i]);
        settings->addWidget(label, i, 0);
        settings->addWidget(b, i, 1);
        connect(b, &QScrollBar::valueChanged, this, [this, b] { btnRepaintsClick(b); });
    }
    // The text fields hold the limits the drawing reads. A bar writes its value into its field,
    // but typing does not move the bar, so a field can hold fractions or values beyond the bar's
    // range.
    auto *editMin = new QLineEdit("19", carpet);
    editMin->setObjectName("edit_min");
    auto *editMax = new QLineEdit("26", carpet);
    editMax->setObjectName("edit_max");
    QScrollBar *barMin = Bar(carpet, "ScrollBar_Min", -20, 50, 19);
    QScrollBar *barMax = Bar(carpet, "ScrollBar_Max", 0, 60, 26);
    settings->addWidget(new QLabel("min", carpet), 0, 2);
    settings->addWidget(editMin, 0, 3);
    settings->addWidget(barMin, 0, 4);
    settings->addWidget(new QLabel("max", carpet), 1, 2);
    settings->addWidget(editMax, 1, 3);
    settings->addWidget(barMax, 1, 4);
    for (QLineEdit *e : {editMin, editMax}) {
        e->setMaximumWidth(60);
        // Digits, '.' and '-' only.
        e->setProperty("keyFilter", static_cast<int>(KeyFilter::Signed));
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this, e] { btnRepaintsClick(e); });
    }
    for (QScrollBar *b : {barMin, barMax})
        connect(b, &QScrollBar::valueChanged, this, [this, b] { btnRepaintsClick(b); });
    for (int i = 0; i < 2; ++i) {
        auto *s = new QPushButton(carpet);
        s->setObjectName(i == 0 ? "shape_Col1" : "shape_Col2");
        s->setToolTip(i == 0 ? " Lower color " : " Upper color ");
        s->setFixedSize(20, 14);
        ShapeColour(s, i == 0 ? Qt::black : Qt::red);
        connect(s, &QPushButton::clicked, this, [this, s] {
            const QColor c =
                QColorDialog::getColor(kvgui::SettingColour(s->property("colour").toInt()), this);
            // Cancelling the dialog returns an invalid colour, and the old one then stays.
            if (!c.isValid())
                return;
            ShapeColour(s, c);
            ShowCarpetPlot();
        });
        settings->addWidget(s, i, 5);
    }
    return settings;
}

void TForm_Zone::btnRepaintsClick(QObject *sender) {
    // Setting bars, fields and the combo below emits signals that lead straight back here. The
    // flag turns those nested calls away, so one user action runs the handler once.
    if (loading_)
        return;
    loading_ = true;
    auto *combo = W<QComboBox>("comboCP");
    QAction *course = findChild<QAction *>("MenuItemCarp3");
    const QString name = sender ? sender->objectName() : QString();
    if (name == "comboCP") {
        int item = combo->currentIndex();
        // Entry 7 is passed over when entries follow it, since the external columns start at 8.
        // The local item is changed by hand because the signal from setCurrentIndex is turned away
        // by loading_.
        if (item == 7 && combo->count() > 8) {
            item = 8;
            combo->setCurrentIndex(8);
        }
        // The daily course reads the table columns of quantities 0 to 6. For others, and for an
        // empty choice of -1, it is unticked and its three widgets are hidden. Unticking by code
        // emits no triggered signal.
        const bool fixed = item >= 0 && item <= 6;
        course->setEnabled(fixed);
        if (!fixed) {
            course->setChecked(false);
            for (const char *n : {"ChartCP", "ShapeCP", "ScrollBarCP"})
                W<QWidget>(n)->hide();
        }
        auto *barMin = W<QScrollBar>("ScrollBar_Min");
        auto *barMax = W<QScrollBar>("ScrollBar_Max");
        // Ranges go before values so that the new value is not clamped to the old range. The
        // fields are then filled from the bars, so they show what the bars accepted.
        auto limits = [&](int lo, int hi, int at, int lo2, int hi2, int at2, int step) {
            barMin->setRange(lo, hi);
            barMin->setValue(at);
            barMax->setRange(lo2, hi2);
            barMax->setValue(at2);
            barMin->setSingleStep(step);
            barMax->setSingleStep(step);
            W<QLineEdit>("edit_min")->setText(QString::number(barMin->value()));
            W<QLineEdit>("edit_max")->setText(QString::number(barMax->value()));
        };
        // A label that holds no number converts to 0, which gives the bars of quantities 5 and 6
        // the empty range 0 to 0. Fractions are cut off because scroll bars work in whole numbers.
        const int qh = W<QLabel>("Q_hmax")->text().toDouble();
        const int qc = W<QLabel>("Q_cmax")->text().toDouble();
        switch (item) {
        case 0:
        case 2:
            limits(-20, 50, 19, 0, 60, 26, 1);
            break;
        case 1:
            limits(-20, 50, -20, 0, 60, 30, 1);
            break;
        case 3:
            limits(-3, 3, -3, -3, 3, 3, 1);
            break;
        case 4:
            limits(0, 100, 0, 0, 100, 100, 1);
            break;
        case 5:
        case 6: {
            // The upper limit starts at the peak of the chosen quantity. The minimum bar keeps its
            // position where the new range allows, but the field is set to "0.0" afterwards and
            // the field is what counts: with the bar left at 19 the scale still starts at 0.
            const int peak = item == 5 ? qh : qc;
            limits(0, peak, barMin->value(), 0, peak, peak, 500);
            W<QLineEdit>("edit_min")->setText("0.0");
            break;
        }
        default:
            break;
        }
        // Set after the limits are in place. ShowCarpetPlot and ScrollBarCPChange read this member
        // rather than the combo, so it must follow the corrected item.
        carpetQuantity_ = item;
    }
    for (const char *c : {"R", "G", "B"})
        W<QLabel>((std::string("lb") + c).c_str())
            ->setText(
                QString(c) + " : " +
                QString::number(W<QScrollBar>((std::string("ScrollBar_") + c).c_str())->value()));
    const bool single = W<QRadioButton>("rbCol2")->isChecked();
    for (const char *c : {"ScrollBar_R", "ScrollBar_G", "ScrollBar_B"})
        W<QWidget>(c)->setEnabled(single);
    if (name == "ScrollBar_Min")
        W<QLineEdit>("edit_min")->setText(QString::number(W<QScrollBar>("ScrollBar_Min")->value()));
    if (name == "ScrollBar_Max")
        W<QLineEdit>("edit_max")->setText(QString::number(W<QScrollBar>("ScrollBar_Max")->value()));
    if (name == "chk_3DView")
        W<QWidget>("panel3D")->setVisible(W<QCheckBox>("chk_3DView")->isChecked());
    if (name == "MenuItemCarp4") {
        const bool white = findChild<QAction *>("MenuItemCarp4")->isChecked();
        CourseLook(W<QChartView>("ChartCP")->chart(), white);
        CarpetPanelColour(W<QWidget>("Panel1"), white);
    }
    // Opening the course jumps to the first simulated day: hour 1 gives day 0 and hour 25 gives
    // day 1. Without results the bar keeps its position.
    if (name == "MenuItemCarp3") {
        const bool shown = course->isChecked();
        for (const char *n : {"ChartCP", "ShapeCP", "ScrollBarCP"})
            W<QWidget>(n)->setVisible(shown);
        if (shown && results_ && results_->DataRows() > 0) {
            const double hour = static_cast<double>(results_->SimulationHour(0));
            W<QScrollBar>("ScrollBarCP")->setValue(Trunc(Trunc(hour - 1) / 24));
        }
    }
    // Released before the drawing, which sets and restores the flag itself.
    loading_ = false;
    ShowCarpetPlot();
    // Drawn explicitly because setValue emits nothing when the bar already stands on that day,
    // which would leave the course empty or out of date.
    if (name == "MenuItemCarp3" && course->isChecked())
        ScrollBarCPChange(W<QScrollBar>("ScrollBarCP")->value());
}

void TForm_Zone::ShowCarpetPlot() {
    // The results come from the zone element in the tree, not from the working copy in work_, so
    // unsaved edits do not mix with the results of the last run. The choices of what to draw come
    // from the window.
    TData_Zone *zone = AsZone(NodeElement(Node()));
    TVariantData *variant = FindVariantData(Node());
    auto *img = W<QLabel>("imgPlott");
    if (!zone || !variant || !img)
        return;
    const int quantity = carpetQuantity_;
    // These two quantities need the comfort evaluation ticked. The picture drawn before stays in
    // place, as it does on the other early returns.
    if ((quantity == CarpetPmv || quantity == CarpetPpd) &&
        !W<QCheckBox>("chk_Comfort")->isChecked()) {
        kv::CurrentUi().MessageBox(
            "NOTE", "Invalid selection for carpet-plot! Thermal comfort not activated.",
            kv::MsgIcon::Information, kv::MsgButtons::Ok);
        return;
    }
    const S_Variant_Data &v = variant->VarData;
    if (!v.ResultsValid)
        return;
    // The previous state is saved because a caller may already have set the flag. Clearing it at
    // the end instead would let signals through while that caller is still filling the form.
    const bool keep = loading_;
    loading_ = true;
    const bool white = findChild<QAction *>("MenuItemCarp4")->isChecked();
    const bool grid = findChild<QAction *>("MenuItemCarp1")->isChecked();
    W<QWidget>("ShapeCP")->setStyleSheet(white ? "background: black;" : "background: lime;");

    // The limits last drawn with go in beside the two texts and come back as the new ones.
    // MaxChanged is cleared in the stored copy so that it speaks for this drawing alone. A changed
    // maximum is written back to its field while loading_ keeps the field from starting another
    // repaint.
    const CarpetLimits limits =
        CarpetLimitsOf(W<QLineEdit>("edit_min")->text().toStdString(),
                       W<QLineEdit>("edit_max")->text().toStdString(), carpetLimits_);
    carpetLimits_ = limits;
    carpetLimits_.MaxChanged = false;
    if (limits.MaxChanged)
        W<QLineEdit>("edit_max")->setText(QString::number(static_cast<double>(limits.Max)));
    CarpetColours colours;
    colours.Scale = W<QRadioButton>("rbCol1")->isChecked()   ? CarpetScale::Grey
                    : W<QRadioButton>("rbCol2")->isChecked() ? CarpetScale::Single
                                                             : CarpetScale::Rainbow;
    colours.R = W<QScrollBar>("ScrollBar_R")->value();
    colours.G = W<QScrollBar>("ScrollBar_G")->value();
    colours.B = W<QScrollBar>("ScrollBar_B")->value();
    colours.Lower = W<QPushButton>("shape_Col1")->property("colour").toInt();
    colours.Upper = W<QPushButton>("shape_Col2")->property("colour").toInt();

    const S_Data_Zone &d = zone->ZoneData;
    // The input below holds pointers, not copies. This vector, the zone's series and the external
    // column must therefore all stay alive until BuildCarpet has returned.
    std::vector<Real> te;
    for (const ClimateHour &h : v.Climate.Values())
        te.push_back(h.Te);
    CarpetInput in;
    in.Quantity = quantity;
    // Never below 1, even if the variant holds 0 steps per hour.
    in.StepsPerHour = std::max(1, v.StepsPerHour);
    in.StartHour = v.StartHour;
    in.EndHour = v.EndHour;
    in.HourCount = v.HourCounter;
    in.TeHourly = &te;
    const S_ZoneResultSeries &s = d.ResultSeries;
    in.resTz = &kv::ZoneRealSeries(s, kv::ZoneSeriesSlot::resTz);
    in.resTr = &kv::ZoneRealSeries(s, kv::ZoneSeriesSlot::resTr);
    in.resQhc = &kv::ZoneRealSeries(s, kv::ZoneSeriesSlot::resQhc);
    in.resPMV = &kv::ZoneRealSeries(s, kv::ZoneSeriesSlot::resPMV);
    in.ComfortOn = d.CHK_TC == 1;
    in.AValue = d.A_VALUE;
    in.OperatingHours = &d.UsageHours;
    in.OperatingHoursOnly = findChild<QAction *>("MenuItemCarp5")->isChecked();
    // Declared outside the condition because its unit is read further down for every quantity.
    // When no file is used it stays as constructed.
    CarpetExternalColumn externalColumn;
    const CarpetExternalColumn *external = &externalColumn;
    // Quantity 8 is the first external column, so 8 maps to column 0 and 10 to column 2. A variant
    // without an external file leaves in.External unset.
    if (quantity > 7 && !variant->NoExtFile && !variant->EXT_FILE.empty()) {
        externalColumn = CarpetExternal(std::filesystem::path(variant->EXT_FILE), quantity - 8);
        in.External = &external->Values;
    }
    const Carpet carpet = BuildCarpet(in, limits, colours);
    const bool view3D = W<QCheckBox>("chk_3DView")->isChecked();
    // The 3D chart is fed from the same carpet as the picture, so both show the same limits and
    // hours. The flat picture is still drawn under the 3D view, without its legend.
    if (view3D) {
        auto *chart = W<TCarpet3DChart>("chartCP3D");
        chart->SetSeries(CarpetSeries3D(carpet));
        chart->SetLeftTitle(QString::fromStdString(Carpet3DAxisTitle(
            quantity, W<QComboBox>("comboCP")->currentText().toStdString(), external->Unit)));
    }

    CarpetPaint paint;
    paint.White = white;
    paint.Grid = grid;
    paint.Colours = colours;
    paint.Quantity = quantity;
    paint.Label = quantity > 6 ? W<QComboBox>("comboCP")->currentText() : QString();
    paint.Unit = QString::fromStdString(external->Unit);
    paint.Legend = !view3D;
    // The legend names the limits drawn with, also while a field is being retyped.
    auto limitText = [this](const char *field, Real value) {
        // Text that parses is shown as typed, so "19.50" keeps its zero. While the field holds
        // just "-", the number in use is shown instead.
        const QString text = W<QLineEdit>(field)->text();
        return kv::ParseReal(text.toStdString()) ? text : QString::number(double(value));
    };
    paint.MinText = limitText("edit_min", limits.Min);
    paint.MaxText = limitText("edit_max", limits.Max);
    const QImage image = PaintCarpetImage(carpet, paint);
    img->setPixmap(QPixmap::fromImage(image));
    // Despite its name this counts days, not cells: a day counts once as soon as one of its hours
    // has a colour. A full year of values gives 365.
    img->setProperty(
        "cells", static_cast<int>(
                     std::count_if(carpet.Cells.begin(), carpet.Cells.end(), [](const auto &day) {
                         return std::any_of(day.begin(), day.end(),
                                            [](const CarpetCell &c) { return c.Colour >= 0; });
                     })));
    loading_ = keep;
}

CarpetExternalColumn TForm_Zone::CarpetExternal(const std::filesystem::path &file, int column) {
    std::string text;
    // An unreadable file gives an empty column instead of an error, so the carpet is still drawn.
    if (!kv::ReadExtDataText(file, text))
        return {};
    // The first hour where the file holds it now, as every reader of the file finds it.
    const int firstDataLine = kv::JudgeExtFile(text, file.filename().string()).FirstDataLine;
    std::vector<std::string> lines;
    // TakeLine cuts each line off the front of the view, which ends the loop. The lines are copied
    // into strings of their own, and the text itself stays unchanged.
    for (std::string_view rest = text; !rest.empty();)
        lines.emplace_back(kv::TakeLine(rest));
    return CarpetExternalColumnOf(lines, firstDataLine, column);
}

void TForm_Zone::ScrollBarCPChange(int position) {
    auto *view = W<QChartView>("ChartCP");
    if (!view || !results_ || results_->DataRows() == 0)
        return;
    // A field that does not parse counts as 0 here, unlike in ShowCarpetPlot, which falls back on
    // the limits last drawn with.
    const auto lo = kv::ParseReal(W<QLineEdit>("edit_min")->text().toStdString());
    const auto hi = kv::ParseReal(W<QLineEdit>("edit_max")->text().toStdString());
    const double mn = lo ? static_cast<double>(*lo) : 0, mx = hi ? static_cast<double>(*hi) : 0;
    const ZoneHourlyTable &t = *results_;
    const int n = t.StepsPerHour();
    // First and last day of the results, counted from 0. With one step per hour, a start at hour 1
    // and 8762 table rows, these are 0 and 364; the 2 taken off matches the offset used for the
    // title cell below.
    const int first = Trunc(static_cast<double>(t.SimulationHour(0)) / 24);
    const int last = Trunc(first + (t.Rows() - 2) / 24.0 - 1);
    // Results shorter than a day can put last before first. The inner max keeps the bounds in
    // order, which std::clamp requires, and the first day is then shown.
    position = std::clamp(position, first, std::max(first, last));
    int leftPercent = 0, rightPercent = 0;
    // The margins come as whole percentages of the view's width and shift the plot sideways with
    // the day. Top and bottom are kept, and when the call returns false the old margins stay.
    if (CarpetCourseMargins(position, leftPercent, rightPercent)) {
        const QMargins m = view->chart()->margins();
        view->chart()->setMargins(QMargins(leftPercent * view->width() / 100, m.top(),
                                           rightPercent * view->width() / 100, m.bottom()));
    }
    // Uses the same day width as PaintCarpetImage, so day 0 puts the marker at column 21 and day
    // 364 at column 654.
    W<QWidget>("ShapeCP")->move(Trunc(position * 635.0 / 365) + 21, 3);
    // Maps the quantity to its column in the hourly table. The order differs for the first two:
    // quantity 0 reads column 3 and quantity 1 column 2. Any other quantity gives -1, and its bars
    // stay empty.
    static const int Columns[] = {3, 2, 4, 5, 6, 7, 8};
    const int column = carpetQuantity_ >= 0 && carpetQuantity_ <= 6 ? Columns[carpetQuantity_] : -1;
    QChart *chart = view->chart();
    ClearChart(chart);
    // Hours are counted from the first simulated day, not from January. If the results start on
    // day 10, choosing day 12 gives h0 = 48.
    const int h0 = (position - first) * 24;
    // Bar b shows the row at the end of the day's hour b, as the carpet's cell does.
    chart->setTitle(QString::fromStdString(t.Cell(n * (h0 + 1) + 2, 1)));
    // A bar in range is green, one below the minimum or above the maximum takes that colour; each
    // hour's value stands in one of the three sets, the others hold 0 there.
    auto *inRange = new QBarSet(carpetQuantity_ <= 2   ? "T [°C]"
                                : carpetQuantity_ == 3 ? "PMV [-]"
                                : carpetQuantity_ == 4 ? "PPD [%]"
                                                       : "Q [W]");
    auto *below = new QBarSet("<");
    auto *above = new QBarSet(">");
    inRange->setColor(kvgui::SettingColour(32768));
    below->setColor(kvgui::SettingColour(W<QPushButton>("shape_Col1")->property("colour").toInt()));
    above->setColor(kvgui::SettingColour(W<QPushButton>("shape_Col2")->property("colour").toInt()));
    for (QBarSet *set : {inRange, below, above})
        set->setPen(Qt::NoPen);
    for (int i = h0; i < h0 + 24; ++i) {
        // Takes the last step of each hour: with 4 steps per hour the first hour of the first day
        // reads row 4 and the next one row 8. A value that is not a number fails all three tests
        // below and leaves a gap.
        const Real v = column >= 0 ? t.Value(n * (i + 1), column) : std::nan("");
        const double x = static_cast<double>(v);
        const bool has = !std::isnan(x);
        *inRange << (has && x >= mn && x <= mx ? x : 0.0);
        *below << (has && x < mn ? x : 0.0);
        *above << (has && x > mx ? x : 0.0);
    }
    // Stacking lets the three sets share one bar position. At most one of them is non-zero for an
    // hour, so each hour shows a single bar in a single colour.
    auto *bars = new QHorizontalStackedBarSeries;
    bars->setBarWidth(0.85);
    bars->append(inRange);
    bars->append(below);
    bars->append(above);
    chart->addSeries(bars);
    // The markers exist only once the series has been added to the chart. Hiding the second and
    // third leaves the name of the quantity alone in the legend.
    chart->legend()->markers(bars).at(1)->setVisible(false);
    chart->legend()->markers(bars).at(2)->setVisible(false);
    // The hours 1 to 24 (bar b at b - 1), labelled every sixth hour.
    auto *y = new QCategoryAxis;
    // Half a category of room at each end keeps the first and last bar whole. The labels fall on
    // the hours 1, 7, 13 and 19.
    y->setRange(-0.5, 23.5);
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int hour = 1; hour <= 24; hour += 6)
        y->append(QString::number(hour), hour - 1);
    y->setTitleText("[ h ]");
    auto *x = new QValueAxis;
    // Two units of room on either side let bars beyond the limits stick out visibly: limits of 19
    // and 26 give an axis from 17 to 28. Values further out are cut off at the edge.
    x->setRange(mn - 2, mx + 2);
    x->setTickCount(3);
    x->setLabelFormat("%.0f");
    for (QAbstractAxis *a : {static_cast<QAbstractAxis *>(x), static_cast<QAbstractAxis *>(y)})
        a->setLabelsFont(QFont("Arial", 7));
    // Both axes must belong to the chart before the series is attached to them.
    chart->addAxis(y, Qt::AlignLeft);
    chart->addAxis(x, Qt::AlignBottom);
    bars->attachAxis(x);
    bars->attachAxis(y);
    // Comes last because the axes are new on every call and would otherwise keep default colours
    // on the black background.
    CourseLook(chart, findChild<QAction *>("MenuItemCarp4")->isChecked());
}
