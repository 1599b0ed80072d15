#pragma once
// Builds EXIF blocks for the tests: a TIFF header in Intel ("II") or
// Motorola ("MM") byte order, the first image directory and, when it has
// entries, an Exif directory that IFD0 points to. Values longer than four
// bytes are placed after the directories.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace glim::test {

struct ExifEntry {
  std::uint16_t tag = 0;
  std::uint16_t type = 0;
  std::uint32_t count = 0;
  std::vector<std::uint8_t> value;  // the value bytes, already in byte order
};

// A JPEG segment: 0xFF, the marker, the length (its own two bytes
// included, big-endian) and the payload.
std::string JpegSegment(unsigned char marker, const std::string& payload);
// The blocks editors write before the EXIF segment: Photoshop's APP13 and an
// APP1 holding an XMP packet, each with `size` bytes of contents.
std::string PhotoshopSegment(std::size_t size);
std::string XmpSegment(std::size_t size);

class ExifBuilder {
 public:
  explicit ExifBuilder(bool intel) : intel_(intel) {}

  // Value encoders in the builder's byte order.
  std::vector<std::uint8_t> U16(std::uint32_t v) const;
  std::vector<std::uint8_t> U32(std::uint32_t v) const;
  ExifEntry Short(std::uint16_t tag, std::uint16_t v) const { return {tag, 3, 1, U16(v)}; }
  ExifEntry Long(std::uint16_t tag, std::uint32_t v) const { return {tag, 4, 1, U32(v)}; }
  // ASCII with its terminating zero.
  ExifEntry Ascii(std::uint16_t tag, const std::string& text) const;
  ExifEntry Rational(std::uint16_t tag, std::uint32_t num, std::uint32_t den, std::uint16_t type = 5) const;
  ExifEntry Rationals(std::uint16_t tag, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& values) const;
  ExifEntry Undefined(std::uint16_t tag, const std::string& bytes) const;

  ExifBuilder& Ifd0(ExifEntry e) {
    ifd0_.push_back(std::move(e));
    return *this;
  }
  ExifBuilder& Exif(ExifEntry e) {
    exif_.push_back(std::move(e));
    return *this;
  }

  // "Exif", two zero bytes, then the TIFF data.
  std::string Block() const;
  // A JPEG file's first segments: SOI, APP1 holding the block, and `rest`.
  std::string Jpeg(const std::string& rest = "") const;

 private:
  bool intel_;
  std::vector<ExifEntry> ifd0_;
  std::vector<ExifEntry> exif_;
};

}  // namespace glim::test
