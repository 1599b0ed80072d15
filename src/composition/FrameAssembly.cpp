#include "composition/FrameAssembly.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "composition/BitmapHelpers.h"
#include "composition/ImageEffects.h"
#include "composition/ImageLoading.h"
#include "composition/Resample.h"
#include "platform/BitmapPool.h"
#include "services/Conventions.h"
#include "show/ShowLog.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// The table index of a screen; anything outside 0 to 4 reads as screen 0.
std::size_t ScreenIndex(std::int32_t screen) {
  return screen >= 0 && screen <= 4 ? static_cast<std::size_t>(screen) : 0;
}

std::size_t QueueCount(const CompositionState& cs) { return cs.ShowList ? cs.ShowList->ListCount() : 0; }

// A whole number, halves to even (0 when out of range).
std::int32_t Whole(double value) { return ToInt32(value).value_or(0); }

std::string LayoutLine(std::int16_t layout) {
  switch (layout) {
    case ShowLayout::Normal:
      return "LAYOUT = Normal";
    case ShowLayout::ImageStack:
      return "LAYOUT = Image Stack";
    case ShowLayout::FourUp:
      return "LAYOUT = Four Up";
    default:
      return "LAYOUT = " + std::to_string(layout);
  }
}

std::int32_t Width(const Dib& dib) { return dib ? static_cast<std::int32_t>(FreeImage_GetWidth(dib.get())) : 0; }
std::int32_t Height(const Dib& dib) { return dib ? static_cast<std::int32_t>(FreeImage_GetHeight(dib.get())) : 0; }

std::string HandleText(const Dib& dib) { return std::to_string(reinterpret_cast<std::uintptr_t>(dib.get())); }

// Step 4: advances the pile or set counter. True when the frame starts a
// new canvas.
bool AdvanceCounters(CompositionState& cs, std::int16_t Layout) {
  const ShowSettings& s = cs.Settings;
  bool newCanvas = true;
  if (Layout == ShowLayout::ImageStack) {
    if (!cs.StackInProgress) cs.StackImageNumber = 0;
    cs.StackImageNumber = static_cast<std::int16_t>(cs.StackImageNumber + 1);
    if (cs.StackImageNumber > s.MaxStackedImages) {
      cs.StackImageNumber = 1;
      ShowLog("Time for new canvas !");
    }
    newCanvas = cs.StackImageNumber == 1;
    ShowLog("Stacked image number " + std::to_string(cs.StackImageNumber) + " of " +
            std::to_string(s.MaxStackedImages));
    // A continued pile keeps the decision of its first image.
    if (newCanvas) cs.BorderThisStack = GoingToAddBorder(cs);
  } else if (Layout == ShowLayout::FourUp) {
    // A set goes on only from a frame that left it in progress. After a set
    // whose first image failed, the queue still holds the rest of it but no
    // cells were laid out: the retry starts the set afresh rather than
    // compose into a cell of no size.
    if (!cs.FourUpInProgress) cs.FourUpImageNumber = 0;
    cs.FourUpImageNumber = static_cast<std::int16_t>(cs.FourUpImageNumber + 1);
    if (cs.FourUpImageNumber > 4) {
      cs.FourUpImageNumber = 1;
      ShowLog("Time for new Canvas !");
    } else {
      newCanvas = cs.FourUpImageNumber == 1;
      // A set of one image is shown as a single image.
      if (cs.FourUpImageNumber == 1 && QueueCount(cs) == 1) cs.CurrentLayout = ShowLayout::Normal;
    }
    ShowLog("Four Up image number " + std::to_string(cs.FourUpImageNumber));
  }
  return newCanvas;
}

// A new canvas is at least the size of the screen.
std::int32_t NewCanvasWidth(const CompositionState& cs) {
  return std::max(cs.ImageW, cs.Monitors.MonWidth[ScreenIndex(cs.NextScreen)]);
}
std::int32_t NewCanvasHeight(const CompositionState& cs) {
  return std::max(cs.ImageH, cs.Monitors.MonHeight[ScreenIndex(cs.NextScreen)]);
}

