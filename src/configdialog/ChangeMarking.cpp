/*
 * Holds the table of controls that only mark the settings changed, and the small text checks that
 * the dialog's validators use.
 */
#include "configdialog/ChangeMarking.h"

namespace glim {

const std::vector<MarkOnlyControl>& MarkOnlyControls() {
  using E = MarkEvent;
  // Built once on the first call and shared by every caller; entries with first and last name
  // array controls, so Position1 covers elements 1 to 6.
  static const std::vector<MarkOnlyControl> table{
      {"txtImageInterval", E::TextChange},
      {"txtCrossfadeTime", E::TextChange},
      {"cmbImageOrder", E::Selection},
      {"txtRandomBackgroundChangeInterval", E::TextChange},
      {"chkUseLocalBackground", E::Click},
      {"chkShowCaptions", E::Click},
      {"chkCapFileName", E::Click, 0, 1},
      {"chkCapFileNameFullPath", E::Click, 0, 1},
      {"chkCapFolderName", E::Click, 0, 1},
      {"chkCapFolderNameFullPath", E::Click, 0, 1},
      {"chkCapEXIFDate", E::Click, 0, 1},
      {"chkCapDimensions", E::Click, 0, 1},
      {"chkCapEXIFDescription", E::Click, 0, 1},
      {"Position1", E::Click, 1, 6},
      {"Position2", E::Click, 1, 6},
      {"chkFloatingCaptions", E::Click},
      {"chkUseDSCFilter", E::Click},
      {"cmbDSCFilter", E::Selection},
      {"chkEnableMultiMon", E::Click},
      {"chkNightMode", E::Click},
      {"optTurnMonitorOFF", E::Click},
      {"optNightModeBlankScreen", E::Click},
      {"txtMaxStackedImages", E::TextChange},
      {"chkStopStackIfPano", E::Click},
      {"cmbBorderPercent", E::Selection},
      {"txtRandomMaskChangeInterval", E::TextChange},
      {"txtShadowSize", E::TextChange},
      {"txtShadowDistance", E::TextChange},
      {"optRandomSound", E::Click},
      {"chkPlayMusic", E::Click},
      {"optRandomMusicFromFolder", E::Click},
      {"chkShowStatus", E::Click},
      {"chkVetCache", E::Click},
      {"chkExitOnESC", E::Click},
      {"chkExitOnKey", E::Click},
      {"chkExitOnMouse", E::Click},
      // These change saved settings too; a change that Apply did not offer
      // to save would be lost on Cancel without the user ever being told.
      {"chkExitOnClick", E::Click},
      {"chkUseKeyWord", E::Click},
      {"txtKeyword", E::TextChange},
      {"optSpecificPlayList", E::Click},
      {"txtMusicPlaylist", E::TextChange},
  };
  return table;
}

// For example, the name Position1 with index 3 gives Position1(3).
std::string ArrayControlName(std::string_view name, int index) {
  return std::string(name) + "(" + std::to_string(index) + ")";
}

// Accepts only digits, plus at most one point when decimals is set: 12.5 passes, 1.2.3 fails at
// the second point, and a sign or space fails at once. An empty text has no character to reject
// and passes.
bool AcceptsNumberText(std::string_view text, bool decimals) {
  bool point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') continue;
    if (c == '.' && decimals && !point) {
      point = true;
      continue;
    }
    return false;
  }
  return true;
}

// A comma anywhere rejects the text; an empty keyword passes.
bool AcceptsKeywordText(std::string_view text) { return text.find(',') == std::string_view::npos; }

}  // namespace glim
