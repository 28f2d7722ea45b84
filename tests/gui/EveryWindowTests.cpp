// Every window after a run of a template, walked page by page and view by view as a user
// clicks through it: at its smallest size everything it holds fits and its buttons are in
// reach, and the figures it shows read as the run counted them.
#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSeries>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLegend>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "EveryWindowWalk.h"
#include "core/variant/VariantRecord.h"
#include "gui/ChartReduce.h"
#include "gui/SqueezeLabel.h"
#include "gui/StartForm.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/ScheduleGrid.h"

namespace {

struct EveryWindowAfterARun : windowwalk::EveryWindow {
    // Runs the project of every kind for a month at one-minute steps; returns the steps run
    // (0 when the run failed).
    std::size_t RunAMonthAtMinuteSteps() {
        const QString file = dir.filePath("everykind.kvd");
        if (!QFile::copy(QString(KV_TEST_DATA) + "/variant/everykind.kvd", file) ||
            !form->OpenProjectFile(file))
            return 0;
        kv::TreeNode *variant = Tree()->Tree().GetFirstNode()->Item(0);
        TVariantData &v = *FindVariantData(variant);
        v.TSTEP = TimeStepChoiceOf(60);
        v.STARTM = v.STARTD = v.STOPM = 0;
        v.STOPD = 30;
        Tree()->SelectNode(variant);
        Click("btn_StartSim");
        EXPECT_EQ(v.VarData.ResultsValid, 1) << ::testing::PrintToString(ui.Texts());
        ui.Clear();
        if (v.VarData.ResultsValid != 1)
            return 0;
        // More steps than an hourly year has hours: the climate's hourly series are no copy.
        return static_cast<std::size_t>(v.VarData.StepsPerHour) *
               static_cast<std::size_t>(v.VarData.HourCounter - 1);
    }

    // Per-step result series of an element of the kinds whose editors keep a working copy (none
    // for other kinds).
    static std::vector<const std::vector<Real> *> StepSeries(const TTreeElement &element) {
        if (auto *e = dynamic_cast<const TBTadj *>(&element))
            return {&e->Data.Qabs1, &e->Data.Ts2, &e->Data.QLayer, &e->Data.Flow12};
        if (auto *e = dynamic_cast<const TData_ErdBT *>(&element))
            return {&e->Data.QsiSeries, &e->Data.TsiSeries, &e->Data.QLayerSeries,
                    &e->Data.TbHourly};
        if (auto *e = dynamic_cast<const TData_InnenBT *>(&element))
            return {&e->SimData.Qabs1, &e->SimData.Tsi2, &e->SimData.Qlayer};
        if (auto *e = dynamic_cast<const TBTWindow *>(&element))
            return {&e->Data.resFtot, &e->Data.resTsi, &e->Data.resTnode[0], &e->Data.Fe_h};
        return {};
    }
    static const TTreeElement *WorkingCopy(TEditorBase *editor) {
        if (auto *f = dynamic_cast<TFormBTAdj *>(editor))
            return &f->WorkData();
        if (auto *f = dynamic_cast<TForm_ErdBT *>(editor))
            return &f->WorkData();
        if (auto *f = dynamic_cast<TForm_InnenBT *>(editor))
            return &f->WorkData();
        if (auto *f = dynamic_cast<TFormVarBTtrans *>(editor))
            return &f->WorkData();
        return nullptr;
    }
    static std::vector<std::vector<Real>> Values(const TTreeElement &element) {
        std::vector<std::vector<Real>> out;
        for (const std::vector<Real> *s : StepSeries(element))
            out.push_back(*s);
        return out;
    }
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
        // Below its headings a schedule grid's title row is a thin rule, no empty line.
        for (TScheduleGrid *g : page->findChildren<TScheduleGrid *>())
            if (g->isVisible() && g->HeadingStrip() && g->rowHeight(0) > 4)
                out.push_back(g->objectName().toStdString() + " shows its title row " +
                              std::to_string(g->rowHeight(0)) + " pixels high below its headings");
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

// ---- texts cut out of reach ----
//
// A text is cut when the rectangle it is drawn in (a label's text at its alignment, a check box's
// box and caption, a list's chosen item in its field, a group's title) leaves the part of the
// window that can be brought on screen: the control's own rectangle cut by each of its parents',
// where a scroll area's viewport cuts only along what its scroll bars move. A field or a list
// cut that way hides what it holds; a field's value (a number or a formula) shows whole. A list
// that scrolls sideways shows every item; one that cannot shows each whole.
// Meant to be short, and not cut here: a file's path, which gives way at its start to the file's
// name while its tooltip holds it whole; a title whose blank runs shorten (cut only when its
// ellipsis shows); a field of free text (a name, a comment), which scrolls its text as it is
// edited; the tabs of a page control, which scroll; the headings over a schedule grid, which
// follow the grid's sideways scrolling and are judged with the grid.

// The part of `w`, in its own coordinates, that `window` can bring on screen: what each parent
// shows of it, from the window down, where the viewport of a scroll area that shows any of
// itself shows all of what it holds along the directions its scroll bars move.
QRect Reachable(const QWidget *w, const QWidget *window) {
    std::vector<const QWidget *> chain;
    for (const QWidget *c = w; c && c != window; c = c->parentWidget())
        chain.push_back(c);
    QRect shown = window->rect();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const QWidget *c = *it, *p = c->parentWidget();
        const auto *area =
            p ? qobject_cast<const QAbstractScrollArea *>(p->parentWidget()) : nullptr;
        const bool scrolls = area && area->viewport() == p && !shown.isEmpty();
        shown = shown.translated(-c->pos()) & c->rect();
        if (scrolls && area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            shown = QRect(0, shown.top(), c->width(), shown.height());
        if (scrolls && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            shown = QRect(shown.left(), 0, shown.width(), c->height());
    }
    return shown;
}

// Plain text as a label lays it out, each line without the blanks that end it.
QSize PlainTextSize(const QFont &font, const QString &text) {
    const QFontMetrics fm(font);
    QStringList lines = text.split('\n');
    int width = 0;
    for (QString &line : lines) {
        while (line.endsWith(' '))
            line.chop(1);
        width = std::max(width, fm.horizontalAdvance(line));
    }
    return {width, int(lines.size()) * fm.height()};
}

// Where a label draws its text, or nothing for a label without text; `cut` is set for a text
// that is cut at its own width whatever its place.
std::optional<QRect> LabelText(const QLabel *l, bool *cut) {
    const QString text = l->text();
    if (text.trimmed().isEmpty() || !l->pixmap().isNull())
        return std::nullopt;
    QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    if (const auto *path = qobject_cast<const TPathLabel *>(l)) {
        // A path gives way at its start to the file's name; its tooltip reads it whole.
        *cut = path->Shown() != text && path->toolTip() != text;
        return QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                                   PlainTextSize(l->font(), path->Shown()), room);
    }
    if (const auto *squeezed = qobject_cast<const TSqueezeLabel *>(l)) {
        *cut = squeezed->Shown().contains(QChar(0x2026));
        return QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                                   PlainTextSize(l->font(), squeezed->Shown()), room);
    }
    const bool rich = l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (l->wordWrap()) {
        // A wrapped text breaks between words only: its longest word fits the width, its lines
        // the height.
        const QFontMetrics fm(l->font());
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        rich ? doc.setHtml(text) : doc.setPlainText(text);
        int widest = 0;
        for (const QString &word :
             doc.toPlainText().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
            widest = std::max(widest, fm.horizontalAdvance(word));
        *cut = widest > room.width();
        const int height = l->heightForWidth(l->width()) - (l->height() - room.height());
        return QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                                   QSize(std::min(widest, room.width()), height), room);
    }
    QSize size;
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        size = doc.size().toSize();
    } else {
        size = PlainTextSize(l->font(), text);
    }
    const int indent = l->indent() > 0 ? l->indent() : 0;
    room.adjust(l->alignment() & Qt::AlignLeft ? indent : 0, 0,
                l->alignment() & Qt::AlignRight ? -indent : 0, 0);
    return QStyle::alignedRect(l->layoutDirection(), l->alignment(), size, room);
}

