#pragma once
// The captions: the field texts of the photo on screen (name,
// folder, date, size, description), the camera-prefix filter, FormatDate,
// the lines of each box, and UpdateCaption, which writes both boxes through
// a CaptionBoxView and places them with PositionCaptionBox.
// Everything but the drawing is decided here, without a window.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/Events.h"
#include "show/CaptionBoxes.h"
#include "show/ShowEngine.h"
#include "show/ShowState.h"

namespace glim {

class clsEXIF;

// The EXIF date text ("YYYY:MM:DD HH:MM:SS") in words: "July 04, 2006".
// Anything that is not such a date (no EXIF, a year 0000, a month outside 01
// to 12, a day outside 01 to 31, letters, blanks) gives "".
std::string FormatDate(std::string_view datestring);

// True when the filter is on and `filnam` begins with one of the camera
// prefixes, letter case ignored. Empty and blank prefixes never match.
bool DSCFiltered(std::string_view filnam, bool filterOn, const std::vector<std::string>& prefixes);

// A photo is a web photo when its caption path is a web address, or when its
// file is a cached download of a web or Flickr list (in a folder below
// `imagelistsFolder`); every other photo, Linux paths included, is local.
bool IsWebPhoto(std::string_view captionPathPart, std::string_view currentImagePath, std::string_view imagelistsFolder);

// The name without its extension: cut at the last dot of its last path
// segment. A name without an extension (no dot, or only a leading one) or
// shorter than four characters stays whole.
std::string CutExtension(std::string_view name);

// The photo on screen as the captions see it.
struct CaptionPhoto {
  std::string CurrentImagePath;
  std::string CaptionPathPart;
  std::string CaptionFolderPart;
  std::int32_t ShownImageIndex = 0;
  std::string DimensionsText;  // of FrameSlot
};

// What the captions look up for a photo.
struct CaptionLookups {
  // ExtraInfo over ImageTitles and ImageDescriptions: true when an entry is
  // filed for the image id (also an empty one).
  std::function<bool(std::int32_t, std::string&)> title;
  std::function<bool(std::int32_t, std::string&)> description;
  // The EXIF date-taken text and image description of a file.
  std::function<void(const std::string& file, std::string& date, std::string& description)> exif;
  // The camera prefixes, read afresh at every caption (the dialog's list).
  std::function<std::vector<std::string>()> prefixes;
  // The folder of the image lists (their cache folders lie below it).
  std::function<std::string()> imagelistsFolder;
};

// The caption fields of one photo.
struct CaptionFields {
  bool web = false;
  bool filtered = false;  // the camera-prefix filter matched the name
  std::string name, fullName, folder, fullFolder, date, size, description;
};

CaptionFields WorkOutCaptionFields(const CaptionPhoto& photo, const ShowSettings& settings,
                                   const CaptionLookups& lookups);

// The three labels of one box.
struct CaptionTexts {
  std::string top;          // lblTopCaption: the first line
  std::string caption;      // lblCaption: the second line and every further one, CR LF between
  std::string description;  // lblDescription
};

// Adds one line to a box: "" changes nothing; the first line goes to `top`,
// the second to `caption`, every further one after CR LF.
void AddToCaptionBlock(CaptionTexts& box, const std::string& Content, std::int16_t& NumLines);

// The texts of box `i` (0 caption A, 1 caption B) from the fields.
CaptionTexts BoxTexts(const CaptionFields& fields, const ShowSettings& settings, int i);

// How the labels are drawn: the first line in the window's face
// with bold and italic; the second in CaptionFontName; the description in
// the window's face; all in CaptionFontSize and CaptionForeColor, on
// CaptionBackColor. Outside text is shown as plain text only.
struct CaptionStyle {
  std::string fontName;
  float fontSize = 10;
  bool bold = false;
  bool italic = false;
  std::int32_t foreColor = 0;  // 0x00BBGGRR
  std::int32_t backColor = 0;
};

// The two caption boxes of the show window.
class CaptionBoxView {
 public:
  virtual ~CaptionBoxView() = default;
  // Writes the three labels of box `box` in `style`, each sized to its text
  // on one line (the description unwrapped), and reports their sizes.
  virtual CaptionLabelSizes WriteCaptionBox(int box, const CaptionTexts& texts, const CaptionStyle& style) = 0;
  // The height of the box's description when it wraps at `width` pixels.
  virtual int WrappedDescriptionHeight(int box, int width) = 0;
  // Gives the box its shape and place and shows it, or hides it.
  virtual void PlaceCaptionBox(int box, const CaptionBoxLayout& layout) = 0;
  virtual void HideCaptionBox(int box) = 0;
};

// The show's CaptionWriter.
class ShowCaptions : public CaptionWriter {
 public:
  ShowCaptions(ShowState& state, CaptionBoxView& view, StatusPanel& status, CaptionLookups lookups);
  ~ShowCaptions() override;

  // Rebuilds and shows or hides both boxes for the photo on screen, on the
  // screen CurrentScreen.
  void UpdateCaption() override;

  // The default EXIF lookup: the show's one clsEXIF, made on first use.
  void ReadExif(const std::string& file, std::string& date, std::string& description);

 private:
  void FillBoxes(const CaptionFields& fields);
  void LogFields(const CaptionFields& fields);

  ShowState& s_;
  CaptionBoxView& view_;
  StatusPanel& status_;
  CaptionLookups lookups_;
  std::unique_ptr<clsEXIF> EXIFReader;
};

}  // namespace glim
