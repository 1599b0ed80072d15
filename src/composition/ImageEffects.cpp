/*
 * Decides by draws of the show's generator whether an image gets a pile border, black and white, a
 * mask or a background picture, and prepares the mask and background bitmaps it needs. Mask and
 * background files are decoded through cs.Decoded, keyed by a form name and the path, so each file
 * is decoded once in the form the canvas uses and the cached bitmap is only copied from. The
 * random mask file lives in Settings.ImageMaskFile and is kept between images by cs.MaskUses and
 * cs.MaskLoaded. UseAMask checks Quitting between its steps and returns false at once when it is
 * set.
 */
#include "composition/ImageEffects.h"

#include <cmath>
#include <exception>

#include "composition/BitmapHelpers.h"
#include "composition/BuiltinPictures.h"
#include "composition/Resample.h"
#include "platform/BitmapPool.h"
#include "services/Common.h"
#include "services/Conventions.h"
#include "services/FileListing.h"
#include "show/ShowLog.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// 0 to 99: the draw of the border and of black and white.
int DrawFromZero(CompositionState& cs) { return static_cast<int>(std::floor(Rnd(cs) * 100.0f)); }
// 1 to 100: the draw of masks and backgrounds.
int DrawFromOne(CompositionState& cs) { return DrawFromZero(cs) + 1; }

// Grey levels of any picture. A palettised file (GIF, PNG) gives the
// brightness of its colours, never the palette's index numbers.
Dib ToGreyLevels(FIBITMAP* dib) {
  // Image types other than FIT_BITMAP give null, and each caller logs its own reason.
  if (!dib || FreeImage_GetImageType(dib) != FIT_BITMAP) return nullptr;
  return Dib(FreeImage_ConvertToGreyscale(dib));
}

// The kept forms of the files.
constexpr const char* kMaskForm = "mask, grey levels";
constexpr const char* kBackgroundForm = "background, 24 bits";

// Handed to the decode cache as the mask decoder; `failure` is filled on both a load error and a
// failed conversion.
Dib DecodeMask(const std::string& path, std::string& failure) {
  Dib loaded;
  std::string text;
  std::int32_t format = 0;
  if (!LoadIntoDIB(path, loaded, text, format)) {
    failure = "UseAMask Error (loadingfile) : " + text;
    return nullptr;
  }
  Dib grey = ToGreyLevels(loaded.get());
  if (!grey) failure = "UseAMask error : could not convert to 8 bits";
  return grey;
}

Dib DecodeBackground(const std::string& path, std::string& failure) {
  Dib loaded;
  std::int32_t format = 0;
  if (!LoadIntoDIB(path, loaded, failure, format)) return nullptr;
  if (FreeImage_GetImageType(loaded.get()) == FIT_BITMAP && FreeImage_GetBPP(loaded.get()) == 24) return loaded;
  // New canvases are 24-bit: converted once here, the tile is copied as it is.
  Dib converted(FreeImage_ConvertTo24Bits(loaded.get()));
  // If the 24-bit conversion fails, the picture is kept in the form it was loaded in rather than
  // dropped.
  return converted ? std::move(converted) : std::move(loaded);
}

// The logo's mask keeps its own size and is not rescaled to the target.
bool LogoMask(Dib& alDIB) {
  Dib picture = LoadFloatingLogoMask();
  if (!picture) {
    ShowLog("UseAMask error : converting floating logo mask to DIB");
    return false;
  }
  Dib grey = ToGreyLevels(picture.get());
  if (!grey) {
    ShowLog("UseAMask error : converting floating logo mask to 8 bits");
    return false;
  }
  alDIB = std::move(grey);
  return true;
}

