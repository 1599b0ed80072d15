#pragma once
// Pictures refused for a fault of their own file (more scans than a decode
// accepts, past the picture budget, no format the show reads, data that
// ends before the first row) cost the same to refuse on every pass, some
// of them seconds of processor time: the show remembers them and does not
// read them again while their files stay as they were. A file counts as
// unchanged while its size and modification time do.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace glim {

struct FileStamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` now; none when it is not there or is no
// file.
std::optional<FileStamp> StampOf(const std::string& path);

class RefusedPictures {
 public:
  // The file at `path` was refused as it was at `stamp`.
  void Remember(const std::string& path, const FileStamp& stamp);
  // Whether the file was refused as it is at `stamp`.
  bool Holds(const std::string& path, const FileStamp& stamp) const;
  void Clear() { refused_.clear(); }

 private:
  std::unordered_map<std::string, FileStamp> refused_;
};

}  // namespace glim
