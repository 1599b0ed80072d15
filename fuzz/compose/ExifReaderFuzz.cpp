// Feeds arbitrary bytes to the EXIF reader as a whole photo (the walk over
// a JPEG's markers, then the block it finds or the one searched for), with
// an exif.ini that maps and formats texts, and asks every question.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "composition/ExifReader.h"

namespace {

glim::clsEXIF* reader = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/glimmerly-exif-fuzz-XXXXXX";
  if (!mkdtemp(folder)) return 0;
  std::ofstream(std::string(folder) + "/exif.ini") << "[Orientation]\r\n1=Upright\r\n6=6\r\n"
                                                      "[DateTimeOriginal]\r\nFormat=Taken @X (@X)\r\n"
                                                      "[Tag #0]\r\n=empty\r\nFormat=@X@X@X\r\n";
  reader = new glim::clsEXIF(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!reader) return 0;
  reader->ReadBlock(data, size);
  std::string text;
  reader->MetaInfo(274, text);
  reader->MetaInfo(0, text);
  (void)reader->ListInfo();
  (void)reader->GetOrigDate();
  (void)reader->GetDescription();
  (void)reader->GetOrientation();
  (void)reader->GetDimensionsAsString();
  return 0;
}
