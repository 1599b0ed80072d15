#include "configdialog/CameraPrefixes.h"

#include <QListWidget>
#include <QPushButton>

#include "configdialog/frmAddPrefix.h"
#include "configdialog/frmConfig.h"

namespace glim {

CameraPrefixes::CameraPrefixes(frmConfig& dialog) : OptionPage(dialog) {
  connect(d.cmdAddPrefix, &QPushButton::clicked, this, [this] { cmdAddPrefix_Click(); });
  connect(d.cmdRemovePrefix, &QPushButton::clicked, this, [this] { cmdRemovePrefix_Click(); });
}

// Adding and removing mark the settings changed: the list is saved with
// them, and a change Apply could not see would be lost on Cancel unnoticed.
void CameraPrefixes::cmdAddPrefix_Click() {
  frmAddPrefix window(&d, [this](const std::string& prefix) {
    Prefs().DSCFilterList.push_back(prefix);
    d.lstDSCFilter->addItem(QString::fromStdString(prefix));
    MarkChanged();
  });
  window.exec();
}

void CameraPrefixes::cmdRemovePrefix_Click() {
  QListWidget* list = d.lstDSCFilter;
  const int row = list->currentRow();
  if (row < 0 || !list->item(row)->isSelected()) {
    d.MsgBox("Please select one of the prefixes in the list first, then press Delete Prefix");
    return;
  }
  delete list->takeItem(row);
  auto& prefixes = Prefs().DSCFilterList;
  if (static_cast<std::size_t>(row) < prefixes.size()) prefixes.erase(prefixes.begin() + row);
  list->setCurrentRow(-1);
  list->clearSelection();
  MarkChanged();
}

}  // namespace glim
