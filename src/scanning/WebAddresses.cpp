#include "scanning/WebAddresses.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "services/Conventions.h"

namespace glim {

namespace {

// The five parts of an address (RFC 3986, appendix B). Parts that are absent
// differ from parts that are present and empty ("http://a/b?" has a query).
struct Parts {
  std::optional<std::string_view> scheme, authority, query, fragment;
  std::string_view path;
};

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A scheme is a letter followed by letters, digits, "+", "-" and "."; a
// first segment with a ":" after anything else is a path ("my pic:1.jpg").
bool IsScheme(std::string_view s) {
  if (s.empty() || !IsAlpha(s[0])) return false;
  for (char c : s)
    if (!IsAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  return true;
}

Parts Split(std::string_view s) {
  Parts p;
  if (const std::size_t hash = s.find('#'); hash != std::string_view::npos) {
    p.fragment = s.substr(hash + 1);
    s = s.substr(0, hash);
  }
  if (const std::size_t question = s.find('?'); question != std::string_view::npos) {
    p.query = s.substr(question + 1);
    s = s.substr(0, question);
  }
  if (const std::size_t colon = s.find(':'); colon != std::string_view::npos) {
    const std::string_view before = s.substr(0, colon);
    if (before.find('/') == std::string_view::npos && IsScheme(before)) {
      p.scheme = before;
      s = s.substr(colon + 1);
    }
  }
  if (s.substr(0, 2) == "//") {
    const std::size_t end = s.find('/', 2);
    p.authority = s.substr(2, end == std::string_view::npos ? std::string_view::npos : end - 2);
    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
  }
  p.path = s;
  return p;
}

// Drops the last segment of `out` and the "/" before it.
void DropLastSegment(std::string& out) {
  const std::size_t slash = out.rfind('/');
  out.erase(slash == std::string::npos ? 0 : slash);
}

// "." and ".." segments taken out of a path (RFC 3986, 5.2.4).
std::string RemoveDotSegments(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  while (!in.empty()) {
    if (in.substr(0, 3) == "../") {
      in.remove_prefix(3);
    } else if (in.substr(0, 2) == "./") {
      in.remove_prefix(2);
    } else if (in.substr(0, 3) == "/./") {
      in.remove_prefix(2);  // leaves the "/" that follows
    } else if (in == "/.") {
      in = "/";
    } else if (in.substr(0, 4) == "/../") {
      in.remove_prefix(3);
      DropLastSegment(out);
    } else if (in == "/..") {
      in = "/";
      DropLastSegment(out);
    } else if (in == "." || in == "..") {
      in = {};
    } else {
      const std::size_t end = in.find('/', 1);
      const std::size_t length = end == std::string_view::npos ? in.size() : end;
      out.append(in.substr(0, length));
      in.remove_prefix(length);
    }
  }
  return out;
}

// The folder of the base path followed by the reference's path (5.2.3).
std::string Merge(const Parts& base, std::string_view path) {
  if (base.authority && base.path.empty()) return "/" + std::string(path);
  const std::size_t slash = base.path.rfind('/');
  if (slash == std::string_view::npos) return std::string(path);
  return std::string(base.path.substr(0, slash + 1)) + std::string(path);
}

}  // namespace

std::string ResolveReference(std::string_view baseAddress, std::string_view reference) {
  const Parts r = Split(reference);
  const Parts base = Split(baseAddress);
  std::optional<std::string_view> scheme = base.scheme, authority, query;
  std::string path;
  if (r.scheme) {
    scheme = r.scheme;
    authority = r.authority;
    path = RemoveDotSegments(r.path);
    query = r.query;
  } else if (r.authority) {
    authority = r.authority;
    path = RemoveDotSegments(r.path);
    query = r.query;
  } else {
    authority = base.authority;
    if (r.path.empty()) {
      path = std::string(base.path);
      query = r.query ? r.query : base.query;
    } else {
      path = RemoveDotSegments(r.path.front() == '/' ? std::string(r.path) : Merge(base, r.path));
      query = r.query;
    }
  }

  std::string out;
  out.reserve(baseAddress.size() + reference.size());
  if (scheme) out.append(*scheme).append(":");
  if (authority) out.append("//").append(*authority);
  out += path;
  if (query) out.append("?").append(*query);
  if (r.fragment) out.append("#").append(*r.fragment);
  return out;
}

namespace {

// The byte of the escape "%XY" at `at`; -1 when none is there.
int EscapedByte(std::string_view s, std::size_t at) {
  if (at + 2 >= s.size() || s[at] != '%') return -1;
  const int high = HexDigitValue(s[at + 1]), low = HexDigitValue(s[at + 2]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The length of the valid UTF-8 sequence that begins at bytes[k] and its
// code point (the well-formed sequences of Unicode's table 3-7: no overlong
// form, no surrogate, nothing above U+10FFFF); 0 when none begins there.
std::size_t Utf8Sequence(const std::vector<std::uint8_t>& bytes, std::size_t k, char32_t& codePoint) {
  const std::uint8_t b = bytes[k];
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (b < 0x80) {
    codePoint = b;
    return 1;
  } else if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    codePoint = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    codePoint = b & 0x0F;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    codePoint = b & 0x07;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (k + length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const std::uint8_t next = bytes[k + i];
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  return length;
}

// The characters that cannot be seen or that change the lines or the
// direction of the text around them (format characters, line and paragraph
// separators), as ranges.
struct CodePointRange {
  char32_t first, last;
};
constexpr CodePointRange kInvisibleCharacters[] = {
#include "scanning/InvisibleCharacters.inc"
};
static_assert(std::ranges::is_sorted(kInvisibleCharacters, {}, &CodePointRange::first));

bool IsInvisible(char32_t c) {
  const auto* after = std::upper_bound(std::begin(kInvisibleCharacters), std::end(kInvisibleCharacters), c,
                                       [](char32_t code, const CodePointRange& r) { return code < r.first; });
  return after != std::begin(kInvisibleCharacters) && c <= (after - 1)->last;
}

// Characters a shown address keeps escaped, as browsers' address bars keep
// them: "/", the controls of C0 and C1 (and DEL), and the invisible ones, so
// that a name neither breaks its line nor reads as another
// ("abc%E2%80%AEgpj.exe.jpg", turned around by a direction control).
bool StaysEscaped(char32_t c) { return c == '/' || c < 0x20 || (c >= 0x7F && c <= 0x9F) || IsInvisible(c); }

}  // namespace

std::string AddressAsShown(std::string_view address) {
  std::string out;
  out.reserve(address.size());
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < address.size();) {
    if (EscapedByte(address, i) < 0) {
      out += address[i++];
      continue;
    }
    // A run of escapes: a character of UTF-8 is written as several.
    bytes.clear();
    const std::size_t start = i;
    for (int b; (b = EscapedByte(address, i)) >= 0; i += 3) bytes.push_back(static_cast<std::uint8_t>(b));
    for (std::size_t k = 0; k < bytes.size();) {
      char32_t c = 0;
      const std::size_t length = Utf8Sequence(bytes, k, c);
      if (length == 0 || StaysEscaped(c)) {
        out.append(address.substr(start + 3 * k, 3));
        ++k;
        continue;
      }
      out.append(reinterpret_cast<const char*>(bytes.data() + k), length);
      k += length;
    }
  }
  return out;
}

}  // namespace glim
