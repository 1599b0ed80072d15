#pragma once
// Unsaved changes of the settings are marked only by the enabled state of
// the dialog's "Apply Changes" button. Most controls do nothing but mark when
// the user changes them; this table names them (array controls with their
// element range), so the dialog wires them all the same way. Controls whose
// handlers do more mark inside those handlers.
#include <string>
#include <string_view>
#include <vector>

namespace glim {

enum class MarkEvent {
  Click,       // a check box's value changes, an option button becomes selected
  TextChange,  // every change of a text box's text
  Selection,   // a drop-down list's selection changes
};

struct MarkOnlyControl {
  const char* name;
  MarkEvent event;
  // Array controls: the elements first .. last; -1 for a single control.
  int first = -1;
  int last = -1;
};

const std::vector<MarkOnlyControl>& MarkOnlyControls();

// The object name of element `index` of an array control: "name(index)".
std::string ArrayControlName(std::string_view name, int index);

// What the numeric text boxes accept while the user types: digits, and with
// `decimals` one ".". The empty text is accepted so that a value can be
// retyped.
bool AcceptsNumberText(std::string_view text, bool decimals);
// The keyword stands between commas of its preferences line, so it may not
// hold one.
bool AcceptsKeywordText(std::string_view text);

}  // namespace glim
