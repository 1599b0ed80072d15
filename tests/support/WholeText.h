#pragma once
// Whether a label shows all of its text where it stands. Only for tests that
// link the windows (Qt).
#include <QLabel>

namespace glim::test {

// True when the label's text fits it (every line within its width; for a
// wrapped label, its longest word within its width and its lines within its
// height) and the label lies inside each of its parents, so that none of
// them cuts it off.
inline bool ShowsWholeText(const QLabel* label) {
  const int w = label->width();
  const bool fits = label->wordWrap()
                        ? label->minimumSizeHint().width() <= w && label->heightForWidth(w) <= label->height()
                        : label->sizeHint().width() <= w && label->sizeHint().height() <= label->height();
  if (!fits) return false;
  for (const QWidget* child = label; !child->isWindow() && child->parentWidget(); child = child->parentWidget())
    if (!child->parentWidget()->rect().contains(child->geometry())) return false;
  return true;
}

}  // namespace glim::test
