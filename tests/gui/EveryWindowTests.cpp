// Every window after a run of a template, walked page by page and view by view as a user
// clicks through it: the figures it shows read as the run counted them.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

#include "EveryWindowWalk.h"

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
};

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

} // namespace
