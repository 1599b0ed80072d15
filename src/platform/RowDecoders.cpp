#include "platform/RowDecoders.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <type_traits>
// libjpeg's headers need FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/PictureBudget.h"
#include "platform/PlainPngRows.h"

namespace glim {

namespace {

// Rows are reported in batches: often enough to keep whoever waits busy.
constexpr int kBatch = 16;

std::atomic<JpegFileOpener> jpegFileOpener{nullptr};

// libjpeg's and libpng's errors leave through longjmp: the functions that
// call them keep nothing on their stack that needs destroying, and state
// that outlives a jump lives in the decoder objects.

// What libjpeg hands back to the error and progress hooks (as client_data).
struct JpegContext {
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  RowTarget* target = nullptr;  // while a decode runs
  DecodeFailure failure = DecodeFailure::Unreadable;
};

JpegContext& ContextOf(j_common_ptr info) { return *static_cast<JpegContext*>(info->client_data); }

[[noreturn]] void Leave(JpegContext& context, DecodeFailure why) {
  context.failure = why;
  std::longjmp(context.jump, 1);
}
[[noreturn]] void LeaveJpeg(j_common_ptr info) { Leave(ContextOf(info), DecodeFailure::Unreadable); }
// Warnings (a file cut short, stray bytes) are not failures, as for
// FreeImage; they are not printed either.
void QuietJpeg(j_common_ptr) {}

// A marker that ends a scan's data. A restart marker ends only its
// interval where the file has restart intervals: libjpeg resyncs there, a
// marker met too early being damage inside the picture, and decodes on.
// Without them, libjpeg reads nothing of the scan past one.
bool EndsTheData(const jpeg_decompress_struct& info, int marker) {
  return info.restart_interval == 0 || marker < JPEG_RST0 || marker > JPEG_RST0 + 7;
}

// Whether the decode is in the first block row of the first scan: data
// that ends there leaves no row of the picture.
bool InFirstRow(const jpeg_decompress_struct& info) { return info.input_scan_number <= 1 && info.input_iMCU_row == 0; }

// Where a scan's data runs out (the file ends, and the file source makes
// up an end marker, or a marker follows too soon), libjpeg decodes the rest
// as zeros: the picture is filled grey from there. A file cut in its rows
// shows its top part, as an interrupted download does; one whose data ends
// before the first row is complete (of the first scan) would be nothing but
// grey, and a large one takes seconds to fill: it is refused there.
//
// Huffman-coded data never ends at a marker by its rules, and libjpeg warns
// that the segment ended early only when the decode needs bits that are not
// there. The file's end alone is no sign: the decoder reads a little ahead,
// so a picture one block row high meets the end while its only row is
// still the current one, although every bit of it is there. Only during a
// decode: in the header, the end is an error.
void WarnJpeg(j_common_ptr info, int level) {
  JpegContext& context = ContextOf(info);
  const auto& decode = *reinterpret_cast<j_decompress_ptr>(info);
  if (level < 0 && info->err->msg_code == JWRN_HIT_MARKER && context.target && InFirstRow(decode) &&
      EndsTheData(decode, decode.unread_marker))
    Leave(context, DecodeFailure::NoRows);
}

// Where the decoder reaches a marker, or the file's end, during a decode.
//
// Huffman coding writes a byte at least in every restart interval: a first
// scan whose data ends with nothing in it but restart markers and fill
// bytes has none, whatever row the decoder has reached through the markers
// (each a damaged interval to libjpeg, filled grey).
//
// Arithmetic-coded data may end at a marker by its rules: the coder drops
// the zero bytes it would end with, the decoder supplies them, and no
// warning comes. A picture whose rows below the first code to nothing (one
// flat colour, a mark on white) ends its data in its first row and is
// whole, and so may its restart intervals be empty; a file cut there cannot
// be told from it by where its data ends. What does tell: a marker with no
// byte of data before it (every scan of more than one MCU codes some), and
// the file's end in the first row of a first scan that has more rows, since
// a whole file closes its data with a marker. (Its end alone is no sign in
// a picture one block row high: the decoder reads up to two bytes past what
// it decodes.)
void ReachedJpegMarker(j_decompress_ptr info, int marker, bool atDataStart, bool atFileEnd, bool dataSeen) {
  JpegContext& context = ContextOf(reinterpret_cast<j_common_ptr>(info));
  if (!context.target || info->input_scan_number > 1 || !EndsTheData(*info, marker)) return;
  if (!info->arith_code) {
    if (!dataSeen) Leave(context, DecodeFailure::NoRows);
    return;
  }
  if (!InFirstRow(*info)) return;
  const bool oneMcu = info->MCUs_per_row == 1 && info->MCU_rows_in_scan == 1;
  if ((atDataStart && !oneMcu) || (atFileEnd && info->total_iMCU_rows > 1)) Leave(context, DecodeFailure::NoRows);
}

// The file, read for libjpeg as its own file source reads it, but handed
// over in pieces that end where a marker begins: the decoder asks for more
// just as it reaches a marker, which tells where its data ran out.
struct JpegInput {
  jpeg_source_mgr manager{};  // first: libjpeg's pointer to it is one to this
  std::FILE* file = nullptr;
  static constexpr std::size_t kSize = 4096;
  std::array<JOCTET, kSize> buffer{};
  std::size_t held = 0;         // bytes read into the buffer
  std::size_t handed = 0;       // of them, handed to libjpeg
  std::uint64_t offset = 0;     // of the buffer's first byte (in the file, or past its end)
  std::uint64_t dataStart = 0;  // of the first scan's data, once the decode begins
  bool dataSeen = false;        // a byte of it (not a marker's, nor a fill byte) was handed over
  bool ended = false;           // the file's end was read
  bool started = false;         // a byte was handed over

