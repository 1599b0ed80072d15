/*
 * Builds the file names and header texts of new image lists. A stem is cut from a folder's last
 * segment or a web address, stripped of refused characters and leading dots or blanks, and limited
 * at a UTF-8 boundary. FreeListFileName then counts up from 1 until "<stem>_<n>.yil" is neither on
 * disk nor in the table. AbsoluteFolder and FolderPathForList make typed folders absolute, and
 * OneLine keeps header fields to one line.
 */
#include "listmanager/ListFileNames.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "services/Common.h"
#include "services/Conventions.h"

namespace glim {

namespace {

// UTF-8 continuation bytes have the bit form 10xxxxxx.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A character a list name must not hold: a separator, a control character,
// or one the web cache refuses in a name.
bool RefusedInStem(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F || IsPathSeparator(c) || std::strchr("<>:\"|?*", c) != nullptr;
}

// At most maxChars characters and maxBytes bytes, never ending inside a
// multibyte character.
std::string Utf8Prefix(const std::string& text, std::size_t maxChars, std::size_t maxBytes) {
  std::size_t end = 0, chars = 0;
  while (end < text.size() && chars < maxChars) {
    // Each step takes one lead byte and its continuation bytes; a character that would pass
    // maxBytes is left out whole, e.g. "aé" (3 bytes) with maxBytes 2 gives "a".
    std::size_t next = end + 1;
    while (next < text.size() && IsContinuationByte(text[next])) ++next;
    if (next > maxBytes) break;
    end = next;
    ++chars;
  }
  return text.substr(0, end);
}

// The stem without refused characters and without leading dots or blanks.
std::string CleanStem(std::string_view text) {
  std::string out;
  for (char c : text)
    if (!RefusedInStem(c)) out += c;
  // Only leading dots and blanks go; dots inside the stem stay, e.g. "..my.pics" gives "my.pics".
  const std::size_t first = out.find_first_not_of(". \t");
  return first == std::string::npos ? std::string() : out.substr(first);
}

}  // namespace

std::string FolderListStem(const std::string& folderPath) {
  std::string_view path(folderPath);
  while (!path.empty() && IsPathSeparator(path.back())) path.remove_suffix(1);
  std::size_t start = path.size();
  while (start > 0 && !IsPathSeparator(path[start - 1])) --start;
  const std::string stem = Utf8Prefix(CleanStem(path.substr(start)), std::string::npos, kMaxFolderStemBytes);
  return stem.empty() ? "list" : stem;
}

std::string WebListStem(const std::string& address) {
  std::string text = ToLowerAscii(address);
  // "https://" goes first, as "http://" does, so that no scheme is left
  // behind as a "https:" on every secure address.
  for (const char* part : {"https://", "http://", "ftp://", ".", "/", "\\", "%", "~", "@", "#", "$", "*"})
    text = ReplaceAll(text, part, "");
  // The removals are plain text replacements in the listed order; the limit of 10 counts
  // characters, so a non-ASCII address keeps 10 whole characters.
  const std::string stem = Utf8Prefix(CleanStem(text), 10, kMaxFolderStemBytes);
  return stem.empty() ? "web" : stem;
}

std::string FreeListFileName(const std::string& installPath, const std::string& stem, const InTableCheck& inTable) {
  const std::string folder = JoinPath(installPath, "Imagelists");
  // No upper bound: the loop ends at the first free number, and the table check also catches a row
  // whose file is not on disk.
  for (long long n = 1;; ++n) {
    const std::string candidate = JoinPath(folder, stem + "_" + std::to_string(n) + ".yil");
    if (!FileExists(candidate) && !(inTable && inTable(candidate))) return candidate;
  }
}

std::string BuildImageListFileName(const std::string& installPath, const std::string& folderPath,
                                   const InTableCheck& inTable) {
  return FreeListFileName(installPath, FolderListStem(folderPath), inTable);
}

std::string BuildWebImageFileName(const std::string& installPath, const std::string& fURL,
                                  const InTableCheck& inTable) {
  return FreeListFileName(installPath, WebListStem(fURL), inTable);
}

std::string AbsoluteFolder(const std::string& text, const std::string& home, const std::string& currentFolder) {
  if (text.empty()) return text;
  std::string path = text;
  // Only "~" alone or followed by "/" is expanded; "~user" is taken as relative to currentFolder.
  if (text == "~" || text.starts_with("~/"))
    path = home + text.substr(1);
  else if (!IsPathSeparator(text.front()))
    path = JoinPath(currentFolder, text);
  return std::filesystem::path(path).lexically_normal().string();
}

std::string FolderPathForList(const std::string& text, const std::string& home, const std::string& currentFolder) {
  std::string path = AbsoluteFolder(text, home, currentFolder);
  // E.g. "~/Pictures" with home "/home/u" gives "/home/u/Pictures/".
  if (!path.empty() && !IsPathSeparator(path.back())) path += '/';
  return path;
}

std::string OneLine(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\r', ' ');
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

}  // namespace glim
