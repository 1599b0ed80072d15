#include "services/Conventions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <utility>

namespace glim {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Length of the number at the start of `s` (after `start`), 0 when there is
// none. Parses sign, digits, "." and digits, and an exponent with digits.
std::size_t NumberLength(std::string_view s, std::size_t start) {
  std::size_t i = start;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  return i - start;
}

double ParseNumber(std::string_view s) {
  // strtod follows the C locale's decimal point; the program never changes
  // LC_NUMERIC away from "C", but parse by hand to be independent of it.
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string digits;
  int exponent10 = 0;
  while (i < s.size() && IsDigit(s[i])) digits += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      digits += s[i++];
      --exponent10;
    }
  }
  long exp = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool eneg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
    while (i < s.size() && IsDigit(s[i])) {
      if (exp < 100000) exp = exp * 10 + (s[i] - '0');
      ++i;
    }
    if (eneg) exp = -exp;
  }
  // Build a C-locale text and let the library round it correctly.
  std::string c = digits.empty() ? "0" : digits;
  c += "e" + std::to_string(static_cast<long>(exponent10) + exp);
  char* end = nullptr;
  double v = std::strtod(c.c_str(), &end);
  return negative ? -v : v;
}

template <typename Int>
std::optional<Int> ToIntChecked(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double r = RoundHalfEven(value);
  if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
      r > static_cast<double>(std::numeric_limits<Int>::max()))
    return std::nullopt;
  return static_cast<Int>(r);
}

std::string FormatSignificant(double value, int digits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, value);
  std::string s = buf;
  // %g never uses a locale other than "C" here, but guard against a comma.
  std::replace(s.begin(), s.end(), ',', '.');
  if (s == "-0") s = "0";
  return s;
}

bool WildcardMatch(std::string_view name, std::string_view pattern) {
  // Iterative matcher with backtracking over the last "*".
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
      ++n, ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

double Val(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const std::size_t len = NumberLength(text, i);
  if (len == 0) return 0.0;
  return ParseNumber(text.substr(i, len));
}

bool IsNumeric(std::string_view text) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  return NumberLength(t, 0) == t.size();
}

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  return std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
}

std::optional<std::int16_t> ToInt16(double value) { return ToIntChecked<std::int16_t>(value); }
std::optional<std::int32_t> ToInt32(double value) { return ToIntChecked<std::int32_t>(value); }

std::string FormatSingle(float value) { return FormatSignificant(static_cast<double>(value), 7); }
std::string FormatDouble(double value) { return FormatSignificant(value, 15); }

std::string FormatThousands(std::int64_t value) {
  const bool negative = value < 0;
  std::string digits = std::to_string(value);
  if (negative) digits.erase(0, 1);
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out += digits[static_cast<std::size_t>(i)];
    const int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return negative ? "-" + out : out;
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

std::optional<bool> ParseBool(std::string_view text) {
  const std::string t = Trim(text);
  if (EqualsNoCase(t, "true")) return true;
  if (EqualsNoCase(t, "false")) return false;
  if (IsNumeric(t)) return Val(t) != 0.0;
  return std::nullopt;
}

std::string_view TrimView(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string ToLowerAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = LowerAscii(c);
  return s;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string ToUpperAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = UpperAscii(c);
  return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t FindNoCase(std::string_view text, std::string_view pattern, std::size_t from) {
  if (from > text.size() || pattern.size() > text.size() - from) return std::string_view::npos;
  const std::size_t last = text.size() - pattern.size();
  for (std::size_t i = from; i <= last; ++i)
    if (EqualsNoCase(text.substr(i, pattern.size()), pattern)) return i;
  return std::string_view::npos;
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> out;
  if (separator.empty()) {
    out.emplace_back(text);
    return out;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t pos = text.find(separator, start);
    if (pos == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, pos - start));
    start = pos + separator.size();
  }
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t pos = text.find(from, start);
    if (pos == std::string_view::npos) break;
    out.append(text.substr(start, pos - start));
    out.append(to);
    start = pos + from.size();
  }
  out.append(text.substr(start));
  return out;
}

bool MatchesPatternList(std::string_view name, std::string_view patterns) {
  // Called for every name of every listed folder: walk the patterns in place.
  while (!patterns.empty()) {
    const std::size_t semi = patterns.find(';');
    std::string_view p = patterns.substr(0, semi);
    patterns = semi == std::string_view::npos ? std::string_view() : patterns.substr(semi + 1);
    while (!p.empty() && IsBlank(p.front())) p.remove_prefix(1);
    while (!p.empty() && IsBlank(p.back())) p.remove_suffix(1);
    if (!p.empty() && WildcardMatch(name, p)) return true;
  }
  return false;
}

bool NameLess(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char ca = LowerAscii(a[i]), cb = LowerAscii(b[i]);
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::string FormatDate(Date date) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return buf;
}

