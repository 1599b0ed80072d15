#pragma once
// A temporary folder for one test, removed with everything in it.
#include <string>
#include <string_view>

namespace glim::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + relative
  std::string operator/(std::string_view relative) const;
  // Writes a file (folders created as needed) and returns its full path.
  std::string Write(std::string_view relative, std::string_view contents) const;
  // Creates a folder (and its parents) and returns its full path.
  std::string MakeDir(std::string_view relative) const;

 private:
  std::string path_;
};

// The whole contents of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);

}  // namespace glim::test
