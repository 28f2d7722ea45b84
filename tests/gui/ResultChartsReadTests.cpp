// The charts of every result page as an engineer reads them, after a run of a shipped template:
// each view of each editor's results page and of the zone window is shown at the window's own
// size and at 700 x 490, and the axes are read off the drawn chart: tick labels at round steps
// (1, 2, 2.5 or 5 times a power of ten, dates at month, week, day or hour starts), no axis text
// cut short, and a plot that keeps a fair part of its view. Every chart of every window, on
// every page and view, reads at least three values on each value axis. Each view is also written
// to a PNG under the temporary folder for a look by eye.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QValueAxis>
#include <QXYSeries>
#include <cmath>
#include <map>
#include <set>
#include <typeinfo>

#include "EveryWindowWalk.h"
#include "core/adjacent/AdjWindow.h"
#include "core/adjacent/AdjacentElement.h"
#include "core/base/Numbers.h"
#include "core/ground/GroundElement.h"
#include "core/inner/InnerElement.h"
#include "core/opaque/OpaqueElement.h"
#include "core/run/RunVariant.h"
#include "core/shell/TreeCommands.h"
#include "core/tree/TreeElement.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowElement.h"
#include "gui/ChartMarkers.h"
#include "gui/ProjectForm.h"
#include "gui/adjacent/BTAdjForm.h"
#include "gui/adjacent/WinAdjForm.h"
#include "gui/ground/ErdBTForm.h"
#include "gui/inner/InnenBTForm.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/HourlyChart.h"
#include "gui/variant/VariantForm.h"
#include "gui/window/WindowForm.h"
#include "gui/zone/ZoneForm.h"
#include "gui/zoneloads/ZoneLoadEditor.h"

namespace {

// A text of a chart's axes as drawn, in scene coordinates.
struct DrawnText {
    QString Text;
    QRectF Rect;
};

bool InLegend(const QGraphicsItem *item, const QLegend *legend) {
    for (const QGraphicsItem *p = item; p; p = p->parentItem())
        if (p == legend)
            return true;
    return false;
}

// The visible texts of a chart view outside its legend: tick labels and axis titles.
std::vector<DrawnText> AxisTexts(QChartView *view) {
    std::vector<DrawnText> out;
    for (QGraphicsItem *item : view->scene()->items()) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (!text || !text->isVisible() || InLegend(text, view->chart()->legend()))
            continue;
        const QString t = text->toPlainText().trimmed();
        if (!t.isEmpty())
            out.push_back({t, text->sceneBoundingRect()});
    }
    return out;
}

bool Elided(const QString &t) { return t.contains(QChar(0x2026)) || t.contains("..."); }

// A cut text that is the start of one of the chart's axis titles (a title may break into lines).
bool IsTitleOf(QChartView *view, QString cut) {
    cut.remove(QChar(0x2026)).remove("...");
    cut = cut.simplified();
    if (cut.isEmpty())
        return false;
    static const QRegularExpression lineBreak("<br\\s*/?>");
    for (QAbstractAxis *a : view->chart()->axes())
        if (QString(a->titleText()).replace(lineBreak, " ").simplified().startsWith(cut))
            return true;
    return false;
}

// What an axis counts: plain numbers step by 1, 2, 2.5 or 5 times a power of ten, angles by
// parts of the compass, hours of the year by parts of a day, days, weeks and months.
enum class Scale { Numbers, Degrees, Hours };

bool IsRoundStep(double step, Scale scale = Scale::Numbers) {
    if (!(step > 0))
        return false;
    const std::vector<double> degrees = {15, 30, 45, 90},
                              hours = {1, 2, 3, 6, 12, 24, 48, 168, 336, 730, 1460, 2190, 4380};
    for (double s : scale == Scale::Degrees ? degrees
                    : scale == Scale::Hours ? hours
                                            : std::vector<double>{})
        if (std::abs(step - s) < 1e-6)
            return true;
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / power;
    for (double nice : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (std::abs(m - nice) < 1e-6)
            return true;
    return false;
}

// Numbers of one axis: evenly spaced by a round step, each a multiple of it.
std::string RoundNumbersFault(std::vector<double> v, Scale scale = Scale::Numbers) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    if (v.size() < 2)
        return {};
    const double step = v[1] - v[0];
    std::string list;
    for (double x : v)
        list += QString::number(x).toStdString() + " ";
    if (!IsRoundStep(step, scale))
        return "step " + std::to_string(step) + " is not round: " + list;
    for (std::size_t i = 1; i < v.size(); ++i)
        if (std::abs(v[i] - v[i - 1] - step) > 1e-6 * std::max(1.0, step))
            return "uneven ticks: " + list;
    if (std::abs(v[0] / step - std::round(v[0] / step)) > 1e-6)
        return "ticks off the step's multiples: " + list;
    return {};
}

