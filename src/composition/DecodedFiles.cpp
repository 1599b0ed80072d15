#include "composition/DecodedFiles.h"

#include <system_error>

namespace glim {

const FIBITMAP* DecodedFileCache::Get(const std::string& kind, const std::string& path, const Decoder& decode,
                                      std::string& failure) {
  std::error_code ec;
  const auto modified = std::filesystem::last_write_time(path, ec);
  const bool known = !ec;
  const std::uintmax_t size = known ? std::filesystem::file_size(path, ec) : 0;
  const bool keep = known && !ec;

  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->kind != kind || it->path != path) continue;
    if (keep && it->modified == modified && it->size == size) {
      entries_.splice(entries_.begin(), entries_, it);
      return entries_.front().dib.get();
    }
    entries_.erase(it);  // the file changed or went
    break;
  }

  ++decodes_;
  Dib dib = decode(path, failure);
  if (!dib) return nullptr;
  // A file that cannot be asked for its time is decoded every time: its
  // entry has no path and lives only until the next call.
  const std::uint64_t bytes =
      keep ? static_cast<std::uint64_t>(FreeImage_GetPitch(dib.get())) * FreeImage_GetHeight(dib.get()) : 0;
  entries_.push_front(Entry{kind, keep ? path : std::string(), modified, size, bytes, std::move(dib)});
  Trim();
  return entries_.front().dib.get();
}

void DecodedFileCache::Trim() {
  // Entries without a path were for one use only: only the newest may stay.
  for (auto it = std::next(entries_.begin()); it != entries_.end();)
    it = it->path.empty() ? entries_.erase(it) : std::next(it);
  std::uint64_t total = 0;
  std::size_t count = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    total += it->bytes;
    ++count;
    // The newest entry always stays, however large.
    if (it != entries_.begin() && (count > maxEntries_ || total > maxBytes_)) {
      total -= it->bytes;
      --count;
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void DecodedFileCache::Clear() { entries_.clear(); }

}  // namespace glim
