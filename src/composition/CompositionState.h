#pragma once
// What frame composition reads and writes of the show: the show's working
// values, its monitor table, status panel, random generator and queue come in
// by reference; the values below are the show window's members that the
// composition keeps between and within frames. The show window owns one
// instance for its whole life and calls ResetForShow at every show start.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "composition/DecodedFiles.h"
#include "composition/ExifReader.h"
#include "composition/RefusedPictures.h"
#include "platform/FreeImageSupport.h"
#include "services/Events.h"
#include "services/StringList.h"
#include "settings/ShowSettings.h"
#include "show/MonitorTable.h"

namespace glim {

// The layout of a frame (ShowLayout).
struct ShowLayout {
  static constexpr std::int16_t Normal = 0;
  static constexpr std::int16_t ImageStack = 1;  // the pile
  static constexpr std::int16_t FourUp = 2;
};

// The image choice as frame assembly uses it: the image pool's
// ChooseNextImage over the show queue, the status text of a queued photo and
// whether no list yields a valid image (the queue then holds the logo).
class ImageChoice {
 public:
  virtual ~ImageChoice() = default;
  // Queues images at the end of the show queue; may yield (downloads).
  virtual void ChooseNextImage(int NumberOfImagesToAdd, bool RandImg, bool RandFold, bool NewFolderOnly) = 0;
  // GetTitleOrFilename of a queue entry with its image id.
  virtual std::string TitleOrFilename(const std::string& entry, std::int32_t imageId) = 0;
  virtual bool NoValidImages() = 0;
};

// The picture now on screen (thePhoto's picture): a continued pile or
// four-up set is drawn onto a copy of it.
class PictureOnScreen {
 public:
  virtual ~PictureOnScreen() = default;
  // A new bitmap holding the picture now on screen; null when there is none.
  virtual Dib CopyPictureOnScreen() = 0;
};

struct CompositionState {
  CompositionState(ShowSettings& settings, const MonitorTable& monitors, StatusPanel* status = nullptr,
                   RandomSource* random = nullptr, StringList* showList = nullptr)
      : Settings(settings), Monitors(monitors), Status(status), Random(random), ShowList(showList) {}
  CompositionState(const CompositionState&) = delete;
  CompositionState& operator=(const CompositionState&) = delete;

  // The start values of a show (the show's defaults): orientation 1, no
  // image, monitors 1, screen 0, slots 0 and 1, no pile or set in progress,
  // no canvas, no mask in use. The EXIF reader is made anew on first use, so
  // exif.ini is read once per show; masks and backgrounds are decoded anew,
  // and pictures refused before are read again.
  void ResetForShow();

  // ---- The show's, by reference ----------------------------------------
  ShowSettings& Settings;
  const MonitorTable& Monitors;
  StatusPanel* Status;                              // lblBootStatus, lblBootStatus2 (none: no texts)
  RandomSource* Random;                             // the show's one generator
  StringList* ShowList;                             // the queue; item 0 is the image composed next
  ImageChoice* Choice = nullptr;                    // none: the queue is never refilled
  PictureOnScreen* OnScreen = nullptr;              // none: every frame starts a new canvas
  const StringList* lstBackgroundImages = nullptr;  // full paths (random backgrounds)
  const StringList* lstMasks = nullptr;             // full paths (random masks)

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
  bool* AlsoLoadingImage = nullptr;     // the show's own flag, kept alike
  std::unique_ptr<clsEXIF> EXIFReader;  // made on first use
  // Where exif.ini is read from; empty: the program's own folder.
  std::string ExifIniFolder;

  // ---- Frame assembly, kept between frames ------------------------------
  std::int16_t CurrentLayout = ShowLayout::Normal;
  std::int16_t StackImageNumber = 0;  // place of the image in its pile
  bool StackInProgress = false;       // the next frame continues the pile
  bool BorderThisStack = false;
  std::int16_t FourUpImageNumber = 0;  // place of the image in its set
  bool FourUpInProgress = false;       // the next frame continues the set
  std::int32_t FourUpCellW = 0;
  std::int32_t FourUpCellH = 0;
  // Top-left corners of the cells still free (parallel lists).
  std::vector<double> FourUpPointsX;
  std::vector<double> FourUpPointsY;
  std::int32_t TargetLeft = 0;
  std::int32_t TargetTop = 0;
  std::int32_t TargetWidth = 0;
  std::int32_t TargetHeight = 0;

  // ---- Hand-over to the show engine -------------------------------------
  Dib CanvasDIB;  // the frame, once NextFrameReady; the show takes it
  std::int32_t CanvasW = 0;
  std::int32_t CanvasH = 0;
  bool NextFrameReady = false;

  // ---- Image effects, kept between frames -------------------------------
  std::int16_t MaskUses = 0;  // masked images since the random mask was drawn
  bool MaskLoaded = false;    // a mask file was chosen and its load tried
  // Masks and backgrounds decoded once while their files stay the same.
  DecodedFileCache Decoded;

  // The text now on lblBootStatus2, so that steps can add to it.
  std::string BootStatus2Text;

  // A JPEG's or PNG's bitmap holds only its size from the load until
  // ResizeDIBImage decodes it at the size it needs (composition internal).
  // The file's stamp is taken before the load read it: a refusal of the
  // decode is remembered with it, so that a file changed during its read
  // is read again.
  struct PendingDecode {
    const FIBITMAP* header = nullptr;
    std::string path;
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    std::optional<FileStamp> stamp;
  } Pending;
  // The pictures of this show refused for a fault of their files.
  RefusedPictures Refused;
};

// lblBootStatus := text, repainted at once.
void SetBootStatus(CompositionState& cs, const std::string& text);
// lblBootStatus2 := text, repainted at once.
void SetBootStatus2(CompositionState& cs, const std::string& text);
// Adds text to the end of lblBootStatus2.
void AppendBootStatus2(CompositionState& cs, const std::string& text);

// A draw of the show's generator in [0, 1) (0 without a generator).
float Rnd(CompositionState& cs);
// A random index below `count` (RandomIndex; 0 without a generator).
std::size_t RandomEntry(CompositionState& cs, std::size_t count);

}  // namespace glim
