#pragma once
// Pictures for the benchmarks. A photo: soft gradients, a few shapes and
// light grain, so that it compresses and decodes as camera pictures do;
// heavy grain makes a noisy photo (a high-ISO shot, slow to decode). Saved
// as a baseline or progressive JPEG, or as a PNG (of 8 or 16 bits a sample,
// or of 256 colours), by the file's extension and the kind asked for.
#include <FreeImage.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/FreeImageSupport.h"

namespace glim::bench {

struct PhotoKind {
  int grain = 4;             // the grain's amplitude, in levels
  bool progressive = false;  // a progressive JPEG
  bool deep = false;         // a PNG of 16 bits a sample, as ImageMagick writes one
  bool palette = false;      // a PNG of 256 colours
};

inline bool IsPngPath(const std::string& path) {
  return path.size() >= 4 &&
         (path.compare(path.size() - 4, 4, ".png") == 0 || path.compare(path.size() - 4, 4, ".PNG") == 0);
}

// The photo as ImageMagick writes a picture of 8 bits a sample at 16 by
// default (each level v as v * 257), with the chunks it adds: the sRGB
// gamma and chromaticities, a white background and its dates.
inline bool WriteDeepPng(const std::string& path, FIBITMAP* photo) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const int width = static_cast<int>(FreeImage_GetWidth(photo)), height = static_cast<int>(FreeImage_GetHeight(photo));
  std::vector<png_byte> row(6 * static_cast<std::size_t>(width));
  bool ok = info && !setjmp(png_jmpbuf(png));
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 16, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_gAMA_fixed(png, info, 45455);
    png_set_cHRM_fixed(png, info, 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000);
    png_color_16 white{};
    white.red = white.green = white.blue = 65535;
    png_set_bKGD(png, info, &white);
    png_text dates[2] = {};
    dates[0].compression = dates[1].compression = PNG_TEXT_COMPRESSION_NONE;
    dates[0].key = const_cast<char*>("date:create");
    dates[1].key = const_cast<char*>("date:modify");
    dates[0].text = dates[1].text = const_cast<char*>("2024-05-04T10:20:30+00:00");
    png_set_text(png, info, dates, 2);
    png_set_compression_level(png, 7);  // ImageMagick's quality 75
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const BYTE* line = FreeImage_GetScanLine(photo, height - 1 - y);
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c) {
          const BYTE v = line[3 * x + (c == 0 ? FI_RGBA_RED : c == 1 ? FI_RGBA_GREEN : FI_RGBA_BLUE)];
          row[6 * static_cast<std::size_t>(x) + 2 * static_cast<std::size_t>(c)] = v;
          row[6 * static_cast<std::size_t>(x) + 2 * static_cast<std::size_t>(c) + 1] = v;
        }
      png_write_row(png, row.data());
    }
    png_write_end(png, info);
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return std::fclose(file) == 0 && ok;
}

inline bool WriteBenchPhoto(const std::string& path, int width, int height, PhotoKind kind = {}) {
  EnsureFreeImage();
  Dib dib(FreeImage_Allocate(width, height, 24));
  if (!dib) return false;
  std::uint32_t seed = 12345;
  for (int y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(dib.get(), height - 1 - y);
    const double fy = static_cast<double>(y) / height;
    for (int x = 0; x < width; ++x) {
      const double fx = static_cast<double>(x) / width;
      seed = seed * 1664525u + 1013904223u;
      const int grain = static_cast<int>((seed >> 16) % static_cast<unsigned>(2 * kind.grain + 1)) - kind.grain;
      // Sky above a hill line, a sun, and a few leafy blotches.
      const double hill = 0.62 + 0.08 * std::sin(fx * 7.0) + 0.03 * std::sin(fx * 31.0);
      double r, g, b;
      if (fy < hill) {
        r = 90 + 120 * fy;
        g = 140 + 80 * fy;
        b = 230 - 40 * fy;
        const double d = std::hypot(fx - 0.7, (fy - 0.25) * height / width);
        if (d < 0.06) r = g = 250, b = 210;
      } else {
        const double leaf = 0.5 + 0.5 * std::sin(fx * 90.0 + std::sin(fy * 60.0) * 3.0) * std::cos(fy * 70.0);
        r = 40 + 50 * leaf;
        g = 80 + 90 * leaf;
        b = 30 + 30 * leaf;
      }
      line[3 * x + FI_RGBA_RED] = static_cast<BYTE>(std::clamp(r + grain, 0.0, 255.0));
      line[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>(std::clamp(g + grain, 0.0, 255.0));
      line[3 * x + FI_RGBA_BLUE] = static_cast<BYTE>(std::clamp(b + grain, 0.0, 255.0));
    }
  }
  if (kind.deep) return WriteDeepPng(path, dib.get());
  if (kind.palette) {
    Dib colours(FreeImage_ColorQuantize(dib.get(), FIQ_WUQUANT));
    return colours && FreeImage_Save(FIF_PNG, colours.get(), path.c_str(), PNG_DEFAULT) != FALSE;
  }
  if (IsPngPath(path)) return FreeImage_Save(FIF_PNG, dib.get(), path.c_str(), PNG_DEFAULT) != FALSE;
  return FreeImage_Save(FIF_JPEG, dib.get(), path.c_str(), 90 | (kind.progressive ? JPEG_PROGRESSIVE : 0)) != FALSE;
}

// An image mask: an ellipse with a soft edge, white inside, as an 8-bit
// greyscale JPEG.
inline bool WriteBenchMask(const std::string& path, int width, int height) {
  EnsureFreeImage();
  Dib dib(FreeImage_Allocate(width, height, 8));
  if (!dib) return false;
  for (int y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(dib.get(), y);
    const double fy = (y + 0.5) / height * 2 - 1;
    for (int x = 0; x < width; ++x) {
      const double fx = (x + 0.5) / width * 2 - 1;
      const double r = std::sqrt(fx * fx + fy * fy);
      line[x] = static_cast<BYTE>(std::clamp((1.0 - r) * 12.0 * 255.0, 0.0, 255.0));
    }
  }
  return FreeImage_Save(FIF_JPEG, dib.get(), path.c_str(), 90) != FALSE;
}

// A background tile: a soft pattern, as a JPEG.
inline bool WriteBenchTile(const std::string& path, int width, int height) {
  EnsureFreeImage();
  Dib dib(FreeImage_Allocate(width, height, 24));
  if (!dib) return false;
  for (int y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(dib.get(), y);
    for (int x = 0; x < width; ++x) {
      const double v = 0.5 + 0.25 * std::sin(x * 0.05) + 0.25 * std::cos(y * 0.07);
      line[3 * x + FI_RGBA_RED] = static_cast<BYTE>(60 + 60 * v);
      line[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>(50 + 40 * v);
      line[3 * x + FI_RGBA_BLUE] = static_cast<BYTE>(40 + 30 * v);
    }
  }
  return FreeImage_Save(FIF_JPEG, dib.get(), path.c_str(), 90) != FALSE;
}

}  // namespace glim::bench
