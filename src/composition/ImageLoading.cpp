#include "composition/ImageLoading.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "composition/BitmapHelpers.h"
#include "composition/BuiltinPictures.h"
#include "composition/PixelWork.h"
#include "composition/Resample.h"
#include "platform/BitmapPool.h"
#include "platform/JpegHeader.h"
#include "platform/PictureBudget.h"
#include "platform/RowDecoders.h"
#include "services/Conventions.h"
#include "show/ShowLog.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

const char* const kInternalBanner = "LOADING INTERNAL IMAGE  --------------------------------------------------------";
const char* const kFileBanner = "LOADED IMAGE INTO DIB --------------------------------------------------------";

void LogLoadError(const std::string& entry, const std::string& description) {
  ShowLog("ERRROR LOADING IMAGE INTO DIB : " + entry);
  ShowLog(std::string(40, ' ') + description);
}

// The debug log's line for a file that gave no pixels: refused from its
// header or its scans, or unreadable.
std::string DecodeFailureLine(DecodeFailure why) {
  switch (why) {
    case DecodeFailure::TooLarge:
      return "LoadIntoDIB Error - picture too large: it would need more memory than one picture may take";
    case DecodeFailure::TooManyScans:
      return "LoadIntoDIB Error - JPEG with more scans than any encoder writes";
    case DecodeFailure::NoRows:
      return "LoadIntoDIB Error - the file's data ends before its first row";
    default:
      return "LoadIntoDIB Error - could not get DIB";
  }
}

// Whether a decode failed for a fault of the file itself, one that reading
// it again cannot mend. Other failures may pass (a file still being
// written, a read error, memory short for now, a stop), or cannot be told
// apart from those.
bool FaultOfTheFile(DecodeFailure why) {
  return why == DecodeFailure::TooManyScans || why == DecodeFailure::TooLarge || why == DecodeFailure::NoRows;
}

// Some refusals cost seconds of processor time on every pass (a JPEG of a
// thousand scans): a file refused for its own fault is not read again in
// this show while it stays as it was when its read began.
void RememberRefusal(CompositionState& cs, const std::string& path, const std::optional<FileStamp>& stamp) {
  if (path.empty() || !stamp) return;
  cs.Refused.Remember(path, *stamp);
  ShowLog("  refused for a fault of the file: not read again while it is unchanged");
}

// Sets LoadingImage (and the show's copy of it) for the life of a scope.
class FlagScope {
 public:
  explicit FlagScope(CompositionState& cs) : flag_(cs.LoadingImage), also_(cs.AlsoLoadingImage) { Set(true); }
  ~FlagScope() { Set(false); }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  void Set(bool on) {
    flag_ = on;
    if (also_) *also_ = on;
  }
  bool& flag_;
  bool* also_;
};

bool LoadInternalPicture(CompositionState& cs, const std::string& entry, Dib& theDIB, bool& fNoMask) {
  ShowLog(kInternalBanner);
  const std::size_t colon = entry.find(':');
  if (colon == std::string::npos) {
    LogLoadError(entry, "Invalid procedure call or argument");
    return false;
  }
  const std::optional<std::int16_t> n = ToInt16(std::floor(Val(Trim(entry.substr(colon + 1)))));
  if (!n) {
    LogLoadError(entry, "Overflow");
    return false;
  }
  ShowLog("  index number >> " + std::to_string(*n));
  if (*n == 0) {
    ShowLog("  (the program's own logo)");
    fNoMask = true;
  }
  SetBootStatus(cs, "Loading image. ");
  if (Quitting) return false;
  // Only the pictures there are: any other number is a failed load.
  if (*n < 0 || *n >= kInternalImageCount) {
    LogLoadError(entry, "Control array element '" + std::to_string(*n) + "' doesn't exist");
    return false;
  }
  Dib picture = LoadInternalImage(*n);
  if (!picture) {
    ShowLog("Error loading internal image into DIB");
    return false;
  }
  cs.EXIFOrientation = 1;
  cs.ImageW = static_cast<std::int32_t>(FreeImage_GetWidth(picture.get()));
  cs.ImageH = static_cast<std::int32_t>(FreeImage_GetHeight(picture.get()));
  theDIB = std::move(picture);
  return true;
}