// The mask file of this image: the random one in use, a new random draw, or
// the fixed file. False when there is none to be had.
bool ChooseMaskFile(CompositionState& cs) {
  ShowSettings& s = cs.Settings;
  if (!s.RandomMasks) {
    ShowLog("Using specific image mask ... " + s.ImageMaskFile);
    return true;
  }
  // The count rises before it is compared. With RandomMaskChangeInterval 3, the first masked image
  // finds no mask loaded and draws one, resetting the count to 0; the next two reach 1 and 2 and
  // keep it; the fourth reaches 3 and draws again, so each drawn mask serves three images.
  cs.MaskUses = static_cast<std::int16_t>(cs.MaskUses + 1);
  ShowLog("Occurances for this image mask = " + std::to_string(cs.MaskUses));
  if (cs.MaskUses < s.RandomMaskChangeInterval && cs.MaskLoaded) {
    ShowLog("   (using same image mask) " + s.ImageMaskFile);
    return true;
  }
  // The count is reset before the list is checked, so an empty mask list also restarts it.
  cs.MaskUses = 0;
  ShowLog(" ... time to pick a new image mask");
  if (!cs.lstMasks || cs.lstMasks->empty()) {
    ShowLog("Use A Mask ERROR : Invalid property array index");
    return false;
  }
  const std::size_t k = RandomEntry(cs, cs.lstMasks->ListCount());
  s.ImageMaskFile = cs.lstMasks->List(k);
  ShowLog("Loading random mask " + std::to_string(k) + ">" + s.ImageMaskFile);
  return true;
}

}  // namespace

bool GoingToAddBorder(CompositionState& cs) {
  const ShowSettings& s = cs.Settings;
  // Only the pile layout draws; in other layouts the generator is not advanced.
  if (!s.AddBorder || cs.CurrentLayout != ShowLayout::ImageStack) return false;
  const int r = DrawFromZero(cs);
  ShowLog("There is a " + std::to_string(s.BorderPercent) + " that we will add a border for this stack ...  ");
  const bool yes = r <= s.BorderPercent;
  ShowLog(std::to_string(r) + (yes ? " ... and we will" : " ... and we won't"));
  return yes;
}

bool UseBlackAndWhite(CompositionState& cs) {
  const ShowSettings& s = cs.Settings;
  if (!s.BlackAndWhite) return false;
  const int r = DrawFromZero(cs);
  ShowLog("There is a " + std::to_string(s.BWPercent) + " that we will convert this image to B&W ...  ");
  const bool yes = r <= s.BWPercent;
  ShowLog(std::to_string(r) + (yes ? " ... and we will" : " ... and we won't"));
  return yes;
}

bool ConvertToBlackAndWhite(CompositionState& cs, Dib& image) {
  const bool contrast = cs.Settings.AddContrastToBW;
  // Without AddContrastToBW both adjustments are 0, leaving a plain greyscale.
  return MakeBlackAndWhite(image, contrast ? 30 : 0, contrast ? 20 : 0);
}

bool UseAMask(CompositionState& cs, Dib& alDIB, std::int32_t targW, std::int32_t targH) {
  // Cleared first, so every false return, including the early ones, leaves alDIB empty.
  alDIB.reset();
  try {
    SetBootStatus(cs, "Creating Mask ...");
    // The logo shown when no list yields an image always wears its own mask.
    if (cs.Choice && cs.Choice->NoValidImages()) return LogoMask(alDIB);

    const ShowSettings& s = cs.Settings;
    bool masked = false;
    // No draw is taken when the image opts out or masks are off, so later draws of the generator
    // are not shifted.
    if (!cs.NoMaskThisImage && s.UseImageMasks) {
      ShowLog("      We could apply an image mask ... (" + FormatSingle(s.MaskPercent) + " % chance we will)");
      const int r = DrawFromOne(cs);
      // The draw is 1 to 100 against a float percentage: MaskPercent 37.5 fires on draws 1 to 37,
      // and 100 fires on every draw.
      masked = static_cast<float>(r) <= s.MaskPercent;
      ShowLog((masked ? "      ... and we will .. " : "      ... but we won't ! .. ") + std::to_string(r));
    }
    if (!masked) {
      ShowLog("      Not using an image mask this time..  Not creating alpha DIB");
      return false;
    }

    ShowLog("Using Image Mask");
    if (Quitting) return false;
    if (!ChooseMaskFile(cs)) return false;
    if (Quitting) return false;
    cs.MaskLoaded = true;

    std::string failure;
    // The cache keeps ownership of the grey bitmap, which is why it is copied or rescaled into a
    // new bitmap below rather than handed out.
    const FIBITMAP* grey = cs.Decoded.Get(kMaskForm, cs.Settings.ImageMaskFile, DecodeMask, failure);
    if (Quitting) return false;
    if (!grey) {
      ShowLog(failure);
      return false;
    }
    // FreeImage's calls take non-const pointers; the cached bitmap is only the source of the copy
    // or the rescale.
    FIBITMAP* source = const_cast<FIBITMAP*>(grey);
    Dib sized;
    // A same-size mask is cloned; any other size is rescaled into an 8-bit pool bitmap at one byte
    // per pixel. A target side of 0 or less leaves `sized` empty and ends in the resize error.
    if (targW > 0 && targH > 0) {
      if (FreeImage_GetWidth(source) == static_cast<unsigned>(targW) &&
          FreeImage_GetHeight(source) == static_cast<unsigned>(targH))
        sized.reset(FreeImage_Clone(source));
      else if ((sized = PooledBitmap(targW, targH, 8)) && !RescaleRows(RowsOf(source), RowsOf(sized.get()), 1))
        sized.reset();
    }
    if (!sized) {
      ShowLog("UseAMask error : resizing alphadib to match " + std::to_string(targW) + " x " + std::to_string(targH));
      return false;
    }
    alDIB = std::move(sized);
    return true;
  } catch (const std::exception& e) {
    ShowLog(std::string("Use A Mask ERROR : ") + e.what());
    alDIB.reset();
    return false;
  }
}

