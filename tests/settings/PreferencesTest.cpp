/*
 * Checks how the preferences record is given its defaults and how caption fonts are chosen.
 * DefaultPrefs clears the debug switches, keeps the values the record is constructed with, picks a
 * caption font from a FontChoices list, and asks a PreferencesView to refresh its controls in a
 * fixed order, which RecordingView captures as strings. FindInComboBox and ApplyCaptionFont are
 * checked for how they pick an index in a font list. FontChoices::Resolve is checked for how a
 * face that is not installed maps to a listed family. SetLayoutSlider is checked for how it guards
 * its index.
 */
#include <gtest/gtest.h>

#include "settings/Preferences.h"
#include "settings/PrefsFile.h"
#include "settings/RecordingView.h"
#include "startup/ProcessState.h"

namespace glim {
namespace {

TEST(DefaultPrefs, KeepsTheConstructionValuesAndShowsWhatItSets) {
  Preferences p;
  test::RecordingView view;
  // Both switches are set first, so the test sees DefaultPrefs clear the global PrefsDebugLog as
  // well as the record's own flag.
  PrefsDebugLog = true;
  p.DebugLog = true;
  DefaultPrefs(p, {"DejaVu Sans", "Arial", "Arial"}, view);

  EXPECT_FALSE(p.DebugLog);
  EXPECT_FALSE(PrefsDebugLog);
  // Values the record is created with, which the defaults leave alone.
  EXPECT_EQ(p.Keyword, "christmas");
  EXPECT_EQ(p.StopStackIfPano, 1);
  EXPECT_EQ(p.BorderColour, 4210752);
  EXPECT_EQ(p.BorderPercentIndex, 10);
  EXPECT_EQ(p.MultiMonOption, 0);
  EXPECT_EQ(p.BackgroundPlacement, 0);
  EXPECT_EQ(p.AddBorder, 0);
  EXPECT_EQ(p.AddContrastToBW, 0);
  EXPECT_EQ(p.PlaySound, 0);
  EXPECT_EQ(p.SoundFile, "");

  EXPECT_EQ(p.CaptionFontName, "Arial");
  EXPECT_EQ(p.CaptionFontSize, "12");
  EXPECT_EQ(p.DSCFilterList, (std::vector<std::string>{"DSC", "IMG"}));
  // Layout slots 10 and 11 get 25 and 100, and the view receives them in the same order in the
  // call list below.
  EXPECT_EQ(p.GetLayoutSetting(10), 25.0f);
  EXPECT_EQ(p.GetLayoutSetting(11), 100.0f);
  EXPECT_EQ(p.GetNightModeSetting(0), 88);
  EXPECT_EQ(p.GetNightModeSetting(1), 28);

  // The order is part of the contract: if DefaultPrefs refreshes the dialog in a different
  // sequence, this fails even when every value is right.
  EXPECT_EQ(view.calls,
            (std::vector<std::string>{"UpdateCaptionExample", "ShowMultiMonDetail(0)", "optRandomImageMasks_Click",
                                      "SetLayoutSlider(0,100)", "SetLayoutSlider(1,0)", "SetLayoutSlider(2,0)",
                                      "SetLayoutSlider(10,25)", "SetLayoutSlider(11,100)", "SetLayoutSlider(12,0)",
                                      "SetNightModeSkyBar(88,28)", "ShowBorderIllustration(0)"}));
}

TEST(DefaultPrefs, CaptionFontIsArialOrTheFamilyDrawnInItsPlace) {
  FontChoices standIn({"DejaVu Sans", "Liberation Serif"});
  // The lambda answers every face with the same family, so Arial, which is not in this list,
  // resolves to Liberation Serif.
  standIn.drawnFamily = [](const std::string&) { return std::string("Liberation Serif"); };
  struct Case {
    FontChoices fonts;
    std::string expected;
  } cases[] = {
      {{"DejaVu Sans", "Arial", "Liberation Serif"}, "Arial"},
      {standIn, "Liberation Serif"},
      {{"DejaVu Sans", "Liberation Serif"}, "DejaVu Sans"},  // no stand-in known: the first listed family
      {{"Noto Sans", "arial", "ARIAL"}, "Noto Sans"},        // letter case counts
      {{}, "Arial"},                                         // no list at all: the toolkit's default font
  };
  for (const Case& c : cases) {
    Preferences p;
    // DefaultPrefs is called without a view here, so only the chosen caption font is checked.
    DefaultPrefs(p, c.fonts);
    EXPECT_EQ(p.CaptionFontName, c.expected);
  }
}

TEST(FindInComboBox, ChoosesTheFirstExactEntryElseTheFirstEntry) {
  const std::vector<std::string> fonts{"Serif", "Arial", "Mono", "Arial"};
  struct Case {
    const char* name;
    int expected;
  } cases[] = {{"Arial", 1}, {"Mono", 2}, {"arial", 0}, {"Arial ", 0}, {"", 0}, {"Nope", 0}};
  for (const Case& c : cases) EXPECT_EQ(FindInComboBox(c.name, fonts), c.expected) << c.name;
  // An empty list has no first entry to fall back to, so the result is -1.
  EXPECT_EQ(FindInComboBox("Arial", {}), -1);
  const auto& sizes = CaptionFontSizeEntries();
  ASSERT_EQ(sizes.size(), 22u);
  EXPECT_EQ(sizes.front(), "6");
  EXPECT_EQ(sizes.back(), "48");
  // 13 is not among the 22 sizes, so the first entry, "6", at index 0 is chosen.
  EXPECT_EQ(FindInComboBox("13", sizes), 0);
}

TEST(ApplyCaptionFont, ChoosesTheLastEqualEntryOrKeepsTheChoice) {
  const std::vector<std::string> fonts{"Serif", "Arial", "Mono", "Arial"};
  Preferences p;
  // Unlike FindInComboBox, the repeated Arial resolves to its last position, 3.
  EXPECT_EQ(ApplyCaptionFont(p, "Arial", fonts, 0), 3);
  EXPECT_EQ(p.CaptionFontName, "Arial");
  // With no equal entry, the passed index 2 is kept and the name is taken from that entry, Mono.
  EXPECT_EQ(ApplyCaptionFont(p, "Nope", fonts, 2), 2);
  EXPECT_EQ(p.CaptionFontName, "Mono");
  // Letter case counts here too: mono matches nothing, so index 0 is kept and the name becomes
  // Serif.
  EXPECT_EQ(ApplyCaptionFont(p, "mono", fonts, 0), 0);
  EXPECT_EQ(p.CaptionFontName, "Serif");
}

TEST(FontChoices, AFaceThatIsNotInstalledBecomesTheFamilyDrawnForItBeforeTheFirstListed) {
  FontChoices fonts({"Alpha Sans", "DejaVu Serif", "Liberation Sans"});
  fonts.drawnFamily = [](const std::string& face) {
    return face == "Arial" ? std::string("Liberation Sans") : face == "Times" ? "Nimbus Roman" : "";
  };
  // This default is used only when the family drawn for a face is not itself in the list, as for
  // Times below.
  fonts.defaultFamily = "DejaVu Serif";
  FontChoices bare({"Alpha Sans", "DejaVu Serif"});
  struct Case {
    const char* what;
    const FontChoices& choices;
    const char* face;
    const char* expected;
  } cases[] = {
      {"listed", fonts, "DejaVu Serif", "DejaVu Serif"},
      {"not listed: the family drawn for it", fonts, "Arial", "Liberation Sans"},
      {"drawn family not listed: the desktop's default", fonts, "Times", "DejaVu Serif"},
      {"stored face not installed, nothing known: the first listed", bare, "C059", "Alpha Sans"},
      {"empty list", FontChoices(), "Arial", "Arial"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.choices.Resolve(c.face), c.expected) << c.what;

  Preferences p;
  DefaultPrefs(p, fonts);
  EXPECT_EQ(p.CaptionFontName, "Liberation Sans");
  // The loaded line names Times. The lambda maps it to Nimbus Roman, which is not listed, so the
  // default family DejaVu Serif is stored.
  ASSERT_TRUE(LoadPrefsLines(p, {"x", "6.0.1", "CAPTIONFONT,12,True,False,0,0,Times"}, fonts).outcome ==
              PrefsLoadOutcome::Read);
  EXPECT_EQ(p.CaptionFontName, "DejaVu Serif");
}

TEST(SetLayoutSlider, StoresTheValueAsGivenAndIgnoresIndexesOutsideTheArray) {
  Preferences p;
  test::RecordingView view;
  // 130 lies above 100 yet is stored unchanged. Only the indexes outside the array, 13 and -1, are
  // dropped, and they reach no view either.
  SetLayoutSlider(p, view, 12, 130);
  SetLayoutSlider(p, view, 13, 5);
  SetLayoutSlider(p, view, -1, 5);
  EXPECT_EQ(p.GetLayoutSetting(12), 130.0f);
  EXPECT_EQ(p.GetLayoutSetting(13), 0.0f);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"SetLayoutSlider(12,130)"}));
}

}  // namespace
}  // namespace glim
