#include "show/MarkedImages.h"

#include <vector>

#include "services/Common.h"
#include "services/Conventions.h"

namespace glim {

MarkOutcome AddMarkedImage(const std::string& path, const std::string& image) {
  // Our own line buffer: the marks file never shares a list with the scans.
  std::vector<std::string> lines;
  if (FileExists(path)) {
    const auto existing = ReadTextLines(path);
    if (!existing) return MarkOutcome::CannotRead;
    lines.reserve(existing->size() + 1);
    for (const std::string& line : *existing) lines.push_back(Trim(line));
  }
  lines.push_back(image);
  // Replaced atomically: a failed write leaves the earlier marks whole.
  return WriteTextLines(path, lines) ? MarkOutcome::Added : MarkOutcome::CannotWrite;
}

}  // namespace glim
