#include "services/FileListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "services/Conventions.h"

namespace glim {

namespace fs = std::filesystem;

namespace {

enum class Kind { File, Folder, Other };

// The kind of a directory entry: a regular file (also through a link), a
// real folder (never a link to one, so no walk can loop), or anything else.
// The entry's type from readdir saves a stat call for nearly every name.
Kind KindOf(int dirFd, const struct dirent* e) {
  struct stat st {};
  switch (e->d_type) {
    case DT_REG:
      return Kind::File;
    case DT_DIR:
      return Kind::Folder;
    case DT_LNK:
      if (fstatat(dirFd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) return Kind::File;
      return Kind::Other;
    case DT_UNKNOWN:
      if (fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return Kind::Other;
      if (S_ISDIR(st.st_mode)) return Kind::Folder;
      if (S_ISREG(st.st_mode)) return Kind::File;
      if (S_ISLNK(st.st_mode) && fstatat(dirFd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) return Kind::File;
      return Kind::Other;
    default:
      return Kind::Other;
  }
}

void SortByName(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return NameLess(a, b); });
}

// Reads `folder` once: the names of the files that match `pattern` (when
// `files` is given) and of its sub-folders (when `folders` is given), each in
// name order. A folder we may not open reads as empty; one that does not
// exist, is no folder, or fails while being read is a failure.
bool ReadFolder(const std::string& folder, const std::string& pattern, std::vector<std::string>* files,
                std::vector<std::string>* folders) {
  if (files) files->clear();
  if (folders) folders->clear();
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return false;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return errno == EACCES || errno == EPERM;
  const int fd = dirfd(dir);
  bool ok = true;
  for (;;) {
    errno = 0;
    const struct dirent* e = readdir(dir);
    if (!e) {
      ok = errno == 0;
      break;
    }
    if (e->d_name[0] == '.') continue;  // hidden, and "." and ".."
    const std::string_view name(e->d_name);
    const bool wantedFile = files && MatchesPatternList(name, pattern);
    if (!wantedFile && !folders) continue;
    const Kind kind = KindOf(fd, e);
    if (kind == Kind::File && wantedFile)
      files->emplace_back(name);
    else if (kind == Kind::Folder && folders)
      folders->emplace_back(name);
  }
  closedir(dir);
  if (!ok) {
    if (files) files->clear();
    if (folders) folders->clear();
    return false;
  }
  if (files) SortByName(*files);
  if (folders) SortByName(*folders);
  return true;
}

}  // namespace

std::string NormaliseFolderPath(const std::string& folder) {
  std::string p = folder;
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}

bool FileList::SetPath(const std::string& folder) {
  path_ = NormaliseFolderPath(folder);
  return Refresh();
}

bool FileList::Refresh() { return ReadFolder(path_, pattern_, &names_, nullptr); }

bool FolderList::SetPath(const std::string& folder) {
  path_ = NormaliseFolderPath(folder);
  return Refresh();
}

bool FolderList::Refresh() {
  std::vector<std::string> names;
  const bool ok = ReadFolder(path_, "", nullptr, &names);
  SetPaths(names);
  return ok;
}

void FolderList::SetPaths(const std::vector<std::string>& names) {
  paths_.clear();
  for (const auto& n : names) paths_.push_back(path_ == "/" ? "/" + n : path_ + "/" + n);
}

bool ListFilesAndFolders(const std::string& folder, FileList& files, FolderList& folders) {
  files.path_ = NormaliseFolderPath(folder);
  folders.path_ = files.path_;
  std::vector<std::string> names;
  const bool ok = ReadFolder(files.path_, files.pattern_, &files.names_, &names);
  folders.SetPaths(names);
  return ok;
}

}  // namespace glim
