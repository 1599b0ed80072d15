#pragma once
// The one place that sets FreeImage up: its message handler routes the
// library's own messages to the debug log, bitmaps are held by an owning
// handle, and the picture formats the show displays are checked here.
#include <FreeImage.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/RowDecoders.h"

namespace glim {

// Initialises FreeImage once per process and installs its message handler
// (messages go to BugLog while debug logging is on).
void EnsureFreeImage();

struct DibUnloader {
  void operator()(FIBITMAP* dib) const;
};
// An owning bitmap handle: the bitmap is unloaded when the handle goes (a
// bitmap of the pool gives its memory back to the pool, platform/BitmapPool).
using Dib = std::unique_ptr<FIBITMAP, DibUnloader>;

// While an instance lives, FreeImage's messages raised on its thread are kept
// in it instead of going to the debug log: work on a worker thread never
// touches the log or its window; the owner passes the messages on from the
// user-interface thread.
class FreeImageMessageCapture {
 public:
  FreeImageMessageCapture();
  ~FreeImageMessageCapture();
  FreeImageMessageCapture(const FreeImageMessageCapture&) = delete;
  FreeImageMessageCapture& operator=(const FreeImageMessageCapture&) = delete;
  std::vector<std::string> Take() { return std::move(messages_); }
  void Add(std::string message) {
    if (messages_.size() < 100) messages_.push_back(std::move(message));
  }

 private:
  std::vector<std::string> messages_;
  FreeImageMessageCapture* previous_;
};

// The formats the show displays: JPEG, PNG, GIF, TIFF, BMP.
bool IsDisplayableFormat(FREE_IMAGE_FORMAT format);
// The format the file's content shows (FIF_UNKNOWN when unreadable).
// `readFailed`, when given, tells whether the file could not be opened or a
// read of it failed while its content was checked (an I/O error, not its
// end): the answer then says nothing of the file.
FREE_IMAGE_FORMAT FormatFromContent(const std::string& path, bool* readFailed = nullptr);

// One rule for the picture check and the decoder: a file is a picture of
// the format its content shows, when that is one the show displays; its
// name plays no part. Then its header must give a size, read as
// StoredPictureSize reads it: nothing of the picture is decoded.
bool IsPictureFile(const std::string& path);
// The same for a file's bytes.
bool IsPictureBytes(const std::uint8_t* data, std::size_t size);

// FreeImage_Load, then a bitmap of a type the rest of the program cannot
// use made into one it can: 16-bit greyscale (what ImageMagick writes for a
// gradient) becomes 8-bit grey, by its high byte as FreeImage's conversion
// to 8 bits takes it. Null when the file does not load.
//
// A JPEG is decoded by the row decoder, to the bitmap FreeImage's loader
// makes (8-bit grey, or 24 bits; reduced as FreeImage reduces for the size
// requested in the flags' high word), so that its scans are counted and
// `stop` is heard between them. A picture whose header declares more than
// the picture budget is refused before anything is decoded. FreeImage's own
// decodes stop reading the file once `stop` is raised, which ends them
// early. `failure`, when given, tells why there is no bitmap.
Dib LoadPicture(FREE_IMAGE_FORMAT format, const std::string& path, int flags = 0,
                const std::atomic<bool>* stop = nullptr, DecodeFailure* failure = nullptr);

// The size a file of the format decodes to, from its header alone (a JPEG's
// frame header, a GIF's screen and first frame, FreeImage's header load
// for the others), and its bits per pixel where the header tells them
// (0 otherwise). False when the header gives no size.
bool StoredPictureSize(FREE_IMAGE_FORMAT format, const std::string& path, long long& width, long long& height,
                       int* bitsPerPixel = nullptr);

// A bitmap that has a size but no pixels (as a header-only load gives).
Dib SizeOnlyBitmap(int width, int height);

}  // namespace glim
