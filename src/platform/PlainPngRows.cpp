#include "platform/PlainPngRows.h"

#include <immintrin.h>
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace glim {

namespace {

constexpr int kBatch = 16;        // rows reported at a time, as the other decoders do
constexpr std::size_t kPad = 16;  // past a row's end, for loads of whole pixels

std::uint32_t BigEndian(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

bool IsType(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Chunks before the image data that libpng reads without changing the
// pixels it delivers (with the transforms FreeImage asks for) are skipped:
// ancillary chunks but a transparent colour, and a gamma only when libpng
// leaves it uncorrected (an sRGB chunk or profile sets such a gamma, if
// any). Any other chunk, a palette or an unknown one that must be
// understood, sends the file to libpng.
bool LeavesPixelsAlone(const std::uint8_t* type, const std::vector<std::uint8_t>& data) {
  if (IsType(type, "gAMA"))
    return data.size() == 4 && BigEndian(data.data()) > 0 &&
           !PngGammaChangesPixels(static_cast<double>(BigEndian(data.data())) / 100000);
  return !IsType(type, "tRNS") && (type[0] & 0x20) != 0;  // ancillary
}

// A pixel of `Bpp` bytes from p into the low bytes of a vector (with the
// bytes after it, up to 4 or 8), and back.
template <int Bpp>
inline __m128i LoadPixel(const std::uint8_t* p) {
  if constexpr (Bpp <= 4) {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
  } else {
    std::int64_t v;
    std::memcpy(&v, p, 8);
    return _mm_cvtsi64_si128(v);
  }
}
template <int Bpp>
inline void StorePixel(std::uint8_t* p, __m128i v) {
  const std::int64_t bytes = _mm_cvtsi128_si64(v);
  std::memcpy(p, &bytes, Bpp);
}
inline __m128i Widen(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i Narrow(__m128i v) { return _mm_packus_epi16(v, v); }
inline __m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// The row's bytes before filtering, from its filtered bytes and the row
// above (unfiltered), for pixels of `Bpp` bytes (up to 8: 16-bit RGBA).
// False for a filter type that does not exist.
template <int Bpp>
bool Unfilter(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t n) {
  constexpr int bpp = Bpp;
  constexpr std::size_t step = Bpp;
  switch (filter) {
    case 0:
      return true;
    case 2:
      for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
      return true;
    case 1:
      if constexpr (bpp == 1) {
        for (std::size_t i = 1; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - 1]);
      } else {
        __m128i left = _mm_setzero_si128();
        for (std::size_t i = 0; i < n; i += step) {
          left = _mm_add_epi8(left, LoadPixel<Bpp>(row + i));
          StorePixel<Bpp>(row + i, left);
        }
      }
      return true;
    case 3:
      if constexpr (bpp == 1) {
        row[0] = static_cast<std::uint8_t>(row[0] + (above[0] >> 1));
        for (std::size_t i = 1; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - 1] + above[i]) >> 1));
      } else {
        const __m128i ones = _mm_set1_epi8(1);
        __m128i left = _mm_setzero_si128();
        for (std::size_t i = 0; i < n; i += step) {
          const __m128i up = LoadPixel<Bpp>(above + i);
          // (left + up) / 2 rounded down, in bytes.
          const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(left, up), _mm_and_si128(_mm_xor_si128(left, up), ones));
          left = _mm_add_epi8(LoadPixel<Bpp>(row + i), mean);
          StorePixel<Bpp>(row + i, left);
        }
      }
      return true;
    case 4:
      if constexpr (bpp == 1) {
        auto paeth = [](int a, int b, int c) {
          const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
          return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        };
        row[0] = static_cast<std::uint8_t>(row[0] + above[0]);
        for (std::size_t i = 1; i < n; ++i)
          row[i] = static_cast<std::uint8_t>(row[i] + paeth(row[i - 1], above[i], above[i - 1]));
      } else {
        // Left a, above b, above left c, in 16-bit lanes.
        __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
        for (std::size_t i = 0; i < n; i += step) {
          const __m128i b = Widen(LoadPixel<Bpp>(above + i));
          const __m128i pa = Abs16(_mm_sub_epi16(b, c)), pb = Abs16(_mm_sub_epi16(a, c));
          const __m128i pc = Abs16(_mm_add_epi16(_mm_sub_epi16(b, c), _mm_sub_epi16(a, c)));
          const __m128i smallest = _mm_min_epi16(pa, _mm_min_epi16(pb, pc));
          const __m128i isA = _mm_cmpeq_epi16(smallest, pa), isB = _mm_cmpeq_epi16(smallest, pb);
          const __m128i bOrC = _mm_or_si128(_mm_and_si128(isB, b), _mm_andnot_si128(isB, c));
          const __m128i nearest = _mm_or_si128(_mm_and_si128(isA, a), _mm_andnot_si128(isA, bOrC));
          const __m128i pixel = _mm_add_epi8(LoadPixel<Bpp>(row + i), Narrow(nearest));
          StorePixel<Bpp>(row + i, pixel);
          a = Widen(pixel);
          c = b;
        }
      }
      return true;
    default:
      return false;
  }
}