// Dates of a time axis: month starts, or every label the same number of days (a week, a day)
// apart, or hours.
std::string RoundDatesFault(const std::vector<QString> &labels) {
    static const QRegularExpression day("^(\\d\\d)/(\\d\\d)$"), hour("^\\d\\d:00$");
    std::vector<QDate> dates;
    for (const QString &l : labels) {
        const auto m = day.match(l);
        if (m.hasMatch())
            dates.push_back(QDate(2001, m.captured(2).toInt(), m.captured(1).toInt()));
        else if (!hour.match(l).hasMatch())
            return "not a date or hour: " + l.toStdString();
    }
    if (dates.size() < 3)
        return {};
    const bool months =
        std::all_of(dates.begin(), dates.end(), [](QDate d) { return d.day() == 1; });
    if (months)
        return {};
    // Hour labels lie between the dates; the dates alone (in the axis' order, across a year's
    // end) are a day or more apart evenly.
    auto gap = [&](std::size_t i) { return (dates[i - 1].daysTo(dates[i]) + 365) % 365; };
    // Days, two days or whole weeks: anything longer is ticked at month starts.
    const qint64 g = gap(1);
    if (dates.size() == labels.size() && !(g == 1 || g == 2 || (g % 7 == 0 && g <= 28)))
        return "dates " + std::to_string(g) +
               " days apart: " + QStringList(labels.begin(), labels.end()).join(" ").toStdString();
    for (std::size_t i = 2; i < dates.size(); ++i)
        if (gap(i) != g && dates.size() == labels.size())
            return "dates not evenly spaced: " +
                   QStringList(labels.begin(), labels.end()).join(" ").toStdString();
    return {};
}

double Number(const QString &t, bool *ok, bool *degrees = nullptr) {
    QString s = t;
    s.replace(QChar(0x2212), '-');
    if (s.endsWith(QChar(0xB0))) {
        s.chop(1);
        if (degrees)
            *degrees = true;
    }
    return s.toDouble(ok);
}

struct ResultChartsRead : windowwalk::EveryWindow {
    using EveryWindow::OpenAndRun;
    void OpenAndRun(int n) { EveryWindow::OpenAndRun(Template(n)); }

    // The texts drawn around the plot of a chart, by side: the numbers of its value axes and the
    // texts under it (dates, names); what is cut short is kept apart.
    struct AxisReading {
        QRectF Plot;
        std::vector<double> Left, Right, Bottom, Top;
        std::set<Qt::Alignment::Int> InDegrees;
        std::vector<std::pair<qreal, QString>> BottomTexts;
        std::vector<QString> Cut;
    };
    static AxisReading ReadAxes(QChartView *view) {
        AxisReading r;
        QChart *chart = view->chart();
        r.Plot = chart->mapToScene(chart->plotArea()).boundingRect();
        std::set<QString> titles;
        for (QAbstractAxis *a : chart->axes())
            titles.insert(a->titleText().simplified());
        for (const DrawnText &t : AxisTexts(view)) {
            if (Elided(t.Text)) {
                r.Cut.push_back(t.Text);
                continue;
            }
            if (titles.count(t.Text.simplified()))
                continue;
            bool ok = false, degrees = false;
            const double v = Number(t.Text, &ok, &degrees);
            Qt::Alignment side;
            if (t.Rect.top() >= r.Plot.bottom() - 2) {
                side = Qt::AlignBottom;
                if (ok)
                    r.Bottom.push_back(v);
                else
                    r.BottomTexts.push_back({t.Rect.center().x(), t.Text});
            } else if (ok && t.Rect.right() <= r.Plot.left() + 2) {
                side = Qt::AlignLeft;
                r.Left.push_back(v);
            } else if (ok && t.Rect.left() >= r.Plot.right() - 2) {
                side = Qt::AlignRight;
                r.Right.push_back(v);
            } else if (ok && t.Rect.bottom() <= r.Plot.top() + 2) {
                side = Qt::AlignTop;
                r.Top.push_back(v);
            }
            if (ok && degrees)
                r.InDegrees.insert(side.toInt());
        }
        return r;
    }

