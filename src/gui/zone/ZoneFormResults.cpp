// The zone window's results page and the evaluation pass that fills it: hourly chart and table,
// monthly summary, the DIN 4108-2 and DIN EN 15251 evaluations and the temperature frequency
// distribution, and the summaries of the general and comfort pages.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRubberBand>
#include <QScatterSeries>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <tuple>

#include "core/base/Numbers.h"
#include "core/platform/TreeNode.h"
#include "core/platform/UiPort.h"
#include "core/shell/MainShared.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneFormRules.h"
#include "core/zone/ZoneHourlyTable.h"
#include "gui/ChartAxes.h"
#include "gui/ChartViews.h"
#include "gui/FormLook.h"
#include "gui/TreeWindow.h"
#include "gui/libraries/EquationForm.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultPage.h"
#include "gui/zone/ZoneForm.h"

using kv::ParseReal;

namespace {

// Below the overheating chart: its cursor, read-out and settings.
constexpr int DinSettingsHeight = 147;
// The simplified model's panel, uncovered between the chart and the settings.
constexpr int DinProofHeight = 110;

QLabel *Label(QWidget *parent, const char *name, const QString &text = {}) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QWidget *Panel(QWidget *parent, const char *name) {
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

// A chart of value axes for the evaluation views (points that stand alone, x other than time).
QChartView *MakeChart(QWidget *parent, const char *name, const QString &xTitle,
                      const QString &yTitle) {
    auto *chart = new QChart;
    chart->setBackgroundBrush(Qt::black);
    chart->legend()->setLabelColor(Qt::white);
    chart->legend()->setAlignment(Qt::AlignRight);
    auto *x = new QValueAxis;
    auto *y = new QValueAxis;
    for (QValueAxis *a : {x, y}) {
        a->setLabelsColor(Qt::lightGray);
        a->setTitleBrush(Qt::lightGray);
        a->setGridLineColor(QColor(0, 64, 0));
    }
    x->setTitleText(xTitle);
    y->setTitleText(yTitle);
    x->setLabelFormat("%.0f");
    y->setLabelFormat("%.1f");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    auto *view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setMinimumHeight(160);
    return view;
}

QValueAxis *Axis(QChartView *v, Qt::Alignment where) {
    for (QAbstractAxis *a : v->chart()->axes())
        if (a->alignment() == where)
            return qobject_cast<QValueAxis *>(a);
    return nullptr;
}

template <class S>
S *AddXY(QChartView *v, const QString &title, const QColor &colour,
         Qt::Alignment valueAxis = Qt::AlignLeft) {
    auto *s = new S;
    s->setName(title);
    s->setColor(colour);
    if constexpr (std::is_same_v<S, QScatterSeries>) {
        s->setMarkerSize(4);
        s->setBorderColor(colour);
    }
    v->chart()->addSeries(s);
    s->attachAxis(Axis(v, Qt::AlignBottom));
    s->attachAxis(Axis(v, valueAxis));
    return s;
}

QXYSeries *Series(QChartView *v, int i) {
    const QList<QAbstractSeries *> all = v->chart()->series();
    return i >= 0 && i < all.size() ? qobject_cast<QXYSeries *>(all[i]) : nullptr;
}

void SetPoints(QXYSeries *s, const ChartPoints &points) {
    QList<QPointF> p;
    p.reserve(static_cast<qsizetype>(points.size()));
    for (const auto &[x, y] : points)
        p.append(QPointF(x, y));
    s->replace(p);
}

// The least and greatest value of the shown points of the series on an axis; false when none
// is shown.
bool ShownRange(QChartView *v, QAbstractAxis *axis, qreal &lo, qreal &hi) {
    lo = 1e300;
    hi = -1e300;
    for (QAbstractSeries *a : v->chart()->series()) {
        auto *s = qobject_cast<QXYSeries *>(a);
        if (!s || !s->isVisible() || s->count() == 0 || !s->attachedAxes().contains(axis))
            continue;
        for (const QPointF &p : s->points()) {
            lo = std::min(lo, p.y());
            hi = std::max(hi, p.y());
        }
    }
    return lo <= hi;
}

// A value axis around the shown points of its series, widened to round ends.
void FitValueAxis(QChartView *v, QValueAxis *axis) {
    qreal lo = 0, hi = 0;
    if (!axis || !ShownRange(v, axis, lo, hi))
        return;
    // The range does not depend on the chart's size of the moment; the ticks follow it.
    kvgui::SetNiceRange(axis, lo, hi, 6);
}

// The time axis over the shown points.
void FitTimeAxis(QChartView *v) {
    qreal x0 = 1e300, x1 = -1e300;
    for (QAbstractSeries *a : v->chart()->series()) {
        auto *s = qobject_cast<QXYSeries *>(a);
        if (!s || !s->isVisible())
            continue;
        for (const QPointF &p : s->points()) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
        }
    }
    if (x0 <= x1)
        Axis(v, Qt::AlignBottom)->setRange(x0, x1 > x0 ? x1 : x0 + 1);
}

// Both axes around the shown points (the right axis around its own series).
void FitAxes(QChartView *v) {
    FitTimeAxis(v);
    for (QAbstractAxis *a : v->chart()->axes(Qt::Vertical))
        FitValueAxis(v, qobject_cast<QValueAxis *>(a));
}

// Zoom with the mouse: dragging towards the lower right zooms into the dragged rectangle,
// dragging towards the upper left gives back the axes as they stood before the first zoom. A
// click without a drag is left to the chart's other handlers.
class MouseZoom : public QObject {
public:
    MouseZoom(QChartView *view, std::function<void()> zoomed)
        : QObject(view), view_(view), zoomed_(std::move(zoomed)) {
        setObjectName("mouseZoom");
        view->viewport()->installEventFilter(this);
    }
    // The reset buttons and a new fill end the zoom: nothing is left to undo.
    void Forget() { saved_.clear(); }

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
            type != QEvent::MouseButtonRelease)
            return false;
        auto *m = static_cast<QMouseEvent *>(event);
        const QPoint at = m->position().toPoint();
        if (type == QEvent::MouseButtonPress) {
            pressed_ = m->button() == Qt::LeftButton;
            start_ = at;
            return false;
        }
        if (type == QEvent::MouseMove) {
            if (!pressed_ || !(m->buttons() & Qt::LeftButton))
                return false;
            if (!band_ && (at - start_).manhattanLength() < QApplication::startDragDistance())
                return false;
            if (!band_)
                band_ = new QRubberBand(QRubberBand::Rectangle, view_->viewport());
            band_->setGeometry(QRect(start_, at).normalized());
            band_->show();
            return true;
        }
        if (m->button() != Qt::LeftButton || !pressed_)
            return false;
        pressed_ = false;
        const bool dragged = band_ && band_->isVisible();
        if (!dragged)
            return false;
        band_->hide();
        if (at.x() > start_.x() && at.y() > start_.y())
            ZoomTo(QRect(start_, at));
        else
            Undo();
        return true;
    }

private:
    struct Saved {
        QPointer<QValueAxis> Axis;
        qreal Min, Max;
    };
    void ZoomTo(const QRect &area) {
        QChart *chart = view_->chart();
        const QRectF inChart = chart->mapFromScene(view_->mapToScene(area))
                                   .boundingRect()
                                   .intersected(chart->plotArea());
        if (inChart.width() < 1 || inChart.height() < 1)
            return;
        if (saved_.empty())
            for (QAbstractAxis *a : chart->axes())
                if (auto *v = qobject_cast<QValueAxis *>(a))
                    saved_.push_back({v, v->min(), v->max()});
        chart->zoomIn(inChart);
        if (zoomed_)
            zoomed_();
    }
    void Undo() {
        for (const Saved &s : saved_)
            if (s.Axis)
                s.Axis->setRange(s.Min, s.Max);
        saved_.clear();
    }

    QChartView *view_;
    std::function<void()> zoomed_;
    QPointer<QRubberBand> band_;
    QPoint start_;
    bool pressed_ = false;
    std::vector<Saved> saved_;
};

void ForgetZoom(QChartView *view) {
    for (QObject *child : view->children())
        if (auto *zoom = dynamic_cast<MouseZoom *>(child))
            zoom->Forget();
}

QString Q(const std::string &s) { return QString::fromStdString(s); }

// Degree hours never go below 0, and a chart without any shows a readable 0 to 10 instead of a
// flat line at the axis.
void FitDegreeHourAxis(QChartView *v) {
    QValueAxis *right = Axis(v, Qt::AlignRight);
    if (!right)
        return;
    qreal lo = 0, hi = 0;
    const qreal top = ShownRange(v, right, lo, hi) ? std::max<qreal>(0, hi) : 0;
    if (top < 1)
        right->setRange(0, 10);
    else
        kvgui::SetNiceRange(right, 0, top, 6);
}

// The axis buttons at a chart's edge: the upper pair moves the axis' maximum, the lower pair its
// minimum, by the step between its ticks or a fixed step; the middle button gives the axis back to
// its data. An upper end that would meet the lower one returns the axis to its data instead.
QWidget *AxisStrip(QChartView *view, Qt::Alignment side, const QString &upper, const QString &reset,
                   const QString &lower, double fixedStep = 0, bool degreeHours = false) {
    auto *strip = new QWidget(view->parentWidget());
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
    auto step = [view, side, fixedStep] {
        QValueAxis *a = Axis(view, side);
        return fixedStep > 0 ? fixedStep : kvgui::TickStep(a);
    };
    auto fit = [view, degreeHours] {
        if (!degreeHours) {
            FitAxes(view);
            return;
        }
        // Only the time axis and the degree hours; the temperatures keep their range.
        FitTimeAxis(view);
        FitDegreeHourAxis(view);
    };
    // The degree-hour axis starts at 0 before its top moves; from a range too small to read
    // its top first goes to 10, the step still that of the old range.
    auto upperStep = [=] {
        const double s = step();
        if (degreeHours) {
            QValueAxis *a = Axis(view, side);
            a->setMin(0);
            if (s < 0.1)
                a->setMax(10);
        }
        return s;
    };
    QObject::connect(button(upper + "Up", "^"), &QPushButton::clicked, view, [=] {
        const double s = upperStep();
        QValueAxis *a = Axis(view, side);
        a->setMax(a->max() + s);
    });
    QObject::connect(button(upper + "Down", "v"), &QPushButton::clicked, view, [=] {
        const double s = upperStep();
        QValueAxis *a = Axis(view, side);
        if (a->min() + s >= a->max())
            fit();
        else
            a->setMax(a->max() - s);
    });
    l->addStretch(1);
    QObject::connect(button(reset, "o"), &QPushButton::clicked, view, fit);
    l->addStretch(1);
    QObject::connect(button(lower + "Up", "^"), &QPushButton::clicked, view, [=] {
        QValueAxis *a = Axis(view, side);
        if (a->min() + step() < a->max())
            a->setMin(a->min() + step());
    });
    QObject::connect(button(lower + "Down", "v"), &QPushButton::clicked, view, [=] {
        QValueAxis *a = Axis(view, side);
        a->setMin(a->min() - step());
    });
    return strip;
}

// A chart with its axis buttons at the left (and the right) edge.
QWidget *WithAxisStrips(QChartView *view, QWidget *left, QWidget *right = nullptr) {
    auto *box = new QWidget(view->parentWidget());
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    left->setParent(box);
    h->addWidget(left);
    h->addWidget(view, 1);
    if (right) {
        right->setParent(box);
        h->addWidget(right);
    }
    return box;
}

// A chart between its black and its white ground: legend, axis texts and grid lines follow,
// and the time cursor, when there is one, is lime on black and black on white. True when the
// chart is white now.
bool ToggleChartBackground(QChartView *view, QXYSeries *cursor) {
    QChart *chart = view->chart();
    const bool black = chart->backgroundBrush().color() != Qt::black;
    chart->setBackgroundBrush(black ? Qt::black : Qt::white);
    chart->legend()->setLabelColor(black ? Qt::white : Qt::black);
    for (QAbstractAxis *a : chart->axes()) {
        const bool right = a->alignment() == Qt::AlignRight;
        a->setGridLineColor(black   ? QColor(0, 64, 0)
                            : right ? QColor(192, 192, 192)
                                    : QColor(128, 128, 128));
        a->setLabelsColor(black ? QColor(Qt::lightGray) : QColor(Qt::black));
        a->setTitleBrush(black ? QColor(Qt::lightGray) : QColor(Qt::black));
    }
    if (cursor) {
        cursor->setColor(black ? QColor(0, 255, 0) : QColor(Qt::black));
        cursor->setPointLabelsColor(cursor->color());
    }
    return !black;
}

