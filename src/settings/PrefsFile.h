#pragma once
// The preferences file Glimr_Prefs.txt in the install folder: one group of
// settings per section under a comment line, one key per line, paths and
// camera prefixes on value lines of their own after their key line. People
// edit it by hand, so the reader takes what it can: a damaged line is logged
// and skipped, and every other setting is still read.
#include <cstddef>
#include <string>
#include <vector>

#include "settings/Preferences.h"

namespace glim {

// InstallPath + "/Glimr_Prefs.txt".
std::string PrefsFilePath();

// The current local date and time, "yyyy-MM-dd HH:mm:ss".
std::string GeneralDateTimeText();

enum class PrefsLoadOutcome {
  NoFile,      // nothing to read: the record keeps its values
  Unreadable,  // the file exists but cannot be read
  OldVersion,  // line 2 names a version below 6: the whole file is ignored
  Read,
};

struct PrefsLoadResult {
  PrefsLoadOutcome outcome = PrefsLoadOutcome::NoFile;
  // Line numbers (from 1) of the key lines that were skipped as damaged.
  std::vector<std::size_t> skippedLines;
};

// Reads the file over the record (after DefaultPrefs, so that what the file
// lacks keeps its default) and lets the view show the new values. `fonts`
// are the installed fonts as the dialog lists them.
PrefsLoadResult LoadPrefs(Preferences& prefs, const std::string& path, const FontChoices& fonts,
                          PreferencesView& view = NoPreferencesView());
// The same over lines already read (line 1 is the date line).
PrefsLoadResult LoadPrefsLines(Preferences& prefs, const std::vector<std::string>& lines,
                               const FontChoices& fonts, PreferencesView& view = NoPreferencesView());

// The file's lines for the record, line 1 naming `writtenAt`.
std::vector<std::string> PrefsFileLines(const Preferences& prefs, const std::string& writtenAt);

// Replaces the file with the record. On success the view's Apply button is
// disabled; on failure (also when a text holds a line break, which would
// break the file's lines) the view shows "Error writing to prefs file: " and
// the path, the old file stays whole, and the result is False.
bool SavePrefs(const Preferences& prefs, const std::string& path, PreferencesView& view = NoPreferencesView(),
               const std::string& writtenAt = GeneralDateTimeText());

}  // namespace glim
