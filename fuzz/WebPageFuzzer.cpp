// Web pages and feeds as they come from any server: the image scan, the feed
// title and description search and the text cleaning.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scanning/WebImageScanning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the options; the rest is the page.
  const std::uint8_t options = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const char* bases[] = {"http://example.org/dir/page.html", "http://example.org/", "", "/"};

  glim::StringList page, links;
  glim::ScanHTML(text, bases[options & 3], (options & 4) != 0, {}, page, links);

  std::string info;
  const std::size_t start = text.empty() ? 0 : (options * 131u) % text.size();
  glim::GetRSSTitle(text, start, info);
  glim::GetRSSDescription(text, start, info);
  const std::string cleaned = glim::CleanRSSText(text, options);
  (void)cleaned;
  std::string stripped(text);
  glim::StripEncodedTags(stripped);
  return 0;
}
