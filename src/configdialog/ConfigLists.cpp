/*
 * Builds the fixed texts of the dialog's lists and labels, and counts the install folder's
 * background files for the backgrounds label.
 */
#include "configdialog/ConfigLists.h"

#include "services/Common.h"
#include "services/Conventions.h"
#include "services/FileListing.h"

namespace glim {

std::vector<std::string> BorderPercentEntries() {
  std::vector<std::string> entries;
  // Steps of 5 from 0 to 100 give 21 entries.
  for (int p = 0; p <= 100; p += 5) entries.push_back(std::to_string(p) + "%");
  return entries;
}

const std::array<const char*, 2> kMultiMonDetail{
    "Seperate images are shown on each monitor.\r\nPanoramic images will span across all monitors.",
    "All monitors are treated like one big desktop.  Images may not necessarily be entirely on one particular "
    "monitor. "};

std::optional<std::size_t> BackgroundFileCount(const std::string& installPath) {
  // The folder is named with a capital B; file names on this platform keep
  // their letter case, so listing "backgrounds" would find nothing.
  const std::string folder = JoinPath(installPath, "Backgrounds");
  if (!FileExists(folder)) return std::nullopt;
  FileList fileBox;
  fileBox.SetPath(folder);
  return fileBox.ListCount();
}

std::string BackgroundImagesFolderText(const std::string& installPath) {
  const auto count = BackgroundFileCount(installPath);
  if (!count) return "Cannot find " + JoinPath(installPath, "Backgrounds");
  return "There are " + std::to_string(*count) + " backgrounds in the Backgrounds folder.";
}

std::vector<std::string> InitTimeList() {
  std::vector<std::string> list;
  for (int h = 0; h <= 23; ++h)
    for (int m = 0; m <= 3; ++m) {
      // Hours from 13 on drop 12, so hour 12 reads 12:00 pm and hour 0 reads 0:00 am; the minutes
      // 15, 30 and 45 follow each hour.
      std::string t = std::to_string(h >= 13 ? h - 12 : h);
      t += m == 0 ? ":00" : ":" + std::to_string(15 * m);
      t += h < 12 ? " am" : " pm";
      list.push_back(t);
    }
  // The extra last entry, index 96, closes the day again at midnight.
  list.push_back("0:00 am");
  return list;
}

std::string MakeTimeString(std::int64_t milliseconds) {
  // Rounds to whole seconds, halves to even: 2500 ms gives 2 s, shown as :02 s; 64000 ms gives 1
  // minute 4, shown as 1:04 s.
  const auto s = static_cast<std::int64_t>(RoundHalfEven(static_cast<double>(milliseconds) / 1000.0));
  const std::int64_t m = s / 60;
  const std::int64_t r = s - 60 * m;
  std::string text = (r < 10 ? ":0" : ":") + std::to_string(r) + " s";
  if (m > 0) text = std::to_string(m) + text;
  return text;
}

}  // namespace glim
