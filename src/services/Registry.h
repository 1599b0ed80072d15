#pragma once
// The program's two stored values (install folder, crossfade step time) and
// the Flickr settings live in a small "name=value" file of our own:
// $XDG_CONFIG_HOME/<AppName>/<Section>.conf (~/.config by default). Values
// keep every character; numbers in it are written with ".".
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace glim {

// A failure of the store: its number and message, as the system numbers them.
struct RegError {
  std::int32_t number = 0;
  std::string message;
  explicit operator bool() const { return number != 0; }
};

inline constexpr std::int32_t kRegErrAppName = -2147220504;  // "AppName may not be empty"
inline constexpr std::int32_t kRegErrSection = -2147220503;  // "Section may not be empty"
inline constexpr std::int32_t kRegErrKey = -2147220502;      // "Key may not be empty"
inline constexpr std::int32_t kRegErrBase = -2147219504;     // + the system's error code

// The values a file's text holds: one "name=value" a line, "\\", "\n",
// "\r" and "\=" escaped in both; a line without an unescaped "=" holds none,
// and of two lines with one name the last holds.
std::map<std::string, std::string> RegistryValuesOf(std::string_view text);
// The text of a file that holds exactly these values.
std::string RegistryText(const std::map<std::string, std::string>& values);

// The file that holds the values of AppName/Section.
std::string RegistryFilePath(const std::string& appName, const std::string& section);

// Stores `value` under `key`. The returned error is empty on success.
RegError RegWriteString(const std::string& appName, const std::string& section, const std::string& key,
                        const std::string& value);
// Reads `key`; `defaultValue` when the file or the value is missing.
RegError RegReadString(const std::string& appName, const std::string& section, const std::string& key,
                       const std::string& defaultValue, std::string& result);

// The file that holds the program's own values, as it is found now: the
// place to tell a user who must set one of them by hand.
std::string ProgramRegistryFilePath();
// The program's own values (Tallowmoor/Glimmerly). A missing value gives the
// default trimmed; any failure gives the default as given.
std::string GetRegString(const std::string& key, const std::string& defaultValue);
// Stores a value of the program's own; failures are ignored.
void SaveRegString(const std::string& key, const std::string& value);

}  // namespace glim
