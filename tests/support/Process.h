#pragma once
// Starting the program (or any command) from a test and waiting for it.
#include <string>
#include <sys/types.h>
#include <vector>

namespace glim::test {

class Process {
 public:
  // Starts `argv` with the current environment plus `env` ("NAME=value").
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
  ~Process();  // kills the process if it still runs
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return pid_ > 0; }
  // Waits up to `ms` for the end; true when it ended (exit code in exitCode()).
  bool Wait(int ms);
  bool Running();
  int exitCode() const { return exitCode_; }
  pid_t pid() const { return pid_; }
  void Kill();

 private:
  pid_t pid_ = -1;
  int exitCode_ = -1;
};

// The built program: GLIMMERLY_BIN_DIR/glimmerly.
std::string ProgramPath();

}  // namespace glim::test