// A chart's popup: background switches toggle black and white (with the time cursor at
// `cursorSeries`, if any), copies put a picture of the chart on the clipboard (the platform has
// no vector picture for it); other items are wired by the caller.
QMenu *ChartMenu(QChartView *view, const char *name,
                 std::initializer_list<std::pair<const char *, const char *>> items,
                 int cursorSeries = -1) {
    auto *menu = new QMenu(view);
    menu->setObjectName(name);
    for (const auto &[item, text] : items) {
        QAction *a = menu->addAction(text);
        a->setObjectName(item);
        const QString t = text;
        if (t.startsWith("Switch background"))
            QObject::connect(a, &QAction::triggered, view, [view, cursorSeries] {
                ToggleChartBackground(view, Series(view, cursorSeries));
            });
        else if (t.startsWith("Copy"))
            QObject::connect(a, &QAction::triggered, view,
                             [view] { kvgui::CopyChartPicture(view); });
    }
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, menu,
                     [view, menu](const QPoint &p) { menu->popup(view->mapToGlobal(p)); });
    return menu;
}

// The PMV of a cursor row on a cool (-3 .. 0) and a warm (0 .. 3) scale, with "<" and ">"
// for values beyond.
struct PmvScaleNames {
    const char *Cool, *Hot, *CoolMark, *HotMark;
};

void AddPmvScales(QWidget *panel, QBoxLayout *into, const PmvScaleNames &names,
                  QSize size = QSize(140, 72)) {
    into->addWidget(Label(panel, names.CoolMark, "<"));
    for (const auto &[name, lo, hi, colour] :
         {std::tuple{names.Cool, -3.0, 0.0, QColor(0, 128, 255)},
          std::tuple{names.Hot, 0.0, 3.0, QColor(255, 64, 0)}}) {
        QChartView *small = MakeChart(panel, name, "", "");
        small->setMinimumHeight(0);
        small->setFixedSize(size);
        small->chart()->legend()->hide();
        small->chart()->setMargins(QMargins(0, 0, 0, 0));
        Axis(small, Qt::AlignBottom)->setRange(lo, hi);
        // A scale of whole PMV steps, whatever its width.
        Axis(small, Qt::AlignBottom)->setTickCount(4);
        Axis(small, Qt::AlignBottom)->setLabelFormat("%.0f");
        Axis(small, Qt::AlignBottom)->setProperty("kvOwnTicks", true);
        Axis(small, Qt::AlignLeft)->setRange(0, 1);
        Axis(small, Qt::AlignLeft)->setVisible(false);
        Axis(small, Qt::AlignBottom)->setTitleVisible(false);
        // A small scale is a bare bar over the whole view: its ends are -3, 0 and 3.
        if (size.height() <= 30) {
            Axis(small, Qt::AlignBottom)->setLabelsVisible(false);
            small->chart()->setMinimumSize(QSizeF(1, 1));
            small->chart()->setPlotArea(QRectF(QPointF(0, 0), QSizeF(size)));
        }
        auto *line = AddXY<QLineSeries>(small, "PMV", colour);
        QPen pen(colour);
        pen.setWidth(4);
        line->setPen(pen);
        into->addWidget(small);
    }
    into->addWidget(Label(panel, names.HotMark, ">"));
    panel->findChild<QLabel *>(names.CoolMark)->hide();
    panel->findChild<QLabel *>(names.HotMark)->hide();
}

void DrawPmv(QWidget *window, const PmvScaleNames &names, double pmv) {
    auto *cool = window->findChild<QChartView *>(names.Cool);
    auto *hot = window->findChild<QChartView *>(names.Hot);
    if (!cool || !hot)
        return;
    Series(cool, 0)->clear();
    Series(hot, 0)->clear();
    const double drawn = std::clamp(pmv, -3.0, 3.0);
    window->findChild<QLabel *>(names.HotMark)->setVisible(pmv > 3);
    window->findChild<QLabel *>(names.CoolMark)->setVisible(pmv < -3);
    Series(pmv >= 0 ? hot : cool, 0)->replace(QList<QPointF>{QPointF(drawn, 0), QPointF(drawn, 1)});
}

} // namespace

void TForm_Zone::ApplyState(const ZoneFormState &state) {
    const bool keep = loading_;
    loading_ = true;
    auto formLabel = [](QWidget *w) -> QWidget * {
        if (w->parentWidget())
            if (auto *form = FormLayoutOf(w))
                return form->labelForField(w);
        return nullptr;
    };
    for (const auto &[name, visible] : state.Visible)
        if (QWidget *w = W<QWidget>(name.c_str())) {
            w->setVisible(visible);
            if (QWidget *l = formLabel(w))
                l->setVisible(visible);
        }
    for (const auto &[name, enabled] : state.Enabled) {
        if (QWidget *w = W<QWidget>(name.c_str()))
            w->setEnabled(enabled);
        else // an item may stand in more than one menu
            for (QAction *a : findChildren<QAction *>(QString::fromStdString(name)))
                a->setEnabled(enabled);
    }
    for (const auto &[name, checked] : state.Checked) {
        if (auto *c = W<QCheckBox>(name.c_str()))
            c->setChecked(checked);
        else if (QAction *a = findChild<QAction *>(QString::fromStdString(name)))
            a->setChecked(checked);
    }
    for (const auto &[name, text] : state.Text) {
        const QString t = Q(text);
        if (name == "chart_DIN16798.axis") {
            if (QValueAxis *x = Axis(chart_DIN16798, Qt::AlignBottom))
                x->setTitleText(t);
            continue;
        }
        QWidget *w = W<QWidget>(name.c_str());
        if (!w)
            continue;
        if (const int tab = PageControl1->indexOf(w); tab >= 0)
            PageControl1->setTabText(tab, t);
        else if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(t);
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(t);
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            m->setPlainText(t);
        else if (auto *b = qobject_cast<QPushButton *>(w))
            b->setText(t);
    }
    for (const auto &[name, colour] : state.Colour)
        if (QWidget *w = W<QWidget>(name.c_str())) {
            QPalette p = w->palette();
            p.setColor(QPalette::WindowText, kvgui::SettingColour(colour));
            p.setColor(QPalette::Text, kvgui::SettingColour(colour));
            w->setPalette(p);
        }
    for (const auto &[name, height] : state.Height)
        if (QWidget *w = W<QWidget>(name.c_str()))
            w->setFixedHeight(height);
    for (const auto &[name, colour] : state.Fill)
        if (QWidget *w = W<QWidget>(name.c_str())) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, kvgui::SettingColour(colour));
            p.setColor(QPalette::Base, kvgui::SettingColour(colour));
            w->setAutoFillBackground(true);
            w->setPalette(p);
        }
    loading_ = keep;
}

void TForm_Zone::BuildGeneralSummary(QWidget *general) {
    auto *box = new QWidget(general);
    auto *outer = new QVBoxLayout(box);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *title = Label(box, "panel_HeaderSummary", "Surfaces of the zone");
    title->setAutoFillBackground(true);
    outer->addWidget(title);
    auto *g = new QGridLayout;
    outer->addLayout(g);
    outer->addStretch(1);
    g->addWidget(new QLabel("Element kind", box), 0, 0);
    g->addWidget(new QLabel("Area", box), 0, 1);
    g->addWidget(new QLabel("Solar distribution", box), 0, 2);
    const char *kinds[] = {"external", "win", "boundary", "internal", "adjacent", "total"};
    const char *captions[] = {"External elements", "Windows (glazing)", "Boundary elements",
                              "Internal elements", "Adjacent elements", "Total"};
    for (int i = 0; i < 6; ++i) {
        g->addWidget(new QLabel(captions[i], box), i + 1, 0);
        const QByteArray a = QByteArray("lb_Ages_") + kinds[i];
        const QByteArray f = QByteArray("lb_Aai_") + kinds[i];
        g->addWidget(Label(box, a.constData()), i + 1, 1);
        g->addWidget(Label(box, f.constData()), i + 1, 2);
    }
    g->addWidget(Label(box, "lb_Sum", "Sum fsi :"), 7, 1);
    g->addWidget(Label(box, "lb_Sum_fsi"), 7, 2);
    auto *warning = Label(box, "lb_Warning_Aai");
    warning->setWordWrap(true);
    g->addWidget(warning, 8, 0, 1, 3);
    auto *auto_ = Label(box, "lb_AutoGeoSurf");
    auto_->setWordWrap(true);
    g->addWidget(auto_, 9, 0, 1, 3);
    auto *hours = new QHBoxLayout;
    hours->addWidget(Label(box, "lb_WorkingTimes1", "Operating hours:"));
    hours->addWidget(Label(box, "lb_TotNutzStd3"));
    hours->addWidget(new QLabel("of", box));
    hours->addWidget(Label(box, "lb_TotStd3"));
    hours->addWidget(Label(box, "lb_WorkingTimes3", "[h]"));
    hours->addStretch(1);
    g->addLayout(hours, 10, 0, 1, 3);
    auto *hint = Label(box, "lb_WorkingTimes2");
    hint->setStyleSheet("color: red;");
    g->addWidget(hint, 11, 0, 1, 3);
    static_cast<QBoxLayout *>(general->layout())->addWidget(box, 2);
    // The evaluated volume and area beside their inputs.
    for (const char *pair : {"edit_Vz", "edit_ANz"}) {
        QWidget *edit = W<QWidget>(pair);
        auto *form = edit ? FormLayoutOf(edit) : nullptr;
        if (!form)
            continue;
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(edit, &row, &role);
        auto *line = new QWidget(edit->parentWidget());
        auto *hl = new QHBoxLayout(line);
        hl->setContentsMargins(0, 0, 0, 0);
        const QFormLayout::TakeRowResult taken = form->takeRow(row);
        if (taken.labelItem) {
            delete taken.labelItem->widget();
            delete taken.labelItem;
        }
        delete taken.fieldItem;
        hl->addWidget(edit, 1);
        hl->addWidget(Label(line, std::strcmp(pair, "edit_Vz") == 0 ? "lb_Vz" : "lb_ANz"));
        // Both fields take expressions: the calculator helps to write them.
        const bool volume = std::strcmp(pair, "edit_Vz") == 0;
        auto *menu = new QMenu(this);
        menu->setObjectName(volume ? "Popup_EQ" : "Popup_EQ_AN");
        QAction *item = menu->addAction("Calculator ...");
        item->setObjectName(volume ? "ItemEQ" : "ItemEQ_AN");
        auto *target = qobject_cast<QLineEdit *>(edit);
        connect(item, &QAction::triggered, this, [this, target, volume] {
            if (Tform_equation *calc = Tform_equation::OpenFor(Owner(), this, target))
                calc->setWindowTitle(
                    QString(volume ? "Calculator : Volume " : "Calculator : Effective Area ") +
                    windowTitle());
        });
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [edit, menu](const QPoint &p) { menu->popup(edit->mapToGlobal(p)); });
        form->insertRow(row,
                        std::strcmp(pair, "edit_Vz") == 0 ? "Zone volume Vz [m³]"
                                                          : "Effective area AN [m²]",
                        line);
    }
    auto *type = Label(general, "lb_ZoneType");
    if (QWidget *combo = W<QWidget>("combo_ZoneType"))
        if (auto *form = FormLayoutOf(combo))
            form->addRow("", type);
}

void TForm_Zone::BuildComfortCharts(QWidget *panel, QFormLayout *rows) {
    const struct {
        const char *Name, *Title;
        double Low, High;
        int Ticks;
        QColor Colour;
    } scales[] = {{"chart_PMV", "PMV [-]", -3, 3, 7, QColor(255, 128, 0)},
                  {"chart_PPD", "PPD [%]", 0, 100, 5, QColor(255, 0, 128)}};
    auto *line = new QHBoxLayout;
    for (const auto &scale : scales) {
        QChartView *v = MakeChart(panel, scale.Name, "", "");
        v->setMinimumHeight(0);
        // A scale with its numbers under the ticks; the point marks the value.
        // Qt Charts cut the numbers of a plot lower than about 30 pixels to "...".
        v->setFixedHeight(72);
        v->setMinimumWidth(160);
        v->setToolTip(QString(scale.Title) + ":  " + QString::number(scale.Low) + " ... " +
                      QString::number(scale.High));
        v->chart()->legend()->hide();
        v->chart()->setMinimumSize(QSizeF(1, 1));
        v->chart()->setMargins(QMargins(0, 0, 0, 0));
        QValueAxis *x = Axis(v, Qt::AlignBottom);
        x->setRange(scale.Low, scale.High);
        x->setTickCount(scale.Ticks);
        x->setTitleVisible(false);
        x->setLabelFormat("%.0f");
        x->setProperty("kvOwnTicks", true);
        Axis(v, Qt::AlignLeft)->setRange(-1, 1);
        Axis(v, Qt::AlignLeft)->setVisible(false);
        auto *point = AddXY<QScatterSeries>(v, scale.Title, scale.Colour);
        point->setMarkerSize(10);
        line->addWidget(new QLabel(scale.Title, panel));
        line->addWidget(v, 1);
    }
    rows->addRow(line);
}