bool LoadFilePicture(CompositionState& cs, const std::string& entry, Dib& theDIB) {
  std::unique_ptr<RowDecoder> pngRows;
  // Stamped before anything reads the file: a refusal holds for the file as
  // it was when its read began.
  const std::optional<FileStamp> stamp = StampOf(entry);
  if (stamp && cs.Refused.Holds(entry, *stamp)) {
    ShowLog("Refused before and unchanged since, not read again : " + entry);
    return false;
  }
  SetBootStatus(cs, "Loading image ...");
  if (Quitting) return false;
  ShowLog(kFileBanner);
  ShowLog("  >> " + entry);
  FlagScope loading(cs);
  DoEvents();
  if (Quitting) return false;

  std::string failure;
  std::int32_t format = 0;
  Dib loaded;
  DecodeFailure why = DecodeFailure::Unreadable;
  bool ofTheFile = false;
  const FREE_IMAGE_FORMAT fif = CheckedLoadFormat(entry, failure, format, &ofTheFile);
  if (fif == FIF_JPEG) {
    // The size now, from the frame header; the pixels once the size they
    // are needed at is known.
    JpegFrame frame;
    if (ReadJpegFrameOfFile(entry, frame))
      loaded = SizeOnlyBitmap(static_cast<int>(frame.width), static_cast<int>(frame.height));
  } else if (fif == FIF_PNG && (pngRows = OpenPngRows(entry))) {
    loaded = SizeOnlyBitmap(pngRows->Width(), pngRows->Height());
  } else if (fif != FIF_UNKNOWN) {
    // FreeImage hears a stop only between its reads of the file, and a large
    // picture takes it seconds between two: a quit leaves its decode to end
    // on its own, with its own path and result.
    struct WholeDecode {
      Dib dib;
      DecodeFailure why = DecodeFailure::Unreadable;
    };
    auto decode = std::make_shared<WholeDecode>();
    if (!RunYieldingLeavable([decode, fif, entry](const CancelFlag& cancel) {
          decode->dib = LoadPicture(fif, entry, 0, &cancel, &decode->why);
        }))
      return false;
    loaded = std::move(decode->dib);
    why = decode->why;
  }
  if (Quitting) return false;
  if (fif != FIF_UNKNOWN && !loaded) {
    failure = DecodeFailureLine(why);
    ofTheFile = FaultOfTheFile(why);
  }

  bool ok = false;
  if (loaded) {
    if (!FreeImage_HasPixels(loaded.get())) cs.Pending = {loaded.get(), entry, fif, stamp};
    theDIB = std::move(loaded);
    cs.EXIFOrientation = GetEXIFOrientation(cs, entry);
    cs.ImageW = static_cast<std::int32_t>(FreeImage_GetWidth(theDIB.get()));
    cs.ImageH = static_cast<std::int32_t>(FreeImage_GetHeight(theDIB.get()));
    ok = true;
  } else {
    ShowLog(failure);
    if (ofTheFile) RememberRefusal(cs, entry, stamp);
  }
  DoEvents();
  return ok && !Quitting;
}

// The turns and flips that put an image with EXIF orientation `orient`
// upright. Angles are counter-clockwise, as FreeImage_Rotate takes them.
struct Uprighting {
  bool flipH = false;
  bool flipV = false;
  int angle = 0;
};

Uprighting UprightingFor(int orient) {
  switch (orient) {
    case 2:
      return {true, false, 0};
    case 3:
      return {true, true, 0};
    case 4:
      return {false, true, 0};
    case 5:
      return {true, false, 90};  // transposed
    case 6:
      return {false, false, 270};
    case 7:
      return {true, false, 270};  // transversed
    case 8:
      return {false, false, 90};
    default:
      return {};
  }
}