// The width a line edit gives its text, as its painter lays it out (less the cursor's margin).
int TextRoom(const QLineEdit *e) {
    QStyleOptionFrame option;
    option.initFrom(e);
    option.lineWidth = e->hasFrame() ? 1 : 0;
    return e->style()
               ->subElementRect(QStyle::SE_LineEditContents, &option, e)
               .marginsRemoved(e->textMargins())
               .width() -
           4;
}

// The texts on `page` that are cut or lie where `window` cannot bring them on screen.
std::vector<std::string> CutTexts(QWidget *page, QWidget *window) {
    std::vector<std::string> out;
    auto judge = [&](QWidget *w, const QString &text, const QRect &drawn, bool cut) {
        const QRect reach = Reachable(w, window);
        // A pixel's rounding is no cut.
        if (!cut && reach.adjusted(-1, -1, 1, 1).contains(drawn))
            return;
        out.push_back(std::string(w->metaObject()->className()) + " " +
                      w->objectName().toStdString() + " \"" + text.simplified().toStdString() +
                      "\" needs " + std::to_string(drawn.width()) + " x " +
                      std::to_string(drawn.height()) + (cut ? " and is cut" : "") + ", shows " +
                      std::to_string(reach.width()) + " x " + std::to_string(reach.height()));
    };
    std::set<QWidget *> headings;
    for (TScheduleGrid *g : page->findChildren<TScheduleGrid *>())
        if (g->HeadingStrip())
            for (QWidget *h : g->HeadingStrip()->findChildren<QWidget *>())
                headings.insert(h);
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->objectName().startsWith("qt_") || headings.count(w))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            bool cut = false;
            if (const auto drawn = LabelText(l, &cut))
                judge(l, l->text(), *drawn, cut);
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *b = static_cast<QAbstractButton *>(w);
            if (b->text().trimmed().isEmpty())
                continue;
            // The box and its caption from the left, the caption's line high.
            const QSize hint = b->sizeHint();
            const int line = b->fontMetrics().height();
            judge(b, b->text(), QRect(0, (b->height() - line) / 2, hint.width(), line), false);
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            if (g->title().trimmed().isEmpty())
                continue;
            QStyleOptionGroupBox option;
            option.initFrom(g);
            option.text = g->title();
            option.subControls = QStyle::SC_GroupBoxLabel |
                                 (g->isCheckable() ? QStyle::SC_GroupBoxCheckBox : QStyle::SC_None);
            QRect title = g->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                     QStyle::SC_GroupBoxLabel, g);
            const int needs = g->fontMetrics().horizontalAdvance(g->title());
            judge(g, g->title(), title, title.width() < needs);
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            if (c->currentText().trimmed().isEmpty())
                continue;
            QStyleOptionComboBox option;
            option.initFrom(c);
            option.editable = c->isEditable();
            const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, c);
            const bool icon = !c->itemIcon(c->currentIndex()).isNull();
            const int needs = PlainTextSize(c->font(), c->currentText()).width() +
                              (icon ? c->iconSize().width() + 4 : 0) + 2;
            judge(c, c->currentText(), QRect(field.left(), field.top(), needs, field.height()),
                  needs > field.width());
        } else if (auto *v = qobject_cast<QListView *>(w)) {
            const QAbstractItemModel *m = v->model();
            if (!m || m->rowCount() == 0)
                continue;
            judge(v, m->index(0, v->modelColumn()).data().toString(), v->rect(), false);
            if (v->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                continue;
            for (int r = 0; r < std::min(m->rowCount(), 200); ++r) {
                const QModelIndex i = m->index(r, v->modelColumn());
                const int needs = v->sizeHintForIndex(i).width();
                if (needs > v->viewport()->width())
                    judge(v, i.data().toString(), QRect(0, 0, needs, 1), true);
            }
        } else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w)) {
            // A spin box's or list's own field is judged with it.
            if (qobject_cast<QAbstractSpinBox *>(w->parentWidget()) ||
                qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            auto *e = qobject_cast<QLineEdit *>(w);
            bool cut = false;
            static const QRegularExpression value("^[-+*/().0-9eE ]+$");
            if (e && value.match(e->text()).hasMatch()) {
                cut = e->fontMetrics().horizontalAdvance(e->displayText()) > TextRoom(e);
            }
            // A text longer than its field reads from its start (the field's cursor at the start
            // or within the text's first part) until the user works in the field.
            if (e && !e->hasFocus() &&
                e->fontMetrics().horizontalAdvance(e->displayText()) > TextRoom(e) &&
                e->fontMetrics().horizontalAdvance(e->displayText().left(e->cursorPosition())) >
                    TextRoom(e))
                out.push_back(std::string("QLineEdit ") + e->objectName().toStdString() + " \"" +
                              e->text().toStdString() + "\" shows its end, not its start");
            judge(w, e ? e->text() : qobject_cast<QAbstractSpinBox *>(w)->text(), w->rect(), cut);
        }
    }
    return out;
}

