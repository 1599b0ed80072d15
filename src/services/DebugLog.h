#pragma once
// The debug log (Glimmerly_debug_log.txt) and the memory log (MemLog.csv) in
// the install folder, and the show's on-screen debug list. There is one log
// per process; the show window attaches itself as the sink that receives
// every message for its debug window and reports a log that cannot be opened.
#include <cstdint>
#include <cstdio>
#include <string>

namespace glim {

class DebugLogSink {
 public:
  virtual ~DebugLogSink() = default;
  // A new last entry of the on-screen debug list.
  virtual void AppendDebugLine(const std::string& line) = 0;
  // The debug log could not be opened (a message box in the show).
  virtual void ReportDebugLogError(const std::string& message) = 0;
};

class DebugLog {
 public:
  DebugLog() = default;
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;
  ~DebugLog();

  void SetSink(DebugLogSink* sink) { sink_ = sink; }
  DebugLogSink* Sink() const { return sink_; }

  // Turns logging on and (re)creates the debug log in InstallPath, first line
  // "Logfile opening .... " and the path.
  void OpenDebugLog();
  void CloseDebugLog();
  // Writes the message to the file while it is open, and always passes it to
  // the sink. Does not test Logging.
  void BugLog(const std::string& message);

  void OpenMemlog();
  void CloseMemLog();
  void MemLog(const std::string& line);

  static std::string DebugLogPath();
  static std::string MemLogPath();

  // Debug logging is on for this show.
  bool Logging = false;
  bool DebugFileOpen = false;
  bool MemLogOpen = false;

 private:
  DebugLogSink* sink_ = nullptr;
  std::FILE* dFile_ = nullptr;
  std::FILE* memFile_ = nullptr;
};

// The process's one log.
DebugLog& TheDebugLog();
// Shorthands for TheDebugLog().BugLog and TheDebugLog().Logging.
inline void BugLog(const std::string& message) { TheDebugLog().BugLog(message); }
inline bool Logging() { return TheDebugLog().Logging; }

// A failure the user must hear of even without the debug log (a file the
// show could not write, a list none of whose images arrive): the line goes
// to the debug log while debug logging is on, and always to standard error.
void ReportFailure(const std::string& line);
inline void ReportWriteFailure(const std::string& line) { ReportFailure(line); }
// "<what><path>: <the system's reason>", the reason read from errno.
std::string WriteFailureText(const std::string& what, const std::string& path);

// Bytes of memory committed (page file in use): Committed_AS of /proc/meminfo.
std::int64_t MemoryPageSize();

}  // namespace glim
