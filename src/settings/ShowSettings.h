#pragma once
// The show's working values: its copy of the settings, taken at every show
// start by the settings intake and kept for the whole show. The member
// initialisers are the show's own defaults, restored at every show start
// (a failed conversion in the intake leaves them). Debug logging for the show
// is TheDebugLog().Logging.
#include <array>
#include <cstdint>
#include <string>

namespace glim {

// The widescreen correction factor: the single nearest to 1.334375.
inline constexpr float kWidescreenXAR = 1.334375f;

struct ShowSettings {
  std::int16_t ImageInterval = 10;  // seconds
  float CrossfadeTime = 3.0f;       // seconds, at least 1
  bool RandomImages = true;
  bool RandomFolders = false;

  std::int32_t BackgroundColour = 0;
  bool UseBackgroundImages = false;
  std::int16_t BackgroundPercent = 0;
  std::string BackgroundImage = "xx";
  bool RandomBackgroundImage = false;
  bool UseLocalBackground = true;

  bool ScrollPanos = true;
  bool ForceVertical = false;

  bool ShowCaptions = true;
  std::array<std::int16_t, 2> CaptionPosition{4, 6};
  std::array<bool, 2> CapFileName{false, true};
  std::array<bool, 2> CapFileNameFullPath{false, false};
  std::array<bool, 2> CapFolderName{false, true};
  std::array<bool, 2> CapFolderNameFullPath{false, false};
  std::array<bool, 2> CapEXIFDate{false, true};
  std::array<bool, 2> CapDimensions{false, true};
  std::array<bool, 2> CapEXIFDescription{true, false};
  bool FloatingCaptions = false;
  float CaptionFontSize = 10.0f;
  bool CaptionFontBold = true;
  bool CaptionFontItalic = false;
  std::int32_t CaptionForeColor = 16777215;
  std::int32_t CaptionBackColor = 0;
  std::string CaptionFontName = "Arial";
  bool ShowFileExtension = false;
  bool DSCFilterOn = true;
  bool DSCShowFolderInstead = false;

  bool MultiMonitors = true;
  bool ImagePerMonitor = false;
  bool UseMinHeight = false;

  std::int16_t MaxStackedImages = 4;
  bool StopStackIfPano = true;
  std::array<float, 3> LayoutThreshold{0, 0, 0};

  bool UseImageMasks = false;
  float MaskPercent = 0;
  std::string ImageMaskFile;
  bool RandomMasks = false;
  std::int16_t RandomMaskChangeInterval = 1;

  bool AddBorder = false;
  std::int32_t BorderColour = 16777215;
  std::int32_t BorderPercent = 50;
  bool AddShadows = true;
  std::int32_t ShadowDistance = 8;
  bool BlackAndWhite = false;
  std::int32_t BWPercent = 0;
  bool AddContrastToBW = false;
  float xAR = 1.0f;

  bool PlaySound = false;
  bool RandomSound = true;
  std::string SoundFile;
  bool PlayMusic = false;
  bool RandomMusicFromFolder = true;
  std::string MusicPlaylist;

  bool NightMode = false;
  bool TurnMonitorOffAtNight = true;
  std::int16_t NightStartZone = 79;
  std::int16_t NightEndZone = 29;
  std::array<bool, 97> NightZone{};  // by quarter hour of the day, 0 to 96

  bool ShowStatus = false;
  bool VetCacheEnabled = true;
  bool ExitOnKey = true;
  bool ExitOnMouse = true;
  bool ExitOnClick = true;

  // Measured crossfade step time in seconds (registry value xFadeStepTime).
  float xFadeStepTime = 0.1f;
};

}  // namespace glim