// ---- texts cut where the window has room, controls drawn over each other ----

// Whether `w` is a part of a control (a button's caption, a list's field, a view's scroll bars or
// cell editor) rather than a control of its own; what a scroll area holds is on its own.
bool PartOfAControl(const QWidget *w, const QWidget *window) {
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractButton *>(p) || qobject_cast<const QComboBox *>(p) ||
            qobject_cast<const QAbstractSpinBox *>(p) ||
            (qobject_cast<const QAbstractScrollArea *>(p) && !qobject_cast<const QScrollArea *>(p)))
            return true;
    return false;
}

// The texts on `page` cut although `window` has room for them: a field's text (a name or a comment
// as much as a value), a path or a list's item that needs more width than it has while the window
// is wider than its smallest width `smallest` by at least what is missing, room a layout could
// have given it. At the window's smallest size the rules of CutTexts hold alone. A path may be cut
// at that size (it gives way at its start to its file's name); `pathsAtSmallest`, when given,
// holds each path's width there, and what the window grew by beyond what its path was given is
// the room the path lacks.
std::vector<std::string>
CutWithRoom(QWidget *page, QWidget *window, int smallest,
            const std::map<const QWidget *, int> *pathsAtSmallest = nullptr) {
    std::vector<std::string> out;
    const int spare = window->width() - smallest;
    auto judge = [&](QWidget *w, const QString &text, int needs, int has, int given = 0) {
        if (needs > has && needs - has <= spare - given)
            out.push_back(std::string(w->metaObject()->className()) + " " +
                          w->objectName().toStdString() + " \"" + text.toStdString() + "\" needs " +
                          std::to_string(needs) + " pixels and has " + std::to_string(has) +
                          " in a window " + std::to_string(spare) +
                          " pixels wider than its smallest");
    };
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->objectName().startsWith("qt_") || PartOfAControl(w, window))
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (e->displayText().trimmed().isEmpty())
                continue;
            judge(e, e->text(), e->fontMetrics().horizontalAdvance(e->displayText()), TextRoom(e));
        } else if (auto *path = qobject_cast<TPathLabel *>(w)) {
            const int has = path->contentsRect().width() - 2 * path->margin();
            int given = 0;
            if (pathsAtSmallest)
                if (const auto at = pathsAtSmallest->find(path); at != pathsAtSmallest->end())
                    given = std::max(0, has - at->second);
            judge(path, path->text(), PlainTextSize(path->font(), path->text()).width(), has,
                  given);
        } else if (auto *v = qobject_cast<QListView *>(w)) {
            const QAbstractItemModel *m = v->model();
            for (int r = 0; m && r < std::min(m->rowCount(), 200); ++r) {
                const QModelIndex i = m->index(r, v->modelColumn());
                judge(v, i.data().toString(), v->sizeHintForIndex(i).width(),
                      v->viewport()->width());
            }
        }
    }
    return out;
}

// Whether a layout of `w`'s parent places `w` (a widget placed by hand lies where its window
// means it to, over another one or not).
bool PlacedByALayout(const QWidget *w) {
    const std::function<bool(QLayout *)> holds = [&](QLayout *l) {
        for (int i = 0; l && i < l->count(); ++i) {
            QLayoutItem *item = l->itemAt(i);
            if (item->widget() == w || (item->layout() && holds(item->layout())))
                return true;
        }
        return false;
    };
    return w->parentWidget() && holds(w->parentWidget()->layout());
}

