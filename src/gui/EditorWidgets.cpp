#include "gui/EditorWidgets.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <algorithm>

#include "core/variant/VariantElement.h"
#include "gui/FormLook.h"
#include "gui/layers/LayerGrid.h"

namespace kvgui {

namespace {

enum class Judged { Refused, Inserted, LeftToTheField };

// Puts `typed` at the caret or over the selection when the rule takes each character and the
// text it leaves; unchanged typing is left to the field unless `always`.
Judged InsertJudged(QLineEdit *edit, const QString &typed, const FieldRule &rule, bool always) {
    QString converted;
    for (const QChar c : typed) {
        const QChar d = rule.Convert ? rule.Convert(c) : c;
        if (d.isNull())
            return Judged::Refused;
        converted += d;
    }
    QString result = edit->text();
    if (edit->hasSelectedText())
        result.replace(edit->selectionStart(), edit->selectedText().size(), converted);
    else
        result.insert(edit->cursorPosition(), converted);
    if (rule.Accept && !rule.Accept(result))
        return Judged::Refused;
    if (!always && converted == typed)
        return Judged::LeftToTheField;
    edit->insert(converted);
    return Judged::Inserted;
}

} // namespace

bool JudgeFieldEvent(QLineEdit *edit, QEvent *event, const FieldRule &rule) {
    if (!edit || edit->isReadOnly())
        return false;
    if (event->type() == QEvent::ContextMenu &&
        edit->contextMenuPolicy() == Qt::DefaultContextMenu) {
        // The menu's paste goes through the rule as the key's does.
        QMenu *menu = edit->createStandardContextMenu();
        if (auto *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
            QObject::disconnect(paste, &QAction::triggered, edit, nullptr);
            QObject::connect(paste, &QAction::triggered, edit, [edit, rule] {
                InsertJudged(edit, QGuiApplication::clipboard()->text(), rule, true);
            });
        }
        menu->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
        delete menu;
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->matches(QKeySequence::Paste)) {
        InsertJudged(edit, QGuiApplication::clipboard()->text(), rule, true);
        return true;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = key->text();
    if (t.isEmpty() || t[0].unicode() < 32 || t[0].unicode() == 127)
        return false;
    return InsertJudged(edit, t, rule, false) != Judged::LeftToTheField;
}

FieldRule NumberRule(bool sign) {
    FieldRule rule;
    rule.Convert = [sign](QChar c) {
        if (c == ',')
            return QChar('.');
        return c.isDigit() || c == '.' || (sign && c == '-') ? c : QChar();
    };
    if (!sign)
        rule.Accept = [](const QString &text) { return text.size() <= 9; };
    return rule;
}

QWidget *KeyFilterCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const {
    QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setProperty("keyFilterColumn", index.column());
        e->installEventFilter(const_cast<KeyFilterCellDelegate *>(this));
    }
    return w;
}

bool KeyFilterCellDelegate::eventFilter(QObject *watched, QEvent *event) {
    auto *e = qobject_cast<QLineEdit *>(watched);
    if (e && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (!k->text().isEmpty() && k->text()[0].isPrint()) {
            QChar c = k->text()[0];
            if (!filter_(e->property("keyFilterColumn").toInt(), *e, c))
                return true;
            if (c != k->text()[0]) {
                e->insert(QString(c));
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

bool NumberKeys::eventFilter(QObject *obj, QEvent *event) {
    return JudgeFieldEvent(qobject_cast<QLineEdit *>(obj), event, rule_);
}

TWholeTextField::TWholeTextField(QWidget *parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { updateGeometry(); });
    KeepFieldFromStart(this);
}

QSize TWholeTextField::sizeHint() const { return HintFor(fontMetrics().horizontalAdvance(text())); }

QSize TWholeTextField::HintFor(int textPixels) const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The text lies between the frame, the field's margins and the cursor's room.
    const int room = style()
                         ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                         .marginsRemoved(textMargins())
                         .width();
    QSize s = QLineEdit::sizeHint();
    s.setWidth(std::max(s.width(), textPixels + width() - room + 4));
    return s;
}

QLineEdit *Edit(QWidget *parent, const char *name, int maxLength, int keys) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (keys > 0)
        e->installEventFilter(new NumberKeys(keys == 2, e));
    return e;
}

void ShowWholeText(QLineEdit *edit, const QString &text) {
    // The typing limit is kept aside the first time, and the field's limit is never less.
    QVariant typing = edit->property("typingLength");
    if (!typing.isValid()) {
        typing = edit->maxLength();
        edit->setProperty("typingLength", typing);
    }
    edit->setMaxLength(std::max(typing.toInt(), static_cast<int>(text.size())));
    edit->setText(text);
}

QLabel *Label(QWidget *parent, const char *name, const QString &text) {
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(name);
    return l;
}

QWidget *Panel(QWidget *parent, const char *name) {
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

QLabel *CaptionRow(QGridLayout *grid, int row, QWidget *parent, const QString &caption,
                   QWidget *field, const char *name) {
    QLabel *label = Label(parent, name, caption);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return label;
}

namespace {

// A scroll area that asks for its content's width and lays the content out at its own width:
// only the height scrolls, and a narrower window narrows the content as a page without one does.
// The bar shows while the least height the content needs at the whole width exceeds the height,
// and the content then takes its least height beside the bar. Neither the width the bar took nor
// the heights the content's parts had before enter: a chart wants the height it last had, and a
// line broken once more beside the bar would otherwise keep the bar for good.
class HeightScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize minimumSizeHint() const override {
        QSize size = QScrollArea::minimumSizeHint();
        // The content keeps its width beside the vertical scroll bar when that shows.
        if (const QWidget *content = widget())
            size.setWidth(content->minimumSizeHint().width() +
                          verticalScrollBar()->sizeHint().width());
        return size;
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        Settle();
        SettleLater();
        QScrollArea::resizeEvent(event);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The content's width may change with its layout (columns put below each other): the
        // width asked of the page follows.
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            Settle();
            SettleLater();
        }
        return QScrollArea::eventFilter(watched, event);
    }

private:
    // The window that holds `content`: its frame in the main window's area, else its own window.
    static QWidget *WindowOf(QWidget *content) {
        for (QWidget *w = content; w; w = w->parentWidget())
            if (qobject_cast<QMdiSubWindow *>(w))
                return w;
        return content->window();
    }
    // The least height of the content laid out `width` wide.
    static int LeastHeight(const QWidget *content, int width) {
        const QLayout *layout = content->layout();
        return !layout                       ? content->minimumSizeHint().height()
               : layout->hasHeightForWidth() ? layout->totalMinimumHeightForWidth(width)
                                             : layout->totalMinimumSize().height();
    }
    // Shows the bar or not and sizes the content; true when either changed.
    bool Settle() {
        QWidget *content = widget();
        if (!content || settling_)
            return false;
        settling_ = true;
        // The parts of a panel report their new sizes when their own layout runs: those waiting
        // run first, this window's alone (the program's others settle in their own time).
        RunWaitingLayouts(WindowOf(content));
        const QSize room = contentsRect().marginsRemoved(viewportMargins()).size();
        const bool scrolls = LeastHeight(content, room.width()) > room.height();
        const auto policy = scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        const bool changed = policy != verticalScrollBarPolicy();
        setVerticalScrollBarPolicy(policy);
        // The bar narrows the view, and columns may go below each other.
        RunWaitingLayouts(WindowOf(content));
        const int width = room.width() - (scrolls ? verticalScrollBar()->sizeHint().width() : 0);
        const QSize size(width, std::max(room.height(), LeastHeight(content, width)));
        const bool resized = content->minimumSize() != size || content->maximumSize() != size;
        // The scroll area would size the content by the heights its parts wanted.
        content->setFixedSize(size);
        settling_ = false;
        return changed || resized;
    }
    // After the content's layout has run, and again while that changes the bar or the size, a
    // few times at most: a page whose columns go below each other beside the bar and side by side
    // without it could otherwise go back and forth for ever.
    void SettleLater(int again = 3) {
        if (later_)
            return;
        later_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, again] {
                later_ = false;
                if (Settle() && again > 0)
                    SettleLater(again - 1);
            },
            Qt::QueuedConnection);
    }
    bool settling_ = false;
    bool later_ = false;
};

} // namespace

