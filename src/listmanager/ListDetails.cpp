/*
 * Turns one list row's header fields into the details panel's label texts. The next scan date is
 * the last scan plus the interval's whole days, and each option column is put into words by its
 * name.
 */
#include "listmanager/ListDetails.h"

#include <chrono>
#include <cmath>

#include "services/Conventions.h"

namespace glim {

namespace {

// The interval days that still give a date; beyond them the sum is not shown.
constexpr double kDaysShown = 1e6;

}  // namespace

std::string NextScanText(const std::string& lastScan, const std::string& scanInterval) {
  // The interval is truncated toward zero, so 7.9 days counts as 7; 1000 and more means no
  // automatic rescan.
  const double days = std::trunc(Val(scanInterval));
  if (days >= 1000) return "(no automatic rescan)";
  const std::optional<Date> last = ParseDate(lastScan);
  // The negated comparison also catches NaN, and the lower bound keeps the day count within what
  // the date sum can hold.
  if (!last || !(days > -kDaysShown)) return "Next Scan: (unknown)";
  const Date next{std::chrono::sys_days(*last) + std::chrono::days(static_cast<long long>(days))};
  // A sum that lands outside the calendar's valid dates is not shown.
  if (!next.ok()) return "Next Scan: (unknown)";
  return "Next Scan: " + FormatDate(next);
}

std::string OptionText(const std::string& column) {
  if (column.empty()) return "";
  const std::vector<std::string> parts = Split(column, "==");
  const std::string& name = parts[0];
  // Only the text between the first and a second "==" is the value; a column without "==" has an
  // empty value, so a Boolean option reads as off.
  const std::string value = parts.size() > 1 ? parts[1] : std::string();
  const bool on = ToUpperAscii(Trim(value)) == "TRUE";
  if (name == "RECURSE") return on ? "Scan sub-folders" : "Don't scan sub-folders";
  if (name == "EXCLUDEGIF") return on ? "Ignore GIF and PNG images" : "Include GIF and PNG images";
  if (name == "PAGEIMAGES") return on ? "Include images found on web page" : "Do not include images found on web page";
  if (name == "LINKIMAGES")
    return on ? "Include images linked from this web page." : "Do not include images linked from this page.";
  if (name == "PERPAGE") return "Return up to " + value + " images";
  if (name == "USER_NSID") return "Images from user " + value;
  if (name == "GROUP_NSID") return "Images from group " + value;
  if (name == "none") return " ";
  return column;
}

FileDetailsTexts FileDetailsFor(const ImageListRecord& row) {
  FileDetailsTexts t;
  t.Location = row.Path;
  t.ImageCount = "( " + row.Count + " images )";
  t.LastScan = "Last Scan: " + row.LastScan;
  t.NextScan = NextScanText(row.LastScan, row.ScanInterval);
  for (std::size_t k = 0; k < t.Options.size(); ++k) t.Options[k] = OptionText(row.Options[k]);
  return t;
}

}  // namespace glim