// Step 14 for a new canvas: at least the size of the screen, covered with a
// background picture or a colour unless the image covers it. Its memory
// comes from the pool as it was left: the colour is drawn, not given, and
// only once the image's place is known (`fill` holds it until then), so
// that what the image covers is not drawn twice.
Dib NewCanvas(CompositionState& cs, std::optional<std::int32_t>& fill) {
  cs.CanvasW = NewCanvasWidth(cs);
  cs.CanvasH = NewCanvasHeight(cs);
  ShowLog("The canvas DIB is " + std::to_string(cs.CanvasW) + " x " + std::to_string(cs.CanvasH));
  Dib canvas = PooledBitmap(cs.CanvasW, cs.CanvasH, 24);
  if (!canvas) return canvas;
  ShowLog("Canvas DIB created");
  if (cs.ImageFillsScreen) {
    // Black shows where the image is not opaque, and above an image placed
    // in the band all monitors show.
    fill = 0;
    return canvas;
  }
  const bool background = cs.Settings.UseBackgroundImages && ApplyBackgroundToDIB(cs, canvas);
  if (Quitting) return nullptr;
  if (!background) fill = cs.Settings.BackgroundColour;
  return canvas;
}

// The colour of a new canvas, around the image when the image is opaque.
void FillCanvas(Dib& canvas, std::int32_t colour, const Dib& image, std::int32_t X, std::int32_t Y) {
  const bool filled = IsOpaque(image.get()) ? FillDIBAround(canvas, colour, X, Y, Width(image), Height(image))
                                            : FillDIB(canvas, colour);
  if (!filled) ShowLog("Filldibwithcolour ERROR");
}

