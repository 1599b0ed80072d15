/*
 * Makes the pictures and files the composition tests read. FreeImage bitmaps come with pixel
 * accessors counted from the top row. JPEG bytes can be rewritten at segment level: a new frame
 * size, a file cut after its first scan header, bytes or restart intervals taken out, or its last
 * scan repeated. libjpeg encodes files from raw samples. PNG files are hand-built from packed
 * rows: HandMadePng packs samples, Filter must run before PngFile reads the filtered bytes, and
 * chunks carry zlib CRCs. QuitGuard resets the global quit state around a test.
 */
#include "TestImages.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <utility>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "startup/ProcessState.h"

namespace glim::test {

Dib MakeDib(int width, int height, int bpp) {
  // FreeImage is set up before the first allocation.
  EnsureFreeImage();
  // Only 24- and 32-bit pictures get the RGBA channel masks.
  if (bpp >= 24)
    return Dib(FreeImage_Allocate(width, height, bpp, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
  return Dib(FreeImage_Allocate(width, height, bpp));
}

void SetPixel(FIBITMAP* dib, int x, int yTop, Rgba c) {
  // FreeImage stores rows bottom-up, so the top-counted yTop maps to scan line height - 1 - yTop.
  // Pixels take bpp / 8 bytes each.
  BYTE* p = FreeImage_GetScanLine(dib, static_cast<int>(FreeImage_GetHeight(dib)) - 1 - yTop) +
            x * (FreeImage_GetBPP(dib) / 8);
  p[FI_RGBA_RED] = c.r;
  p[FI_RGBA_GREEN] = c.g;
  p[FI_RGBA_BLUE] = c.b;
  // Alpha is written only at 32 bpp.
  if (FreeImage_GetBPP(dib) == 32) p[FI_RGBA_ALPHA] = c.a;
}

Rgba GetPixel(FIBITMAP* dib, int x, int yTop) {
  const BYTE* p = FreeImage_GetScanLine(dib, static_cast<int>(FreeImage_GetHeight(dib)) - 1 - yTop) +
                  x * (FreeImage_GetBPP(dib) / 8);
  // A picture without alpha reads as opaque.
  return {p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE],
          static_cast<std::uint8_t>(FreeImage_GetBPP(dib) == 32 ? p[FI_RGBA_ALPHA] : 255)};
}

// One byte per pixel, for 8-bit pictures.
void SetIndex(FIBITMAP* dib, int x, int yTop, std::uint8_t v) {
  FreeImage_GetScanLine(dib, static_cast<int>(FreeImage_GetHeight(dib)) - 1 - yTop)[x] = v;
}

std::uint8_t GetIndex(FIBITMAP* dib, int x, int yTop) {
  return FreeImage_GetScanLine(dib, static_cast<int>(FreeImage_GetHeight(dib)) - 1 - yTop)[x];
}

Dib MakeQuarters(int width, int height, int bpp) {
  Dib dib = MakeDib(width, height, bpp);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // For odd sizes the right half and bottom half get the extra column or row: at width 5,
      // columns 2 to 4 are the right half.
      const bool right = x >= width / 2, bottom = y >= height / 2;
      Rgba c =
          !bottom ? (!right ? Rgba{255, 0, 0} : Rgba{0, 255, 0}) : (!right ? Rgba{0, 0, 255} : Rgba{255, 255, 255});
      SetPixel(dib.get(), x, y, c);
    }
  return dib;
}

// The colours come back top-left, top-right, bottom-left, bottom-right, in the same order
// MakeQuarters paints them.
std::vector<Rgba> QuarterColours(FIBITMAP* dib) {
  const int w = static_cast<int>(FreeImage_GetWidth(dib)), h = static_cast<int>(FreeImage_GetHeight(dib));
  // A quarter of the way in from each corner: well inside each quarter.
  return {GetPixel(dib, w / 4, h / 4), GetPixel(dib, w - 1 - w / 4, h / 4), GetPixel(dib, w / 4, h - 1 - h / 4),
          GetPixel(dib, w - 1 - w / 4, h - 1 - h / 4)};
}

bool Near(Rgba a, Rgba b, int tolerance) {
  // Alpha is left out of the comparison.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Gives an empty string if saving fails. The bytes are copied out before the memory stream is
// closed.
std::string Encode(FIBITMAP* dib, FREE_IMAGE_FORMAT format, int flags) {
  FIMEMORY* mem = FreeImage_OpenMemory();
  std::string out;
  if (FreeImage_SaveToMemory(format, dib, mem, flags)) {
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(mem, &data, &size);
    out.assign(reinterpret_cast<const char*>(data), size);
  }
  FreeImage_CloseMemory(mem);
  return out;
}

// Walks the segments after the two-byte start marker. Each segment is FF, a marker byte, then a
// big-endian length that counts itself. The first frame header (C0 to CF, except C4, C8 and CC)
// gets the height at +5 and the width at +7, after its length and precision. If no frame header is
// found, the file comes back unchanged.
std::string WithJpegSize(std::string jpeg, std::uint16_t width, std::uint16_t height) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
  for (std::size_t pos = 2; pos + 9 <= jpeg.size() && byte(pos) == 0xFF;) {
    const unsigned marker = byte(pos + 1);
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      jpeg[pos + 5] = static_cast<char>(height >> 8);
      jpeg[pos + 6] = static_cast<char>(height);
      jpeg[pos + 7] = static_cast<char>(width >> 8);
      jpeg[pos + 8] = static_cast<char>(width);
      break;
    }
    // For example, a length of 0x0011 puts the next segment 19 bytes on.
    pos += 2 + (byte(pos + 2) << 8 | byte(pos + 3));
  }
  return jpeg;
}

