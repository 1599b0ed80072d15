/*
 * Reads the screen-saver command line into a start mode and, for "/p", the preview's host window
 * number, and places the logo in a preview window. ParseCommandLine picks the mode from the first
 * two characters and calls ParsePreviewHandle only for preview.
 */
#include "startup/CommandLine.h"

#include <cmath>
#include <string>

#include "services/Conventions.h"

namespace glim {

namespace {

// A whole "0x" hexadecimal number, blanks around it allowed.
bool ReadHex(std::string_view text, long double& value) {
  const std::string t = Trim(text);
  // At least one digit must follow "0x"; a bare "0x" is not hexadecimal.
  if (t.size() < 3 || t[0] != '0' || (t[1] != 'x' && t[1] != 'X')) return false;
  long double v = 0;
  for (std::size_t i = 2; i < t.size(); ++i) {
    const int digit = HexDigitValue(t[i]);
    if (digit < 0) return false;
    v = v * 16 + digit;
  }
  value = v;
  return true;
}

}  // namespace

std::uint64_t ParsePreviewHandle(std::string_view line) {
  const std::string text = ToLowerAscii(Trim(line));
  // The first suffix that reads as a number wins, so the number must run to the end of the line.
  for (std::size_t start = 0; start < text.size(); ++start) {
    const std::string_view tail = std::string_view(text).substr(start);
    long double value = 0;
    if (ReadHex(tail, value)) {
    } else if (IsNumeric(tail)) {
      value = RoundHalfEven(Val(tail));
    } else {
      continue;
    }
    // A negative, NaN or too-large value ends the search with 0; later suffixes are not tried.
    if (!(value >= 0) || value >= 18446744073709551616.0L) return 0;
    return static_cast<std::uint64_t>(value);
  }
  return 0;
}

CommandLine ParseCommandLine(std::string_view line) {
  const std::string text = ToLowerAscii(Trim(line));
  const std::string sw = text.substr(0, 2);
  CommandLine cl;
  if (sw == "/s") {
    cl.mode = StartMode::Saver;
  } else if (sw == "/p") {
    cl.mode = StartMode::Preview;
    cl.previewHandle = ParsePreviewHandle(text);
  } else if (sw.empty() || sw == "/c") {
    cl.mode = StartMode::Config;
  }
  return cl;
}

LogoPlacement PlaceLogo(float windowWidth, float windowHeight, float logoWidth, float logoHeight) {
  LogoPlacement p;
  if (!(windowWidth > 0) || !(windowHeight > 0) || !(logoWidth > 0) || !(logoHeight > 0)) return p;
  const float aspect = logoWidth / logoHeight;
  p.visible = true;
  // Height follows width alone: a 200 × 100 window with the default logo gives width 180, height
  // about 175, top about -37.5.
  p.width = 0.9f * windowWidth;
  p.height = p.width / aspect;
  p.left = (windowWidth - p.width) / 2;
  p.top = (windowHeight - p.height) / 2;
  return p;
}

}  // namespace glim
