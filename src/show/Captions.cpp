/*
 * Works out the caption texts for the photo on screen and puts them into the two caption boxes.
 * WorkOutCaptionFields gathers the name, folder, EXIF date, size and description through the
 * optional CaptionLookups callbacks; a filed title or description takes precedence, and the
 * camera-prefix filter is applied last. BoxTexts picks each box's enabled fields, and
 * AddToCaptionBlock stacks them into the line labels. UpdateCaption ties these together for a live
 * photo: FillBoxes writes each box through the CaptionBoxView, measures it and places it with
 * PositionCaptionBox, unless captions are off or night mode hides both boxes. The EXIF reader is
 * made on first use and kept for later photos.
 */
#include "show/Captions.h"

#include <cctype>
#include <exception>

#include "composition/ExifReader.h"
#include "scanning/HttpClient.h"
#include "scanning/WebAddresses.h"
#include "services/Common.h"
#include "services/Conventions.h"
#include "show/ShowLog.h"

namespace glim {

namespace {

// An empty view counts as no digits, so an empty field can never pass as a number.
bool Digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Titles and descriptions that a scan filed for its images double every
// "&" that stood in the page or reply, as a text label wants it; the
// captions draw plain text, so the pair is shown as the one "&" it stands for.
std::string AsLabelShowsIt(const std::string& filed) { return ReplaceAll(filed, "&&", "&"); }

}  // namespace

std::string FormatDate(std::string_view datestring) {
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  std::string result;
  const std::string_view d = datestring;
  // Year, month and day stand at fixed places (YYYY:MM:DD); what separates
  // them, and the time after them, is not looked at.
  if (d.size() >= 10 && Digits(d.substr(0, 4)) && !Digits(d.substr(4, 1)) && Digits(d.substr(5, 2)) &&
      !Digits(d.substr(7, 1)) && Digits(d.substr(8, 2))) {
    // Example: "2006:07:04 10:20:30" passes the checks and gives year "2006", month 7 and day 4.
    const std::string year(d.substr(0, 4));
    const int month = std::stoi(std::string(d.substr(5, 2)));
    const int day = std::stoi(std::string(d.substr(8, 2)));
    // Day 31 is accepted for every month, and the day is printed from the text with its leading
    // zero, so "04" stays "04".
    if (year != "0000" && month >= 1 && month <= 12 && day >= 1 && day <= 31)
      result = std::string(kMonths[month - 1]) + " " + std::string(d.substr(8, 2)) + ", " + year;
  }
  // Logged even when the result is empty, so a rejected date still shows its input.
  ShowLog(" - formatdate: " + std::string(datestring) + " => " + result);
  return result;
}

bool DSCFiltered(std::string_view filnam, bool filterOn, const std::vector<std::string>& prefixes) {
  if (!filterOn) return false;
  bool filtered = false;
  const std::string name = ToUpperAscii(filnam);
  for (const std::string& prefix : prefixes) {
    // A blank prefix would match every name and blank every caption.
    if (Trim(prefix).empty()) continue;
    // The comparison covers only the name's first prefix.size() characters, and a name shorter
    // than the prefix compares unequal; the loop runs on after a match without changing the
    // result.
    if (name.compare(0, prefix.size(), ToUpperAscii(prefix)) == 0) filtered = true;
  }
  return filtered;
}

bool IsWebPhoto(std::string_view captionPathPart, std::string_view currentImagePath,
                std::string_view imagelistsFolder) {
  if (IsWebAddress(std::string(captionPathPart))) return true;
  if (imagelistsFolder.empty()) return false;
  // Trailing separators are dropped and one "/" is appended, so "/data/lists" and "/data/lists/"
  // both give the prefix "/data/lists/". A path like "/data/lists/web1/a.jpg" then counts as a web
  // photo, while "/data/lists/a.jpg" does not.
  std::string folder(imagelistsFolder);
  while (!folder.empty() && IsPathSeparator(folder.back())) folder.pop_back();
  folder += "/";
  // A cached download lies in a list's cache folder, one level below.
  return currentImagePath.size() > folder.size() && currentImagePath.compare(0, folder.size(), folder) == 0 &&
         currentImagePath.find('/', folder.size()) != std::string_view::npos;
}

std::string CutExtension(std::string_view name) {
  if (name.size() < 4) return std::string(name);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::string(name);
  std::size_t segment = 0;
  // Scans back for the last separator; segment is the index just after it, or 0 when there is
  // none.
  for (std::size_t i = name.size(); i > 0; --i)
    if (IsPathSeparator(name[i - 1])) {
      segment = i;
      break;
    }
  // A dot in a folder name, or the leading dot of a hidden name, is no extension.
  if (dot <= segment) return std::string(name);
  // Example: "pics/cat.jpg" gives "pics/cat", while "dir.v2/photo" (dot 3, segment 7) and
  // "a/.hidden" (dot 2, segment 2) stay whole.
  return std::string(name.substr(0, dot));
}

CaptionFields WorkOutCaptionFields(const CaptionPhoto& photo, const ShowSettings& settings,
                                   const CaptionLookups& lookups) {
  CaptionFields f;
  // Any lookup left unset gives an empty result: no folder, no title, no EXIF, no prefixes.
  const std::string imagelists = lookups.imagelistsFolder ? lookups.imagelistsFolder() : std::string();
  f.web = IsWebPhoto(photo.CaptionPathPart, photo.CurrentImagePath, imagelists);

  std::string title;
  if (lookups.title && lookups.title(photo.ShownImageIndex, title)) {
    // A title filed for the image stands for the name, even an empty one.
    f.name = AsLabelShowsIt(title);
    f.fullName = f.name;
  } else {
    f.name = GetFileName(photo.CaptionPathPart);
    f.fullName = photo.CaptionPathPart;
    if (f.web) {
      // An address is shown as a browser shows it, its escapes decoded.
      f.name = AddressAsShown(f.name);
      f.fullName = AddressAsShown(f.fullName);
    }
    // Only names taken from the path lose their extension; a filed title is shown as filed.
    if (!settings.ShowFileExtension) {
      f.name = CutExtension(f.name);
      f.fullName = CutExtension(f.fullName);
    }
  }

  if (f.web) {
    f.folder = photo.CaptionFolderPart;
    f.fullFolder = photo.CaptionFolderPart;
  } else {
    f.folder = "in folder " + photo.CaptionFolderPart;
    // The full folder comes from the image file's own path, not from the caption's folder part.
    f.fullFolder = GetFolderFromPath(photo.CurrentImagePath);
  }

  std::string exifDate, exifDescription;
  if (lookups.exif) lookups.exif(photo.CurrentImagePath, exifDate, exifDescription);
  // With no EXIF lookup the date text stays empty, and FormatDate turns it into "".
  f.date = FormatDate(exifDate);

  std::string description;
  // A filed description, even an empty one, replaces the EXIF description; only filed text has its
  // "&&" pairs collapsed.
  f.description = lookups.description && lookups.description(photo.ShownImageIndex, description)
                      ? AsLabelShowsIt(description)
                      : exifDescription;
  f.size = photo.DimensionsText;

  const std::vector<std::string> prefixes = lookups.prefixes ? lookups.prefixes() : std::vector<std::string>{};
  // The filter tests the name as it will be shown, so a filed title that begins with a prefix is
  // filtered too.
  if (DSCFiltered(f.name, settings.DSCFilterOn, prefixes)) {
    f.filtered = true;
    if (settings.DSCShowFolderInstead) {
      f.name = (f.web ? "from " : "in folder ") + photo.CaptionFolderPart;
      f.fullName = f.name;
    } else {
      f.name.clear();
      f.fullName.clear();
    }
  }
  return f;
}

void AddToCaptionBlock(CaptionTexts& box, const std::string& Content, std::int16_t& NumLines) {
  if (Content.empty()) return;
  ++NumLines;
  // Example: the name, folder and date in turn give top = name and caption = folder, CR LF, date.
  if (NumLines == 1)
    box.top = Content;
  else if (NumLines == 2)
    box.caption = Content;
  else
    box.caption += "\r\n" + Content;
}

CaptionTexts BoxTexts(const CaptionFields& fields, const ShowSettings& s, int i) {
  const auto k = static_cast<std::size_t>(i);
  CaptionTexts box;
  std::int16_t lines = 0;
  // Fields go in a fixed order: name, folder, date, size. The description fills its own label and
  // does not count as a line.
  if (s.CapFileName[k]) AddToCaptionBlock(box, s.CapFileNameFullPath[k] ? fields.fullName : fields.name, lines);
  if (s.CapFolderName[k]) AddToCaptionBlock(box, s.CapFolderNameFullPath[k] ? fields.fullFolder : fields.folder, lines);
  if (s.CapEXIFDate[k]) AddToCaptionBlock(box, fields.date, lines);
  if (s.CapDimensions[k]) AddToCaptionBlock(box, fields.size, lines);
  if (s.CapEXIFDescription[k]) box.description = fields.description;
  return box;
}

// ---- UpdateCaption ----------------------------------------------------------------

ShowCaptions::ShowCaptions(ShowState& state, CaptionBoxView& view, StatusPanel& status, CaptionLookups lookups)
    : s_(state), view_(view), status_(status), lookups_(std::move(lookups)) {
  if (!lookups_.exif)
    lookups_.exif = [this](const std::string& file, std::string& date, std::string& description) {
      ReadExif(file, date, description);
    };
}

ShowCaptions::~ShowCaptions() = default;

void ShowCaptions::ReadExif(const std::string& file, std::string& date, std::string& description) {
  if (!EXIFReader) EXIFReader = std::make_unique<clsEXIF>();
  // Only the file's first bytes are read: the caption costs no decode.
  EXIFReader->SetImageFile(file);
  date = EXIFReader->GetOrigDate();
  description = EXIFReader->GetDescription();
}

void ShowCaptions::UpdateCaption() {
  bool hide = s_.NightModeOn;
  ShowLog("Update caption ... ");
  status_.SetBootStatus("Updating Caption");

  // The logo and the earlier screens keep the boxes as they are (night apart).
  const bool livePhoto = s_.CurrentImagePath.rfind("INTERNAL", 0) != 0 && s_.BackIndex < 0;
  if (livePhoto) {
    try {
      CaptionPhoto photo{s_.CurrentImagePath, s_.CaptionPathPart, s_.CaptionFolderPart, s_.ShownImageIndex,
                         s_.DimensionsText[static_cast<std::size_t>(s_.FrameSlot == 1 ? 1 : 0)]};
      const CaptionFields fields = WorkOutCaptionFields(photo, s_.settings, lookups_);
      LogFields(fields);
      if (s_.settings.ShowCaptions && !hide)
        FillBoxes(fields);
      else
        hide = true;
    } catch (const std::exception& e) {
      ShowLog(std::string(" !! Update caption ********  Error 0 ") + e.what());
      // Returning here skips the hiding below, so both boxes keep what they showed before.
      return;
    }
  }
  // For the logo and earlier screens, hide is set only by night mode.
  if (hide) {
    view_.HideCaptionBox(0);
    view_.HideCaptionBox(1);
  }
  ShowLog(" ");
}

void ShowCaptions::LogFields(const CaptionFields& f) {
  if (!Logging()) return;
  if (f.filtered) {
    BugLog("              DSCfiltered");
    BugLog(s_.settings.DSCShowFolderInstead ? "              showing foldername" : "              showing blank");
  }
  BugLog(std::string(46, '='));
  BugLog("          FileName : " + f.name);
  BugLog("    FileName (full): " + f.fullName);
  BugLog("        Foldername : " + f.folder);
  BugLog(" Foldername (full) : " + f.fullFolder);
  BugLog("         EXIF Date : " + f.date);
  BugLog("     Size of image : " + f.size);
  BugLog("       Description : " + f.description + " :");
}

void ShowCaptions::FillBoxes(const CaptionFields& fields) {
  const ShowSettings& s = s_.settings;
  ShowLog("          Captions are on.");
  const CaptionStyle style{s.CaptionFontName,   s.CaptionFontSize,  s.CaptionFontBold,
                           s.CaptionFontItalic, s.CaptionForeColor, s.CaptionBackColor};
  // Both boxes are placed on the same screen, looked up once.
  const ScreenRect screen = s_.mon.Screen(s_.CurrentScreen);
  for (int box = 0; box < 2; ++box) {
    ShowLog("          Caption " + std::to_string(box) + " :");
    const CaptionTexts texts = BoxTexts(fields, s, box);
    // The labels must be written first: their measured sizes decide the box's width and height.
    const CaptionLabelSizes sizes = view_.WriteCaptionBox(box, texts, style);
    ShowLog("              final caption > " + texts.caption);
    const CaptionBoxLayout layout = PositionCaptionBox(
        sizes, [this, box](int width) { return view_.WrappedDescriptionHeight(box, width); }, s.FloatingCaptions,
        s.CaptionPosition[static_cast<std::size_t>(box)], screen);
    ShowLog("        moved captionbox " + std::to_string(box) + " to position " +
            std::to_string(s.CaptionPosition[static_cast<std::size_t>(box)]) + " = " + std::to_string(layout.left) +
            "," + std::to_string(layout.top));
    if (layout.visible)
      view_.PlaceCaptionBox(box, layout);
    else
      view_.HideCaptionBox(box);
  }
}

}  // namespace glim
