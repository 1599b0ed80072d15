/*
 * Writes the debug log and the memory log as text files in the install folder, one CR LF line per
 * call. Both are opened with "wb", so each open starts the file empty. The open flags are public
 * fields; the file handles are private, and the destructor closes any that are still open. The
 * debug log also passes each message to an attached sink. ReportFailure and WriteFailureText turn
 * a failed write into a line that reaches standard error whether or not debug logging is on.
 */
#include "services/DebugLog.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "services/Conventions.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// Flushes after every line, so each line reaches the system as soon as it is logged rather than
// when the file closes; a null file writes nothing and gives false.
bool WriteLine(std::FILE* f, const std::string& line) {
  if (!f) return false;
  const bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputs("\r\n", f) >= 0;
  std::fflush(f);
  return ok;
}

}  // namespace

DebugLog::~DebugLog() {
  if (dFile_) std::fclose(dFile_);
  if (memFile_) std::fclose(memFile_);
}

std::string DebugLog::DebugLogPath() { return InstallPath + "/Glimmerly_debug_log.txt"; }
std::string DebugLog::MemLogPath() { return InstallPath + "/MemLog.csv"; }

void DebugLog::OpenDebugLog() {
  // Logging goes on even when the file cannot be opened, so BugLog still feeds the sink.
  Logging = true;
  if (dFile_) {
    std::fclose(dFile_);
    dFile_ = nullptr;
  }
  DebugFileOpen = false;
  const std::string path = DebugLogPath();
  dFile_ = std::fopen(path.c_str(), "wb");
  if (!dFile_ || !WriteLine(dFile_, "Logfile opening .... " + path)) {
    if (dFile_) {
      std::fclose(dFile_);
      dFile_ = nullptr;
    }
    if (sink_) sink_->ReportDebugLogError("Error opening debug log file : \r" + path);
    return;
  }
  DebugFileOpen = true;
}

void DebugLog::CloseDebugLog() {
  DebugFileOpen = false;
  if (dFile_) {
    std::fclose(dFile_);
    dFile_ = nullptr;
  }
}

void DebugLog::BugLog(const std::string& message) {
  if (DebugFileOpen) WriteLine(dFile_, message);
  if (sink_) sink_->AppendDebugLine(message);
}

void DebugLog::OpenMemlog() {
  MemLogOpen = false;
  if (memFile_) std::fclose(memFile_);
  memFile_ = std::fopen(MemLogPath().c_str(), "wb");
  MemLogOpen = memFile_ != nullptr;
  if (!MemLogOpen) ReportWriteFailure(WriteFailureText("Could not write ", MemLogPath()));
}

void DebugLog::CloseMemLog() {
  if (MemLogOpen && memFile_) {
    std::fclose(memFile_);
    memFile_ = nullptr;
  }
}

void DebugLog::MemLog(const std::string& line) {
  if (MemLogOpen && memFile_) WriteLine(memFile_, line);
}

void ReportFailure(const std::string& line) {
  if (Logging()) BugLog(line);
  std::cerr << "glimmerly: " << Trim(line) << std::endl;
}

std::string WriteFailureText(const std::string& what, const std::string& path) {
  // errno is copied first, because building the strings below may change it.
  const int err = errno;
  return what + path + ": " + (err ? std::strerror(err) : "unknown error");
}

DebugLog& TheDebugLog() {
  static DebugLog log;
  return log;
}

// Committed_AS is given in kB: "Committed_AS:  2048 kB" gives 2048 × 1024 = 2097152 bytes. The 13
// skipped characters are the field's label. A file that cannot be read, or has no such line, gives
// 0.
std::int64_t MemoryPageSize() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Committed_AS:", 0) == 0) {
      std::istringstream fields(line.substr(13));
      std::int64_t kb = 0;
      fields >> kb;
      return kb * 1024;
    }
  }
  return 0;
}

}  // namespace glim
