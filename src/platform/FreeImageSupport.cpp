#include "platform/FreeImageSupport.h"

#include <mutex>

#include "platform/BitmapPool.h"
#include "services/DebugLog.h"

namespace glim {

namespace {

thread_local FreeImageMessageCapture* t_capture = nullptr;

void OnFreeImageMessage(FREE_IMAGE_FORMAT format, const char* message) {
  const char* name = format == FIF_UNKNOWN ? "FreeImage" : FreeImage_GetFormatFromFIF(format);
  std::string text = std::string(name ? name : "FreeImage") + ": " + (message ? message : "");
  if (t_capture) {
    t_capture->Add(std::move(text));
    return;
  }
  if (!Logging()) return;
  BugLog(text);
}

}  // namespace

void DibUnloader::operator()(FIBITMAP* dib) const {
  if (dib && !ReturnPooledBitmap(dib)) FreeImage_Unload(dib);
}

FreeImageMessageCapture::FreeImageMessageCapture() : previous_(t_capture) { t_capture = this; }
FreeImageMessageCapture::~FreeImageMessageCapture() { t_capture = previous_; }

void EnsureFreeImage() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The Debian library initialises itself when loaded; the handler is ours.
    FreeImage_SetOutputMessage(OnFreeImageMessage);
  });
}

bool IsDisplayableFormat(FREE_IMAGE_FORMAT format) {
  return format == FIF_JPEG || format == FIF_PNG || format == FIF_GIF || format == FIF_TIFF || format == FIF_BMP;
}

FREE_IMAGE_FORMAT FormatFromContent(const std::string& path) {
  EnsureFreeImage();
  return FreeImage_GetFileType(path.c_str(), 0);
}

bool IsPictureFile(const std::string& path) {
  const FREE_IMAGE_FORMAT fif = FormatFromContent(path);
  if (!IsDisplayableFormat(fif)) return false;
  Dib header(FreeImage_Load(fif, path.c_str(), FIF_LOAD_NOPIXELS));
  return header && FreeImage_GetWidth(header.get()) > 0 && FreeImage_GetHeight(header.get()) > 0;
}

}  // namespace glim
