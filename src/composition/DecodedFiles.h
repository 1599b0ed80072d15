#pragma once
// Masks and background pictures are used again and again during a show, so
// each is decoded once and kept while its file stays the same: an entry is
// decoded again when the file's modification time or size changes. A few
// entries are kept, the least recently used going first.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <string>

#include "platform/FreeImageSupport.h"

namespace glim {

class DecodedFileCache {
 public:
  // Makes the kept bitmap of a file; null on failure, with the reason in
  // `failure`.
  using Decoder = std::function<Dib(const std::string& path, std::string& failure)>;

  explicit DecodedFileCache(std::size_t maxEntries = 6, std::uint64_t maxBytes = 256ull << 20)
      : maxEntries_(maxEntries), maxBytes_(maxBytes) {}
  DecodedFileCache(const DecodedFileCache&) = delete;
  DecodedFileCache& operator=(const DecodedFileCache&) = delete;

  // The bitmap `decode` makes of the file at `path`, kept under `kind` (one
  // file can be kept in several forms). The bitmap stays owned by the
  // cache and lives until the next call or Clear; null when decoding failed.
  const FIBITMAP* Get(const std::string& kind, const std::string& path, const Decoder& decode, std::string& failure);

  void Clear();
  // How many times a file was decoded (for tests and benchmarks).
  std::uint64_t Decodes() const { return decodes_; }

 private:
  struct Entry {
    std::string kind;
    std::string path;
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    std::uint64_t bytes = 0;
    Dib dib;
  };
  void Trim();

  std::size_t maxEntries_;
  std::uint64_t maxBytes_;
  std::list<Entry> entries_;  // most recently used first
  std::uint64_t decodes_ = 0;
};

}  // namespace glim
