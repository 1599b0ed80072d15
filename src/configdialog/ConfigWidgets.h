#pragma once
// Small controls of the settings dialog: pictures used as buttons, colour
// buttons that hold a colour, check boxes that show but never offer the
// greyed state, and the validators of its text boxes.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QValidator>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace glim {

// A picture that acts as a button: it reports presses and releases with
// their mouse button, and a click (a left-button release over it).
class ImageButton : public QLabel {
  Q_OBJECT
 public:
  explicit ImageButton(QWidget* parent = nullptr);
  // Shows a built-in picture, stretched to the control's size.
  void SetBuiltinPicture(std::string_view name);

 signals:
  void pressed(Qt::MouseButton button);
  void released(Qt::MouseButton button);
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A button without caption whose face shows the colour it holds. The colour
// is a 0x00BBGGRR value, kept exactly as given.
class ColourButton : public QPushButton {
  Q_OBJECT
 public:
  explicit ColourButton(QWidget* parent = nullptr);
  std::int32_t Colour() const { return colour_; }
  void SetColour(std::int32_t colour);

 private:
  std::int32_t colour_ = 0;
};

// A check box with the values 0 (off), 1 (on) and 2 (greyed). Greyed comes
// only from a stored value; a click always leads to on or off.
class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  using QCheckBox::QCheckBox;
  std::int16_t Value() const;
  void SetValue(std::int16_t value);

 protected:
  void nextCheckState() override;
};

// Numbers only (digits, and with decimals one "."), or no comma.
class NumberValidator : public QValidator {
  Q_OBJECT
 public:
  NumberValidator(bool decimals, QObject* parent) : QValidator(parent), decimals_(decimals) {}
  State validate(QString& input, int& pos) const override;

 private:
  bool decimals_;
};

class NoCommaValidator : public QValidator {
  Q_OBJECT
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

// A QColor for a 0x00BBGGRR value, and back.
QColor ToQColor(std::int32_t colour);
std::int32_t FromQColor(const QColor& colour);

// A built-in picture as a pixmap (null when there is none).
QPixmap BuiltinPixmap(std::string_view name);

// Shows or hides, enables or disables a group of controls together.
void SetVisible(std::initializer_list<QWidget*> widgets, bool visible);
void SetEnabled(std::initializer_list<QWidget*> widgets, bool enabled);

}  // namespace glim