// Keeps everything up to the end of the first scan header (marker DA), so no scan data remains. A
// file with no such header is returned whole.
std::string CutAfterFirstScanHeader(const std::string& jpeg) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
  for (std::size_t pos = 2; pos + 4 <= jpeg.size() && byte(pos) == 0xFF;) {
    const std::size_t end = pos + 2 + (byte(pos + 2) << 8 | byte(pos + 3));
    if (byte(pos + 1) == 0xDA) return jpeg.substr(0, end);
    pos = end;
  }
  return jpeg;
}

namespace {

// Where the data of restart interval `interval` of the first scan begins,
// and where the marker that ends it does.
std::pair<std::size_t, std::size_t> RestartInterval(const std::string& jpeg, int interval) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
  // The next marker from `at` on: FF, then neither 00 nor FF.
  const auto nextMarker = [&](std::size_t at) {
    while (!(byte(at) == 0xFF && byte(at + 1) != 0x00 && byte(at + 1) != 0xFF)) ++at;
    return at;
  };
  // The first interval's data starts right after the scan header.
  std::size_t start = CutAfterFirstScanHeader(jpeg).size();
  // Each marker passed moves the start just past its two bytes, so interval 0 needs no steps.
  for (int i = 0; i < interval; ++i) start = nextMarker(start) + 2;
  // The end is the next marker: a restart marker, or whatever ends the scan.
  return {start, nextMarker(start)};
}

}  // namespace

std::string WithBytesLostInInterval(const std::string& jpeg, int interval, std::size_t count) {
  const auto [start, end] = RestartInterval(jpeg, interval);
  // Centres the cut in the interval: 100 data bytes with 10 lost starts the cut 45 bytes in.
  std::size_t from = start + (end - start - count) / 2;
  while (static_cast<unsigned char>(jpeg[from - 1]) == 0xFF) ++from;
  return jpeg.substr(0, from) + jpeg.substr(from + count);
}

std::string WithIntervalsLost(const std::string& jpeg, int count) {
  // Keeps the headers and resumes at the marker that ends interval count - 1, so intervals 0 to
  // count - 1 are gone: count 2 drops intervals 0 and 1.
  return CutAfterFirstScanHeader(jpeg) + jpeg.substr(RestartInterval(jpeg, count - 1).second);
}

