#include "scanning/WebImageScanning.h"

#include <unordered_set>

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

// Keeps at most `limit` characters (UTF-8 sequences count as one).
std::string CutToCharacters(const std::string& text, std::size_t limit, bool& cut) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    if (chars == limit) {
      cut = true;
      return text.substr(0, i);
    }
    ++chars;
  }
  cut = false;
  return text;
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
  void AddExtra(std::string line) { list_.AddItem(std::move(line)); }
  std::size_t Count() const { return list_.ListCount(); }

 private:
  StringList& list_;
  std::unordered_set<std::string> seen_;
};

}  // namespace

bool IsInList(std::string_view item, const StringList& list) {
  for (const auto& entry : list)
    if (entry.text == item) return true;
  return false;
}

std::string GetURLRoot(std::string_view url) {
  int slashes = 0;
  for (std::size_t i = 0; i < url.size(); ++i)
    if (url[i] == '/' && ++slashes == 3) return std::string(url.substr(0, i));
  return std::string(url);
}

bool HasImageExtension(std::string_view address, bool ExcludeGIF) {
  const std::string ext = ToUpperAscii(address.size() > 3 ? address.substr(address.size() - 3) : address);
  if (ext == "JPG" || ext == "BMP" || ext == "TIF") return true;
  if (ext == "GIF" || ext == "PNG") return !ExcludeGIF;
  return false;
}

bool IsListableAddress(std::string_view address) {
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

void StripEncodedTags(std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t lt = FindNoCase(text, "&LT;", pos);
    if (lt == std::string::npos) break;
    const std::size_t gt = FindNoCase(text, "&GT;", lt + 4);
    if (gt == std::string::npos) break;  // unterminated: keep the rest
    out.append(text, pos, lt - pos);
    pos = gt + 4;
  }
  out.append(text, pos, std::string::npos);
  text = std::move(out);
}

std::string CleanRSSText(std::string_view text, std::size_t limit) {
  std::string s(text);
  if (!s.empty()) StripEncodedTags(s);
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  s = ReplaceAll(s, "&amp;quot;", "\"");
  s = ReplaceAll(s, "&amp;amp;", "&&");
  s = ReplaceAll(s, "&amp;", "&&");
  bool cut = false;
  std::string kept = CutToCharacters(s, limit, cut);
  if (cut) kept += " ...";
  return kept;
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

void ScanHTML(std::string_view Text, std::string BaseURL, bool ExcludeGIF, const StatusText& lblStatus,
              StringList& lstPage, StringList& lstLinks) {
  if (lblStatus) lblStatus("Scanning URL for images ... ");
  const std::string root = GetURLRoot(BaseURL);
  ListWithIndex page(lstPage);
  ListWithIndex links(lstLinks);

  bool linkSeen = false, imgSeen = false, srcSeen = false, quoteOpen = false, feedOpen = false;
  std::size_t start = 0;  // first character of the address being collected

  auto collected = [&](std::size_t end) {
    return start <= end ? std::string(Text.substr(start, end - start)) : std::string();
  };

  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '"' && quoteOpen) {
      std::string address = collected(i);
      const bool absolute = MatchAt(address, 0, "HTTP") || MatchAt(address, 0, "FTP");
      if (!absolute) {
        // The page address always counts as a folder.
        if (BaseURL.empty() || BaseURL.back() != '/') BaseURL += '/';
        address = (!address.empty() && address[0] == '/') ? root + address : BaseURL + address;
      }
      if (HasImageExtension(address, ExcludeGIF) && IsListableAddress(address)) {
        const std::string line = "IMAGE>" + address;
        if (imgSeen && !page.Holds(line)) page.Add(line);
        if (linkSeen && !links.Holds(line)) links.Add(line);
      }
      linkSeen = imgSeen = srcSeen = quoteOpen = false;
      start = 0;
    }
    if (c == '<' && feedOpen) {
      const std::string address = collected(i);
      const std::string line = "IMAGE>" + address;
      if (HasImageExtension(address, ExcludeGIF) && IsListableAddress(address) && !page.Holds(line)) {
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
    lblStatus("Images found on page: " + std::to_string(page.Count()) + "\r" +
              "Direct Links to images: " + std::to_string(links.Count()));
}

}  // namespace glim
