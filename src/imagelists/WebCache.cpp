#include "imagelists/WebCache.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "imagelists/ImageEntries.h"
#include "imagelists/ImageListFile.h"
#include "platform/FreeImageSupport.h"
#include "scanning/HttpClient.h"
#include "services/Common.h"
#include "services/Conventions.h"
#include "services/DebugLog.h"
#include "services/Events.h"
#include "services/FileListing.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

namespace fs = std::filesystem;

// Writes to the debug log only while logging is enabled.
void Log(const std::string& line) {
  if (Logging()) BugLog(line);
}

// Error numbers of the download's error line.
constexpr int kErrBadLength = 13;
constexpr int kErrWrite = 57;
constexpr int kErrOpen = 75;
constexpr int kErrShortBody = 35764;
constexpr int kErrRequest = 35761;
constexpr int kErrUnexpected = 51;

// Each GetChunk asks for at most this many bytes; the last request asks only for what remains.
constexpr std::size_t kChunkBytes = 1024;
// Milliseconds WaitForActivity may block between event pumps while the request runs.
constexpr int kPollMs = 50;

// A Content-Length value: decimal digits only, within 32 bits.
bool ParseLength(const std::string& text, std::int32_t& size) {
  const std::string t = Trim(text);
  // Ten digits always fit in a long long, so stoll cannot overflow here; signs, inner blanks and
  // hex are refused by the digit test, and an empty value fails.
  if (t.empty() || t.size() > 10 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const long long n = std::stoll(t);
  // Ten digits can still exceed 32 bits, e.g. 4294967295, so the value is checked again after
  // parsing.
  if (n > INT32_MAX) return false;
  size = static_cast<std::int32_t>(n);
  return true;
}

}  // namespace

std::string GetURL(const std::string& theEntry) { return GetURLfromEntry(theEntry); }

// A "" result makes CachedFileExists treat the entry as uncacheable; "." and ".." would name the
// folder or its parent, not a file.
std::string CacheFileName(const std::string& address) {
  const std::string name = GetFileName(address);
  if (name.empty() || name == "." || name == "..") return "";
  // One bad character rejects the whole name rather than being replaced, e.g. "a?b.jpg" gives "",
  // so an address with a query cannot be cached.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || std::strchr("<>:\"|?*", c)) return "";
  return name;
}

// status and bar may be null; every use of them checks first.
WebCache::WebCache(HttpClient& Inet1, StatusPanel* status, DownloadProgressView* bar)
    : Inet1(Inet1), status_(status), bar_(bar) {}

// Closes a file still open but does not delete it; only Stopped, Failed and AbandonDownload remove
// a partial file.
WebCache::~WebCache() { CloseDownloadFile(); }

void WebCache::ShowBar(DLPicture which, bool visible) {
  if (bar_) bar_->ShowDLPicture(which, visible);
}

bool WebCache::WebImageExists(const std::string& ThOne, std::string& CachedPath) {
  bool result = false;
  // CachedFileExists always assigns CachedPath, using kCacheError when the entry cannot be cached,
  // so the branch below can tell an unusable entry from a plain cache miss.
  if (CachedFileExists(ThOne, CachedPath)) {
    // Served from the cache, the image has arrived; a file there that is no
    // picture never will, since it is not fetched again.
    result = CachedFileIsAPicture(CachedPath);
    if (!result) {
      failure_ = "the file kept in the cache is not a picture: " + CachedPath;
      ReportList(ThOne, GetURL(ThOne));
    }
  } else if (CachedPath == kCacheError) {
    const std::string address = GetURL(ThOne);
    // The '?' test tells an address whose query CacheFileName rejected from any other unusable
    // last segment.
    failure_ = GetFileName(address).find('?') != std::string::npos
                   ? "the address ends in a query, which no cache file can be named after"
                   : "its last segment cannot name a file in the cache";
    ReportList(ThOne, address);
  } else {
    const std::string address = GetURL(ThOne);
    if (status_) {
      status_->SetBootStatus("Downloading File ... ");
      status_->SetBootStatus2(address);
    }
    // Read before the call: DownloadFile returns false at once while another download runs, and
    // that refusal is not the list's fault, so it is not reported.
    const bool refused = DownloadInProgress;  // asked for inside another download's wait
    if (DownloadFile(address, CachedPath)) {
      result = CachedFileIsAPicture(CachedPath);
      if (!result) failure_ = "the file is not a picture";
    }
    // When DownloadFile fails, failure_ already holds the reason set by Download or Failed; a stop
    // in progress is not reported either.
    if (!result && !Quitting && !refused) ReportList(ThOne, address);
  }
  Log(std::string("WebImageExists = ") + BoolText(result) + " for: ");
  Log("           entry : " + ThOne);
  Log("       cachepath : " + CachedPath);
  return result;
}