std::string WithLastScanRepeated(const std::string& jpeg, int times) {
  // No scan's data holds the bytes of a marker: the last of them starts
  // the last scan, which runs up to the end marker.
  const std::size_t scan = jpeg.rfind("\xFF\xDA");
  // The two bytes dropped here are the end marker, which is added back after the copies.
  const std::size_t end = jpeg.size() - 2;
  std::string out = jpeg.substr(0, end);
  // Each copy is a whole scan, header and data; a times of zero or less leaves the file as it was.
  for (int i = 0; i < times; ++i) out.append(jpeg, scan, end - scan);
  return out + "\xFF\xD9";
}

std::string WithPngSize(std::string png, std::uint32_t width, std::uint32_t height) {
  // The header chunk comes first: its length, type, width and height at 8,
  // 12, 16 and 20; its CRC, over type and data, at 29.
  auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  // The CRC covers the 4-byte type and 13 data bytes from offset 12, and goes at 8 + 4 + 4 + 13 =
  // 29.
  put(29, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
  return png;
}

std::string WithScans(const std::string& jpeg, int scans) {
  int own = 0;
  // Counts the scans the file already has, so the result has `scans` in all: a 10-scan file asked
  // for 900 gets 890 repeats.
  for (std::size_t at = jpeg.find("\xFF\xDA"); at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 2)) ++own;
  return WithLastScanRepeated(jpeg, scans - own);
}

namespace {

// libjpeg's file of `samples` (rows from the top, `components` a pixel in
// `space`), its parameters set by `setup` after libjpeg's defaults.
std::string LibjpegFile(int width, int height, int components, J_COLOR_SPACE space, const std::vector<JSAMPLE>& samples,
                        const std::function<void(jpeg_compress_struct&)>& setup) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // Colour space and components are set before jpeg_set_defaults because the defaults depend on
  // them; setup comes after, so its choices win.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &bytes, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  setup(info);
  jpeg_start_compress(&info, TRUE);
  const std::size_t rowSize = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
  while (info.next_scanline < info.image_height) {
    // Rows are taken top first; libjpeg takes a non-const row pointer.
    JSAMPROW row = const_cast<JSAMPLE*>(&samples[static_cast<std::size_t>(info.next_scanline) * rowSize]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<const char*>(bytes), size);
  // jpeg_mem_dest allocated the buffer with malloc, so it is freed once the bytes have been
  // copied.
  std::free(bytes);
  return out;
}

}  // namespace

std::string CmykJpeg(int width, int height, bool ycck, bool progressive, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<JSAMPLE> inks(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Random inks, stored as YCCK or plain CMYK.
  for (JSAMPLE& v : inks) v = static_cast<JSAMPLE>(rng());
  return LibjpegFile(width, height, 4, JCS_CMYK, inks, [&](jpeg_compress_struct& info) {
    jpeg_set_colorspace(&info, ycck ? JCS_YCCK : JCS_CMYK);
    if (progressive) jpeg_simple_progression(&info);
  });
}

std::string LibjpegEncode(FIBITMAP* dib, const LibjpegCoding& coding) {
  const int w = static_cast<int>(FreeImage_GetWidth(dib)), h = static_cast<int>(FreeImage_GetHeight(dib));
  // 8-bit pictures are written as one grey component, and all others as RGB with alpha dropped,
  // top row first.
  const bool grey = FreeImage_GetBPP(dib) == 8;
  const int components = grey ? 1 : 3;
  std::vector<JSAMPLE> samples;
  samples.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(components));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (grey) {
        samples.push_back(GetIndex(dib, x, y));
        continue;
      }
      const Rgba p = GetPixel(dib, x, y);
      samples.insert(samples.end(), {p.r, p.g, p.b});
    }
  return LibjpegFile(w, h, components, grey ? JCS_GRAYSCALE : JCS_RGB, samples, [&](jpeg_compress_struct& info) {
    jpeg_set_quality(&info, coding.quality, TRUE);
    if (coding.progressive) jpeg_simple_progression(&info);
    info.arith_code = coding.arithmetic ? TRUE : FALSE;
    // Gives a restart marker every restartRows rows of blocks; 0 leaves restarts off.
    info.restart_in_rows = coding.restartRows;
  });
}

