// M3U playlists as a user or another program wrote them: the line split and
// the resolution of every line against the playlist's folder. The file
// system is stood in for by a rule on the path, so that every branch (file
// found as written, beside the playlist, nowhere) is reached.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "show/Playlist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the playlist's folder and when the reading stops.
  const std::uint8_t options = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const char* bases[] = {"/home/ann/Music/", "", "/", "relative/dir/"};
  const std::string base = bases[options & 3];
  auto isFile = [](const std::string& path) {
    return path.size() % 3 == 0 || (path.size() >= 4 && path.compare(path.size() - 4, 4, ".mp3") == 0);
  };
  std::size_t lines = 0;
  const std::size_t stopAfter = options >> 2;
  const auto tracks = glim::ReadPlaylistTracks(bytes, base, isFile, [&] { return stopAfter && ++lines >= stopAfter; });
  for (const std::string& t : tracks)
    if (t.empty()) __builtin_trap();  // a track is never an empty name
  for (const std::string& line : glim::PlaylistLines(bytes)) (void)glim::ResolvePlaylistLine(line, base, isFile);
  return 0;
}