  JpegInput() = default;
  JpegInput(const JpegInput&) = delete;
  JpegInput& operator=(const JpegInput&) = delete;
  ~JpegInput() {
    if (file) std::fclose(file);
  }

  static JpegInput& Of(j_decompress_ptr info) { return *reinterpret_cast<JpegInput*>(info->src); }

  // Where the file stands for libjpeg: the next byte it will take.
  std::uint64_t Position() const { return offset + handed - manager.bytes_in_buffer; }

  // Called as the decode begins, libjpeg having read up to the first scan's
  // data: what it holds of that data and has yet to take starts it.
  void DataBegins() {
    dataStart = Position();
    dataSeen = HoldsData(handed - manager.bytes_in_buffer, handed);
  }

  // Whether buffer[from, to), which holds no marker, holds a byte other
  // than a fill byte (FF): one of data (FF 00 is a data byte of FF).
  bool HoldsData(std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i)
      if (buffer[i] != 0xFF) return true;
    return false;
  }

  bool Open(const std::string& path) {
    const JpegFileOpener open = jpegFileOpener.load();
    file = open ? open(path.c_str()) : std::fopen(path.c_str(), "rb");
    return file != nullptr;
  }

  void Attach(j_decompress_ptr info) {
    manager.init_source = [](j_decompress_ptr) {};
    manager.fill_input_buffer = Fill;
    manager.skip_input_data = Skip;
    manager.resync_to_restart = jpeg_resync_to_restart;
    manager.term_source = [](j_decompress_ptr) {};
    info->src = &manager;
  }

  // The end of the piece that starts at `from`: before the next marker (the
  // run of FF bytes that begins it), or before a run of FF bytes at the end
  // of what is read, which a marker may follow.
  std::size_t PieceEnd(std::size_t from) const {
    const JOCTET* const bytes = buffer.data();
    for (std::size_t i = from; i < held;) {
      const void* ff = std::memchr(bytes + i, 0xFF, held - i);
      if (!ff) return held;
      i = static_cast<std::size_t>(static_cast<const JOCTET*>(ff) - bytes);
      std::size_t j = i + 1;
      while (j < held && bytes[j] == 0xFF) ++j;
      if (j == held) return ended ? held : i;
      if (bytes[j] != 0) return i;
      i = j + 1;  // FF 00: a data byte of FF
    }
    return held;
  }

  // The code of the marker that begins the buffer, or 0; where it ends.
  int MarkerAtStart(std::size_t* end) const {
    std::size_t j = 0;
    while (j < held && buffer[j] == 0xFF) ++j;
    if (j == 0 || j == held || buffer[j] == 0) return 0;
    *end = j + 1;
    return buffer[j];
  }