// Step 15 for a four-up image: centred in a random free cell; the cell is
// taken unless it is the last one left.
void FourUpPosition(CompositionState& cs, std::int32_t& X, std::int32_t& Y) {
  X = Y = 0;
  const std::size_t count = std::min(cs.FourUpPointsX.size(), cs.FourUpPointsY.size());
  if (count == 0) return;
  const std::size_t k = RandomEntry(cs, count);
  X = Whole(RoundHalfEven(cs.FourUpPointsX[k]) + (cs.FourUpCellW - cs.ImageW) / 2.0);
  Y = Whole(RoundHalfEven(cs.FourUpPointsY[k]) + (cs.FourUpCellH - cs.ImageH) / 2.0);
  ShowLog("Four Up Positioning :");
  ShowLog("     " + std::to_string(X) + "," + std::to_string(Y));
  ShowLog("     " + std::to_string(cs.FourUpCellW) + "x" + std::to_string(cs.FourUpCellH) + " (resize targets)");
  if (count >= 2) {
    cs.FourUpPointsX.erase(cs.FourUpPointsX.begin() + static_cast<std::ptrdiff_t>(k));
    cs.FourUpPointsY.erase(cs.FourUpPointsY.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

// Step 17: whether the next frame continues the pile or the set.
void SetProgressFlags(CompositionState& cs) {
  if (cs.CurrentLayout == ShowLayout::ImageStack) {
    cs.StackInProgress = cs.StackImageNumber < cs.Settings.MaxStackedImages;
  } else if (cs.CurrentLayout == ShowLayout::FourUp) {
    cs.FourUpInProgress = QueueCount(cs) >= 2;
  } else {
    cs.StackInProgress = false;
    cs.FourUpInProgress = false;
  }
}

// GetOffsetsIfSmaller with the draws of `rng` (0 without one), logged when
// `log`.
void DrawOffsets(CompositionState& cs, RandomSource* rng, bool log, std::int32_t origW, std::int32_t origH,
                 std::int32_t limitW, std::int32_t limitH, std::int32_t& a, std::int32_t& b) {
  const ShowSettings& s = cs.Settings;
  const MonitorTable& m = cs.Monitors;
  // floor(room x a draw): 0 to room - 1.
  auto draw = [&](std::int64_t room) {
    const float r = rng ? rng->Rnd() : 0.0f;
    const auto v = static_cast<std::int64_t>(std::floor(static_cast<double>(room) * static_cast<double>(r)));
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, room - 1));
  };
  auto note = [&](const std::string& line) {
    if (log) ShowLog(line);
  };
  note("Get Offsets if smaller :");
  a = 0;
  b = 0;
  if (limitW > origW) {
    a = draw(static_cast<std::int64_t>(limitW) - origW);
    note("   width is smaller than screen");
  }
  if (cs.NextScreen == 0 && s.UseMinHeight) {
    if (m.CommonHeight > origH) {
      b = draw(static_cast<std::int64_t>(m.CommonHeight) - origH) + m.CommonTop;
      note("   height is smaller than minheight of screen(s)");
    } else {
      b = m.CommonTop;
    }
  } else if (limitH > origH) {
    b = draw(static_cast<std::int64_t>(limitH) - origH);
    note("   height is smaller than screen");
  }
  note("   offsets are " + std::to_string(a) + "," + std::to_string(b));
}

// A Normal frame whose photo goes onto its new canvas as it is decoded,
// with no bitmap of its own: the canvas, coloured around the photo's place
// and with its shadow, is planned before the decode, the place drawn from
// a copy of the random generator. The frame's steps then run as for any
// frame and, with the same draws, find everything done.
struct StraightFrame {
  Dib canvas;
  std::int32_t colour = 0;  // around the image
  bool shadow = false;
  std::int32_t X = 0, Y = 0, w = 0, h = 0;
};

// Whether, as far as the settings tell before the image is sized, no step
// after the sizing works on the image's pixels (black and white, a border,
// a mask) or draws before its place is drawn.
bool MayLayStraight(CompositionState& cs) {
  const ShowSettings& s = cs.Settings;
  return cs.CurrentLayout == ShowLayout::Normal && cs.Random && !s.BlackAndWhite &&
         (cs.NoMaskThisImage || !s.UseImageMasks) && !(cs.Choice && cs.Choice->NoValidImages());
}

// Plans the canvas for an image of w x h (ImageFillsScreen is known by
// now): the new canvas, the image's place, and the colour and the shadow
// around it to be drawn while the image is decoded.
bool PlanStraightFrame(CompositionState& cs, int w, int h, StraightFrame& frame, CanvasPlace& place,
                       std::function<void()>& alongside) {
  const ShowSettings& s = cs.Settings;
  // A background picture is drawn under the image, with draws of its own.
  if (!cs.ImageFillsScreen && s.UseBackgroundImages) return false;
  const std::unique_ptr<RandomSource> ahead = cs.Random->Clone();
  if (!ahead) return false;
  const std::size_t screen = ScreenIndex(cs.NextScreen);
  const std::int32_t canvasW = std::max(w, cs.Monitors.MonWidth[screen]),
                     canvasH = std::max(h, cs.Monitors.MonHeight[screen]);
  DrawOffsets(cs, ahead.get(), false, w, h, canvasW, canvasH, frame.X, frame.Y);
  // The image must lie wholly on the canvas, so that it can be taken back
  // off when a step turns out to need its pixels after all.
  if (static_cast<std::int64_t>(frame.X) + w > canvasW || static_cast<std::int64_t>(frame.Y) + h > canvasH)
    return false;
  frame.canvas = PooledBitmap(canvasW, canvasH, 24);
  if (!frame.canvas) return false;
  frame.w = w;
  frame.h = h;
  frame.colour = cs.ImageFillsScreen ? 0 : s.BackgroundColour;
  frame.shadow = s.AddShadows && !cs.ImageFillsScreen;
  place = {RowsOf(frame.canvas.get()), frame.X, frame.Y};
  const std::int32_t distance = s.ShadowDistance;
  alongside = [&frame, distance] {
    FillDIBAround(frame.canvas, frame.colour, frame.X, frame.Y, frame.w, frame.h);
    if (frame.shadow) PaintOpaqueShadowAround(frame.canvas.get(), frame.X, frame.Y, frame.w, frame.h, distance);
  };
  return true;
}

}  // namespace