void WebCache::ReportList(const std::string& entry, const std::string& address) {
  // Entries look like web::<list>::<address>; fields[1] is the list name, and entries without one
  // all share the "" report.
  const std::vector<std::string> fields = Split(entry, "::");
  const std::string list = fields.size() > 1 ? Trim(fields[1]) : std::string();
  // insert fails for a list already in the set, so later failures of the same list print nothing.
  if (!listsReported_.insert(list).second) return;
  ReportFailure("Could not download the images of the list \"" + GetTitleFromEntry(entry) + "\" (" + list +
                "): " + address + ": " + failure_);
}

bool WebCache::CachedFileExists(const std::string& strEntry, std::string& CachedPath) {
  // Set first so every early return leaves the kCacheError marker.
  CachedPath = kCacheError;
  // Only entries starting with "web", case-sensitive, are cached.
  if (strEntry.compare(0, 3, "web") != 0) return false;
  const std::vector<std::string> fields = Split(strEntry, "::");
  if (fields.size() < 3) return false;
  const std::string listName = Trim(fields[1]);
  const std::string name = CacheFileName(Trim(fields[2]));
  if (listName.empty() || name.empty()) return false;

  // E.g. list "Cats" and an address ending "x.jpg" give InstallPath/Imagelists/Cats/x.jpg.
  const std::string folder = JoinPath(JoinPath(InstallPath, "Imagelists"), listName);
  CachedPath = JoinPath(folder, name);
  // A folder that was just created cannot hold the file, so a miss is returned at once; CachedPath
  // still names the target, so the download can go ahead.
  if (!FileExists(folder)) {
    std::error_code ec;
    fs::create_directory(folder, ec);  // one level; a failure shows when the file is written
    return false;
  }
  Log("The cache file for this image is : " + CachedPath);
  const bool exists = FileExists(CachedPath);
  Log(exists ? "(and it exists)" : "(but it does not exist)");
  return exists;
}

bool WebCache::CachedFileIsAPicture(const std::string& Cpath) {
  Log("About to check if it is a picture ... ");
  return IsPictureFile(Cpath);
}

bool WebCache::ServerResponseOk() {
  const std::int32_t code = Inet1.ResponseCode();
  // A response code of zero counts as success; any other code is logged with the client's
  // description.
  if (code == 0) return true;
  Log("Server Response " + std::to_string(code) + " " + Inet1.ResponseInfo());
  return false;
}

void WebCache::SetDLProgressBar(float theValue) {
  if (!bar_) return;
  // Sets the fill and shows it, because Download hides the fill picture when it starts.
  bar_->SetDLProgressWidth(theValue);
  bar_->ShowDLPicture(DLPicture::picDLProgress, true);
}

bool WebCache::DownloadFile(const std::string& SourceURL, const std::string& SavePath) {
  // A call from inside this download's wait would take its request and file.
  if (DownloadInProgress) return false;
  // An exception from Download becomes a Failed call, which also clears DownloadInProgress and
  // removes the partial file.
  try {
    return Download(SourceURL, SavePath);
  } catch (const std::exception& e) {
    return Failed(kErrUnexpected, e.what());
  }
}

