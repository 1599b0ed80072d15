#include "platform/FreeImageSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/BitmapPool.h"
#include "platform/JpegHeader.h"
#include "platform/PictureBudget.h"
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

namespace {

// The file FreeImage's signature checks read, and whether a read of it
// failed (an I/O error, not its end).
struct CheckedFile {
  std::FILE* file = nullptr;
  bool failed = false;
};

unsigned DLL_CALLCONV ReadChecked(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  auto* checked = static_cast<CheckedFile*>(handle);
  const std::size_t read = std::fread(buffer, size, count, checked->file);
  if (read < count && std::ferror(checked->file)) checked->failed = true;
  return static_cast<unsigned>(read);
}
unsigned DLL_CALLCONV NoWrite(void*, unsigned, unsigned, fi_handle) { return 0; }
int DLL_CALLCONV SeekChecked(fi_handle handle, long offset, int origin) {
  return std::fseek(static_cast<CheckedFile*>(handle)->file, offset, origin);
}
long DLL_CALLCONV TellChecked(fi_handle handle) { return std::ftell(static_cast<CheckedFile*>(handle)->file); }

}  // namespace

FREE_IMAGE_FORMAT FormatFromContent(const std::string& path, bool* readFailed) {
  EnsureFreeImage();
  if (readFailed) *readFailed = false;
  // FreeImage's own check of a file, over reads that tell an error from
  // the file's end.
  CheckedFile checked{std::fopen(path.c_str(), "rb")};
  if (!checked.file) {
    if (readFailed) *readFailed = true;
    return FIF_UNKNOWN;
  }
  FreeImageIO io{ReadChecked, NoWrite, SeekChecked, TellChecked};
  const FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromHandle(&io, &checked, 0);
  std::fclose(checked.file);
  if (readFailed) *readFailed = checked.failed;
  return fif;
}

namespace {

int U16(const unsigned char* p) { return p[0] | (p[1] << 8); }

// The size a GIF decodes to: its logical screen, or its first frame where
// that reaches beyond it. FreeImage reads no GIF header on its own: even
// asked for the header alone, it decodes the picture. False when the file
// holds no frame.
bool GifSize(std::istream& in, long long& w, long long& h) {
  unsigned char head[13];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  w = U16(head + 6);
  h = U16(head + 8);
  if (head[10] & 0x80) in.ignore(3LL << ((head[10] & 7) + 1));
  for (int blocks = 0; in && blocks < 10000; ++blocks) {
    const int introducer = in.get();
    if (introducer == 0x21) {  // an extension: its label, then sub-blocks up to an empty one
      in.get();
      for (int n = in.get(); n > 0; n = in.get()) in.ignore(n);
      continue;
    }
    if (introducer != 0x2C) return false;  // the end, or no block at all
    unsigned char d[8];
    if (!in.read(reinterpret_cast<char*>(d), sizeof d)) return false;
    w = std::max<long long>(w, U16(d) + U16(d + 4));
    h = std::max<long long>(h, U16(d + 2) + U16(d + 6));
    return true;
  }
  return false;
}

bool HasSize(const Dib& header) {
  return header && FreeImage_GetWidth(header.get()) > 0 && FreeImage_GetHeight(header.get()) > 0;
}

}  // namespace

bool IsPictureFile(const std::string& path) {
  const FREE_IMAGE_FORMAT fif = FormatFromContent(path);
  if (!IsDisplayableFormat(fif)) return false;
  long long w = 0, h = 0;
  return StoredPictureSize(fif, path, w, h) && w > 0 && h > 0;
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
  } else if (fif == FIF_GIF) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    long long w = 0, h = 0;
    picture = GifSize(in, w, h) && w > 0 && h > 0;
  } else if (IsDisplayableFormat(fif)) {
    FreeImage_SeekMemory(memory, 0, SEEK_SET);
    picture = HasSize(Dib(FreeImage_LoadFromMemory(fif, memory, FIF_LOAD_NOPIXELS)));
  }
  FreeImage_CloseMemory(memory);
  return picture;
}

