// SPDX-License-Identifier: GPL-3.0-or-later
// What the optimisation layer gives the project actions: the ranges grid's cells as
// texts, the column toggle, and both written back when a project opens.
#include <QPushButton>
#include <QTableWidget>

#include "app/OptimisationLayer.h"

namespace pilecalc::app {

void OptimisationLayer::watchProjectState() {
    connect(Grid1_Youhuaxuanxiang->model(), &QAbstractItemModel::dataChanged, this,
            &OptimisationLayer::projectStateEdited);
    connect(cbt_zhangkai, &QPushButton::clicked, this, &OptimisationLayer::projectStateEdited);
}

std::array<std::array<std::u16string, 5>, 5> OptimisationLayer::rangesCells() const {
    std::array<std::array<std::u16string, 5>, 5> cells;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const QTableWidgetItem* item = Grid1_Youhuaxuanxiang->item(row, column);
            if (item) cells[row][column] = item->text().toStdU16String();
        }
    }
    return cells;
}

void OptimisationLayer::setRangesCells(const std::array<std::array<std::u16string, 5>, 5>& cells) {
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const QString text = QString::fromStdU16String(cells[row][column]);
            QTableWidgetItem* item = Grid1_Youhuaxuanxiang->item(row, column);
            if (!item) {
                // Every cell has its item from the creation steps on; a missing one takes the text plainly.
                Grid1_Youhuaxuanxiang->setItem(row, column, new QTableWidgetItem(text));
            } else if (item->text() != text) {
                item->setText(text);
            }
        }
    }
}

void OptimisationLayer::setListColumns(ListColumns columns) {
    if (columns != m_listColumns) {
        cbt_zhangkaiClick();
        emit projectStateEdited();
    }
}

}  // namespace pilecalc::app