std::optional<Date> ParseDate(std::string_view text) {
  const std::string t = Trim(text);
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (!IsDigit(t[i])) return std::nullopt;
  const int y = std::stoi(t.substr(0, 4));
  const unsigned m = static_cast<unsigned>(std::stoi(t.substr(5, 2)));
  const unsigned d = static_cast<unsigned>(std::stoi(t.substr(8, 2)));
  const Date date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
  if (!date.ok()) return std::nullopt;
  return date;
}

Date LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return Date{std::chrono::year{tm.tm_year + 1900}, std::chrono::month{static_cast<unsigned>(tm.tm_mon + 1)},
              std::chrono::day{static_cast<unsigned>(tm.tm_mday)}};
}

namespace {

// Calls f(line) for every line of the text: lines end at CR LF, LF or CR,
// and a final line end adds no empty line. The next CR and the next LF are
// found with memchr and kept until passed, so that long files of any line
// end split in one pass.
template <typename F>
void ForEachLine(std::string_view text, F f) {
  const char* cur = text.data();
  const char* const end = cur + text.size();
  const char* cr = nullptr;  // the next CR at or after cur, or end
  const char* lf = nullptr;
  auto next = [end](const char* from, char c) {
    const void* hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return hit ? static_cast<const char*>(hit) : end;
  };
  while (cur < end) {
    if (!cr || cr < cur) cr = next(cur, '\r');
    if (!lf || lf < cur) lf = next(cur, '\n');
    const char* stop = std::min(cr, lf);
    f(std::string_view(cur, static_cast<std::size_t>(stop - cur)));
    if (stop == end) break;
    cur = stop + 1;
    if (*stop == '\r' && cur < end && *cur == '\n') ++cur;
  }
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::vector<std::string_view> SplitLineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(text.size() / 32);
  ForEachLine(text, [&lines](std::string_view line) { lines.push_back(line); });
  return lines;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::string data;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) data.resize(static_cast<std::size_t>(st.st_size));
  // Read to the end whatever the size said: the file may have grown. The end
  // is looked for in a small buffer of its own, so that a file of the size
  // said is neither moved nor given room it does not need.
  std::size_t size = 0;
  bool ok = true;
  char probe[4096];
  for (;;) {
    const bool full = size == data.size();
    const ssize_t n = full ? ::read(fd, probe, sizeof probe) : ::read(fd, data.data() + size, data.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;  // a folder, say
      break;
    }
    if (n == 0) break;
    if (full) {
      data.resize(std::max<std::size_t>(2 * data.size(), 1 << 16));
      std::memcpy(data.data() + size, probe, static_cast<std::size_t>(n));
    }
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  data.resize(size);
  return data;
}

std::size_t CountTextLines(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  // Every CR and every LF ends a line, but the LF of a CR LF.
  std::size_t ends = 0;
  char last = '\n';  // nothing read yet: no line is open
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const char* const begin = buffer;
    const char* const end = buffer + n;
    ends += static_cast<std::size_t>(std::count(begin, end, '\n') + std::count(begin, end, '\r'));
    if (last == '\r' && buffer[0] == '\n') --ends;
    for (const char* cr = begin; (cr = static_cast<const char*>(std::memchr(cr, '\r', end - cr))) != nullptr;)
      if (++cr < end && *cr == '\n') --ends;
    last = end[-1];
  }
  ::close(fd);
  // A last line without a line end.
  return last != '\n' && last != '\r' ? ends + 1 : ends;
}

TextLineReader::TextLineReader(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  failed_ = atEnd_ = fd_ < 0;
}

TextLineReader::~TextLineReader() {
  if (fd_ >= 0) ::close(fd_);
}

