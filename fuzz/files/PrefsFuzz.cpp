// The preferences file as people leave it after editing it by hand: every
// line is read by the key table, and whatever was taken in must survive the
// file the program writes from it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "services/Conventions.h"
#include "settings/PrefsFile.h"

namespace {

const std::vector<std::string> kFonts{"Alpha Sans", "Arial", "Zeta Serif"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glim;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  Preferences read;
  DefaultPrefs(read, kFonts);
  const PrefsLoadResult result = LoadPrefsLines(read, SplitLines(text), kFonts);
  if (result.outcome != PrefsLoadOutcome::Read) return 0;

  // What was read is written out and read back unchanged.
  const std::vector<std::string> written = PrefsFileLines(read, "2024-01-01 00:00:00");
  Preferences again;
  DefaultPrefs(again, kFonts);
  const PrefsLoadResult reread = LoadPrefsLines(again, written, kFonts);
  fuzz::Expect(reread.outcome == PrefsLoadOutcome::Read && reread.skippedLines.empty(),
               "the written file reads back without a damaged line");
  fuzz::Expect(again == read, "the written file reads back as the record it was written from");
  return 0;
}