void TForm_Zone::BuildResultsPage(QWidget *results, QFormLayout * /*settings*/) {
    auto *rl = new QVBoxLayout(results);
    rl->setContentsMargins(2, 2, 2, 2);
    auto *buttons = new QHBoxLayout;
    static const char *const Hints[] = {
        " Chart ",
        " Numerical results ",
        " Monthly summary ",
        " Carpet plot ",
        " Evaluation according to DIN 4108-2  (Summerly Heat Protection) ",
        " Evaluation according to DIN EN 15251 ",
        " Temperature frequency distribution  "};
    static const char *const Captions[] = {"Chart",    "Table",        "Month",  "Carpet",
                                           "DIN 4108", "DIN EN 15251", "T-Freq."};
    for (int i = 1; i <= 7; ++i) {
        const QByteArray panelName = "panel_res" + QByteArray::number(i);
        QWidget *panel = Panel(results, panelName.constData());
        auto *pl = new QHBoxLayout(panel);
        pl->setContentsMargins(2, 2, 2, 2);
        auto *b = new QPushButton(Captions[i - 1], panel);
        b->setObjectName("bt_Result" + QString::number(i));
        b->setToolTip(Hints[i - 1]);
        pl->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { bt_ResultClick(i); });
        buttons->addWidget(panel);
    }
    buttons->addStretch(1);
    rl->addLayout(buttons);
    lb_NoValidData =
        Label(results, "lb_NoValidData",
              "Data has been changed  -  Results not valid  -  Start new simulation !");
    lb_NoValidData->setStyleSheet("color: red;");
    rl->addWidget(lb_NoValidData);
    // The pass's progress, shown while it walks the results.
    QWidget *recalculation = Panel(results, "panel_Recalculation");
    auto *rcl = new QHBoxLayout(recalculation);
    rcl->setContentsMargins(0, 0, 0, 0);
    rcl->addWidget(new QLabel("Evaluating results ...", recalculation));
    auto *gauge = new QProgressBar(recalculation);
    gauge->setObjectName("gauge_Recalculation");
    rcl->addWidget(gauge, 1);
    recalculation->hide();
    rl->addWidget(recalculation);

    // Chart and table share the result page; it moves into the panel shown.
    QWidget *graphPanel = Panel(results, "panel_transGraphQh");
    QWidget *tabPanel = Panel(results, "panel_transTabQh");
    for (QWidget *p : {graphPanel, tabPanel}) {
        auto *l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        rl->addWidget(p, 1);
    }
    // The table's column legend: "?" opens it, "X" or a click into the table closes it.
    {
        auto *chk = new QPushButton("?", tabPanel);
        chk->setObjectName("chk_Legende");
        chk->setFixedSize(18, 18);
        chk->setToolTip(" Legend of the columns ");
        auto *legend = new QLabel(
            "Te : ambient temperature [°C]     Tz : zone air temperature [°C]     "
            "Top : operative temperature [°C]\n"
            "PMV : predicted mean vote [-]     PPD : predicted percentage dissatisfied [%]\n"
            "Qh_heating, Qc_cooling : heating and cooling power [W]\n"
            "Qsi_trans. : heat flow through the inside surfaces     Qinf : infiltration heat flow"
            "     Qvent : ventilation heat flow     Qcoup : coupling heat flow [W]\n"
            "(+) : a positive value is a gain of the zone\n"
            "Qic, Qir, Qi_tot : convective, radiant and total internal gains [W]\n"
            "Qabs_all : radiation absorbed at the inside surfaces [W]     "
            "Itrans : total transmitted solar radiation [W]\n"
            "TT,h, TT,c : set temperatures of heating and cooling [°C]     "
            "Trm : running mean of the ambient temperature [°C]\n"
            "WT : working time (1 = operating hour)",
            tabPanel);
        legend->setObjectName("panel_Legende");
        legend->setFrameShape(QFrame::Box);
        legend->setMargin(4);
        legend->hide();
        auto *head = new QHBoxLayout;
        head->setContentsMargins(0, 0, 0, 0);
        head->addStretch(1);
        head->addWidget(chk);
        static_cast<QVBoxLayout *>(tabPanel->layout())->addLayout(head);
        tabPanel->layout()->addWidget(legend);
        connect(chk, &QPushButton::clicked, this, [chk, legend] {
            const bool show = chk->text() == "?";
            legend->setVisible(show);
            chk->setText(show ? "X" : "?");
        });
    }
    resultPage = new TResultPage("transGrid", "scrollBarTime", graphPanel);
    graphPanel->layout()->addWidget(resultPage);
    transGraph = resultPage->AddChart("transGraph", "T [°C]  /  Q [W]");
    static const char *const Titles[] = {
        "Te :    ", "Tz :    ", "Top :   ", "PMV :   ", "PPD :   ", "Qh :    ",
        "Qc :    ", "Qsi :   ", "Qinf :  ", "Qvent : ", "Qcoup : ", "Qint :  ",
        "Qabs :  ", "Itrans :", "TT-H :  ", "TT-C :  ", "Trm :   ", "WT :   "};
    static const QColor Colours[] = {Qt::cyan,
                                     Qt::red,
                                     QColor(255, 128, 0),
                                     Qt::magenta,
                                     QColor(255, 0, 128),
                                     Qt::white,
                                     Qt::blue,
                                     Qt::yellow,
                                     QColor(128, 128, 255),
                                     Qt::green,
                                     QColor(0, 128, 128),
                                     QColor(255, 128, 128),
                                     QColor(128, 0, 255),
                                     QColor(255, 255, 128),
                                     QColor(255, 64, 64),
                                     QColor(64, 64, 255),
                                     Qt::white,
                                     Qt::gray};
    // Temperatures, PMV, PPD, set points, Trm and WT on the left axis; the flows (5 to 13) on
    // the right one.
    for (int i = 0; i < ZoneHourlyTable::SeriesCount; ++i) {
        const bool flow = i >= 5 && i <= 13;
        transGraph->AddSeries(Titles[i], Colours[i],
                              flow ? TResultChart::Side::Right : TResultChart::Side::Left);
        transGraph->SeriesAction(i)->setObjectName("MenuItemTQ" + QString::number(i));
        transGraph->SetSeriesVisible(i, i == 0 || i == 1 || i == 5 || i == 6);
    }
    // The menu names each quantity, whatever value its legend title shows at the cursor.
    static const char *const SeriesCaptions[ZoneHourlyTable::SeriesCount] = {
        "    Te        : ambient air temperature",
        "    Tz         : zone air temperature",
        "    Top      : operative zone temperature",
        "    PMV     : predicted mean vote ",
        "    PPD      : predicted percentage dissatisfied people",
        "    Qh        : heating demand",
        "    Qc        : cooling demand",
        "    Qsi        : transmission heat flow",
        "    Qinf      : infiltration heat flow",
        "    Qvent   : ventilation heat flow",
        "    Qcoup  : coupling heat flow",
        "    Qint      : internal gains",
        "    Qabs     : inside surface radiation gains",
        "    Itrans    : total transmitted solar radiation",
        "    TT-H    : Set-temperature Heating",
        "    TT-C    : Set-temperature Cooling",
        "    Trm      : Sliding average of the outside temperature ",
        "    WT       : working time flag"};
    for (int i = 0; i < ZoneHourlyTable::SeriesCount; ++i)
        transGraph->SetSeriesItemText(i, QString::fromUtf8(SeriesCaptions[i]));
    transGraph->SetAxisTitle(TResultChart::Side::Left, "T [°C]");
    transGraph->SetAxisTitle(TResultChart::Side::Right, "Q [W]");
    transGraph->SetValueTitleChars(8);
    transGraph->AxisAction(TResultChart::Side::Left)->setObjectName("MenuItemTQleftAxis");
    transGraph->AxisAction(TResultChart::Side::Right)->setObjectName("MenuItemTQrightAxis");
    transGraph->ValuesAction()->setObjectName("MenuItemTQValues");
    transGraph->BackgroundAction()->setObjectName("mi_Background");
    transGraph->LegendAction()->setObjectName("MenuItemLegend");
    transGraph->CopyAction()->setObjectName("CopyClipboard");
    transGraph->ValueLabel()->setObjectName("lb_SeriesValue");
    // Qh and Trm are white on the black ground; on a white ground Qh is black, Trm green.
    connect(transGraph, &TResultChart::backgroundChanged, this, [this](bool black) {
        transGraph->Line(5)->setColor(black ? Qt::white : Qt::black);
        transGraph->Line(16)->setColor(black ? Qt::white : QColor(0, 128, 0));
    });
    // A double click brings the cursor back to the position the last time slider left.
    connect(transGraph, &TResultChart::doubleClicked, this, [this] {
        if (!results_)
            return;
        if (const auto loop = kv::ParseInt(kv::Shared().lb_Loop))
            resultPage->Slider()->setValue(*loop);
    });
    resultPage->AddAxisButtons(transGraph, "UpDownL1", "UpDownL", "UpDownL2");
    resultPage->AddAxisButtons(transGraph, "UpDownR1", "UpDownR", "UpDownR2",
                               TResultChart::Side::Right);
    resultPage->ShowCharts();
    // Choosing a cell of a data row moves the hourly chart's cursor to that row.
    connect(resultPage->TableView()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() > 1)
                    resultPage->Slider()->setValue(current.row() - 2);
            });
    connect(resultPage->TableView(), &QAbstractItemView::pressed, this, [this] {
        if (auto *legend = W<QWidget>("panel_Legende"); legend && legend->isVisible()) {
            legend->hide();
            W<QPushButton>("chk_Legende")->setText("?");
        }
    });
    // The table's menu items under the names and captions the window gives them.
    resultPage->UseEditorTableNames("MenuItem7");
    for (const auto &[name, caption] :
         {std::pair{"mi_Max", " Max column value"}, std::pair{"mi_Min", " Min column value"}})
        if (QAction *a = resultPage->findChild<QAction *>(name))
            a->setText(caption);
    // The set points have no hourly means to copy.
    connect(resultPage->TableView(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) {
                const int column = resultPage->TableView()->indexAt(p).column();
                if (QAction *means = resultPage->findChild<QAction *>("MenuItem7"))
                    if (column == 18 || column == 19)
                        means->setVisible(false);
            });
    resultPage->SetCopyTitleLines([this] {
        return QStringList{"Zone-Results: \t" + W<QLineEdit>("edit_Name")->text(), " "};
    });
    // The keys the slider's hint names reach the chart while there are results to show.
    resultPage->SendSliderKeysTo(transGraph,
                                 [this] { return results_ && results_->DataRows() > 0; });
    connect(resultPage->Slider(), &QScrollBar::valueChanged, this,
            [this](int row) { OnTimeSlider(row); });
    // PMV at the cursor, on a cool (-3 .. 0) or a warm (0 .. 3) scale.
    QWidget *pmvPanel = Panel(graphPanel, "panel_ChartPMV");
    auto *pp = new QHBoxLayout(pmvPanel);
    pp->setContentsMargins(0, 0, 0, 0);
    pp->addWidget(Label(pmvPanel, "lb_chartPMV", "PMV : "));
    AddPmvScales(pmvPanel, pp, {"chart_PMVcool", "chart_PMVhot", "lb_cool", "lb_hot"});
    pp->addStretch(1);
    pmvPanel->hide();
    graphPanel->layout()->addWidget(pmvPanel);

    // Monthly summary: table and bars.
    QWidget *tabQh = Panel(results, "panel_TabQh");
    auto *ql = new QHBoxLayout(tabQh);
    ql->setContentsMargins(0, 0, 0, 0);
    grid_QhQc = new QTableWidget(18, 6, tabQh);
    grid_QhQc->setObjectName("grid_QhQc");
    grid_QhQc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_QhQc->horizontalHeader()->hide();
    grid_QhQc->verticalHeader()->hide();
    grid_QhQc->verticalHeader()->setDefaultSectionSize(17);
    ql->addWidget(grid_QhQc, 1);
    grid_QhQc->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *monthMenu = new QMenu(this);
    monthMenu->setObjectName("ZAcopyGrid_Mon");
    QAction *copyMonths = monthMenu->addAction("Copy table to clipboard");
    copyMonths->setObjectName("MenuItem0");
    connect(copyMonths, &QAction::triggered, this, [this] {
        // One line per row, each cell followed by a tab, without title lines.
        QStringList lines;
        for (int r = 0; r < grid_QhQc->rowCount(); ++r) {
            QString line;
            for (int c = 0; c < grid_QhQc->columnCount(); ++c)
                line += (grid_QhQc->item(r, c) ? grid_QhQc->item(r, c)->text() : QString()) + "\t";
            lines << line;
        }
        QGuiApplication::clipboard()->setText(lines.join("\r\n") + "\r\n");
    });
    connect(grid_QhQc, &QWidget::customContextMenuRequested, this,
            [this, monthMenu](const QPoint &p) {
                monthMenu->popup(grid_QhQc->viewport()->mapToGlobal(p));
            });
    auto *qhSide = new QVBoxLayout;
    chart_QhQc = new QChartView(new QChart, tabQh);
    chart_QhQc->setObjectName("chart_QhQc");
    chart_QhQc->setMinimumHeight(160);
    ChartMenu(chart_QhQc, "ZAcopyChart_Mon", {{"MenuItem11", "Copy chart to clipboard"}});
    qhSide->addWidget(chart_QhQc, 1);
    auto *years = new QHBoxLayout;
    years->addWidget(new QLabel("Heating [kWh]:", tabQh));
    years->addWidget(Label(tabQh, "lb_QhYear"));
    years->addWidget(new QLabel("Cooling [kWh]:", tabQh));
    years->addWidget(Label(tabQh, "lb_QcYear"));
    for (const char *hidden : {"Q_hmax", "Q_cmax"}) {
        QLabel *l = Label(tabQh, hidden);
        l->hide();
        years->addWidget(l);
    }
    qhSide->addLayout(years);
    ql->addLayout(qhSide, 1);
    rl->addWidget(tabQh, 1);

    QWidget *carpet = Panel(results, "panel_TabCP");
    auto *combo = new QComboBox(carpet);
    combo->setObjectName("comboCP");
    BuildCarpetPage(carpet);
    rl->addWidget(carpet, 1);

    // The evaluation views.
    QWidget *din = Panel(results, "panel_DINa");
    auto *dl = new QVBoxLayout(din);
    dl->setContentsMargins(0, 0, 0, 0);
    auto *header = Label(din, "panel_HeaderDIN");
    header->setStyleSheet("font-weight: bold;");
    dl->addWidget(header);
    auto *comboDin = new QComboBox(din);
    comboDin->setObjectName("combo_DIN");
    comboDin->addItems({"Evaluation according to DIN 4108-2         (summerly heat protection) ",
                        "Evaluation according to DIN EN 15251    (energy efficiency of buildings) ",
                        "Temperature frequency distribution "});
    comboDin->hide();
    dl->addWidget(comboDin);
    auto place = [this](QGridLayout *g, const char *name, const QString &caption, int row,
                        int col = 0) {
        QWidget *w = W<QWidget>(name);
        if (!w)
            return;
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // The long items must not widen the settings column beyond the window.
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(8);
        }
        if (!caption.isEmpty())
            g->addWidget(new QLabel(caption), row, col);
        g->addWidget(w, row, col + 1);
        w->show();
    };

    // DIN 4108-2. The chart fills the panel above a strip of 147 pixels with its cursor and
    // settings; opening the simplified model shortens the chart by the model's panel, which
    // lies between the two (placed by PlaceDinChart on every resize).
    QWidget *d4108 = Panel(din, "panel_Din_4108a");
    d4108->setMinimumHeight(DinSettingsHeight + 60);
    d4108->installEventFilter(this);
    chart_DIN4108 = MakeChart(d4108, "chart_DIN4108", "TIME", "T [°C]");
    {
        // Days on the date scale read as dates at month (or, zoomed, week and day) starts.
        QValueAxis *days = Axis(chart_DIN4108, Qt::AlignBottom);
        auto *dates = new QCategoryAxis;
        dates->setTitleText(days->titleText());
        dates->setLabelsColor(days->labelsColor());
        dates->setTitleBrush(days->titleBrush());
        dates->setGridLineColor(days->gridLineColor());
        chart_DIN4108->chart()->removeAxis(days);
        delete days;
        chart_DIN4108->chart()->addAxis(dates, Qt::AlignBottom);
        kvgui::KeepTimeTicks(dates);
    }
    // The chart takes the height the panel leaves it, even below what its legend asks for.
    chart_DIN4108->setMinimumHeight(0);
    chart_DIN4108->chart()->setMinimumSize(QSizeF(1, 1));
    {
        auto *right = new QValueAxis;
        right->setTitleText("OTH [Kh]");
        right->setLabelsColor(Qt::lightGray);
        right->setTitleBrush(Qt::lightGray);
        right->setGridLineVisible(false);
        right->setLabelFormat("%.1f");
        chart_DIN4108->chart()->addAxis(right, Qt::AlignRight);
    }
    AddXY<QScatterSeries>(chart_DIN4108, "Top", QColor(255, 128, 0));
    AddXY<QLineSeries>(chart_DIN4108, "T-Ref", QColor(192, 192, 192));
    AddXY<QLineSeries>(chart_DIN4108, "OTH", QColor(128, 255, 128), Qt::AlignRight);
    AddXY<QScatterSeries>(chart_DIN4108, "Top > limit", QColor(255, 0, 128));
    AddXY<QLineSeries>(chart_DIN4108, "OTH > limit", QColor(255, 0, 0), Qt::AlignRight);
    AddXY<QLineSeries>(chart_DIN4108, "ScrollBar", Qt::green);
    chart_DIN4108->chart()->legend()->markers(Series(chart_DIN4108, 5)).first()->setVisible(false);
    {
        // Qt Charts label a point only with its coordinates: the cursor's time text stands
        // beside its two ends as items of the chart, moved whenever the line can move.
        QXYSeries *cursor = Series(chart_DIN4108, 5);
        for (QGraphicsSimpleTextItem *&text : dinCursorTime_) {
            text = new QGraphicsSimpleTextItem(chart_DIN4108->chart());
            text->setZValue(20);
            text->hide();
        }
        auto place = [this] { PlaceDinCursorTimes(); };
        connect(cursor, &QXYSeries::pointsReplaced, this, place);
        connect(cursor, &QXYSeries::pointsRemoved, this, place);
        connect(cursor, &QXYSeries::colorChanged, this, place);
        connect(cursor, &QXYSeries::visibleChanged, this, place);
        connect(chart_DIN4108->chart(), &QChart::plotAreaChanged, this, place);
        for (QAbstractAxis *axis : chart_DIN4108->chart()->axes())
            if (auto *value = qobject_cast<QValueAxis *>(axis))
                connect(value, &QValueAxis::rangeChanged, this, place);
    }
    WithAxisStrips(
        chart_DIN4108,
        AxisStrip(chart_DIN4108, Qt::AlignLeft, "UpDownUeT1", "UpDownUeT", "UpDownUeT2"),
        AxisStrip(chart_DIN4108, Qt::AlignRight, "UpDownOTH1", "UpDownOTH", "UpDownOTH2", 0, true));
    dinSettings_ = new QWidget(d4108);
    auto *d4chart = new QVBoxLayout(dinSettings_);
    d4chart->setContentsMargins(2, 0, 2, 0);
    d4chart->setSpacing(1);
    auto *dinSlider = new QScrollBar(Qt::Horizontal, dinSettings_);
    dinSlider->setObjectName("ScrollBar_DIN4108");
    dinSlider->setPageStep(24);
    dinSlider->installEventFilter(this);
    chart_DIN4108->viewport()->installEventFilter(this);
    connect(dinSlider, &QScrollBar::valueChanged, this, [this](int r) { OnDinSlider(r); });
    d4chart->addWidget(dinSlider);
    auto *readout = new QHBoxLayout;
    readout->addWidget(Label(dinSettings_, "lb_Top", "Top"));
    // The swatch beside the reference read-out follows the reference line's colour.
    auto *swatch = new QFrame(dinSettings_);
    swatch->setObjectName("Shape2");
    swatch->setFixedSize(14, 8);
    swatch->setStyleSheet("border: 2px solid rgb(192, 192, 192);");
    readout->addWidget(swatch);
    readout->addWidget(Label(dinSettings_, "lb_TRef", "T-Ref"));
    readout->addWidget(Label(dinSettings_, "lb_chart_OTH", "OTH"));
    QWidget *pmvSws = Panel(dinSettings_, "panel_PMV_SWS");
    auto *psl = new QHBoxLayout(pmvSws);
    psl->setContentsMargins(0, 0, 0, 0);
    psl->addWidget(Label(pmvSws, "lb_PMV_SWS"));
    AddPmvScales(pmvSws, psl,
                 {"chart_PMVcoolSWS", "chart_PMVhotSWS", "lb_PMVcoolSWS", "lb_PMVhotSWS"},
                 QSize(80, 16));
    psl->addWidget(Label(pmvSws, "lb_PPD_SWS"));
    psl->addStretch(1);
    readout->addStretch(1);
    // The run's hours are shifted by the daylight saving time.
    auto *sun = new QLabel(dinSettings_);
    sun->setObjectName("img_Sun");
    sun->setPixmap(QPixmap::fromImage(kvgui::NamedPicture("img_Sun")));
    readout->addWidget(sun);
    readout->addWidget(Label(dinSettings_, "lb_Sun", "Daylight saving time"));
    d4chart->addLayout(readout);
    // Settings and figures in three columns under the cursor read-out.
    auto *d4set = new QGridLayout;
    d4set->setContentsMargins(0, 0, 0, 0);
    d4set->setVerticalSpacing(1);
    d4chart->addLayout(d4set, 1);
    d4set->addWidget(Label(dinSettings_, "lb_ClimateRefValue1"), 0, 0, 1, 2);
    place(d4set, "edit_ClimateRefValue", "Reference temperature [°C]", 1);
    auto *tref = new QScrollBar(Qt::Horizontal, dinSettings_);
    tref->setObjectName("scrollBar_TRef");
    tref->setRange(18, 32);
    d4set->addWidget(tref, 2, 1);
    connect(tref, &QScrollBar::valueChanged, this, [this](int v) {
        if (loading_)
            return;
        W<QLineEdit>("edit_ClimateRefValue")->setText(QString::number(v));
    });
    d4set->addWidget(Label(dinSettings_, "lb_DIN4108"), 3, 0, 1, 2);
    place(d4set, "edit_maxOTH", "Limit [Kh]", 4);
    for (QWidget *e : {W<QWidget>("edit_ClimateRefValue"), W<QWidget>("edit_maxOTH")})
        if (e)
            e->setMaximumWidth(60);
    d4set->addWidget(new QLabel("Hours above, Tz:"), 0, 2);
    d4set->addWidget(Label(dinSettings_, "lb_h_Tz"), 0, 3);
    d4set->addWidget(new QLabel("Degree hours, Tz:"), 1, 2);
    d4set->addWidget(Label(dinSettings_, "lb_Kh_Tz"), 1, 3);
    d4set->addWidget(new QLabel("Hours above, Top:"), 2, 2);
    d4set->addWidget(Label(dinSettings_, "lb_h_Top"), 2, 3);
    d4set->addWidget(new QLabel("Degree hours, Top:"), 3, 2);
    d4set->addWidget(Label(dinSettings_, "lb_Kh_Top"), 3, 3);
    d4set->addWidget(new QLabel("Operating hours:"), 0, 4);
    auto *hours2 = new QHBoxLayout;
    hours2->addWidget(Label(dinSettings_, "lb_TotNutzStd2"));
    hours2->addWidget(new QLabel("/"));
    hours2->addWidget(Label(dinSettings_, "lb_TotStd2"));
    hours2->addStretch(1);
    d4set->addLayout(hours2, 1, 4);
    auto *simple = new QPushButton(">>> Simplified Model DIN 4108-2 (2013)", dinSettings_);
    simple->setObjectName("lb_SimplMod");
    simple->setFlat(true);
    d4set->addWidget(simple, 3, 4);
    d4set->addWidget(pmvSws, 4, 2, 1, 3);
    d4set->setColumnStretch(4, 1);
    // The simplified model: the zone's inputs, the partial values and the verdict.
    QWidget *proof = Panel(d4108, "panel_Din_4108b");
    proof->setFixedHeight(DinProofHeight);
    auto *pg = new QGridLayout(proof);
    pg->setContentsMargins(4, 2, 4, 2);
    pg->setVerticalSpacing(0);
    const char *const proofLabels[][4][2] = {
        {{"lb_BaseArea", "AN"},
         {"lb_TotWinArea", "Aw"},
         {"lb_incInfDay", "Ventilation"},
         {"lb_incInfNight", ""}},
        {{"lb_SunGlazing", "Sun glazing"},
         {"lb_Cwirk", "Cwirk / AN"},
         {"lb_CwirkType", "Construction"},
         {"lb_gtot", "g,tot"}},
        {{"lb_S1", "S1"}, {"lb_S2", "S2"}, {"lb_fWG", "fWG"}, {"lb_ab", ""}},
        {{"lb_S3", "S3"}, {"lb_S4", "S4"}, {"lb_fneig", "fneig"}, {"lb_S5", "S5"}},
        {{"lb_fnord", "fnord"}, {"lb_S6", "S6"}, {nullptr, nullptr}, {nullptr, nullptr}}};
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col)
            if (const char *name = proofLabels[row][col][0]) {
                pg->addWidget(new QLabel(proofLabels[row][col][1], proof), row, 2 * col);
                pg->addWidget(Label(proof, name), row, 2 * col + 1);
            }
    auto *verdict = new QHBoxLayout;
    verdict->addWidget(Label(proof, "lb_Svor"));
    verdict->addWidget(Label(proof, "StaticText54"));
    verdict->addWidget(Label(proof, "lb_Szul"));
    verdict->addWidget(Label(proof, "lb_requirement_SWS"));
    verdict->addStretch(1);
    verdict->addWidget(new QLabel("*) passive cooling: add 0.02, 0.04 or 0.06 to S6", proof));
    pg->addLayout(verdict, 5, 0, 1, 8);
    proof->hide();
    connect(simple, &QPushButton::clicked, this, [this, simple] {
        const bool open = simple->text().startsWith(">>>");
        simple->setText(open ? "<<< Simplified Model DIN 4108-2 (2013)"
                             : ">>> Simplified Model DIN 4108-2 (2013)");
        PlaceDinChart();
    });
    dl->addWidget(d4108, 1);

    // DIN EN 15251: the two charts above their settings panel, 178 pixels high, or 50 while
    // the points stand against Te (only the first two lines show then).
    QWidget *d16798 = Panel(din, "panel_Din_16798a");
    auto *d6l = new QVBoxLayout(d16798);
    d6l->setContentsMargins(0, 0, 0, 0);
    d6l->setSpacing(0);
    auto *d6charts = new QVBoxLayout;
    chart_DIN16798 = MakeChart(d16798, "chart_DIN16798",
                               "Sliding average of the outside temperature  Trm [°C]", "Top [°C]");
    chart_DIN16798a = MakeChart(d16798, "chart_DIN16798a", "TIME [d]", "Top [°C]");
    for (QChartView *v : {chart_DIN16798, chart_DIN16798a}) {
        v->setMinimumHeight(60);
        AddXY<QScatterSeries>(v, "Top", QColor(0, 176, 0));
        const QColor lower[] = {QColor(0, 128, 255), QColor(0, 64, 255), QColor(0, 0, 192)};
        const QColor upper[] = {QColor(255, 128, 0), QColor(255, 64, 0), QColor(192, 0, 0)};
        for (int c = 0; c < 3; ++c)
            AddXY<QLineSeries>(v, "Low " + QString(c == 0 ? "I" : c == 1 ? "II" : "III"), lower[c]);
        for (int c = 0; c < 3; ++c)
            AddXY<QLineSeries>(v, "Up " + QString(c == 0 ? "I" : c == 1 ? "II" : "III"), upper[c]);
        AddXY<QScatterSeries>(v, "Top (HP)", QColor(170, 170, 170));
        const bool adaptive = v == chart_DIN16798;
        // The comfort charts move their axes by whole degrees.
        d6charts->addWidget(
            WithAxisStrips(v, AxisStrip(v, Qt::AlignLeft, adaptive ? "UpDownDIN1" : "UpDownDIN1a",
                                        adaptive ? "UpDownDIN" : "UpDownDINa",
                                        adaptive ? "UpDownDIN2" : "UpDownDIN2a", 1)),
            1);
    }
    d6l->addLayout(d6charts, 1);
    QWidget *d6panel = Panel(d16798, "panel_Din_16798b");
    d6panel->setFixedHeight(178);
    d6panel->installEventFilter(this);
    d6l->addWidget(d6panel);
    // The settings keep their own height inside the panel; a lower panel cuts them off.
    auto *d6content = new QWidget(d6panel);
    d6content->setObjectName("panel_Din_16798b_content");
    auto *d6v = new QVBoxLayout(d6content);
    d6v->setContentsMargins(2, 2, 2, 2);
    d6v->setSpacing(2);
    auto take = [this](QBoxLayout *line, const char *name, const QString &caption = {}) {
        QWidget *w = W<QWidget>(name);
        if (!w)
            return;
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(name[6] == 'S' || name[6] == 'E' ? 3 : 12);
        }
        if (!caption.isEmpty()) {
            auto *label = new QLabel(caption);
            label->setObjectName(QString(name) + "_caption");
            line->addWidget(label);
        }
        line->addWidget(w);
        w->show();
    };
    auto *line1 = new QHBoxLayout;
    take(line1, "combo_DINRLT");
    auto *topAgainst = new QComboBox(d6content);
    topAgainst->setObjectName("combo_TopTrmTe");
    topAgainst->addItems({" Top v., vs. Trm ", " Top v., vs. Te "});
    line1->addWidget(topAgainst);
    connect(topAgainst, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_)
            return;
        UpdateZoneForm();
        ShowGeneralSummary();
    });
    QWidget *aTrm = Panel(d6content, "panel_aTRm");
    auto *al = new QHBoxLayout(aTrm);
    al->setContentsMargins(0, 0, 0, 0);
    al->addWidget(new QLabel("a (Trm)", aTrm));
    if (QWidget *e = W<QWidget>("edit_aTrm")) {
        e->setMaximumWidth(50);
        al->addWidget(e);
        e->show();
    }
    line1->addWidget(aTrm);
    auto *hp = new QCheckBox("HP ", d6content);
    hp->setObjectName("chk_HP");
    hp->setChecked(true);
    auto *cp = new QCheckBox("CP ", d6content);
    cp->setObjectName("chk_CP");
    cp->setChecked(true);
    for (QCheckBox *c : {hp, cp}) {
        connect(c, &QCheckBox::toggled, this, [this] {
            if (!loading_)
                ShowGeneralSummary();
        });
        line1->addWidget(c);
    }
    line1->addStretch(1);
    d6v->addLayout(line1);
    auto *line2 = new QHBoxLayout;
    take(line2, "combo_DINType", "Room type");
    take(line2, "combo_StartDD", "Cooling period");
    take(line2, "combo_StartMM");
    take(line2, "combo_EndDD", "-");
    take(line2, "combo_EndMM");
    line2->addWidget(Label(d6content, "lb_StartHour"));
    line2->addWidget(new QLabel("-"));
    line2->addWidget(Label(d6content, "lb_EndHour"));
    line2->addStretch(1);
    d6v->addLayout(line2);
    // Limits of both periods: presets with the counts (a) or the user's own (b).
    auto *line3 = new QHBoxLayout;
    for (int p = 0; p < 2; ++p) {
        const bool heating = p == 0;
        auto *column = new QVBoxLayout;
        column->setSpacing(1);
        auto *category = new QHBoxLayout;
        take(category, heating ? "combo_DINCategory_HP" : "combo_DINCategory_CP",
             heating ? "Heating period" : "Cooling period");
        category->addStretch(1);
        column->addLayout(category);
        QWidget *a = Panel(d6content, heating ? "panel_LimitsHPa" : "panel_LimitsCPa");
        auto *ag = new QGridLayout(a);
        ag->setContentsMargins(0, 0, 0, 0);
        ag->setVerticalSpacing(0);
        ag->addWidget(new QLabel("Work hours", a), 0, 0);
        ag->addWidget(Label(a, heating ? "lb_NutzStd_HP" : "lb_NutzStd_CP"), 0, 1);
        ag->addWidget(new QLabel("Above [h]", a), 1, 0);
        ag->addWidget(Label(a, heating ? "lb_ExceedHour_HP" : "lb_ExceedHour_CP"), 1, 1);
        ag->addWidget(Label(a, heating ? "lb_ExceedPercent_HP" : "lb_ExceedPercent_CP"), 1, 2);
        ag->addWidget(new QLabel("Below [h]", a), 2, 0);
        ag->addWidget(Label(a, heating ? "lb_UnderHour_HP" : "lb_UnderHour_CP"), 2, 1);
        ag->addWidget(Label(a, heating ? "lb_UnderPercent_HP" : "lb_UnderPercent_CP"), 2, 2);
        column->addWidget(a);
        QWidget *b = Panel(d6content, heating ? "panel_LimitsHPb" : "panel_LimitsCPb");
        auto *bg = new QGridLayout(b);
        bg->setContentsMargins(0, 0, 0, 0);
        bg->setVerticalSpacing(0);
        bg->addWidget(new QLabel("I", b), 0, 1);
        bg->addWidget(new QLabel("II", b), 0, 2);
        bg->addWidget(new QLabel("III", b), 0, 3);
        for (int lu = 0; lu < 2; ++lu) {
            const int limit = (heating ? 0 : 2) + lu;
            bg->addWidget(new QLabel(lu == 0 ? "lower" : "upper", b), lu + 1, 0);
            for (int c = 0; c < 3; ++c)
                if (QWidget *e = W<QWidget>(ComfortLimitEditNames[limit][c])) {
                    e->setMaximumWidth(50);
                    bg->addWidget(e, lu + 1, c + 1);
                    e->show();
                }
        }
        column->addWidget(b);
        column->addStretch(1);
        line3->addLayout(column);
    }
    line3->addStretch(1);
    d6v->addLayout(line3);
    d6v->addStretch(1);
    dl->addWidget(d16798, 1);

    // Temperature frequency distribution.
    QWidget *freq = Panel(din, "panel_Temp1a");
    auto *fl = new QHBoxLayout(freq);
    fl->setContentsMargins(0, 0, 0, 0);
    auto *fchart = new QVBoxLayout;
    chartTStd = MakeChart(freq, "chartTStd", "Hours [h]", "Temperatures [°c]");
    AddXY<QLineSeries>(chartTStd, "Tz", Qt::red);
    AddXY<QLineSeries>(chartTStd, "Top", QColor(255, 128, 0));
    AddXY<QLineSeries>(chartTStd, "Te", Qt::cyan);
    // The cursor's ends name the hour it stands at.
    QLineSeries *hours = AddXY<QLineSeries>(chartTStd, "ScrollBar", Qt::green);
    hours->setPointLabelsFormat("@xPoint [h]");
    hours->setPointLabelsColor(Qt::green);
    hours->setPointLabelsVisible(true);
    chartTStd->chart()->legend()->markers(Series(chartTStd, 3)).first()->setVisible(false);
    fchart->addWidget(WithAxisStrips(chartTStd, AxisStrip(chartTStd, Qt::AlignLeft, "UpDownT1",
                                                          "UpDownT", "UpDownT2")),
                      1);
    {
        QMenu *m = ChartMenu(chartTStd, "ZAcopyChart_Temp",
                             {{"MenuItem_T_BG", "Switch background"},
                              {"MenuItem_T1", "Tz    : zone temp."},
                              {"MenuItem_T2", "Top  : operative zone temp."},
                              {"MenuItem_T3", "Te    : ambient temp."},
                              {"MenuItem6", "Copy chart to clipboard"}},
                             3);
        m->insertSection(m->actions().first(), "Chart Data");
        for (int i = 1; i <= 3; ++i) {
            QAction *a = m->findChild<QAction *>("MenuItem_T" + QString::number(i));
            a->setCheckable(true);
            a->setChecked(true);
            connect(a, &QAction::toggled, this,
                    [this, i](bool on) { Series(chartTStd, i - 1)->setVisible(on); });
        }
    }
    scrollBar_TStd = new QScrollBar(Qt::Horizontal, freq);
    scrollBar_TStd->setObjectName("scrollBar_TStd");
    scrollBar_TStd->installEventFilter(this);
    connect(scrollBar_TStd, &QScrollBar::valueChanged, this,
            [this](int v) { OnFrequencySlider(v); });
    fchart->addWidget(scrollBar_TStd);
    fl->addLayout(fchart, 3);
    auto *fg = new QGridLayout;
    fg->addWidget(new QLabel("Operating hours:"), 0, 0);
    fg->addWidget(Label(freq, "lb_TotNutzStd1"), 0, 1);
    fg->addWidget(new QLabel("Simulation hours:"), 1, 0);
    fg->addWidget(Label(freq, "lb_TotStd1"), 1, 1);
    fg->addWidget(Label(freq, "lb_UeberTop", "use slider  >"), 2, 0, 1, 2);
    fg->addWidget(Label(freq, "lb_UeberTStd", "use slider  >"), 3, 0, 1, 2);
    fg->addWidget(Label(freq, "lb_PercentageTStd", "use slider  >"), 4, 0, 1, 2);
    fg->setRowStretch(5, 1);
    fl->addLayout(fg, 1);
    dl->addWidget(freq, 1);
    rl->addWidget(din, 1);

    // One popup for the three DIN charts: the background switch turns the overheating chart while
    // it is shown and both comfort charts always; the copy takes every DIN chart shown, the
    // clipboard keeping the last.
    {
        auto *menu = new QMenu(chart_DIN4108);
        menu->setObjectName("ZAcopyChart_DIN");
        QAction *ground = menu->addAction("Switch background");
        ground->setObjectName("MenuItem_DIN_BG");
        QAction *copy = menu->addAction("Copy chart to clipboard");
        copy->setObjectName("MenuItem15");
        auto toggle = [](QChartView *v) { return ToggleChartBackground(v, nullptr); };
        connect(ground, &QAction::triggered, this, [this, toggle] {
            if (W<QWidget>("panel_Din_4108a")->isVisibleTo(this)) {
                const bool white = ToggleChartBackground(chart_DIN4108, Series(chart_DIN4108, 5));
                // The silver reference line would vanish on the white ground.
                const QColor line = white ? QColor(Qt::blue) : QColor(192, 192, 192);
                Series(chart_DIN4108, 1)->setColor(line);
                W<QFrame>("Shape2")->setStyleSheet("border: 2px solid " + line.name() + ";");
            }
            toggle(chart_DIN16798a);
            const bool white = toggle(chart_DIN16798);
            // The period boxes take the comfort chart's ground.
            for (const char *n : {"chk_HP", "chk_CP"})
                if (QWidget *c = W<QWidget>(n))
                    c->setStyleSheet(white ? "background: white; color: black;"
                                           : "background: black; color: white;");
        });
        for (const char *n : {"chk_HP", "chk_CP"})
            if (QWidget *c = W<QWidget>(n))
                c->setStyleSheet("background: black; color: white;");
        connect(copy, &QAction::triggered, this, [this] {
            if (W<QWidget>("panel_Din_4108a")->isVisibleTo(this)) {
                // The cursor is no part of the copy.
                QXYSeries *cursor = Series(chart_DIN4108, 5);
                cursor->setVisible(false);
                kvgui::CopyChartPicture(chart_DIN4108);
                cursor->setVisible(true);
            }
            for (QChartView *v : {chart_DIN16798, chart_DIN16798a})
                if (v->isVisibleTo(this))
                    kvgui::CopyChartPicture(v);
        });
        for (QChartView *v : {chart_DIN4108, chart_DIN16798, chart_DIN16798a}) {
            v->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(v, &QWidget::customContextMenuRequested, menu,
                    [v, menu](const QPoint &p) { menu->popup(v->mapToGlobal(p)); });
        }
    }
    // Mouse zoom on the overheating chart, the adaptive comfort chart and the duration curves;
    // installed last, so that a drag never reaches the overheating chart's click.
    for (QChartView *v : {chart_DIN4108, chart_DIN16798, chartTStd})
        new MouseZoom(v, [this] { On_Zoom(); });
    for (const auto &[button, view] :
         std::initializer_list<std::pair<const char *, QChartView *>>{{"UpDownUeT", chart_DIN4108},
                                                                      {"UpDownOTH", chart_DIN4108},
                                                                      {"UpDownDIN", chart_DIN16798},
                                                                      {"UpDownT", chartTStd}})
        connect(W<QPushButton>(button), &QPushButton::clicked, view, [v = view] { ForgetZoom(v); });

    tabPanel->hide();
    tabQh->hide();
    carpet->hide();
    din->hide();
    MarkViews();
}