void RunWaitingLayouts(QWidget *window) {
    const QList<QWidget *> parts = window->findChildren<QWidget *>();
    // Found parents first, so taken backwards every part comes before its parent.
    for (auto it = parts.crbegin(); it != parts.crend(); ++it)
        QCoreApplication::sendPostedEvents(*it, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(window, QEvent::LayoutRequest);
}

void SettleNow(QWidget *window) {
    RunWaitingLayouts(window);
    // A scroll area settles once more after the layouts its settling set off, a few times at most
    // (HeightScrollArea::SettleLater).
    for (int again = 0; again < 4; ++again) {
        for (QScrollArea *scroll : window->findChildren<QScrollArea *>())
            QCoreApplication::sendPostedEvents(scroll, QEvent::MetaCall);
        RunWaitingLayouts(window);
    }
}

QWidget *ScrollWhatItHolds(QWidget *page, const char *name, Scrolls scrolls) {
    QLayout *held = page->layout();
    if (!held)
        return page;
    // The page's layout, with the controls in it, moves to the widget inside the scroll area
    // (by way of a widget that lends it a place while the page takes the scroll area's).
    QWidget lender;
    lender.setLayout(held);
    QWidget *inner = ScrolledPage(page, name, scrolls);
    inner->setLayout(held);
    return inner;
}

QWidget *ScrolledPage(QWidget *page, const char *name, Scrolls scrolls) {
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea *scroll =
        scrolls == Scrolls::Height ? new HeightScrollArea(page) : new QScrollArea(page);
    if (scrolls == Scrolls::Height)
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return content;
}

namespace {

class ColumnFlow : public QObject {
public:
    ColumnFlow(QBoxLayout *columns, QWidget *page) : QObject(page), columns_(columns), page_(page) {
        // The widget a scroll area holds, with the page in it (or the page itself), and the
        // area's viewport, whose width is what there is to share.
        content_ = page;
        for (QWidget *w = page; w && w->parentWidget(); w = w->parentWidget())
            if (ScrollAreaOf(w->parentWidget())) {
                content_ = w;
                break;
            }
        area_ = content_->parentWidget() ? content_->parentWidget() : content_;
        area_->installEventFilter(this);
        page_->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The room changes with the area's width; what the columns want, with their contents.
        if ((watched == area_ && event->type() == QEvent::Resize) ||
            (watched == page_ && event->type() == QEvent::LayoutRequest))
            Choose();
        return false;
    }

private:
    static QAbstractScrollArea *ScrollAreaOf(QWidget *viewport) {
        auto *scroll = qobject_cast<QAbstractScrollArea *>(viewport->parentWidget());
        return scroll && scroll->viewport() == viewport ? scroll : nullptr;
    }
    // Side by side where the columns have the widths they ask for, texts whole, in the room the
    // page has beside a vertical scroll bar, whether that shows or not: the bar shows where the
    // page is higher than the area, and the page's height follows the choice, so a choice that
    // counted the bar only when it shows could go either way at one pixel of height.
    void Choose() {
        int wanted = 0;
        for (int i = 0; i < columns_->count(); ++i)
            wanted += columns_->itemAt(i)->sizeHint().width();
        const QMargins m = columns_->contentsMargins();
        wanted += m.left() + m.right() + columns_->spacing() * (columns_->count() - 1);
        // Columns inside a panel of the page have the panels' margins less.
        if (columns_->geometry().isValid())
            wanted += std::max(0, content_->width() - columns_->geometry().width());
        int room = area_->width();
        QAbstractScrollArea *scroll = ScrollAreaOf(area_);
        const bool bar = scroll && (scroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ||
                                    dynamic_cast<HeightScrollArea *>(scroll));
        if (bar && !scroll->verticalScrollBar()->isVisible())
            room -= scroll->verticalScrollBar()->sizeHint().width();
        const auto direction = room >= wanted ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (columns_->direction() != direction)
            columns_->setDirection(direction);
    }
    QBoxLayout *columns_;
    QWidget *page_;
    QWidget *content_ = nullptr;
    QWidget *area_ = nullptr;
};

} // namespace

void SideBySideWhereTheyFit(QBoxLayout *columns) {
    if (QWidget *page = columns->parentWidget())
        new ColumnFlow(columns, page);
}

QPushButton *Button(QWidget *parent, const char *name, const QString &text, const QString &hint) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

void FillExtColumns(QComboBox *combo, kv::TreeNode *node, int index) {
    const QSignalBlocker block(combo);
    combo->clear();
    if (const TVariantData *v = FindVariantData(node); v && v->VarData.ExtFileInUse == 1)
        for (int i = 0; i < v->VarData.ExtColumnCount && i < MaxExtColumns; ++i)
            combo->addItem(
                QString::fromStdString(v->VarData.ExtColumnTitles[static_cast<std::size_t>(i)]));
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

EditorPages
BuildElementEditorFrame(TEditorBase *editor, const QString &title, const char *controlName,
                        const std::vector<std::pair<const char *, const char *>> &pages) {
    editor->setWindowTitle(title);
    editor->btnCancel->setText("X");
    editor->btnCancel->setToolTip("Close form");
    editor->btnUebernehmen->setToolTip("Accept data");
    kvgui::ColourButtonText(editor->btnUebernehmen, Qt::red);
    EditorPages frame;
    frame.content = new QWidget(editor);
    frame.layout = new QVBoxLayout(frame.content);
    frame.layout->setContentsMargins(0, 0, 0, 0);
    frame.control = new QTabWidget(frame.content);
    frame.control->setObjectName(controlName);
    frame.layout->addWidget(frame.control, 1);
    for (const auto &[name, caption] : pages) {
        auto *page = new QWidget(frame.control);
        page->setObjectName(name);
        frame.control->addTab(page, caption);
        frame.pages.push_back(page);
    }
    DrawPageTabs(frame.control, PageTabLook());
    ApplyFormLook(editor);
    return frame;
}

TLayerGrid *MakeElementLayerGrid(TEditorBase *editor, QWidget *page,
                                 const kv::LayerGridLayout &layout,
                                 const std::vector<QString> &extraTitles,
                                 std::vector<TWand> *sections, int *shown, QLineEdit *inside,
                                 QLineEdit *outside, QLineEdit *name) {
    std::vector<QString> titles = {"Name",
                                   "Thickness          [m]",
                                   "Conductivity       [W/mK]",
                                   "Density              [kg/m³]",
                                   "Capacity            [J/kgK]",
                                   "Layer-Divisions  [-]"};
    titles.insert(titles.end(), extraTitles.begin(), extraTitles.end());
    auto *grid = new TLayerGrid(layout, titles, page);
    grid->Attach(sections, shown);
    grid->InsideCoefficientText = [inside] { return inside->text(); };
    grid->OutsideCoefficientText = [outside] { return outside->text(); };
    grid->StepMinutes = [editor] {
        TVariantData *v = FindVariantData(editor->Node());
        return kv::StepMinutesOfChoice(v ? v->TSTEP : 0);
    };
    grid->ElementName = [name] { return name->text().toStdString(); };
    return grid;
}

} // namespace kvgui
