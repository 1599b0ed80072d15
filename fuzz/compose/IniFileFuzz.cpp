// Feeds arbitrary text to the INI reader and looks a few keys up.
#include <cstdint>
#include <string_view>

#include "composition/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const glim::IniFile ini = glim::IniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)ini.Get("Orientation", "6");
  (void)ini.Get("DATETIMEORIGINAL", "format");
  (void)ini.Get("", "");
  return 0;
}
