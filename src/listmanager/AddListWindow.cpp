/*
 * Base window for the add-list dialogs: a fixed-size dialog whose "body" widget holds every
 * control the Make helpers build, plus a Cancel button placed on the window itself. RunWaiting
 * disables the body while a long handler runs. A close asked for meanwhile is recorded by
 * closeEvent and carried out when the handler returns, and a close that goes ahead calls
 * Form_Unload first.
 */
#include "listmanager/AddListWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

namespace glim {

AddListWindow::AddListWindow(QWidget* owner, const char* caption, int width, int height)
    : QWidget(owner, Qt::Window | Qt::Dialog) {
  // The window deletes itself once closed, so a pointer to it must not be used after close.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8(caption));
  QFont small = font();
  small.setPixelSize(11);
  setFont(small);
  setFixedSize(width, height);
  // Controls are children of body, so disabling body in RunWaiting disables them all at once.
  body = new QWidget(this);
  body->setObjectName("body");
  body->setGeometry(0, 0, width, height);
}

void AddListWindow::RunWaiting(const std::function<void()>& handler) {
  // A second call while a handler runs is dropped, not queued.
  if (busy_) return;
  busy_ = true;
  body->setEnabled(false);
  handler();
  busy_ = false;
  body->setEnabled(true);
  // Carries out a close that closeEvent refused while the handler ran.
  if (closeRequested_) close();
}

void AddListWindow::closeEvent(QCloseEvent* event) {
  if (busy_) {
    closeRequested_ = true;
    event->ignore();
    return;
  }
  Form_Unload();
  event->accept();
}

QLabel* AddListWindow::MakeLabel(const char* name, const std::string& text, const QRect& r, bool wrap) {
  auto* label = new QLabel(body);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(r);
  label->setWordWrap(wrap);
  label->setAlignment(wrap ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
  SetPlainText(label, text);
  return label;
}

QPushButton* AddListWindow::MakeButton(const char* name, const char* text, const QRect& r) {
  auto* button = new QPushButton(QString::fromUtf8(text), body);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(r);
  return button;
}

QLineEdit* AddListWindow::MakeEdit(const char* name, const QRect& r) {
  auto* edit = new QLineEdit(body);
  edit->setObjectName(QString::fromUtf8(name));
  edit->setGeometry(r);
  return edit;
}

QComboBox* AddListWindow::MakeChoices(const char* name, const char* const* choices, int count, int selected,
                                      const QRect& r) {
  auto* combo = new QComboBox(body);
  combo->setObjectName(QString::fromUtf8(name));
  combo->setGeometry(r);
  for (int i = 0; i < count; ++i) combo->addItem(QString::fromUtf8(choices[i]));
  combo->setCurrentIndex(selected);
  return combo;
}

QPushButton* AddListWindow::MakeCancel(const QRect& r) {
  // Parented to the window rather than body, so it stays enabled while RunWaiting disables the
  // body; its close is then deferred until the handler ends. raise keeps it above body.
  auto* button = new QPushButton("Cancel", this);
  button->setObjectName("cmdCancel");
  button->setGeometry(r);
  button->raise();
  connect(button, &QPushButton::clicked, this, [this] { close(); });
  return button;
}

void SetPlainText(QLabel* label, const std::string& text) {
  // Plain format stops Qt from reading text that looks like HTML as markup.
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromStdString(text));
}

QString PlainToolTip(const QString& text) {
  // Text Qt would take for rich text is converted to escaped HTML so the tool tip shows it as
  // written; other text is returned unchanged.
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

}  // namespace glim
