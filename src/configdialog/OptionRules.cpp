/*
 * Pure text and size rules for the option pages: each one takes plain values and returns a result
 * without touching any window.
 */
#include "configdialog/OptionRules.h"

#include <algorithm>

#include "services/Conventions.h"

namespace glim {

std::optional<std::string> CameraPrefixText(std::string_view typed) {
  std::string text;
  for (char c : typed)
    if (c != '*') text += c;
  text = ToUpperAscii(Trim(text));
  if (text.empty()) return std::nullopt;
  return text;
}

PreviewSize PreviewSizeFor(double w, double h, double boxW, double boxH) {
  // The negated tests also catch NaN, which gives a zero size.
  if (!(w > 0) || !(h > 0)) return {};
  // Example: a 400 x 200 image in a 100 x 80 box is drawn at 100 x 50. A square image takes the
  // portrait branch and fills the box's height.
  if (w > h) return {boxW, h * boxW / w};
  return {w * boxH / h, boxH};
}

std::vector<std::string> FontListEntries(const std::vector<std::string>& families) {
  std::vector<std::string> names;
  for (const std::string& family : families) {
    if (Trim(family).empty()) continue;
    std::string name = family;
    const std::size_t foundry = name.rfind(" [");
    // The test foundry > 0 stops a name that starts with " [" from being erased to nothing.
    if (foundry != std::string::npos && foundry > 0 && name.back() == ']') name.erase(foundry);
    if (name.find(',') != std::string::npos) continue;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

std::string FileDialogFilter(std::string_view filter) {
  const std::vector<std::string> parts = Split(filter, "|");
  std::string out;
  // Parts pair up as name and patterns. A trailing name with no patterns is dropped, and a pair
  // with an empty name is skipped.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) continue;
    std::string patterns;
    for (const std::string& p : Split(parts[i + 1], ";")) {
      if (p.empty()) continue;
      if (!patterns.empty()) patterns += ' ';
      patterns += p == "*.*" ? "*" : p;
    }
    if (!out.empty()) out += ";;";
    out += parts[i] + " (" + patterns + ")";
  }
  return out;
}

}  // namespace glim