// KV_SCREENSHOT names a folder that takes a picture of every view and state walked.
void GrabWhereAsked(QWidget *window, const std::string &where) {
    if (const QString folder = qEnvironmentVariable("KV_SCREENSHOT"); !folder.isEmpty())
        window->grab().save(
            folder + "/" +
            QString::fromStdString(where).replace(QRegularExpression("[^\\w]+"), "_") + ".png");
}

// The controls on `page` that `window` draws over each other: buttons, fields, lists, views,
// sliders and labels with a text or a picture that layouts place, neither inside the other,
// whose shown parts (their rectangles cut by their parents') share more than a pixel's rounding:
// a layout pressed below what they need.
std::vector<std::string> DrawnOverEachOther(QWidget *page, QWidget *window) {
    struct Shown {
        QWidget *w;
        QRect r;
    };
    std::vector<std::string> out;
    std::vector<Shown> controls;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->objectName().startsWith("qt_") || PartOfAControl(w, window))
            continue;
        const auto *l = qobject_cast<QLabel *>(w);
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
                             qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
                             qobject_cast<QAbstractScrollArea *>(w) ||
                             qobject_cast<QAbstractSlider *>(w) ||
                             (l && (!l->text().trimmed().isEmpty() || !l->pixmap().isNull()));
        if (!control || !PlacedByALayout(w))
            continue;
        QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        if (!r.isEmpty())
            controls.push_back({w, r});
    }
    auto text = [](QRect r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
    };
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Shown &a = controls[i], &b = controls[j];
            if (a.w->isAncestorOf(b.w) || b.w->isAncestorOf(a.w))
                continue;
            const QRect both = a.r & b.r;
            if (both.width() > 1 && both.height() > 1)
                out.push_back(std::string(a.w->metaObject()->className()) + " " +
                              a.w->objectName().toStdString() + " at " + text(a.r) + " and " +
                              b.w->metaObject()->className() + " " +
                              b.w->objectName().toStdString() + " at " + text(b.r) +
                              " are drawn over each other");
        }
    return out;
}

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
    {"TForm_Luftw", "combo_Vent", 2},       {"TForm_IGain", "combo_Qi", 1},
    {"TForm_Humid", "combo_Humid", 2},      {"TForm_WB", "combo_TB", 1},
    {"TFormBTAdj", "combo_AirCoupling", 2},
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

// What on `page` scrolls sideways: a page narrower than what it holds is laid out anew (its parts
// below each other, its lines broken), only its height scrolls; a schedule grid wider than its
// narrow form shows all its columns, its remark taking what the others leave.
std::vector<std::string> SidewaysScrolls(QWidget *page) {
    std::vector<std::string> out;
    for (QScrollArea *s : page->findChildren<QScrollArea *>())
        if (s->isVisible() && s->horizontalScrollBar()->isVisible())
            out.push_back(s->objectName().toStdString() + " scrolls sideways: it holds " +
                          std::to_string(s->widget() ? s->widget()->width() : 0) + " in " +
                          std::to_string(s->viewport()->width()) + " pixels");
    for (TScheduleGrid *g : page->findChildren<TScheduleGrid *>())
        if (g->isVisible() && g->Settings().RemarkNarrowLimit > 0 &&
            g->width() > g->Settings().RemarkNarrowLimit &&
            g->horizontalHeader()->length() > g->viewport()->width())
            out.push_back(g->objectName().toStdString() + " scrolls sideways: its columns take " +
                          std::to_string(g->horizontalHeader()->length()) + " of " +
                          std::to_string(g->viewport()->width()) + " pixels");
    return out;
}

// The contrast of a colour with black: its relative luminance, and black's, each with the glare
// of a screen's surround, as a ratio.
double ContrastWithBlack(const QColor &c) {
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double luminance =
        0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    return (luminance + 0.05) / 0.05;
}

// The texts of the charts in `window` (shown or waiting for a run) drawn on black in a colour
// that does not read there: contrast below 4.5 to 1.
std::vector<std::string> FaintTextsOnBlack(QWidget *window) {
    std::vector<std::string> out;
    for (QChartView *v : window->findChildren<QChartView *>()) {
        QChart *chart = v->chart();
        if (!chart || chart->backgroundBrush().color() != QColor(Qt::black) ||
            chart->backgroundBrush().style() == Qt::NoBrush)
            continue;
        auto judge = [&](const QString &text, const QColor &colour, const char *what) {
            if (text.trimmed().isEmpty() || colour.alpha() == 0)
                return;
            if (const double ratio = ContrastWithBlack(colour); ratio < 4.5)
                out.push_back("chart " + v->objectName().toStdString() + " " + what + " \"" +
                              text.toStdString() + "\" in " + colour.name().toStdString() +
                              " on black: contrast " + std::to_string(ratio) + " to 1");
        };
        judge(chart->title(), chart->titleBrush().color(), "title");
        for (QAbstractAxis *a : chart->axes()) {
            if (!a->isVisible())
                continue;
            if (a->isTitleVisible())
                judge(a->titleText(), a->titleBrush().color(), "axis title");
            if (a->labelsVisible())
                judge("labels of " + a->titleText(), a->labelsColor(), "axis");
        }
        if (chart->legend() && chart->legend()->isVisible())
            for (QAbstractSeries *series : chart->series())
                judge(series->name(), chart->legend()->labelColor(), "legend");
    }
    return out;
}

