// The details panel's texts for one list.
#include <gtest/gtest.h>

#include "listmanager/ListDetails.h"

namespace glim {
namespace {

// The next scan is the last scan plus the interval in days: 2024-02-03 plus 999 is 2026-10-29,
// after 366 days to 2025, 365 to 2026, and 268 more. Intervals of 1000 or more mean no rescan,
// decided before the date is read, so "yesterday" with 4000 still gets that text. Only a leading
// number counts ("30 days" is 30, reaching 2024-03-04 through February 29). An unreadable date or
// an offset of -1e300 days gives "(unknown)".
TEST(ListDetails, NextScanFromTheIntervalsDays) {
  struct Case {
    const char* lastScan;
    const char* interval;
    const char* text;
  };
  const Case cases[] = {
      {"2024-02-03", "7", "Next Scan: 2024-02-10"},    {"2024-02-03", "999", "Next Scan: 2026-10-29"},
      {"2024-02-03", "1000", "(no automatic rescan)"}, {"2024-02-03", "4000", "(no automatic rescan)"},
      {"2024-02-03", "1e9", "(no automatic rescan)"},  {"2024-02-03", "30 days", "Next Scan: 2024-03-04"},
      {"2024-02-03", "", "Next Scan: 2024-02-03"},  // no number: 0 days
      {"2024-02-03", "-3", "Next Scan: 2024-01-31"},   {"2024-02-03", "-1e300", "Next Scan: (unknown)"},
      {"yesterday", "7", "Next Scan: (unknown)"},      {"", "7", "Next Scan: (unknown)"},
      {"yesterday", "4000", "(no automatic rescan)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextScanText(c.lastScan, c.interval), c.text) << c.lastScan << " " << c.interval;
}

// The name before the first "==" must match exactly. A value is true if it is "true" in any case,
// once spaces are trimmed; any other value, or none, counts as false. PERPAGE keeps its spaces.
// For GROUP_NSID, text after a second "==" is dropped. "none==none" gives one space, and unknown
// names come back unchanged.
TEST(ListDetails, OptionsInWords) {
  struct Case {
    const char* column;
    const char* text;
  };
  const Case cases[] = {
      {"RECURSE==True", "Scan sub-folders"},
      {"RECURSE== tRUE ", "Scan sub-folders"},
      {"RECURSE==False", "Don't scan sub-folders"},
      {"RECURSE==yes", "Don't scan sub-folders"},
      {"RECURSE", "Don't scan sub-folders"},  // no "==": no value
      {"EXCLUDEGIF==True", "Ignore GIF and PNG images"},
      {"EXCLUDEGIF==False", "Include GIF and PNG images"},
      {"PAGEIMAGES==True", "Include images found on web page"},
      {"PAGEIMAGES==False", "Do not include images found on web page"},
      {"LINKIMAGES==True", "Include images linked from this web page."},
      {"LINKIMAGES==False", "Do not include images linked from this page."},
      {"PERPAGE==100", "Return up to 100 images"},
      {"PERPAGE== 100 ", "Return up to  100  images"},  // the value as it is
      {"USER_NSID==12@N01", "Images from user 12@N01"},
      {"GROUP_NSID==34@N01==x", "Images from group 34@N01"},
      {"none==none", " "},
      {"recurse==True", "recurse==True"},  // names compared exactly
      {"COLOUR==red", "COLOUR==red"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(OptionText(c.column), c.text) << c.column;
}

TEST(ListDetails, AllTextsOfARow) {
  ImageListRecord row;
  row.Path = "/pics/Holiday/";
  row.Count = "42";
  row.LastScan = "2024-02-03";
  row.ScanInterval = "14";
  row.Options = {"RECURSE==True", "none==none", "", "", ""};
  // Next scan: 2024-02-03 plus 14 days is 2024-02-17. Only the first three options get texts, and
  // an empty option gives "".
  const FileDetailsTexts t = FileDetailsFor(row);
  EXPECT_EQ(t.Location, "/pics/Holiday/");
  EXPECT_EQ(t.ImageCount, "( 42 images )");
  EXPECT_EQ(t.LastScan, "Last Scan: 2024-02-03");
  EXPECT_EQ(t.NextScan, "Next Scan: 2024-02-17");
  EXPECT_EQ(t.Options, (std::array<std::string, 3>{"Scan sub-folders", " ", ""}));
}

}  // namespace
}  // namespace glim
