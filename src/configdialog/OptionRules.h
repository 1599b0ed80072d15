#pragma once
// Small rules of the settings dialog's option pages that need no window: the
// text of a new camera prefix, the size a preview is drawn at, the caption
// font list, and the filters of the file pickers.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glim {

// The camera prefix a typed text adds: every "*" removed, blanks at both
// ends trimmed, in capitals; nullopt when nothing is left.
std::optional<std::string> CameraPrefixText(std::string_view typed);

// The size an image of w x h is drawn at in a box of boxW x boxH, from the
// box's top-left corner: a landscape image fills the box's width, any other
// its height, keeping the image's proportions.
struct PreviewSize {
  double w = 0;
  double h = 0;
};
PreviewSize PreviewSizeFor(double w, double h, double boxW, double boxH);

// The caption font list from the desktop's font families in their order:
// blank names are left out, a foundry suffix (" [urw]") is dropped, names
// holding "," are left out (they would split the preferences line), and a
// family is listed once.
std::vector<std::string> FontListEntries(const std::vector<std::string>& families);

// A picker's filter ("Image Files|*.JPG;*.PNG|All Files (*.*)|*.*") as the
// toolkit's file dialog takes it ("Image Files (*.JPG *.PNG);;All Files
// (*.*) (*)"). Empty patterns are dropped; "*.*" means every file.
std::string FileDialogFilter(std::string_view filter);

}  // namespace glim
