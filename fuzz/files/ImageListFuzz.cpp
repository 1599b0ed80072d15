// Image-list files as any editor or older version may leave them, through
// both readers (the show's header read and the settings dialog's row) and the
// header read of the rewrite after a rescan.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "imagelists/ImageListFile.h"
#include "services/Conventions.h"

namespace {

using namespace glim;

constexpr Date kToday{std::chrono::year{2024}, std::chrono::month{3}, std::chrono::day{5}};

void SameHeader(const ShowListHeader& a, const ShowListHeader& b, const char* what) {
  fuzz::Expect(a.ListTitle == b.ListTitle && a.ListPath == b.ListPath && a.Kind == b.Kind && a.RECURSE == b.RECURSE &&
                   a.EXCLUDEGIF == b.EXCLUDEGIF && a.PAGEIMAGES == b.PAGEIMAGES && a.LINKIMAGES == b.LINKIMAGES &&
                   a.PERPAGE == b.PERPAGE && a.USER_NSID == b.USER_NSID && a.GROUP_NSID == b.GROUP_NSID &&
                   a.HasImagesLine == b.HasImagesLine,
               what);
}

ImageListRecord WrittenAndReadBack(const ImageListRecord& row) {
  ImageListRecord copy = row;
  copy.FileName = fuzz::ScratchPath("written.yil");
  fuzz::Expect(WriteImageList(copy), "the dialog's writer writes the row");
  ImageListRecord back;
  fuzz::Expect(ReadImageListFile(copy.FileName, back) == ImageListReadResult::Loaded, "the written list reads back");
  fuzz::Expect(back.Count == std::to_string(CountImageLines(row.Images)), "the written COUNT counts the image lines");
  return back;
}

// The dialog's row survives the file the dialog writes from it. An option
// text cut short at a comma loses the blanks before that comma once: the
// reader trims its lines.
void DialogRoundTrip(const std::string& path) {
  ImageListRecord row;
  if (ReadImageListFile(path, row) != ImageListReadResult::Loaded) return;
  const ImageListRecord back = WrittenAndReadBack(row);
  fuzz::Expect(back.Title == row.Title && back.Path == row.Path && back.Kind == row.Kind &&
                   back.LastScan == row.LastScan && back.ScanInterval == row.ScanInterval && back.Images == row.Images,
               "the written list reads back as the row it was written from");
  for (std::size_t i = 0; i < row.Options.size(); ++i)
    fuzz::Expect(back.Options[i] == Trim(row.Options[i]), "the written list keeps the options");
  const ImageListRecord again = WrittenAndReadBack(back);
  fuzz::Expect(again.Options == back.Options, "a list the dialog wrote reads back exactly");
}

// The rewrite after a rescan keeps the header as the show reads it.
void RewriteKeepsTheHeader(const std::string& path, const ShowListHeader& before) {
  StringList fresh;
  fresh.AddItem("IMAGE>/photos/a.jpg");
  fresh.AddItem("TITLE>A");
  fresh.AddItem("IMAGE>/photos/b.jpg");
  const bool rewritten = ReWriteImageList(path, fresh, kToday);
  fuzz::Expect(rewritten == before.HasImagesLine, "a list is rewritten exactly when it has its IMAGES line");
  if (!rewritten) return;
  const auto lines = ReadTextLines(path);
  fuzz::Expect(lines.has_value(), "the rewritten list can be read");
  const ShowListHeader after = ReadShowListHeader(*lines);
  SameHeader(before, after, "the rewrite keeps the header");
  fuzz::Expect(lines->size() - after.FirstImageLine == fresh.ListCount(), "the rewrite holds the new image lines");
  for (std::size_t i = 0; i < fresh.ListCount(); ++i)
    fuzz::Expect((*lines)[after.FirstImageLine + i] == fresh.List(i), "the rewrite holds the new image lines in order");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ShowListHeader header = ReadShowListHeader(SplitLines(text));
  (void)IsRescanDue(header, kToday);
  fuzz::Expect(header.FirstImageLine <= SplitLines(text).size(), "the image lines start inside the file");

  const std::string path = fuzz::WriteScratch("list.yil", text);
  DialogRoundTrip(path);
  RewriteKeepsTheHeader(path, header);
  return 0;
}
