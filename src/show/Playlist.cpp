/*
 * Reads an M3U playlist and resolves its lines to existing track files. ReadPlaylistFile loads at
 * most kMaxPlaylistBytes of the file, and PlaylistLines strips a UTF-8 byte-order mark and splits
 * the bytes into trimmed lines. ReadPlaylistTracks passes each line through ResolvePlaylistLine,
 * which uses the caller's file test to decide what counts as a track.
 */
#include "show/Playlist.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "services/Conventions.h"

namespace glim {

std::vector<std::string> PlaylistLines(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::vector<std::string> lines;
  for (const std::string_view line : SplitLineViews(bytes)) lines.push_back(Trim(line));
  return lines;
}

std::string ResolvePlaylistLine(std::string_view line, std::string_view base,
                                const std::function<bool(const std::string&)>& isFile) {
  // The empty check must come first: path.front() below needs at least one character.
  if (line.empty() || line.front() == '#') return {};
  // Web addresses and other URLs are never fetched or played.
  if (line.find("://") != std::string_view::npos) return {};
  const std::string path = ReplaceAll(line, "\\", "/");
  // A path with an embedded NUL character cannot be passed to the file system as a whole name, so
  // it is rejected.
  if (path.find('\0') != std::string::npos) return {};
  // A leading slash is tried first as an absolute path, and only then beside the playlist.
  if (path.front() == '/') {
    if (isFile(path)) return path;
    // "\Rock\a.mp3" beside the playlist: relative to its folder.
    if (base.empty()) return {};
    // base ends with "/", so the path's own slash is dropped: "/music/" plus "/Rock/a.mp3" gives
    // "/music/Rock/a.mp3".
    const std::string beside = std::string(base) + path.substr(1);
    return isFile(beside) ? beside : std::string();
  }
  if (base.empty()) return isFile(path) ? path : std::string();
  const std::string beside = std::string(base) + path;
  return isFile(beside) ? beside : std::string();
}

std::vector<std::string> ReadPlaylistTracks(std::string_view bytes, std::string_view base,
                                            const std::function<bool(const std::string&)>& isFile,
                                            const std::function<bool()>& stop) {
  std::vector<std::string> tracks;
  for (const std::string& line : PlaylistLines(bytes)) {
    std::string track = ResolvePlaylistLine(line, base, isFile);
    if (!track.empty()) tracks.push_back(std::move(track));
    // stop is asked after the line is handled, so a track already resolved is kept.
    if (stop && stop()) break;
  }
  return tracks;
}

std::optional<std::string> ReadPlaylistFile(const std::string& path) {
  if (!IsTrackFile(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // When the size cannot be read, the buffer takes the full limit. Either way it is shrunk
  // afterwards to what was actually read, so a short read at end of file is not an error; only
  // bad() fails.
  std::string bytes(ec ? kMaxPlaylistBytes : std::min<std::uintmax_t>(size, kMaxPlaylistBytes), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

bool IsTrackFile(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace glim
