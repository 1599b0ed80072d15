#pragma once
// Catches every debug line while debug logging is switched on, for tests
// that look for what a step wrote to the debug log.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "services/DebugLog.h"

namespace glim::test {

struct LogRecorder : DebugLogSink {
  std::vector<std::string> lines;
  LogRecorder() {
    TheDebugLog().SetSink(this);
    TheDebugLog().Logging = true;
  }
  ~LogRecorder() override {
    TheDebugLog().Logging = false;
    TheDebugLog().SetSink(nullptr);
  }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;
  void AppendDebugLine(const std::string& line) override { lines.push_back(line); }
  void ReportDebugLogError(const std::string&) override {}
  std::size_t Count(const std::string& line) const {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
  }
};

}  // namespace glim::test