std::string SlowProgressiveJpeg(std::uint16_t width, std::uint16_t height, int scans) {
  const std::vector<JSAMPLE> grey(16 * 16, 128);
  // A 16×16 flat grey picture, progressive and arithmetic-coded, with a restart after every block.
  // Its frame header is then rewritten to claim width × height, and its last scan is repeated
  // until the file has `scans` scans.
  const std::string corner = LibjpegFile(16, 16, 1, JCS_GRAYSCALE, grey, [](jpeg_compress_struct& info) {
    jpeg_simple_progression(&info);
    info.arith_code = TRUE;
    info.restart_interval = 1;
  });
  return WithScans(WithJpegSize(corner, width, height), scans);
}

std::string BigEndian(std::uint32_t v) {
  // Most significant byte first, as PNG lengths and sizes are stored.
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  // The CRC covers type and data, while the length counts data alone.
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return BigEndian(static_cast<std::uint32_t>(data.size())) + body + BigEndian(static_cast<std::uint32_t>(crc));
}

// By PNG colour type: 2 (RGB) has 3 channels, 4 (grey with alpha) 2, 6 (RGBA) 4, and grey or
// palette 1.
int HandMadePng::Channels() const { return colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1; }
std::size_t HandMadePng::RowBytes() const {
  // Bits are rounded up to bytes: 5 one-bit samples take (5 + 7) / 8 = 1 byte.
  return (static_cast<std::size_t>(w) * static_cast<std::size_t>(Channels() * depth) + 7) / 8;
}
// The byte distance the filters look back, at least 1 for depths below 8: 16-bit RGBA looks back
// 8.
int HandMadePng::FilterBytes() const { return std::max(1, Channels() * depth / 8); }

