#pragma once
// The music playlist (M3U) as the show reads it: one entry per
// line; a line names a track by an absolute path or by a path relative to
// the playlist's own folder, with "/" or "\" as separators. Lines that name
// no existing file (comments, web addresses, folders, missing files, empty
// lines) are not tracks. Nothing else of the M3U format is interpreted.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glim {

// The playlist bytes as lines: a UTF-8 byte-order mark dropped, split at
// CR LF, LF or CR, each line trimmed of blanks.
std::vector<std::string> PlaylistLines(std::string_view bytes);

// The track a line names, or "" for none. `base` is the playlist's folder
// with its trailing "/"; `isFile` tells whether a path names an existing
// file (folders are no tracks).
std::string ResolvePlaylistLine(std::string_view line, std::string_view base,
                                const std::function<bool(const std::string&)>& isFile);

// Every track of a playlist's bytes, in file order. `stop`, when given, is
// asked after every line and ends the reading early when it answers true.
std::vector<std::string> ReadPlaylistTracks(std::string_view bytes, std::string_view base,
                                            const std::function<bool(const std::string&)>& isFile,
                                            const std::function<bool()>& stop = {});

// Playlists larger than this are read only this far.
inline constexpr std::size_t kMaxPlaylistBytes = 4u << 20;

// The bytes of the playlist file (at most kMaxPlaylistBytes), or nothing
// when it is missing, a folder, or cannot be read.
std::optional<std::string> ReadPlaylistFile(const std::string& path);

// True for an existing regular file (or a link to one).
bool IsTrackFile(const std::string& path);

}  // namespace glim