    // The faults of the value axes of a chart: each with labels reads at least three values of
    // its range, evenly at a round step.
    static std::vector<std::string> ValueAxisFaults(QChartView *view, const AxisReading &r,
                                                    const std::string &name) {
        std::vector<std::string> faults;
        // The schedule charts count hours of the year along the bottom.
        const bool hours = qobject_cast<THourlyChart *>(view->parentWidget()) ||
                           view->objectName() == "chartTT" || view->objectName() == "chartExtFe";
        for (QAbstractAxis *a : view->chart()->axes()) {
            if (!qobject_cast<QValueAxis *>(a) || qobject_cast<QCategoryAxis *>(a) ||
                !a->isVisible() || !a->labelsVisible())
                continue;
            const Qt::Alignment side = a->alignment();
            const std::vector<double> &values = side == Qt::AlignLeft    ? r.Left
                                                : side == Qt::AlignRight ? r.Right
                                                : side == Qt::AlignTop   ? r.Top
                                                                         : r.Bottom;
            const std::string axis = name + " axis \"" + a->titleText().toStdString() + "\"";
            if (std::set<double>(values.begin(), values.end()).size() < 3)
                faults.push_back(axis + ": " + std::to_string(values.size()) + " labelled values");
            const Scale scale = r.InDegrees.count(side.toInt())    ? Scale::Degrees
                                : hours && side == Qt::AlignBottom ? Scale::Hours
                                                                   : Scale::Numbers;
            if (const std::string f = RoundNumbersFault(values, scale); !f.empty())
                faults.push_back(axis + ": " + f);
        }
        return faults;
    }

    // A curve that leaves its value axis' range within the time shown is cut off: each shown
    // series stays inside the range of the axis it is drawn on.
    static std::vector<std::string> CutCurveFaults(QChartView *view, const std::string &name) {
        std::vector<std::string> faults;
        for (QAbstractSeries *a : view->chart()->series()) {
            if (!a->isVisible() || a->name() == "ScrollBar")
                continue;
            QXYSeries *line = qobject_cast<QXYSeries *>(a);
            if (auto *area = qobject_cast<QAreaSeries *>(a))
                line = area->upperSeries();
            const QValueAxis *x = nullptr, *y = nullptr;
            for (QAbstractAxis *axis : a->attachedAxes())
                if (auto *v = qobject_cast<QValueAxis *>(axis))
                    (axis->orientation() == Qt::Horizontal ? x : y) = v;
            if (!line || !x || !y || qobject_cast<const QCategoryAxis *>(y) || !y->isVisible())
                continue;
            const double tolerance = 1e-6 * (y->max() - y->min());
            int cut = 0;
            for (const QPointF &p : kvgui::DrawnPoints(line))
                if (p.x() >= x->min() && p.x() <= x->max() &&
                    (p.y() < y->min() - tolerance || p.y() > y->max() + tolerance))
                    ++cut;
            if (cut > 0)
                faults.push_back(name + " \"" + a->name().toStdString() +
                                 "\": " + std::to_string(cut) + " points outside " +
                                 std::to_string(y->min()) + " .. " + std::to_string(y->max()));
        }
        return faults;
    }

