// The element windows as the user meets them: never seen before they are filled, and whole inside
// the main window's area whatever takes room from it after they opened.
#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QAbstractButton>
#include <QAbstractSeries>
#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPieSeries>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QXYSeries>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "EveryWindowWalk.h"
#include "core/airexchange/AirExchangeElement.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/tree/NodeDescr.h"
#include "core/window/WindowElement.h"
#include "core/zoneloads/ZoneLoadElements.h"
#include "gui/QtUiPort.h"
#include "gui/schedule/ScheduleGrid.h"

namespace {

using WholeWindows = windowwalk::EveryWindow;

// What a user sees of an editor: its title, the text of each field and list, whether it offers OK,
// whether it says its results do not hold, the lines of each chart on its page, and where its
// parts lie.
struct Look {
    std::vector<std::pair<std::string, std::string>> parts;
    // `placed`: with where its parts lie, which its layouts settle only before it is painted.
    Look(const TEditorBase *editor, bool placed) {
        const auto add = [this](const QObject *o, const QString &text) {
            parts.emplace_back(o->objectName().toStdString(), text.toStdString());
        };
        const QMdiSubWindow *sub = editor->SubWindow();
        add(editor, sub ? sub->windowTitle() : editor->windowTitle());
        add(editor->btnUebernehmen, editor->IsModified() ? "changed" : "unchanged");
        for (const QLineEdit *field : editor->findChildren<QLineEdit *>())
            add(field, field->text());
        for (const QComboBox *list : editor->findChildren<QComboBox *>())
            add(list, list->currentText());
        for (const QLabel *label : editor->findChildren<QLabel *>("lb_NoValidData"))
            add(label, label->isVisibleTo(editor) ? label->text() : QString("hidden"));
        // A chart on a page not shown is filled when it comes into view.
        for (const QChartView *view : editor->findChildren<QChartView *>()) {
            if (!view->isVisibleTo(editor) || !view->chart())
                continue;
            for (const QAbstractSeries *series : view->chart()->series())
                add(view, series->name() + ": " + SeriesPoints(series));
        }
        if (!placed)
            return;
        // Parts not on screen are laid out when they come into view.
        const auto place = [&](const QWidget *w) {
            const QRect r(w->mapTo(editor, QPoint()), w->size());
            add(w,
                !w->isVisible()
                    ? QString("out of view")
                    : QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
        };
        for (const QTabWidget *pages : editor->findChildren<QTabWidget *>())
            place(pages);
        for (const QScrollArea *scroll : editor->findChildren<QScrollArea *>())
            if (scroll->widget())
                place(scroll->widget());
    }
    // The points of a line, a count and their sum: a chart refilled with other values or another
    // number of them reads otherwise.
    static QString SeriesPoints(const QAbstractSeries *series) {
        const auto *line = qobject_cast<const QXYSeries *>(series);
        if (!line)
            return series->isVisible() ? "shown" : "hidden";
        double x = 0, y = 0;
        for (const QPointF &p : line->points()) {
            x += p.x();
            y += p.y();
        }
        return QString("%1 %2 points, sums %3 %4")
            .arg(series->isVisible() ? "shown" : "hidden")
            .arg(line->count())
            .arg(x, 0, 'g', 12)
            .arg(y, 0, 'g', 12);
    }
    bool operator==(const Look &) const = default;
    // The first part that reads otherwise in `other`.
    std::string Difference(const Look &other) const {
        for (std::size_t i = 0; i < parts.size() && i < other.parts.size(); ++i)
            if (parts[i] != other.parts[i])
                return parts[i].first + " \"" + parts[i].second + "\" instead of \"" +
                       other.parts[i].second + "\"";
        return "another count of parts";
    }
};

// Takes the look of every window of an area whenever a user could see it: when it is shown, at
// each paint of it or of a part of it, and at each let-through of the events while it is visible.
class SeenWatch : public QObject {
public:
    explicit SeenWatch(QMdiArea *area) : area_(area) {
        qApp->installEventFilter(this);
        // A zero timer runs at every pass of the events, however they are let through.
        connect(&letThrough_, &QTimer::timeout, this, [this] {
            for (QMdiSubWindow *sub : area_->subWindowList())
                if (sub->isVisible())
                    Take(sub, "at a let-through");
        });
        letThrough_.start(0);
    }
    ~SeenWatch() override { qApp->removeEventFilter(this); }

