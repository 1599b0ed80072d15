// Web pages and feeds as they come from any server: the image scan, the feed
// title and description search, the text cleaning and the page's title.
// Nothing they hand on may hold a line break: it would split a line of a list
// (or of a caption, for an address as the captions show it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "listmanager/AddListRules.h"
#include "scanning/WebAddresses.h"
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
  const auto oneLine = [](std::string_view s) {
    if (s.find_first_of("\r\n") != std::string_view::npos) __builtin_trap();
  };
  for (const glim::StringList* list : {&page, &links})
    for (const auto& item : *list) oneLine(item.text);
  oneLine(glim::CleanRSSText(text, options));
  oneLine(glim::PageTitle(text, "http://example.org/"));
  // An escaped line break stays escaped, and so do the line and paragraph
  // separators and the direction controls (here the one that turns a name
  // around).
  if (text.find_first_of("\r\n") == std::string_view::npos) {
    const std::string shown = glim::AddressAsShown(text);
    oneLine(shown);
    for (std::string_view c : {"\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAE"})
      if (text.find(c) == std::string_view::npos && shown.find(c) != std::string::npos) __builtin_trap();
  }
  std::string stripped(text);
  glim::StripEncodedTags(stripped);
  return 0;
}
