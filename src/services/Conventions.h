#pragma once
// The conventions every file of the program follows: reading and writing
// numbers, Booleans, colours and dates as text, letter-case rules, and the
// system's text files (UTF-8, CR LF out, any line end in, atomic replace).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glim {

// ---- Numbers -------------------------------------------------------------

// The number at the start of `text`: leading blanks skipped, an optional sign,
// digits with "." as the decimal point whatever the locale, an optional
// exponent ("1e3"); the rest is ignored. A text without a number gives 0.
double Val(std::string_view text);

// True when the whole text (blanks around it allowed) is one decimal number.
bool IsNumeric(std::string_view text);

// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double value);

// Half-to-even rounding into a 16- or 32-bit signed integer; nullopt when the
// result does not fit (overflow), or the value is not finite.
std::optional<std::int16_t> ToInt16(double value);
std::optional<std::int32_t> ToInt32(double value);

// A single-precision value as text: up to 7 significant digits, "." as the
// decimal point, no trailing zeros ("0.1", "33.5", "4").
std::string FormatSingle(float value);
// A double as text: up to 15 significant digits, "." as the decimal point.
std::string FormatDouble(double value);
// A whole number with "," between groups of three digits ("1,234,567").
std::string FormatThousands(std::int64_t value);

// ---- Booleans -------------------------------------------------------------

// "True" or "False", as Booleans are written to the system's files.
const char* BoolText(bool value);
// Reads "True"/"False" (any letter case, blanks around allowed) or a number
// (non-zero is True); nullopt for anything else.
std::optional<bool> ParseBool(std::string_view text);

// ---- Colours ---------------------------------------------------------------

// Colours are 32-bit integers with red in the low byte: 0x00BBGGRR.
constexpr std::int32_t RGB(int r, int g, int b) {
  return static_cast<std::int32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(std::int32_t colour) { return colour & 0xFF; }
constexpr int GreenOf(std::int32_t colour) { return (colour >> 8) & 0xFF; }
constexpr int BlueOf(std::int32_t colour) { return (colour >> 16) & 0xFF; }

// ---- Text ---------------------------------------------------------------------

// Removes blanks (spaces, tabs) and stray CR/LF from both ends.
std::string Trim(std::string_view text);
// The same as a view into `text`.
std::string_view TrimView(std::string_view text);
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
// The value of a hexadecimal digit (either letter case); -1 for any other
// character.
int HexDigitValue(char c);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
// The position of the first `pattern` at or after `from`, letter case
// ignored; npos when there is none.
std::size_t FindNoCase(std::string_view text, std::string_view pattern, std::size_t from = 0);
// Splits at every occurrence of `separator` (empty fields kept).
std::vector<std::string> Split(std::string_view text, std::string_view separator);
// Replaces every occurrence of `from` by `to`.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// True when `name` matches one of the wildcard patterns of `patterns`
// ("*.JPG;*.BMP"; "*" any run, "?" one character), without regard to case.
bool MatchesPatternList(std::string_view name, std::string_view patterns);

// Compares names without regard to case, ties broken by bytes; the order of
// file and folder listings.
bool NameLess(std::string_view a, std::string_view b);

// ---- Dates -------------------------------------------------------------------

using Date = std::chrono::year_month_day;

// The platform's short date text, ISO 8601: "yyyy-MM-dd".
std::string FormatDate(Date date);
// Reads "yyyy-MM-dd" (blanks around allowed); nullopt when the text does not
// read as a valid date.
std::optional<Date> ParseDate(std::string_view text);
// Today's date in local time.
Date LocalToday();

// ---- Text files ----------------------------------------------------------------

// Reads a text file as lines, accepting CR LF, LF or CR line ends; a final
// line end does not add an empty line. nullopt when the file cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);
// Splits text into lines as ReadTextLines does.
std::vector<std::string> SplitLines(std::string_view text);
// The same lines as views into `text`, which must outlive them.
std::vector<std::string_view> SplitLineViews(std::string_view text);
// The whole file as it is stored; nullopt when it cannot be read (a folder
// included).
std::optional<std::string> ReadWholeFile(const std::string& path);

// The number of lines ReadTextLines would give, counted a stretch of the
// file at a time; 0 when the file cannot be read.
std::size_t CountTextLines(const std::string& path);

// A text file read line by line, split as ReadTextLines splits it, holding
// only the stretch of the file around the current line: reading the first
// lines of a long file costs no more than those lines.
class TextLineReader {
 public:
  explicit TextLineReader(const std::string& path);
  ~TextLineReader();
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  // The next line, valid until the next call; nullopt at the end of the
  // file or when it cannot be read (Failed() tells which).
  std::optional<std::string_view> Next();
  // The file could not be opened, or a read failed (a folder, say).
  bool Failed() const { return failed_; }

 private:
  // Reads more of the file behind the lines not yet handed out.
  void Fill();

  int fd_ = -1;
  std::string held_;
  std::size_t at_ = 0;  // the start of the lines not yet handed out
  bool atEnd_ = false;
  bool failed_ = false;
};

// A new version of a file, written whole beside it and put in place later
// by one rename. Files that belong together are all staged first and
// committed only when every one of them was staged, so that a full disk or a
// read-only file changes none of them. A staging that is never committed is
// removed with its object.
//
// The rules of every rewrite of the program's files:
//  - a file the user may not write (no write permission, for the superuser
//    too) is not replaced: renaming over it would ignore its mode;
//  - a symbolic link is replaced at its target, and stays a link;
//  - the new file keeps the old one's permissions, and its owner and group
//    where it can (always for the superuser);
//  - temporary files of our own naming that an interrupted write left beside
//    the file are removed when the file is staged again.
class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile();
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Writes `contents` to a temporary file in the folder of `path` (of its
  // target, for a link) and flushes it to the disk. False, with errno set
  // and nothing left behind, when the file may not be replaced or the data
  // cannot be written whole.
  bool Stage(const std::string& path, std::string_view contents);
  // Renames the staged file over its target. False when nothing is staged
  // or the rename fails (then the staging is removed and the old file stays).
  bool Commit();
  // Removes the staging; the old file stays as it was.
  void Discard();

  bool Staged() const { return !temp_.empty(); }
  // The file that Commit replaces: the path given, or a link's target.
  const std::string& Target() const { return target_; }

 private:
  std::string target_;
  std::string temp_;
};

// Stages `contents` for `path` and commits it at once: a failed or
// interrupted write leaves the old file whole. False on any failure.
bool ReplaceFileAtomically(const std::string& path, std::string_view contents);
// Joins the lines, each followed by CR LF, and replaces the file atomically.
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines);
// Appends one line followed by CR LF to the file (created when missing).
bool AppendTextLine(const std::string& path, std::string_view line);

}  // namespace glim