    // What the user saw of `editor` that differs from its settled look, one line for each look;
    // "never seen" when it was not seen at all.
    std::vector<std::string> Unsettled(const TEditorBase *editor) const {
        const auto seen = seen_.find(editor);
        if (seen == seen_.end())
            return {"never seen"};
        std::vector<std::string> out;
        for (const auto &[when, look] : seen->second)
            if (const Look settled(editor, when != Shown); !(look == settled))
                out.push_back(when + ": " + look.Difference(settled));
        return out;
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::Paint)
            return false;
        for (auto *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget())
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
                if (sub->mdiArea() == area_ && sub->isVisible())
                    Take(sub, event->type() == QEvent::Show ? Shown : "painted");
                break;
            }
        return false;
    }

private:
    static constexpr const char *Shown = "shown";
    void Take(QMdiSubWindow *sub, const std::string &when) {
        auto *editor = qobject_cast<TEditorBase *>(sub->widget());
        if (!editor || !editor->Element())
            return;
        Look look(editor, when != Shown);
        auto &looks = seen_[editor];
        for (const auto &[w, l] : looks)
            if (l == look)
                return;
        looks.emplace_back(when, std::move(look));
    }

    QMdiArea *area_;
    QTimer letThrough_;
    std::map<const TEditorBase *, std::vector<std::pair<std::string, Look>>> seen_;
};

struct WholeWindowsOfAProject : WholeWindows, ::testing::WithParamInterface<const char *> {
    QString Source() const { return ProjectNamed(GetParam()); }
    // Opens the editor of one element of each kind in the project from the tree, as a double-click
    // does, lets it settle and closes it again; each look the user saw of it before it settled
    // fails the test.
    void OpenEachKind() {
        std::set<std::string> kinds;
        for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
            TTreeElement *element = NodeElement(node);
            if (!element || !element->HasEditor || !kinds.insert(typeid(*element).name()).second)
                continue;
            const SeenWatch watch(form->mdiArea());
            Tree()->Commands().TVDblClick(node);
            Flush();
            ui.Clear();
            auto *editor = dynamic_cast<TEditorBase *>(element->Editor);
            if (!editor)
                continue; // an element without a window of its own
            for (const std::string &look : watch.Unsettled(editor))
                ADD_FAILURE() << editor->objectName().toStdString() << " of \""
                              << element->GetName() << "\" " << look;
            element->CloseForm();
            Flush();
            ui.Clear();
        }
    }
};

// Each kind of window the tree opens, in a project as it comes and after a run: whenever it can be
// seen it reads as it does once settled (its element's name, its fields filled, no change pending,
// its pages laid out).
TEST_P(WholeWindowsOfAProject, EachKindOpenedFromTheTreeIsNeverSeenUnfilled) {
    for (const bool run : {false, true}) {
        SCOPED_TRACE(run ? "after a run" : "as opened");
        if (run)
            OpenAndRun(Source());
        else
            ASSERT_TRUE(form->OpenProjectFile(Source()));
        ui.Clear();
        OpenEachKind();
    }
}

// The templates, and a project that holds an element of every kind.
INSTANTIATE_TEST_SUITE_P(TemplatesAndEveryKind, WholeWindowsOfAProject,
                         ::testing::Values("template1", "template3", "template8",
                                           "variant/everykind"),
                         WholeWindowsOfAProject::ProjectCaseName);

