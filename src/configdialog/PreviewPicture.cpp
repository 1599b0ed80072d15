#include "configdialog/PreviewPicture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "configdialog/OptionRules.h"

namespace glim {

Dib LoadPreviewBitmap(const std::string& path, int boxW, int boxH) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
  const FREE_IMAGE_FORMAT fif = FormatFromContent(path);
  if (!IsDisplayableFormat(fif)) return nullptr;
  long long w = 0, h = 0;
  if (!StoredPictureSize(fif, path, w, h)) return nullptr;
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
