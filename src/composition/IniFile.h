#pragma once
// A read-only INI file (sections in brackets, "key=value" lines), looked up
// as the Windows profile functions do it: section names and keys compare
// without regard to letter case, the first match wins, values are trimmed
// and lose one pair of enclosing quotes, and a value is cut to the 1023
// characters of the system's lookup buffer. A missing file is an empty one.
#include <string>
#include <string_view>
#include <vector>

namespace glim {

class IniFile {
 public:
  IniFile() = default;
  // Reads the file at `path`; a missing or unreadable file gives no entries.
  static IniFile Load(const std::string& path);
  // Reads INI text (any line ends).
  static IniFile Parse(std::string_view text);

  // The value of `key` in `section`, or "" when either is missing. An empty
  // key never matches.
  std::string Get(std::string_view section, std::string_view key) const;
  bool empty() const { return sections_.empty(); }

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  static IniFile FromLines(const std::vector<std::string>& lines);
  std::vector<Section> sections_;
};

}  // namespace glim
