// Every window of every template and of the project holding every element kind, after a run, at
// its smallest size and on a large screen, walked page by page and view by view: what an engineer
// reads first in the results is there and whole. The titles of a result table stay over its data
// wherever it scrolls; the month tables show every title and figure in full beside their monthly
// bar chart; the element balance names every element it draws.
#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QAbstractItemDelegate>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <set>

#include "EveryWindowWalk.h"
#include "gui/results/ResultPage.h"
#include "gui/results/TitleRowsHeader.h"

namespace {

// Each project walked in a test of its own (templates 1 to 8 and the project of every kind): one
// walk over them all was the longest of the windows' tests, and apart they run side by side.
struct ResultViewsWalk : windowwalk::EveryWindow, ::testing::WithParamInterface<const char *> {
    // The title rows a result table shows at the top of its data, scrolled as it is now: as rows
    // in its view or in its title header.
    static int TitleRowsShown(QTableView *view, int titles) {
        if (TTitleRowsHeader *h = TTitleRowsHeader::Of(view);
            h && h->isVisible() && h->TitleRows() == titles &&
            h->RowBand(titles - 1).bottom() < h->height())
            return titles;
        int shown = 0;
        for (int r = 0; r < titles; ++r)
            if (!view->isRowHidden(r) && view->rowViewportPosition(r) >= 0 &&
                view->rowViewportPosition(r) + view->rowHeight(r) <= view->viewport()->height())
                ++shown;
        return shown;
    }

    // A result table whose title rows leave with the data: as it opens, scrolled half way and to
    // its end.
    static std::vector<std::string> ScrolledTitleFaults(QWidget *page) {
        std::vector<std::string> out;
        for (QTableView *view : page->findChildren<QTableView *>()) {
            const auto *m = qobject_cast<const TResultTableModel *>(view->model());
            if (!view->isVisible() || !m || !m->Table() || m->Table()->DataRows() < 2)
                continue;
            const int titles = m->Table()->TitleRows();
            QScrollBar *down = view->verticalScrollBar();
            const int opened = down->value();
            for (const auto &[how, at] : {std::pair{"as opened", opened},
                                          {"half way", down->maximum() / 2},
                                          {"at its end", down->maximum()}}) {
                down->setValue(at);
                const int shown = TitleRowsShown(view, titles);
                if (shown < titles)
                    out.push_back(view->objectName().toStdString() + " " + how + " shows " +
                                  std::to_string(shown) + " of its " + std::to_string(titles) +
                                  " title rows");
            }
            down->setValue(opened);
        }
        return out;
    }

    // A month table whose titles or figures are cut or lie outside its view, and one shown
    // without its bar chart beside it.
    static std::vector<std::string> MonthTableFaults(QWidget *page) {
        std::vector<std::string> out;
        for (QTableWidget *t : page->findChildren<QTableWidget *>("grid_QhQc")) {
            if (!t->isVisible())
                continue;
            // What a cell needs to show its text unshortened, as the table's painter measures it.
            QStyleOptionViewItem option;
            option.initFrom(t);
            option.font = t->font();
            const QRect seen = t->viewport()->rect();
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c) {
                    const QTableWidgetItem *item = t->item(r, c);
                    // A label over the cell shows its figure instead.
                    if (!item || item->text().trimmed().isEmpty() || t->cellWidget(r, c))
                        continue;
                    const QModelIndex index = t->model()->index(r, c);
                    const QRect cell = t->visualRect(index);
                    const int needs =
                        t->itemDelegateForIndex(index)->sizeHint(option, index).width();
                    if (cell.isEmpty() || !seen.contains(cell) || needs > cell.width())
                        out.push_back("grid_QhQc row " + std::to_string(r) + " \"" +
                                      item->text().toStdString() + "\" is cut or out of view");
                }
            QWidget *panel = t->parentWidget();
            auto *chart = panel->findChild<QChartView *>("chart_QhQc");
            if (!chart || !chart->isVisible() || chart->height() < 100)
                out.push_back("grid_QhQc without its bar chart chart_QhQc");
            for (QLabel *l : panel->findChildren<QLabel *>())
                if (l->isVisible() && !l->text().isEmpty() &&
                    QFontMetrics(l->font()).horizontalAdvance(l->text()) >
                        l->contentsRect().width())
                    out.push_back(l->objectName().toStdString() + " \"" + l->text().toStdString() +
                                  "\" is cut");
        }
        return out;
    }

