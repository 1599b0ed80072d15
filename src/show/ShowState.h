#pragma once
// The show window's working state: the settings taken at the start, the
// monitor measurement, the frame hand-over with the composition, the frame
// slots, the show's flags and the record of the photo on screen. The engine
// owns it; the composer, the pool and the settings intake read and write the
// parts that are theirs.
#include <array>
#include <cstdint>
#include <string>

#include "platform/FreeImageSupport.h"
#include "services/Events.h"
#include "services/FileListing.h"
#include "services/StringList.h"
#include "settings/ShowSettings.h"
#include "show/MonitorInfo.h"

namespace glim {

// ShowLayout
inline constexpr std::int16_t kLayoutNormal = 0;
inline constexpr std::int16_t kLayoutImageStack = 1;
inline constexpr std::int16_t kLayoutFourUp = 2;

struct ShowState {
  ShowSettings settings;
  MonitorInfo mon;
  // The show's one random generator, seeded once at every show start; the
  // image choice and the composition draw from it too.
  SeededRandomSource rng;

  // ---- hand-over from the composition
  Dib CanvasDIB;
  std::int32_t CanvasW = 0;
  std::int32_t CanvasH = 0;
  bool NextFrameReady = true;
  std::int16_t NextMonitor = 1;
  std::int16_t NextScreen = 0;
  bool StackInProgress = false;
  bool FourUpInProgress = false;
  bool LoadingImage = false;

  // ---- frame slots (one 0, the other 1)
  std::int16_t FrameSlot = 0;
  std::int16_t NextFrameSlot = 1;
  std::array<std::string, 2> DimensionsText;
  std::array<bool, 2> SlotIsAPano{};
  std::array<bool, 2> SlotHPano{};
  std::array<std::int16_t, 2> SlotScrStep{1, 1};
  std::array<std::int32_t, 2> SlotNumSteps{};
  std::int16_t CurrentMonitor = 1;
  std::int16_t CurrentScreen = 0;

  // ---- the show's flags
  bool StartingUp = false;
  bool CrossfadeRunning = false;
  bool Paused = false;
  bool Jumping = false;
  bool JumpPending = false;
  std::int64_t NextChangeTime = 0;  // monotonic milliseconds
  std::int16_t BackIndex = -1;
  std::int16_t PrevCanvasTop = 0;
  std::int16_t PrevCanvasMax = 3;
  bool NightModeOn = false;
  bool NightModeOverride = false;
  bool NightModeChanging = false;
  bool MonitorIsOn = true;

  // ---- the photo on screen
  std::string CurrentImagePath;
  std::int32_t ShownImageIndex = 0;
  std::string CaptionPathPart;
  std::string CaptionFolderPart;
  std::string LastPhotoFolder = "yy";
  std::string PhotoFolder = "xx";

  // ---- crossfade
  std::int32_t xFadeStepSleep = 25;  // ms, the pause the step time gives
  float xFadeDuration = 0;           // seconds the last crossfade took

  // ---- input
  float MouseStartX = 0;
  float MouseStartY = 0;
  // A scan window is open over the show: only the exits act.
  bool ScanWindowOpen = false;

  // ---- panorama scrolling
  std::int16_t ScrollStep = 2;
  std::int16_t ScrollInterval = 50;
  std::int32_t ScrollCount = 0;
  std::int32_t ScrollStartTime = 0;

  // ---- lists the settings intake fills for the composition and the sound
  StringList lstBackgroundImages;
  StringList lstMasks;
  FileList SoundsFileBox{"*.mp3;*.wav;*.mid"};

  // ---- sound
  std::array<bool, 3> SoundLoaded{};
  std::int16_t CurrentMusicPlayer = 1;
  std::int16_t OtherMusicPlayer = 2;
};

}  // namespace glim
