/*
 * Checks the settings dialog's helper lists and text checks: the quarter-hour time list, the sound
 * length text, the backgrounds folder label, the border percentage choices, and which typed text
 * the number and keyword boxes accept.
 */
#include <gtest/gtest.h>

#include "configdialog/ChangeMarking.h"
#include "configdialog/ConfigLists.h"
#include "support/TempDir.h"

namespace glim {
namespace {

TEST(ConfigLists, TimeListNamesEveryQuarterHour) {
  const auto list = InitTimeList();
  // Index q stands for q quarter hours, so 0 to 96 gives 97 entries, and the last one wraps back
  // to "0:00 am".
  ASSERT_EQ(list.size(), 97u);
  // Index 28 is 28 quarters, which is 7 hours and so "7:00 am". Index 48 is 12 hours and reads
  // "12:00 pm", and 52 is 13 hours and reads "1:00 pm". Morning hours start at "0:", not "12:".
  const std::pair<int, const char*> cases[] = {{0, "0:00 am"},   {1, "0:15 am"},   {28, "7:00 am"},
                                               {47, "11:45 am"}, {48, "12:00 pm"}, {52, "1:00 pm"},
                                               {88, "10:00 pm"}, {95, "11:45 pm"}, {96, "0:00 am"}};
  for (const auto& [q, text] : cases) EXPECT_EQ(list[static_cast<std::size_t>(q)], text) << q;
}

TEST(ConfigLists, SoundLengthText) {
  // Milliseconds round to whole seconds with halves going to the even second: 64500 ms shows
  // "1:04", 65500 ms shows "1:06", and 59500 ms becomes "1:00". Under a minute there are no minute
  // digits, as in ":05 s".
  const std::pair<std::int64_t, const char*> cases[] = {{0, ":00 s"},       {400, ":00 s"},    {5400, ":05 s"},
                                                        {59500, "1:00 s"},  {64500, "1:04 s"}, {65500, "1:06 s"},
                                                        {600000, "10:00 s"}};
  for (const auto& [ms, text] : cases) EXPECT_EQ(MakeTimeString(ms), text) << ms;
}

TEST(ConfigLists, BackgroundsFolderLabel) {
  test::TempDir dir;
  // With no folder, the label names the missing path. Once the folder exists every file counts, so
  // notes.txt and a.jpg together make 2.
  EXPECT_EQ(BackgroundImagesFolderText(dir.path()), "Cannot find " + dir.path() + "/Backgrounds");
  dir.MakeDir("Backgrounds");
  EXPECT_EQ(BackgroundImagesFolderText(dir.path()), "There are 0 backgrounds in the Backgrounds folder.");
  dir.Write("Backgrounds/a.jpg", "x");
  dir.Write("Backgrounds/notes.txt", "x");
  EXPECT_EQ(BackgroundImagesFolderText(dir.path()), "There are 2 backgrounds in the Backgrounds folder.");
}

TEST(ConfigLists, BorderPercentChoices) {
  const auto entries = BorderPercentEntries();
  // 21 entries in steps of 5% from 0% to 100%, so index 10 is 50%.
  ASSERT_EQ(entries.size(), 21u);
  EXPECT_EQ(entries.front(), "0%");
  EXPECT_EQ(entries[10], "50%");
  EXPECT_EQ(entries.back(), "100%");
}

TEST(TextBoxInput, NumbersAndKeywordsStayWithinTheirField) {
  struct Case {
    const char* text;
    bool whole, decimal;
  };
  // Whole mode takes only digits or empty text. Decimal mode also takes a dot, even a lone one,
  // but only one. Commas, signs, letters and leading spaces fail in both modes.
  for (const Case c : {Case{"", true, true}, Case{"12", true, true}, Case{"2.5", false, true}, Case{".", false, true},
                       Case{"1.2.3", false, false}, Case{"1,5", false, false}, Case{"-3", false, false},
                       Case{"7s", false, false}, Case{" 7", false, false}}) {
    EXPECT_EQ(AcceptsNumberText(c.text, false), c.whole) << c.text;
    EXPECT_EQ(AcceptsNumberText(c.text, true), c.decimal) << c.text;
  }
  // Keyword text keeps spaces but refuses a comma.
  EXPECT_TRUE(AcceptsKeywordText("christmas eve"));
  EXPECT_FALSE(AcceptsKeywordText("a,b"));
}

}  // namespace
}  // namespace glim