// Each project walked in a test of its own: templates 1 to 8 and the project of every kind.
struct EveryTextOfAProject : EveryWindowAfterARun, ::testing::WithParamInterface<const char *> {};

TEST_P(EveryTextOfAProject, ReadsWholeOrScrollsIntoViewInEveryWindowAtTheSizesAUserMeets) {
    form->showNormal();
    form->resize(1920, 1080);
    Flush();
    const QString project = QString(GetParam()).startsWith("template")
                                ? Template(QString(GetParam()).mid(8).toInt())
                                : QString(KV_TEST_DATA) + "/variant/" + GetParam() + ".kvd";
    // Before the run each window as it opens, page by page: the first a user meets.
    OpenAndRun(project, [&] {
        ForEachWindow([&](TEditorBase *editor) {
            const QSize size = editor->SubWindow()->size();
            const std::string at =
                std::string(GetParam()) + " before the run " + editor->objectName().toStdString() +
                " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
            QTabWidget *pages = PageControl(editor);
            for (int i = 0; i < (pages ? pages->count() : 1); ++i) {
                if (pages)
                    pages->setCurrentIndex(i);
                Flush();
                QWidget *page = pages ? pages->widget(i) : editor;
                for (const std::string &f : CutTexts(page, editor))
                    ADD_FAILURE() << at << " " << page->objectName().toStdString() << " " << f;
                GrabWhereAsked(editor, at + " " + page->objectName().toStdString());
            }
        });
    });
    ForEachWindow([&](TEditorBase *editor) {
        const std::string name = editor->objectName().toStdString();
        QMdiSubWindow *sub = editor->SubWindow();
        QComboBox *modes = windowwalk::ModeList(editor);
        // The window is met first as it opens, before any drag.
        const QSize opening = sub->size();
        const QSize least = sub->minimumSize();
        const int smallest = least.width() - (sub->width() - editor->width());
        for (const QSize size :
             windowwalk::WalkedSizes(opening, least, sub->mdiArea()->viewport()->size())) {
            const bool large = size.isEmpty();
            if (large) {
                sub->showMaximized();
            } else if (size != sub->size()) {
                sub->showNormal();
                // Dragged as small as it goes.
                sub->resize(size == least ? QSize(1, 1) : size);
                EXPECT_EQ(sub->size(), size) << name;
            }
            // Each view is painted as ForEachView visits it.
            Settle();
            // Between the opening, the smallest and the largest size a window shows each mode's
            // page as at those: the sizes between cost one mode, the one it is left in.
            const bool between = !large && size != least && size != opening;
            ForEachMode(between ? nullptr : modes, [&](int) {
                const std::string at =
                    std::string(GetParam()) + " " + name + " at " + std::to_string(sub->width()) +
                    "x" + std::to_string(sub->height()) + (large ? " maximised" : "") +
                    (modes ? " \"" + modes->currentText().trimmed().toStdString() + "\"" : "");
                ForEachView(editor, at, [&](QWidget *page, const std::string &where) {
                    // A page's scroll area settles on its content's width a pass later.
                    Flush();
                    for (const std::string &f : CutTexts(page, editor))
                        ADD_FAILURE() << where << " " << f;
                    for (const std::string &f : SidewaysScrolls(page))
                        ADD_FAILURE() << where << " " << f;
                    for (const std::string &f : windowwalk::CutCells(page))
                        ADD_FAILURE() << where << " " << f;
                    for (const std::string &f : CutWithRoom(page, editor, smallest))
                        ADD_FAILURE() << where << " " << f;
                    for (const std::string &f : SqueezedTables(page))
                        ADD_FAILURE() << where << " " << f;
                    if (!large)
                        for (const std::string &f : DrawnOverEachOther(page, editor))
                            ADD_FAILURE() << where << " " << f;
                    GrabWhereAsked(editor, where);
                });
            });
        }
        for (const std::string &f : FaintTextsOnBlack(editor))
            ADD_FAILURE() << GetParam() << " " << name << " " << f;
    });
}

INSTANTIATE_TEST_SUITE_P(TemplatesAndEveryKind, EveryTextOfAProject,
                         ::testing::Values("template1", "template2", "template3", "template4",
                                           "template5", "template6", "template7", "template8",
                                           "everykind"),
                         [](const auto &info) { return std::string(info.param); });