void AssembleCanvas(CompositionState& cs, std::int16_t Layout) {
  if (Quitting) return;
  const ShowSettings& s = cs.Settings;
  // Pool memory that no frame uses any more goes back to the system once
  // the frame's own bitmaps, below, have gone.
  struct TrimPoolAfter {
    ~TrimPoolAfter() { TrimBitmapPool(); }
  } trim;
  // The frame's bitmaps; whatever is left of them goes when this returns.
  Dib image, mask, shadow, canvas;
  cs.NextFrameReady = false;
  cs.CanvasDIB.reset();

  cs.CurrentLayout = Layout;
  cs.NoMaskThisImage = false;
  ShowLog(LayoutLine(Layout));

  // Queue refill: four images of one random folder for a set.
  if (QueueCount(cs) == 0) {
    if (cs.CurrentLayout == ShowLayout::FourUp) {
      if (cs.Choice) cs.Choice->ChooseNextImage(4, true, true, true);
      if (Quitting) return;
      cs.FourUpImageNumber = 0;
    } else {
      if (cs.Choice) cs.Choice->ChooseNextImage(1, s.RandomImages, s.RandomFolders, false);
      if (Quitting) return;
    }
  }
  if (QueueCount(cs) > 0) {
    const std::string& entry = cs.ShowList->List(0);
    const std::int32_t id = cs.ShowList->ItemData(0);
    SetBootStatus2(cs, cs.Choice ? cs.Choice->TitleOrFilename(entry, id) : entry);
  }

  bool newCanvas = AdvanceCounters(cs, Layout);

  // Load. A failed image uses up its place in the pile or set.
  if (!LoadNextImageIntoDIB(cs, image, cs.NoMaskThisImage) || Quitting) return;
  AppendBootStatus2(cs, " ... (" + std::to_string(Width(image)) + "x" + std::to_string(Height(image)) + ")");

  // A panorama ends a pile and is shown on its own.
  if (cs.CurrentLayout == ShowLayout::ImageStack && s.StopStackIfPano) {
    const std::size_t monitor = ScreenIndex(cs.NextMonitor);
    const std::int32_t mw = cs.Monitors.MonWidth[monitor], mh = cs.Monitors.MonHeight[monitor];
    if (NextDIBIsAnHPano(cs.ImageW, cs.ImageH, mw, mh) || NextDIBIsAVPano(cs.ImageW, cs.ImageH, mw, mh)) {
      cs.StackInProgress = false;
      cs.StackImageNumber = 0;
      cs.CurrentLayout = ShowLayout::Normal;
      newCanvas = true;
    }
  }

  SetMonitorAndLimits(cs, cs.ImageW, cs.ImageH);

  // Size for the layout: pile and four-up images always fit; a single image
  // may keep a panorama's overflow for scrolling.
  std::int32_t targetW = cs.TargetWidth, targetH = cs.TargetHeight;
  bool forceFit = false;
  if (cs.CurrentLayout == ShowLayout::ImageStack) {
    targetW = Whole(static_cast<double>(cs.TargetWidth) * static_cast<double>(kStackScale));
    targetH = Whole(static_cast<double>(cs.TargetHeight) * static_cast<double>(kStackScale));
    forceFit = true;
  } else if (cs.CurrentLayout == ShowLayout::FourUp) {
    SetFourUpImagePositions(cs);
    targetW = cs.FourUpCellW;
    targetH = cs.FourUpCellH;
    forceFit = true;
  }
  StraightFrame straightFrame;
  StraightToCanvas straight;
  if (MayLayStraight(cs))
    straight.plan = [&](int w, int h, CanvasPlace& place, std::function<void()>& alongside) {
      return PlanStraightFrame(cs, w, h, straightFrame, place, alongside);
    };
  if (!ResizeDIBImage(cs, image, targetW, targetH, false, forceFit, &straight) || Quitting) return;
  // A step that works on the image's pixels takes the image back off the
  // canvas, and the frame goes on as any other.
  auto takeImageOff = [&] {
    if (!straight.laid) return;
    straight.laid = false;
    const StraightFrame& f = straightFrame;
    image = OpaqueImageOnCanvas(f.canvas ? f.canvas.get() : canvas.get(), f.X, f.Y, f.w, f.h);
    // Before the canvas step, the frame makes a canvas of its own.
    straightFrame.canvas.reset();
  };
  cs.ImageW = Width(image);
  cs.ImageH = Height(image);
  ShowLog(" ");
  ShowLog("The DIB is now " + std::to_string(cs.ImageW) + " x " + std::to_string(cs.ImageH));

  if (UseBlackAndWhite(cs)) {
    SetBootStatus(cs, "Converting to black and white ");
    takeImageOff();
    if (!ConvertToBlackAndWhite(cs, image)) {
      if (Quitting) return;
      ShowLog("ERROR - changing picture to B&W ");
      return;
    }
    if (Quitting) return;
  }

  // The images of a bordered pile stay full rectangles: no mask after it.
  if (cs.BorderThisStack && cs.CurrentLayout == ShowLayout::ImageStack) {
    SetBootStatus(cs, "Adding border ");
    takeImageOff();
    if (AddBorderDIB(image, s.BorderColour)) {
      ShowLog("Added Border to the image");
      cs.NoMaskThisImage = true;
    } else {
      if (Quitting) return;
      ShowLog("Error adding the border");
    }
  }

  const bool masked = UseAMask(cs, mask, cs.ImageW, cs.ImageH);
  if (Quitting) return;
  if (masked) {
    takeImageOff();
    if (FreeImage_SetChannel(image.get(), mask.get(), FICC_ALPHA)) {
      // A masked image always gets the canvas background and its shadow.
      cs.ImageFillsScreen = false;
    } else {
      ShowLog("ERROR adding alphaDIB (" + HandleText(mask) + ") to alpha channel of imageDIB (" + HandleText(image) +
              ")");
    }
  }

  // The shadow: made here, or already on the canvas that the image was
  // laid on.
  auto makeShadow = [&] {
    if (!s.AddShadows || cs.ImageFillsScreen) {
      ShowLog("(no shadow)");
      return;
    }
    SetBootStatus(cs, "Making Shadow ... ");
    if (straight.laid) {
      // The distance it was drawn at, as MakeShadowMask holds it.
      cs.Settings.ShadowDistance = std::clamp(cs.Settings.ShadowDistance, 1, 100);
      if (cs.Status) cs.Status->SetBootStatus("Creating Shadow ... 100 %");
      ShowLog("Shadow DIB created successfully");
      return;
    }
    std::string failure;
    shadow = MakeImageShadow(cs, image, masked, failure);
    if (Quitting) return;
    if (shadow)
      ShowLog("Shadow DIB created successfully");
    else
      ShowLog("ERROR making shadow DIB : " + failure);
  };
  makeShadow();
  if (Quitting) return;
  mask.reset();

  std::optional<std::int32_t> fill;
  if (straight.laid) {
    canvas = std::move(straightFrame.canvas);
    cs.CanvasW = Width(canvas);
    cs.CanvasH = Height(canvas);
    ShowLog("The canvas DIB is " + std::to_string(cs.CanvasW) + " x " + std::to_string(cs.CanvasH));
    ShowLog("Canvas DIB created");
  } else if (newCanvas) {
    canvas = NewCanvas(cs, fill);
    if (Quitting) return;
  } else {
    canvas = cs.OnScreen ? cs.OnScreen->CopyPictureOnScreen() : nullptr;
    if (canvas) {
      ShowLog("Loaded Canvas from current image");
    } else {
      // Without the picture on screen the image would be lost: it starts a
      // canvas of its own instead.
      ShowLog("(no picture on screen: new canvas)");
      canvas = NewCanvas(cs, fill);
      if (Quitting) return;
    }
  }

  std::int32_t X = 0, Y = 0;
  if (cs.CurrentLayout == ShowLayout::FourUp)
    FourUpPosition(cs, X, Y);
  else
    GetOffsetsIfSmaller(cs, Width(image), Height(image), Width(canvas), Height(canvas), X, Y);
  if (straight.laid && (X != straightFrame.X || Y != straightFrame.Y)) {
    // Something drew from the generator during the decode: the place
    // drawn now is another. The image moves there, with its shadow.
    takeImageOff();
    makeShadow();
    if (Quitting) return;
    fill = straightFrame.colour;
  }
  if (fill) {
    FillCanvas(canvas, *fill, image, X, Y);
    if (Quitting) return;
  }

  std::string failure;
  if (straight.laid) {
    // Coloured around, shadowed and pasted while it was decoded.
    if (straightFrame.shadow) ShowLog("Shadow pasted onto canvas OK");
    image.reset();
    ShowLog("Image Pasted onto CanvasDIB " + std::to_string(Width(canvas)) + " x " + std::to_string(Height(canvas)));
    cs.NextFrameReady = true;
    SetProgressFlags(cs);
    cs.CanvasDIB = std::move(canvas);
    return;
  }
  if (shadow) {
    if (ShadowPasteDIB(shadow, canvas, X, Y, failure)) {
      ShowLog("Shadow pasted onto canvas OK");
      shadow.reset();
    } else {
      if (Quitting) return;
      ShowLog("ERROR pasting shadow : " + failure);
    }
  }
  if (AlphaPasteDIB(image, canvas, X, Y, failure)) {
    image.reset();
    ShowLog("Image Pasted onto CanvasDIB " + std::to_string(Width(canvas)) + " x " + std::to_string(Height(canvas)));
    cs.NextFrameReady = true;
  } else {
    if (Quitting) return;
    ShowLog("ImageDIB Alpha Paste error : " + failure);
  }

  SetProgressFlags(cs);
  if (cs.NextFrameReady) cs.CanvasDIB = std::move(canvas);
}

