// The marks file as any editor may leave it: marking a photo keeps every
// line it held (trimmed) and adds the photo as the last line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "services/Conventions.h"
#include "show/MarkedImages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glim;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzz::WriteScratch("MarkedImages.txt", text);
  const std::string photo = "/photos/marked one.jpg";
  fuzz::Expect(AddMarkedImage(path, photo) == MarkOutcome::Added, "a photo is marked");

  std::vector<std::string> expected;
  for (const std::string& line : SplitLines(text)) expected.push_back(Trim(line));
  expected.push_back(photo);
  fuzz::Expect(SplitLines(fuzz::ReadScratch(path)) == expected, "the marks keep every earlier line and add the photo");
  return 0;
}