    // Every fault of the visible charts inside `page`, named by `where`.
    std::vector<std::string> ChartFaults(QWidget *page, const std::string &where) {
        std::vector<std::string> faults;
        for (QChartView *view : page->findChildren<QChartView *>()) {
            if (!view->isVisible() || view->width() < 120 || view->height() < 80)
                continue;
            const std::string name = where + " " + view->objectName().toStdString();
            QChart *chart = view->chart();
            bool labelled = false;
            for (QAbstractAxis *a : chart->axes())
                labelled = labelled || (a->isVisible() && a->labelsVisible());
            if (!labelled)
                continue;
            const AxisReading r = ReadAxes(view);
            const QRectF plot = r.Plot;
            if (plot.width() < 0.4 * view->width() || plot.height() < 0.3 * view->height())
                faults.push_back(name + ": plot " + std::to_string(int(plot.width())) + " x " +
                                 std::to_string(int(plot.height())) + " in a view of " +
                                 std::to_string(view->width()) + " x " +
                                 std::to_string(view->height()));
            // A value axis says what it holds; month letters and names need no title.
            for (QAbstractAxis *a : chart->axes())
                if (a->isVisible() && a->labelsVisible() && qobject_cast<QValueAxis *>(a) &&
                    a->titleText().trimmed().isEmpty())
                    faults.push_back(name + ": an axis without title");
            for (const QString &t : r.Cut)
                faults.push_back(name + ": cut text \"" + t.toStdString() + "\"");
            // Lines told apart by colour alone must differ in it; a time cursor reads its time,
            // not a stray value.
            std::map<QRgb, QString> colours;
            for (QAbstractSeries *a : chart->series()) {
                auto *line = qobject_cast<QXYSeries *>(a);
                if (!line || !line->isVisible() || kvgui::DrawnPoints(line).isEmpty())
                    continue;
                if (line->name() == "ScrollBar") {
                    if (line->pointLabelsVisible() && line->pointLabelsFormat().contains("@yPoint"))
                        faults.push_back(name + ": the cursor shows a value, not its time");
                    continue;
                }
                const auto markers = chart->legend()->markers(line);
                if (markers.isEmpty() || !markers.first()->isVisible())
                    continue;
                const auto [at, fresh] = colours.emplace(line->color().rgb(), line->name());
                if (!fresh)
                    faults.push_back(name + ": \"" + at->second.toStdString() + "\" and \"" +
                                     line->name().toStdString() + "\" share a colour");
            }
            for (const std::string &f : ValueAxisFaults(view, r, name))
                faults.push_back(f);
            // A bar chart's categories are names, not times.
            std::vector<std::pair<qreal, QString>> bottomTexts = r.BottomTexts;
            std::sort(bottomTexts.begin(), bottomTexts.end());
            std::vector<QString> inOrder;
            for (const auto &xt : bottomTexts)
                inOrder.push_back(xt.second);
            if (r.Bottom.empty() && !inOrder.empty() && inOrder[0].contains('/'))
                if (const std::string f = RoundDatesFault(inOrder); !f.empty())
                    faults.push_back(name + " time axis: " + f);
        }
        return faults;
    }

    // Shows each view of the editor's results page at the editor's size and at 700 x 490 and
    // gathers the faults of its charts.
    std::vector<std::string> ResultPageFaults(QWidget *editor, const std::string &name) {
        std::vector<std::string> faults;
        auto *tabs = editor->findChild<QTabWidget *>();
        if (!tabs)
            return faults;
        const QSize own = editor->size();
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *results = tabs->widget(i);
            if (results->objectName().startsWith("ts_Result") ||
                results->objectName() == "ts_Glaser") {
                tabs->setCurrentIndex(i);
                for (const std::string &f : PageFaults(editor, results, own, name))
                    faults.push_back(f);
            }
        }
        return faults;
    }

    std::vector<std::string> PageFaults(QWidget *editor, QWidget *results, QSize own,
                                        const std::string &name) {
        std::vector<std::string> faults;
        for (const QSize size : {own, QSize(700, 490)}) {
            editor->resize(size);
            Flush();
            std::vector<QAbstractButton *> views;
            static const QRegularExpression viewButton("^bt_(Result|Glaser)\\d$");
            for (QAbstractButton *b : results->findChildren<QAbstractButton *>())
                if (viewButton.match(b->objectName()).hasMatch() && b->isVisible())
                    views.push_back(b);
            if (views.empty())
                views.push_back(nullptr);
            for (QAbstractButton *b : views) {
                if (b)
                    b->click();
                Flush();
                ui.Clear();
                const std::string where = name + " " + (b ? b->objectName().toStdString() : "") +
                                          " at " + std::to_string(size.width()) + "x" +
                                          std::to_string(size.height());
                for (const std::string &f : ChartFaults(results, where))
                    faults.push_back(f);
            }
        }
        return faults;
    }

    // The faults of the result pages of one editor of every kind in the open project.
    std::vector<std::string> EveryKindsFaults(int templateNumber) {
        std::vector<std::string> faults;
        std::set<std::string> seen;
        for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
            TTreeElement *element = NodeElement(node);
            if (!element || node->Level() < 2 || !element->HasEditor)
                continue;
            Tree()->Commands().OpenNodeDialog(node);
            Flush();
            auto *editor = dynamic_cast<QWidget *>(element->Editor);
            ui.Clear();
            if (!editor)
                continue;
            const std::string kind = typeid(*editor).name();
            if (seen.insert(kind).second) {
                editor->show();
                Flush();
                for (const std::string &f : ResultPageFaults(
                         editor, "template" + std::to_string(templateNumber) + " " +
                                     editor->objectName().toStdString() + "(" + node->Text() + ")"))
                    faults.push_back(f);
            }
            element->CloseForm();
            Flush();
            ui.Clear();
        }
        return faults;
    }
};