namespace {

// FreeImage's JPEG load made by the row decoder.
Dib LoadJpeg(const std::string& path, int requested, const std::atomic<bool>* stop, DecodeFailure& why) {
  JpegFrame frame;
  if (!ReadJpegFrameOfFile(path, frame)) return nullptr;
  // FreeImage shrinks by the largest of 8, 4, 2 that leaves the longer side
  // at least the size requested.
  int reduction = 1;
  if (requested > 0)
    for (const std::uint32_t d : {8u, 4u, 2u})
      if (std::max(frame.width, frame.height) / d >= static_cast<std::uint32_t>(requested)) {
        reduction = static_cast<int>(d);
        break;
      }
  std::unique_ptr<RowDecoder> rows = OpenJpegRows(path, reduction, &why);
  if (!rows) return nullptr;
  const int w = rows->Width(), h = rows->Height();
  const bool grey = frame.components == 1;
  const std::uint64_t need = AddBytes(
      rows->WorkingBytes(), AddBytes(PictureBytes(static_cast<unsigned>(w), static_cast<unsigned>(h), 4),
                                     PictureBytes(static_cast<unsigned>(w), static_cast<unsigned>(h), grey ? 1 : 3)));
  if (!WithinPictureBudget(need)) {
    why = DecodeFailure::TooLarge;
    return nullptr;
  }
  why = DecodeFailure::Unreadable;
  Dib decoded = PooledBitmap(w, h, 32);
  Dib made(FreeImage_Allocate(w, h, grey ? 8 : 24));
  if (!decoded || !made) return nullptr;
  const auto pitch = static_cast<std::ptrdiff_t>(FreeImage_GetPitch(decoded.get()));
  PlainRowTarget target(FreeImage_GetScanLine(decoded.get(), h - 1), -pitch, {}, stop);
  if (!rows->Decode(target)) {
    why = rows->Failure();
    return nullptr;
  }
  for (int y = 0; y < h; ++y) {
    const BYTE* s = FreeImage_GetScanLine(decoded.get(), y);
    BYTE* d = FreeImage_GetScanLine(made.get(), y);
    if (grey) {
      for (int x = 0; x < w; ++x) d[x] = s[4 * x];
    } else {
      for (int x = 0; x < w; ++x, d += 3, s += 4) std::memcpy(d, s, 3);
    }
  }
  return made;
}

// FreeImage's reads of a file, which come to an end once `stop` is raised.
struct StoppableFile {
  std::FILE* file;
  const std::atomic<bool>* stop;
};
unsigned ReadStoppable(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  auto* f = static_cast<StoppableFile*>(handle);
  if (f->stop && *f->stop) return 0;
  return static_cast<unsigned>(std::fread(buffer, size, count, f->file));
}
int SeekStoppable(fi_handle handle, long offset, int origin) {
  return std::fseek(static_cast<StoppableFile*>(handle)->file, offset, origin);
}
long TellStoppable(fi_handle handle) { return std::ftell(static_cast<StoppableFile*>(handle)->file); }

// FreeImage's decode of a whole picture, once its header has shown that the
// bitmap it makes and a 32-bit copy as large (FreeImage reads some TIFFs
// through an RGBA raster; the show makes every picture 32-bit) fit the
// budget.
Dib LoadWhole(FREE_IMAGE_FORMAT format, const std::string& path, int flags, const std::atomic<bool>* stop,
              DecodeFailure& why) {
  long long w = 0, h = 0;
  int bpp = 0;
  if (!StoredPictureSize(format, path, w, h, &bpp)) return nullptr;
  const std::uint64_t bytes = static_cast<std::uint64_t>(bpp > 32 ? (bpp + 7) / 8 : 4);
  if (!WithinPictureBudget(AddBytes(PictureBytes(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h), bytes),
                                    PictureBytes(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h), 4)))) {
    why = DecodeFailure::TooLarge;
    return nullptr;
  }
  StoppableFile file{std::fopen(path.c_str(), "rb"), stop};
  if (!file.file) return nullptr;
  FreeImageIO io{ReadStoppable, nullptr, SeekStoppable, TellStoppable};
  Dib dib(FreeImage_LoadFromHandle(format, &io, &file, flags));
  std::fclose(file.file);
  if (stop && *stop) {
    why = DecodeFailure::Stopped;
    return nullptr;
  }
  return dib;
}

}  // namespace

bool StoredPictureSize(FREE_IMAGE_FORMAT format, const std::string& path, long long& width, long long& height,
                       int* bitsPerPixel) {
  EnsureFreeImage();
  if (bitsPerPixel) *bitsPerPixel = 0;
  if (format == FIF_GIF) {
    std::ifstream in(path, std::ios::binary);
    return GifSize(in, width, height);
  }
  if (format == FIF_JPEG) {
    // The frame header alone: FreeImage's header load would decode every
    // scan of a progressive file.
    JpegFrame frame;
    if (!ReadJpegFrameOfFile(path, frame)) return false;
    width = frame.width;
    height = frame.height;
    return true;
  }
  if (!FreeImage_FIFSupportsNoPixels(format)) return false;
  Dib header(FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS));
  if (!header) return false;
  width = FreeImage_GetWidth(header.get());
  height = FreeImage_GetHeight(header.get());
  if (bitsPerPixel) *bitsPerPixel = static_cast<int>(FreeImage_GetBPP(header.get()));
  return width > 0 && height > 0;
}

Dib LoadPicture(FREE_IMAGE_FORMAT format, const std::string& path, int flags, const std::atomic<bool>* stop,
                DecodeFailure* failure) {
  EnsureFreeImage();
  DecodeFailure why = DecodeFailure::Unreadable;
  Dib dib = format == FIF_JPEG && (flags & 0xFFFF) == 0 ? LoadJpeg(path, flags >> 16, stop, why)
                                                        : LoadWhole(format, path, flags, stop, why);
  if (dib && FreeImage_HasPixels(dib.get()) && FreeImage_GetImageType(dib.get()) == FIT_UINT16) {
    Dib grey(FreeImage_ConvertTo8Bits(dib.get()));
    dib = std::move(grey);
  }
  if (failure) *failure = dib ? DecodeFailure::None : why;
  return dib;
}

Dib SizeOnlyBitmap(int width, int height) {
  EnsureFreeImage();
  return Dib(
      FreeImage_AllocateHeader(TRUE, width, height, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
}

}  // namespace glim