// The uprighting itself, with no status and no stop flag, so that it also
// runs on a worker thread. False when a flip failed; a turn that fails
// leaves the bitmap as it was.
bool UprightPixels(Dib& dib, int orient) {
  const Uprighting u = UprightingFor(orient);
  if (u.flipH && !FreeImage_FlipHorizontal(dib.get())) return false;
  if (u.flipV && !FreeImage_FlipVertical(dib.get())) return false;
  if (u.angle != 0) {
    Dib turned = TurnedQuarter(dib.get(), u.angle);
    if (!turned) turned.reset(FreeImage_Rotate(dib.get(), u.angle, nullptr));
    if (turned) dib = std::move(turned);
  }
  return true;
}

// The largest of libjpeg's reductions (8, 4, 2) that still gives at least
// needW x needH of a w x h picture; 1 when none does.
int JpegReduction(std::int64_t w, std::int64_t h, std::int64_t needW, std::int64_t needH) {
  for (const int d : {8, 4, 2})
    if ((w + d - 1) / d >= needW && (h + d - 1) / d >= needH) return d;
  return 1;
}

// What the sizing work leaves: the ready bitmap, or how far it got.
struct SizingResult {
  Dib ready;    // sized, 32 bits per pixel
  Dib partial;  // the best bitmap short of ready (decoded, or rescaled)
  bool decodeFailed = false;
  DecodeFailure failure = DecodeFailure::Unreadable;  // why the decode failed
  bool rescaleFailed = false;
  bool convertFailed = false;
  bool laid = false;  // the image went onto the canvas planned for it
};

bool IsPlain(FIBITMAP* dib, unsigned bpp) {
  return FreeImage_GetImageType(dib) == FIT_BITMAP && FreeImage_GetBPP(dib) == bpp;
}

// The bitmap rescaled to width x height with the bicubic filter, into pool
// memory where the bitmap is of a plain kind (grey, 24 or 32 bits), by
// FreeImage otherwise; the two give the same pixels. Null on failure.
Dib Rescaled(FIBITMAP* from, int width, int height, const CancelFlag& cancel) {
  // A palette with transparent entries (a PNG's transparent grey, a GIF's
  // transparent index) is made 32-bit first, as FreeImage's rescale does:
  // the grey rescale knows nothing of the transparency table.
  Dib expanded;
  if (FreeImage_GetImageType(from) == FIT_BITMAP && FreeImage_GetBPP(from) <= 8 && FreeImage_IsTransparent(from)) {
    expanded = ConvertTo32Bits(from);
    if (!expanded) return nullptr;
    from = expanded.get();
  }
  const bool grey = IsPlain(from, 8) && FreeImage_GetColorType(from) == FIC_MINISBLACK;
  if (!grey && !IsPlain(from, 24) && !IsPlain(from, 32))
    return Dib(FreeImage_Rescale(from, width, height, FILTER_BICUBIC));
  const int bpp = static_cast<int>(FreeImage_GetBPP(from));
  Dib to = PooledBitmap(width, height, bpp);
  if (!to || !RescaleRows(RowsOf(from), RowsOf(to.get()), bpp / 8, &cancel)) return nullptr;
  return to;
}

// Sizes a decoded bitmap and brings it to 32 bits. `owned` holds `from`
// when the work made it (it then passes on), and is empty when `from` is
// the caller's.
SizingResult SizeDecoded(FIBITMAP* from, Dib owned, bool changed, std::int32_t newW, std::int32_t newH,
                         const CancelFlag& cancel) {
  SizingResult result;
  Dib sized;
  if (changed && (FreeImage_GetWidth(from) != static_cast<unsigned>(newW) ||
                  FreeImage_GetHeight(from) != static_cast<unsigned>(newH))) {
    sized = Rescaled(from, newW, newH, cancel);
    if (cancel) return result;
    if (!sized) {
      result.rescaleFailed = true;
      result.partial = std::move(owned);
      return result;
    }
    owned.reset();
    from = sized.get();
  }
  if (cancel) return result;
  Dib& made = sized ? sized : owned;
  if (made && IsPlain(from, 32)) {
    result.ready = std::move(made);  // already what the conversion would give
    return result;
  }
  result.ready = ConvertTo32Bits(from);
  if (!result.ready) {
    result.convertFailed = true;
    result.partial = std::move(made);
  }
  return result;
}

