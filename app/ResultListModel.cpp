// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ResultListModel.h"

namespace pilecalc::app {

ResultListModel::ResultListModel(QObject* parent) : QAbstractTableModel(parent) {}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    // m_list always points to a list, so its size is read without a check; the table is flat, so
    // any valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_list->size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kResultColumns; }

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    // Rejects an index past the current rows or columns, such as one a view still holds after the
    // list shrank.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kResultColumns) return {};
    if (role == Qt::DisplayRole) {
        return QString::fromStdU16String(m_list->cell(static_cast<std::size_t>(index.row()), index.column()));
    }
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < kResultColumns) return m_headers[section];
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ResultListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;  // never editable
}

// clear() removes the old rows and bumps the revision first, so one setList emits listChanged
// twice: remove, then insert.
void ResultListModel::setList(ResultList list) {
    clear();
    // An empty list has no rows to announce: beginInsertRows(0, -1) would be an empty range, so
    // the list is swapped in silently.
    if (list.empty()) {
        m_list = std::make_shared<ResultList>(std::move(list));
    } else {
        beginInsertRows({}, 0, static_cast<int>(list.size()) - 1);
        m_list = std::make_shared<ResultList>(std::move(list));
        endInsertRows();
    }
    changed();
}

void ResultListModel::clear() {
    if (!m_list->empty()) {
        beginRemoveRows({}, 0, static_cast<int>(m_list->size()) - 1);
        // A new list with the old context replaces the shared one, so a copy from sharedList on a
        // worker keeps its rows.
        m_list = std::make_shared<ResultList>(m_list->context());
        endRemoveRows();
    }
    changed();
}

void ResultListModel::rowsChangedInPlace() {
    // The row count stays the same, so one dataChanged over every cell repaints the reordered
    // rows.
    if (!m_list->empty())
        emit dataChanged(index(0, 0), index(static_cast<int>(m_list->size()) - 1, kResultColumns - 1),
                         {Qt::DisplayRole});
    changed();
}

void ResultListModel::changed() {
    ++m_revision;
    emit listChanged();
}

void ResultListModel::setHeader(int column, const QString& text) {
    // An equal text emits nothing, so views do not repaint the header.
    if (column < 0 || column >= kResultColumns || m_headers[column] == text) return;
    m_headers[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString ResultListModel::header(int column) const {
    return column >= 0 && column < kResultColumns ? m_headers[column] : QString();
}

}  // namespace pilecalc::app
