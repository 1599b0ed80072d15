#pragma once
// The cache folder of an image list, and deleting it. A list file
// "<name>.yil" in the Imagelists folder has its cache in the folder <name>
// beside it. Deleting or pruning acts on nothing else: a path that is not
// such a list file names no cache, a cache that is a symbolic link loses the
// link and never its target's files, and a sub-folder inside a cache stays.
#include <string>

namespace glim {

// The cache folder of `listFile`: its path without ".yil" (any letter case),
// when the file lies directly in `imagelistsFolder` and its name has a stem
// that names a folder of its own; "" otherwise.
std::string ListCacheFolder(const std::string& listFile, const std::string& imagelistsFolder);

// Deletes the cache folder of `listFile` (see ListCacheFolder): its regular
// files and links, then the folder itself when that leaves it empty; a
// cache that is a symbolic link is removed as a link. True when nothing of
// the cache is left (also when there was none to delete).
bool KillCacheFolder(const std::string& listFile, const std::string& imagelistsFolder);

}  // namespace glim