bool WebCache::Download(const std::string& SourceURL, const std::string& SavePath) {
  // Set before anything pumps events, so a nested WebImageExists is refused; every return below
  // clears it again, directly or through Stopped.
  DownloadInProgress = true;
  DownloadPath = SavePath;
  // Reset so a failure before fopen never deletes a file left at SavePath by an earlier download.
  createdFile_ = false;
  failure_.clear();
  std::string address = SourceURL;
  // Strips the list-line prefix so the client gets a plain address.
  if (address.compare(0, 6, "IMAGE>") == 0) address.erase(0, 6);
  Log(" ");
  Log("Download File : " + address);
  Log(" ");
  // Hides the start and fill pictures and shows the empty bar until the length is known.
  ShowBar(DLPicture::picDLStart, false);
  ShowBar(DLPicture::picDLProgress, false);
  ShowBar(DLPicture::picDLProgressBar, true);

  if (!Inet1.Execute(address, "GET")) return Failed(kErrRequest, Inet1.ResponseInfo());
  if (Quitting) return Stopped();
  // DoEvents lets the window repaint and the show be stopped, so Quitting is checked after every
  // pump.
  while (Inet1.StillExecuting()) {
    Inet1.WaitForActivity(kPollMs);
    DoEvents();
    if (Quitting) return Stopped();
  }
  // An error page is never saved under an image's name.
  if (!ServerResponseOk()) {
    // No file exists yet, so only the bar is hidden and nothing needs deleting.
    failure_ = Inet1.ResponseInfo();
    ShowBar(DLPicture::picDLProgressBar, false);
    DownloadInProgress = false;
    return false;
  }

  std::int32_t size = 0;
  // A missing or invalid length fails the download rather than reading to the end, so the byte
  // count below is always known.
  if (!ParseLength(Inet1.GetHeader("Content-Length"), size))
    return Failed(kErrBadLength, "Content-Length is missing or not a number");
  Log("      File Size is " + std::to_string(size));
  ShowBar(DLPicture::picDLStart, true);
  SetDLProgressBar(0);

  // "wb" truncates an existing file; from here on any failure deletes it, because createdFile_ is
  // set.
  DownloadFileNumber = std::fopen(SavePath.c_str(), "wb");
  if (!DownloadFileNumber) return Failed(kErrOpen, WriteFailureText("Path/File access error: ", SavePath));
  createdFile_ = true;

  // A size of zero skips the loop and keeps an empty file, which CachedFileIsAPicture then judges.
  std::int64_t remaining = size;
  while (remaining > 0) {
    if (Quitting) return Stopped();
    // Asks for min(1024, remaining): a 2500-byte body is read as 1024, 1024 and 452.
    const std::string chunk = Inet1.GetChunk(static_cast<std::size_t>(std::min<std::int64_t>(kChunkBytes, remaining)));
    if (Quitting) return Stopped();
    // An empty chunk before remaining reaches zero means the body was shorter than Content-Length.
    if (chunk.empty()) return Failed(kErrShortBody, "The reply ended before its announced length");
    remaining -= static_cast<std::int64_t>(chunk.size());
    // E.g. after 2048 of 2500 bytes the fill is 0.8192 of the bar; size is positive here, since
    // the loop runs only then.
    SetDLProgressBar(static_cast<float>(size - remaining) / static_cast<float>(size));
    if (Quitting) return Stopped();
    // The pointer is checked again because it is a member that CloseDownloadFile, also reached
    // through AbandonDownload, sets to null.
    if (!DownloadFileNumber || std::fwrite(chunk.data(), 1, chunk.size(), DownloadFileNumber) != chunk.size())
      return Failed(kErrWrite, WriteFailureText("Device I/O error: ", SavePath));
  }
  // fclose can report a write that failed while buffers were flushed, so its result counts as a
  // write error too; the pointer is then nulled so it is not closed twice.
  const bool closed = DownloadFileNumber && std::fclose(DownloadFileNumber) == 0;
  DownloadFileNumber = nullptr;
  if (!closed) return Failed(kErrWrite, WriteFailureText("Device I/O error: ", SavePath));

  ShowBar(DLPicture::picDLProgressBar, false);
  DownloadInProgress = false;
  return true;
}