// The row decoder of a file whose size alone was loaded, a JPEG at the
// largest reduction that still gives needW x needH. Null with no failure
// when FreeImage is to decode it (a PNG the row decoders leave to it); null
// with the failure when the file is refused or unreadable (every JPEG is
// the row decoder's).
std::unique_ptr<RowDecoder> OpenRowsCovering(const CompositionState::PendingDecode& pending, std::int64_t storedW,
                                             std::int64_t storedH, std::int64_t needW, std::int64_t needH,
                                             DecodeFailure& failure) {
  failure = DecodeFailure::None;
  std::unique_ptr<RowDecoder> rows =
      pending.format == FIF_JPEG ? OpenJpegRows(pending.path, JpegReduction(storedW, storedH, needW, needH), &failure)
                                 : OpenPngRows(pending.path);
  if (rows && (rows->Width() < needW || rows->Height() < needH)) {
    rows.reset();
    if (pending.format == FIF_JPEG) failure = DecodeFailure::Unreadable;
  }
  return rows;
}

// The memory the sizing step needs at once, the decode included: the
// decoder's own, the decoded picture where it is kept whole (a turned or
// interlaced one, or a FreeImage decode) or else the ring of rows the
// rescale keeps, and the sized 32-bit image.
std::uint64_t SizingBytes(const RowDecoder* rows, bool upright, std::uint64_t decodedBytes, std::int64_t outW,
                          std::int64_t outH) {
  std::uint64_t need = PictureBytes(static_cast<std::uint64_t>(outW), static_cast<std::uint64_t>(outH), 4);
  if (!rows) return AddBytes(need, decodedBytes);
  need = AddBytes(need, rows->WorkingBytes());
  if (!upright || rows->NeedsWholePicture())
    return AddBytes(
        need, PictureBytes(static_cast<std::uint64_t>(rows->Width()), static_cast<std::uint64_t>(rows->Height()), 4));
  // The rows the rescale keeps while they come: many for a wide picture
  // shrunk far.
  return AddBytes(need, RescaleWhileDecodingBytes(rows->Width(), rows->Height(), static_cast<int>(outH)));
}

// Decodes the rows of a file and sizes them. For an upright picture the
// rows go straight into the rescale (onto `place` when there is one, with
// `alongside` worked meanwhile); otherwise into a whole picture of pool
// memory, turned and then sized.
SizingResult SizeRows(RowDecoder& rows, int orient, bool changed, std::int32_t newW, std::int32_t newH,
                      const CanvasPlace* place, const std::function<void()>& alongside, const CancelFlag& cancel) {
  SizingResult result;
  // The rows go straight into the rescale, which keeps only those it still
  // needs, when the picture needs no turning; a picture shown at its own
  // size is copied out of the rescale's ring the same way.
  const bool upright = orient < 2 || orient > 8;
  if (upright && !rows.NeedsWholePicture()) {
    const int w = changed ? newW : rows.Width(), h = changed ? newH : rows.Height();
    auto decode = [&](RowTarget& target) { return rows.Decode(target); };
    if (place) {
      if (!RescaleWhileDecoding(rows.Width(), rows.Height(), w, h, *place, decode, &cancel, alongside)) {
        result.decodeFailed = !cancel;
        result.failure = rows.Failure();
        return result;
      }
      result.laid = true;
      return result;
    }
    Dib sized = PooledBitmap(w, h, 32);
    if (!sized) {
      result.rescaleFailed = true;
      return result;
    }
    if (!RescaleWhileDecoding(rows.Width(), rows.Height(), RowsOf(sized.get()), decode, &cancel)) {
      result.decodeFailed = !cancel;
      result.failure = rows.Failure();
      return result;
    }
    result.ready = std::move(sized);
    return result;
  }
  bool fresh = false;
  Dib decoded = PooledBitmap(rows.Width(), rows.Height(), 32, &fresh);
  if (!decoded) {
    result.decodeFailed = true;
    return result;
  }
  // New memory is faulted in on all threads at once, not row by row by the
  // decoder; a stop ends the work there too (a gigabyte takes seconds).
  if (fresh && !ClearPixels(decoded.get(), &cancel)) return result;
  const PixelRows pixels = RowsOf(decoded.get());
  PlainRowTarget target(pixels.Row(pixels.height - 1), -pixels.pitch, {}, &cancel);
  if (!rows.Decode(target)) {
    result.decodeFailed = !cancel;
    result.failure = rows.Failure();
    return result;
  }
  // Turned upright before it is shrunk, as FreeImage's rounding needs.
  UprightPixels(decoded, orient);
  FIBITMAP* from = decoded.get();
  return SizeDecoded(from, std::move(decoded), changed, newW, newH, cancel);
}