void TForm_Zone::PlaceDinChart() {
    QWidget *panel = W<QWidget>("panel_Din_4108a");
    QWidget *proof = W<QWidget>("panel_Din_4108b");
    if (!panel || !proof || !dinSettings_)
        return;
    const bool open = W<QPushButton>("lb_SimplMod")->text().startsWith("<<<");
    const int width = panel->width(), height = panel->height();
    const int chart = std::max(0, height - (open ? proof->height() : 0) - DinSettingsHeight);
    chart_DIN4108->setFixedHeight(chart);
    QWidget *box = chart_DIN4108->parentWidget();
    box->setGeometry(0, 0, width, chart);
    if (box->layout())
        box->layout()->activate();
    proof->setGeometry(0, chart, width, proof->height());
    proof->setVisible(open);
    dinSettings_->setGeometry(0, height - DinSettingsHeight, width, DinSettingsHeight);
}

void TForm_Zone::On_Zoom() {
    // Whichever chart was zoomed, the overheating chart's temperatures follow their data again
    // and its degree hours start at 0; its time axis and the top of the degree hours stay.
    FitValueAxis(chart_DIN4108, Axis(chart_DIN4108, Qt::AlignLeft));
    if (QValueAxis *right = Axis(chart_DIN4108, Qt::AlignRight))
        right->setMin(0);
}

