#include "platform/RowDecoders.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "platform/PlainPngRows.h"

namespace glim {

namespace {

// Rows are reported in batches: often enough to keep whoever waits busy.
constexpr int kBatch = 16;

// libjpeg's and libpng's errors leave through longjmp: the functions that
// call them keep nothing on their stack that needs destroying, and state
// that outlives a jump lives in the decoder objects.

struct JpegError {
  jpeg_error_mgr manager;  // first: libjpeg hands this back as the error manager
  std::jmp_buf jump;
};

[[noreturn]] void LeaveJpeg(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
// Warnings (a file cut short, stray bytes) are not failures, as for
// FreeImage; they are not printed either.
void QuietJpeg(j_common_ptr) {}

class JpegRows final : public RowDecoder {
 public:
  ~JpegRows() override {
    if (created_) jpeg_destroy_decompress(&info_);
    if (file_) std::fclose(file_);
  }

  bool Open(const std::string& path, int reduction) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    info_.err = jpeg_std_error(&error_.manager);
    error_.manager.error_exit = LeaveJpeg;
    error_.manager.output_message = QuietJpeg;
    jpeg_create_decompress(&info_);
    created_ = true;
    return Start(reduction);
  }

  bool Decode(RowTarget& target) override {
    if (setjmp(error_.jump)) return false;
    jpeg_start_decompress(&info_);
    while (info_.output_scanline < info_.output_height) {
      JSAMPROW rows[kBatch];
      const JDIMENSION first = info_.output_scanline;
      const JDIMENSION count = std::min<JDIMENSION>(kBatch, info_.output_height - first);
      bool stop = false;
      for (JDIMENSION k = 0; k < count && !stop; ++k) stop = !(rows[k] = target.RowAt(static_cast<int>(first + k)));
      if (stop) {
        jpeg_abort_decompress(&info_);
        return false;
      }
      JDIMENSION done = 0;
      while (done < count) done += jpeg_read_scanlines(&info_, rows + done, count - done);
      if (!target.Delivered(static_cast<int>(info_.output_scanline))) {
        jpeg_abort_decompress(&info_);
        return false;
      }
    }
    jpeg_finish_decompress(&info_);
    return true;
  }

 private:
  bool Start(int reduction) {
    if (setjmp(error_.jump)) return false;
    jpeg_stdio_src(&info_, file_);
    jpeg_read_header(&info_, TRUE);
    // FreeImage converts CMYK and YCCK its own way: those stay with it.
    const bool colour =
        info_.num_components == 3 && (info_.jpeg_color_space == JCS_YCbCr || info_.jpeg_color_space == JCS_RGB);
    const bool grey = info_.num_components == 1 && info_.jpeg_color_space == JCS_GRAYSCALE;
    if (!colour && !grey) return false;
    // FreeImage's default load: the fast transform, no smoothing when
    // upsampling colour.
    info_.scale_num = 1;
    info_.scale_denom = static_cast<unsigned>(reduction);
    info_.dct_method = JDCT_IFAST;
    info_.do_fancy_upsampling = FALSE;
    info_.out_color_space = JCS_EXT_BGRX;
    jpeg_calc_output_dimensions(&info_);
    width_ = static_cast<int>(info_.output_width);
    height_ = static_cast<int>(info_.output_height);
    return width_ > 0 && height_ > 0 && info_.output_components == 4;
  }

  jpeg_decompress_struct info_{};
  JpegError error_{};
  std::FILE* file_ = nullptr;
  bool created_ = false;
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
    if (setjmp(png_jmpbuf(png_))) return false;
    // An interlaced file has whole rows only after its last pass.
    for (int pass = 0; pass < passes_; ++pass)
      for (int row = 0; row < height_; ++row) {
        std::uint8_t* memory = target.RowAt(row);
        if (!memory) return false;
        png_read_row(png_, memory, nullptr);
        const bool last = pass == passes_ - 1;
        if (last && ((row + 1) % kBatch == 0 || row + 1 == height_) && !target.Delivered(row + 1)) return false;
      }
    return true;
  }

 private:
  bool Start() {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_init_io(png_, file_);
    png_read_info(png_, info_);
    const int type = png_get_color_type(png_, info_);
    if (png_get_bit_depth(png_, info_) != 8) return false;
    if (type != PNG_COLOR_TYPE_GRAY && type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGB_ALPHA) return false;
    if (png_get_valid(png_, info_, PNG_INFO_tRNS)) return false;
    // FreeImage corrects a file's gamma for a screen of gamma 2.2.
    double gamma = 0;
    if (png_get_gAMA(png_, info_, &gamma)) png_set_gamma(png_, 2.2, gamma);
    if (type == PNG_COLOR_TYPE_GRAY) png_set_gray_to_rgb(png_);
    png_set_bgr(png_);
    opaque_ = type != PNG_COLOR_TYPE_RGB_ALPHA;
    if (opaque_) png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
    passes_ = png_set_interlace_handling(png_);
    whole_ = passes_ > 1;
    png_read_update_info(png_, info_);
    width_ = static_cast<int>(png_get_image_width(png_, info_));
    height_ = static_cast<int>(png_get_image_height(png_, info_));
    return width_ > 0 && height_ > 0 && png_get_rowbytes(png_, info_) == 4 * static_cast<std::size_t>(width_);
  }

  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  std::FILE* file_ = nullptr;
  int passes_ = 1;
};

}  // namespace

std::unique_ptr<RowDecoder> OpenJpegRows(const std::string& path, int reduction) {
  if (reduction != 1 && reduction != 2 && reduction != 4 && reduction != 8) return nullptr;
  auto decoder = std::make_unique<JpegRows>();
  if (!decoder->Open(path, reduction)) return nullptr;
  return decoder;
}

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
