// glimmerly-compose: composes whole frames from the given images as the
// show would (load, orient, size, effects, shadow, paste onto the canvas),
// with the show's default settings and a fixed random seed, and writes the
// picture on screen after the last frame.
//
//   glimmerly-compose --screen WxH [--layout normal|stack|fourup] [--frames N]
//                     [--background FILE] [--background-colour RRGGBB]
//                     [--mask FILE] [--no-shadow] [--seed N] [--time]
//                     [--out FILE.png] [--verbose] IMAGE...
//
// Frames take the images in turn (from the first again when they run out);
// a pile or four-up set goes on while it is in progress, as in the show.
// Without --frames there is one frame per image. --background tiles the
// file behind every new canvas; --mask masks every image with the file.
// --time prints the milliseconds of each frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ComposeRig.h"
#include "services/Conventions.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: glimmerly-compose --screen WxH [--layout normal|stack|fourup] [--frames N] "
               "[--background FILE] [--background-colour RRGGBB] [--mask FILE] [--no-shadow] [--seed N] [--time] "
               "[--out FILE.png] [--verbose] IMAGE...\n");
  return 2;
}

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
  std::string layoutName = "normal", out, background, mask;
  long frames = 0;
  long colour = -1;
  unsigned long seed = 1;
  bool verbose = false, timing = false, shadows = true;
  std::vector<std::string> images;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (arg == "--screen") {
      if (!(v = next()) || !ParseSize(v, screenW, screenH)) return Usage();
    } else if (arg == "--layout") {
      if (!(v = next())) return Usage();
      layoutName = v;
      if (layoutName != "normal" && layoutName != "stack" && layoutName != "fourup") return Usage();
    } else if (arg == "--frames") {
      if (!(v = next()) || (frames = std::strtol(v, nullptr, 10)) <= 0) return Usage();
    } else if (arg == "--background") {
      if (!(v = next())) return Usage();
      background = v;
    } else if (arg == "--background-colour") {
      if (!(v = next())) return Usage();
      colour = std::strtol(v, nullptr, 16);
    } else if (arg == "--mask") {
      if (!(v = next())) return Usage();
      mask = v;
    } else if (arg == "--no-shadow") {
      shadows = false;
    } else if (arg == "--seed") {
      if (!(v = next())) return Usage();
      seed = std::strtoul(v, nullptr, 10);
    } else if (arg == "--out") {
      if (!(v = next())) return Usage();
      out = v;
    } else if (arg == "--time") {
      timing = true;
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      images.push_back(arg);
    }
  }
  if (screenW == 0 || images.empty()) return Usage();
  if (frames == 0) frames = static_cast<long>(images.size());

  glim::bench::ComposeRig rig(screenW, screenH, images, static_cast<std::uint32_t>(seed));
  glim::ShowSettings& s = rig.settings;
  s.AddShadows = shadows;
  if (colour >= 0) s.BackgroundColour = glim::RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
  if (!background.empty()) {
    s.UseBackgroundImages = true;
    s.BackgroundPercent = 100;
    s.BackgroundImage = background;
  }
  if (!mask.empty()) {
    s.UseImageMasks = true;
    s.MaskPercent = 100;
    s.ImageMaskFile = mask;
  }
  const std::int16_t layout = layoutName == "stack"    ? glim::ShowLayout::ImageStack
                              : layoutName == "fourup" ? glim::ShowLayout::FourUp
                                                       : glim::ShowLayout::Normal;

  int failures = 0;
  for (long f = 0; f < frames; ++f) {
    const auto start = std::chrono::steady_clock::now();
    const bool ready = rig.Frame(layout);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!ready) {
      std::fprintf(stderr, "glimmerly-compose: frame %ld could not be composed\n", f + 1);
      ++failures;
      continue;
    }
    if (timing) std::printf("frame %ld: %.1f ms\n", f + 1, ms);
    if (verbose)
      std::printf("frame %ld: layout %d, image %dx%d (from %s), canvas %dx%d, pile %d, set %d\n", f + 1,
                  rig.cs.CurrentLayout, rig.cs.ImageW, rig.cs.ImageH, rig.cs.DimensionsText[rig.cs.FrameSlot].c_str(),
                  rig.cs.CanvasW, rig.cs.CanvasH, rig.cs.StackImageNumber, rig.cs.FourUpImageNumber);
  }
  const glim::Dib& picture = rig.onScreen.Picture();
  if (!out.empty() && picture && !FreeImage_Save(FIF_PNG, picture.get(), out.c_str(), PNG_Z_BEST_SPEED)) {
    std::fprintf(stderr, "glimmerly-compose: cannot write %s\n", out.c_str());
    return 1;
  }
  return failures == 0 ? 0 : 1;
}
