#include "composition/ExifReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/JpegHeader.h"
#include "services/Conventions.h"
#include "services/DebugLog.h"

namespace glim {

namespace {

constexpr std::uint64_t kTypeSize[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

struct TagName {
  std::int32_t number;
  const char* name;
};
constexpr TagName kTagNames[] = {
    {270, "ImageDescription"},
    {271, "Make"},
    {272, "Model"},
    {274, "Orientation"},
    {282, "XResolution"},
    {283, "YResolution"},
    {296, "ResolutionUnit"},
    {305, "Software"},
    {306, "DateTime"},
    {318, "WhitePoint"},
    {319, "PrimaryChromaticities"},
    {529, "YCbCrCoefficients"},
    {531, "YCbCrPositioning"},
    {532, "ReferenceBlackWhite"},
    {33432, "Copyright"},
    {34665, "ExifOffset"},
    {33434, "ExposureTime"},
    {33437, "FNumber"},
    {34850, "ExposureProgram"},
    {34855, "ISOSpeedRatings"},
    {36864, "ExifVersion"},
    {36867, "DateTimeOriginal"},
    {36868, "DateTimeDigitized"},
    {37121, "ComponentsConfiguration"},
    {37122, "CompressedBitsPerPixel"},
    {37377, "ShutterSpeedValue"},
    {37378, "ApertureValue"},
    {37379, "BrightnessValue"},
    {37380, "ExposureBiasValue"},
    {37381, "MaxApertureValue"},
    {37382, "SubjectDistance"},
    {37383, "MeteringMode"},
    {37384, "LightSource"},
    {37385, "Flash"},
    {37386, "FocalLength"},
    {37500, "MakerNote"},
    {37510, "UserComment"},
    {37520, "SubsecTime"},
    {37521, "SubsecTimeOriginal"},
    {37522, "SubsecTimeDigitized"},
    {40960, "FlashPixVersion"},
    {40961, "ColorSpace"},
    {40962, "ExifImageWidth"},
    {40963, "ExifImageHeight"},
    {40964, "RelatedSoundFile"},
    {40965, "ExifInteroperabilityOffset"},
    {41486, "FocalPlaneXResolution"},
    {41487, "FocalPlaneYResolution"},
    {41488, "FocalPlaneResolutionUnit"},
    {41493, "ExposureIndex"},
    {41495, "SensingMethod"},
    {41728, "FileSource"},
    {41729, "SceneType"},
    {41730, "CFAPattern"},
};

constexpr std::int32_t kTagExifOffset = 34665;
constexpr std::int32_t kTagInteroperability = 40965;
constexpr std::int32_t kTagDateTimeOriginal = 36867;

// A failed read; its text is the description for the debug log.
struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A finite number with `decimals` places ("0", "0.0", "0.000"), rounded half
// away from zero at the 15 significant digits a double shows.
std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) throw ReadError("Overflow");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", value);
  // buf: [-]d.dddddddddddddde[+-]x, 15 significant digits.
  const bool negative = buf[0] == '-';
  std::string digits;
  const char* p = buf + (negative ? 1 : 0);
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int exponent = std::atoi(p + 1);
  // Digits of the whole part and of `decimals` places, plus one to round by.
  const int wholeDigits = std::max(exponent + 1, 1);
  const std::size_t keep = static_cast<std::size_t>(wholeDigits + decimals);
  std::string number = exponent + 1 < 1 ? std::string(static_cast<std::size_t>(-exponent), '0') + digits : digits;
  number.resize(keep + 1, '0');
  const bool roundUp = number[keep] >= '5';
  number.resize(keep);
  if (roundUp) {
    std::size_t i = keep;
    for (; i > 0 && number[i - 1] == '9'; --i) number[i - 1] = '0';
    if (i == 0)
      number = "1" + number;
    else
      ++number[i - 1];
  }
  std::string whole = number.substr(0, number.size() - static_cast<std::size_t>(decimals));
  const std::size_t firstDigit = whole.find_first_not_of('0');
  whole = firstDigit == std::string::npos ? "0" : whole.substr(firstDigit);
  std::string out =
      decimals > 0 ? whole + "." + number.substr(number.size() - static_cast<std::size_t>(decimals)) : whole;
  if (negative && out.find_first_not_of("0.") != std::string::npos) out = "-" + out;
  return out;
}

std::string Decimal(double v) {
  if (!std::isfinite(v)) throw ReadError("Overflow");
  return FormatDouble(v);
}

// "0" .. "6" component names of ComponentsConfiguration.
const char* const kComponents[] = {"", "Y", "Cb", "Cr", "R", "G", "B"};

constexpr unsigned char kExifMarker[] = {'E', 'x', 'i', 'f', 0};

// Where the EXIF segment of a JPEG lies: the position of its "Exif" and the
// number of bytes its length field gives from there.
struct ExifSegment {
  std::uint64_t pos = 0;
  std::size_t size = 0;
};

// Bytes of a file read at a position past its first bytes.
struct ReadWindow {
  unsigned char bytes[clsEXIF::kBytesRead];
  std::uint64_t pos = 0;
  std::size_t size = 0;