void SetMonitorAndLimits(CompositionState& cs, std::int32_t imW, std::int32_t imH) {
  const ShowSettings& s = cs.Settings;
  const MonitorTable& m = cs.Monitors;
  cs.NextMonitor = cs.CurrentMonitor;
  if (s.MultiMonitors && s.ImagePerMonitor) {
    ShowLog("MultiMonitors enabled ... ");
    const bool continuing = cs.StackInProgress || cs.FourUpInProgress;
    bool enabled = true;
    if (cs.NextMonitor < 1) {
      cs.NextMonitor = 1;
    } else if (!continuing) {
      // The next enabled monitor after the current one, round the four.
      std::int16_t next = cs.NextMonitor;
      enabled = false;
      for (int tries = 0; tries < 4 && !enabled; ++tries) {
        next = static_cast<std::int16_t>(next >= 4 ? 1 : next + 1);
        enabled = m.MonitorEnabled[static_cast<std::size_t>(next)];
      }
      if (enabled) {
        cs.NextMonitor = next;
        ShowLog(" ... the next monitor is  " + std::to_string(next));
      }
    }
    if (!continuing) {
      if (!enabled) {
        // No monitor is enabled: the frame takes the whole show area.
        cs.NextScreen = 0;
      } else {
        const std::size_t mi = ScreenIndex(cs.NextMonitor);
        if (!NextDIBIsAnHPano(imW, imH, m.MonWidth[mi], m.MonHeight[mi])) {
          cs.NextScreen = cs.NextMonitor;
        } else if (cs.CurrentLayout == ShowLayout::ImageStack) {
          cs.NextScreen = s.StopStackIfPano ? 0 : cs.NextMonitor;
        } else if (cs.CurrentLayout == ShowLayout::FourUp) {
          cs.NextScreen = cs.NextMonitor;
        } else {
          cs.NextScreen = 0;  // the panorama spans the whole show area
        }
      }
    }
  } else {
    cs.NextScreen = 0;
  }

  const std::size_t screen = ScreenIndex(cs.NextScreen);
  cs.TargetLeft = m.MonLeft[screen];
  cs.TargetTop = m.MonTop[screen];
  cs.TargetWidth = m.MonWidth[screen];
  cs.TargetHeight = m.MonHeight[screen];
  if (screen == 0 && s.UseMinHeight) {
    // Sized for the height band that all monitors show.
    cs.TargetTop = m.CommonTop;
    cs.TargetHeight = m.CommonHeight;
  }
  ShowLog("Next Monitor is " + std::to_string(cs.NextMonitor) + ", with ScreenSettings " +
          std::to_string(cs.NextScreen) + "  (" + std::to_string(m.MonWidth[screen]) + "x" +
          std::to_string(m.MonHeight[screen]) + ") at " + std::to_string(cs.TargetLeft) + "," +
          std::to_string(cs.TargetTop));
  ShowLog("   minHeightY and H is " + std::to_string(m.CommonTop) + ", " + std::to_string(m.CommonHeight) +
          " and the resize screeny,h is " + std::to_string(cs.TargetTop) + ", " + std::to_string(cs.TargetHeight));
}