void TForm_Zone::MarkViews() {
    std::vector<QAbstractButton *> buttons;
    QAbstractButton *active = nullptr;
    const int shown = view_ >= 5 ? 5 + evaluation_ : view_;
    for (int i = 1; i <= 7; ++i)
        if (auto *b = W<QPushButton>(("bt_Result" + std::to_string(i)).c_str())) {
            buttons.push_back(b);
            if (i == shown)
                active = b;
        }
    kvgui::MarkViewButtons(buttons, active);
}

void TForm_Zone::FormShow() {
    kvgui::FormLookNames names;
    names.headers = {"panel_1",        "Panel3",  "panel_2", "Panel21",
                     "Panel23",        "Panel22", "Panel2",  "Panel16",
                     "Panel27",        "Panel28", "Panel29", "panel_HeaderSummary",
                     "panel_HeaderDIN"};
    names.infos = {"panel_ScheduleHelp1", "panel_ScheduleHelp2", "panel_InfoThermalComfort"};
    names.formGrids = {"grid_TTH", "grid_TTC", "grid_QhQc"};
    names.resultGrids = {"transGrid"};
    kvgui::ApplyFormLook(this, names);
    kvgui::DrawPageTabs(PageControl1, kvgui::PageTabLook());
    MarkViews();
}

