// Files the show may be handed as pictures (a web server's reply saved in the
// cache, a damaged photo): the picture check, and the decoder's front door as
// a frame uses it, from loading the queue's first entry to the sized 32-bit
// bitmap. The first byte picks the file name's extension.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "composition/CompositionState.h"
#include "composition/ImageLoading.h"
#include "platform/FreeImageSupport.h"
#include "services/DebugLog.h"
#include "startup/ProcessState.h"

namespace {

// Pictures that claim more pixels than this are not decoded here: their
// memory, not their bytes, is what they test.
constexpr unsigned long long kMaxDecodedPixels = 1ull << 22;

bool SmallEnoughToDecode(const std::string& path) {
  const FREE_IMAGE_FORMAT fif = glim::FormatFromContent(path);
  if (fif == FIF_UNKNOWN) return true;  // the front door refuses it
  glim::Dib header(FreeImage_Load(fif, path.c_str(), FIF_LOAD_NOPIXELS));
  if (!header) return true;
  return static_cast<unsigned long long>(FreeImage_GetWidth(header.get())) * FreeImage_GetHeight(header.get()) <=
         kMaxDecodedPixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glim;
  if (size == 0) return 0;
  static const char* const kNames[] = {"picture.jpg", "picture.png", "picture.gif", "picture.tif", "picture.bmp"};
  const std::string path =
      fuzz::WriteScratch(kNames[data[0] % 5], std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  Quitting = false;
  (void)IsPictureFile(path);
  if (!SmallEnoughToDecode(path)) return 0;

  ShowSettings settings;
  MonitorTable monitors;
  StringList queue;
  queue.AddItem(path);
  CompositionState cs(settings, monitors, nullptr, nullptr, &queue);
  Dib dib;
  bool noMask = false;
  if (LoadNextImageIntoDIB(cs, dib, noMask)) (void)ResizeDIBImage(cs, dib, 160, 120, false, (data[0] & 8) != 0);
  return 0;
}
