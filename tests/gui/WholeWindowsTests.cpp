// The element windows as the user meets them: never seen before they are filled, and whole inside
// the main window's area whatever takes room from it after they opened.
#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QAbstractSeries>
#include <QApplication>
#include <QAreaSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPieSeries>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QXYSeries>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "EveryWindowWalk.h"
#include "core/tree/NodeDescr.h"
#include "core/window/WindowElement.h"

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
    // there is none.
    static bool Told(const QChartView *view, const std::string &page) {
        const TEditorBase *editor = nullptr;
        for (const QWidget *w = view; w && !editor; w = w->parentWidget())
            editor = qobject_cast<const TEditorBase *>(w);
        if (editor && page.rfind("ts_Result", 0) == 0)
            for (const QLabel *note : editor->findChildren<QLabel *>("lb_NoValidData"))
                if (note->isVisible())
                    return true;
        for (const QWidget *w = view->parentWidget(); w && w != editor; w = w->parentWidget())
            for (const QLabel *label : w->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                if (label->isVisible() && label->text().contains("No external file"))
                    return true;
        return false;
    }

    bool inside_ = false;
    std::set<const QObject *> painted_;
};

// Lists beside the walk's mode lists whose choices bring other charts on screen.
const windowwalk::ModeListName MoreChartLists[] = {{"TForm_Luftw", "combo_Airchange"}};

// Shows the page of `list` and on it each of its choices in turn, painted.
void ShowEachChoiceOnItsPage(TEditorBase *editor, QComboBox *list) {
    ASSERT_NE(list, nullptr);
    for (QWidget *w = list; w != editor; w = w->parentWidget())
        if (auto *pages = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()))
            pages->setCurrentWidget(w);
    for (int choice = 0; choice < list->count(); ++choice) {
        list->setCurrentIndex(choice);
        WholeWindows::Flush();
    }
}

// Every chart of every window of the templates has its series at its first paint, on every page
// and in every mode of the window, as the project opens and after a run. The windows of one kind
// share their code whatever the template: each kind of element is walked in the first template
// that holds it.
TEST_F(WholeWindows, EveryChartOfEveryWindowIsDrawnAtItsFirstPaint) {
    std::set<std::string> kinds, painted;
    for (int n = 1; n <= 8; ++n) {
        const QString file = dir.filePath(QString("template%1.kvd").arg(n));
        ASSERT_TRUE(QFile::copy(Template(n), file));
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
        for (const bool run : {false, true}) {
            if (run)
                RunFirstVariant();
            const std::string state = "template" + std::to_string(n) + (run ? " after a run" : "");
            FirstChartPaints first;
            ForEachWindowNode(
                [&](kv::TreeNode *, TEditorBase *editor) {
                    ForEachMode(windowwalk::ModeList(editor), [&](int) {
                        ForEachView(editor, state, [](QWidget *, const std::string &) {});
                    });
                    for (const auto &[window, list] : MoreChartLists)
                        if (editor->objectName() == window)
                            ShowEachChoiceOnItsPage(editor, editor->findChild<QComboBox *>(list));
                },
                [&](kv::TreeNode *node) { return walked.count(node) > 0; });
            for (const FirstChartPaints::Paint &p : first.Paints) {
                painted.insert(p.Window + " " + p.Chart + (run ? " after a run" : ""));
                EXPECT_TRUE(p.Points > 0 || p.Told)
                    << state << " " << p.Window << " " << p.Page << " " << p.Chart
                    << ": nothing drawn at its first paint, and the window does not say why";
            }
        }
    }
    // The sun's paths of the two kinds of outer element, each drawn from its own code, and a chart
    // only another list than the window's mode list brings on screen.
    for (const char *chart : {"TFormVarBTopak chart_SolPos", "TFormVarBTtrans chart_SolPos",
                              "TForm_Luftw chartExtFile"})
        for (const char *state : {"", " after a run"})
            EXPECT_TRUE(painted.count(chart + std::string(state))) << chart << state << " unseen";
}

} // namespace
