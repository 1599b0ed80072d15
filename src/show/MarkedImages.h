#pragma once
// The marks file, MarkedImages.txt in the install folder: the photos marked
// with M during shows, one a line, oldest first.
#include <string>

namespace glim {

enum class MarkOutcome { Added, CannotRead, CannotWrite };

// Adds `image` as the last line of the marks file at `path` (made when
// missing), keeping the lines it holds, trimmed. A file that cannot be read
// or written is left as it was.
MarkOutcome AddMarkedImage(const std::string& path, const std::string& image);

}  // namespace glim