// Decodes a file whose size alone was loaded and sizes it: by its row
// decoder (SizeRows), or by FreeImage for a file the row decoders leave
// alone (`rows` null).
SizingResult DecodeAndSize(const CompositionState::PendingDecode& pending, std::unique_ptr<RowDecoder> rows, int orient,
                           bool changed, std::int32_t newW, std::int32_t newH, const CanvasPlace* place,
                           const std::function<void()>& alongside, const CancelFlag& cancel) {
  if (!rows) {
    SizingResult failed;
    Dib decoded = LoadPicture(pending.format, pending.path, 0, &cancel, &failed.failure);
    if (!decoded) {
      failed.decodeFailed = !cancel;
      return failed;
    }
    UprightPixels(decoded, orient);
    FIBITMAP* from = decoded.get();
    return SizeDecoded(from, std::move(decoded), changed, newW, newH, cancel);
  }

  SizingResult result = SizeRows(*rows, orient, changed, newW, newH, place, alongside, cancel);
  // A reader that failed on the file may leave it to another (the plain
  // PNG reader to libpng, which shows what it can of a damaged file, as
  // FreeImage does); a stop is no failure of the file. Laid on the canvas,
  // the picture is written again over its place; what was drawn around it
  // stays.
  if (result.decodeFailed && !cancel && result.failure == DecodeFailure::Unreadable)
    if (auto other = rows->OtherReader()) result = SizeRows(*other, orient, changed, newW, newH, place, {}, cancel);
  return result;
}

}  // namespace

bool LoadNextImageIntoDIB(CompositionState& cs, Dib& theDIB, bool& fNoMask) {
  const std::string entry = cs.ShowList && !cs.ShowList->empty() ? cs.ShowList->List(0) : std::string();
  cs.Pending = {};
  ShowLog(" ");
  bool ok = false;
  try {
    ok = entry.compare(0, 8, "INTERNAL") == 0 ? LoadInternalPicture(cs, entry, theDIB, fNoMask)
                                              : LoadFilePicture(cs, entry, theDIB);
  } catch (const std::exception& e) {
    LogLoadError(entry, e.what());
    ok = false;
  }
  if (!Quitting) ShowLog(" ");
  return ok;
}

std::int16_t GetEXIFOrientation(CompositionState& cs, const std::string& chkFilePath) {
  try {
    if (!cs.EXIFReader)
      cs.EXIFReader =
          cs.ExifIniFolder.empty() ? std::make_unique<clsEXIF>() : std::make_unique<clsEXIF>(cs.ExifIniFolder);
    cs.EXIFReader->SetImageFile(chkFilePath);
    return cs.EXIFReader->GetOrientation();
  } catch (const std::exception&) {
    return 1;
  }
}

bool ApplyEXIFOrientationToDIB(CompositionState& cs, Dib& oDIB, std::int16_t Orient) {
  SetBootStatus(cs, "Rotating image based on EXIF tag ... ");
  if (!oDIB) return Orient < 2 || Orient > 8;
  return UprightPixels(oDIB, Orient);
}