  // The n bytes at `at`, when the window holds them.
  const unsigned char* Holds(std::uint64_t at, std::size_t n) const {
    return at >= pos && n <= size && at - pos <= size - n ? bytes + (at - pos) : nullptr;
  }
};

// Walks the markers of a JPEG from its SOI to its first scan and finds the
// APP1 segment that holds an EXIF block. Editors put blocks of their own
// before it (Photoshop's APP13, XMP in an APP1 of its own), so it may lie
// anywhere before the scan, and may leave stray bytes between segments,
// which are skipped as libjpeg skips them. Only the few header bytes of
// each segment are looked at, through `window`, read where they lie (it is
// left holding the bytes at the segment found); the segments themselves
// are skipped. Nothing when the file is no JPEG, or the walk meets the
// first scan, the end of the picture, a length below 2, or the end of the
// file.
template <typename Source>
std::optional<ExifSegment> FindExifSegment(const Source& source, const unsigned char* head, std::size_t headSize,
                                           ReadWindow& window) {
  // The n bytes at pos, or null when the file ends before them.
  auto at = [&](std::uint64_t pos, std::size_t n) -> const unsigned char* {
    if (pos + n <= headSize) return head + pos;
    if (const unsigned char* held = window.Holds(pos, n)) return held;
    window.pos = pos;
    window.size = source.ReadAt(pos, window.bytes, sizeof window.bytes);
    return window.Holds(pos, n);
  };
  const unsigned char* soi = at(0, 2);
  if (!soi || soi[0] != 0xFF || soi[1] != 0xD8) return std::nullopt;
  std::uint64_t pos = 2;
  const auto byteAt = [&](std::uint64_t p) { return at(p, 1); };
  for (;;) {
    const int code = NextJpegMarker(byteAt, pos);
    if (code < 0) return std::nullopt;
    const auto marker = static_cast<unsigned char>(code);
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;           // SOS, EOI
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a length
    const unsigned char* l = at(pos, 2);
    if (!l) return std::nullopt;
    const std::size_t length = static_cast<std::size_t>(l[0] << 8 | l[1]);
    if (length < 2) return std::nullopt;
    if (marker == 0xE1 && length - 2 >= sizeof kExifMarker) {
      const unsigned char* id = at(pos + 2, sizeof kExifMarker);
      if (id && std::memcmp(id, kExifMarker, sizeof kExifMarker) == 0) return ExifSegment{pos + 2, length - 2};
    }
    pos += length;
  }
}

}  // namespace

// Where a photo's bytes come from: its file, read with seeks, or bytes in
// memory. ReadAt gives the number of bytes read, fewer at the end.
class clsEXIF::Source {
 public:
  virtual ~Source() = default;
  virtual std::size_t ReadAt(std::uint64_t pos, unsigned char* out, std::size_t n) const = 0;
};

namespace {

class MemorySource final : public clsEXIF::Source {
 public:
  MemorySource(const unsigned char* data, std::size_t size) : data_(data), size_(data ? size : 0) {}
  std::size_t ReadAt(std::uint64_t pos, unsigned char* out, std::size_t n) const override {
    if (pos >= size_) return 0;
    n = std::min<std::size_t>(n, static_cast<std::size_t>(size_ - pos));
    std::memcpy(out, data_ + pos, n);
    return n;
  }