// The main window on the smallest screen served, a window editor opened at its full height before
// a run; after the run the area shrinks under it.
TEST_F(WholeWindows, AWindowOpenedBeforeARunStaysWholeInsideTheShrunkenArea) {
    form->setWindowState(Qt::WindowNoState);
    form->setGeometry(QRect(QPoint(0, 0), QSize(1024, 768)));
    Flush();
    OpenAndRun(Template(1), [&] {
        for (kv::TreeNode *node : Tree()->Tree().AllNodes())
            if (dynamic_cast<TBTWindow *>(NodeElement(node))) {
                Tree()->Commands().TVDblClick(node);
                break;
            }
        Flush();
        QMdiSubWindow *sub = form->mdiArea()->activeSubWindow();
        ASSERT_TRUE(sub);
        // As tall as the area holds.
        sub->resize(sub->width(), form->mdiArea()->viewport()->height());
        Flush();
    });
    // The area loses a status row's height under the window, as when the run's figures take the
    // status line's second row.
    const int areaHeight = form->mdiArea()->viewport()->height();
    form->setGeometry(QRect(QPoint(0, 0), QSize(1024, 768 - form->statusBar()->height())));
    Flush();
    ASSERT_LT(form->mdiArea()->viewport()->height(), areaHeight);
    QMdiArea *area = form->mdiArea();
    QMdiSubWindow *sub = area->activeSubWindow();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->widget()->objectName(), "TFormVarBTtrans");
    EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()))
        << "window at " << sub->x() << "," << sub->y() << " " << sub->width() << "x"
        << sub->height() << " in an area of " << area->viewport()->width() << "x"
        << area->viewport()->height();
}

// The points a chart draws: those of its shown series.
qsizetype PointsDrawn(const QChart *chart) {
    qsizetype points = 0;
    for (const QAbstractSeries *series : chart->series()) {
        if (!series->isVisible())
            continue;
        if (const auto *line = qobject_cast<const QXYSeries *>(series))
            points += line->count();
        else if (const auto *area = qobject_cast<const QAreaSeries *>(series))
            points += area->upperSeries() ? area->upperSeries()->count() : 0;
        else if (const auto *bars = qobject_cast<const QAbstractBarSeries *>(series))
            for (const QBarSet *set : bars->barSets())
                points += set->count();
        else if (const auto *pie = qobject_cast<const QPieSeries *>(series))
            points += pie->count();
    }
    return points;
}

// The PMV of a cursor stands on one of two scales, cool or warm; the other stays bare.
const std::pair<const char *, const char *> PmvScalePairs[] = {
    {"chart_PMVcool", "chart_PMVhot"}, {"chart_PMVcoolSWS", "chart_PMVhotSWS"}};

// Takes the first paint of each chart view as the view ends it (a result chart takes its new
// values as it paints): the window and page it is on, and whether its chart drew anything.
class FirstChartPaints : public QObject {
public:
    struct Paint {
        std::string Window, Page, Chart;
        qsizetype Points = 0;
        // The window said why the chart had nothing to show.
        bool Told = false;
    };
    std::vector<Paint> Paints;

    FirstChartPaints() { qApp->installEventFilter(this); }
    ~FirstChartPaints() override { qApp->removeEventFilter(this); }
    bool Painted(const QChartView *view) const { return painted_.count(view) > 0; }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (inside_ || event->type() != QEvent::Paint)
            return false;
        auto *viewport = qobject_cast<QWidget *>(watched);
        auto *view = viewport ? qobject_cast<QChartView *>(viewport->parentWidget()) : nullptr;
        if (!view || view->viewport() != viewport || !view->chart() || painted_.count(view))
            return false;
        painted_.insert(view);
        connect(view, &QObject::destroyed, this, [this, view] { painted_.erase(view); });
        {
            // The view paints here, once, and is judged as it has painted.
            const QScopedValueRollback<bool> inside(inside_, true);
            QCoreApplication::sendEvent(watched, event);
        }
        Paint p;
        p.Chart = view->objectName().toStdString();
        p.Points = PointsDrawn(view->chart());
        for (QWidget *w = view->parentWidget(); w; w = w->parentWidget()) {
            if (auto *editor = qobject_cast<TEditorBase *>(w)) {
                p.Window = editor->objectName().toStdString();
                break;
            }
            // A page of a page control: its stack's parent is the control.
            if (w->parentWidget() && qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()))
                p.Page = w->objectName().toStdString() + (p.Page.empty() ? "" : " " + p.Page);
        }
        p.Told = Told(view, p.Page);
        Paints.push_back(std::move(p));
        return true;
    }

