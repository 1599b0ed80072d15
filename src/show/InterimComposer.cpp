/*
 * Builds the next frame for the normal layout. If the show list is empty it first picks an image.
 * The composition state cs_, which shares the settings, monitor table, status panel, random
 * generator and show list, loads the image and resizes it for screen 0. The image is then centred
 * on a canvas filled with the background colour. ShowState gets the canvas, next monitor and
 * screen, and dimensions, then NextFrameReady, only after every step succeeds.
 */
#include "show/InterimComposer.h"

#include <algorithm>

#include "composition/BitmapHelpers.h"
#include "composition/ImageLoading.h"
#include "show/ShowLog.h"
#include "startup/ProcessState.h"

namespace glim {

InterimComposer::InterimComposer(ShowState& show, ImagePool& pool, StatusPanel& status)
    : show_(show), pool_(pool), cs_(show.settings, show.mon.table, &status, &show.rng, &pool.ShowList) {}

void InterimComposer::ResetForShow() { cs_.ResetForShow(); }

void InterimComposer::AssembleCanvas(std::int16_t) {
  ShowLog("LAYOUT = Normal");
  show_.StackInProgress = false;
  show_.FourUpInProgress = false;
  if (pool_.ShowList.empty())
    pool_.ChooseNextImage(1, show_.settings.RandomImages, show_.settings.RandomFolders, false);
  // Quitting is checked after each long step, so a quit during loading leaves the previous frame
  // untouched.
  if (Quitting || pool_.ShowList.empty()) return;

  cs_.FrameSlot = show_.FrameSlot;
  cs_.NextFrameSlot = show_.NextFrameSlot;
  cs_.CurrentMonitor = show_.CurrentMonitor;
  cs_.NextMonitor = 1;
  cs_.NextScreen = 0;
  const ScreenRect screen = show_.mon.Screen(0);

  Dib image;
  bool noMask = false;
  show_.LoadingImage = true;
  const bool loaded = LoadNextImageIntoDIB(cs_, image, noMask);
  show_.LoadingImage = false;
  if (Quitting || !loaded) return;
  const bool sized = ResizeDIBImage(cs_, image, screen.width, screen.height, false, !show_.settings.ScrollPanos);
  if (Quitting || !sized || !image) return;

  const auto w = static_cast<std::int32_t>(FreeImage_GetWidth(image.get()));
  const auto h = static_cast<std::int32_t>(FreeImage_GetHeight(image.get()));
  // The canvas grows to fit a larger image. Example: on a 1920 x 1080 screen, a 1600 x 1080 image
  // sits at (160, 0), while a 3000 x 1080 image makes a 3000 x 1080 canvas.
  const std::int32_t canvasW = std::max(screen.width, w), canvasH = std::max(screen.height, h);
  Dib canvas(FreeImage_Allocate(canvasW, canvasH, 24));
  if (!canvas || !FillDIB(canvas, show_.settings.BackgroundColour)) return;
  std::string failure;
  if (!AlphaPasteDIB(image, canvas, (canvasW - w) / 2, (canvasH - h) / 2, failure)) {
    ShowLog("Could not place the image: " + failure);
    return;
  }
  if (Quitting) return;
  show_.CanvasDIB = std::move(canvas);
  show_.CanvasW = canvasW;
  show_.CanvasH = canvasH;
  show_.NextMonitor = cs_.NextMonitor;
  show_.NextScreen = cs_.NextScreen;
  show_.DimensionsText[static_cast<std::size_t>(show_.NextFrameSlot)] =
      cs_.DimensionsText[static_cast<std::size_t>(cs_.NextFrameSlot)];
  show_.NextFrameReady = true;
}

}  // namespace glim
