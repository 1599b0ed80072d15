#pragma once
// Small bitmaps, files and fakes for the composition tests. Rows are counted
// from the top here (FreeImage counts scan lines from the bottom).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FreeImageSupport.h"
#include "services/Events.h"

namespace glim::test {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

// A blank bitmap (24 or 32 bits: black, alpha 0; 8 bits: zero).
Dib MakeDib(int width, int height, int bpp);
void SetPixel(FIBITMAP* dib, int x, int yTop, Rgba c);
Rgba GetPixel(FIBITMAP* dib, int x, int yTop);
// 8-bit bitmaps.
void SetIndex(FIBITMAP* dib, int x, int yTop, std::uint8_t v);
std::uint8_t GetIndex(FIBITMAP* dib, int x, int yTop);

// A bitmap whose four quarters are red, green, blue and white (top left,
// top right, bottom left, bottom right).
Dib MakeQuarters(int width, int height, int bpp);
// The colour of the quarters at the four corners, for comparing.
std::vector<Rgba> QuarterColours(FIBITMAP* dib);
// Every colour channel within `tolerance`.
bool Near(Rgba a, Rgba b, int tolerance);

// Encodes the bitmap in `format` and returns the bytes.
std::string Encode(FIBITMAP* dib, FREE_IMAGE_FORMAT format, int flags = 0);

// The JPEG with its frame header declaring width x height: its scans then
// cover a corner of it, and the rest decodes grey, as a file cut short.
std::string WithJpegSize(std::string jpeg, std::uint16_t width, std::uint16_t height);
// The JPEG up to the end of its first scan header: a file whose data ends
// before its first row.
std::string CutAfterFirstScanHeader(const std::string& jpeg);
// The JPEG with `count` bytes lost from the middle of restart interval
// `interval` (counted from 0) of its first scan, no marker made where the
// two sides meet: a restart interval cut short.
std::string WithBytesLostInInterval(const std::string& jpeg, int interval, std::size_t count);
// The JPEG with the first `count` restart intervals of its first scan lost
// whole, with the markers between them: its first scan header, then the
// marker that ends interval `count - 1`, and the rest.
std::string WithIntervalsLost(const std::string& jpeg, int count);
// The JPEG with its last scan repeated `times` more times before its end.
std::string WithLastScanRepeated(const std::string& jpeg, int times);
// The PNG with its header declaring width x height (its CRC made to hold).
std::string WithPngSize(std::string png, std::uint32_t width, std::uint32_t height);
// The JPEG with its last scan repeated until it has `scans` scans.
std::string WithScans(const std::string& jpeg, int scans);
// A JPEG of ink (CMYK, stored as YCCK when `ycck`) written by libjpeg with
// an Adobe marker, as print work comes; its inks are noise from `seed`.
std::string CmykJpeg(int width, int height, bool ycck, bool progressive, unsigned seed);
// How libjpeg is to write a picture: what FreeImage's encoder does not ask
// for.
struct LibjpegCoding {
  int quality = 75;
  bool arithmetic = false;
  bool progressive = false;
  int restartRows = 0;  // a restart marker after every so many block rows
};
// The picture (24-bit colour, or 8-bit grey) written by libjpeg.
std::string LibjpegEncode(FIBITMAP* dib, const LibjpegCoding& coding);
// A progressive grey JPEG of a few kilobytes that takes minutes to read
// within the limits of a decode: width x height declared, its scans
// covering a 16 x 16 corner, its last scan repeated until it has `scans`.
// It is arithmetic-coded with a restart due after every block and none in
// the file, so every scan decodes each block of the picture anew from
// nothing, through all of its coefficients: about 100 ns a block, 0.4 s of
// one core a scan at 16384 x 16384 (512 MB of coefficients); 20 KB of file
// with 1000 scans.
std::string SlowProgressiveJpeg(std::uint16_t width, std::uint16_t height, int scans);

// ---- PNG files written here, every row with a filter of its own ----

std::string BigEndian(std::uint32_t v);
// A chunk: its length, type, data and CRC.
std::string PngChunk(const std::string& type, const std::string& data);

struct HandMadePng {
  int w = 0, h = 0;
  int depth = 8;                     // bits a sample
  int colour = 2;                    // PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  std::vector<std::uint8_t> pixels;  // rows from the top, packed as the file holds them
  std::string filtered;              // each row: its filter type, then its bytes
  int Channels() const;
  std::size_t RowBytes() const;
  // The bytes filters look back over: a pixel's, at least 1.
  int FilterBytes() const;
  // Sample s (channel) of pixel x of row y, as stored.
  int Sample(int x, int y, int s) const;
  void SetSample(int x, int y, int s, int v);
  // The rows filtered again (after a change), row y by type y mod 5.
  void Filter();
};

// A picture of w x h with samples of `depth` bits in the colour type:
// random bytes with edges, extremes and ties (palette indices below
// `paletteSize` when one is given), filtered.
HandMadePng FilteredRows(int w, int h, int depth, int colour, unsigned seed, int paletteSize = 0);
// The same picture from rows given (packed, top first).
HandMadePng PngOfRows(int w, int h, int depth, int colour, std::vector<std::uint8_t> pixels);

// The file: the image data compressed, cut into IDAT chunks of `piece`
// bytes (an empty one among them), with the chunks `between` after the
// header.
std::string PngFile(const HandMadePng& png, std::size_t piece, const std::string& between = "");
// The file with its image data damaged after the last row, in one IDAT
// chunk: the deflate stream flushed after the last row, empty blocks up to
// a multiple of `align` bytes (libpng reads the data 8192 bytes at a time
// and shows a picture whose damage lies beyond the last row's piece), then
// bytes that are no deflate data.
std::string PngFileDamagedAfterItsRows(const HandMadePng& png, std::size_t align);

// Records the status panel's texts.
class StatusRecorder : public StatusPanel {
 public:
  void SetBootStatus(const std::string& text) override { lines.push_back(text); }
  void SetBootStatus2(const std::string& text) override { lines2.push_back(text); }
  std::vector<std::string> lines;
  std::vector<std::string> lines2;
};

// Clears Quitting and the event pump when a test ends.
class QuitGuard {
 public:
  QuitGuard();
  ~QuitGuard();
};

}  // namespace glim::test
