#pragma once
// What frame composition reads and writes of the show: the show's working
// values, its monitor table, status panel, random generator and queue come in
// by reference; the values below are the show window's members that the
// composition keeps between and within frames. The show window owns one
// instance for its whole life and calls ResetForShow at every show start.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "composition/ExifReader.h"
#include "platform/FreeImageSupport.h"
#include "services/Events.h"
#include "services/StringList.h"
#include "settings/ShowSettings.h"
#include "show/MonitorTable.h"

namespace glim {

struct CompositionState {
  CompositionState(ShowSettings& settings, const MonitorTable& monitors, StatusPanel* status = nullptr,
                   RandomSource* random = nullptr, StringList* showList = nullptr)
      : Settings(settings), Monitors(monitors), Status(status), Random(random), ShowList(showList) {}
  CompositionState(const CompositionState&) = delete;
  CompositionState& operator=(const CompositionState&) = delete;

  // The start values of a show (the show's defaults): orientation 1, no
  // image, monitors 1, screen 0, slots 0 and 1. The EXIF reader is made
  // anew on first use, so exif.ini is read once per show.
  void ResetForShow();

  // ---- The show's, by reference ----------------------------------------
  ShowSettings& Settings;
  const MonitorTable& Monitors;
  StatusPanel* Status;   // lblBootStatus, lblBootStatus2 (none: no texts)
  RandomSource* Random;  // the show's one generator
  StringList* ShowList;  // the queue; item 0 is the image composed next

  // ---- Screens and frame slots -----------------------------------------
  std::int16_t CurrentMonitor = 1;  // monitor of the frame on screen
  std::int16_t NextMonitor = 1;     // monitor of the frame being composed
  std::int16_t NextScreen = 0;      // 0 the whole show area, 1..4 a monitor
  std::int32_t FrameSlot = 0;       // slot of the frame on screen
  std::int32_t NextFrameSlot = 1;   // slot of the frame being composed
  // The image's pixel size per frame slot, for the caption ("W x H").
  std::array<std::string, 2> DimensionsText;

  // ---- The image being composed ----------------------------------------
  std::int32_t ImageW = 0;  // loaded size, as stored
  std::int32_t ImageH = 0;
  std::int16_t EXIFOrientation = 1;     // 1..8; 1 when none was read
  bool NoMaskThisImage = false;         // the built-in logo: no random mask
  bool ImageFillsScreen = false;        // the sized image covers its screen
  bool LoadingImage = false;            // a file is being loaded
  std::unique_ptr<clsEXIF> EXIFReader;  // made on first use
  // Where exif.ini is read from; empty: the program's own folder.
  std::string ExifIniFolder;

  // The text now on lblBootStatus2, so that steps can add to it.
  std::string BootStatus2Text;

  // A JPEG's bitmap holds only its header from the load until
  // ResizeDIBImage decodes it at the size it needs (composition internal).
  struct PendingDecode {
    const FIBITMAP* header = nullptr;
    std::string path;
  } Pending;
};

// lblBootStatus := text, repainted at once.
void SetBootStatus(CompositionState& cs, const std::string& text);
// lblBootStatus2 := text, repainted at once.
void SetBootStatus2(CompositionState& cs, const std::string& text);
// Adds text to the end of lblBootStatus2.
void AppendBootStatus2(CompositionState& cs, const std::string& text);

}  // namespace glim
