// Every window after a run of a template, walked page by page and view by view as a user
// clicks through it: at its smallest size everything it holds fits and its buttons are in
// reach, and the figures it shows read as the run counted them.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableView>
#include <QTextEdit>
#include <algorithm>
#include <iterator>
#include <set>

#include "EveryWindowWalk.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/ScheduleGrid.h"

namespace {

struct EveryWindowAfterARun : windowwalk::EveryWindow {
    // The texts `page` shows: its labels, the cells of its tables and lists, its text views.
    static std::vector<std::pair<std::string, QString>> ShownTexts(QWidget *page) {
        std::vector<std::pair<std::string, QString>> out;
        for (QLabel *l : page->findChildren<QLabel *>())
            if (l->isVisible())
                out.push_back({l->objectName().toStdString(), l->text()});
        for (QAbstractItemView *v : page->findChildren<QAbstractItemView *>()) {
            const QAbstractItemModel *m = v->model();
            if (!v->isVisible() || !m)
                continue;
            // The rows a look at the table meets (a year of hours is long).
            for (int r = 0; r < std::min(m->rowCount(), 200); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    out.push_back(
                        {v->objectName().toStdString(), m->index(r, c).data().toString()});
        }
        for (QTextEdit *t : page->findChildren<QTextEdit *>())
            if (t->isVisible())
                out.push_back({t->objectName().toStdString(), t->toPlainText()});
        for (QPlainTextEdit *t : page->findChildren<QPlainTextEdit *>())
            if (t->isVisible())
                out.push_back({t->objectName().toStdString(), t->toPlainText()});
        return out;
    }

    // What the tables on `page` fail to show: a table shows its first row (a schedule grid
    // its first line below the title rule), a schedule grid's heading its caption whole.
    static std::vector<std::string> SqueezedTables(QWidget *page) {
        std::vector<std::string> out;
        for (QTableView *t : page->findChildren<QTableView *>()) {
            if (!t->isVisible() || !t->model() || t->model()->rowCount() == 0)
                continue;
            // A schedule grid's title row is a rule over its first line.
            const int first = qobject_cast<TScheduleGrid *>(t) ? 2 : 1;
            int rows = 0;
            for (int r = 0; r < std::min(t->model()->rowCount(), first); ++r)
                rows += t->rowHeight(r);
            if (t->viewport()->height() < rows)
                out.push_back(t->objectName().toStdString() + " shows " +
                              std::to_string(t->viewport()->height()) + " of " +
                              std::to_string(rows) + " pixels of its first row");
        }
        for (TScheduleGrid *g : page->findChildren<TScheduleGrid *>())
            for (QLabel *l : g->HeadingStrip() ? g->HeadingStrip()->findChildren<QLabel *>()
                                               : QList<QLabel *>{}) {
                if (!l->isVisible())
                    continue;
                const QFontMetrics metrics(l->font());
                int widest = 0;
                for (const QString &word : l->text().split(' ', Qt::SkipEmptyParts))
                    widest = std::max(widest, metrics.horizontalAdvance(word));
                if (widest > l->contentsRect().width() ||
                    l->heightForWidth(l->width()) > l->height())
                    out.push_back(l->objectName().toStdString() + " \"" + l->text().toStdString() +
                                  "\" is cut");
            }
        return out;
    }
};

// The smallest size of each window: its outer size, frame and title bar included, or the size
// of its client area where that is what is given.
const struct {
    const char *Window;
    QSize Smallest;
    bool Client = false;
} SmallestSizes[] = {
    {"TFormProject", {716, 528}},    {"TFormVariant", {716, 528}},
    {"TForm_Zone", {716, 528}},      {"TFormVarBTopak", {716, 528}},
    {"TFormVarBTtrans", {716, 528}}, {"TFormWinAdj", {691, 477}, true},
    {"TForm_ErdBT", {716, 528}},     {"TForm_InnenBT", {716, 528}},
    {"TFormBTAdj", {716, 528}},      {"TForm_Luftw", {716, 528}},
    {"TForm_IGain", {716, 528}},     {"TForm_WB", {716, 528}},
    {"TForm_Humid", {716, 528}},
};

// Buttons that open a further part of a page, opened for the walk: {window, button}.
const std::pair<const char *, const char *> OpenedParts[] = {
    {"TForm_Zone", "lb_SimplMod"}, // the simplified model under the DIN 4108-2 chart
};

// Choices that bring a window's schedule and element tables on screen: {window, list, item}.
const struct {
    const char *Window, *List;
    int Item;
} TableChoices[] = {
    {"TForm_Luftw", "combo_Vent", 2},
    {"TForm_IGain", "combo_Qi", 1},
    {"TForm_Humid", "combo_Humid", 2},
    {"TForm_WB", "combo_TB", 1},
};

TEST_F(EveryWindowAfterARun, AtItsSmallestSizeEveryWindowHoldsWhatItShowsAndItsButtons) {
    std::set<std::string> walked;
    for (const QString &project : {Template(1), QString(KV_TEST_DATA) + "/variant/everykind.kvd"}) {
        OpenAndRun(project);
        ForEachWindow([&](TEditorBase *editor) {
            const std::string name = editor->objectName().toStdString();
            if (!walked.insert(name).second)
                return;
            for (const auto &c : TableChoices)
                if (name == c.Window)
                    editor->findChild<QComboBox *>(c.List)->setCurrentIndex(c.Item);
            QMdiSubWindow *sub = editor->SubWindow();
            // Dragged as small as it goes.
            sub->resize(1, 1);
            Flush();
            const auto *size = std::find_if(std::begin(SmallestSizes), std::end(SmallestSizes),
                                            [&](const auto &s) { return name == s.Window; });
            ASSERT_NE(size, std::end(SmallestSizes)) << name;
            EXPECT_EQ(size->Client ? sub->contentsRect().size() : sub->size(), size->Smallest)
                << name;
            const QRect client = sub->contentsRect();
            for (const auto &[window, button] : OpenedParts)
                if (name == window)
                    editor->findChild<QAbstractButton *>(button)->click();
            ForEachView(editor, name, [&](QWidget *page, const std::string &where) {
                // The climate page is laid out and read at this size by the variant window's
                // own tests.
                if (page->objectName() == "ts_Climate")
                    return;
                // The page and the bar below it get what they need: no layout is pressed below
                // its minimum, where its controls would overlap or be cut.
                std::vector<QWidget *> parts = {page};
                for (QPushButton *b : {editor->btnCancel, editor->btnUebernehmen})
                    if (b->isVisible())
                        parts.push_back(b->parentWidget());
                for (QWidget *w : parts) {
                    const QSize needs = w->minimumSizeHint();
                    EXPECT_TRUE(needs.width() <= w->width() && needs.height() <= w->height())
                        << where << " " << w->objectName().toStdString() << " needs "
                        << needs.width() << " x " << needs.height() << " and has " << w->width()
                        << " x " << w->height();
                }
                // What a scroll area holds gets the width it needs beside the scroll bar: only
                // its height scrolls.
                for (QScrollArea *s : page->findChildren<QScrollArea *>()) {
                    if (!s->isVisible() || !s->widget())
                        continue;
                    for (QWidget *w : s->widget()->findChildren<QWidget *>()) {
                        if (w->isVisible() && w->layout() && !w->objectName().startsWith("qt_")) {
                            EXPECT_LE(w->minimumSizeHint().width(), s->widget()->width())
                                << where << " " << s->objectName().toStdString() << " "
                                << w->objectName().toStdString();
                        }
                    }
                }
                for (const std::string &f : SqueezedTables(page))
                    ADD_FAILURE() << where << " " << f;
                // The buttons below the pages lie whole in the window.
                for (QPushButton *b : editor->findChildren<QPushButton *>()) {
                    const bool bottom = b == editor->btnCancel || b == editor->btnUebernehmen ||
                                        (b->text() == "?" && !page->isAncestorOf(b));
                    if (bottom && b->isVisible()) {
                        EXPECT_TRUE(client.contains(QRect(b->mapTo(sub, QPoint(0, 0)), b->size())))
                            << where << " " << b->objectName().toStdString() << " \""
                            << b->text().toStdString() << "\" lies outside";
                    }
                }
            });
        });
    }
    for (const auto &s : SmallestSizes)
        EXPECT_TRUE(walked.count(s.Window)) << s.Window << " not opened";
}

TEST_F(EveryWindowAfterARun, HoursCountAsTheRunAndNoFigureReadsMinusZero) {
    OpenAndRun(Template(1));
    // A zero with a sign: "-0", "-0.0", "-0.000", not part of a longer number.
    static const QRegularExpression minusZero("(^|[^0-9.])-0(\\.0+)?(?![0-9.])");
    ForEachWindow([&](TEditorBase *editor) {
        ForEachView(editor, editor->objectName().toStdString(),
                    [&](QWidget *page, const std::string &where) {
                        for (const auto &[name, text] : ShownTexts(page))
                            EXPECT_FALSE(minusZero.match(text).hasMatch())
                                << where << " " << name << ": " << text.toStdString();
                    });
        // The run stepped through the 8760 hours of the year.
        if (editor->objectName() == "TForm_Zone") {
            for (const char *name : {"lb_TotStd1", "lb_TotStd2", "lb_TotStd3"})
                EXPECT_EQ(editor->findChild<QLabel *>(name)->text().toStdString(), "8760") << name;
        }
    });
}

TEST_F(EveryWindowAfterARun, ResultTablesShowTheirTitlesAndFirstValuesWhole) {
    OpenAndRun(Template(1));
    ForEachWindow([&](TEditorBase *editor) {
        ForEachView(
            editor, editor->objectName().toStdString(),
            [&](QWidget *page, const std::string &where) {
                for (TResultPage *table : page->findChildren<TResultPage *>()) {
                    QTableView *view = table->TableView();
                    if (!view->isVisible())
                        continue;
                    const QFontMetrics metrics(view->font());
                    const QAbstractItemModel *m = view->model();
                    // The titles and the first day: what a look at the table meets.
                    for (int r = 0; r < std::min(m->rowCount(), 26); ++r)
                        for (int c = 0; c < m->columnCount(); ++c) {
                            const QString text = m->index(r, c).data().toString();
                            EXPECT_LE(metrics.horizontalAdvance(text) + 6, view->columnWidth(c))
                                << where << " " << view->objectName().toStdString() << " row " << r
                                << ": " << text.toStdString();
                        }
                }
            });
    });
}

} // namespace
