#pragma once
// The small modal window in which a camera file-name prefix is typed. Its Ok
// is usable only while the text gives a prefix; closing the window adds
// nothing.
#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace glim {

class frmAddPrefix : public QDialog {
  Q_OBJECT
 public:
  // `addPrefix` receives the prefix that Ok adds.
  frmAddPrefix(QWidget* owner, std::function<void(const std::string&)> addPrefix);

  void Text1_Change();
  void cmdOk_Click();

  QLabel* Label1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QPushButton* cmdOk = nullptr;
  QLabel* Image1 = nullptr;

 private:
  void Form_Load();

  std::function<void(const std::string&)> addPrefix_;
};

}  // namespace glim