// Every chart of every window after a run, by the window's editor class. A chart listed here
// that the walk never finds on screen fails as well: a chart moved behind another switch is not
// left out unseen.
const struct {
    const char *Window;
    std::vector<std::string> Charts;
} EveryChart[] = {
    {"TFormProject", {"chart_Compare"}},
    {"TFormVariant", {"transGraphT", "transGraphQ", "chart_UserData", "Chart_Balance"}},
    {"TForm_Zone", {"transGraph", "chart_QhQc", "chart_DIN4108", "chart_DIN16798", "chartTStd"}},
    {"TFormVarBTopak", {"transGraph", "chart_SolPos", "chart_TP", "chart_tempTP"}},
    {"TFormVarBTtrans",
     {"transGraph", "transGraphS", "chart_opticalProp", "chart_SolPos", "chartTT"}},
    {"TFormWinAdj", {"chart_opticalProp", "chart_Qmon"}},
    {"TForm_ErdBT", {"transGraph", "chart_BCTemp"}},
    {"TForm_InnenBT", {"transGraph"}},
    {"TFormBTAdj", {"transGraph"}},
    {"TForm_Luftw", {"transGraph", "chartTT"}},
    {"TForm_IGain", {"transGraph"}},
    {"TForm_WB", {"transGraph"}},
};

// Choices that bring a window's other charts on screen: {window, list, item}.
const struct {
    const char *Window, *List;
    int Item;
} ChartChoices[] = {
    {"TFormVarBTtrans", "combo_Shading", 2}, // the shading schedule
};

