#pragma once
// The memory this process holds, as the kernel counts it: for tests that
// check that a step allocates nothing much (/proc/self/status).
#include <cstdint>
#include <fstream>
#include <string>

namespace glim::test {

// A "Vm..." line of /proc/self/status in bytes; 0 when there is none.
inline std::uint64_t ProcessStatusBytes(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, field.size() + 1, field + ":") == 0) return std::stoull(line.substr(field.size() + 1)) * 1024;
  return 0;
}

// Resident memory now, and at its peak since the start or the last reset.
inline std::uint64_t ResidentBytes() { return ProcessStatusBytes("VmRSS"); }
inline std::uint64_t PeakResidentBytes() { return ProcessStatusBytes("VmHWM"); }

// Starts the peak over from what is resident now; false when the kernel
// does not allow it.
inline bool ResetPeakResident() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace glim::test
