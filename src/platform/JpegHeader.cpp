#include "platform/JpegHeader.h"

#include <fstream>
#include <vector>

namespace glim {

namespace {

// Start-of-frame markers: every SOFn except DHT (C4), JPG (C8) and DAC (CC).
bool IsFrameMarker(std::uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// Progressive frames: SOF2, SOF6, SOF10, SOF14.
bool IsProgressive(std::uint8_t m) { return m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE; }

// Markers that stand alone, without a length: TEM, RST0..RST7, SOI.
bool StandsAlone(std::uint8_t m) { return m == 0x01 || (m >= 0xD0 && m <= 0xD8); }

std::uint32_t Word(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0]) << 8 | p[1]; }

}  // namespace

JpegHeaderResult ReadJpegFrame(const std::uint8_t* data, std::size_t size, JpegFrame& frame) {
  if (size < 2) return JpegHeaderResult::NeedMore;
  if (data[0] != 0xFF || data[1] != 0xD8) return JpegHeaderResult::NotJpeg;
  std::size_t pos = 2;
  const auto byteAt = [&](std::size_t at) { return at < size ? data + at : nullptr; };
  for (;;) {
    const int code = NextJpegMarker(byteAt, pos);
    if (code < 0) return JpegHeaderResult::NeedMore;
    const auto marker = static_cast<std::uint8_t>(code);
    if (StandsAlone(marker)) continue;
    if (marker == 0xD9 || marker == 0xDA) return JpegHeaderResult::NotJpeg;  // the end, or a scan, first
    if (size - pos < 2) return JpegHeaderResult::NeedMore;
    const std::uint32_t length = Word(data + pos);
    if (length < 2) return JpegHeaderResult::NotJpeg;
    if (IsFrameMarker(marker)) {
      if (length < 8) return JpegHeaderResult::NotJpeg;
      if (size - pos < 8) return JpegHeaderResult::NeedMore;
      frame.height = Word(data + pos + 3);
      frame.width = Word(data + pos + 5);
      frame.components = data[pos + 7];
      frame.progressive = IsProgressive(marker);
      return JpegHeaderResult::Found;
    }
    if (size - pos < length) return JpegHeaderResult::NeedMore;
    pos += length;
  }
}

bool ReadJpegFrameOfFile(const std::string& path, JpegFrame& frame) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Most headers lie within the first few kilobytes; large metadata
  // segments make the read grow.
  std::vector<std::uint8_t> bytes;
  std::size_t want = 16 * 1024;
  for (;;) {
    const std::size_t had = bytes.size();
    bytes.resize(want);
    in.read(reinterpret_cast<char*>(bytes.data() + had), static_cast<std::streamsize>(want - had));
    bytes.resize(had + static_cast<std::size_t>(in.gcount()));
    const JpegHeaderResult result = ReadJpegFrame(bytes.data(), bytes.size(), frame);
    if (result == JpegHeaderResult::Found) return frame.width > 0 && frame.height > 0;
    if (result == JpegHeaderResult::NotJpeg || bytes.size() < want) return false;
    want *= 4;
  }
}

}  // namespace glim
