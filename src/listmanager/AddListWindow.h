#pragma once
// What the three add windows share: a window whose scans and fetches keep
// the event loop running, so that its own buttons and its close could act
// while a handler is only half done. While such a handler waits, every input
// but Cancel is disabled, and Cancel or a close only asks the window to
// close once the handler has returned (a fetch stops at the request). The
// window deletes itself when it has closed.
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace glim {

class AddListWindow : public QWidget {
  Q_OBJECT
 public:
  bool Busy() const { return busy_; }
  // Asked to close while busy: a fetch under way stops, and the window
  // closes once its handler has returned.
  bool CloseRequested() const { return closeRequested_; }

 protected:
  // `owner`: the window a modal one belongs to; nullptr for none.
  AddListWindow(QWidget* owner, const char* caption, int width, int height);

  // Runs a handler that waits for a scan or a fetch.
  void RunWaiting(const std::function<void()>& handler);
  // Runs as the window closes (never while busy).
  virtual void Form_Unload() {}

  void closeEvent(QCloseEvent* event) override;

  // Holds every input of the window but Cancel.
  QWidget* body = nullptr;

  // Controls placed by their designed rectangle, with their system names.
  QLabel* MakeLabel(const char* name, const std::string& text, const QRect& r, bool wrap = false);
  QPushButton* MakeButton(const char* name, const char* text, const QRect& r);
  QLineEdit* MakeEdit(const char* name, const QRect& r);
  // A drop-down list of the choices, `selected` chosen.
  QComboBox* MakeChoices(const char* name, const char* const* choices, int count, int selected, const QRect& r);
  // Cancel, outside the disabled part.
  QPushButton* MakeCancel(const QRect& r);

 private:
  bool busy_ = false;
  bool closeRequested_ = false;
};

// Shows outside text as text: never as markup.
void SetPlainText(QLabel* label, const std::string& text);
// A tooltip that shows outside text as it is, never as markup.
QString PlainToolTip(const QString& text);

}  // namespace glim