void SetFourUpImagePositions(CompositionState& cs) {
  if (cs.FourUpImageNumber != 1) return;
  ReloadFourUpPoints(cs);
  const std::size_t screen = ScreenIndex(cs.NextScreen);
  const double scale = kFourUpScale;
  cs.FourUpCellW = Whole(cs.Monitors.MonWidth[screen] * scale);
  // Two images sit side by side, each of the full height.
  cs.FourUpCellH = QueueCount(cs) == 2 ? cs.Monitors.MonHeight[screen] : Whole(cs.Monitors.MonHeight[screen] * scale);
}

void ReloadFourUpPoints(CompositionState& cs) {
  cs.FourUpPointsX.clear();
  cs.FourUpPointsY.clear();
  const std::size_t screen = ScreenIndex(cs.NextScreen);
  const double W = cs.Monitors.MonWidth[screen], H = cs.Monitors.MonHeight[screen];
  // Margin g, cell s, gap 2g, cell s, margin g across, and the same down.
  const float s = kFourUpScale;
  const float g = (1.0f - s - s) / 4.0f;
  const double nearEdge = g, farEdge = 3.0 * static_cast<double>(g) + static_cast<double>(s);
  auto add = [&](double x, double y) {
    cs.FourUpPointsX.push_back(x);
    cs.FourUpPointsY.push_back(y);
  };
  switch (QueueCount(cs)) {
    case 1:
      add(0, 0);
      break;
    case 2:
      add(W * nearEdge, H * nearEdge);
      add(W * farEdge, H * nearEdge);
      break;
    default:
      add(W * nearEdge, H * nearEdge);
      add(W * farEdge, H * nearEdge);
      add(W * nearEdge, H * farEdge);
      add(W * farEdge, H * farEdge);
      break;
  }
}

void GetOffsetsIfSmaller(CompositionState& cs, std::int32_t origW, std::int32_t origH, std::int32_t limitW,
                         std::int32_t limitH, std::int32_t& a, std::int32_t& b) {
  DrawOffsets(cs, cs.Random, true, origW, origH, limitW, limitH, a, b);
}

}  // namespace glim
