#pragma once
// The one place that sets FreeImage up: its message handler routes the
// library's own messages to the debug log, bitmaps are held by an owning
// handle, and the picture formats the show displays are checked here.
#include <FreeImage.h>

#include <memory>
#include <string>
#include <vector>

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
FREE_IMAGE_FORMAT FormatFromContent(const std::string& path);

// The picture check of a file: it is one of the displayed formats by its
// content, and FreeImage can read its header.
bool IsPictureFile(const std::string& path);

}  // namespace glim
