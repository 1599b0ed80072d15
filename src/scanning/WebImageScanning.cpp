#include "scanning/WebImageScanning.h"

#include <unordered_set>

#include "scanning/CharacterReferences.h"
#include "scanning/HttpClient.h"
#include "scanning/MarkupText.h"
#include "scanning/WebAddresses.h"
#include "services/Conventions.h"
#include "services/DebugLog.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// The characters at `i` equal `pattern` without regard to letter case.
bool MatchAt(std::string_view text, std::size_t i, std::string_view pattern) {
  return i <= text.size() && StartsWithNoCase(text.substr(i), pattern);
}

// The text between the first complete open/close pair after `start`, unless
// a "<url>" comes first. The last open tag before the close tag wins.
bool FindFeedElement(std::string_view text, std::size_t start, std::string_view open, std::string_view close,
                     std::string& inner) {
  std::size_t innerStart = std::string_view::npos;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    if (MatchAt(text, i, "<URL>")) return false;
    if (MatchAt(text, i, open)) innerStart = i + open.size();
    if (MatchAt(text, i, close)) {
      if (innerStart == std::string_view::npos || innerStart > i) return false;
      inner = std::string(text.substr(innerStart, i - innerStart));
      return true;
    }
  }
  return false;
}

// One list and the set that answers IsInList for it at once: a page can
// hold many thousands of addresses.
class ListWithIndex {
 public:
  explicit ListWithIndex(StringList& list) : list_(list) { list_.Clear(); }
  bool Holds(const std::string& line) const { return seen_.count(line) != 0; }
  void Add(std::string line) {
    seen_.insert(line);
    list_.AddItem(std::move(line));
  }
  // A line that goes with the image before it (a feed item's title or
  // description).
  void AddExtra(std::string line) { list_.AddItem(std::move(line)); }
  // The images listed, the lines that go with them aside.
  std::size_t ImageCount() const { return seen_.size(); }