TEST_F(ResultChartsRead,
       EveryValueAxisOfEveryWindowReadsThreeRoundValuesWholeTitlesAndHoldsItsCurves) {
    std::set<std::string> walked, seen;
    // The variant's chart of external data shows with a file only: the every-kind project once
    // more with a year of one column, for the variant window.
    const QString everyKind = QString(KV_TEST_DATA) + "/variant/everykind.kvd";
    QDir().mkpath(dir.filePath("withfile"));
    const QString ext = dir.filePath("withfile/year.ext");
    QStringList lines = {"Tb", "[C]"};
    for (int h = 0; h < 8760; ++h)
        lines << QString::number(10 + 10 * std::sin(2 * M_PI * h / 8760), 'f', 2);
    WriteFile(ext, lines.join("\r\n").toLatin1());
    QFile source(everyKind);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    const int at = text.indexOf("EXT_FILE  = ");
    ASSERT_GE(at, 0);
    text.insert(at + 12, ext.toLatin1());
    const QString withFile = dir.filePath("withfile/everykind_file.kvd");
    WriteFile(withFile, text);
    for (const QString &project : {Template(1), Template(3), everyKind, withFile}) {
        OpenAndRun(project);
        ForEachWindow([&](TEditorBase *editor) {
            const std::string name = editor->objectName().toStdString();
            if (project == withFile && name != "TFormVariant")
                return;
            if (!walked.insert(QFileInfo(project).fileName().toStdString() + name).second)
                return;
            for (const auto &c : ChartChoices)
                if (name == c.Window)
                    editor->findChild<QComboBox *>(c.List)->setCurrentIndex(c.Item);
            // At the window's smallest size and on a large screen.
            for (const QSize size : {QSize(716, 528), QSize(1920, 1080)}) {
                editor->SubWindow()->resize(size);
                Flush();
                const QSize shown = editor->SubWindow()->size();
                const std::string where = QFileInfo(project).baseName().toStdString() + " " + name +
                                          " at " + std::to_string(shown.width()) + "x" +
                                          std::to_string(shown.height());
                ForEachView(editor, where, [&](QWidget *page, const std::string &at) {
                    // The climate page's charts are read at its sizes by the variant window's
                    // own tests.
                    if (page->objectName() == "ts_Climate")
                        return;
                    for (QChartView *v : page->findChildren<QChartView *>()) {
                        if (!v->isVisible())
                            continue;
                        seen.insert(name + " " + v->objectName().toStdString());
                        const std::string chart = at + " " + v->objectName().toStdString();
                        const AxisReading r = ReadAxes(v);
                        for (const std::string &f : ValueAxisFaults(v, r, chart))
                            ADD_FAILURE() << f;
                        for (const QString &t : r.Cut)
                            if (IsTitleOf(v, t))
                                ADD_FAILURE()
                                    << chart << ": cut title \"" << t.toStdString() << "\"";
                        for (const std::string &f : CutCurveFaults(v, chart))
                            ADD_FAILURE() << f;
                    }
                });
            }
        });
    }
    for (const auto &w : EveryChart)
        for (const std::string &chart : w.Charts)
            EXPECT_TRUE(seen.count(std::string(w.Window) + " " + chart))
                << w.Window << " " << chart << " never shown";
}

TEST_F(ResultChartsRead, EveryResultChartHasRoundTicksWholeLabelsAndRoomToPlot) {
    // Template 1 holds the DIN 4108-2 evaluation, template 3 every element kind.
    for (int n : {1, 3}) {
        SCOPED_TRACE("template " + std::to_string(n));
        OpenAndRun(n);
        for (const std::string &f : EveryKindsFaults(n))
            ADD_FAILURE() << f;
    }
}

struct ResultPageMenus : ResultChartsRead {
    // The editor of the first node whose editor class is named `kind`; it stays open.
    QWidget *OpenEditorOf(const std::string &kind) {
        for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
            TTreeElement *element = NodeElement(node);
            if (!element || node->Level() < 2 || !element->HasEditor)
                continue;
            Tree()->Commands().OpenNodeDialog(node);
            Flush();
            ui.Clear();
            auto *editor = dynamic_cast<QWidget *>(element->Editor);
            if (editor && std::string(typeid(*editor).name()).find(kind) != std::string::npos) {
                editor->show();
                return editor;
            }
            element->CloseForm();
            Flush();
        }
        ADD_FAILURE() << "no editor " << kind;
        return nullptr;
    }
    // The captions of a menu's items as it lists them (separators left out).
    static std::vector<std::string> Captions(QMenu *menu, bool visibleOnly = true) {
        std::vector<std::string> out;
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && (a->isVisible() || !visibleOnly))
                out.push_back(a->text().toStdString());
        return out;
    }
    // The weekday and time of a data row of the editor's result table, as the cursor reads it.
    std::string CursorText(const kv::ResultTable &t, int row) {
        kv::TreeNode *variant = Tree()->Tree().GetFirstNode()->Item(0);
        const auto &days = FindVariantData(variant)->VarData.WeekdayTexts.Values();
        const auto hour = static_cast<std::size_t>(
            std::floor(kv::ParseReal(t.Cell(t.TitleRows() + row, 0)).value_or(0) + 1e-6));
        return days.at(hour) + " " +
               QString::fromStdString(t.Cell(t.TitleRows() + row, 1)).trimmed().toStdString();
    }
};

