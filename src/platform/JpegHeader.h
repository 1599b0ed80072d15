#pragma once
// The size of a JPEG read from its frame header: the marker segments before
// it are walked and skipped, and no scan is decoded (a progressive file
// costs no more than a baseline one). Every length is checked against the
// bytes there are.
#include <cstddef>
#include <cstdint>
#include <string>

namespace glim {

struct JpegFrame {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int components = 0;
  bool progressive = false;
};

enum class JpegHeaderResult {
  Found,     // the frame header was read
  NotJpeg,   // no JPEG, or no frame header before the first scan or the end
  NeedMore,  // the bytes end inside the segments before the frame header
};

// The code of the next marker from `pos` on, `pos` left just past it; -1
// when the bytes end first. Bytes before it that are no marker are skipped,
// as libjpeg skips them (with a warning), and so are fill bytes (more 0xFF)
// and a stuffed zero (0xFF 0x00). `byteAt(p)` points at the byte at p, or
// is null past the end.
template <typename Position, typename ByteAt>
int NextJpegMarker(const ByteAt& byteAt, Position& pos) {
  for (;;) {
    const std::uint8_t* b = byteAt(pos);
    while (b && *b != 0xFF) b = byteAt(++pos);
    while (b && *b == 0xFF) b = byteAt(++pos);
    if (!b) return -1;
    ++pos;
    if (*b != 0x00) return *b;
  }
}

// Reads the frame header from the first `size` bytes of a file.
JpegHeaderResult ReadJpegFrame(const std::uint8_t* data, std::size_t size, JpegFrame& frame);

// The same from a file, reading no further than the frame header. A frame
// of no width or height (its height left to a later marker) counts as none.
bool ReadJpegFrameOfFile(const std::string& path, JpegFrame& frame);

}  // namespace glim