bool TForm_Zone::bt_ResultClick(int view) {
    TVariantData *variant = FindVariantData(Node());
    if (view == 5 && W<QComboBox>("combo_ZoneType")->currentIndex() == 0) {
        kv::CurrentUi().MessageBox("NOTE",
                                   "Option not possible. Choose a zone type first !\r\n\r\n"
                                   "See tab sheet <General Settings> Evaluation DIN 4108-2",
                                   kv::MsgIcon::Information, kv::MsgButtons::Ok);
        return false;
    }
    if (view == 7 && (!variant || variant->VarData.StepsPerHour != 1)) {
        kv::CurrentUi().MessageBox("NOTE",
                                   "Option not possible. Simulation time step must be 60 minutes "
                                   "!\r\n\r\nSee form <Building> tab sheet <General / Simulation>",
                                   kv::MsgIcon::Information, kv::MsgButtons::Ok);
        return false;
    }
    view_ = view;
    QWidget *graph = W<QWidget>("panel_transGraphQh");
    QWidget *tab = W<QWidget>("panel_transTabQh");
    graph->setVisible(view == 1);
    tab->setVisible(view == 2);
    if (view == 1) {
        graph->layout()->addWidget(resultPage);
        resultPage->ShowCharts();
    } else if (view == 2) {
        tab->layout()->addWidget(resultPage);
        resultPage->ShowTable();
        const int row = resultPage->Slider()->value();
        resultPage->TableView()->scrollTo(resultPage->Model()->index(row < 1 ? 2 : row + 2, 0),
                                          QAbstractItemView::PositionAtTop);
    }
    W<QWidget>("panel_TabQh")->setVisible(view == 3);
    W<QWidget>("panel_TabCP")->setVisible(view == 4);
    W<QWidget>("panel_DINa")->setVisible(view >= 5);
    if (view >= 5) {
        evaluation_ = view - 5;
        W<QComboBox>("combo_DIN")->setCurrentIndex(evaluation_);
    }
    UpdateZoneForm();
    if (view == 4)
        ShowCarpetPlot();
    if (view == 6)
        ShowGeneralSummary();
    MarkViews();
    return true;
}

void TForm_Zone::RefreshZoneWindow() {
    ShowGeneralSummary();
    ShowCarpetPlot();
}

