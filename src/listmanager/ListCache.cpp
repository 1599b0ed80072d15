/*
 * Maps a list file to its cache folder by name and deletes that folder's files. ListCacheFolder
 * accepts only a ".yil" file lying directly in the Imagelists folder and strips the extension.
 * KillCacheFolder goes through it, so a path it rejects leaves the disk untouched.
 */
#include "listmanager/ListCache.h"

#include <filesystem>
#include <system_error>

#include "services/Conventions.h"

namespace glim {

namespace fs = std::filesystem;

namespace {

// The folder's path without a trailing separator, "." and ".." resolved.
fs::path NormalFolder(const std::string& folder) {
  fs::path p = fs::path(folder).lexically_normal();
  // Drops the empty last segment a trailing separator leaves: "/a/b/" stays "/a/b/" after
  // normalising and becomes "/a/b" here, while a root such as "/" keeps its form.
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

}  // namespace

std::string ListCacheFolder(const std::string& listFile, const std::string& imagelistsFolder) {
  if (listFile.empty() || imagelistsFolder.empty()) return "";
  const fs::path file = fs::path(listFile).lexically_normal();
  const std::string name = file.filename().string();
  if (!EndsWithNoCase(name, ".yil")) return "";
  const std::string stem = name.substr(0, name.size() - 4);
  if (stem.empty() || stem == "." || stem == "..") return "";
  // Both sides are normalised, so "dir/./x.yil" matches the folder "dir/"; a file in a sub-folder
  // of it gives no cache.
  if (file.parent_path() != NormalFolder(imagelistsFolder)) return "";
  return (file.parent_path() / stem).string();
}

bool KillCacheFolder(const std::string& listFile, const std::string& imagelistsFolder) {
  const std::string cache = ListCacheFolder(listFile, imagelistsFolder);
  if (cache.empty()) return true;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(cache, ec);
  if (ec || !fs::exists(status)) return true;
  if (fs::is_symlink(status)) return fs::remove(cache, ec) && !ec;
  // A plain file of the cache's name is not a cache.
  if (!fs::is_directory(status)) return true;
  // Only regular files and links are removed; an entry whose status cannot be read is left in
  // place.
  for (fs::directory_iterator it(cache, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryEc;
    const fs::file_status s = it->symlink_status(entryEc);
    if (!entryEc && (fs::is_regular_file(s) || fs::is_symlink(s))) fs::remove(it->path(), entryEc);
  }
  fs::remove(cache, ec);  // fails while a sub-folder or a stubborn file is left
  // Success is judged by whether anything is still at the cache's path, not by the removal calls.
  return !fs::exists(fs::symlink_status(cache, ec));
}

}  // namespace glim
