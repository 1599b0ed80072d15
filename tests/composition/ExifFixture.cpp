/*
 * Implements the EXIF test builder. U16 and U32 write numbers low byte first when intel_ is set
 * and high byte first otherwise, and the entry makers pack their values into those bytes. Block
 * computes every directory and data offset first, then writes the TIFF header, IFD0, the optional
 * Exif directory and the values too long for an entry. Jpeg puts the block in an APP1 segment
 * after SOI. JpegSegment, PhotoshopSegment and XmpSegment make standalone segments that tests
 * place ahead of the EXIF one.
 */
#include "ExifFixture.h"

namespace glim::test {

std::vector<std::uint8_t> ExifBuilder::U16(std::uint32_t v) const {
  // For example, 0x0102 becomes bytes 02 01 in Intel order and 01 02 in Motorola order.
  if (intel_) return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

std::vector<std::uint8_t> ExifBuilder::U32(std::uint32_t v) const {
  if (intel_)
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

ExifEntry ExifBuilder::Ascii(std::uint16_t tag, const std::string& text) const {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  // Type 2 is ASCII, and the count includes the terminating zero: "ab" has count 3.
  return {tag, 2, static_cast<std::uint32_t>(bytes.size()), bytes};
}

ExifEntry ExifBuilder::Rational(std::uint16_t tag, std::uint32_t num, std::uint32_t den, std::uint16_t type) const {
  std::vector<std::uint8_t> bytes = U32(num);
  const auto d = U32(den);
  bytes.insert(bytes.end(), d.begin(), d.end());
  // The type defaults to 5; type 10 gives the signed kind with the same layout. Its 8 bytes never
  // fit in an entry, so they always go after the directories.
  return {tag, type, 1, bytes};
}

ExifEntry ExifBuilder::Rationals(std::uint16_t tag,
                                 const std::vector<std::pair<std::uint32_t, std::uint32_t>>& values) const {
  std::vector<std::uint8_t> bytes;
  for (const auto& [n, d] : values) {
    const auto a = U32(n), b = U32(d);
    bytes.insert(bytes.end(), a.begin(), a.end());
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  // The count is the number of pairs, each taking 8 bytes.
  return {tag, 5, static_cast<std::uint32_t>(values.size()), bytes};
}

ExifEntry ExifBuilder::Undefined(std::uint16_t tag, const std::string& bytes) const {
  return {tag, 7, static_cast<std::uint32_t>(bytes.size()), std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

std::string ExifBuilder::Block() const {
  std::vector<ExifEntry> first = ifd0_;
  const bool withExif = !exif_.empty();
  // IFD0 at 8; the Exif offset is filled in once known.
  if (withExif) first.push_back(Long(34665, 0));
  // Each directory is a 2-byte count, 12 bytes per entry and a 4-byte next-directory offset. With
  // 3 IFD0 entries that is 42 bytes, which puts the Exif directory at 50.
  const std::uint32_t ifd0Size = 2 + 12 * static_cast<std::uint32_t>(first.size()) + 4;
  const std::uint32_t exifAt = 8 + ifd0Size;
  const std::uint32_t exifSize = withExif ? 2 + 12 * static_cast<std::uint32_t>(exif_.size()) + 4 : 0;
  // Offsets count from the TIFF header's byte-order mark, not from the "Exif" prefix added at the
  // end.
  std::uint32_t dataAt = exifAt + exifSize;
  if (withExif) first.back() = Long(34665, exifAt);

  std::vector<std::uint8_t> tiff;
  auto put = [&](const std::vector<std::uint8_t>& b) { tiff.insert(tiff.end(), b.begin(), b.end()); };
  std::vector<std::uint8_t> data;
  auto directory = [&](const std::vector<ExifEntry>& entries) {
    put(U16(static_cast<std::uint32_t>(entries.size())));
    for (const ExifEntry& e : entries) {
      put(U16(e.tag));
      put(U16(e.type));
      put(U32(e.count));
      // Values of up to four bytes sit in the entry itself, zero-padded on the right. Longer ones
      // are queued in data, and the entry holds their offset: dataAt plus the bytes already
      // queued, in entry order.
      if (e.value.size() <= 4) {
        std::vector<std::uint8_t> field = e.value;
        field.resize(4, 0);
        put(field);
      } else {
        put(U32(dataAt + static_cast<std::uint32_t>(data.size())));
        data.insert(data.end(), e.value.begin(), e.value.end());
      }
    }
    // A next-directory offset of 0 ends the chain.
    put(U32(0));
  };
  // The header is the byte-order mark, the number 42 and IFD0's offset, 8: the header's own size.
  put(intel_ ? std::vector<std::uint8_t>{'I', 'I'} : std::vector<std::uint8_t>{'M', 'M'});
  put(U16(42));
  put(U32(8));
  directory(first);
  if (withExif) directory(exif_);
  put(data);
  return std::string("Exif\0\0", 6) + std::string(tiff.begin(), tiff.end());
}

std::string JpegSegment(unsigned char marker, const std::string& payload) {
  const std::size_t len = payload.size() + 2;
  std::string out = "\xFF";
  out += static_cast<char>(marker);
  out += static_cast<char>(len >> 8);
  out += static_cast<char>(len & 0xFF);
  return out + payload;
}

std::string PhotoshopSegment(std::size_t size) {
  // The \000 escape takes three octal digits, so the 8 after it is literal. That gives "Photoshop
  // 3.0", its zero and "8BIM": 18 bytes.
  return JpegSegment(0xED, std::string("Photoshop 3.0\0008BIM", 18) + std::string(size, 'Z'));
}

std::string XmpSegment(std::size_t size) {
  // The namespace string is 28 characters, and its terminating zero makes 29.
  return JpegSegment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) + "<x:xmpmeta>" + std::string(size, ' ') +
                               "</x:xmpmeta>");
}

std::string ExifBuilder::Jpeg(const std::string& rest) const {
  std::string out = "\xFF\xD8" + JpegSegment(0xE1, Block());
  // `rest` is a whole JPEG file: its own SOI is dropped.
  if (rest.size() >= 2 && rest.compare(0, 2, "\xFF\xD8") == 0)
    out += rest.substr(2);
  else
    out += rest;
  return out;
}

}  // namespace glim::test
