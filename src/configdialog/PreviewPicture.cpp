#include "configdialog/PreviewPicture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "configdialog/OptionRules.h"
#include "platform/JpegHeader.h"

namespace glim {

namespace {

int U16(const unsigned char* p) { return p[0] | (p[1] << 8); }

// The size a GIF decodes to: its logical screen, or its first frame where
// that reaches beyond it. FreeImage reads no GIF header on its own.
bool GifSize(const std::string& path, long long& w, long long& h) {
  std::ifstream in(path, std::ios::binary);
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
    if (introducer == 0x2C) {
      unsigned char d[8];
      if (!in.read(reinterpret_cast<char*>(d), sizeof d)) return false;
      w = std::max<long long>(w, U16(d) + U16(d + 4));
      h = std::max<long long>(h, U16(d + 2) + U16(d + 6));
    }
    return true;
  }
  return false;
}

// The stored size of a picture file without decoding its pixels.
bool StoredSize(FREE_IMAGE_FORMAT fif, const std::string& path, long long& w, long long& h) {
  if (fif == FIF_GIF) return GifSize(path, w, h);
  if (fif == FIF_JPEG) {
    // The frame header alone: FreeImage's header load would decode every
    // scan of a progressive file.
    JpegFrame frame;
    if (!ReadJpegFrameOfFile(path, frame)) return false;
    w = frame.width;
    h = frame.height;
    return true;
  }
  if (!FreeImage_FIFSupportsNoPixels(fif)) return false;
  Dib header(FreeImage_Load(fif, path.c_str(), FIF_LOAD_NOPIXELS));
  if (!header) return false;
  w = FreeImage_GetWidth(header.get());
  h = FreeImage_GetHeight(header.get());
  return true;
}

}  // namespace

Dib LoadPreviewBitmap(const std::string& path, int boxW, int boxH) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
  const FREE_IMAGE_FORMAT fif = FormatFromContent(path);
  if (!IsDisplayableFormat(fif)) return nullptr;
  long long w = 0, h = 0;
  if (!StoredSize(fif, path, w, h)) return nullptr;
  if (w <= 0 || h <= 0 || w > kPreviewMaxSide || h > kPreviewMaxSide || w * h > kPreviewMaxPixels) return nullptr;

  // libjpeg decodes straight to a half, quarter or eighth of the stored size
  // that still covers the request.
  const int request = std::clamp(std::max(boxW, boxH), 1, 0x7FFF);
  // The show's own loader, so that what it shows (16-bit greyscale made
  // 8-bit grey) has a preview too.
  Dib decoded = LoadPicture(fif, path, fif == FIF_JPEG ? request << 16 : 0);
  if (!decoded) return nullptr;
  Dib full(FreeImage_ConvertTo32Bits(decoded.get()));
  if (!full) return nullptr;
  const PreviewSize drawn = PreviewSizeFor(static_cast<double>(w), static_cast<double>(h), boxW, boxH);
  const int dw = std::max(1, static_cast<int>(std::ceil(drawn.w)));
  const int dh = std::max(1, static_cast<int>(std::ceil(drawn.h)));
  Dib reduced(FreeImage_Rescale(full.get(), dw, dh, FILTER_BILINEAR));
  return reduced ? std::move(reduced) : std::move(full);
}

}  // namespace glim
