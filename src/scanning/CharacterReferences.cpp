#include "scanning/CharacterReferences.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "services/Conventions.h"

namespace glim {

namespace {

struct NamedText {
  std::string_view name;  // as written after "&", with its ";" where it has one
  std::string_view text;  // UTF-8
};

constexpr NamedText kXmlNames[] = {{"amp;", "&"}, {"apos;", "'"}, {"gt;", ">"}, {"lt;", "<"}, {"quot;", "\""}};

constexpr NamedText kHtmlNames[] = {
#include "scanning/HtmlNames.inc"
};
// Both tables are searched by halves.
static_assert(std::ranges::is_sorted(kXmlNames, {}, &NamedText::name));
static_assert(std::ranges::is_sorted(kHtmlNames, {}, &NamedText::name));

// The longest names: 31 letters and digits before the ";", and 6 for the
// older names that browsers also take without one.
constexpr std::size_t kLongestName = 31;
constexpr std::size_t kLongestNameWithoutSemicolon = 6;

// How the text around a reference is read.
enum class Reading {
  Xml,            // XML's five names, each with its ";"
  HtmlText,       // every name of HTML, the older ones also without ";"
  HtmlAttribute,  // the same, but for an older name followed by "=", a letter or a digit
};

template <std::size_t N>
const NamedText* Find(const NamedText (&table)[N], std::string_view name) {
  const auto* found = std::lower_bound(std::begin(table), std::end(table), name,
                                       [](const NamedText& entry, std::string_view n) { return entry.name < n; });
  return found != std::end(table) && found->name == name ? found : nullptr;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What a numeric reference to 128-159 stands for: HTML's table, which feed
// readers apply to feeds as well.
constexpr char32_t kHtmlC1References[] = {
#include "scanning/HtmlC1References.inc"
};
static_assert(std::size(kHtmlC1References) == 0xA0 - 0x80);

constexpr char32_t kReplacementCharacter = 0xFFFD;

// A numeric reference at `at` (which holds "&#"): its code point and its
// length up to and including ";". False when it is not a valid one. XML
// has no reference to zero, a surrogate or a number above U+10FFFF, and
// such a reference stays as written; HTML reads it as U+FFFD, as browsers
// do. Both read 128-159 as pages and feeds written on Windows mean them,
// as browsers read HTML and feed readers read feeds: no text from the web
// means a control character there.
bool ReadNumeric(std::string_view text, std::size_t at, Reading reading, char32_t& codePoint, std::size_t& length) {
  std::size_t i = at + 2;
  const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
  if (hex) ++i;
  const std::size_t digitsStart = i;
  std::uint32_t value = 0;
  bool tooLarge = false;
  for (; i < text.size(); ++i) {
    const int digit = hex ? HexDigitValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) break;
    if (!tooLarge) value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    if (value > 0x10FFFF) tooLarge = true;
  }
  if (i == digitsStart || i >= text.size() || text[i] != ';') return false;
  if (tooLarge || value == 0 || (value >= 0xD800 && value <= 0xDFFF)) {
    if (reading == Reading::Xml) return false;
    codePoint = kReplacementCharacter;
  } else if (value >= 0x80 && value < 0xA0) {
    codePoint = kHtmlC1References[value - 0x80];
  } else {
    codePoint = value;
  }
  length = i + 1 - at;
  return true;
}

// A named reference at `at` (which holds "&"): the text it stands for and
// its length. As a browser reads one: a name followed by ";" is looked up
// with it; otherwise the longest older name the letters begin with counts
// ("&copy 2020", "&notit;" is "¬it;"), except in an attribute value where
// "=", a letter or a digit follows it (a query's "&copy=1" stays).
bool ReadNamed(std::string_view text, std::size_t at, Reading reading, std::string_view& replacement,
               std::size_t& length) {
  const std::size_t first = at + 1;
  std::size_t end = first;
  while (end < text.size() && end - first <= kLongestName && IsAlnum(text[end])) ++end;
  if (end == first) return false;
  if (end < text.size() && text[end] == ';') {
    const std::string_view name = text.substr(first, end + 1 - first);
    const NamedText* found = reading == Reading::Xml ? Find(kXmlNames, name) : Find(kHtmlNames, name);
    if (found) {
      replacement = found->text;
      length = end + 1 - at;
      return true;
    }
  }
  if (reading == Reading::Xml) return false;
  for (std::size_t n = std::min(end - first, kLongestNameWithoutSemicolon); n > 1; --n) {
    const NamedText* found = Find(kHtmlNames, text.substr(first, n));
    if (!found) continue;
    const std::size_t after = first + n;
    if (reading == Reading::HtmlAttribute && after < text.size() && (text[after] == '=' || IsAlnum(text[after])))
      return false;
    replacement = found->text;
    length = after - at;
    return true;
  }
  return false;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  const auto c = static_cast<std::uint32_t>(codePoint);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Decode(std::string_view text, Reading reading) {
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
    std::size_t length = 0;
    if (at + 1 < text.size() && text[at + 1] == '#') {
      char32_t codePoint = 0;
      if (!ReadNumeric(text, at, reading, codePoint, length)) continue;
      out.append(text, copied, at - copied);
      AppendUtf8(out, codePoint);
    } else {
      std::string_view replacement;
      if (!ReadNamed(text, at, reading, replacement, length)) continue;
      out.append(text, copied, at - copied);
      out.append(replacement);
    }
    copied = at + length;
    at = copied - 1;
  }
  out.append(text, copied, std::string_view::npos);
  return out;
}

}  // namespace

std::string DecodeXmlReferences(std::string_view text) { return Decode(text, Reading::Xml); }

std::string DecodeHtmlReferences(std::string_view text) { return Decode(text, Reading::HtmlText); }

std::string DecodeHtmlAttributeReferences(std::string_view value) { return Decode(value, Reading::HtmlAttribute); }

}  // namespace glim