const std::vector<std::string> TableMenu = {"Numerical Results",
                                            "Copy column to clipboard",
                                            "Copy column to clipboard (hourly mean values)",
                                            "Copy table to clipboard",
                                            "Copy selected cells to clipboard",
                                            "Evaluation"};
const std::vector<std::string> EvaluationMenu = {"Evaluate Column",
                                                 "Mean value of all column data",
                                                 "Mean value of all positive column data",
                                                 "Mean value of all negative column data",
                                                 "Sum of all positive column data",
                                                 "Sum of all negative column data",
                                                 " Max column value ",
                                                 " Min column value "};

TEST_F(ResultPageMenus, TheWallsMenusCarryTheirCaptionsAndItsCursorTheWeekday) {
    OpenAndRun(1);
    QWidget *w = OpenEditorOf("TFormVarBTopak");
    ASSERT_NE(w, nullptr);
    auto *chart = w->findChild<TResultChart *>("transGraph");
    ASSERT_NE(chart, nullptr);
    const std::vector<std::string> chartMenu = {
        "Chart Data",
        "Switch background  <b>",
        "Legend                        <l>",
        "SHOW LEFT AXIS",
        "    Tz        : zone air temperature",
        "    Tsi       : surface temperature (inside)",
        "    Tlay     : layer temperature",
        "    Tse      : surface temperature (outside)",
        "    Te        : ambient air temperature",
        "    H/C     : heating / cooling flags",
        "    Fpro    : projection shading factor (direct radiation)",
        "    Ftot     : total shading factor (dir. +diff. radiation)",
        "SHOW RIGHT AXIS",
        "    Iabs,se  : outside surface absorped radiation",
        "    Qsi        : inside surface heat flow",
        "    Qabs,si  : total absorped radiation on inside surface",
        "    Qlayer   : total layer gains (all layer)",
        "Display values when mouse is over a line",
        "Copy chart to clipboard"};
    EXPECT_EQ(Captions(chart->Popup(), false), chartMenu);
    auto *page = w->findChild<TResultPage *>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Captions(page->TablePopup(), false), TableMenu);
    EXPECT_EQ(Captions(page->findChild<QMenu *>("Evaluation1"), false), EvaluationMenu);

    // The cursor names the weekday and time of its row; key "5" shows 3 x 49 hours each side.
    auto *slider = w->findChild<QScrollBar *>("scrollBarTime");
    ASSERT_NE(slider, nullptr);
    slider->setValue(30);
    EXPECT_EQ(chart->CursorSeries()->pointLabelsFormat().toStdString(),
              CursorText(*page->Table(), 30));
    QTest::keyClick(slider, Qt::Key_5);
    EXPECT_NEAR(chart->RangeTo() - chart->RangeFrom(), 2 * 3 * 2.04166666666667, 1e-6);
    // Zoomed, the time axis reads whole days.
    auto *tabs = w->findChild<QTabWidget *>();
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName() == "ts_Result")
            tabs->setCurrentIndex(i);
    Flush();
    for (const std::string &f : ChartFaults(w, "wall zoomed by key 5"))
        ADD_FAILURE() << f;
    std::vector<QString> dates;
    for (const DrawnText &t : AxisTexts(chart))
        if (t.Text.contains('/'))
            dates.push_back(t.Text);
    EXPECT_GE(dates.size(), 3u);
}

