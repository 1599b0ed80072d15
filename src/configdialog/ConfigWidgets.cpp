/*
 * Implements the dialog's small controls and the colour and picture conversions they share. The
 * validators hand their checks to the ChangeMarking functions, so the typing rules live in one
 * place.
 */
#include "configdialog/ConfigWidgets.h"

#include <QMouseEvent>
#include <QPixmap>

#include "configdialog/ChangeMarking.h"
#include "services/BuiltinResources.h"
#include "services/Conventions.h"

namespace glim {

QPixmap BuiltinPixmap(std::string_view name) {
  const auto bytes = BuiltinResource(name);
  QPixmap pixmap;
  // No bytes under the name leave the pixmap null.
  if (!bytes.empty()) pixmap.loadFromData(bytes.data(), static_cast<uint>(bytes.size()));
  return pixmap;
}

void SetVisible(std::initializer_list<QWidget*> widgets, bool visible) {
  for (QWidget* w : widgets) w->setVisible(visible);
}

void SetEnabled(std::initializer_list<QWidget*> widgets, bool enabled) {
  for (QWidget* w : widgets) w->setEnabled(enabled);
}

QColor ToQColor(std::int32_t colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

std::int32_t FromQColor(const QColor& colour) { return RGB(colour.red(), colour.green(), colour.blue()); }

ImageButton::ImageButton(QWidget* parent) : QLabel(parent) { setScaledContents(true); }

void ImageButton::SetBuiltinPicture(std::string_view name) { setPixmap(BuiltinPixmap(name)); }

void ImageButton::mousePressEvent(QMouseEvent* event) {
  // Accepting the event keeps the press from reaching the parent widget.
  event->accept();
  emit pressed(event->button());
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  emit released(event->button());
  // A release over another place than the picture reports released but no click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

ColourButton::ColourButton(QWidget* parent) : QPushButton(parent) { SetColour(0); }

void ColourButton::SetColour(std::int32_t colour) {
  colour_ = colour;
  // The face is drawn by a style sheet that holds the colour as #rrggbb text.
  setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(ToQColor(colour).name()));
}

std::int16_t CheckBox::Value() const {
  switch (checkState()) {
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
    default:
      return 0;
  }
}

void CheckBox::SetValue(std::int16_t value) {
  // Greyed makes the box tristate first; on or off turns tristate off afterwards, so a later click
  // can no longer reach greyed.
  if (value == 2) {
    setTristate(true);
    setCheckState(Qt::PartiallyChecked);
    return;
  }
  setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
  setTristate(false);
}

void CheckBox::nextCheckState() {
  // Anything but unchecked, greyed included, goes to unchecked; unchecked goes to checked.
  const bool on = checkState() == Qt::Unchecked;
  setTristate(false);
  setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QValidator::State NumberValidator::validate(QString& input, int&) const {
  // Invalid rather than Intermediate makes the line edit refuse the keystroke outright.
  return AcceptsNumberText(input.toStdString(), decimals_) ? Acceptable : Invalid;
}

QValidator::State NoCommaValidator::validate(QString& input, int&) const {
  return AcceptsKeywordText(input.toStdString()) ? Acceptable : Invalid;
}

}  // namespace glim