// The library windows as a user works them, at the sizes a user meets them (the smallest a drag
// leaves them, the size they open with, sizes between and maximised): each category chosen, each
// element of the wall library chosen, the material library's editing panel open. A window is never
// smaller than its controls need.
TEST_F(EveryWindowAfterARun, TheLibraryWindowsHoldTheirControlsAndReadWholeAtEverySize) {
    form->showNormal();
    form->resize(1920, 1080);
    Flush();
    OpenAndRun(Template(1));
    bool opened = false;
    ForEachWindow([&](TEditorBase *editor) {
        if (opened || !dynamic_cast<TFormVarBTopak *>(editor))
            return;
        opened = true;
        for (QWidget *library : OpenLibraries(editor)) {
            ASSERT_NE(library, nullptr);
            auto *sub = qobject_cast<QMdiSubWindow *>(library->parentWidget());
            ASSERT_NE(sub, nullptr);
            const std::string name = library->objectName().toStdString();
            auto click = [&](const char *button) {
                auto *b = library->findChild<QAbstractButton *>(button);
                ASSERT_NE(b, nullptr) << button;
                b->click();
                Flush();
                ui.Clear();
            };
            // Each state a user brings the window to, with its name.
            std::vector<std::pair<std::string, std::function<void()>>> states;
            auto *elements = library->findChild<QListWidget *>("lbox_Waende");
            for (int c = 1; c <= (elements ? 5 : 11); ++c) {
                const std::string button = "panel_Btn" + std::to_string(c);
                states.push_back({button, [=] { click(button.c_str()); }});
            }
            if (!elements)
                states.push_back({"btn_EditDB", [=] { click("btn_EditDB"); }});
            const QSize opening = sub->size();
            for (const auto &[state, enter] : states) {
                enter();
                // Dragged as small as it goes: its own least size, or what its contents need.
                sub->showNormal();
                sub->resize(sub->minimumSize().isNull() ? sub->minimumSizeHint()
                                                        : sub->minimumSize());
                Flush();
                const QSize least = sub->size();
                const int smallest = library->width();
                std::map<const QWidget *, int> pathsAtSmallest;
                for (TPathLabel *path : library->findChildren<TPathLabel *>())
                    pathsAtSmallest[path] = path->contentsRect().width() - 2 * path->margin();
                for (const QSize size :
                     windowwalk::WalkedSizes(opening, least, sub->mdiArea()->viewport()->size())) {
                    const bool large = size.isEmpty();
                    if (large) {
                        sub->showMaximized();
                    } else {
                        sub->showNormal();
                        sub->resize(size);
                    }
                    Flush();
                    const std::string where =
                        name + " " + state + " at " + std::to_string(sub->width()) + "x" +
                        std::to_string(sub->height()) + (large ? " maximised" : "");
                    if (!large) {
                        const QSize needs = library->minimumSizeHint();
                        EXPECT_TRUE(needs.width() <= library->width() &&
                                    needs.height() <= library->height())
                            << where << " needs " << needs.width() << " x " << needs.height();
                        for (const std::string &f : DrawnOverEachOther(library, library))
                            ADD_FAILURE() << where << " " << f;
                    }
                    GrabWhereAsked(sub, where);
                    // The elements of a category one by one, each in the name field.
                    const int rows = elements && state != "btn_EditDB" ? elements->count() : 0;
                    for (int r = 0; r < std::max(rows, 1); ++r) {
                        if (rows > 0) {
                            elements->setCurrentRow(r);
                            Flush();
                        }
                        for (const std::string &f :
                             CutWithRoom(library, library, smallest, &pathsAtSmallest))
                            ADD_FAILURE() << where << " " << f;
                        // The element's name reads whole: a window too narrow for it is never
                        // made.
                        if (rows > 0) {
                            auto *field = library->findChild<QLineEdit *>("edit_WandName");
                            EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()),
                                      TextRoom(field))
                                << where << " \"" << field->text().toStdString() << "\"";
                        }
                    }
                    // So do the names in the list.
                    for (int r = 0; elements && r < elements->count(); ++r)
                        EXPECT_LE(
                            elements->sizeHintForIndex(elements->model()->index(r, 0)).width(),
                            elements->viewport()->width())
                            << where << " \"" << elements->item(r)->text().toStdString() << "\"";
                    for (const std::string &f : CutTexts(library, library))
                        ADD_FAILURE() << where << " " << f;
                }
            }
            if (!elements)
                click("btn_CloseDB");
        }
        CloseLibraries();
        ui.Clear();
    });
    EXPECT_TRUE(opened);
}

// What of a page's charts and tables stays small in a window maximised on a large screen: a chart
// takes at least a third of the window's width, a table as much or the width of all its columns.
std::vector<std::string> SmallChartsAndTables(QWidget *page, int width) {
    std::vector<std::string> out;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->width() * 3 >= width)
            continue;
        auto *t = qobject_cast<QTableView *>(w);
        if (t && t->horizontalHeader()->length() > t->viewport()->width())
            out.push_back("table " + t->objectName().toStdString() + " shows " +
                          std::to_string(t->viewport()->width()) + " of its " +
                          std::to_string(t->horizontalHeader()->length()) + " pixels of columns");
        if (qobject_cast<QChartView *>(w))
            out.push_back("chart " + w->objectName().toStdString() + " is " +
                          std::to_string(w->width()) + " wide");
    }
    return out;
}