bool Unfilter(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t n, int bpp) {
  switch (bpp) {
    case 1:
      return Unfilter<1>(filter, row, above, n);
    case 2:
      return Unfilter<2>(filter, row, above, n);
    case 3:
      return Unfilter<3>(filter, row, above, n);
    case 4:
      return Unfilter<4>(filter, row, above, n);
    case 6:
      return Unfilter<6>(filter, row, above, n);
    default:
      return Unfilter<8>(filter, row, above, n);
  }
}

// How a pixel's samples lie in a row: `channels` of them (grey, grey and
// alpha, RGB or RGBA), of 8 or 16 bits (most significant byte first).
struct PixelKind {
  int channels = 1;
  int depth = 8;
  int Bytes() const { return channels * depth / 8; }
  // Where the byte of blue, green, red and alpha (-1: none, alpha 255) of a
  // pixel lies: of 16 bits, the high byte, as FreeImage keeps it.
  int ByteOf(int bgra) const {
    const int sample = depth / 8;
    if (bgra == 3) return channels == 2 ? sample : channels == 4 ? 3 * sample : -1;
    return channels >= 3 ? (2 - bgra) * sample : 0;
  }
};

// Several pixels at a time (4, or 2 of 6 or 8 bytes): 16 bytes are read
// from `in` (a row with room past its end) for each step.
__attribute__((target("ssse3"))) int ToBgraSteps(const std::uint8_t* in, std::uint8_t* out, int width, PixelKind kind) {
  const int bytes = kind.Bytes(), step = bytes <= 4 ? 4 : 2;
  alignas(16) std::int8_t order[16];
  for (int k = 0; k < 4; ++k)
    for (int c = 0; c < 4; ++c)
      order[4 * k + c] = static_cast<std::int8_t>(k < step && kind.ByteOf(c) >= 0 ? k * bytes + kind.ByteOf(c) : -1);
  const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(order));
  const __m128i opaque = kind.ByteOf(3) < 0 ? _mm_set1_epi32(static_cast<int>(0xFF000000u)) : _mm_setzero_si128();
  int x = 0;
  for (; x + step <= width; x += step) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + static_cast<std::ptrdiff_t>(x) * bytes));
    const __m128i pixels = _mm_or_si128(_mm_shuffle_epi8(v, shuffle), opaque);
    if (step == 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), pixels);
    else
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * x), pixels);
  }
  return x;
}

// A row of pixels as blue, green, red, alpha.
void ToBgra(const std::uint8_t* in, std::uint8_t* out, int width, PixelKind kind) {
  static const bool shuffles = __builtin_cpu_supports("ssse3");
  const int bytes = kind.Bytes();
  for (int x = shuffles ? ToBgraSteps(in, out, width, kind) : 0; x < width; ++x) {
    const std::uint8_t* p = in + static_cast<std::ptrdiff_t>(x) * bytes;
    for (int c = 0; c < 4; ++c) out[4 * x + c] = kind.ByteOf(c) < 0 ? 255 : p[kind.ByteOf(c)];
  }
}

