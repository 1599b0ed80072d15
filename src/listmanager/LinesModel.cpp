/*
 * Serves a list view from two functions, a line count and a line by row, which are read only as
 * the view draws. Show swaps the functions and Refresh rereads them, each inside a model reset.
 */
#include "listmanager/LinesModel.h"

#include <limits>

namespace glim {

void LinesModel::Show(Count count, Line line) {
  beginResetModel();
  count_ = std::move(count);
  line_ = std::move(line);
  endResetModel();
}

void LinesModel::Refresh() {
  beginResetModel();
  endResetModel();
}

int LinesModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !count_ || !line_) return 0;
  const std::size_t n = count_();
  // Qt rows are int, so a larger count is capped at int's maximum.
  return n > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                       : static_cast<int>(n);
}

QVariant LinesModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  return QString::fromStdString(line_(static_cast<std::size_t>(index.row())));
}

}  // namespace glim
