#pragma once
// clsEXIF: reads the EXIF block of a photo and answers the show's three
// questions (the date taken, the description, the orientation). It finds
// the EXIF segment of a JPEG by walking its markers up to the first scan and
// reads that segment alone (a file that is no JPEG, or whose markers lead
// nowhere, is searched in its first 4096 bytes), walks the first image
// directory and the Exif directory it points to, decodes every entry into a
// display text and lets an optional exif.ini beside the program map or
// reformat the texts. Every offset, count and length is checked against the
// bytes read; anything out of place makes the read fail (status 2), never a
// read outside them. The class reads files and never writes any.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "composition/IniFile.h"

namespace glim {

// One decoded directory entry.
struct TagRecord {
  std::int32_t Tag = 0;
  std::string Name;
  std::int32_t Format = 0;  // TIFF type 1 to 12
  std::int32_t Count = 0;
  // The entry's 4-byte value field as an unsigned number, or for a rational
  // read as one value, numerator / denominator.
  double Value = 0;
  std::string Text;  // the display text
};

class clsEXIF {
 public:
  // EXIFStatus values.
  static constexpr int kStatusRead = 0;
  static constexpr int kStatusNotExif = 1;
  static constexpr int kStatusFailed = 2;
  // The first bytes of a file, read at once: an EXIF segment within them is
  // read from them, and they are what a file without a marker walk's
  // segment is searched in.
  static constexpr std::size_t kBytesRead = 4096;

  // exif.ini is read once, here, from the program's own folder.
  clsEXIF();
  // ... or from `iniFolder`.
  explicit clsEXIF(const std::string& iniFolder);

  // The file name last assigned.
  const std::string& ImageFile() const { return fileName_; }
  // Assigning a file reads it and sets EXIFStatus.
  void SetImageFile(const std::string& vNewValue);
  // Reads `data` as the bytes of a whole file, as SetImageFile reads a file.
  // An empty block reads as a missing file.
  void ReadBlock(const unsigned char* data, std::size_t size);
  // Where the bytes read come from (a file or memory).
  class Source;

  int EXIFStatus() const { return status_; }
  bool IntelByteAlignment() const { return intel_; }

  // Status 0: the Value of the first record with tag l_ID, rounded to a 32-bit
  // integer (0 when it does not fit), and its Text in StringData ("Tag <n> not
  // found." and 0 without one). Other statuses: 0, StringData unchanged.
  std::int32_t MetaInfo(std::int32_t l_ID, std::string& StringData) const;
  static std::string GetTagName(std::int32_t tag);
  std::string ListInfo() const;
  std::string GetOrigDate() const;
  std::string GetDescription() const;
  // 1 to 8 as stored; 1 without a readable Orientation entry.
  std::int16_t GetOrientation() const;
  std::string GetDimensionsAsString() const;

  // Slot 0 stays empty; records count from 1.
  const std::vector<TagRecord>& Records() const { return records_; }
  const std::string& IniPath() const { return iniPath_; }

 private:
  class Parser;
  void ReadFrom(const Source& source);
  // Reads the EXIF block whose TIFF header is at `h` in data[0, size).
  void Parse(const unsigned char* data, std::size_t size, std::uint64_t h);
  void Fail(const std::string& description);
  // The last record named `name` of a read file, or null.
  const TagRecord* LastRecord(const char* name) const;
  // Its Text, or "".
  std::string LastText(const char* name) const;

  std::string fileName_;
  int status_ = kStatusFailed;
  bool intel_ = false;
  std::vector<TagRecord> records_{TagRecord{}};
  std::string iniPath_;
  IniFile ini_;
};

// The folder of the running program, with no trailing separator.
std::string ProgramFolder();

}  // namespace glim
