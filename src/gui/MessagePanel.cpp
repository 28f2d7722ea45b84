#include "gui/MessagePanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

namespace {
// A tab ends at the next stop the view sets (every 80 pixels), so it takes at most one stop's
// room; a line measured so is never cut at the end of the scroll range.
constexpr int TabStopRoom = 80;
// The room the style leaves beside a row's text.
constexpr int TextMargins = 12;

// A line as the panel shows it: the list keeps the line ends of the file it came from.
QString Shown(const kv::MessageLine &line) {
    QString text = QString::fromStdString(line.text);
    text.remove('\r');
    return text;
}
} // namespace

MessageLinesModel::MessageLinesModel(const kv::MessageList &list, const QFont &font,
                                     QObject *parent)
    : QAbstractListModel(parent), list_(list) {
    SetFont(font);
}

int MessageLinesModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.line);
}

QString MessageLinesModel::LineText(int row) const {
    return Shown(list_.Lines()[static_cast<std::size_t>(row)]);
}

QVariant MessageLinesModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() ||
        static_cast<std::size_t>(index.row()) >= list_.Lines().size())
        return {};
    const kv::MessageLine &line = list_.Lines()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return LineText(index.row());
    case Qt::ForegroundRole: {
        const kv::Rgb c = kv::ToRgb(line.colour);
        return QColor(c.r, c.g, c.b);
    }
    case Qt::FontRole:
        return line.bold ? QVariant(bold_) : QVariant();
    case Qt::SizeHintRole:
        // The view takes every row's size from the first one: all rows are as wide as the widest
        // line, so the scroll range reaches the end of each.
        return QSize(widest_, rowHeight_);
    default:
        return {};
    }
}

void MessageLinesModel::SetFont(const QFont &font) {
    font_ = font;
    bold_ = font;
    bold_.setBold(true);
    rowHeight_ = std::max(QFontMetrics(font_).height(), QFontMetrics(bold_).height()) + 2;
    if (shown_.line == 0)
        return;
    beginResetModel();
    widest_ = 0;
    Measure(0, shown_.line);
    endResetModel();
}

int MessageLinesModel::Width(const kv::MessageLine &line) const {
    QString text = Shown(line);
    const auto tabs = static_cast<int>(text.count('\t'));
    text.remove('\t');
    return (line.bold ? boldWidths_.Of(bold_, text) : widths_.Of(font_, text)) +
           tabs * TabStopRoom + TextMargins;
}

void MessageLinesModel::Measure(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        widest_ = std::max(widest_, Width(list_.Lines()[i]));
}

void MessageLinesModel::Sync() {
    // A pass writes its lines one by one; each is appended as a row, so a pass of n lines
    // measures n lines, not n times the list. Only an emptied or restored list is shown anew.
    const kv::MessageList::Mark here = list_.Here();
    if (here.clears != shown_.clears || here.line < shown_.line) {
        beginResetModel();
        shown_ = {0, here.clears};
        widest_ = 0;
        Measure(0, here.line);
        shown_.line = here.line;
        endResetModel();
        return;
    }
    if (shown_.line == here.line)
        return;
    const int widest = widest_;
    beginInsertRows({}, static_cast<int>(shown_.line), static_cast<int>(here.line) - 1);
    Measure(shown_.line, here.line);
    shown_.line = here.line;
    endInsertRows();
    // The first row holds every row's size: a wider line widens them all.
    if (widest_ != widest)
        emit dataChanged(index(0), index(0), {Qt::SizeHintRole});
}

MessageLinesView::MessageLinesView(const kv::MessageList &list, QWidget *parent)
    : QListView(parent), lines_(new MessageLinesModel(list, font(), this)) {
    setModel(lines_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    CopyAction = new QAction(tr("&Copy"), this);
    CopyAction->setObjectName("act_CopyMessages");
    CopyAction->setShortcut(QKeySequence::Copy);
    CopyAction->setShortcutContext(Qt::WidgetShortcut);
    connect(CopyAction, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(SelectedText()); });
    SelectAllAction = new QAction(tr("Select &All"), this);
    SelectAllAction->setObjectName("act_SelectAllMessages");
    SelectAllAction->setShortcut(QKeySequence::SelectAll);
    SelectAllAction->setShortcutContext(Qt::WidgetShortcut);
    connect(SelectAllAction, &QAction::triggered, this, &QAbstractItemView::selectAll);
    addAction(CopyAction);
    addAction(SelectAllAction);
}

QString MessageLinesView::SelectedText() const {
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList texts;
    texts.reserve(rows.size());
    for (const QModelIndex &row : rows)
        texts << lines_->LineText(row.row());
    return texts.join('\n');
}

void MessageLinesView::changeEvent(QEvent *event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        lines_->SetFont(font());
}
