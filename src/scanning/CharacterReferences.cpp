#include "scanning/CharacterReferences.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace glim {

namespace {

using NameTable = std::unordered_map<std::string_view, char32_t>;

const NameTable& XmlNames() {
  static const NameTable names{{"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}};
  return names;
}

const NameTable& HtmlNames() {
  // The Latin-1 names in the order of their characters, from U+00A0 on.
  static constexpr std::array<std::string_view, 96> kLatin1{
      "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
      "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
      "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
      "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
      "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
      "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
      "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
      "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
      "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
  static const NameTable names = [] {
    NameTable all = XmlNames();
    for (std::size_t i = 0; i < kLatin1.size(); ++i) all.emplace(kLatin1[i], static_cast<char32_t>(0xA0 + i));
    return all;
  }();
  return names;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A numeric reference at `at` (which holds "&#"): its code point and its
// length up to and including ";". False when it is not a valid one.
bool ReadNumeric(std::string_view text, std::size_t at, char32_t& codePoint, std::size_t& length) {
  std::size_t i = at + 2;
  const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
  if (hex) ++i;
  const std::size_t digitsStart = i;
  std::uint32_t value = 0;
  bool tooLarge = false;
  for (; i < text.size(); ++i) {
    const int digit = hex ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) break;
    if (!tooLarge) value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    if (value > 0x10FFFF) tooLarge = true;
  }
  if (i == digitsStart || i >= text.size() || text[i] != ';') return false;
  if (tooLarge || value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return false;
  codePoint = value;
  length = i + 1 - at;
  return true;
}

// A named reference at `at` (which holds "&") known to `names`.
bool ReadNamed(std::string_view text, std::size_t at, const NameTable& names, char32_t& codePoint,
               std::size_t& length) {
  constexpr std::size_t kLongestName = 32;
  std::size_t i = at + 1;
  while (i < text.size() && i - at <= kLongestName && IsAlnum(text[i])) ++i;
  if (i == at + 1 || i >= text.size() || text[i] != ';') return false;
  const auto found = names.find(text.substr(at + 1, i - at - 1));
  if (found == names.end()) return false;
  codePoint = found->second;
  length = i + 1 - at;
  return true;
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

std::string Decode(std::string_view text, const NameTable& names) {
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
    char32_t codePoint = 0;
    std::size_t length = 0;
    const bool numeric = at + 1 < text.size() && text[at + 1] == '#';
    if (!(numeric ? ReadNumeric(text, at, codePoint, length) : ReadNamed(text, at, names, codePoint, length))) continue;
    out.append(text, copied, at - copied);
    AppendUtf8(out, codePoint);
    copied = at + length;
    at = copied - 1;
  }
  out.append(text, copied, std::string_view::npos);
  return out;
}

}  // namespace

std::string DecodeXmlReferences(std::string_view text) { return Decode(text, XmlNames()); }

std::string DecodeHtmlReferences(std::string_view text) { return Decode(text, HtmlNames()); }

}  // namespace glim