void TForm_Zone::ShowGeneralSummary() {
    const bool keep = loading_;
    loading_ = true;
    // The results are the tree element's: the working copy may hold inputs not taken over.
    TData_Zone *zone = AsZone(NodeElement(Node()));
    TVariantData *variant = FindVariantData(Node());
    for (const char *n :
         {"lb_ExceedHour_HP", "lb_UnderHour_HP", "lb_ExceedPercent_HP", "lb_UnderPercent_HP",
          "lb_ExceedHour_CP", "lb_UnderHour_CP", "lb_ExceedPercent_CP", "lb_UnderPercent_CP"})
        if (auto *l = W<QLabel>(n))
            l->setText("---");
    if (!zone || !variant) {
        loading_ = keep;
        return;
    }
    const S_Data_Zone &d = zone->ZoneData;
    const S_Variant_Data &v = variant->VarData;
    const S_ZoneTotals &t = d.ZoneTotals;
    auto *gauge = W<QProgressBar>("gauge_Recalculation");
    W<QWidget>("panel_Recalculation")->show();
    gauge->setRange(0, std::max(0, v.HourCounter));
    gauge->setValue(0);
    ZoneSummaryInput summary;
    summary.VZ = d.VZ;
    summary.AN = d.AN;
    summary.KindArea = {t.AreaOpak, t.AreaWin, t.AreaErd, t.AreaInnen, t.AreaAdj};
    summary.KindFsi = {t.FsiShareOpak, t.FsiShareWin, t.FsiShareErd, t.FsiShareInnen,
                       t.FsiShareAdj};
    summary.AreaTotal = t.SurfaceAreaTotal;
    summary.FsiTotal = t.FsiSum;
    summary.GeoSurf = W<QCheckBox>("chk_GeoSurf")->isChecked();
    summary.OperatingHourCount = d.UsageHourCount;
    summary.HourCount = v.HourCounter;
    summary.ZoneType = W<QComboBox>("combo_ZoneType")->currentIndex();
    const ZoneFormState general = GeneralSummary(summary);
    ApplyState(general);
    // The evaluated volume and area are stored with the zone as soon as they differ from the
    // stored texts; taken over here, after the pass, without a nested pass or a take-over of
    // the window's other inputs.
    bool stored = false;
    for (auto [text, member, copy] :
         {std::tuple{general.Text.at("edit_VzData"), &zone->VZ_data, &work_->VZ_data},
          std::tuple{general.Text.at("edit_ANz_Data"), &zone->AN_data, &work_->AN_data}})
        if (*member != text) {
            *member = text;
            *copy = text;
            stored = true;
        }
    if (stored)
        if (kv::ProjectTree *tree = kv::CurrentProjectTree())
            tree->SetModified(true);
    // The external file's columns for the choices the zone makes, while the variant holds the
    // file; the lists stay as they are without it.
    if (!variant->NoExtFile) {
        const struct {
            bool On;
            int Column;
            const char *List;
        } lists[] = {{d.CHK_EXT_H == 1, d.COLFILE_H, "combo_HFile"},
                     {d.CHK_EXT_HP == 1, d.COLFILE_HP, "combo_HPFile"},
                     {d.CHK_EXT_C == 1, d.COLFILE_C, "combo_CFile"}};
        for (const auto &l : lists)
            if (auto *combo = W<QComboBox>(l.List); combo && l.On) {
                combo->clear();
                for (int i = 0; i < variant->ExtColumnCount && i < MaxExtColumns; ++i)
                    combo->addItem(Q(variant->ExtColumnTitles[static_cast<std::size_t>(i)]));
                combo->setCurrentIndex(l.Column);
            }
    }
    if (W<QWidget>("panel_DINa")->isVisible() || !W<QWidget>("panel_DINa")->isHidden())
        UpdateZoneForm();
    loading_ = true;
    DrawSetPointCharts(*zone);
    DrawLimitLines(*zone);

    const bool valid = v.ResultsValid != 0;
    if (valid) {
        auto table = std::make_shared<ZoneHourlyTable>(ZoneHourlyInputOf(d, v));
        results_ = table;
        const std::vector<ZoneWalkRow> rows = WalkZoneResults(table->WalkInput());
        resultPage->SetStepsPerHour(table->StepsPerHour());
        resultPage->SetTable(results_);
        FillResults(*zone, rows);
        FillMonthlySummary(*zone, rows);
        FillEvaluation(*zone, rows, table->StepsPerHour(), v.StartHour, true);
    } else {
        // The series the table reads in place may change under it: it goes, the evaluation
        // charts keep what they showed.
        results_.reset();
        resultPage->SetTable(nullptr);
        for (int i = 0; i < transGraph->SeriesCount(); ++i)
            transGraph->SetSeries(i, {});
    }
    lb_NoValidData->setVisible(!valid);
    const SimplifiedProof proof = StoreAllowedSolarInput(zone->ZoneData, v.ClimateRegion);
    SimplifiedProofInput pin;
    pin.AN = d.AN;
    pin.AwTotal = t.AreaWinGross;
    pin.NightVentilation = t.AddNightAirChange == 1;
    pin.Svor = t.SolarInputValue;
    ApplyState(SimplifiedProofTexts(proof, pin, t.MeanGtot, t.AddDayAirChange == 1));
    // Without a proof the model's panel closes and the chart takes its height back.
    PlaceDinChart();
    gauge->setValue(gauge->maximum());
    W<QWidget>("panel_Recalculation")->hide();
    if (d.CHK_TC == 1)
        ShowPmvSummary(*zone);
    // Axes built or filled anew read in round steps as well.
    kvgui::RoundAllAxes(this);
    loading_ = keep;
}

void TForm_Zone::FillResults(const TData_Zone &zone, const std::vector<ZoneWalkRow> &rows) {
    (void)zone;
    (void)rows;
    const ZoneHourlyTable &t = *results_;
    const int n = t.DataRows();
    for (int s = 0; s < ZoneHourlyTable::SeriesCount; ++s) {
        QList<QPointF> pts;
        pts.reserve(n);
        Real value = 0;
        for (int r = 0; r < n; ++r)
            if (t.SeriesPoint(s, r, value))
                pts.append(QPointF(static_cast<qreal>(t.X(r)), static_cast<qreal>(value)));
        transGraph->SetSeries(s, pts);
    }
    transGraph->ShowWholeTable(t);
    // Every fill starts from Te, Tz, Qh and Qc on both axes; PMV and PPD can be chosen only
    // with the comfort calculation on.
    transGraph->SetAxisShown(TResultChart::Side::Left, true);
    transGraph->SetAxisShown(TResultChart::Side::Right, true);
    for (int s = 0; s < ZoneHourlyTable::SeriesCount; ++s)
        transGraph->SetSeriesVisible(s, s == 0 || s == 1 || s == 5 || s == 6);
    const bool comfort = W<QCheckBox>("chk_Comfort")->isChecked();
    for (int s : {3, 4})
        transGraph->SeriesAction(s)->setEnabled(comfort);
    OnTimeSlider(resultPage->Slider()->value());
}

void TForm_Zone::OnTimeSlider(int row) {
    if (!results_ || results_->DataRows() == 0)
        return;
    const ZoneHourlyTable &t = *results_;
    const int r = std::clamp(row, 0, t.DataRows() - 1) + 2;
    static const struct {
        int Column;
        const char *Head, *Unit;
    } Titles[ZoneHourlyTable::SeriesCount] = {
        {2, "Te :    ", " °C"},  {3, "Tz :    ", " °C"},  {4, "Top :   ", " °C"},
        {5, "PMV :   ", " "},    {6, "PPD :   ", " %"},   {7, "Qh :    ", " W"},
        {8, "Qc :    ", " W"},   {9, "Qsi :   ", " W"},   {10, "Qinf :  ", " W"},
        {11, "Qvent : ", " W"},  {12, "Qcoup : ", " W"},  {15, "Qint :  ", " W"},
        {16, "Qabs :  ", " W"},  {17, "Itrans :", " W"},  {18, "TT-H :  ", " °C"},
        {19, "TT-C :  ", " °C"}, {20, "Trm  :  ", " °C"}, {21, "WT :    ", ""}};
    for (int s = 0; s < ZoneHourlyTable::SeriesCount; ++s)
        transGraph->SetSeriesTitle(
            s, QString(Titles[s].Head) + Q(t.Cell(r, Titles[s].Column)).trimmed() + Titles[s].Unit);
    transGraph->SetTimeTitle(
        "TIME   (loop = " + QString::number(static_cast<double>(t.SimulationHour(r - 2)), 'f', 2) +
        ")");
    kv::Shared().lb_Loop = std::to_string(row);
    transGraph->SetCursorLabel(Q(t.Cell(r, 1)).trimmed());
    // The comfort read-out at the cursor.
    const bool comfort = W<QCheckBox>("chk_Comfort")->isChecked();
    W<QWidget>("panel_ChartPMV")->setVisible(comfort);
    if (comfort) {
        const QString text = Q(t.Cell(r, 5)).trimmed();
        W<QLabel>("lb_chartPMV")->setText("PMV : " + text);
        DrawPmv(this, {"chart_PMVcool", "chart_PMVhot", "lb_cool", "lb_hot"}, text.toDouble());
    }
}

