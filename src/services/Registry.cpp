/*
 * Keeps named string values in one ".conf" file per application and section, under the user's
 * config folder, one escaped "key=value" line each. A write reads the whole file, sets one key and
 * replaces the file atomically. A read falls back to the given default when the file or the key is
 * missing. GetRegString and SaveRegString fix the application and section names for the program's
 * own settings.
 */
#include "services/Registry.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "services/Conventions.h"

namespace glim {

namespace {

namespace fs = std::filesystem;

// Uses XDG_CONFIG_HOME when it is set and non-empty, then $HOME/.config, and otherwise ".config"
// relative to the working folder.
std::string ConfigHome() {
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return x;
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config";
  return ".config";
}

// Names and values are escaped so that any character survives a line-based
// file: "\\" for a backslash, "\n" and "\r" for line breaks, "\=" for "=".
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '=':
        out += "\\=";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A backslash keeps the character after it, with "n" and "r" turned back into line breaks; a lone
// trailing backslash stays as it is. For example "a\=b" gives "a=b".
std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char n = s[++i];
    out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
  }
  return out;
}

// Position of the first "=" that is not escaped, or npos.
std::size_t FindSeparator(const std::string& line) {
  // The character after a backslash is skipped, so an escaped "=" is never taken as the separator.
  // In "a\=b=c" the separator is at position 4.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\')
      ++i;
    else if (line[i] == '=')
      return i;
  }
  return std::string::npos;
}

// Only emptiness after trimming is checked here. The path trims the application and section names,
// but the key is stored as given.
RegError CheckNames(const std::string& appName, const std::string& section, const std::string& key) {
  if (Trim(appName).empty()) return {kRegErrAppName, "AppName may not be empty"};
  if (Trim(section).empty()) return {kRegErrSection, "Section may not be empty"};
  if (Trim(key).empty()) return {kRegErrKey, "Key may not be empty"};
  return {};
}

// Reads the whole file into `values`. Returns 0, or the system's error code
// (ENOENT when the file does not exist). Something that is no file, a folder
// of that name say, holds no values: it reads as a missing file does.
int ReadValues(const std::string& path, std::map<std::string, std::string>& values) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // An error from status other than not_found falls through, and ReadWholeFile reports it through
  // errno.
  if (status.type() == fs::file_type::not_found) return ENOENT;
  if (!ec && status.type() != fs::file_type::regular) return ENOENT;
  errno = 0;
  const auto data = ReadWholeFile(path);
  // EIO stands in when the read fails without setting errno.
  if (!data) return errno ? errno : EIO;
  values = RegistryValuesOf(*data);
  return 0;
}

}  // namespace

// Lines with no unescaped "=" are skipped; when a key appears twice, the later line wins.
std::map<std::string, std::string> RegistryValuesOf(std::string_view text) {
  std::map<std::string, std::string> values;
  for (const std::string& line : SplitLines(text)) {
    const std::size_t eq = FindSeparator(line);
    if (eq == std::string::npos) continue;
    values[Unescape(line.substr(0, eq))] = Unescape(line.substr(eq + 1));
  }
  return values;
}

std::string RegistryText(const std::map<std::string, std::string>& values) {
  std::string data;
  // The map writes the keys in sorted byte order, each line ending in LF; an empty map gives empty
  // text.
  for (const auto& [k, v] : values) data += Escape(k) + "=" + Escape(v) + "\n";
  return data;
}

std::string RegistryFilePath(const std::string& appName, const std::string& section) {
  return ConfigHome() + "/" + Trim(appName) + "/" + Trim(section) + ".conf";
}

RegError RegWriteString(const std::string& appName, const std::string& section, const std::string& key,
                        const std::string& value) {
  // A RegError that tests true is an error and is returned unchanged.
  if (RegError e = CheckNames(appName, section, key)) return e;
  const std::string path = RegistryFilePath(appName, section);
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (ec) return {kRegErrBase + ec.value(), "Could not open/create registry section"};
  std::map<std::string, std::string> values;
  // A missing file counts as an empty section, so the first write creates it.
  if (const int code = ReadValues(path, values); code != 0 && code != ENOENT)
    return {kRegErrBase + code, "Could not open/create registry section"};
  values[key] = value;
  errno = 0;
  if (!ReplaceFileAtomically(path, RegistryText(values)))
    return {kRegErrBase + (errno ? errno : EIO), "Could not set key value"};
  return {};
}

RegError RegReadString(const std::string& appName, const std::string& section, const std::string& key,
                       const std::string& defaultValue, std::string& result) {
  // The result holds the default from the start, so every early return leaves it there.
  result = defaultValue;
  if (RegError e = CheckNames(appName, section, key)) return e;
  std::map<std::string, std::string> values;
  errno = 0;
  const int code = ReadValues(RegistryFilePath(appName, section), values);
  if (code == ENOENT) return {};
  if (code != 0) return {kRegErrBase + code, "Could not open registry section"};
  if (auto it = values.find(key); it != values.end()) result = it->second;
  return {};
}

std::string ProgramRegistryFilePath() { return RegistryFilePath("Tallowmoor", "Glimmerly"); }

std::string GetRegString(const std::string& key, const std::string& defaultValue) {
  std::string result;
  // On any error the default comes back untrimmed; otherwise the value is trimmed, and so is the
  // default when the key is missing.
  if (RegReadString("Tallowmoor", "Glimmerly", key, defaultValue, result)) return defaultValue;
  return Trim(result);
}

// Any error from the write is dropped here.
void SaveRegString(const std::string& key, const std::string& value) {
  (void)RegWriteString("Tallowmoor", "Glimmerly", key, value);
}

}  // namespace glim
