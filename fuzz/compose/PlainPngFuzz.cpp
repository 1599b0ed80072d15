// PNG files as the show's own PNG reader reads them, and as its libpng row
// decoder reads them (with the transforms it asks for and the colours it
// gives palette indices). Every chunk's CRC is made to hold first (a fuzzer
// would seldom guess one), so that what gets tried is the walk over the
// chunks, the inflating of the image data and the unfiltering of its rows.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/PlainPngRows.h"

namespace {

std::uint32_t BigEndian(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 | static_cast<unsigned char>(s[at + 3]);
}

// Each row lands in the same place and is forgotten.
class OneRow : public glim::RowTarget {
 public:
  explicit OneRow(int width) : row_(4 * static_cast<std::size_t>(width)) {}
  std::uint8_t* RowAt(int) override { return row_.data(); }
  bool Delivered(int) override { return true; }

 private:
  std::vector<std::uint8_t> row_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = BigEndian(bytes, at);
    if (length > bytes.size() - at - 12) break;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), length + 4);
    for (int k = 0; k < 4; ++k) bytes[at + 8 + length + k] = static_cast<char>(crc >> (24 - 8 * k));
    at += 12 + length;
  }
  const std::string path = glim::fuzz::WriteScratch("plain.png", bytes);
  for (auto open : {glim::OpenPlainPngRows, glim::OpenPngRowsWithLibpng}) {
    auto decoder = open(path);
    // Pictures of many pixels test the time they take, not the reader.
    if (!decoder || static_cast<unsigned long long>(decoder->Width()) * decoder->Height() > (1ull << 22)) continue;
    OneRow target(decoder->Width());
    (void)decoder->Decode(target);
  }
  return 0;
}