  static boolean Fill(j_decompress_ptr info) {
    // libjpeg asks once it has taken every byte handed over (its decoders
    // keep their own count meanwhile: the manager's may be out of date).
    JpegInput& in = Of(info);
    std::memmove(in.buffer.data(), in.buffer.data() + in.handed, in.held - in.handed);
    in.offset += in.handed;
    in.held -= in.handed;
    in.handed = 0;
    if (!in.ended && in.held < kSize) {
      const std::size_t want = kSize - in.held;
      const std::size_t got = std::fread(in.buffer.data() + in.held, 1, want, in.file);
      in.held += got;
      // A read that failed is no end of the file: the decode fails, and a
      // later read may well succeed.
      if (got < want && std::ferror(in.file)) ERREXIT(info, JERR_FILE_READ);
      in.ended = got < want;
    }
    std::size_t from = 0;
    int marker = 0;
    const bool atFileEnd = in.held == 0;
    if (atFileEnd) {
      if (!in.started) ERREXIT(info, JERR_INPUT_EMPTY);
      WARNMS(info, JWRN_JPEG_EOF);
      // An end marker made up, as libjpeg's file source makes it.
      in.buffer[0] = 0xFF;
      in.buffer[1] = JPEG_EOI;
      in.held = from = 2;
      marker = JPEG_EOI;
    } else {
      marker = in.MarkerAtStart(&from);
    }
    if (marker) ReachedJpegMarker(info, marker, in.offset == in.dataStart, atFileEnd, in.dataSeen);
    std::size_t end = in.PieceEnd(from);
    // A buffer of nothing but FF bytes, the file going on.
    if (end == 0) end = in.held;
    if (!in.dataSeen) in.dataSeen = in.HoldsData(from, end);
    in.handed = end;
    in.manager.next_input_byte = in.buffer.data();
    in.manager.bytes_in_buffer = end;
    in.started = true;
    return TRUE;
  }

  static void Skip(j_decompress_ptr info, long count) {
    jpeg_source_mgr& manager = Of(info).manager;
    if (count <= 0) return;
    while (static_cast<unsigned long>(count) > manager.bytes_in_buffer) {
      count -= static_cast<long>(manager.bytes_in_buffer);
      manager.next_input_byte += manager.bytes_in_buffer;
      manager.bytes_in_buffer = 0;
      Fill(info);
    }
    manager.next_input_byte += count;
    manager.bytes_in_buffer -= static_cast<std::size_t>(count);
  }
};
static_assert(std::is_standard_layout_v<JpegInput>);

// Called between the pieces of input libjpeg takes in, and for every call
// for rows: a file that would read scan after scan for ever ends here, and
// so does a decode whose target stops it while every scan is read before
// the first row.
void WatchJpeg(j_common_ptr info) {
  JpegContext& context = ContextOf(info);
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostJpegScans)
    Leave(context, DecodeFailure::TooManyScans);
  if (context.target && context.target->Stopping()) Leave(context, DecodeFailure::Stopped);
}

// The coefficients libjpeg keeps for the whole picture when the file has
// several scans (progressive, or components one scan each); a file of one
// scan is decoded a few rows at a time.
std::uint64_t JpegCoefficientBytes(const jpeg_decompress_struct& info) {
  if (!info.progressive_mode && info.comps_in_scan >= info.num_components) return 0;
  std::uint64_t bytes = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    const auto roundUp = [](std::uint64_t n, std::uint64_t m) { return m == 0 ? n : (n + m - 1) / m * m; };
    bytes = AddBytes(
        bytes, PictureBytes(roundUp(component.width_in_blocks, component.h_samp_factor),
                            roundUp(component.height_in_blocks, component.v_samp_factor), DCTSIZE2 * sizeof(JCOEF)));
  }
  return bytes;
}

// A row of CMYK (libjpeg's, from a CMYK or YCCK file) made blue, green, red,
// alpha in place, as FreeImage makes such a file RGB: the file's ink values
// are taken as Adobe writes them, inverted.
void CmykToBgra(std::uint8_t* row, int width) {
  for (int x = 0; x < width; ++x, row += 4) {
    const unsigned c = row[0], m = row[1], y = row[2], k = row[3];
    row[0] = static_cast<std::uint8_t>(k * y / 255);
    row[1] = static_cast<std::uint8_t>(k * m / 255);
    row[2] = static_cast<std::uint8_t>(k * c / 255);
    row[3] = 0xFF;
  }
}

class JpegRows final : public RowDecoder {
 public:
  ~JpegRows() override {
    if (created_) jpeg_destroy_decompress(&info_);
  }