TEST_F(EveryWindowAfterARun, AMaximisedWindowFillsTheAreaWithItsChartsAndTables) {
    form->showNormal();
    form->resize(1920, 1080);
    Flush();
    for (const QString &project : {Template(1), QString(KV_TEST_DATA) + "/variant/everykind.kvd"}) {
        OpenAndRun(project);
        ForEachWindow([&](TEditorBase *editor) {
            const std::string name = editor->objectName().toStdString();
            QMdiSubWindow *sub = editor->SubWindow();
            // Every window offers to be maximised.
            EXPECT_TRUE(sub->windowFlags() & Qt::WindowMaximizeButtonHint) << name;
            sub->showMaximized();
            Flush();
            const auto text = [](QRect r) {
                return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                       std::to_string(r.width()) + "x" + std::to_string(r.height());
            };
            EXPECT_EQ(text(sub->geometry()), text(sub->mdiArea()->viewport()->rect())) << name;
            EXPECT_EQ(text(editor->geometry()), text(sub->contentsRect())) << name;
            ForEachView(editor, name, [&](QWidget *page, const std::string &where) {
                for (const std::string &f : SmallChartsAndTables(page, editor->width()))
                    ADD_FAILURE() << where << " " << f;
            });
        });
    }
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

// After a month at one-minute steps no result chart of any window, on any page or view, holds
// the run's steps as points of its own: each reads them from the results where they lie (a year
// of such steps would be held again by every window opened, hundreds of megabytes).
TEST_F(EveryWindowAfterARun, NoChartHoldsACopyOfTheStepsOfAMinuteStepRun) {
    const std::size_t steps = RunAMonthAtMinuteSteps();
    ASSERT_GT(steps, std::size_t{8760});
    int charts = 0;
    ForEachWindow([&](TEditorBase *editor) {
        ForEachView(editor, editor->objectName().toStdString(),
                    [&](QWidget *, const std::string &where) {
                        for (TResultChart *chart : editor->findChildren<TResultChart *>()) {
                            ++charts;
                            for (int i = 0; i < chart->SeriesCount(); ++i) {
                                const kvgui::SeriesPoints &points = chart->Points(i);
                                EXPECT_TRUE(points.Rows() || points.size() < steps)
                                    << where << " " << chart->objectName().toStdString()
                                    << " series " << i << " holds " << points.size() << " points";
                            }
                        }
                    });
    });
    EXPECT_GT(charts, 0);
}

// The editors of the layered kinds and of windows edit the element's inputs: their working copy
// holds none of the run's steps, before an OK and after it, and the OK leaves the element's
// results of the run to the run (cleared once an input changed), never the working copy's.
TEST_F(EveryWindowAfterARun, AnEditorsWorkingCopyHoldsNoneOfTheRunsSteps) {
    const std::size_t steps = RunAMonthAtMinuteSteps();
    ASSERT_GT(steps, std::size_t{8760});
    std::set<std::string> kinds;
    ForEachWindow([&](TEditorBase *editor) {
        const TTreeElement *work = WorkingCopy(editor);
        if (!work)
            return;
        const std::string name = editor->objectName().toStdString();
        kinds.insert(name);
        TTreeElement &element = *editor->Element();
        const auto before = Values(element);
        EXPECT_TRUE(std::any_of(before.begin(), before.end(),
                                [&](const auto &v) { return v.size() >= steps; }))
            << name << ": the run's steps lie in the element";
        for (const std::vector<Real> *s : StepSeries(*work))
            EXPECT_TRUE(s->empty()) << name << ": the working copy holds " << s->size();
    });
    EXPECT_EQ(kinds, (std::set<std::string>{"TFormBTAdj", "TForm_ErdBT", "TForm_InnenBT",
                                            "TFormVarBTtrans"}));
    ForEachWindow([&](TEditorBase *editor) {
        if (!WorkingCopy(editor))
            return;
        const std::string name = editor->objectName().toStdString();
        TTreeElement &element = *editor->Element();
        const auto before = Values(element);
        QLineEdit *comment = editor->findChild<QLineEdit *>("editComm");
        ASSERT_NE(comment, nullptr) << name;
        comment->setText(comment->text() + " changed");
        editor->btnUebernehmen->click();
        Flush();
        ui.Clear();
        // The changed input ends the run's validity: its steps are cleared, as they always
        // were, or stay as they were; never another run's.
        const auto after = Values(element);
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i].size() >= steps) {
                EXPECT_TRUE(after[i].empty() || after[i] == before[i]) << name << " series " << i;
            }
        for (const std::vector<Real> *s : StepSeries(*WorkingCopy(editor)))
            EXPECT_TRUE(s->empty()) << name << ": the working copy after OK holds " << s->size();
    });
}

// ---- every window whole on a laptop's screen ----

// The pictures on `page` that `window` shows in part: a label's picture larger than the label, or
// a label whose picture lies where the window cannot bring it on screen.
std::vector<std::string> CutPictures(QWidget *page, QWidget *window) {
    std::vector<std::string> out;
    for (QLabel *l : page->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->pixmap().isNull())
            continue;
        const QSize picture = l->pixmap().deviceIndependentSize().toSize();
        const QSize room = l->contentsRect().size();
        const QRect reach = Reachable(l, window);
        if (picture.width() > room.width() + 1 || picture.height() > room.height() + 1 ||
            !reach.adjusted(-1, -1, 1, 1).contains(l->contentsRect()))
            out.push_back("picture " + l->objectName().toStdString() + " of " +
                          std::to_string(picture.width()) + " x " +
                          std::to_string(picture.height()) + " in a label of " +
                          std::to_string(room.width()) + " x " + std::to_string(room.height()) +
                          ", shows " + std::to_string(reach.width()) + " x " +
                          std::to_string(reach.height()));
    }
    return out;
}

// The buttons on `page` (the resize grip among them) that `window` holds where it cannot bring
// them on screen.
std::vector<std::string> ButtonsOutOfReach(QWidget *page, QWidget *window) {
    std::vector<std::string> out;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->objectName().startsWith("qt_") || PartOfAControl(w, window))
            continue;
        if (!qobject_cast<QAbstractButton *>(w) && w->objectName() != "img_Resizable")
            continue;
        const QRect reach = Reachable(w, window);
        if (!reach.adjusted(-1, -1, 1, 1).contains(w->rect()))
            out.push_back(std::string(w->metaObject()->className()) + " " +
                          w->objectName().toStdString() + " of " + std::to_string(w->width()) +
                          " x " + std::to_string(w->height()) + " shows " +
                          std::to_string(reach.width()) + " x " + std::to_string(reach.height()));
    }
    return out;
}

