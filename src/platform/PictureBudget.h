#pragma once
// One picture may take at most a fixed amount of memory to decode. A few
// bytes of header can declare 65535 x 65535 pixels, or a progressive JPEG
// whose coefficients alone need gigabytes: such a file is refused from its
// header, before anything is allocated, and the show goes on as for an
// unreadable file. Real photos stay far below it: a 100-megapixel baseline
// JPEG is decoded row by row in a few tens of megabytes, a progressive one
// keeps about 300 MB of coefficients.
#include <cstdint>

namespace glim {

// The memory one picture's decode may need at once: its decoder's own
// buffers, the whole decoded picture where one is kept, and the sized image.
inline constexpr std::uint64_t kPictureMemoryBudget = std::uint64_t{1} << 30;

// width x height x bytesPerPixel, and the sum of two sizes, without ever
// wrapping: a product or sum past 64 bits stays at the largest value.
std::uint64_t PictureBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bytesPerPixel);
std::uint64_t AddBytes(std::uint64_t a, std::uint64_t b);

// Whether a decode that needs `bytes` of memory may go ahead.
bool WithinPictureBudget(std::uint64_t bytes);

}  // namespace glim