  bool Open(const std::string& path, int reduction) {
    if (!input_.Open(path)) return false;
    info_.err = jpeg_std_error(&context_.errors);
    context_.errors.error_exit = LeaveJpeg;
    context_.errors.output_message = QuietJpeg;
    context_.errors.emit_message = WarnJpeg;
    jpeg_create_decompress(&info_);
    created_ = true;
    info_.client_data = &context_;
    context_.progress.progress_monitor = WatchJpeg;
    info_.progress = &context_.progress;
    return Start(reduction);
  }

  bool Decode(RowTarget& target) override {
    context_.target = &target;
    context_.failure = DecodeFailure::Unreadable;
    input_.DataBegins();
    if (setjmp(context_.jump)) return Failed(context_.failure);
    return ReadRows(target);
  }

  DecodeFailure Refusal() const { return context_.failure; }

 private:
  // The decode proper, left through longjmp on an error: it keeps nothing
  // on its stack that needs destroying. It stays out of the function that
  // calls setjmp, where the compiler may not keep what the target answers
  // (a stop flag read there was taken as raised).
  [[gnu::noinline]] bool ReadRows(RowTarget& target) {
    jpeg_start_decompress(&info_);
    while (info_.output_scanline < info_.output_height) {
      JSAMPROW rows[kBatch];
      const JDIMENSION first = info_.output_scanline;
      const JDIMENSION count = std::min<JDIMENSION>(kBatch, info_.output_height - first);
      bool stop = false;
      for (JDIMENSION k = 0; k < count && !stop; ++k) stop = !(rows[k] = target.RowAt(static_cast<int>(first + k)));
      if (stop) return Abort(target);
      JDIMENSION done = 0;
      while (done < count) done += jpeg_read_scanlines(&info_, rows + done, count - done);
      if (cmyk_)
        for (JDIMENSION k = 0; k < count; ++k) CmykToBgra(rows[k], width_);
      if (!target.Delivered(static_cast<int>(info_.output_scanline))) return Abort(target);
    }
    jpeg_finish_decompress(&info_);
    context_.target = nullptr;
    return true;
  }

  bool Start(int reduction) {
    if (setjmp(context_.jump)) return false;
    input_.Attach(&info_);
    jpeg_read_header(&info_, TRUE);
    // Refused before libjpeg allocates what the file asks for; libjpeg is
    // held to the budget as well, for anything this count leaves out.
    working_ = JpegCoefficientBytes(info_);
    if (!WithinPictureBudget(working_)) {
      context_.failure = DecodeFailure::TooLarge;
      return false;
    }
    info_.mem->max_memory_to_use = static_cast<long>(kPictureMemoryBudget);
    const bool colour =
        info_.num_components == 3 && (info_.jpeg_color_space == JCS_YCbCr || info_.jpeg_color_space == JCS_RGB);
    const bool grey = info_.num_components == 1 && info_.jpeg_color_space == JCS_GRAYSCALE;
    cmyk_ = info_.num_components == 4 && (info_.jpeg_color_space == JCS_CMYK || info_.jpeg_color_space == JCS_YCCK);
    if (!colour && !grey && !cmyk_) return false;
    // FreeImage's default load: the fast transform, no smoothing when
    // upsampling colour.
    info_.scale_num = 1;
    info_.scale_denom = static_cast<unsigned>(reduction);
    info_.dct_method = JDCT_IFAST;
    info_.do_fancy_upsampling = FALSE;
    info_.out_color_space = cmyk_ ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_calc_output_dimensions(&info_);
    width_ = static_cast<int>(info_.output_width);
    height_ = static_cast<int>(info_.output_height);
    return width_ > 0 && height_ > 0 && info_.output_components == 4;
  }

  bool Failed(DecodeFailure why) {
    context_.target = nullptr;
    failure_ = why;
    return false;
  }
  // The target took no more rows.
  bool Abort(RowTarget& target) {
    jpeg_abort_decompress(&info_);
    return Failed(target.Stopping() ? DecodeFailure::Stopped : DecodeFailure::Unreadable);
  }

  jpeg_decompress_struct info_{};
  JpegContext context_{};
  JpegInput input_;
  bool created_ = false;
  bool cmyk_ = false;
};

