#pragma once
// The show writes its progress to the debug log only while debug logging is
// on for this show.
#include <string>

#include "services/DebugLog.h"

namespace glim {

inline void ShowLog(const std::string& line) {
  if (Logging()) BugLog(line);
}

}  // namespace glim
