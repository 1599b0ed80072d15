#pragma once
// The screen-saver command line: the switch and the preview's host window.
#include <cstdint>
#include <string_view>

namespace glim {

enum class StartMode { Saver, Preview, Config, None };

struct CommandLine {
  StartMode mode = StartMode::None;
  std::uint64_t previewHandle = 0;  // "/p": the host window; 0 means none
};

// Only the first two characters of the trimmed, lower-cased line count:
// "/s" show, "/p" preview, "/c" or nothing the settings, anything else none.
CommandLine ParseCommandLine(std::string_view line);

// The preview's host window: the number at the end of the line, found by
// dropping leading characters until the rest reads as a number (decimal,
// rounded half to even, or hexadecimal with "0x"). 0 when there is none or it
// does not fit in 64 bits.
std::uint64_t ParsePreviewHandle(std::string_view line);

// The logo's place in a preview window of w × h: 0.9 of the width, the
// logo's own aspect ratio, centred. Empty for a window without area.
struct LogoPlacement {
  bool visible = false;
  float left = 0, top = 0, width = 0, height = 0;
};
LogoPlacement PlaceLogo(float windowWidth, float windowHeight, float logoWidth = 695, float logoHeight = 676);

}  // namespace glim