 private:
  const unsigned char* data_;
  std::size_t size_;
};

class FileSource final : public clsEXIF::Source {
 public:
  explicit FileSource(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~FileSource() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // A file that cannot be opened or read (a folder, say) reads as empty.
  std::size_t ReadAt(std::uint64_t pos, unsigned char* out, std::size_t n) const override {
    if (fd_ < 0 || pos > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return 0;
    std::size_t got = 0;
    while (got < n) {
      const ssize_t r = ::pread(fd_, out + got, n - got, static_cast<off_t>(pos + got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    return got;
  }

 private:
  int fd_;
};

}  // namespace

// Reads one block; every access is checked against its size.
class clsEXIF::Parser {
 public:
  Parser(const unsigned char* data, std::size_t size, const IniFile& ini, std::vector<TagRecord>& records)
      : data_(data), size_(size), ini_(ini), records_(records) {}

  void SetHeader(std::uint64_t h, bool intel) {
    h_ = h;
    intel_ = intel;
  }

  std::uint64_t Unsigned(std::uint64_t pos, unsigned n) const {
    Need(pos, n);
    std::uint64_t v = 0;
    for (unsigned k = 0; k < n; ++k) {
      const unsigned char b = data_[pos + (intel_ ? k : n - 1 - k)];
      v |= static_cast<std::uint64_t>(b) << (8 * k);
    }
    return v;
  }

  // Walks the directory at offset `o` from the header and returns the
  // number that the entry tagged `lookFor` holds (0 when it is not met).
  std::int32_t Walk(std::uint64_t o, std::int32_t lookFor) {
    const std::uint64_t pos = h_ + o;
    const std::uint64_t n = Unsigned(pos, 2);
    const std::size_t base = records_.size();
    // Entries past the end of the block are never read: the walk either
    // stops at the date entry before them, leaving the rest empty, or fails
    // on the first of them. Room is made for them only in the first case.
    const std::uint64_t present = (size_ - std::min<std::uint64_t>(size_, pos + 2)) / 12;
    records_.resize(base + std::min(n, present));
    std::int32_t found = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
      if (i == present) Need(pos + 2 + 12 * i, 12);  // fails
      const std::uint64_t e = pos + 2 + 12 * i;
      TagRecord& rec = records_[base + i];
      rec.Tag = static_cast<std::int32_t>(Unsigned(e, 2));
      rec.Name = GetTagName(rec.Tag);
      rec.Format = static_cast<std::int32_t>(Unsigned(e + 2, 2));
      const std::uint64_t count = Unsigned(e + 4, 4);
      if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) throw ReadError("Overflow");
      rec.Count = static_cast<std::int32_t>(count);
      const std::uint64_t field = Unsigned(e + 8, 4);
      rec.Value = static_cast<double>(field);
      Decode(rec, e + 8, field);
      if (rec.Tag == lookFor) {
        const auto v = ToInt32(Val(rec.Text));
        if (!v) throw ReadError("Overflow");
        found = *v;
      }
      if (rec.Tag == kTagDateTimeOriginal) {
        records_.resize(base + n);
        break;
      }
    }
    return found;
  }

 private:
  void Need(std::uint64_t pos, std::uint64_t n) const {
    if (pos > size_ || n > size_ - pos) throw ReadError("Read past the end of the EXIF block.");
  }

  // The bytes of an entry's value, as a range of the block.
  struct Bytes {
    std::uint64_t pos;
    std::uint64_t size;
  };

  std::uint64_t ValueAt(const Bytes& b, std::uint64_t index, unsigned n) const {
    if (index > b.size || n > b.size - index) throw ReadError("Read past the end of the EXIF block.");
    return Unsigned(b.pos + index, n);
  }
  std::int64_t SignedAt(const Bytes& b, std::uint64_t index, unsigned n) const {
    const std::uint64_t u = ValueAt(b, index, n);
    const std::uint64_t top = std::uint64_t{1} << (8 * n - 1);
    return u >= top ? static_cast<std::int64_t>(u) - static_cast<std::int64_t>(top) * 2 : static_cast<std::int64_t>(u);
  }
  std::string Chars(const Bytes& b) const {
    Need(b.pos, b.size);
    return std::string(reinterpret_cast<const char*>(data_ + b.pos), static_cast<std::size_t>(b.size));
  }

  void Decode(TagRecord& rec, std::uint64_t fieldPos, std::uint64_t field) {
    if (rec.Format < 0 || rec.Format > 12) throw ReadError("Unknown type number " + std::to_string(rec.Format) + ".");
    const std::uint64_t size = kTypeSize[rec.Format] * static_cast<std::uint64_t>(rec.Count);
    Bytes b{fieldPos, 4};
    if (size > 4) {
      b = {h_ + field, size};
      Need(b.pos, b.size);
    }
    const std::int32_t tag = rec.Tag;
    std::string text;
    switch (rec.Format) {
      case 2:
        text = Chars(b);
        break;
      case 5:
      case 10:
        text = Rational(rec, b, rec.Format == 10);
        break;
      case 6:
        text = std::to_string(SignedAt(b, 0, 1));
        break;
      case 8:
        text = std::to_string(SignedAt(b, 0, 2));
        break;
      case 9:
        text = std::to_string(SignedAt(b, 0, 4));
        break;
      case 7:
        if (tag == 37500) {
          for (char c : Chars(b))
            if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 127) text += c;
        } else if (tag == 36864 || tag == 40960) {
          const std::string s = Chars(b);
          text = Decimal(Val(s.substr(0, 2))) + "." + (s.size() >= 2 ? s.substr(s.size() - 2) : s);
        } else if (tag == 37121) {
          for (std::uint64_t k = 0; k < 4; ++k) {
            const std::uint64_t c = ValueAt(b, k, 1);
            if (c > 6) throw ReadError("Subscript out of range");
            text += kComponents[c];
          }
        } else if (tag == 41728 || tag == 41729) {
          text = std::to_string(ValueAt(b, 0, 1));
        } else {
          text = Chars(b);
        }
        break;
      default:  // 0, 1, 3, 4, 11, 12: the first value, unsigned
        text = std::to_string(kTypeSize[rec.Format] == 0 ? 0
                                                         : ValueAt(b, 0, static_cast<unsigned>(kTypeSize[rec.Format])));
        break;
    }
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    const std::string replacement = ini_.Get(rec.Name, text);
    const std::string format = ini_.Get(rec.Name, "Format");
    if (!replacement.empty()) text = replacement;
    if (!format.empty()) text = ReplaceAll(format, "@X", text);
    rec.Text = std::move(text);
  }

  std::string Rational(TagRecord& rec, const Bytes& b, bool isSigned) {
    auto part = [&](std::uint64_t index) -> double {
      return isSigned ? static_cast<double>(SignedAt(b, index, 4)) : static_cast<double>(ValueAt(b, index, 4));
    };
    const double num = part(0), den = part(4);
    auto asOne = [&] {
      if (den != 0) rec.Value = num / den;
    };
    auto ratio = [](double n, double d) {
      if (d == 0) throw ReadError("Division by zero");
      return n / d;
    };
    const std::int32_t tag = rec.Tag;
    if (!isSigned) {
      switch (tag) {
        case 33434:  // ExposureTime as the reciprocal: 1/250 s reads 250
          asOne();
          return FormatFixed(ratio(1.0, rec.Value), 0);
        case 37378:  // APEX aperture as the f-number
        case 37381:
          asOne();
          return FormatFixed(std::pow(std::sqrt(2.0), rec.Value), 1);
        case 282:
        case 283:
        case 33437:
        case 37382:
        case 37386:
        case 41486:
        case 41487:
          asOne();
          return FormatFixed(rec.Value, 1);
        default:
          break;
      }
    } else {
      switch (tag) {
        case 37377:  // APEX shutter speed as the reciprocal exposure time
          asOne();
          return FormatFixed(std::pow(2.0, rec.Value), 0);
        case 37380:
          asOne();
          return FormatFixed(rec.Value, 1);
        default:
          break;
      }
    }
    if (rec.Count < 2) {
      asOne();
      return Decimal(num) + "/" + Decimal(den);
    }
    std::string text;
    for (std::int64_t i = 0; i < rec.Count; ++i) {
      const double n = part(8 * static_cast<std::uint64_t>(i)), d = part(8 * static_cast<std::uint64_t>(i) + 4);
      if (i > 0) text += "/";
      text += FormatFixed(ratio(n, d), 3);
    }
    return text;
  }

  const unsigned char* data_;
  std::uint64_t size_;
  const IniFile& ini_;
  std::vector<TagRecord>& records_;
  std::uint64_t h_ = 0;
  bool intel_ = false;
};

std::string ProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

clsEXIF::clsEXIF() : clsEXIF(ProgramFolder()) {}

clsEXIF::clsEXIF(const std::string& iniFolder) {
  iniPath_ = iniFolder;
  if (iniPath_.empty() || (iniPath_.back() != '/' && iniPath_.back() != '\\')) iniPath_ += "/";
  iniPath_ += "exif.ini";
  ini_ = IniFile::Load(iniPath_);
}

void clsEXIF::SetImageFile(const std::string& vNewValue) {
  fileName_ = vNewValue;
  ReadFrom(FileSource(vNewValue));
}

void clsEXIF::ReadBlock(const unsigned char* data, std::size_t size) { ReadFrom(MemorySource(data, size)); }

void clsEXIF::Fail(const std::string& description) {
  status_ = kStatusFailed;
  if (Logging()) BugLog("@@@@ clsEXIF (ReadMetaInfo) error : " + description);
}

void clsEXIF::ReadFrom(const Source& source) {
  unsigned char head[kBytesRead];
  const std::size_t got = source.ReadAt(0, head, sizeof head);
  if (got == 0) {
    Fail("File not found.");
    return;
  }
  ReadWindow window;
  if (const auto segment = FindExifSegment(source, head, got, window)) {
    // A segment within the first bytes is read from them, with the bounds a
    // read has always had; one that reaches further is read whole, from the
    // walk's window when that holds it.
    if (segment->pos + segment->size <= got) {
      Parse(head, got, segment->pos + 6);
    } else if (const unsigned char* held = window.Holds(segment->pos, segment->size)) {
      Parse(held, segment->size, 6);
    } else {
      std::vector<unsigned char> bytes(segment->size);
      bytes.resize(source.ReadAt(segment->pos, bytes.data(), bytes.size()));
      Parse(bytes.data(), bytes.size(), 6);
    }
    return;
  }
  // No JPEG, or one whose markers lead nowhere: the marker is looked for in
  // the first bytes.
  const unsigned char* at = std::search(head, head + got, std::begin(kExifMarker), std::end(kExifMarker));
  if (at == head + got) {
    status_ = kStatusNotExif;
    return;
  }
  Parse(head, got, static_cast<std::uint64_t>(at - head) + 6);
}

void clsEXIF::Parse(const unsigned char* data, std::size_t size, std::uint64_t h) {
  try {
    Parser parser(data, size, ini_, records_);
    parser.SetHeader(h, true);
    const bool intel = parser.Unsigned(h, 1) == 'I' && parser.Unsigned(h + 1, 1) == 'I';
    intel_ = intel;
    parser.SetHeader(h, intel);
    const std::uint64_t ifd0 = parser.Unsigned(h + 4, 4);
    records_.assign(1, TagRecord{});
    const std::int32_t exifOffset = parser.Walk(ifd0, kTagExifOffset);
    // A negative offset reads as the same 32 bits unsigned, as stored.
    if (exifOffset != 0) parser.Walk(static_cast<std::uint32_t>(exifOffset), kTagInteroperability);
    status_ = kStatusRead;
  } catch (const ReadError& e) {
    Fail(e.what());
  } catch (const std::bad_alloc&) {
    Fail("Out of memory");
  }
}

std::int32_t clsEXIF::MetaInfo(std::int32_t l_ID, std::string& StringData) const {
  if (status_ != kStatusRead) {
    if (Logging())
      BugLog(status_ == kStatusNotExif ? "@@@@ clsEXIF error : MetaInfo File is not in EXIF format "
                                       : "@@@@ clsEXIF error : MetaInfo - error parsing the file ");
    return 0;
  }
  for (std::size_t i = 1; i < records_.size(); ++i) {
    if (records_[i].Tag != l_ID) continue;
    StringData = records_[i].Text;
    return ToInt32(records_[i].Value).value_or(0);
  }
  StringData = "Tag " + std::to_string(l_ID) + " not found.";
  return 0;
}

std::string clsEXIF::GetTagName(std::int32_t tag) {
  for (const TagName& t : kTagNames)
    if (t.number == tag) return t.name;
  return "Tag #" + std::to_string(tag);
}

std::string clsEXIF::ListInfo() const {
  if (status_ == kStatusNotExif) return "File is not in EXIF format.";
  if (status_ != kStatusRead) return "Could not open the file.";
  std::string out;
  for (std::size_t i = 1; i < records_.size(); ++i) out += records_[i].Name + ": " + records_[i].Text + "\r\n";
  return out;
}

const TagRecord* clsEXIF::LastRecord(const char* name) const {
  if (status_ != kStatusRead) return nullptr;
  const TagRecord* last = nullptr;
  for (std::size_t i = 1; i < records_.size(); ++i)
    if (records_[i].Name == name) last = &records_[i];
  return last;
}

std::string clsEXIF::LastText(const char* name) const {
  const TagRecord* record = LastRecord(name);
  return record ? record->Text : std::string();
}

std::string clsEXIF::GetOrigDate() const { return LastText("DateTimeOriginal"); }

std::string clsEXIF::GetDescription() const { return LastText("ImageDescription"); }

std::int16_t clsEXIF::GetOrientation() const {
  const TagRecord* last = LastRecord("Orientation");
  if (!last) return 1;
  return ToInt16(Val(Trim(last->Text))).value_or(1);
}

std::string clsEXIF::GetDimensionsAsString() const {
  if (status_ == kStatusNotExif) return "notEXIF";
  if (status_ != kStatusRead) return "file-open-problem";
  std::string x, y;
  for (std::size_t i = 1; i < records_.size(); ++i) {
    if (records_[i].Name == "XResolution") x = records_[i].Text;
    if (records_[i].Name == "YResolution") y = records_[i].Text;
    if (!x.empty() && !y.empty()) return x + " x " + y;
  }
  return {};
}

}  // namespace glim