namespace {

int Paeth(int a, int b, int c) {
  // PNG's Paeth predictor: whichever of a, b and c lies nearest to a + b - c, with ties going to
  // a, then b.
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

int HandMadePng::Sample(int x, int y, int s) const {
  // Samples of depth below 8 are packed from the high bits. At depth 2 with one channel, x = 1
  // lies at bit 2, so it is shifted right by 8 - 2 - 2 = 4 and masked with 3.
  const std::size_t bit = static_cast<std::size_t>((x * Channels() + s) * depth);
  const std::uint8_t* p = &pixels[static_cast<std::size_t>(y) * RowBytes() + bit / 8];
  // 16-bit samples are big-endian.
  if (depth == 16) return p[0] << 8 | p[1];
  return p[0] >> (8 - depth - static_cast<int>(bit % 8)) & ((1 << depth) - 1);
}

void HandMadePng::SetSample(int x, int y, int s, int v) {
  const std::size_t bit = static_cast<std::size_t>((x * Channels() + s) * depth);
  std::uint8_t* p = &pixels[static_cast<std::size_t>(y) * RowBytes() + bit / 8];
  if (depth == 16) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
    return;
  }
  const int shift = 8 - depth - static_cast<int>(bit % 8), mask = ((1 << depth) - 1) << shift;
  // The sample's bits are cleared first, and the new value is masked so it cannot spill into its
  // neighbours.
  p[0] = static_cast<std::uint8_t>((p[0] & ~mask) | (v << shift & mask));
}

void HandMadePng::Filter() {
  const int n = static_cast<int>(RowBytes()), bpp = FilterBytes();
  // Bytes left of the row start or above the first row count as 0, as the filters require.
  auto at = [&](int y, int i) { return y < 0 || i < 0 ? 0 : static_cast<int>(pixels[y * n + i]); };
  filtered.clear();
  for (int y = 0; y < h; ++y) {
    // Rows cycle through the five filter types (none, sub, up, average, Paeth), so every type is
    // exercised.
    const int filter = y % 5;
    filtered += static_cast<char>(filter);
    for (int i = 0; i < n; ++i) {
      const int a = at(y, i - bpp), b = at(y - 1, i), c = at(y - 1, i - bpp);
      const int predicted = filter == 1   ? a
                            : filter == 2 ? b
                            : filter == 3 ? (a + b) / 2
                            : filter == 4 ? Paeth(a, b, c)
                                          : 0;
      // Each row is a filter byte followed by its residuals modulo 256; the average filter floors
      // (a + b) / 2.
      filtered += static_cast<char>((at(y, i) - predicted) & 0xFF);
    }
  }
}

namespace {

std::string SignatureAndHeader(const HandMadePng& png) {
  // The PNG signature, then a header with compression, filter and interlace methods all 0.
  return "\x89PNG\r\n\x1a\n" +
         PngChunk("IHDR", BigEndian(static_cast<std::uint32_t>(png.w)) + BigEndian(static_cast<std::uint32_t>(png.h)) +
                              std::string{static_cast<char>(png.depth), static_cast<char>(png.colour), 0, 0, 0});
}

}  // namespace

// The pixels must already be packed, RowBytes() per row.
HandMadePng PngOfRows(int w, int h, int depth, int colour, std::vector<std::uint8_t> pixels) {
  HandMadePng png{w, h, depth, colour, std::move(pixels), {}};
  png.Filter();
  return png;
}

HandMadePng FilteredRows(int w, int h, int depth, int colour, unsigned seed, int paletteSize) {
  HandMadePng png{w, h, depth, colour, {}, {}};
  std::mt19937 rng(seed);
  const std::uint8_t extremes[] = {0, 1, 127, 128, 254, 255};
  png.pixels.resize(png.RowBytes() * static_cast<std::size_t>(h));
  // About one byte in three is taken from values at the ends or middle of the byte range.
  for (auto& v : png.pixels) v = rng() % 3 == 0 ? extremes[rng() % 6] : static_cast<std::uint8_t>(rng());
  if (paletteSize > 0 && depth == 8)
    for (auto& v : png.pixels) v = static_cast<std::uint8_t>(v % paletteSize);
  png.Filter();
  return png;
}

// The filtered rows are compressed at level 6 and split into IDAT chunks of `piece` bytes, with an
// empty IDAT after the first. `between` goes straight after the header.
std::string PngFile(const HandMadePng& png, std::size_t piece, const std::string& between) {
  uLongf size = compressBound(static_cast<uLong>(png.filtered.size()));
  std::string z(size, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(png.filtered.data()),
            static_cast<uLong>(png.filtered.size()), 6);
  z.resize(size);
  std::string file = SignatureAndHeader(png) + between;
  for (std::size_t at = 0; at < z.size(); at += piece) {
    file += PngChunk("IDAT", z.substr(at, piece));
    if (at == 0) file += PngChunk("IDAT", "");
  }
  return file + PngChunk("IEND", "");
}

std::string PngFileDamagedAfterItsRows(const HandMadePng& png, std::size_t align) {
  z_stream z{};
  deflateInit(&z, 6);
  std::string data(deflateBound(&z, static_cast<uLong>(png.filtered.size())) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(png.filtered.data()));
  z.avail_in = static_cast<uInt>(png.filtered.size());
  z.next_out = reinterpret_cast<Bytef*>(data.data());
  z.avail_out = static_cast<uInt>(data.size());
  // A full flush ends the stream on a byte boundary with every row present but no final block, so
  // more blocks can follow.
  deflate(&z, Z_FULL_FLUSH);
  data.resize(z.total_out);
  deflateEnd(&z);
  // An empty stored block takes 5 bytes once the stream is at a byte.
  while (data.size() % align != 0) data += std::string("\0\0\0\xFF\xFF", 5);
  data += "\xFF\xFF\xFF\xFF";  // a block of a type that does not exist
  return SignatureAndHeader(png) + PngChunk("IDAT", data) + PngChunk("IEND", "");
}

// Clears Quitting at the start. The destructor clears it again and removes any DoEvents handler,
// so neither carries into later tests.
QuitGuard::QuitGuard() { Quitting = false; }
QuitGuard::~QuitGuard() {
  Quitting = false;
  SetDoEventsHandler(nullptr);
}

}  // namespace glim::test
