#include "gui/FieldTextCells.h"

#include <QTableWidget>

#include "core/base/FieldText.h"

namespace kvgui {

void KeepFieldTexts(QTableWidget *grid, std::function<bool(int row, int column)> isFieldText) {
    QObject::connect(
        grid, &QTableWidget::itemChanged, grid,
        [isFieldText = std::move(isFieldText)](QTableWidgetItem *item) {
            if (!item || !item->text().contains(',') || !isFieldText(item->row(), item->column()))
                return;
            // Changes the item once more; the second change finds no comma.
            item->setText(QString::fromStdString(kv::FieldText(item->text().toStdString())));
        });
}

} // namespace kvgui