void TForm_Zone::FillMonthlySummary(const TData_Zone &zone, const std::vector<ZoneWalkRow> &rows) {
    const S_Data_Zone &d = zone.ZoneData;
    const int n = results_ ? results_->StepsPerHour() : 1;
    const ZoneMonthly monthly = SumZoneMonthly(rows, n);
    const MonthlySummaryGrid cells = MonthlySummaryTexts(monthly, d.CHK_HL == 1, d.CHK_CL == 1);
    for (int r = 0; r < 18; ++r)
        for (int c = 0; c < 6; ++c)
            grid_QhQc->setItem(
                r, c,
                new QTableWidgetItem(
                    Q(cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
    W<QLabel>("lb_QhYear")->setText(Q(cells[14][4]));
    W<QLabel>("lb_QcYear")->setText(Q(cells[14][5]));
    W<QLabel>("Q_hmax")->setText(QString::number(static_cast<double>(monthly.PeakHeat), 'f', 1));
    W<QLabel>("Q_cmax")->setText(QString::number(static_cast<double>(monthly.PeakCool), 'f', 1));
    // Bars: heating up, cooling down, one pair per month in calendar order.
    QChart *chart = chart_QhQc->chart();
    ClearChart(chart);
    auto *heat = new QBarSet("Q-heating [kWh]");
    heat->setColor(Qt::red);
    auto *cool = new QBarSet("Q-cooling [kWh]");
    cool->setColor(Qt::blue);
    for (std::size_t m = 0; m < 12; ++m) {
        *heat << static_cast<qreal>(monthly.HeatWh[m] / 1000);
        *cool << static_cast<qreal>(monthly.CoolWh[m] / 1000);
    }
    auto *bars = new QBarSeries;
    bars->append(heat);
    bars->append(cool);
    chart->addSeries(bars);
    auto *x = new QBarCategoryAxis;
    // The axis takes a name once; repeated initials carry zero-width marks, which take no room
    // (a blank would cut the letter to "..." under a narrow bar).
    const QString mark(QChar(0x200B));
    x->append({"J", "F", "M", "A", "M" + mark, "J" + mark, "J" + mark + mark, "A" + mark, "S", "O",
               "N", "D"});
    auto *y = new QValueAxis;
    y->setTitleText("[kWh]");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    qreal top = 0, bottom = 0;
    for (QBarSet *set : {heat, cool})
        for (int m = 0; m < set->count(); ++m) {
            top = std::max(top, set->at(m));
            bottom = std::min(bottom, set->at(m));
        }
    kvgui::SetNiceRange(y, bottom, top > bottom ? top : bottom + 1, 6);
    kvgui::KeepRoundTicks(y);
}

void TForm_Zone::DrawLimitLines(const TData_Zone &zone) {
    const S_Data_Zone &d = zone.ZoneData;
    auto number = [this](const char *name, Real fallback) {
        // A field that is no number keeps the value the zone holds.
        const auto v = ParseReal(W<QLineEdit>(name)->text().toStdString());
        return v ? *v : fallback;
    };
    ComfortFixedLimits limits;
    const Real lowHP[] = {d.Tlow_HP_CatI, d.Tlow_HP_CatII, d.Tlow_HP_CatIII};
    const Real upHP[] = {d.Tup_HP_CatI, d.Tup_HP_CatII, d.Tup_HP_CatIII};
    const Real lowCP[] = {d.Tlow_CP_CatI, d.Tlow_CP_CatII, d.Tlow_CP_CatIII};
    const Real upCP[] = {d.Tup_CP_CatI, d.Tup_CP_CatII, d.Tup_CP_CatIII};
    for (std::size_t c = 0; c < 3; ++c) {
        limits.LowerHP[c] = number(ComfortLimitEditNames[0][c], lowHP[c]);
        limits.UpperHP[c] = number(ComfortLimitEditNames[1][c], upHP[c]);
        limits.LowerCP[c] = number(ComfortLimitEditNames[2][c], lowCP[c]);
        limits.UpperCP[c] = number(ComfortLimitEditNames[3][c], upCP[c]);
    }
    const int mode = W<QComboBox>("combo_DINRLT")->currentIndex();
    ComfortChart chart;
    QChartView *view = nullptr;
    if (mode >= 1) {
        AdaptiveLimitLines(chart, limits, mode, d.TrmMin, d.TrmMax);
        view = chart_DIN16798;
    } else {
        FixedLimitLines(chart, limits, coolingStart_, coolingEnd_);
        view = chart_DIN16798a;
    }
    for (int s = 1; s <= 6; ++s)
        SetPoints(Series(view, s), chart.Series[static_cast<std::size_t>(s)]);
    const bool againstTe = W<QComboBox>("combo_TopTrmTe")->currentIndex() == 1;
    for (int s = 1; s <= 6; ++s)
        Series(chart_DIN16798, s)->setVisible(!againstTe);
}

void TForm_Zone::FillEvaluation(const TData_Zone &zone, const std::vector<ZoneWalkRow> &rows, int n,
                                int startHour, bool valid) {
    (void)valid;
    const S_Data_Zone &d = zone.ZoneData;
    TVariantData *variant = FindVariantData(Node());
    const int region = variant ? variant->VarData.ClimateRegion : -1;
    const bool opDefined = d.UsageMark == 1;
    // The zone type the run evaluates is the zone's own, not one the window holds unaccepted.
    const int zoneType = d.ZONE_TYPE;
    // Reference and limit as shown; a text that is no number keeps the zone's value.
    const auto ref = ParseReal(W<QLineEdit>("edit_ClimateRefValue")->text().toStdString());
    const auto limit = ParseReal(W<QLineEdit>("edit_maxOTH")->text().toStdString());
    const Real tref = OverTempReference(region, ref ? *ref : d.CLIMATE_T);
    const Real g = limit ? *limit : d.MAX_OTH;

    // DIN 4108-2.
    const OverTempChart oc = OverTempChartOf(rows, n, startHour, opDefined, zoneType, tref, g);
    SetPoints(Series(chart_DIN4108, 0), oc.TopOrange);
    SetPoints(Series(chart_DIN4108, 1), oc.Reference);
    SetPoints(Series(chart_DIN4108, 2), oc.AreaGreen);
    SetPoints(Series(chart_DIN4108, 3), oc.TopRose);
    SetPoints(Series(chart_DIN4108, 4), oc.AreaRed);
    Series(chart_DIN4108, 5)->clear();
    for (QChartView *v : {chart_DIN4108, chart_DIN16798, chartTStd})
        ForgetZoom(v);
    FitTimeAxis(chart_DIN4108);
    FitValueAxis(chart_DIN4108, Axis(chart_DIN4108, Qt::AlignLeft));
    FitDegreeHourAxis(chart_DIN4108);
    if (auto *slider = W<QScrollBar>("ScrollBar_DIN4108")) {
        const QSignalBlocker block(slider);
        slider->setRange(0, std::max(0, static_cast<int>(rows.size()) - 1));
    }
    dinReference_ = tref;
    const ZoneOverTemp o = EvaluateOverTemp(rows, n, opDefined, region, tref, g);
    ApplyState(OverTempTexts(o, n, zoneType, opDefined, d.AN, g));

    // DIN EN 15251.
    ComfortCountInput ci;
    ci.StepsPerHour = n;
    ci.OperatingHours = &d.UsageHours;
    ci.TeRunningMean = &d.TeRunningMean;
    ci.CoolingStartHour = coolingStart_;
    ci.CoolingEndHour = coolingEnd_;
    ci.Mode = std::max(0, W<QComboBox>("combo_DINRLT")->currentIndex());
    ci.CategoryHP = std::max(0, W<QComboBox>("combo_DINCategory_HP")->currentIndex());
    ci.CategoryCP = std::max(0, W<QComboBox>("combo_DINCategory_CP")->currentIndex());
    const Real lowHP[] = {d.Tlow_HP_CatI, d.Tlow_HP_CatII, d.Tlow_HP_CatIII};
    const Real upHP[] = {d.Tup_HP_CatI, d.Tup_HP_CatII, d.Tup_HP_CatIII};
    const Real lowCP[] = {d.Tlow_CP_CatI, d.Tlow_CP_CatII, d.Tlow_CP_CatIII};
    const Real upCP[] = {d.Tup_CP_CatI, d.Tup_CP_CatII, d.Tup_CP_CatIII};
    for (std::size_t c = 0; c < 3; ++c) {
        auto number = [this](const char *name, Real fallback) {
            const auto v = ParseReal(W<QLineEdit>(name)->text().toStdString());
            return v ? *v : fallback;
        };
        ci.Limits.LowerHP[c] = number(ComfortLimitEditNames[0][c], lowHP[c]);
        ci.Limits.UpperHP[c] = number(ComfortLimitEditNames[1][c], upHP[c]);
        ci.Limits.LowerCP[c] = number(ComfortLimitEditNames[2][c], lowCP[c]);
        ci.Limits.UpperCP[c] = number(ComfortLimitEditNames[3][c], upCP[c]);
    }
    ApplyState(ComfortTexts(CountComfort(rows, ci), coolingWork_, heatingWork_));
    ComfortPointInput pi;
    pi.StepsPerHour = n;
    pi.StartHour = startHour;
    pi.OperatingHours = &d.UsageHours;
    pi.TeRunningMean = &d.TeRunningMean;
    pi.CoolingStartHour = coolingStart_;
    pi.CoolingEndHour = coolingEnd_;
    pi.Adaptive = ci.Mode >= 1;
    pi.AgainstTe = W<QComboBox>("combo_TopTrmTe")->currentIndex() == 1;
    pi.HeatingShown = W<QCheckBox>("chk_HP")->isChecked();
    pi.CoolingShown = W<QCheckBox>("chk_CP")->isChecked();
    ComfortChart cc;
    ComfortPoints(cc, rows, pi);
    QChartView *cv = pi.Adaptive ? chart_DIN16798 : chart_DIN16798a;
    QChartView *other = pi.Adaptive ? chart_DIN16798a : chart_DIN16798;
    SetPoints(Series(cv, 0), cc.CoolingPeriodPoints);
    SetPoints(Series(cv, 7), cc.HeatingPeriodPoints);
    Series(other, 0)->clear();
    Series(other, 7)->clear();
    FitAxes(cv);
    // Against the running mean the time axis ends at its largest value; against Te it follows
    // the points.
    if (pi.Adaptive && !pi.AgainstTe)
        if (QValueAxis *x = Axis(cv, Qt::AlignBottom); x && d.TrmMax > x->min())
            x->setMax(static_cast<qreal>(d.TrmMax));

    // Duration curves.
    const ZoneDurationCurves curves = ZoneDurationCurvesOf(rows, opDefined);
    const std::vector<Real> *lines[] = {&curves.Tz, &curves.Top, &curves.Te};
    for (int s = 0; s < 3; ++s) {
        ChartPoints p;
        p.reserve(lines[s]->size());
        for (std::size_t i = 0; i < lines[s]->size(); ++i)
            p.emplace_back(static_cast<double>(i), static_cast<double>((*lines[s])[i]));
        SetPoints(Series(chartTStd, s), p);
    }
    Series(chartTStd, 3)->clear();
    FitAxes(chartTStd);
    scrollBar_TStd->setRange(0, static_cast<int>(curves.Te.size()));
}

void TForm_Zone::OnDinSlider(int r) {
    if (!results_ || results_->DataRows() == 0)
        return;
    const ZoneHourlyTable &t = *results_;
    r = std::clamp(r, 0, t.DataRows() - 1);
    const int row = r + 2;
    // Half an hour right of the hourly chart's cursor, across the value axis.
    const double x = static_cast<double>(t.X(r)) + 0.5 / 24;
    QValueAxis *y = Axis(chart_DIN4108, Qt::AlignLeft);
    Series(chart_DIN4108, 5)
        ->replace(
            QList<QPointF>{QPointF(x, std::trunc(y->min())), QPointF(x, std::trunc(y->max()))});
    for (QGraphicsSimpleTextItem *text : dinCursorTime_)
        text->setText(Q(t.Cell(row, 1)).trimmed());
    PlaceDinCursorTimes();
    const double top = static_cast<double>(t.Value(r, 4));
    const double ref = static_cast<double>(dinReference_);
    W<QLabel>("lb_TRef")->setText("T-Ref = " + QString::number(ref, 'f', 1) + " °C");
    W<QLabel>("lb_Top")->setText("Top = " + QString::number(top, 'f', 1) + " °C");
    TData_Zone *zone = AsZone(NodeElement(Node()));
    const bool opDefined = zone && zone->ZoneData.UsageMark == 1;
    W<QLabel>("lb_chart_OTH")
        ->setText(top > ref && opDefined && r >= 2 && t.Row(r).WT == 1
                      ? "OTH = " + QString::number(top - ref, 'f', 1) + " Kh"
                      : QString("OTH ---"));
    if (W<QCheckBox>("chk_Comfort")->isChecked()) {
        W<QLabel>("lb_PMV_SWS")->setText("PMV = " + Q(t.Cell(row, 5)));
        W<QLabel>("lb_PPD_SWS")->setText("PPD = " + Q(t.Cell(row, 6)) + " [%]");
        DrawPmv(this, {"chart_PMVcoolSWS", "chart_PMVhotSWS", "lb_PMVcoolSWS", "lb_PMVhotSWS"},
                Q(t.Cell(row, 5)).trimmed().toDouble());
    }
    if (QValueAxis *bottom = Axis(chart_DIN4108, Qt::AlignBottom))
        bottom->setTitleText(
            "TIME   (loop = " + QString::number(static_cast<double>(t.SimulationHour(r)), 'f', 2) +
            ")");
    kv::Shared().lb_Loop = std::to_string(r);
}

void TForm_Zone::PlaceDinCursorTimes() {
    if (!chart_DIN4108 || !dinCursorTime_[0])
        return;
    QChart *chart = chart_DIN4108->chart();
    QXYSeries *cursor = Series(chart_DIN4108, 5);
    const QRectF area = chart->plotArea();
    const QPointF bottom =
        cursor->count() == 2 ? chart->mapToPosition(cursor->at(0), cursor) : QPointF();
    const QPointF top =
        cursor->count() == 2 ? chart->mapToPosition(cursor->at(1), cursor) : QPointF();
    const bool shown = cursor->count() == 2 && cursor->isVisible() && bottom.x() >= area.left() &&
                       bottom.x() <= area.right();
    for (QGraphicsSimpleTextItem *text : dinCursorTime_) {
        text->setVisible(shown);
        text->setBrush(cursor->color());
    }
    if (!shown)
        return;
    // Just right of the line, inside the plot: under its top end and over its bottom end.
    const qreal h = dinCursorTime_[0]->boundingRect().height();
    dinCursorTime_[1]->setPos(top.x() + 3, std::max(top.y(), area.top()) + 2);
    dinCursorTime_[0]->setPos(bottom.x() + 3, std::min(bottom.y(), area.bottom()) - h - 2);
}

void TForm_Zone::OnFrequencySlider(int r) {
    if (!results_)
        return;
    // The slider covers the hours the axis shows.
    if (QValueAxis *x = Axis(chartTStd, Qt::AlignBottom)) {
        const QSignalBlocker block(scrollBar_TStd);
        scrollBar_TStd->setRange(static_cast<int>(std::trunc(x->min())),
                                 static_cast<int>(std::trunc(x->max())));
        r = scrollBar_TStd->value();
    }
    QValueAxis *y = Axis(chartTStd, Qt::AlignLeft);
    QXYSeries *cursor = Series(chartTStd, 3);
    cursor->replace(
        QList<QPointF>{QPointF(r, std::trunc(y->min())), QPointF(r, std::trunc(y->max()))});
    bool ok = false;
    const int w = W<QLabel>("lb_TotNutzStd1")->text().toInt(&ok);
    auto valueAt = [this](int s, int i, double &v) {
        QXYSeries *series = Series(chartTStd, s);
        if (i < 0 || i >= series->count())
            return false;
        v = series->at(i).y();
        return true;
    };
    double tz = 0, top = 0, te = 0;
    if (ok && w > 0 && r < w && valueAt(0, r, tz) && valueAt(1, r, top)) {
        Series(chartTStd, 0)->setName("Tz : " + QString::number(tz, 'f', 2) + " °C");
        Series(chartTStd, 1)->setName("Top : " + QString::number(top, 'f', 2) + " °C");
        W<QLabel>("lb_UeberTop")->setText("Top = " + QString::number(top, 'f', 2) + " °C");
        W<QLabel>("lb_UeberTStd")->setText(QString::number(r) + " [h]");
        W<QLabel>("lb_PercentageTStd")->setText(QString::number(r * 100.0 / w, 'f', 1) + " [%]");
    } else {
        Series(chartTStd, 0)->setName("Tz : ???");
        Series(chartTStd, 1)->setName("Top : ??? °C");
        for (const char *n : {"lb_UeberTop", "lb_UeberTStd", "lb_PercentageTStd"})
            W<QLabel>(n)->setText("???");
    }
    if (valueAt(2, r, te))
        Series(chartTStd, 2)->setName("Te : " + QString::number(te, 'f', 2) + " °C");
}

void TForm_Zone::ShowPmvSummary(const TData_Zone &zone) {
    const S_Data_Zone &d = zone.ZoneData;
    // A field that is no number keeps the value the zone holds.
    auto number = [this](const char *name, Real fallback) {
        const auto v = ParseReal(W<QLineEdit>(name)->text().toStdString());
        return v ? *v : fallback;
    };
    const PmvSummary p =
        PmvSummaryOf(number("edit_ZT", d.ZT), number("edit_RT", d.TR), number("edit_a", d.A_VALUE),
                     d.ComfortConstants[21], d.ComfortConstants[22], d.CLO);
    W<QLabel>("lb_opTemp")->setText(Q(p.OperativeTemperature));
    W<QLabel>("lb_PMV")->setText(Q(p.Pmv));
    W<QLabel>("lb_PPD")->setText(Q(p.Ppd));
    const std::pair<const char *, Real> points[] = {{"chart_PMV", d.ComfortConstants[21]},
                                                    {"chart_PPD", d.ComfortConstants[22]}};
    for (const auto &[name, value] : points)
        if (auto *v = W<QChartView>(name))
            Series(v, 0)->replace(QList<QPointF>{QPointF(static_cast<qreal>(value), 0)});
}