// The screen a process shows its windows on is chosen as it starts: ctest runs this suite once for
// each laptop screen of tests/data/screens, in a process of its own (CMakeLists.txt). On the
// offscreen platform's own screen, no laptop's, it is skipped.
struct OnALaptopScreen : EveryWindowAfterARun, ::testing::WithParamInterface<int> {
    void SetUp() override {
        if (!qEnvironmentVariable("QT_QPA_PLATFORM").contains("configfile="))
            GTEST_SKIP() << "runs on the laptop screens ctest gives it";
        EveryWindowAfterARun::SetUp();
        Flush();
    }
    QWidget *Area() { return form->mdiArea()->viewport(); }
    // Where `window` (a window in the area or one of its own) lies short of the area, and a
    // least size the area cannot hold.
    std::vector<std::string> OutsideTheArea(QWidget *window) {
        std::vector<std::string> out;
        const auto text = [](QRect r) {
            return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                   std::to_string(r.width()) + "x" + std::to_string(r.height());
        };
        const bool inArea = window->parentWidget() == Area();
        const QRect area =
            inArea ? Area()->rect() : QRect(Area()->mapToGlobal(QPoint(0, 0)), Area()->size());
        const QRect at = inArea ? window->geometry() : window->frameGeometry();
        if (!area.contains(at))
            out.push_back("lies at " + text(at) + " in an area of " + text(area));
        const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
        if (least.width() > area.width() || least.height() > area.height())
            out.push_back("is at least " + std::to_string(least.width()) + " x " +
                          std::to_string(least.height()) + " in an area of " + text(area));
        return out;
    }
    // The checks of the walk on each page and view of `window` (an editor, a library or a
    // dialog) as it stands: texts whole, fields from their start, nothing drawn over another,
    // every button and picture within reach.
    void WalkAtOpeningSize(QWidget *window, const std::string &where) {
        auto check = [&](QWidget *page, const std::string &at) {
            Flush();
            for (const std::string &f : CutTexts(page, window))
                ADD_FAILURE() << at << " " << f;
            for (const std::string &f : DrawnOverEachOther(page, window))
                ADD_FAILURE() << at << " " << f;
            for (const std::string &f : ButtonsOutOfReach(page, window))
                ADD_FAILURE() << at << " " << f;
            for (const std::string &f : CutPictures(page, window))
                ADD_FAILURE() << at << " " << f;
            GrabWhereAsked(window, at);
        };
        if (auto *editor = dynamic_cast<TEditorBase *>(window)) {
            ForEachView(editor, where, check);
            // The bar below the pages: OK, X, "?", ">" and the grip.
            check(editor, where + " frame");
        } else {
            check(window, where);
        }
    }
    // Opens template `n` as the start window does, from the program's templates folder (its
    // project window shows the template's picture as its plan), and runs its first variant.
    void OpenTemplateAndRun(int n) {
        const QDir templates(form->TemplatesFolder());
        for (const QString &name :
             {QString("template%1.kvd").arg(n), QString("image_template%1.jpg").arg(n)})
            ASSERT_TRUE(QFile::copy(QDir(KV_SOURCE_DIR).filePath("Templates/" + name),
                                    templates.filePath(name)))
                << name.toStdString();
        ASSERT_TRUE(form->OpenProjectFile(templates.filePath(QString("template%1.kvd").arg(n))));
        RunFirstVariant();
    }
    std::string ScreenName() {
        const QRect s = QGuiApplication::primaryScreen()->geometry();
        return std::to_string(s.width()) + "x" + std::to_string(s.height());
    }
};

TEST_P(OnALaptopScreen, EveryWindowOfATemplateOpensWholeInsideTheMainWindowsArea) {
    const std::string screen = ScreenName();
    // The main window as the program shows it fits the screen's room.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(room.contains(form->frameGeometry())) << screen;
    EXPECT_LE(form->minimumSizeHint().width(), room.width()) << screen;
    EXPECT_LE(form->minimumSizeHint().height(), room.height()) << screen;
    const int n = GetParam();
    OpenTemplateAndRun(n);
    const std::string project = screen + " template" + std::to_string(n);
    bool libraries = false;
    ForEachWindow([&](TEditorBase *editor) {
        QMdiSubWindow *sub = editor->SubWindow();
        const std::string where = project + " " + editor->objectName().toStdString() + " at " +
                                  std::to_string(sub->width()) + "x" +
                                  std::to_string(sub->height());
        for (const std::string &f : OutsideTheArea(sub))
            ADD_FAILURE() << where << " " << f;
        WalkAtOpeningSize(editor, where);
        if (libraries || !dynamic_cast<TFormVarBTopak *>(editor))
            return;
        libraries = true;
        for (QWidget *library : OpenLibraries(editor)) {
            ASSERT_NE(library, nullptr);
            QWidget *outer = library->parentWidget() ? library->parentWidget() : library;
            const std::string at = project + " " + library->objectName().toStdString() + " at " +
                                   std::to_string(outer->width()) + "x" +
                                   std::to_string(outer->height());
            for (const std::string &f : OutsideTheArea(outer))
                ADD_FAILURE() << at << " " << f;
            WalkAtOpeningSize(library, at);
        }
        CloseLibraries();
    });
    if (n == 1) {
        // The start window, where the templates are chosen.
        StartForm start(store, QDir(KV_SOURCE_DIR).filePath("Templates"), form.get());
        start.show();
        Flush();
        for (const std::string &f : OutsideTheArea(&start))
            ADD_FAILURE() << screen << " StartForm " << f;
        WalkAtOpeningSize(&start, screen + " StartForm");
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, OnALaptopScreen, ::testing::Range(1, 9),
                         [](const auto &info) { return "template" + std::to_string(info.param); });

} // namespace