bool ResizeDIBImage(CompositionState& cs, Dib& rDIB, std::int32_t WLimit, std::int32_t HLimit, bool noXAR,
                    bool ForceFit, StraightToCanvas* straight) {
  if (!rDIB) return false;
  const bool pending = cs.Pending.header == rDIB.get() && !FreeImage_HasPixels(rDIB.get());
  const int orient = cs.EXIFOrientation;
  if (pending)
    SetBootStatus(cs, "Rotating image based on EXIF tag ... ");
  else
    ApplyEXIFOrientationToDIB(cs, rDIB, cs.EXIFOrientation);
  if (Quitting) return false;
  SetBootStatus(cs, "Resizing...");

  const std::int64_t storedW = FreeImage_GetWidth(rDIB.get()), storedH = FreeImage_GetHeight(rDIB.get());
  const bool turned = pending && orient >= 5 && orient <= 8;
  const std::int64_t W = turned ? storedH : storedW, H = turned ? storedW : storedH;
  std::int32_t newW = 0, newH = 0;
  const bool changed = NewDimensionsForSize(cs, W, H, WLimit, HLimit, noXAR, ForceFit, newW, newH);
  if (Quitting) return false;

  // The pixel work runs on a worker while window events go on. A file
  // loaded as its size is decoded only now, reduced where that still covers
  // the size needed, and turned upright before it is shrunk: FreeImage's
  // rescale rounds differently on a turned image, so turning later would
  // change pixels.
  // The decoder is opened here, so that the frame can plan its canvas
  // for a picture that it can lay there.
  const CompositionState::PendingDecode file = cs.Pending;
  std::unique_ptr<RowDecoder> rows;
  std::optional<CanvasPlace> place;
  std::function<void()> alongside;
  const bool upright = orient < 2 || orient > 8;
  DecodeFailure refused = DecodeFailure::None;
  if (pending) {
    rows = OpenRowsCovering(file, storedW, storedH, changed ? (turned ? newH : newW) : storedW,
                            changed ? (turned ? newW : newH) : storedH, refused);
  }
  // A picture whose decode and sizing would pass the budget is refused
  // before any of it is allocated.
  const std::uint64_t decodedBytes =
      pending ? PictureBytes(static_cast<std::uint64_t>(storedW), static_cast<std::uint64_t>(storedH), 4)
              : static_cast<std::uint64_t>(FreeImage_GetPitch(rDIB.get())) * FreeImage_GetHeight(rDIB.get());
  // The file itself is past the budget when its decoder is; the sizing's
  // own need depends on the box (a panorama kept wide to scroll may fit a
  // smaller frame), and finding it again costs only the file's header.
  const bool fileRefused = refused != DecodeFailure::None;
  if (!fileRefused &&
      !WithinPictureBudget(SizingBytes(rows.get(), upright, decodedBytes, changed ? newW : W, changed ? newH : H)))
    refused = DecodeFailure::TooLarge;
  if (refused != DecodeFailure::None) {
    cs.Pending = {};
    ShowLog(DecodeFailureLine(refused));
    if (fileRefused && FaultOfTheFile(refused)) RememberRefusal(cs, file.path, file.stamp);
    return false;
  }
  if (pending) {
    if (straight && straight->plan && rows && upright && !rows->NeedsWholePicture() && rows->Opaque()) {
      CanvasPlace planned;
      if (straight->plan(changed ? newW : rows->Width(), changed ? newH : rows->Height(), planned, alongside))
        place = planned;
    }
  }
  SizingResult result;
  FIBITMAP* source = rDIB.get();
  auto work = [&](const CancelFlag& cancel) {
    if (pending)
      result = DecodeAndSize(file, std::move(rows), orient, changed, newW, newH, place ? &*place : nullptr, alongside,
                             cancel);
    else
      result = SizeDecoded(source, nullptr, changed, newW, newH, cancel);
  };
  bool finished;
  if (pending) {
    FlagScope loading(cs);
    finished = RunYielding(work);
  } else {
    finished = RunYielding(work);
  }
  if (!finished || Quitting) return false;
  cs.Pending = {};

  if (result.decodeFailed) {
    ShowLog(DecodeFailureLine(result.failure));
    if (FaultOfTheFile(result.failure)) RememberRefusal(cs, file.path, file.stamp);
    return false;
  }
  if (result.rescaleFailed) {
    // The image keeps its loaded size, and the frame is not made of it.
    if (result.partial) rDIB = std::move(result.partial);
    ShowLog("Resize error - no DIB returned from rescalebypixel");
    return false;
  }
  ShowLog("Converting to 32bits ...");
  if (result.convertFailed) {
    if (result.partial) rDIB = std::move(result.partial);
    ShowLog("Resize error - no dib returned when converting to 32 bits");
    return false;
  }
  if (result.laid) {
    rDIB = SizeOnlyBitmap(changed ? newW : static_cast<int>(storedW), changed ? newH : static_cast<int>(storedH));
    straight->laid = true;
  } else {
    rDIB = std::move(result.ready);
  }
  if (changed) AppendBootStatus2(cs, " ... resized to (" + std::to_string(newW) + "x" + std::to_string(newH) + ")");
  return true;
}