// The show is stopping: nothing of this download may stay behind. The bar
// stays; the stop takes the show window down.
bool WebCache::Stopped() {
  Inet1.Cancel();
  CloseDownloadFile();
  // Deletes only when createdFile_ is set, so a stop before fopen leaves an existing cache file
  // alone.
  DeleteDownloadFile();
  DownloadInProgress = false;
  return false;
}

// A failed download leaves nothing behind either, and its bar goes.
bool WebCache::Failed(int number, const std::string& description) {
  // Kept for ReportList, which WebImageExists calls after this returns.
  failure_ = description;
  const std::string line = " ***** DownloadFile error : " + std::to_string(number) + " " + description;
  // A cache file that cannot be written is the machine's fault, not the server's.
  if (number == kErrOpen || number == kErrWrite)
    ReportWriteFailure(line);
  else
    Log(line);
  // Stopped does the cancel, close and delete; the bar is hidden here as well.
  Stopped();
  ShowBar(DLPicture::picDLProgressBar, false);
  return false;
}

void WebCache::AbandonDownload() {
  // With no download running there is nothing to undo, so a call at any time does nothing harmful.
  if (!DownloadInProgress) return;
  if (Inet1.StillExecuting()) Inet1.Cancel();
  CloseDownloadFile();
  DeleteDownloadFile();
  DownloadInProgress = false;
}

void WebCache::CloseDownloadFile() {
  if (DownloadFileNumber) std::fclose(DownloadFileNumber);
  DownloadFileNumber = nullptr;
}

void WebCache::DeleteDownloadFile() {
  // The flag is cleared afterwards so a second call does nothing; errors from remove are ignored.
  if (!createdFile_) return;
  std::error_code ec;
  fs::remove(DownloadPath, ec);
  createdFile_ = false;
}

void WebCache::VetCache(const StringList& lstImages, const std::string& CacheFolder, bool Log) {
  auto log = [Log](const std::string& line) {
    if (Log) BugLog(line);
  };
  std::error_code ec;
  // A cache that is a symbolic link is not pruned: its target's files are
  // not the list's to delete.
  if (!fs::is_directory(fs::symlink_status(CacheFolder, ec))) {
    log("(the cache folder does not exist)");
    return;
  }
  // Only files matching the image patterns are listed, so other files in the folder are never
  // removed.
  FileList fileBox(kImageFilePatterns);
  if (!fileBox.SetPath(CacheFolder)) return;
  std::vector<std::string> lstTemp = fileBox.Names();
  log("Checking " + std::to_string(lstTemp.size()) + " files in the cache vs. " +
      std::to_string(lstImages.ListCount()) + " images in the YIL");

  // Walks backwards so erasing index i does not shift the entries still to visit.
  for (std::size_t i = lstTemp.size(); i-- > 0;) {
    const std::string& f = lstTemp[i];
    const bool listed = std::any_of(lstImages.begin(), lstImages.end(), [&](const StringListItem& line) {
      // A file is kept when any IMAGE> line ends with its name, ignoring case; e.g. a line ending
      // "/Cat.JPG" keeps cat.jpg, and so does one ending "bigcat.jpg".
      return line.text.compare(0, 6, "IMAGE>") == 0 && EndsWithNoCase(line.text, f);
    });
    if (listed) lstTemp.erase(lstTemp.begin() + static_cast<std::ptrdiff_t>(i));
  }
  log("There are " + std::to_string(lstTemp.size()) + " files in the cache folder that are no longer in the YIL");
  for (const std::string& name : lstTemp) {
    const std::string path = JoinPath(fileBox.Path(), name);
    log("  > Removing from cache: " + path);
    fs::remove(path, ec);
    if (ec) return;  // a file that will not go ends the pruning
  }
}

}  // namespace glim
