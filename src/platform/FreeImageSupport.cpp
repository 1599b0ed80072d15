#include "platform/FreeImageSupport.h"

#include <mutex>

#include "platform/BitmapPool.h"
#include "platform/JpegHeader.h"
#include "services/DebugLog.h"

// FreeImage 3.18 has it, but Debian's header leaves it out.
extern "C" DLL_API FIBITMAP* DLL_CALLCONV FreeImage_AllocateHeader(BOOL header_only, int width, int height, int bpp,
                                                                  unsigned red_mask, unsigned green_mask,
                                                                  unsigned blue_mask);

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

namespace {

bool HasSize(const Dib& header) {
  return header && FreeImage_GetWidth(header.get()) > 0 && FreeImage_GetHeight(header.get()) > 0;
}

}  // namespace

bool IsPictureFile(const std::string& path) {
  const FREE_IMAGE_FORMAT fif = FormatFromContent(path);
  if (!IsDisplayableFormat(fif)) return false;
  if (fif == FIF_JPEG) {
    JpegFrame frame;
    return ReadJpegFrameOfFile(path, frame);
  }
  return HasSize(Dib(FreeImage_Load(fif, path.c_str(), FIF_LOAD_NOPIXELS)));
}

bool IsPictureBytes(const std::uint8_t* data, std::size_t size) {
  EnsureFreeImage();
  if (!data || size == 0 || size > 0xFFFFFFFFu) return false;
  FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size));
  if (!memory) return false;
  const FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromMemory(memory, 0);
  bool picture = false;
  if (fif == FIF_JPEG) {
    JpegFrame frame;
    picture = ReadJpegFrame(data, size, frame) == JpegHeaderResult::Found && frame.width > 0 && frame.height > 0;
  } else if (IsDisplayableFormat(fif)) {
    FreeImage_SeekMemory(memory, 0, SEEK_SET);
    picture = HasSize(Dib(FreeImage_LoadFromMemory(fif, memory, FIF_LOAD_NOPIXELS)));
  }
  FreeImage_CloseMemory(memory);
  return picture;
}

Dib LoadPicture(FREE_IMAGE_FORMAT format, const std::string& path, int flags) {
  EnsureFreeImage();
  Dib dib(FreeImage_Load(format, path.c_str(), flags));
  if (dib && FreeImage_HasPixels(dib.get()) && FreeImage_GetImageType(dib.get()) == FIT_UINT16) {
    Dib grey(FreeImage_ConvertTo8Bits(dib.get()));
    if (!grey) return nullptr;
    dib = std::move(grey);
  }
  return dib;
}

Dib SizeOnlyBitmap(int width, int height) {
  EnsureFreeImage();
  return Dib(FreeImage_AllocateHeader(TRUE, width, height, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
}

}  // namespace glim
