/*
 * Load and Parse both turn text into lines for FromLines, which keeps sections and their entries
 * in file order, dropping repeats as it goes; Get then scans that list without regard to case and
 * returns the first match.
 */
#include "composition/IniFile.h"

#include "services/Conventions.h"

namespace glim {

namespace {

constexpr std::size_t kLookupBuffer = 1024;

// One pair of quotes goes only when the first and last characters are the same quote mark, so
// 'abc' gives abc while "abc' stays as it is; a 1500-character value then keeps its first 1023.
std::string Unquote(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (value.size() > kLookupBuffer - 1) value.resize(kLookupBuffer - 1);
  return value;
}

}  // namespace

IniFile IniFile::Load(const std::string& path) {
  const auto lines = ReadTextLines(path);
  return lines ? FromLines(*lines) : IniFile{};
}

IniFile IniFile::Parse(std::string_view text) { return FromLines(SplitLines(text)); }

IniFile IniFile::FromLines(const std::vector<std::string>& lines) {
  IniFile ini;
  Section* current = nullptr;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view raw = lines[i];
    // The byte-order mark can only open the text, so only the first line is checked.
    if (i == 0 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      // A missing ']' takes the rest of the line as the name; "[ Main ]x" finds close at 7 and
      // trims " Main " to "Main".
      const std::string name = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      // A repeated section is never looked at: lookups stop at the first.
      bool repeated = false;
      for (const Section& s : ini.sections_) repeated = repeated || EqualsNoCase(s.name, name);
      // Lines under a repeated section are skipped at the check below, not merged into the first
      // one; lines before any section are skipped the same way.
      current = nullptr;
      if (!repeated) {
        ini.sections_.push_back({name, {}});
        current = &ini.sections_.back();
      }
      continue;
    }
    const std::size_t eq = line.find('=');
    if (!current || eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    bool known = false;
    for (const Entry& e : current->entries) known = known || EqualsNoCase(e.key, key);
    // Within a section a repeated key keeps its first value.
    if (!known) current->entries.push_back({key, Unquote(Trim(line.substr(eq + 1)))});
  }
  return ini;
}

std::string IniFile::Get(std::string_view section, std::string_view key) const {
  if (key.empty()) return {};
  for (const Section& s : sections_) {
    if (!EqualsNoCase(s.name, section)) continue;
    for (const Entry& e : s.entries)
      if (EqualsNoCase(e.key, key)) return e.value;
    // Only the first section with a matching name is searched.
    return {};
  }
  return {};
}

}  // namespace glim
