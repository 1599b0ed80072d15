#pragma once
// PNG files of the plain kinds most photos come in, read without libpng:
// the chunks are walked here, the image data is inflated by ISA-L (several
// times as fast as zlib) and the rows are unfiltered here. Only files whose
// pixels libpng gives FreeImage unchanged are taken: 8 or 16 bits a sample
// (of which FreeImage keeps the high byte), grey or RGB, with or without
// alpha, not interlaced, and no chunk that changes colours (a gamma libpng
// corrects, a transparent colour, a palette); every chunk's CRC must hold,
// but that of the image data's last chunk, which the file may end inside
// once every row is there, as libpng reads such a file. Others are for
// libpng (OpenPngRows).
#include <memory>
#include <string>

#include "platform/RowDecoders.h"

namespace glim {

// The rows of such a PNG as OpenPngRows delivers them; null for any other
// file.
std::unique_ptr<RowDecoder> OpenPlainPngRows(const std::string& path);

// Whether libpng corrects the pixels of a file of this gamma (as
// png_get_gAMA gives it) for a screen of gamma 2.2, as FreeImage asks it
// to: it leaves alone a file within 5 % of the screen's.
bool PngGammaChangesPixels(double fileGamma);

}  // namespace glim
