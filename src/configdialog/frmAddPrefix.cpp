/*
 * A modal window that asks for a camera file-name prefix and passes it to the callback given at
 * construction. The typed text is checked with CameraPrefixText on every change and again on Ok.
 * Only a text that yields a prefix enables Ok or reaches the callback.
 */
#include "configdialog/frmAddPrefix.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "configdialog/ConfigWidgets.h"
#include "configdialog/OptionRules.h"
#include "scanning/ScanWindowParts.h"

namespace glim {

frmAddPrefix::frmAddPrefix(QWidget* owner, std::function<void(const std::string&)> addPrefix)
    : QDialog(owner), addPrefix_(std::move(addPrefix)) {
  setObjectName("frmAddPrefix");
  setWindowTitle("Add Filter Prefix ...");
  setModal(true);
  setFixedSize(330, 96);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(10, 10, 40, 40);
  Image1->setScaledContents(true);
  Image1->setPixmap(BuiltinPixmap("logo.png"));
  Label1 = new QLabel("Type the filename prefix you want to filter (eg. DSC) :", this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setGeometry(60, 8, 260, 32);
  Text1 = new QLineEdit(this);
  Text1->setObjectName("Text1");
  Text1->setGeometry(60, 46, 180, 22);
  cmdOk = new QPushButton("Ok", this);
  cmdOk->setObjectName("cmdOk");
  cmdOk->setGeometry(250, 45, 70, 24);
  connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  // Runs last, once the controls exist, so Ok starts disabled and the box starts empty.
  Form_Load();
}

void frmAddPrefix::Form_Load() {
  CentreOnScreen(*this);
  cmdOk->setEnabled(false);
  Text1->clear();
}

// Ok is usable only while the text gives a prefix: an empty prefix would
// match every file name.
void frmAddPrefix::Text1_Change() { cmdOk->setEnabled(CameraPrefixText(Text1->text().toStdString()).has_value()); }

void frmAddPrefix::cmdOk_Click() {
  const auto prefix = CameraPrefixText(Text1->text().toStdString());
  // The text is read again rather than trusted from Ok's enabled state. Without a prefix nothing
  // is added and the window stays open.
  if (!prefix) return;
  if (addPrefix_) addPrefix_(*prefix);
  accept();
}

}  // namespace glim
