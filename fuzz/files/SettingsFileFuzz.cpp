// The settings file (Tallowmoor/Glimmerly.conf) as a hand edit or another
// version may leave it: its lines and escapes are read, a value is looked up
// and one is stored, and every other value survives the rewrite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "services/Conventions.h"
#include "services/Registry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("XDG_CONFIG_HOME", glim::fuzz::ScratchFolder().c_str(), 1);
  std::filesystem::create_directories(glim::fuzz::ScratchPath("Tallowmoor"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glim;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::map<std::string, std::string> values = RegistryValuesOf(text);
  fuzz::Expect(RegistryValuesOf(RegistryText(values)) == values, "the values survive the text written for them");

  const std::string path = fuzz::WriteScratch("Tallowmoor/Glimmerly.conf", text);
  fuzz::Expect(path == RegistryFilePath("Tallowmoor", "Glimmerly"), "the settings file is the scratch one");
  for (const auto& [key, value] : values) {
    if (Trim(key).empty()) continue;
    std::string read;
    fuzz::Expect(!RegReadString("Tallowmoor", "Glimmerly", key, "none", read) && read == value,
                 "a stored value reads back");
    break;
  }

  std::map<std::string, std::string> expected = values;
  const std::string key = size > 0 && data[0] % 2 ? "installDir" : "xFadeStepTime";
  const std::string value(text.substr(0, 40));
  expected[key] = value;
  fuzz::Expect(!RegWriteString("Tallowmoor", "Glimmerly", key, value), "a value is stored");
  fuzz::Expect(RegistryValuesOf(fuzz::ReadScratch(path)) == expected, "storing a value keeps every other value");
  return 0;
}
