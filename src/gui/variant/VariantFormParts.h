#pragma once
// Small pieces the pages of the variant window share: control builders, colours
// and the texts of the run's refusals.
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/variant/ExternalData.h"
#include "core/variant/VariantPeriod.h"
#include "gui/EditorWidgets.h"
#include "gui/QtText.h"

namespace VarParts {

enum class KeyFilter { Int, Float, SignedFloat };

inline QLineEdit *Edit(QWidget *parent, const char *name, int maxLength) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

inline QComboBox *Combo(QWidget *parent, const char *name, const QStringList &items) {
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

inline QCheckBox *Check(QWidget *parent, const char *name, const char *text) {
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

using kvgui::Label;

using kvgui::Button;

using kvgui::Q;
using kvgui::S;

inline void SetIndex(QComboBox *c, int index) {
    const QSignalBlocker block(c);
    c->setCurrentIndex(index >= -1 && index < c->count() ? index : -1);
}

// A day list offers the days of its month; the day chosen is one the month has.
inline void SetDayOfMonth(QComboBox *days, int monthIndex, int dayIndex) {
    const QSignalBlocker block(days);
    const int n = kv::DaysInMonth(monthIndex);
    while (days->count() > n)
        days->removeItem(days->count() - 1);
    while (days->count() < n)
        days->addItem(QString::number(days->count() + 1));
    days->setCurrentIndex(dayIndex < 0 ? -1 : kv::DayInMonth(dayIndex, monthIndex));
}

} // namespace VarParts

// The external data table as grid_User edits it: data cells only, every edit a change of the table.
class TExtTableModel : public QAbstractTableModel {
public:
    TExtTableModel(std::shared_ptr<kv::ExtDataTable> &table, std::function<void()> changed,
                   QObject *parent)
        : QAbstractTableModel(parent), table_(table), changed_(std::move(changed)) {}
    // A table of the same shape keeps the grid's current cell and selection.
    void Reset() {
        const int rows = table_ ? table_->Rows() : 0, columns = table_ ? table_->Columns() : 0;
        if (rows == rows_ && columns == columns_ && rows > 0 && columns > 0) {
            emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
            return;
        }
        beginResetModel();
        rows_ = rows;
        columns_ = columns;
        endResetModel();
    }
    int rowCount(const QModelIndex &p = {}) const override {
        return p.isValid() || !table_ ? 0 : table_->Rows();
    }
    int columnCount(const QModelIndex &p = {}) const override {
        return p.isValid() || !table_ ? 0 : table_->Columns();
    }
    QVariant data(const QModelIndex &i, int role) const override {
        if (!table_ || !i.isValid())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString::fromStdString(table_->Cell(i.row(), i.column()));
        if (role == Qt::BackgroundRole && (i.row() < 2 || i.column() < 2))
            return QColor(217, 220, 230);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        return i.column() >= 2 ? f | Qt::ItemIsEditable : f;
    }
    bool setData(const QModelIndex &i, const QVariant &v, int role) override {
        if (!table_ || role != Qt::EditRole ||
            !table_->SetCell(i.row(), i.column(), v.toString().toStdString()))
            return false;
        emit dataChanged(i, i);
        changed_();
        return true;
    }

private:
    int rows_ = 0, columns_ = 0;
    std::shared_ptr<kv::ExtDataTable> &table_;
    std::function<void()> changed_;
};

namespace VarParts {

// Rows of a small table as the clipboard gets them: every cell followed by a tab.
inline QString GridRowsText(const QTableWidget *grid, int firstRow, int lastRow) {
    QString out;
    for (int r = firstRow; r <= lastRow && r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem *item = grid->item(r, c);
            out += (item ? item->text() : QString()) + '\t';
        }
        out += "\r\n";
    }
    return out;
}

} // namespace VarParts
