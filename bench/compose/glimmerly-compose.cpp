// glimmerly-compose: composes one frame from the given images as the show
// would, with the show's default settings and a fixed random seed, and
// writes it. For now it loads, orients and sizes each image for the layout's
// target; the sized image of the last one is written.
//
//   glimmerly-compose --screen WxH [--layout normal|stack|fourup] [--seed N]
//                     [--out FILE.png] [--verbose] IMAGE...
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "composition/CompositionState.h"
#include "composition/ImageLoading.h"
#include "services/Events.h"
#include "settings/ShowSettings.h"
#include "show/MonitorTable.h"

namespace {

// Prints the command line to stderr and returns 2, which main returns at once for any bad or
// missing argument.
int Usage() {
  std::fprintf(stderr,
               "usage: glimmerly-compose --screen WxH [--layout normal|stack|fourup] [--seed N] [--out FILE.png] "
               "[--verbose] IMAGE...\n");
  return 2;
}

// Reads "WxH" such as "1920x1080" into w = 1920 and h = 1080. The width must stop exactly at the
// first 'x' and the height must run to the end, so "1920x1080p" fails, and so does any size not
// above zero.
bool ParseSize(const std::string& text, int& w, int& h) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  char* end = nullptr;
  w = static_cast<int>(std::strtol(text.c_str(), &end, 10));
  if (end != text.c_str() + x) return false;
  h = static_cast<int>(std::strtol(text.c_str() + x + 1, &end, 10));
  return *end == '\0' && w > 0 && h > 0;
}

}  // namespace

int main(int argc, char** argv) {
  int screenW = 0, screenH = 0;
  std::string layout = "normal", out;
  unsigned long seed = 1;
  bool verbose = false;
  std::vector<std::string> images;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Each flag takes its value by advancing i, so that value is never read again as an image. The
    // result is null when the flag is the last argument.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--screen") {
      const char* v = next();
      if (!v || !ParseSize(v, screenW, screenH)) return Usage();
    } else if (arg == "--layout") {
      const char* v = next();
      if (!v) return Usage();
      layout = v;
      if (layout != "normal" && layout != "stack" && layout != "fourup") return Usage();
    } else if (arg == "--seed") {
      const char* v = next();
      if (!v) return Usage();
      // There is no end check, so a seed that is not a number reads as 0. The value is later
      // narrowed to 32 bits.
      seed = std::strtoul(v, nullptr, 10);
    } else if (arg == "--out") {
      const char* v = next();
      if (!v) return Usage();
      out = v;
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      images.push_back(arg);
    }
  }
  // screenW stays 0 unless --screen was parsed, so the run needs both a screen and at least one
  // image.
  if (screenW == 0 || images.empty()) return Usage();

  glim::ShowSettings settings;
  glim::MonitorTable monitors;
  // Both monitor entries get the screen size, and the second is enabled.
  monitors.MonWidth[0] = monitors.MonWidth[1] = screenW;
  monitors.MonHeight[0] = monitors.MonHeight[1] = screenH;
  monitors.MonitorEnabled[1] = true;
  monitors.CommonHeight = screenH;
  glim::SeededRandomSource random(static_cast<std::uint32_t>(seed));
  glim::StringList queue;
  glim::CompositionState cs(settings, monitors, nullptr, &random, &queue);

  // The layout's target box, as frame assembly sizes images for it.
  int targetW = screenW, targetH = screenH;
  bool forceFit = false;
  if (layout == "stack") {
    // For example, stack on 1920 x 1080 targets 1536 x 864, while fourup gives 940.8 → 941 by
    // 529.2 → 529.
    targetW = static_cast<int>(std::nearbyint(screenW * 0.8f));
    targetH = static_cast<int>(std::nearbyint(screenH * 0.8f));
    forceFit = true;
  } else if (layout == "fourup") {
    targetW = static_cast<int>(std::nearbyint(screenW * 0.49f));
    targetH = static_cast<int>(std::nearbyint(screenH * 0.49f));
    forceFit = true;
  }

  int failures = 0;
  glim::Dib last;
  for (const std::string& path : images) {
    // The queue holds only this path, so LoadNextImageIntoDIB reads this image. A failed image is
    // counted and the loop goes on with the next one.
    queue.Clear();
    queue.AddItem(path);
    glim::Dib image;
    bool noMask = false;
    const bool ok = glim::LoadNextImageIntoDIB(cs, image, noMask) &&
                    glim::ResizeDIBImage(cs, image, targetW, targetH, false, forceFit);
    if (!ok) {
      std::fprintf(stderr, "glimmerly-compose: cannot load %s\n", path.c_str());
      ++failures;
      continue;
    }
    if (verbose)
      std::printf("%s: %s, orientation %d -> %ux%u\n", path.c_str(), cs.DimensionsText[1].c_str(), cs.EXIFOrientation,
                  FreeImage_GetWidth(image.get()), FreeImage_GetHeight(image.get()));
    // Only the last image that loaded and sized is kept; each earlier one is released when it is
    // replaced.
    last = std::move(image);
  }
  // Nothing is written without --out or when every image failed. A failed save returns 1 before
  // the failure count is looked at.
  if (!out.empty() && last && !FreeImage_Save(FIF_PNG, last.get(), out.c_str(), PNG_Z_BEST_SPEED)) {
    std::fprintf(stderr, "glimmerly-compose: cannot write %s\n", out.c_str());
    return 1;
  }
  // The exit code is 1 when any image failed, even when the output was written.
  return failures == 0 ? 0 : 1;
}