bool NewDimensions(CompositionState& cs, const Dib& dib, std::int32_t WLimit, std::int32_t HLimit, bool IgnorexAR,
                   bool ForceToFit, std::int16_t /*Orient*/, std::int32_t& newW, std::int32_t& newH) {
  const std::int64_t W = dib ? FreeImage_GetWidth(dib.get()) : 0;
  const std::int64_t H = dib ? FreeImage_GetHeight(dib.get()) : 0;
  return NewDimensionsForSize(cs, W, H, WLimit, HLimit, IgnorexAR, ForceToFit, newW, newH);
}

bool NewDimensionsForSize(CompositionState& cs, std::int64_t width, std::int64_t height, std::int32_t WLimit,
                          std::int32_t HLimit, bool IgnorexAR, bool ForceToFit, std::int32_t& newW,
                          std::int32_t& newH) {
  const ShowSettings& s = cs.Settings;
  const bool forceFit = ForceToFit || !s.ScrollPanos;
  std::int64_t W = width, H = height;
  const std::int64_t origW = W, origH = H;
  std::int64_t maxW = WLimit, maxH = HLimit;
  if (Quitting) return false;

  auto fail = [&](int number, const std::string& description) {
    // The limits stand for the size; they always hold 32-bit values.
    newW = static_cast<std::int32_t>(maxW);
    newH = static_cast<std::int32_t>(maxH);
    ShowLog(" Determine new dimensions ********  Error " + std::to_string(number) + " " + description);
    return false;
  };

  ShowLog("Calculating Resized Dimensions :");
  ShowLog("");
  ShowLog("   input image W:H = " + std::to_string(W) + " x " + std::to_string(H));
  ShowLog("    resize targets = " + std::to_string(maxW) + " x " + std::to_string(maxH));
  if (cs.NextFrameSlot >= 0 && cs.NextFrameSlot < static_cast<std::int32_t>(cs.DimensionsText.size()))
    cs.DimensionsText[static_cast<std::size_t>(cs.NextFrameSlot)] = std::to_string(W) + " x " + std::to_string(H);

  if (!IgnorexAR) {
    // A display that stretches the picture sideways gets images squeezed by
    // the same factor.
    const double xAR = s.xAR;
    const auto mw = ToInt32(static_cast<double>(maxW) / xAR), w = ToInt32(static_cast<double>(W) / xAR);
    if (!mw || !w) return fail(6, "Overflow");
    maxW = *mw;
    W = *w;
    ShowLog("     targets w xAR = " + std::to_string(maxW) + " x " + std::to_string(maxH));
  } else {
    ShowLog("    (ignoring xAR)");
  }
  if (H == 0) return fail(11, "Division by zero");
  const double AR = static_cast<double>(W) / static_cast<double>(H);
  std::int64_t nw = W, nh = H;
  if (Quitting) return false;

  // A side computed as 0 becomes 1: no bitmap has an empty side.
  bool overflow = false;
  auto fitWidth = [&] {
    nw = std::max<std::int64_t>(maxW, 1);
    const auto v = ToInt32(static_cast<double>(maxW) / AR);
    overflow = overflow || !v;
    nh = std::max<std::int64_t>(v.value_or(0), 1);
  };
  auto fitHeight = [&] {
    nh = std::max<std::int64_t>(maxH, 1);
    const auto v = ToInt32(static_cast<double>(maxH) * AR);
    overflow = overflow || !v;
    nw = std::max<std::int64_t>(v.value_or(0), 1);
  };
  auto logSize = [&](const char* prefix) { ShowLog(prefix + std::to_string(nw) + " x " + std::to_string(nh)); };

  if (W <= maxW && H <= maxH) {
    // fits as it is
  } else if (W - maxW <= H - maxH) {
    if (AR <= 1) {
      if (!forceFit && (!s.ForceVertical || AR <= 0.74)) {
        // A vertical panorama: it keeps its height to scroll, unless it
        // overflows by less than 15 % of the box.
        if (W > maxW) fitWidth();
        if (nh - maxH < 0.15 * static_cast<double>(maxH) && nh > maxH) fitHeight();
      } else {
        ShowLog("Forcing vertical image to fit because:");
        ShowLog(std::string("      forcefit = ") + BoolText(forceFit));
        ShowLog(std::string("   scrollpanos = ") + BoolText(s.ScrollPanos));
        ShowLog(std::string("     forcevert = ") + BoolText(s.ForceVertical) + " & AR = " + FormatDouble(AR));
        if (H > maxH) fitHeight();
        if (nw > maxW) fitWidth();
      }
    } else {
      fitHeight();
      if (nw > maxW && forceFit) fitWidth();
      logSize(" (VH)     new size = ");
      ShowLog("         (no other checks done for these type)");
    }
  } else if (forceFit) {
    if (W > maxW) fitWidth();
    if (nh > maxH) fitHeight();
    logSize(" (H)      new size = ");
  } else {
    // A horizontal panorama keeps its width to scroll, unless it overflows
    // by less than 15 % of the box.
    if (H > maxH) fitHeight();
    if (nw - maxW < 0.15 * static_cast<double>(maxW) && nw > maxW) fitWidth();
    logSize(" (H)      new size = ");
  }
  if (overflow || nw > INT32_MAX || nh > INT32_MAX) return fail(6, "Overflow");
  newW = static_cast<std::int32_t>(nw);
  newH = static_cast<std::int32_t>(nh);
  if (Quitting) return false;

  const std::size_t screen = static_cast<std::size_t>(cs.NextScreen);
  cs.ImageFillsScreen = screen < cs.Monitors.MonWidth.size() && newW >= cs.Monitors.MonWidth[screen] &&
                        newH >= cs.Monitors.MonHeight[screen];
  return newW != origW || newH != origH;
}

