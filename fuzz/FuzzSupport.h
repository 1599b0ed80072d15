#pragma once
// What the fuzz targets share: a scratch folder of their own (in memory
// where the machine has /dev/shm), files written into it, the input cut into
// parts, and the report of a broken promise.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "services/Conventions.h"

namespace glim::fuzz {

// The folder is made on first use and removed when the process ends normally.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    std::error_code ec;
    const std::string base = std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                                 ? "/dev/shm"
                                 : std::filesystem::temp_directory_path(ec).string();
    std::string pattern = base + "/glimmerly-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    static std::string remove;
    remove = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(remove, ignored);
    });
    return pattern;
  }();
  return folder;
}

inline std::string ScratchPath(const std::string& name) { return ScratchFolder() + "/" + name; }

// Writes the bytes to the scratch file `name` and returns its path.
inline std::string WriteScratch(const std::string& name, std::string_view bytes) {
  const std::string path = ScratchPath(name);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline std::string ReadScratch(const std::string& path) { return ReadWholeFile(path).value_or(""); }

inline void RemoveScratch(const std::string& name) {
  std::error_code ignored;
  std::filesystem::remove(ScratchPath(name), ignored);
}

// The input cut at its first `count - 1` NUL bytes: the parts after the last
// NUL there is are missing.
struct Parts {
  std::vector<std::string_view> text;
  std::vector<bool> present;
};
inline Parts SplitAtNul(std::string_view data, std::size_t count) {
  Parts p{std::vector<std::string_view>(count), std::vector<bool>(count, false)};
  for (std::size_t i = 0; i < count; ++i) {
    p.present[i] = true;
    const std::size_t nul = i + 1 < count ? data.find('\0') : std::string_view::npos;
    if (nul == std::string_view::npos) {
      p.text[i] = data;
      break;
    }
    p.text[i] = data.substr(0, nul);
    data.remove_prefix(nul + 1);
  }
  return p;
}

// A promise of the code under test did not hold: report it as a crash.
[[noreturn]] inline void Broken(const std::string& what) {
  std::fprintf(stderr, "broken promise: %s\n", what.c_str());
  std::abort();
}
inline void Expect(bool holds, const std::string& what) {
  if (!holds) Broken(what);
}

}  // namespace glim::fuzz