class PlainPngRows final : public RowDecoder {
 public:
  ~PlainPngRows() override {
    if (file_) std::fclose(file_);
  }

  // Reads up to the image data; false for a file libpng is to decode.
  bool Open(const std::string& path) {
    path_ = path;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_ || std::fseek(file_, 0, SEEK_END) != 0) return false;
    left_ = std::ftell(file_);
    if (left_ < 0 || std::fseek(file_, 0, SEEK_SET) != 0) return false;
    std::uint8_t signature[8];
    static const std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (!Read(signature, 8) || std::memcmp(signature, kSignature, 8) != 0) return false;
    bool header = false;
    for (;;) {
      if (!ReadChunk()) return false;
      // The image data's CRC is checked once its rows are taken (Inflate).
      if (header && IsType(type_, "IDAT")) return true;
      if (!crcHolds_) return false;
      if (!header) {
        if (!IsType(type_, "IHDR") || !ReadHeader()) return false;
        header = true;
      } else if (!LeavesPixelsAlone(type_, data_)) {
        return false;
      }
    }
  }

  bool Decode(RowTarget& target) override {
    const std::size_t bytes = static_cast<std::size_t>(width_) * static_cast<std::size_t>(bpp_);
    std::vector<std::uint8_t> rows(2 * (1 + bytes + kPad), 0);
    std::uint8_t* row = rows.data();
    std::uint8_t* above = rows.data() + 1 + bytes + kPad;
    auto state = std::make_unique<inflate_state>();
    isal_inflate_init(state.get());
    state->crc_flag = ISAL_ZLIB;
    state->next_in = data_.data();
    state->avail_in = static_cast<std::uint32_t>(data_.size());
    bool broken = false;
    failure_ = DecodeFailure::Unreadable;
    for (int y = 0; y < height_; ++y) {
      if (!Inflate(*state, row, static_cast<std::uint32_t>(1 + bytes), broken)) return false;
      // Row 0's row above is all zeros, as the rows' memory starts.
      if (!Unfilter(row[0], row + 1, above + 1, bytes, bpp_)) return false;
      std::uint8_t* out = target.RowAt(y);
      if (!out) return TookNoMore(target);
      ToBgra(row + 1, out, width_, kind_);
      if (((y + 1) % kBatch == 0 || y + 1 == height_) && !target.Delivered(y + 1)) return TookNoMore(target);
      std::swap(row, above);
    }
    failure_ = DecodeFailure::None;
    return true;
  }

  std::unique_ptr<RowDecoder> OtherReader() const override { return OpenPngRowsWithLibpng(path_); }

 private:
  bool TookNoMore(RowTarget& target) {
    failure_ = target.Stopping() ? DecodeFailure::Stopped : DecodeFailure::Unreadable;
    return false;
  }

  // The next `n` bytes of image data into `to`, from the chunks that follow
  // as needed. Once the data turns out broken, the bytes inflated before
  // the damage still serve: libpng too hands over every row before it (and
  // a damaged end after the last row is no failure to it). A chunk's CRC is
  // checked, as libpng checks it, once the rows need the chunk after it:
  // the file may end inside the chunk of the last rows, or its CRC fail,
  // once every row has been taken from it (a copy cut short).
  bool Inflate(inflate_state& state, std::uint8_t* to, std::uint32_t n, bool& broken) {
    state.next_out = to;
    state.avail_out = n;
    while (state.avail_out > 0) {
      if (broken) return InflatedAhead(state);
      const std::uint32_t in = state.avail_in, out = state.avail_out;
      if (isal_inflate(&state) < 0) {
        broken = true;
        continue;
      }
      if (state.avail_in < in || state.avail_out < out) continue;
      // Nothing more comes of the data so far (the inflater may hold some
      // back): the stream goes on in the next chunk, which must be more
      // image data, unless it has ended too soon.
      if (state.block_state == ISAL_BLOCK_FINISH) return false;
      do {
        if (!crcHolds_ || !ReadChunk() || !IsType(type_, "IDAT")) return false;
      } while (data_.empty());
      state.next_in = data_.data();
      state.avail_in = static_cast<std::uint32_t>(data_.size());
    }
    return true;
  }

  // ISA-L inflates ahead into a buffer of its own and stops handing bytes
  // out at the first error: what it inflated before the error, the bytes
  // of that buffer it has not handed out, is taken from there.
  static bool InflatedAhead(inflate_state& state) {
    const std::int32_t first = state.tmp_out_processed, end = state.tmp_out_valid;
    if (first < 0 || first >= end || end > static_cast<std::int32_t>(sizeof state.tmp_out_buffer)) return false;
    const std::uint32_t take = std::min(state.avail_out, static_cast<std::uint32_t>(end - first));
    std::memcpy(state.next_out, state.tmp_out_buffer + first, take);
    state.tmp_out_processed += static_cast<std::int32_t>(take);
    state.next_out += take;
    state.avail_out -= take;
    return state.avail_out == 0;
  }

  bool Read(void* to, std::size_t bytes) {
    if (bytes > static_cast<unsigned long>(left_) || std::fread(to, 1, bytes, file_) != bytes) return false;
    left_ -= static_cast<long>(bytes);
    return true;
  }

  // The next chunk: its type, and its data as far as the file holds them (a
  // length beyond the end of the file is never allocated). Whether the
  // chunk is whole and its CRC holds goes to crcHolds_.
  bool ReadChunk() {
    std::uint8_t head[8];
    if (!Read(head, 8)) return false;
    const std::uint32_t length = BigEndian(head);
    std::memcpy(type_, head + 4, 4);
    data_.resize(std::min<unsigned long>(length, static_cast<unsigned long>(left_)));
    if (!Read(data_.data(), data_.size())) return false;
    std::uint8_t crc[4];
    crcHolds_ = data_.size() == length && Read(crc, 4) &&
                crc32_gzip_refl(crc32_gzip_refl(0, type_, 4), data_.data(), length) == BigEndian(crc);
    return true;
  }

  // 8 or 16 bits a sample, grey, RGB, with or without alpha, not
  // interlaced.
  bool ReadHeader() {
    if (data_.size() != 13) return false;
    const std::uint32_t w = BigEndian(data_.data()), h = BigEndian(data_.data() + 4);
    const int depth = data_[8], colour = data_[9];
    // libpng's limits on the size, and the depth.
    if (w == 0 || h == 0 || w > 1000000 || h > 1000000 || (depth != 8 && depth != 16)) return false;
    if (data_[10] != 0 || data_[11] != 0 || data_[12] != 0) return false;  // deflate, filters, no interlace
    kind_.channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
    kind_.depth = depth;
    if (kind_.channels == 0) return false;
    bpp_ = kind_.Bytes();
    width_ = static_cast<int>(w);
    height_ = static_cast<int>(h);
    opaque_ = kind_.ByteOf(3) < 0;
    return true;
  }

  std::string path_;
  std::FILE* file_ = nullptr;
  long left_ = 0;  // bytes of the file not read yet
  std::uint8_t type_[4] = {};
  std::vector<std::uint8_t> data_;  // the chunk last read
  bool crcHolds_ = false;           // ... is whole, and its CRC holds
  PixelKind kind_;
  int bpp_ = 0;  // bytes a pixel
};

}  // namespace

bool PngGammaChangesPixels(double fileGamma) {
  // libpng's own arithmetic: the gamma in units of 1/100000 (a value of
  // 128 or more taken as such units already), times the screen's.
  const double file = std::floor((fileGamma < 128 ? fileGamma * 100000 : fileGamma) + 0.5);
  const double product = std::floor(220000.0 * file / 100000 + 0.5);
  return product < 95000 || product > 105000;
}

std::unique_ptr<RowDecoder> OpenPlainPngRows(const std::string& path) {
  auto decoder = std::make_unique<PlainPngRows>();
  if (!decoder->Open(path)) return nullptr;
  return decoder;
}

}  // namespace glim
