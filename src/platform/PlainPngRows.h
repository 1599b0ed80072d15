#pragma once
// PNG files of the plain kinds most photos come in, read without libpng:
// the chunks are walked here, the image data is inflated by ISA-L (several
// times as fast as zlib) and the rows are unfiltered here. Only files whose
// pixels libpng would deliver unchanged are taken: 8 bits a channel, grey,
// RGB or RGB with alpha, not interlaced, and no chunk that changes colours
// (gamma, colour space, a transparent colour, a palette); every chunk's CRC
// must hold. Others are for libpng (OpenPngRows).
#include <memory>
#include <string>

#include "platform/RowDecoders.h"

namespace glim {

// The rows of such a PNG as OpenPngRows delivers them; null for any other
// file.
std::unique_ptr<RowDecoder> OpenPlainPngRows(const std::string& path);

}  // namespace glim