private:
    // Whether the window tells why `view` has nothing to show: a chart of the results page by the
    // note that the results do not hold, a chart of an external file by the error beside it that
    // there is none, a PMV scale by the other scale of its pair, which holds the value.
    static bool Told(const QChartView *view, const std::string &page) {
        const TEditorBase *editor = nullptr;
        for (const QWidget *w = view; w && !editor; w = w->parentWidget())
            editor = qobject_cast<const TEditorBase *>(w);
        for (const auto &[cool, warm] : PmvScalePairs)
            for (const auto &[scale, other] : {std::pair{cool, warm}, std::pair{warm, cool}})
                if (view->objectName() == scale && editor)
                    if (const auto *partner = editor->findChild<const QChartView *>(other);
                        partner && partner->isVisible() && PointsDrawn(partner->chart()) > 0)
                        return true;
        if (editor && page.rfind("ts_Result", 0) == 0)
            for (const QLabel *note : editor->findChildren<QLabel *>("lb_NoValidData"))
                if (note->isVisible())
                    return true;
        return FileNote(view, editor) != nullptr;
    }

public:
    // The note beside a chart of the external data file that says why it has nothing to show (no
    // file, a file refused, no column chosen); null when none is shown.
    static const QLabel *FileNote(const QChartView *view, const QWidget *editor) {
        for (const QWidget *w = view->parentWidget(); w && w != editor; w = w->parentWidget())
            for (const QLabel *label : w->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                if (label->isVisible() && label->objectName().startsWith("lb_NoExtFile") &&
                    !label->text().trimmed().isEmpty())
                    return label;
        return nullptr;
    }

private:
    bool inside_ = false;
    std::set<const QObject *> painted_;
};

// Lists beside the walk's mode lists whose choices bring other charts on screen: each shows its
// choices where the walk meets it.
const windowwalk::ModeListName MoreChartLists[] = {{"TForm_Luftw", "combo_Airchange"},
                                                   {"TForm_Zone", "combo_DINRLT"}};

// Brings `w` on screen as a user does: the pages it lies on chosen, the scroll areas it lies in
// moved to it; painted.
void BringIntoView(QWidget *w) {
    for (QWidget *p = w; p->parentWidget(); p = p->parentWidget())
        if (auto *pages = qobject_cast<QTabWidget *>(p->parentWidget()->parentWidget());
            pages && pages->indexOf(p) >= 0)
            pages->setCurrentWidget(p);
    WholeWindows::Settle();
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(p))
            scroll->ensureWidgetVisible(w);
    WholeWindows::Flush();
}

// Scrolls to each chart of `editor` that is shown but lies out of view, not yet painted.
void ScrollToUnpaintedCharts(TEditorBase *editor, const FirstChartPaints &first) {
    for (QChartView *view : editor->findChildren<QChartView *>())
        if (view->isVisible() && !first.Painted(view))
            BringIntoView(view);
}

// Shows each choice of `list` in turn, painted, with the charts it brings scrolled to, and
// returns to the choice it had.
void ShowEachChoice(TEditorBase *editor, QComboBox *list, const FirstChartPaints &first) {
    const int had = list->currentIndex();
    for (int choice = 0; choice < list->count(); ++choice) {
        list->setCurrentIndex(choice);
        WholeWindows::Flush();
        ScrollToUnpaintedCharts(editor, first);
    }
    list->setCurrentIndex(had);
    WholeWindows::Flush();
}

// Presses the button `name` of `editor` where it lies, as a user does.
void Press(TEditorBase *editor, const char *name) {
    auto *button = editor->findChild<QAbstractButton *>(name);
    ASSERT_NE(button, nullptr) << name;
    BringIntoView(button);
    button->click();
    WholeWindows::Flush();
}

