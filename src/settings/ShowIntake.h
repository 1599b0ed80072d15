#pragma once
// The show's settings intake: at every show start the show resets its
// working values to its own defaults and then takes them from the dialog's
// record, saved or not, deriving what it needs on the way and switching off
// backgrounds, masks and sound whose files are missing. With the record's
// debug switch on it opens the debug log and logs every value it takes.
#include <array>
#include <cstdint>
#include <string>

#include "services/AudioEngine.h"
#include "services/Events.h"
#include "services/FileListing.h"
#include "services/StringList.h"
#include "settings/Preferences.h"
#include "settings/ShowSettings.h"

namespace glim {

// The show's own defaults for its working values (not the dialog's
// DefaultPrefs). Also turns the show's debug logging off. The rest of the
// show state reset at a show start belongs to its owners.
void ShowDefaultPrefs(ShowSettings& settings);

// What the intake uses of the show window besides its working values.
struct IntakeEnvironment {
  StatusPanel* status = nullptr;  // lblBootStatus shows "Loading Preferences"
  AudioEngine* audio = nullptr;   // channel 0 takes a fixed sound file
  StringList& lstBackgroundImages;
  StringList& lstMasks;
  FileList& SoundsFileBox;
  std::string& CurrentRandomFolder;  // emptied unless random folders are on
  bool& SoundLoaded0;                // SoundLoaded(0)
  // The watchdog's interval in ms (LongProcessTimer); a negative interval is
  // refused, so the one it had stays.
  std::int32_t& LongProcessTimerInterval;
};

// The watchdog interval for an image interval in seconds: the interval plus
// ten seconds, or one minute for intervals above fifty seconds.
std::int32_t WatchdogInterval(std::int16_t imageInterval);

// NightZone from the night range: true for the quarter hours of the night.
// Starts and ends outside 0 to 96 are taken as the nearest end of the day.
std::array<bool, 97> BuildNightZone(std::int16_t NightStartZone, std::int16_t NightEndZone);

// The intake. Runs after ShowDefaultPrefs and the reading of xFadeStepTime.
void ReadPrefsFromConfigForm(const Preferences& prefs, ShowSettings& settings, IntakeEnvironment& env);

}  // namespace glim
