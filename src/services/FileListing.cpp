#include "services/FileListing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "services/Conventions.h"

namespace glim {

namespace fs = std::filesystem;

namespace {

// Reads the entries of `folder` that `want` accepts, sorted by name.
template <typename Want>
bool ReadFolder(const std::string& folder, Want want, std::vector<std::string>& out) {
  out.clear();
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return false;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  if (ec) return false;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return false;
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    want(*it, name, out);
  }
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return NameLess(a, b); });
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

bool FileList::Refresh() {
  return ReadFolder(
      path_,
      [this](const fs::directory_entry& e, const std::string& name, std::vector<std::string>& out) {
        std::error_code ec;
        if (e.is_regular_file(ec) && MatchesPatternList(name, pattern_)) out.push_back(name);
      },
      names_);
}

bool FolderList::SetPath(const std::string& folder) {
  path_ = NormaliseFolderPath(folder);
  return Refresh();
}

bool FolderList::Refresh() {
  std::vector<std::string> names;
  const bool ok = ReadFolder(
      path_,
      [](const fs::directory_entry& e, const std::string& name, std::vector<std::string>& out) {
        std::error_code ec;
        if (e.is_directory(ec) && !e.is_symlink(ec)) out.push_back(name);
      },
      names);
  paths_.clear();
  for (const auto& n : names) paths_.push_back(path_ == "/" ? "/" + n : path_ + "/" + n);
  return ok;
}

}  // namespace glim
