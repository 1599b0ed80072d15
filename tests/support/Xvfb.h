#pragma once
// A private Xvfb server for a test: started on a free display number, DISPLAY
// pointed at it, stopped at the end.
#include <string>
#include <sys/types.h>

namespace glim::test {

class Xvfb {
 public:
  // Starts Xvfb with one screen of the given size. ok() tells whether it runs.
  explicit Xvfb(const std::string& screen = "1280x1024x24");
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool ok() const { return pid_ > 0; }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string oldDisplay_;
  bool hadDisplay_ = false;
};

}  // namespace glim::test