// Every chart of the windows the walk opens, by window: a chart a window holds that the list does
// not name fails the test, so that a chart added later is walked too.
const char *const EveryChart[] = {
    "TFormProject chart_Compare",
    "TFormVariant chart_Performance",
    "TFormVariant chart_T",
    "TFormVariant chart_I",
    "TFormVariant chart_TeSum",
    "TFormVariant chart_ItotSum",
    "TFormVariant chart_UserData",
    "TFormVariant transGraphT",
    "TFormVariant transGraphQ",
    "TFormVariant chart_QhQc",
    "TFormVariant Chart_Balance",
    "TForm_Zone chartTTH",
    "TForm_Zone chartTTC",
    "TForm_Zone chart_PMV",
    "TForm_Zone chart_PPD",
    "TForm_Zone transGraph",
    "TForm_Zone chart_PMVcool",
    "TForm_Zone chart_PMVhot",
    "TForm_Zone chart_QhQc",
    "TForm_Zone ChartCP",
    "TForm_Zone chart_DIN4108",
    "TForm_Zone chart_PMVcoolSWS",
    "TForm_Zone chart_PMVhotSWS",
    "TForm_Zone chart_DIN16798",
    "TForm_Zone chart_DIN16798a",
    "TForm_Zone chartTStd",
    "TFormVarBTopak chart_SolPos",
    "TFormVarBTopak transGraph",
    "TFormVarBTopak transGraphS",
    "TFormVarBTopak chart_tempTP",
    "TFormVarBTopak chart_TP",
    "TFormVarBTopak chart_tempVP",
    "TFormVarBTopak chart_VP",
    "TFormVarBTopak chart_GlaserWT_WV",
    "TFormVarBTtrans chart_opticalProp",
    "TFormVarBTtrans chartTT",
    "TFormVarBTtrans chartExtFe",
    "TFormVarBTtrans chart_SolPos",
    "TFormVarBTtrans transGraph",
    "TFormVarBTtrans transGraphS",
    "TFormBTAdj chartTT",
    "TFormBTAdj transGraph",
    "TFormBTAdj transGraphS",
    "TFormWinAdj chartTT",
    "TFormWinAdj chart_opticalProp",
    "TFormWinAdj chart_Qmon",
    "TFormWinAdj transGraph",
    "TForm_ErdBT chart_BCTemp",
    "TForm_ErdBT transGraph",
    "TForm_ErdBT transGraphS",
    "TForm_InnenBT transGraph",
    "TForm_InnenBT transGraphS",
    "TForm_Luftw chartTT",
    "TForm_Luftw chartTTVent",
    "TForm_Luftw chartExtFile",
    "TForm_Luftw chartExtFileVent",
    "TForm_Luftw transGraph",
    "TForm_IGain chartTT",
    "TForm_IGain chartExtFile",
    "TForm_IGain transGraph",
    "TForm_WB transGraph",
};

// The states a chart is met in: as the project opens, after a run, and with an external data file
// in the variant.
const char *const AsOpened = "as opened";
const char *const AfterARun = "after a run";
const char *const WithAFile = "with an external data file";

// Charts met in some of the states only, and why not in the others; every other chart is met as
// the project opens and after a run.
const struct {
    const char *Chart;
    std::vector<std::string> States;
    const char *Why;
} ShownInSomeStates[] = {
    {"TFormVariant chart_Performance", {AfterARun}, "the live graph of a run: a run in the look"},
    {"TFormVariant Chart_Balance", {AfterARun}, "hidden, the results said not to hold"},
    {"TForm_Zone chart_PMVcool", {AfterARun}, "the PMV of the cursor's hour of a run's results"},
    {"TForm_Zone chart_PMVhot", {AfterARun}, "the PMV of the cursor's hour of a run's results"},
    {"TFormVariant chart_UserData", {WithAFile}, "a chart of the file, which no project holds"},
};

// The charts of the inputs on screen and the change a user makes before OK: a mode of the window
// chosen in its list, then a schedule line added to `Grid`, or (without a grid) a column of the
// external data file picked in each of the mode's column lists.
const struct OnScreenCase {
    const char *Window, *Modes;
    int Mode;
    const char *Chart, *Grid;
} OnScreenCases[] = {
    {"TFormVarBTtrans", "combo_Shading", 3, "chartExtFe", nullptr},
    {"TForm_Luftw", "combo_Airchange", 3, "chartExtFile", nullptr},
    {"TForm_Luftw", "combo_Vent", 3, "chartExtFileVent", nullptr},
    {"TForm_Luftw", "combo_Airchange", 2, "chartTT", "grid_TT"},
    {"TForm_Luftw", "combo_Vent", 2, "chartTTVent", "VentGrid_TT"},
    {"TForm_IGain", "combo_Qi", 2, "chartExtFile", nullptr},
    {"TForm_IGain", "combo_Qi", 1, "chartTT", "grid_TT"},
};

