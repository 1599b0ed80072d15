#pragma once
// Listings of one folder: the files that match a name pattern, or the
// sub-folders. Patterns ("*.JPG;*.BMP") match without regard to letter case;
// names starting with "." count as hidden and are not listed; entries sort by
// name without regard to case, ties broken by bytes.
#include <string>
#include <vector>

namespace glim {

class FolderList;

class FileList {
 public:
  FileList() = default;
  explicit FileList(std::string pattern) : pattern_(std::move(pattern)) {}

  // Points the list at `folder` and reads it. False (and an empty list) when
  // the folder does not exist or cannot be read.
  bool SetPath(const std::string& folder);
  void SetPattern(const std::string& pattern) { pattern_ = pattern; }
  const std::string& Pattern() const { return pattern_; }
  // Reads the folder again. False when it cannot be read.
  bool Refresh();

  std::size_t ListCount() const { return names_.size(); }
  // The name of the file at `index`, without its folder.
  const std::string& List(std::size_t index) const { return names_[index]; }
  const std::vector<std::string>& Names() const { return names_; }
  // The folder as the list holds it: without a trailing separator, except
  // the root "/".
  const std::string& Path() const { return path_; }

 private:
  friend bool ListFilesAndFolders(const std::string&, FileList&, FolderList&);
  std::string pattern_ = "*";
  std::string path_;
  std::vector<std::string> names_;
};

class FolderList {
 public:
  // Points the list at `folder` and reads its sub-folders (symbolic links to
  // folders are not listed, so no walk can loop). False when it cannot be read.
  bool SetPath(const std::string& folder);
  bool Refresh();

  std::size_t ListCount() const { return paths_.size(); }
  // The full path of the sub-folder at `index`.
  const std::string& List(std::size_t index) const { return paths_[index]; }
  const std::string& Path() const { return path_; }

 private:
  friend bool ListFilesAndFolders(const std::string&, FileList&, FolderList&);
  void SetPaths(const std::vector<std::string>& names);
  std::string path_;
  std::vector<std::string> paths_;
};

// Points both lists at `folder` with one read of it: the matching files and
// the sub-folders, as SetPath of each would list them. False when it cannot
// be read.
bool ListFilesAndFolders(const std::string& folder, FileList& files, FolderList& folders);

// The folder path in the listing's form: no trailing separator but for "/".
std::string NormaliseFolderPath(const std::string& folder);

}  // namespace glim