bool NextDIBIsAnHPano(std::int32_t imageW, std::int32_t imageH, std::int32_t screenW, std::int32_t screenH) {
  const std::int64_t W = imageW, H = imageH, SW = screenW, SH = screenH;
  if (!(W > SW && W - SW > H - SH)) return false;
  // The width once the image is scaled to the screen's height.
  const double scaledW = H > SH
                             ? RoundHalfEven(static_cast<double>(SH) * static_cast<double>(W) / static_cast<double>(H))
                             : static_cast<double>(W);
  if (scaledW - static_cast<double>(SW) < 0.15 * static_cast<double>(SW)) return false;
  ShowLog("This image is a horizontal pano");
  return true;
}

bool NextDIBIsAVPano(std::int32_t imageW, std::int32_t imageH, std::int32_t /*screenW*/, std::int32_t screenH) {
  const std::int64_t W = imageW, H = imageH, SH = screenH;
  if (!(H > SH && H > 0)) return false;
  if (!(static_cast<double>(W) / static_cast<double>(H) < 0.6)) return false;
  if (static_cast<double>(H - SH) < 0.15 * static_cast<double>(SH)) return false;
  ShowLog("This image is a vertical pano");
  return true;
}

std::int32_t FreeDIB(Dib& dib) {
  dib.reset();
  return 0;
}

}  // namespace glim
