#pragma once
// 16-bit PCM WAV files for the tests and benchmarks that play sound: the
// file around given samples, and a sine tone.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace glim::test {

// A WAV file of 16-bit samples (`data`: little-endian, channels interleaved;
// whatever it holds counts as the data chunk).
inline std::string PcmWav(std::string_view data, std::uint32_t rate, std::uint16_t channels) {
  auto u32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  auto u16 = [](std::uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
  const std::uint16_t block = static_cast<std::uint16_t>(channels * 2);
  return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(channels) +
         u32(rate) + u32(rate * block) + u16(block) + u16(16) + "data" + u32(static_cast<std::uint32_t>(data.size())) +
         std::string(data);
}

inline void WriteToneWav(const std::string& path, double seconds, std::uint32_t rate = 8000, std::uint16_t channels = 1,
                         double hertz = 440.0) {
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::string data;
  data.reserve(static_cast<std::size_t>(frames) * channels * 2);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const auto v = static_cast<std::int16_t>(6000.0 * std::sin(2 * 3.14159265358979 * hertz * i / rate));
    for (std::uint16_t c = 0; c < channels; ++c) {
      data += static_cast<char>(v & 0xFF);
      data += static_cast<char>((v >> 8) & 0xFF);
    }
  }
  std::ofstream(path, std::ios::binary) << PcmWav(data, rate, channels);
}

}  // namespace glim::test