// What a chart draws: each series' points, their count and sums.
QString ChartLook(const QChartView *view) {
    QString out;
    for (const QAbstractSeries *series : view->chart()->series())
        if (const auto *area = qobject_cast<const QAreaSeries *>(series))
            for (const QLineSeries *line : {area->upperSeries(), area->lowerSeries()})
                out += line ? Look::SeriesPoints(line) + "; " : QString();
        else
            out += Look::SeriesPoints(series) + "; ";
    return out;
}

// The scripted answers, with the events let through at a run's pace as the program's own port
// lets them: the windows paint while a run goes.
struct PaintingPort : kv::ScriptedUiPort {
    void processEvents() override {
        kv::ScriptedUiPort::processEvents();
        QtUiPort::LetEventsThrough();
    }
};

// Every chart of every window of the templates has its series at its first paint, on every page
// and in every mode of the window, as the project opens and after a run; a project with an
// element of every kind adds the kinds no template holds. The windows of one kind share their
// code whatever the project: each kind of element is walked in the first project that holds it.
TEST_F(WholeWindows, EveryChartOfEveryWindowIsDrawnAtItsFirstPaint) {
    // What a user does beyond the pages, views and lists of the walk to bring the other charts
    // on screen. What is set up as the project opens is taken over: the run and the look after it
    // follow it.
    enum class When { SetUp, Look, LookAfterARun };
    struct Step {
        std::string Window;
        When At;
        std::function<void(TEditorBase *)> Do;
    };
    std::vector<Step> steps = {
        // The comfort calculation: the PMV and PPD of the design point, and after the run those
        // of the hours.
        {"TForm_Zone", When::SetUp,
         [](TEditorBase *e) {
             Press(e, "bt_PMV");
             Press(e, "btnUebernehmen");
         }},
        // A moist warm room over a cold winter: condensate in the wall, its masses drawn as bars.
        {"TFormVarBTopak", When::SetUp,
         [](TEditorBase *e) {
             if (e->findChild<QAbstractButton *>("chk_GlaserUser")->isChecked())
                 Press(e, "chk_GlaserUser");
             for (const auto &[field, text] : {std::pair{"edit_Tt", "1440"},
                                               {"edit_T_Ti", "40"},
                                               {"edit_T_Phii", "60"},
                                               {"edit_T_Ta", "-20"},
                                               {"edit_T_Phia", "80"},
                                               {"edit_Vt", "2160"},
                                               {"edit_V_T", "12"},
                                               {"edit_V_Phi", "70"},
                                               {"edit_V_To", "20"}})
                 e->findChild<QLineEdit *>(field)->setText(text);
             Press(e, "btnUebernehmen");
         }},
        // A glazing of the library: its optical properties over the angle of incidence.
        {"TFormWinAdj", When::SetUp,
         [](TEditorBase *e) {
             e->findChild<QComboBox *>("combo_Auswahl")->setCurrentIndex(1);
             Press(e, "btnUebernehmen");
         }},
        // The set temperatures by schedule, heating and cooling.
        {"TForm_Zone", When::Look,
         [](TEditorBase *e) {
             for (const auto &[box, on] : {std::pair{"chk_TTH", false}, std::pair{"chk_CL", true},
                                           std::pair{"chk_TTC", false}})
                 if (e->findChild<QAbstractButton *>(box)->isChecked() != on)
                     Press(e, box);
         }},
        // The carpet plot's day course, from the plot's menu.
        {"TForm_Zone", When::Look,
         [](TEditorBase *e) {
             Press(e, "bt_Result4");
             if (auto *course = e->findChild<QAction *>("MenuItemCarp3"); course->isEnabled())
                 course->trigger();
             WholeWindows::Flush();
         }},
        // The evaporation period's diagrams.
        {"TFormVarBTopak", When::Look,
         [](TEditorBase *e) {
             Press(e, "bt_Glaser3");
             if (e->findChild<QWidget *>("bt_Glaser6")->isVisibleTo(e))
                 Press(e, "bt_Glaser6");
         }},
        // A run from the variant's own window, its live graph beside.
        {"TFormVariant", When::LookAfterARun,
         [](TEditorBase *e) {
             PaintingPort port;
             Press(e, "sbtn_Calc");
         }},
    };
    // The layer temperatures kept by the run, for the layered elements' layer view.
    for (const char *layered : {"TFormVarBTopak", "TFormBTAdj", "TForm_ErdBT", "TForm_InnenBT"})
        steps.push_back(
            {layered, When::SetUp, [](TEditorBase *e) {
                 if (!e->findChild<QAbstractButton *>("chk_SaveSchichtTemp")->isChecked())
                     Press(e, "btn_StoreLayerTemp0");
             }});

    std::set<std::string> painted, held;
    // Walks the window `editor` in `state`, its steps `at` done, and takes the first paints of
    // its charts into `first`.
    const auto walk = [&](TEditorBase *editor, const std::string &state,
                          const FirstChartPaints &first, std::set<When> at) {
        const std::string window = editor->objectName().toStdString();
        for (const Step &step : steps)
            if (step.Window == window && step.At == When::SetUp && at.count(When::SetUp)) {
                step.Do(editor);
                ui.Clear();
            }
        std::set<const QComboBox *> shown;
        ForEachMode(windowwalk::ModeList(editor), [&](int) {
            ForEachView(editor, state, [&](QWidget *, const std::string &) {
                ScrollToUnpaintedCharts(editor, first);
                for (const auto &[w, l] : MoreChartLists)
                    if (auto *list = window == w ? editor->findChild<QComboBox *>(l) : nullptr;
                        list && list->isVisible() && shown.insert(list).second)
                        ShowEachChoice(editor, list, first);
            });
        });
        for (const Step &step : steps)
            if (step.Window == window && step.At != When::SetUp && at.count(step.At)) {
                step.Do(editor);
                ScrollToUnpaintedCharts(editor, first);
                ui.Clear();
            }
        for (const QChartView *view : editor->findChildren<QChartView *>())
            held.insert(window + " " + view->objectName().toStdString());
    };
    // Judges the first paints of `first`, taken in `state`.
    const auto judge = [&](const FirstChartPaints &first, const std::string &where,
                           const char *state) {
        for (const FirstChartPaints::Paint &p : first.Paints) {
            painted.insert(p.Window + " " + p.Chart + " " + state);
            EXPECT_TRUE(p.Points > 0 || p.Told)
                << where << " " << state << " " << p.Window << " " << p.Page << " " << p.Chart
                << ": nothing drawn at its first paint, and the window does not say why";
        }
    };

    std::set<std::string> kinds;
    for (const QString &source :
         {Template(1), Template(2), Template(3), Template(4), Template(5), Template(6), Template(7),
          Template(8), ProjectNamed("variant/everykind")}) {
        const QString file = dir.filePath(QFileInfo(source).fileName());
        ASSERT_TRUE(QFile::copy(source, file));
        if (Tree() && Tree()->Commands().Modified())
            ui.Script({kv::MsgAnswer::No});
        ASSERT_TRUE(form->OpenProjectFile(file));
        ui.Clear();
        std::set<kv::TreeNode *> walked;
        for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
            TTreeElement *element = NodeElement(node);
            if (!element || !element->HasEditor)
                continue;
            const std::string kind =
                typeid(*element).name() + std::string(" ") + std::to_string(node->Data()->NodeType);
            if (kinds.insert(kind).second)
                walked.insert(node);
        }
        if (walked.empty())
            continue;
        const std::string project = QFileInfo(source).baseName().toStdString();
        for (const bool run : {false, true}) {
            if (run)
                RunFirstVariant();
            const char *state = run ? AfterARun : AsOpened;
            FirstChartPaints first;
            ForEachWindowNode(
                [&](kv::TreeNode *, TEditorBase *editor) {
                    walk(editor, project + " " + state, first,
                         run ? std::set{When::Look, When::LookAfterARun}
                             : std::set{When::SetUp, When::Look});
                },
                [&](kv::TreeNode *node) { return walked.count(node) > 0; });
            judge(first, project, state);
        }
    }
    // An external data file taken into the variant, and its window opened anew.
    kv::TreeNode *variant = Tree()->Tree().GetFirstNode()->Item(0);
    ForEachWindowNode(
        [&](kv::TreeNode *, TEditorBase *editor) {
            ui.ScriptFiles({std::string(KV_TEST_DATA) + "/check/setpoints.ext"});
            Press(editor, "btn_LoadExtFile");
            ui.Clear();
        },
        [&](kv::TreeNode *node) { return node == variant; });
    FirstChartPaints first;
    ForEachWindowNode(
        [&](kv::TreeNode *, TEditorBase *editor) { walk(editor, WithAFile, first, {When::Look}); },
        [&](kv::TreeNode *node) { return node == variant; });
    judge(first, "everykind", WithAFile);

    // The element windows with the file: the walk switches each to the file (no column picked
    // yet: the note beside the chart says so); then, before OK, a column of the file picked for
    // each value draws the chart, and a schedule line added draws its hours.
    const auto fileWindow = [](kv::TreeNode *node) {
        TTreeElement *e = NodeElement(node);
        return dynamic_cast<TBTWindow *>(e) || dynamic_cast<TData_Luftw *>(e) ||
               dynamic_cast<TData_IGain *>(e);
    };
    FirstChartPaints withFile;
    std::set<std::string> changed;
    ForEachWindowNode(
        [&](kv::TreeNode *, TEditorBase *editor) {
            walk(editor, WithAFile, withFile, {When::Look});
            const std::string window = editor->objectName().toStdString();
            for (const OnScreenCase &c : OnScreenCases) {
                if (window != c.Window)
                    continue;
                SCOPED_TRACE(window + " " + c.Chart);
                editor->findChild<QComboBox *>(c.Modes)->setCurrentIndex(c.Mode);
                auto *view = editor->findChild<QChartView *>(c.Chart);
                BringIntoView(view);
                const QString was = ChartLook(view);
                if (c.Grid) {
                    auto *grid = editor->findChild<TScheduleGrid *>(c.Grid);
                    grid->InsertLine({"1", "24", "1", "7", "1", "53", "7.5", "0.5", ""});
                } else {
                    for (QComboBox *list : editor->findChildren<QComboBox *>())
                        if (list->isVisible() && list->objectName().startsWith("combo_extFile"))
                            list->setCurrentIndex(1);
                }
                WholeWindows::Flush();
                EXPECT_NE(ChartLook(view).toStdString(), was.toStdString())
                    << "the change on screen is not drawn before OK";
                EXPECT_GT(PointsDrawn(view->chart()), 0);
                EXPECT_EQ(FirstChartPaints::FileNote(view, editor), nullptr);
                changed.insert(window + " " + c.Chart);
                ui.Clear();
            }
            // Nothing of the changes is taken over.
            ui.Script({kv::MsgAnswer::No});
        },
        fileWindow);
    judge(withFile, "everykind", WithAFile);
    for (const OnScreenCase &c : OnScreenCases)
        EXPECT_TRUE(changed.count(std::string(c.Window) + " " + c.Chart))
            << c.Window << " " << c.Chart << " not changed on screen";

    const std::set<std::string> named(std::begin(EveryChart), std::end(EveryChart));
    for (const std::string &chart : held)
        EXPECT_TRUE(named.count(chart)) << chart << ": a chart the walk is not told to meet";
    for (const char *chart : EveryChart) {
        std::vector<std::string> states = {AsOpened, AfterARun};
        std::string why;
        for (const auto &some : ShownInSomeStates)
            if (std::string(some.Chart) == chart) {
                states = some.States;
                why = std::string(" (") + some.Why + ")";
            }
        for (const std::string &state : states)
            EXPECT_TRUE(painted.count(chart + (" " + state)))
                << chart << " unseen " << state << why;
    }
}

} // namespace