Dib MakeImageShadow(CompositionState& cs, const Dib& image, bool masked, std::string& failure) {
  return MakeShadowMask(image, cs.Settings.ShadowDistance, !masked, failure, cs.Status);
}

bool ApplyBackgroundToDIB(CompositionState& cs, Dib& theDIB) {
  const char* const kError = "ERROR - ADDING BACKGROUND IMAGE - I don't know how much it got done";
  try {
    ShowSettings& s = cs.Settings;
    SetBootStatus(cs, "Adding Background Image");
    // With BackgroundPercent 60, draws 61 to 100 return false and the canvas gets the background
    // colour.
    if (DrawFromOne(cs) > s.BackgroundPercent) return false;

    std::string file;
    std::string bgPath;
    const std::string entry = cs.ShowList && !cs.ShowList->empty() ? cs.ShowList->List(0) : std::string("xxxx");
    // Precedence: a picture of the photo's own folder, then a random one from the background list,
    // then the fixed file.
    if (s.UseLocalBackground && ThereIsALocalBackgroundImage(cs, entry, bgPath)) {
      file = bgPath;
    } else if (s.RandomBackgroundImage) {
      if (!cs.lstBackgroundImages || cs.lstBackgroundImages->empty()) {
        ShowLog(kError);
        return false;
      }
      file = cs.lstBackgroundImages->List(RandomEntry(cs, cs.lstBackgroundImages->ListCount()));
      ShowLog("Loading backgroud : " + file);
    } else if (FileExists(s.BackgroundImage)) {
      file = s.BackgroundImage;
    } else {
      ShowLog("Can't find the background image (path below) turning off background image.");
      ShowLog("   " + s.BackgroundImage);
      s.UseBackgroundImages = false;
      return false;
    }

    std::string failure;
    // Decoded once to 24 bits and cached, matching the 24-bit canvases it is tiled onto.
    const FIBITMAP* tile = cs.Decoded.Get(kBackgroundForm, file, DecodeBackground, failure);
    if (Quitting) return false;
    // A null tile and a failed tiling share one log line, with the reason the decoder or the tiler
    // left in `failure`.
    if (!tile || !TileBackgroundWith(const_cast<FIBITMAP*>(tile), theDIB, failure)) {
      ShowLog("Applybackground tile error :" + failure);
      return false;
    }
    return true;
  } catch (const std::exception&) {
    ShowLog(kError);
    return false;
  }
}

bool ThereIsALocalBackgroundImage(CompositionState& cs, const std::string& entry, std::string& bgPath) {
  bgPath = "(none)";
  const std::string folder = GetFolderFromPath(entry);
  if (FileExists(folder)) {
    FileList fileboxLocalBackground(kLocalBackgroundPatterns);
    fileboxLocalBackground.SetPath(folder);
    const std::size_t count = fileboxLocalBackground.ListCount();
    if (count > 0) {
      const std::size_t k = RandomEntry(cs, count);
      // The listed name is appended directly to the folder from GetFolderFromPath.
      const std::string candidate = folder + fileboxLocalBackground.List(k);
      // The chosen file is checked again before it is offered.
      if (FileExists(candidate)) {
        bgPath = candidate;
        ShowLog("There are " + std::to_string(count) + " local background images.  We are choosing number " +
                std::to_string(k));
        return true;
      }
    }
  }
  // Reached on every miss: no such folder, no matching file, or a chosen file that is not there.
  ShowLog("(no local background image)");
  return false;
}

}  // namespace glim