TEST_F(ResultPageMenus, TheZoneLoadPagesFollowTheirOwnMenusZoomAndCopies) {
    OpenAndRun(1);
    const struct {
        const char *Kind;
        std::vector<std::string> ChartMenu;
        double Factor5;
        const char *CopyHead;
    } cases[] = {
        {"TForm_IGain",
         {"Chart Data", "Switch background  <b>", "Legend                        <l>",
          "Left axis    (T)", "Right axis  (Q)", "Display values when mouse is over a line",
          "Copy chart to clipboard"},
         2.5,
         "Internal Gains:\r\n \r\nSimulation-Hour\tTime\tTe\tTz\tQic\tQir\tQi_tot\tWT\t\r\n"},
        {"TForm_WB",
         {"Chart Data", "Switch background  <b>", "Display values when mouse is over a line",
          "Copy chart to clipboard"},
         3.0,
         "Thermal Bridges:\r\n \r\nSimulation-Hour\tTime\tQ-TB\t\r\n"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Kind);
        QWidget *w = OpenEditorOf(c.Kind);
        ASSERT_NE(w, nullptr);
        auto *chart = w->findChild<TResultChart *>("transGraph");
        auto *page = w->findChild<TResultPage *>();
        ASSERT_TRUE(chart && page && page->Table());
        EXPECT_EQ(Captions(chart->Popup()), c.ChartMenu);
        EXPECT_EQ(Captions(page->TablePopup(), false), TableMenu);
        EXPECT_TRUE(page->TableText(false).startsWith(c.CopyHead))
            << page->TableText(false).left(120).toStdString();
        page->Slider()->setValue(40);
        EXPECT_EQ(chart->CursorSeries()->pointLabelsFormat().toStdString(),
                  CursorText(*page->Table(), 40));
        QTest::keyClick(page->Slider(), Qt::Key_5);
        EXPECT_NEAR(chart->RangeTo() - chart->RangeFrom(), 2 * c.Factor5 * 2.04166666666667, 1e-6);
        w->close();
        Flush();
    }
}

TEST_F(ResultPageMenus, TheComfortCalculatorShowsItsValuesOnReadableGauges) {
    OpenAndRun(1);
    QWidget *w = OpenEditorOf("TForm_Zone");
    ASSERT_NE(w, nullptr);
    auto *tabs = w->findChild<QTabWidget *>();
    ASSERT_NE(tabs, nullptr);
    QWidget *comfort = w->findChild<QWidget *>("panel_Comfort");
    ASSERT_NE(comfort, nullptr);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(comfort))
            tabs->setCurrentIndex(i);
    // Comfort switched on and taken over: the calculator computes at once.
    if (!w->findChild<QCheckBox *>("chk_Comfort")->isChecked())
        w->findChild<QPushButton *>("bt_PMV")->click();
    w->findChild<QPushButton *>("btnUebernehmen")->click();
    Flush();
    ui.Clear();
    for (const QSize size : {w->size(), QSize(700, 490)}) {
        w->resize(size);
        Flush();
        for (const char *name : {"lb_opTemp", "lb_PMV", "lb_PPD"})
            EXPECT_FALSE(w->findChild<QLabel *>(name)->text().trimmed().isEmpty()) << name;
        for (const char *name : {"chart_PMV", "chart_PPD"}) {
            auto *v = w->findChild<QChartView *>(name);
            ASSERT_NE(v, nullptr);
            EXPECT_TRUE(v->isVisible()) << name;
            const QRectF plot = v->chart()->plotArea();
            EXPECT_GE(plot.width(), 0.6 * v->width()) << name;
            EXPECT_GE(v->height(), 30) << name;
            for (const DrawnText &t : AxisTexts(v))
                EXPECT_FALSE(Elided(t.Text)) << name << " " << t.Text.toStdString();
        }
    }
}

TEST_F(ResultPageMenus, TheGlazingsOpticalChartKeepsRoomToPlotAndWholeLabels) {
    OpenAndRun(1);
    QWidget *w = OpenEditorOf("TFormVarBTtrans");
    ASSERT_NE(w, nullptr);
    auto *chart = w->findChild<QChartView *>("chart_opticalProp");
    auto *tabs = w->findChild<QTabWidget *>();
    ASSERT_TRUE(chart && tabs);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(chart))
            tabs->setCurrentIndex(i);
    // A library glazing shows the chart in the table's place ("Show graphic" ticked).
    if (!w->findChild<QAction *>("ShowGraphic")->isChecked())
        w->findChild<QAction *>("ShowGraphic")->trigger();
    for (const QSize size : {w->size(), QSize(700, 490)}) {
        w->resize(size);
        Flush();
        const std::string where = "optical chart at " + std::to_string(size.width()) + "x" +
                                  std::to_string(size.height());
        ASSERT_TRUE(chart->isVisible());
        for (const std::string &f : ChartFaults(chart->parentWidget(), where))
            ADD_FAILURE() << f;
        EXPECT_GE(chart->height(), 120) << where;
    }
}

} // namespace
