/*
 * Path helpers that split at the last backslash or slash, found by LastSeparator scanning from the
 * end. GetFileName and GetParentFolder give up on a name whose separator lies more than kMaxLooks
 * characters back. GetQuotedValue counts its start from 1.
 */
#include "services/Common.h"

#include <filesystem>
#include <system_error>

namespace glim {

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

namespace {

// Position of the last separator, or npos.
std::size_t LastSeparator(std::string_view s) {
  for (std::size_t i = s.size(); i > 0; --i)
    if (IsPathSeparator(s[i - 1])) return i - 1;
  return std::string_view::npos;
}

// The system looks at most 250 characters back from the end for a separator.
constexpr std::size_t kMaxLooks = 250;

}  // namespace

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  return !ec && exists;
}

std::string GetFileName(std::string_view path) {
  const std::size_t sep = LastSeparator(path);
  if (sep == std::string_view::npos) return "";
  // The distance includes the separator itself: a 249-character name gives 250 and is kept, while
  // a 250-character name gives 251 and yields "".
  const std::size_t distance = path.size() - sep;  // 1 for a trailing separator
  if (distance > kMaxLooks) return "";
  return std::string(path.substr(sep + 1));
}

std::string GetFolderPath(std::string_view path) {
  const std::size_t sep = LastSeparator(path);
  if (sep == std::string_view::npos) return std::string(path);
  return std::string(path.substr(0, sep + 1));
}

std::string GetFolderFromPath(std::string_view path) {
  if (path.empty() || path == "(end of playlist)") return "";
  const std::size_t sep = LastSeparator(path);
  if (sep == std::string_view::npos) return "";
  return std::string(path.substr(0, sep + 1));
}

std::string GetParentFolder(std::string_view path) {
  std::string_view folder;
  const std::size_t sep = LastSeparator(path);
  // For "a/b/c.jpg" the folder is "a/b" and the result is "b"; for "b/c.jpg" the folder "b" has no
  // separator and is returned whole; with no separator at all the result is "".
  if (sep != std::string_view::npos && path.size() - sep <= kMaxLooks) folder = path.substr(0, sep);
  const std::size_t inner = LastSeparator(folder);
  if (inner == std::string_view::npos || folder.size() - inner > kMaxLooks) return std::string(folder);
  return std::string(folder.substr(inner + 1));
}

std::string GetQuotedValue(std::string_view text, std::int64_t start) {
  if (start < 1 || static_cast<std::uint64_t>(start) > text.size()) return "";
  // Start 1 searches from index 0: for src="x.jpg" the quotes are found at 4 and 10, giving x.jpg.
  const std::size_t open = text.find('"', static_cast<std::size_t>(start - 1));
  if (open == std::string_view::npos) return "";
  const std::size_t close = text.find('"', open + 1);
  if (close == std::string_view::npos) return "";
  return std::string(text.substr(open + 1, close - open - 1));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  // An empty folder gives the name alone, with no separator added.
  if (!out.empty() && !IsPathSeparator(out.back())) out += '/';
  out += name;
  return out;
}

}  // namespace glim