void TextLineReader::Fill() {
  held_.erase(0, at_);
  at_ = 0;
  // A long line doubles what is held, so that it is searched a few times
  // over, not once per read.
  const std::size_t size = held_.size();
  held_.resize(size + std::max<std::size_t>(1 << 16, size));
  ssize_t n;
  do {
    n = ::read(fd_, held_.data() + size, held_.size() - size);
  } while (n < 0 && errno == EINTR);
  held_.resize(size + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
  if (n <= 0) {
    atEnd_ = true;
    failed_ = n < 0;
  }
}

std::optional<std::string_view> TextLineReader::Next() {
  for (;;) {
    const std::string_view rest = std::string_view(held_).substr(at_);
    const auto end = std::find_if(rest.begin(), rest.end(), [](char c) { return c == '\r' || c == '\n'; });
    const std::size_t stop = end == rest.end() ? std::string_view::npos : static_cast<std::size_t>(end - rest.begin());
    // A CR at the end of what is held may be the first half of a CR LF.
    if (stop != std::string_view::npos && (rest[stop] == '\n' || stop + 1 < rest.size() || atEnd_)) {
      at_ += stop + 1;
      if (rest[stop] == '\r' && stop + 1 < rest.size() && rest[stop + 1] == '\n') ++at_;
      return rest.substr(0, stop);
    }
    if (atEnd_) {
      if (failed_ || rest.empty()) return std::nullopt;
      at_ = held_.size();
      return rest;  // the last line, without a line end
    }
    Fill();
  }
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
  const auto data = ReadWholeFile(path);
  if (!data) return std::nullopt;
  return SplitLines(*data);
}

namespace {

namespace fs = std::filesystem;

// Temporary files being staged now: a second staging beside them must not
// take them for leftovers.
std::mutex g_stagingMutex;
std::set<std::string> g_stagingNow;

void NoteStaging(const std::string& temp, bool staging) {
  std::lock_guard lock(g_stagingMutex);
  if (staging)
    g_stagingNow.insert(temp);
  else
    g_stagingNow.erase(temp);
}

// The temporary name of a staging for `target`: "." + its name + "." and six
// letters or digits, as mkstemp fills them in.
std::string TempPattern(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  return (folder / ("." + target.filename().string() + ".XXXXXX")).string();
}

bool IsOurLeftover(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c); });
}

// Removes what interrupted writes of `target` left in its folder.
void RemoveLeftovers(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = "." + target.filename().string() + ".";
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsOurLeftover(name, prefix)) continue;
    {
      std::lock_guard lock(g_stagingMutex);
      if (g_stagingNow.count(it->path().string())) continue;
    }
    std::error_code typeEc;
    if (!it->is_symlink(typeEc) && it->is_regular_file(typeEc)) ::unlink(it->path().c_str());
  }
}

// The file a path names in the end: a symbolic link is followed to its
// target (which need not exist yet).
fs::path FinalTarget(const fs::path& path) {
  fs::path p = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(p, ec)) return p;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) return p;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p;
}

// False (errno set) when the existing file must not be replaced: not a
// plain file, or one we may not write. The superuser may write anything,
// but a file without any write permission is read-only for it too.
bool MayReplace(const std::string& target, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  if (::access(target.c_str(), W_OK) != 0) return false;
  if ((st.st_mode & 0222) == 0) {
    errno = EACCES;
    return false;
  }
  return true;
}

// Gives the staged file the owner and group of the file it replaces, where
// we may: a rewrite by the superuser must not take a user's file from them,
// and a group member's rewrite of a shared file must keep it in its group.
// A refusal (anyone but the superuser, or a file system that maps the
// superuser to nobody) costs the owner only, never the save; the group is
// still kept when we belong to it.
void KeepOwner(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid) return;
  if (::fchown(fd, old.st_uid, old.st_gid) == 0) return;
  (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

bool WriteAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    if (w == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

StagedFile::~StagedFile() { Discard(); }

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)), temp_(std::exchange(other.temp_, std::string())) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this != &other) {
    Discard();
    target_ = std::move(other.target_);
    temp_ = std::exchange(other.temp_, std::string());
  }
  return *this;
}

bool StagedFile::Stage(const std::string& path, std::string_view contents) {
  Discard();
  const fs::path target = FinalTarget(path);
  target_ = target.string();
  struct stat st {};
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists && !MayReplace(target_, st)) return false;
  RemoveLeftovers(target);

  std::string tmpl = TempPattern(target);
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  const std::string temp(name.data());
  NoteStaging(temp, true);
  mode_t mode = st.st_mode & 07777;
  if (!exists) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // The mode is set after the owner: a change of owner may clear its set-id bits.
  if (exists) KeepOwner(fd, st);
  bool ok = WriteAll(fd, contents) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    NoteStaging(temp, false);
    errno = err;
    return false;
  }
  temp_ = temp;
  return true;
}

bool StagedFile::Commit() {
  if (temp_.empty()) {
    errno = EINVAL;
    return false;
  }
  const bool ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
  const int err = errno;
  if (!ok) ::unlink(temp_.c_str());
  NoteStaging(temp_, false);
  temp_.clear();
  errno = err;
  return ok;
}

void StagedFile::Discard() {
  if (temp_.empty()) return;
  const int err = errno;
  ::unlink(temp_.c_str());
  NoteStaging(temp_, false);
  temp_.clear();
  errno = err;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view contents) {
  StagedFile file;
  return file.Stage(path, contents) && file.Commit();
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string data;
  std::size_t total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  data.reserve(total);
  for (const auto& l : lines) {
    data += l;
    data += "\r\n";
  }
  return ReplaceFileAtomically(path, data);
}

bool AppendTextLine(const std::string& path, std::string_view line) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::string data(line);
  data += "\r\n";
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < data.size()) {
    const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0)
      ok = false;
    else
      done += static_cast<std::size_t>(w);
  }
  if (::close(fd) != 0) ok = false;
  return ok;
}

}  // namespace glim
