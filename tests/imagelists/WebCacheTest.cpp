#include <FreeImage.h>
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "imagelists/WebCache.h"
#include "platform/FreeImageSupport.h"
#include "platform/QtHttpClient.h"
#include "scanning/frmWebScanning.h"
#include "services/DebugLog.h"
#include "services/Events.h"
#include "startup/ProcessState.h"
#include "support/HttpTestServer.h"
#include "support/QtWait.h"
#include "support/TempDir.h"

namespace glim {
namespace {

namespace fs = std::filesystem;
using test::HttpReply;
using test::HttpTestServer;
using test::TempDir;

// A small picture in the given format, made here.
std::string PictureBytes(FREE_IMAGE_FORMAT fif, int width = 16, int height = 12) {
  // GIF holds at most 256 colours, so only for GIF is the 24-bit picture quantized to a palette
  // first. Every other format saves the 24-bit bitmap as it is.
  EnsureFreeImage();
  Dib rgb(FreeImage_Allocate(width, height, 24));
  Dib eight(fif == FIF_GIF ? FreeImage_ColorQuantize(rgb.get(), FIQ_WUQUANT) : nullptr);
  FIMEMORY* mem = FreeImage_OpenMemory();
  FreeImage_SaveToMemory(fif, eight ? eight.get() : rgb.get(), mem, 0);
  BYTE* data = nullptr;
  DWORD size = 0;
  FreeImage_AcquireMemory(mem, &data, &size);
  // The bytes are copied out before FreeImage_CloseMemory, because the acquired buffer belongs to
  // the memory stream and is freed with it.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  FreeImage_CloseMemory(mem);
  return bytes;
}

// Keeps every debug line in order and drops log errors. Has asks for an exact whole-line match,
// not a substring.
struct Lines : DebugLogSink {
  std::vector<std::string> lines;
  void AppendDebugLine(const std::string& line) override { lines.push_back(line); }
  void ReportDebugLogError(const std::string&) override {}
  bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

// Keeps only the latest text of each status line, so clearing `first` and checking it later shows
// whether a download started in between.
struct Status : StatusPanel {
  std::string first, second;
  void SetBootStatus(const std::string& t) override { first = t; }
  void SetBootStatus2(const std::string& t) override { second = t; }
};

// Records every progress width. onWidth lets a test act between chunks of a running download.
// barVisible follows the progress-bar picture alone.
struct Bar : DownloadProgressView {
  std::vector<float> widths;
  std::function<void(float)> onWidth;
  bool barVisible = false;
  void ShowDLPicture(DLPicture which, bool visible) override {
    if (which == DLPicture::picDLProgressBar) barVisible = visible;
  }
  void SetDLProgressWidth(float f) override {
    widths.push_back(f);
    if (onWidth) onWidth(f);
  }
};

class WebCacheTest : public ::testing::Test {
 protected:
  // The cache puts each list's files under InstallPath/Imagelists/<list>. Quitting is
  // process-wide, so it is cleared here; otherwise a stop left by an earlier test would cut this
  // one short.
  void SetUp() override {
    InstallPath = dir.path();
    dir.MakeDir("Imagelists");
    Quitting = false;
    TheDebugLog().SetSink(&log);
    TheDebugLog().Logging = true;
  }
  // The sink must be detached before `log` is destroyed, or later log lines would reach a dead
  // object. Quitting and InstallPath are reset for the next test.
  void TearDown() override {
    Quitting = false;
    TheDebugLog().Logging = false;
    TheDebugLog().SetSink(nullptr);
    InstallPath.clear();
  }
  // Entries have the form "web::<list>::<address>::<title>". For example, "/x.jpg" becomes
  // web::mylist::<server>/x.jpg::My Photos, and its cache file is <dir>/Imagelists/mylist/x.jpg.
  std::string Entry(const std::string& path) { return "web::mylist::" + server.Url(path) + "::My Photos"; }
  std::string CacheFile(const std::string& name) { return dir.path() + "/Imagelists/mylist/" + name; }