    // An element balance that does not read every element's name whole under or beside its bars.
    static std::vector<std::string> BalanceNameFaults(QWidget *page) {
        std::vector<std::string> out;
        for (QChartView *view : page->findChildren<QChartView *>("Chart_Balance")) {
            if (!view->isVisible())
                continue;
            QStringList names;
            for (QAbstractAxis *a : view->chart()->axes())
                if (auto *c = qobject_cast<QBarCategoryAxis *>(a))
                    names = c->categories();
            std::vector<QRectF> drawn;
            std::multiset<QString> read;
            for (QGraphicsItem *item : view->scene()->items()) {
                auto *text = dynamic_cast<QGraphicsTextItem *>(item);
                if (!text || !text->isVisible())
                    continue;
                const QString t = text->toPlainText();
                if (t.contains(QChar(0x2026)) || t.contains("..."))
                    out.push_back("Chart_Balance: a name reads \"" + t.toStdString() + "\"");
                read.insert(QString(t).remove(QChar(0x200B)).simplified());
                drawn.push_back(text->sceneBoundingRect());
            }
            for (const QString &name : names) {
                // The names are written as rich text.
                const QString plain =
                    QTextDocumentFragment::fromHtml(QString(name).remove(QChar(0x200B)))
                        .toPlainText()
                        .simplified();
                if (read.count(plain) == 0)
                    out.push_back("Chart_Balance: \"" + plain.toStdString() + "\" not written");
            }
            // Names that overlap cannot be read either.
            for (std::size_t i = 0; i < drawn.size(); ++i)
                for (std::size_t j = i + 1; j < drawn.size(); ++j)
                    if (drawn[i].intersected(drawn[j]).height() > 2 &&
                        drawn[i].intersected(drawn[j]).width() > 2) {
                        out.push_back("Chart_Balance: two texts overlap");
                        i = drawn.size();
                        break;
                    }
        }
        return out;
    }
};

TEST_P(ResultViewsWalk, EveryWindowShowsItsResultTitlesMonthTablesAndElementNamesWhole) {
    const QString project = ProjectNamed(GetParam());
    std::set<std::string> seen;
    OpenAndRun(project);
    ForEachWindow([&](TEditorBase *editor) {
        for (const QSize size : {QSize(1, 1), QSize(1920, 1080)}) {
            editor->SubWindow()->resize(size);
            Flush();
            const QSize shown = editor->SubWindow()->size();
            const std::string where = QFileInfo(project).baseName().toStdString() + " " +
                                      editor->objectName().toStdString() + " at " +
                                      std::to_string(shown.width()) + "x" +
                                      std::to_string(shown.height());
            ForEachView(editor, where, [&](QWidget *page, const std::string &at) {
                for (const auto &check : {ScrolledTitleFaults, MonthTableFaults, BalanceNameFaults})
                    for (const std::string &f : check(page))
                        ADD_FAILURE() << at << ": " << f;
                // The variant's element table shows in the zone table's place.
                auto *elements = page->findChild<QRadioButton *>("rb_Tsi");
                if (elements && elements->isVisible() && elements->isEnabled()) {
                    elements->click();
                    Flush();
                    for (const std::string &f : ScrolledTitleFaults(page))
                        ADD_FAILURE() << at << " rb_Tsi: " << f;
                    if (QWidget *w = page->findChild<QWidget *>("grid_Collect"))
                        if (w->isVisible())
                            seen.insert(editor->objectName().toStdString() + " grid_Collect");
                    page->findChild<QRadioButton *>("rb_TQ_Zone")->click();
                    Flush();
                }
                for (const char *name : {"transGrid", "grid_Collect", "grid_TI", "grid_QhQc",
                                         "chart_QhQc", "Chart_Balance"})
                    for (QWidget *w : page->findChildren<QWidget *>(name))
                        if (w->isVisible())
                            seen.insert(editor->objectName().toStdString() + " " + name);
            });
        }
    });
    // The walk reached every view it judges: the project of every kind holds each of them.
    if (std::string(GetParam()) != "variant/everykind")
        return;
    for (const char *view :
         {"TFormVariant transGrid", "TFormVariant grid_Collect", "TFormVariant grid_TI",
          "TFormVariant grid_QhQc", "TFormVariant chart_QhQc", "TFormVariant Chart_Balance",
          "TForm_Zone transGrid", "TForm_Zone grid_QhQc", "TForm_Zone chart_QhQc",
          "TFormVarBTopak transGrid", "TFormVarBTtrans transGrid", "TForm_ErdBT transGrid"})
        EXPECT_TRUE(seen.count(view)) << view << " never shown";
}

INSTANTIATE_TEST_SUITE_P(TemplatesAndEveryKind, ResultViewsWalk,
                         ::testing::Values("template1", "template2", "template3", "template4",
                                           "template5", "template6", "template7", "template8",
                                           "variant/everykind"),
                         windowwalk::EveryWindow::ProjectCaseName);

} // namespace