[[noreturn]] void LeavePng(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietPng(png_structp, png_const_charp) {}

class PngRows final : public RowDecoder {
 public:
  ~PngRows() override {
    if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
    if (file_) std::fclose(file_);
  }

  bool Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, LeavePng, QuietPng);
    if (!png_) return false;
    info_ = png_create_info_struct(png_);
    if (!info_) return false;
    return Start();
  }

  bool Decode(RowTarget& target) override {
    failure_ = DecodeFailure::Unreadable;
    if (setjmp(png_jmpbuf(png_))) return EndedAfterTheLastRow(target);
    return ReadRows(target);
  }

 private:
  // The decode proper, left through longjmp on an error: it keeps nothing
  // on its stack that needs destroying, and stays out of the function that
  // calls setjmp, as the JPEG decoder's does.
  [[gnu::noinline]] bool ReadRows(RowTarget& target) {
    // An interlaced file has whole rows only after its last pass.
    for (int pass = 0; pass < passes_; ++pass)
      for (int row = 0; row < height_; ++row) {
        std::uint8_t* memory = target.RowAt(row);
        if (!memory) return TookNoMore(target);
        lastRow_ = pass == passes_ - 1 && row == height_ - 1 ? memory : nullptr;
        png_read_row(png_, memory, nullptr);
        if (pass == passes_ - 1 && !RowRead(target, row, memory)) return false;
      }
    failure_ = DecodeFailure::None;
    return true;
  }

  // A row of the last pass is whole: coloured, and its batch reported.
  bool RowRead(RowTarget& target, int row, std::uint8_t* memory) {
    if (palette_) Colour(memory);
    if (((row + 1) % kBatch == 0 || row + 1 == height_) && !target.Delivered(row + 1)) return TookNoMore(target);
    return true;
  }

  // After an error: libpng checks the end of the image data (its checksum,
  // the last chunk's CRC) only once it has written the last row, and a file
  // cut short there, or damaged there, still has every row. libpng's count
  // of rows has then passed the last (its last pass, when interlaced).
  [[gnu::noinline]] bool EndedAfterTheLastRow(RowTarget& target) {
    const bool pastTheLast =
        png_get_current_pass_number(png_) >= 7 || png_get_current_row_number(png_) >= static_cast<png_uint_32>(height_);
    if (!lastRow_ || !pastTheLast || !RowRead(target, height_ - 1, lastRow_)) return false;
    failure_ = DecodeFailure::None;
    return true;
  }

  bool TookNoMore(RowTarget& target) {
    failure_ = target.Stopping() ? DecodeFailure::Stopped : DecodeFailure::Unreadable;
    return false;
  }

  // libpng reads the image data in pieces of a chunk and loses a piece that
  // the file ends inside, with the rows it holds. A file cut within the last
  // four bytes of its image data (an interrupted copy) has lost only the
  // checksum of the compressed stream, which is not checked: those bytes are
  // made up as zeros, once, and the read fails after the last row, where
  // Decode takes the picture as whole. A file that ends anywhere else fails
  // the read.
  static void ReadBytes(png_structp png, png_bytep data, png_size_t length) {
    constexpr std::size_t kChecksumBytes = 4;
    auto* self = static_cast<PngRows*>(png_get_io_ptr(png));
    const std::size_t read = std::fread(data, 1, length, self->file_);
    if (read == length) return;
    if (self->madeUpChecksum_ || length - read > kChecksumBytes) png_error(png, "Read Error");
    std::memset(data + read, 0, length - read);
    self->madeUpChecksum_ = true;
  }

  bool Start() {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_set_read_fn(png_, this, ReadBytes);
    // The checksum of the compressed image data is read after the last row,
    // and a file cut short may have lost it (see ReadBytes); the chunks' CRCs
    // guard the data meanwhile.
    png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png_, info_);
    const int type = png_get_color_type(png_, info_), depth = png_get_bit_depth(png_, info_);
    const bool transparency = png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
    palette_ = type == PNG_COLOR_TYPE_PALETTE;
    // FreeImage corrects a file's gamma for a screen of gamma 2.2. Under a
    // correction, its 16-bit pictures are corrected before they lose their
    // low bytes, and its palettes (a palette file's, a 4-bit grey file's)
    // come out corrected or not by the kind of file: those stay with it.
    double gamma = 0;
    if (png_get_gAMA(png_, info_, &gamma)) {
      if (PngGammaChangesPixels(gamma) && (depth == 16 || palette_ || (type == PNG_COLOR_TYPE_GRAY && depth == 4)))
        return false;
      png_set_gamma(png_, 2.2, gamma);
    }
    if (palette_) {
      // The indices, a byte each, are coloured here (Colour).
      if (depth < 8) png_set_packing(png_);
      opaque_ = !transparency;
    } else {
      // Greys of fewer bits are widened to 8, and a transparent grey or
      // colour becomes an alpha channel: compared before any correction,
      // as the PNG rules say (FreeImage's transparency table misses it on
      // a grey of fewer bits or a corrected one). Of 16 bits, the high
      // byte stays, as FreeImage's conversion to 8 bits keeps it.
      png_set_expand(png_);
      png_set_strip_16(png_);
      if ((type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png_);
      png_set_bgr(png_);
      opaque_ = (type & PNG_COLOR_MASK_ALPHA) == 0 && !transparency;
      if (opaque_) png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
    }
    passes_ = png_set_interlace_handling(png_);
    whole_ = passes_ > 1;
    png_read_update_info(png_, info_);
    width_ = static_cast<int>(png_get_image_width(png_, info_));
    height_ = static_cast<int>(png_get_image_height(png_, info_));
    if (width_ <= 0 || height_ <= 0) return false;
    if (palette_) return MakeColours(depth) && png_get_rowbytes(png_, info_) == static_cast<std::size_t>(width_);
    return png_get_rowbytes(png_, info_) == 4 * static_cast<std::size_t>(width_);
  }

  // The colour of every index, as FreeImage's palette holds it: the file's
  // entries, then those its bitmaps start with (grey levels in an 8-bit
  // bitmap, which 2-bit files and those with transparent entries load
  // into; black in 1- and 4-bit ones), and the file's transparency.
  bool MakeColours(int depth) {
    png_colorp entries = nullptr;
    int count = 0;
    if (!png_get_PLTE(png_, info_, &entries, &count)) return false;
    png_bytep alphas = nullptr;
    int transparent = 0;
    png_color_16p unused = nullptr;
    if (!opaque_) png_get_tRNS(png_, info_, &alphas, &transparent, &unused);
    const bool eightBits = depth == 2 || depth == 8 || !opaque_;
    for (int i = 0; i < 256; ++i) {
      const std::uint8_t grey = eightBits ? static_cast<std::uint8_t>(i) : 0;
      const png_color c = i < count ? entries[i] : png_color{grey, grey, grey};
      const std::uint8_t a = alphas && i < transparent ? alphas[i] : 255;
      colours_[static_cast<std::size_t>(i)] =
          static_cast<std::uint32_t>(c.blue) | static_cast<std::uint32_t>(c.green) << 8 |
          static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(a) << 24;
    }
    return true;
  }

  // A row of indices, a byte each at its start, made its 4-byte colours in
  // place (from its end, so that no index is overwritten before it is read).
  void Colour(std::uint8_t* row) const {
    for (int x = width_ - 1; x >= 0; --x) {
      const std::uint32_t c = colours_[row[x]];
      std::memcpy(row + 4 * static_cast<std::ptrdiff_t>(x), &c, 4);
    }
  }

  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  std::FILE* file_ = nullptr;
  int passes_ = 1;
  std::uint8_t* lastRow_ = nullptr;  // while libpng reads the last row of the last pass
  bool madeUpChecksum_ = false;      // the file ended inside its checksum
  bool palette_ = false;
  std::array<std::uint32_t, 256> colours_{};
};

}  // namespace

std::unique_ptr<RowDecoder> OpenJpegRows(const std::string& path, int reduction, DecodeFailure* failure) {
  if (failure) *failure = DecodeFailure::Unreadable;
  if (reduction != 1 && reduction != 2 && reduction != 4 && reduction != 8) return nullptr;
  auto decoder = std::make_unique<JpegRows>();
  if (!decoder->Open(path, reduction)) {
    if (failure) *failure = decoder->Refusal();
    return nullptr;
  }
  if (failure) *failure = DecodeFailure::None;
  return decoder;
}

void SetJpegFileOpener(JpegFileOpener open) { jpegFileOpener = open; }

std::unique_ptr<RowDecoder> OpenPngRows(const std::string& path) {
  if (auto plain = OpenPlainPngRows(path)) return plain;
  return OpenPngRowsWithLibpng(path);
}

std::unique_ptr<RowDecoder> OpenPngRowsWithLibpng(const std::string& path) {
  auto decoder = std::make_unique<PngRows>();
  if (!decoder->Open(path)) return nullptr;
  return decoder;
}

}  // namespace glim