 private:
  StringList& list_;
  std::unordered_set<std::string> seen_;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The value of the attribute `name` inside the tag text `tag` (from its "<"
// to its ">"): double-quoted, single-quoted or bare. False when the tag has
// no such attribute.
bool TagAttribute(std::string_view tag, std::string_view name, std::string_view& value) {
  for (std::size_t at = FindNoCase(tag, name); at != std::string_view::npos; at = FindNoCase(tag, name, at + 1)) {
    if (at == 0 || !IsBlank(tag[at - 1])) continue;
    std::size_t i = at + name.size();
    while (i < tag.size() && IsBlank(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && IsBlank(tag[i])) ++i;
    if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
      const std::size_t close = tag.find(tag[i], i + 1);
      if (close == std::string_view::npos) return false;
      value = tag.substr(i + 1, close - i - 1);
    } else {
      std::size_t end = i;
      while (end < tag.size() && !IsBlank(tag[end]) && tag[end] != '>') ++end;
      value = tag.substr(i, end - i);
    }
    return true;
  }
  return false;
}

// The address the links of a page are read against: the first "<base>" tag
// with an href names it, read against the page's own address; without one
// (or with one that is no web address) it is the page's address.
std::string DocumentBase(std::string_view text, const std::string& pageAddress) {
  for (std::size_t at = FindNoCase(text, "<base"); at != std::string_view::npos;
       at = FindNoCase(text, "<base", at + 1)) {
    const std::size_t after = at + 5;
    if (after >= text.size() || !(IsBlank(text[after]) || text[after] == '/' || text[after] == '>')) continue;
    const std::size_t end = text.find('>', after);
    if (end == std::string_view::npos) break;  // no tag is complete from here on
    const std::string_view tag = text.substr(at, end - at);
    std::string_view href;
    if (!TagAttribute(tag, "href", href)) {
      at = end;
      continue;
    }
    const std::string base = ResolveReference(pageAddress, AddressAsFound(DecodeHtmlAttributeReferences(href)));
    return IsWebAddress(base) ? base : pageAddress;
  }
  return pageAddress;
}

}  // namespace

bool IsInList(std::string_view item, const StringList& list) {
  for (const auto& entry : list)
    if (entry.text == item) return true;
  return false;
}

bool HasImageExtension(std::string_view address, bool ExcludeGIF) {
  const std::string ext = ToUpperAscii(address.size() > 3 ? address.substr(address.size() - 3) : address);
  if (ext == "JPG" || ext == "BMP" || ext == "TIF") return true;
  if (ext == "GIF" || ext == "PNG") return !ExcludeGIF;
  return false;
}

std::string AddressAsFound(std::string_view address) {
  while (!address.empty() && IsSpaceOrControl(address.front())) address.remove_prefix(1);
  while (!address.empty() && IsSpaceOrControl(address.back())) address.remove_suffix(1);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(address.size());
  for (char c : address) {
    if (IsSpaceOrControl(c)) {
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

void StripEncodedTags(std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t lt = FindNoCase(text, "&LT;", pos); lt != std::string::npos; lt = FindNoCase(text, "&LT;", lt + 4)) {
    // Only an encoded tag goes: "1 &lt; 2 and 3 &gt; 2" is text.
    if (lt + 4 >= text.size() || !OpensTag(text[lt + 4])) continue;
    // A comment ends at its "--&gt;", whatever "&gt;" it holds.
    const std::size_t commentEnd =
        text.compare(lt + 4, 3, "!--") == 0 ? FindNoCase(text, "--&GT;", lt + 5) : std::string::npos;
    const std::size_t end = commentEnd != std::string::npos ? commentEnd + 2 : FindNoCase(text, "&GT;", lt + 4);
    if (end == std::string::npos) break;  // unterminated: keep the rest
    out.append(text, pos, lt - pos);
    pos = end + 4;
    lt = end;
  }
  out.append(text, pos, std::string::npos);
  text = std::move(out);
}

std::string ShortenText(const std::string& text, std::size_t limit) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a UTF-8 sequence
    if (chars == limit) return text.substr(0, i) + " ...";
    ++chars;
  }
  return text;
}

std::string TextOfEscapedHtml(std::string_view content) {
  const std::string html = UnwrapCdata(content, [](std::string_view escaped) {
    std::string s(escaped);
    StripEncodedTags(s);
    return DecodeXmlReferences(s);
  });
  return TextOfHtml(html);
}

std::string CleanRSSText(std::string_view text, std::size_t limit) {
  return ShortenText(ReplaceAll(TextOfEscapedHtml(text), "&", "&&"), limit);
}

bool GetRSSTitle(std::string_view text, std::size_t start, std::string& title) {
  std::string raw;
  if (!FindFeedElement(text, start, "<TITLE>", "</TITLE>", raw)) return false;
  title = CleanRSSText(raw, kRSSTitleLimit);
  if (PrefsDebugLog) BugLog("Found <TITLE> = " + title);
  return true;
}

bool GetRSSDescription(std::string_view text, std::size_t start, std::string& description) {
  std::string raw;
  if (!FindFeedElement(text, start, "<DESCRIPTION>", "</DESCRIPTION>", raw)) return false;
  description = CleanRSSText(raw, kRSSDescriptionLimit);
  if (PrefsDebugLog) BugLog("Found <DESCR> = " + description);
  return true;
}

void ScanHTML(std::string_view Text, const std::string& BaseURL, bool ExcludeGIF, const StatusText& lblStatus,
              StringList& lstPage, StringList& lstLinks) {
  if (lblStatus) lblStatus("Scanning URL for images ... ");
  const std::string base = DocumentBase(Text, BaseURL);
  ListWithIndex page(lstPage);
  ListWithIndex links(lstLinks);

  bool linkSeen = false, imgSeen = false, srcSeen = false, quoteOpen = false, feedOpen = false;
  std::size_t start = 0;  // first character of the address being collected

  auto collected = [&](std::size_t end) { return start <= end ? Text.substr(start, end - start) : std::string_view(); };

  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '"' && quoteOpen) {
      // Attribute values escape "&" and other characters as references.
      const std::string address = ResolveReference(base, AddressAsFound(DecodeHtmlAttributeReferences(collected(i))));
      if (HasImageExtension(address, ExcludeGIF)) {
        const std::string line = "IMAGE>" + address;
        if (imgSeen && !page.Holds(line)) page.Add(line);
        if (linkSeen && !links.Holds(line)) links.Add(line);
      }
      linkSeen = imgSeen = srcSeen = quoteOpen = false;
      start = 0;
    }
    if (c == '<' && feedOpen) {
      // A feed is XML: its addresses are read against the feed's own address.
      const std::string address = ResolveReference(BaseURL, AddressAsFound(DecodeXmlReferences(collected(i))));
      const std::string line = "IMAGE>" + address;
      if (HasImageExtension(address, ExcludeGIF) && !page.Holds(line)) {
        page.Add(line);
        // Title and description follow only a line of their own image.
        std::string info;
        if (GetRSSTitle(Text, i, info)) page.AddExtra("TITLE>" + info);
        if (GetRSSDescription(Text, i, info)) page.AddExtra("DESCR>" + info);
      }
      quoteOpen = feedOpen = false;
      start = 0;
    }
    if (MatchAt(Text, i, "HREF")) linkSeen = true;
    if (MatchAt(Text, i, "<IMG")) imgSeen = true;
    if (imgSeen && MatchAt(Text, i, "SRC=")) srcSeen = true;
    if (MatchAt(Text, i, "<URL>")) {
      feedOpen = true;
      start = i + 5;
    }
    if (c == '"' && (srcSeen || linkSeen)) {
      quoteOpen = true;
      start = i + 1;
    }
  }

  if (lblStatus)
    lblStatus("Images found on page: " + std::to_string(page.ImageCount()) + "\r" +
              "Direct Links to images: " + std::to_string(links.ImageCount()));
}

}  // namespace glim
