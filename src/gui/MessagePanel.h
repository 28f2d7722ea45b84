#pragma once
#include <QAbstractListModel>
#include <QFont>
#include <QListView>

#include "core/platform/MessageList.h"
#include "gui/TextWidths.h"

class QAction;

// The lines of the tree window's message list as the rows of a model: each line in its colour and
// weight. The texts stay the list's; a row reads its line when it is drawn.
class MessageLinesModel : public QAbstractListModel {
public:
    MessageLinesModel(const kv::MessageList &list, const QFont &font, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Brings the rows up to the list: the lines added since are appended; a list emptied or
    // restored since is shown anew.
    void Sync();
    // The font the rows are drawn in; their size follows it.
    void SetFont(const QFont &font);
    // A line as the panel shows it (a carriage return inside a line takes no room).
    QString LineText(int row) const;

private:
    int Width(const kv::MessageLine &line) const;
    void Measure(std::size_t from, std::size_t to);

    const kv::MessageList &list_;
    // The list's lines the rows show: how many, since which emptying of the list.
    kv::MessageList::Mark shown_{0, ~0u};
    QFont font_, bold_;
    // A check shows the lines it showed before again.
    mutable TextWidths widths_, boldWidths_;
    int widest_ = 0;
    int rowHeight_ = 0;
};

// The message panel: a list view over the lines, which lays out and draws only the rows in
// sight, so that a list of thousands of lines costs a click no more than a list of ten. Lines are
// selected whole; Copy puts the selected ones on the clipboard, one a line.
class MessageLinesView : public QListView {
public:
    MessageLinesView(const kv::MessageList &list, QWidget *parent);

    MessageLinesModel *Lines() const { return lines_; }
    // The selected lines in the list's order, one a line.
    QString SelectedText() const;

    QAction *CopyAction = nullptr;
    QAction *SelectAllAction = nullptr;

protected:
    void changeEvent(QEvent *event) override;

private:
    MessageLinesModel *lines_;
};