  // Members are constructed in declaration order, so http, status and bar already exist when cache
  // is built over them.
  TempDir dir;
  HttpTestServer server;
  QtHttpClient http;
  Status status;
  Bar bar;
  WebCache cache{http, &status, &bar};
  Lines log;
};

TEST_F(WebCacheTest, DownloadOutcomes) {
  const std::string jpeg = PictureBytes(FIF_JPEG);
  struct Case {
    const char* name;
    HttpReply reply;
    bool downloaded;  // DownloadFile's result
    bool kept;        // a file stays in the cache
    bool picture;     // WebImageExists
  };
  HttpReply ok;
  ok.body = jpeg;
  HttpReply missingLength = ok;
  missingLength.length = HttpReply::Length::None;
  HttpReply chunked = ok;
  chunked.length = HttpReply::Length::Chunked;
  HttpReply shortBody = ok;
  // The header promises 5000 bytes more than are sent, so the body ends short of the announced
  // length.
  shortBody.announcedLength = static_cast<long long>(jpeg.size()) + 5000;
  HttpReply notFound = HttpReply::Status(404, "<html><body>No such image</body></html>");
  HttpReply serverError = HttpReply::Status(500, "<html><body>Oops</body></html>");
  // A default reply carries an empty body. It still counts as downloaded and is kept, but
  // WebImageExists turns it down as no picture.
  HttpReply empty;
  const Case cases[] = {
      {"ok.jpg", ok, true, true, true},
      {"missing.jpg", notFound, false, false, false},
      {"error.jpg", serverError, false, false, false},
      {"nolength.jpg", missingLength, false, false, false},
      {"chunked.jpg", chunked, false, false, false},
      {"short.jpg", shortBody, false, false, false},
      {"empty.jpg", empty, true, true, false},
  };
  // After every outcome, success or failure, the download must be over, its file closed and the
  // progress bar hidden again.
  for (const Case& c : cases) {
    server.Route(std::string("/") + c.name, c.reply);
    const std::string path = CacheFile(c.name);
    fs::create_directories(fs::path(path).parent_path());
    EXPECT_EQ(cache.DownloadFile(server.Url(std::string("/") + c.name), path), c.downloaded) << c.name;
    EXPECT_EQ(fs::exists(path), c.kept) << c.name;
    EXPECT_FALSE(cache.DownloadInProgress) << c.name;
    EXPECT_FALSE(cache.DownloadFileOpen()) << c.name;
    EXPECT_FALSE(bar.barVisible) << c.name;
    if (c.kept) {
      EXPECT_EQ(test::ReadFile(path).size(), c.reply.body.size()) << c.name;
    }
    // The file is removed first, so WebImageExists has to fetch again rather than read the kept
    // copy. It sets the cache path even when it returns false.
    fs::remove(path);
    std::string cached;
    EXPECT_EQ(cache.WebImageExists(Entry(std::string("/") + c.name), cached), c.picture) << c.name;
    EXPECT_EQ(cached, path);
  }
  EXPECT_EQ(test::ReadFile(CacheFile("ok.jpg")), jpeg);
  // Only the 404 case logs the server response. Both missing-length cases (no header and chunked)
  // log error 13. The good download logs its size.
  EXPECT_TRUE(log.Has("Server Response 404 404 Not Found"));
  EXPECT_TRUE(log.Has(" ***** DownloadFile error : 13 Content-Length is missing or not a number"));
  EXPECT_TRUE(log.Has("      File Size is " + std::to_string(jpeg.size())));
}

TEST_F(WebCacheTest, ACachedImageIsNeverFetchedAgain) {
  HttpReply ok;
  ok.body = PictureBytes(FIF_PNG);
  server.Route("/a.png", ok);
  server.Route("/page.jpg", HttpReply::Text("<html>not a picture</html>"));
  std::string cached;
  // The first call finds nothing cached, so it downloads and shows the address on the second
  // status line.
  EXPECT_TRUE(cache.WebImageExists(Entry("/a.png"), cached));
  EXPECT_EQ(status.first, "Downloading File ... ");
  EXPECT_EQ(status.second, server.Url("/a.png"));
  EXPECT_TRUE(log.Has("WebImageExists = True for: "));
  EXPECT_TRUE(log.Has("       cachepath : " + CacheFile("a.png")));
  // Status is cleared so the next two calls can prove they did not download again.
  status.first.clear();
  EXPECT_TRUE(cache.WebImageExists(Entry("/a.png"), cached));
  // The cache file is named after the address's last segment within the list folder, so another
  // host's a.png in the same list reuses it.
  EXPECT_TRUE(cache.WebImageExists("web::mylist::http://elsewhere.invalid/other/a.png::Other", cached))
      << "one file serves every address of the list that ends in its name";
  EXPECT_EQ(status.first, "");

  // A saved page that is not a picture is rejected each time, never fetched again.
  EXPECT_FALSE(cache.WebImageExists(Entry("/page.jpg"), cached));
  EXPECT_FALSE(cache.WebImageExists(Entry("/page.jpg"), cached));
  EXPECT_TRUE(fs::exists(CacheFile("page.jpg")));
  // Two requests in all: one for a.png and one for page.jpg. The second page.jpg check reads the
  // saved file and rejects it again.
  EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(WebCacheTest, CachePathsOfEntries) {
  struct Case {
    std::string entry;
    std::string path;  // "" for kCacheError
  };
  // Backslashes split segments like slashes, and spaces around fields are trimmed. The address is
  // the third field even when more fields follow. An empty, ".", ".." or query-ending last segment
  // gives kCacheError, as do entries that are too short or not web entries.
  const Case cases[] = {
      {"web::mylist::http://h/dir/Photo 1.JPG::Title", CacheFile("Photo 1.JPG")},
      {"web::mylist::http://h\\dir\\b.jpg::Title", CacheFile("b.jpg")},
      {"web:: mylist :: http://h/c.jpg ::Title", CacheFile("c.jpg")},
      {"web::mylist::http://h/d.jpg::part::Title", CacheFile("d.jpg")},
      {"web::mylist::http://h/dir/::Title", ""},
      {"web::mylist::http://h/dir/..::Title", ""},
      {"web::mylist::http://h/dir/.::Title", ""},
      {"web::mylist::http://h/a.jpg?size=2::Title", ""},
      {"web::mylist", ""},
      {"/home/me/pictures/a.jpg", ""},
  };
  for (const Case& c : cases) {
    std::string cached;
    EXPECT_FALSE(cache.WebImageExists(c.entry, cached)) << c.entry;
    EXPECT_EQ(cached, c.path.empty() ? kCacheError : c.path) << c.entry;
  }
  // Deriving a path creates the list folder even though no file was downloaded.
  EXPECT_TRUE(fs::is_directory(dir.path() + "/Imagelists/mylist"));
  EXPECT_FALSE(fs::exists(kCacheError));
  // GetURL trims spaces around the address and gives "" when the entry has too few fields.
  EXPECT_EQ(GetURL("web::l:: http://h/a.jpg ::T"), "http://h/a.jpg");
  EXPECT_EQ(GetURL("web::l"), "");
}

// The reply never arrives, so only the stop can end this wait.
TEST_F(WebCacheTest, AStopDuringTheWaitCancelsTheRequest) {
  HttpReply silent;
  silent.neverAnswer = true;
  server.Route("/slow.jpg", silent);
  fs::create_directories(CacheFile(""));
  bool stoppedInside = false;
  // The show's stop runs inside the events the wait lets through.
  QTimer::singleShot(100, [&] {
    // This runs inside the wait. DownloadInProgress is still true here, which shows the stop came
    // mid-download.
    Quitting = true;
    stoppedInside = cache.DownloadInProgress;
    cache.AbandonDownload();
  });
  EXPECT_FALSE(cache.DownloadFile(server.Url("/slow.jpg"), CacheFile("slow.jpg")));
  EXPECT_TRUE(stoppedInside);
  // Abandoning cancels the request itself rather than letting it run on, and no partial file is
  // left.
  EXPECT_FALSE(http.StillExecuting());
  EXPECT_EQ(http.ResponseCode(), QtHttpClient::kErrCancelled);
  EXPECT_FALSE(fs::exists(CacheFile("slow.jpg")));
  EXPECT_FALSE(cache.DownloadInProgress);
}

TEST_F(WebCacheTest, ADownloadAskedForDuringAnotherOneIsRefused) {
  HttpReply slow;
  slow.body = PictureBytes(FIF_JPEG);
  // The first download waits 300 ms. The 50 ms timer asks for a second one inside that wait.
  slow.delayMs = 300;
  server.Route("/slow.jpg", slow);
  server.Route("/other.jpg", slow);
  fs::create_directories(CacheFile(""));
  bool inner = true;
  QTimer::singleShot(50, [&] { inner = cache.DownloadFile(server.Url("/other.jpg"), CacheFile("other.jpg")); });
  EXPECT_TRUE(cache.DownloadFile(server.Url("/slow.jpg"), CacheFile("slow.jpg")));
  EXPECT_FALSE(inner);
  EXPECT_TRUE(IsPictureFile(CacheFile("slow.jpg")));
  EXPECT_FALSE(fs::exists(CacheFile("other.jpg")));
  // The refused download never reaches the server, so only the first request is counted.
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(WebCacheTest, AStopBetweenChunksDeletesThePartialFile) {
  HttpReply big;
  big.body = PictureBytes(FIF_BMP, 64, 64);
  // A 64x64 24-bit BMP is about 12 KiB, well over three 1024-byte chunks, so a stop after the
  // first chunk leaves part of the file still to come.
  ASSERT_GT(big.body.size(), 3 * 1024u);
  server.Route("/big.bmp", big);
  fs::create_directories(CacheFile(""));
  bool fileWasOpen = false;
  // At the first width above zero, the open file is confirmed and the stop is set. The download
  // must then end before the next chunk and delete what it wrote.
  bar.onWidth = [&](float f) {
    if (f > 0 && !Quitting) {
      fileWasOpen = cache.DownloadFileOpen() && fs::exists(CacheFile("big.bmp"));
      Quitting = true;
    }
  };
  EXPECT_FALSE(cache.DownloadFile(server.Url("/big.bmp"), CacheFile("big.bmp")));
  EXPECT_TRUE(fileWasOpen);
  EXPECT_FALSE(fs::exists(CacheFile("big.bmp")));
  EXPECT_FALSE(cache.DownloadInProgress);
  EXPECT_FALSE(cache.DownloadFileOpen());
}

TEST_F(WebCacheTest, ProgressFollowsTheBytesReceived) {
  HttpReply reply;
  reply.body = std::string(2500, 'x');
  server.Route("/x.jpg", reply);
  fs::create_directories(CacheFile(""));
  EXPECT_TRUE(cache.DownloadFile(server.Url("/x.jpg"), CacheFile("x.jpg")));
  // 2500 bytes arrive in 1024-byte chunks: 0 at start, then 1024/2500 = 0.4096, then 2048/2500 =
  // 0.8192, and the last 452 bytes bring the bar to 1.
  EXPECT_EQ(bar.widths, (std::vector<float>{0.0f, 1024.0f / 2500, 2048.0f / 2500, 1.0f}));
}

TEST_F(WebCacheTest, AListIsReportedOnceAtItsFirstImageThatFailsWithTheReason) {
  HttpReply picture;
  picture.body = PictureBytes(FIF_JPEG);
  server.Route("/good.jpg", picture);
  server.Route("/page.jpg", HttpReply::Text("<html>not a picture</html>"));
  struct Step {
    const char* list;
    const char* path;  // anything without a route is 404
    bool stopping;     // the show is ending
  };
  // What earlier shows left in the cache: a picture, and a page saved under
  // an image's name.
  dir.Write("Imagelists/kept/kept.jpg", picture.body);
  dir.Write("Imagelists/stale/stale.jpg", "<html>not a picture</html>");
  // Each list is reported once, at its first failure. "dead" is reported at gone1 only. "late" is
  // never reported because the show is stopping. "kept" serves its cached picture without a fetch
  // and fails at gone1. "stale" is reported at its first check only.
  const Step steps[] = {
      {"dead", "/gone1.jpg", false},  {"dead", "/gone2.jpg", false},  {"dead", "/page.jpg", false},
      {"fine", "/good.jpg", false},   {"fine", "/gone1.jpg", false},  {"junk", "/page.jpg", false},
      {"late", "/gone1.jpg", true},   {"kept", "/kept.jpg", false},   {"kept", "/gone1.jpg", false},
      {"stale", "/stale.jpg", false}, {"stale", "/stale.jpg", false}, {"odd", "/show.php?id=1&f=a.jpg", false},
      {"dots", "/..", false},
  };
  // Reports go to stderr, so stderr is captured around the steps and compared afterwards.
  testing::internal::CaptureStderr();
  for (const Step& s : steps) {
    // The stop is set only for the step that asks for it and cleared right after, so it cannot
    // spill into later steps.
    Quitting = s.stopping;
    std::string cached;
    cache.WebImageExists(std::string("web::") + s.list + "::" + server.Url(s.path) + ":: Photos of " + s.list, cached);
    Quitting = false;
  }
  const std::string dead =
      "Could not download the images of the list \"Photos of dead\" (dead): " + server.Url("/gone1.jpg") +
      ": 404 Not Found";
  const std::string junk =
      "Could not download the images of the list \"Photos of junk\" (junk): " + server.Url("/page.jpg") +
      ": the file is not a picture";
  const std::string stale =
      "Could not download the images of the list \"Photos of stale\" (stale): " + server.Url("/stale.jpg") +
      ": the file kept in the cache is not a picture: " + dir.path() + "/Imagelists/stale/stale.jpg";
  // Lists some of whose images arrived are reported all the same.
  const std::string fine =
      "Could not download the images of the list \"Photos of fine\" (fine): " + server.Url("/gone1.jpg") +
      ": 404 Not Found";
  const std::string kept =
      "Could not download the images of the list \"Photos of kept\" (kept): " + server.Url("/gone1.jpg") +
      ": 404 Not Found";
  const std::string odd =
      "Could not download the images of the list \"Photos of odd\" (odd): " + server.Url("/show.php?id=1&f=a.jpg") +
      ": the address ends in a query, which no cache file can be named after";
  const std::string dots = "Could not download the images of the list \"Photos of dots\" (dots): " + server.Url("/..") +
                           ": its last segment cannot name a file in the cache";
  std::string expected;
  // The expected order is the order in which each list first failed, and every line carries the
  // program's prefix.
  for (const std::string& line : {dead, fine, junk, kept, stale, odd, dots}) expected += "glimmerly: " + line + "\n";
  // Only the program's own lines: Qt may add a warning of its own, as when
  // the stop cancels a reply whose error is arriving.
  std::string reported;
  std::istringstream lines(testing::internal::GetCapturedStderr());
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("glimmerly: ", 0) == 0) reported += line + "\n";
  EXPECT_EQ(reported, expected);
  // Each report also appears as a whole line in the debug log.
  for (const std::string& line : {dead, fine, junk, kept, stale, odd, dots}) EXPECT_TRUE(log.Has(line)) << line;
}

TEST_F(WebCacheTest, TheImagesOfAPageAtAFileAddressAreDownloaded) {
  HttpReply moved = HttpReply::Status(302);
  moved.headers.emplace_back("Location", server.Url("/album/index.html"));
  server.Route("/old/index.html", moved);
  // The links resolve against the redirected folder /album/, so "../other/w2.jpg" becomes
  // /other/w2.jpg. "&amp;" is decoded to "&" and the space is sent as %20.
  server.Route("/album/index.html", HttpReply::Text("<img src=\"pics/w1.jpg\"> <a href=\"../other/w2.jpg\">big</a>"
                                                    " <img src=\"pics/tom&amp;jerry.jpg\">"
                                                    " <img src=\"pics/big five.jpg\">"));
  HttpReply picture;
  picture.body = PictureBytes(FIF_JPEG);
  // Every img source comes before the anchor link w2.jpg, even though that link sits second in the
  // page.
  const std::vector<std::string> images{"/album/pics/w1.jpg", "/album/pics/tom&jerry.jpg", "/album/pics/big%20five.jpg",
                                        "/other/w2.jpg"};
  for (const std::string& path : images) server.Route(path, picture);

  // The page was asked for at an address that redirects to another folder.
  frmWebScanning window{&http};
  StringList lines;
  std::int64_t count = 0;
  bool aborted = true;
  window.RescanURL(server.Url("/old/index.html"), false, true, true, lines, count, aborted);
  ASSERT_FALSE(aborted);
  ASSERT_EQ(lines.ListCount(), images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const std::string& line = lines.List(i);
    EXPECT_EQ(line, "IMAGE>" + server.Url(images[i]));
    std::string cached;
    // substr(6) drops the "IMAGE>" prefix, leaving the address for a web entry of list "album".
    EXPECT_TRUE(cache.WebImageExists("web::album::" + line.substr(6) + "::Album", cached)) << line;
    EXPECT_EQ(test::ReadFile(cached), picture.body) << line;
  }
  for (const std::string& path : images) {
    const auto requests = server.Requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [&](const auto& r) { return r.path == path; })) << path;
  }
  // The scanning window unloads itself after the scan, so the test waits for that before the
  // window goes out of scope.
  EXPECT_TRUE(test::WaitUntil([&] { return !window.Loaded(); }));
}

TEST(CachedFileIsAPicture, AcceptsTheShownFormatsByContent) {
  TempDir dir;
  Lines log;
  QtHttpClient http;
  WebCache cache(http);
  struct Case {
    const char* name;
    std::string bytes;
    bool picture;
  };
  // Files are judged by their content, not by their extension. An HTML page named .jpg, an empty
  // file and the first 20 bytes of a JPEG are all rejected.
  const Case cases[] = {
      {"a.jpg", PictureBytes(FIF_JPEG), true},
      {"b.png", PictureBytes(FIF_PNG), true},
      {"c.gif", PictureBytes(FIF_GIF), true},
      {"d.bmp", PictureBytes(FIF_BMP), true},
      {"e.jpg", "<html><body>404 Not Found</body></html>", false},
      {"f.jpg", "", false},
      {"g.jpg", PictureBytes(FIF_JPEG).substr(0, 20), false},
  };
  for (const Case& c : cases) EXPECT_EQ(cache.CachedFileIsAPicture(dir.Write(c.name, c.bytes)), c.picture) << c.name;
}

TEST(VetCache, KeepsWhatTheListNamesAndPrunesTheRest) {
  TempDir dir;
  const std::string folder = dir.MakeDir("Imagelists/web_1");
  for (const char* f : {"keep.jpg", "KEEP2.JPG", "lower.jpg", "gone.jpg", "gone.PNG", "a.jpg", "noext", "notes.txt",
                        "title.jpg", "gone.jpeg", "gone.tiff"})
    dir.Write(std::string("Imagelists/web_1/") + f, "x");
  StringList lines;
  // Names match without regard to case, so keep2.jpg keeps KEEP2.JPG and LOWER.JPG keeps
  // lower.jpg. The lower-case "image>" line and the TITLE line keep nothing, so gone.jpg and
  // title.jpg go.
  for (const char* l :
       {"IMAGE>http://h/keep.jpg", "TITLE>title.jpg", "IMAGE>http://h/keep2.jpg", "IMAGE>http://h/LOWER.JPG",
        "image>http://h/gone.jpg", "IMAGE>http://h/ba.jpg", "DESCR>something"})
    lines.AddItem(l);

  Lines log;
  TheDebugLog().SetSink(&log);
  QtHttpClient http;
  WebCache cache(http);
  cache.VetCache(lines, folder, true);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  // Files without a picture extension (noext, notes.txt) are never pruned. They are also left out
  // of the count: 9 of the 11 files are checked against the 7 list lines, and 5 are removed.
  EXPECT_EQ(left, (std::vector<std::string>{"KEEP2.JPG", "a.jpg", "keep.jpg", "lower.jpg", "noext", "notes.txt"}));
  EXPECT_EQ(log.lines.front(), "Checking 9 files in the cache vs. 7 images in the YIL");
  EXPECT_TRUE(log.Has("There are 5 files in the cache folder that are no longer in the YIL"));
  EXPECT_TRUE(log.Has("  > Removing from cache: " + folder + "/gone.PNG"));

  log.lines.clear();
  // A missing folder logs a single line. With the last argument false, neither call logs anything.
  cache.VetCache(lines, dir.path() + "/Imagelists/missing", true);
  EXPECT_EQ(log.lines, std::vector<std::string>{"(the cache folder does not exist)"});
  log.lines.clear();
  cache.VetCache(lines, folder, false);
  cache.VetCache(lines, dir.path() + "/Imagelists/missing", false);
  EXPECT_TRUE(log.lines.empty());
  TheDebugLog().SetSink(nullptr);
}

TEST(VetCache, ALinkedCacheIsNotPruned) {
  TempDir dir;
  dir.Write("elsewhere/precious.jpg", "p");
  dir.MakeDir("Imagelists");
  // The list folder is a symbolic link to another folder. Even with an empty list, nothing inside
  // the linked folder is removed.
  fs::create_directory_symlink(dir.path() + "/elsewhere", dir.path() + "/Imagelists/web_1");
  QtHttpClient http;
  WebCache cache(http);
  cache.VetCache(StringList(), dir.path() + "/Imagelists/web_1", false);
  EXPECT_TRUE(fs::exists(dir.path() + "/elsewhere/precious.jpg"));
}

}  // namespace
}  // namespace glim
