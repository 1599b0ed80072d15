#pragma once
// The image lines of a list as a list view shows them: read from where they
// are kept, line by line as the view asks, never copied into the view. A
// list of 100,000 lines shows at once.
#include <QAbstractListModel>
#include <cstddef>
#include <functional>
#include <string>

namespace glim {

class LinesModel : public QAbstractListModel {
  Q_OBJECT
 public:
  using Count = std::function<std::size_t()>;
  using Line = std::function<const std::string&(std::size_t)>;

  explicit LinesModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  // Shows the lines that `count` and `line` read; empty functions show none.
  void Show(Count count, Line line);
  // The lines changed where they are kept: the view reads them again.
  void Refresh();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  Count count_;
  Line line_;
};

}  // namespace glim
