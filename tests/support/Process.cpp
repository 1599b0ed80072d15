/*
 * Runs a command as a child process with fork and execvp and keeps its pid until the child is
 * reaped. Running reaps without blocking and stores the exit code, Wait polls Running every 20 ms,
 * and Kill, also called by the destructor, sends SIGKILL and reaps.
 */
#include "support/Process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace glim::test {

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  const pid_t pid = fork();
  if (pid < 0) return;
  if (pid == 0) {
    // putenv runs only in the child, so the test process's environment stays as it was.
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // 127 tells the parent that exec itself failed.
    _exit(127);
  }
  pid_ = pid;
}

Process::~Process() { Kill(); }

bool Process::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    // A death by signal reads as 128 + signal, e.g. SIGKILL (9) gives 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
    return false;
  }
  return true;
}

bool Process::Wait(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (Running()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void Process::Kill() {
  // A process already reaped has pid_ -1, so killing again does nothing.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string ProgramPath() { return std::string(GLIMMERLY_BIN_DIR) + "/glimmerly"; }

}  // namespace glim::test
