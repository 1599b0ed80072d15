/*
 * StampOf reads a file's size and modification time. RefusedPictures keeps the last stamp
 * remembered for each path. Holds matches only while that stamp equals the current one, so a
 * changed file is read again.
 */
#include "composition/RefusedPictures.h"

#include <system_error>

namespace glim {

std::optional<FileStamp> StampOf(const std::string& path) {
  std::error_code ec;
  FileStamp stamp;
  // A folder has no size, and so no stamp.
  stamp.size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  stamp.modified = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return stamp;
}

void RefusedPictures::Remember(const std::string& path, const FileStamp& stamp) { refused_[path] = stamp; }

bool RefusedPictures::Holds(const std::string& path, const FileStamp& stamp) const {
  const auto it = refused_.find(path);
  return it != refused_.end() && it->second == stamp;
}

}  // namespace glim
