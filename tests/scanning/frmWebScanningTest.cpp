/*
 * These tests drive frmWebScanning against a local HTTP test server with fixed routes. RescanURL
 * fetches a page, sorts image URLs into images shown on the page and links to images, and resolves
 * them against the page address. It copies the chosen kinds into the caller's list, or keeps the
 * list and sets aborted on failure. After a fetch, success or failure, a countdown on the abort
 * button closes the window and re-enables the caller. A final test checks that ScanWindows routes
 * folder scans to a supplied callback and web scans to its own window.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "platform/QtHttpClient.h"
#include "platform/Timer.h"
#include "scanning/ScanWindows.h"
#include "scanning/frmWebScanning.h"
#include "startup/ProcessState.h"
#include "support/HttpTestServer.h"
#include "support/QtWait.h"

namespace glim {
namespace {

using test::HttpReply;
using test::HttpTestServer;

std::vector<std::string> Lines(const StringList& list) {
  std::vector<std::string> out;
  for (const auto& item : list) out.push_back(item.text);
  return out;
}

class WebScanningTest : public ::testing::Test {
 protected:
  // Quitting is a global flag that the scan obeys, so it is reset before and after each test.
  void SetUp() override {
    Quitting = false;
    http.SetTransferTimeout(5000);
    window.WebScanningFormParent = &caller;
    caller.show();
  }
  void TearDown() override { Quitting = false; }

  HttpTestServer server;
  QtHttpClient http;
  QWidget caller;
  frmWebScanning window{&http};
};

TEST_F(WebScanningTest, AScanHandsBackTheChosenLinesAndClosesAfterItsCountdown) {
  // Relative sources resolve against /gallery/ and /logo.gif against the host root. Images found
  // on the page are listed before the links, which gives 2 found images, 1 link and a count of 3.
  server.Route("/gallery/index.html",
               HttpReply::Text("<a href=\"big/1.jpg\"><img src=\"small/1.jpg\"></a><img src=\"/logo.gif\">"));
  StringList list;
  list.AddItem("IMAGE>old");
  std::int64_t count = -1;
  bool aborted = true;
  bool callerDisabledDuringFetch = false;
  // This fires inside the fetch's event loop, so it sees the caller disabled mid-scan.
  QTimer::singleShot(0, [&] { callerDisabledDuringFetch = !caller.isEnabled(); });
  window.RescanURL(server.Url("/gallery/index.html"), false, true, true, list, count, aborted);

  EXPECT_FALSE(aborted);
  EXPECT_EQ(Lines(list),
            (std::vector<std::string>{"IMAGE>" + server.Url("/gallery/small/1.jpg"), "IMAGE>" + server.Url("/logo.gif"),
                                      "IMAGE>" + server.Url("/gallery/big/1.jpg")}));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(window.lblStatus->text().toStdString(), "Found 3 images.");
  EXPECT_EQ(window.lblOptions->text().toStdString(),
            "- GIF and PNG ok\n- including images found directly on the page\n"
            "- including links to images found on the page");
  EXPECT_EQ(window.lstFoundImages->count(), 2);
  EXPECT_EQ(window.lstImageLinks->count(), 1);
  EXPECT_TRUE(callerDisabledDuringFetch);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(caller.isEnabled());
  // The countdown starts at 2 and steps once per 1000 ms PauseTimer tick. The window closes when
  // it reaches 0.
  EXPECT_EQ(window.cmdAbortScan->text().toStdString(), "Closing (2)");
  EXPECT_EQ(window.PauseTimer->Interval(), 1000);

  ASSERT_TRUE(test::WaitUntil([&] { return !window.Loaded(); }));
  EXPECT_EQ(window.Countdown(), 0);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(caller.isEnabled());
}

TEST_F(WebScanningTest, OnlyTheListsAskedForAreCopied) {
  server.Route("/p.html", HttpReply::Text("<a href=\"l.jpg\"><img src=\"i.png\"></a>"));
  struct Case {
    bool excludeGif, images, links;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {false, true, false, {"IMAGE>" + server.Url("/i.png")}},
      {false, false, true, {"IMAGE>" + server.Url("/l.jpg")}},
      {true, true, true, {"IMAGE>" + server.Url("/l.jpg")}},
      {false, false, false, {}},
  };
  for (const Case& c : cases) {
    StringList list;
    list.AddItem("IMAGE>old");
    std::int64_t count = -1;
    bool aborted = true;
    window.RescanURL(server.Url("/p.html"), c.excludeGif, c.images, c.links, list, count, aborted);
    EXPECT_FALSE(aborted);
    EXPECT_EQ(Lines(list), c.lines);
    EXPECT_EQ(count, static_cast<std::int64_t>(c.lines.size()));
    // Clicking during the countdown closes the window immediately, so the next case starts from a
    // closed window.
    window.cmdAbortScan_Click();  // closes at once while counting down
    EXPECT_FALSE(window.Loaded());
    EXPECT_TRUE(caller.isEnabled());
  }
}

TEST_F(WebScanningTest, AFailedFetchKeepsTheCallersList) {
  // Error bodies hold an img tag that must not be picked up.
  server.Route("/missing.html", HttpReply::Status(404, "<html><img src=\"error.jpg\"></html>"));
  server.Route("/broken.html", HttpReply::Status(500, "<html><img src=\"error.jpg\"></html>"));
  server.Route("/empty.html", HttpReply::Text(""));
  // Each of these must give the same "could not load" outcome: HTTP error statuses, an empty body,
  // a file: URL, and a loopback port that nothing answers.
  for (const std::string& url : {server.Url("/missing.html"), server.Url("/broken.html"), server.Url("/empty.html"),
                                 std::string("file:///etc/hostname"), std::string("http://127.0.0.1:1/x.html")}) {
    StringList list;
    list.AddItem("IMAGE>http://h/kept.jpg");
    std::int64_t count = 7;
    bool aborted = false;
    window.RescanURL(url, false, true, true, list, count, aborted);
    EXPECT_TRUE(aborted) << url;
    EXPECT_EQ(Lines(list), std::vector<std::string>{"IMAGE>http://h/kept.jpg"}) << url;
    EXPECT_EQ(count, 7) << url;
    EXPECT_EQ(window.lblStatus->text().toStdString(), "Could not load URL.  Check address or internet connection.");
    EXPECT_EQ(window.cmdAbortScan->text().toStdString(), "Closing (2)");
    window.cmdAbortScan_Click();
  }
  EXPECT_TRUE(caller.isEnabled());
}

// The first scan leaves its countdown running. The second page is delayed 400 ms, so the 50 ms
// shot lands during the fetch. There it checks that the old countdown was stopped and that
// clicking the picture changes nothing yet.
TEST_F(WebScanningTest, ANewScanIsNeverClosedByTheCountdownBeforeIt) {
  server.Route("/first.html", HttpReply::Text(""));
  HttpReply slow = HttpReply::Text("<img src=\"a.jpg\">");
  slow.delayMs = 400;
  server.Route("/second.html", slow);
  StringList list;
  std::int64_t count = 0;
  bool aborted = false;
  window.RescanURL(server.Url("/first.html"), false, true, true, list, count, aborted);
  ASSERT_TRUE(window.PauseTimer->Enabled());

  bool countdownDuringSecondScan = true;
  QTimer::singleShot(50, [&] {
    countdownDuringSecondScan = window.PauseTimer->Enabled();
    // The picture does not act before the countdown starts.
    window.Image1_Click();
  });
  window.RescanURL(server.Url("/second.html"), false, true, true, list, count, aborted);
  EXPECT_FALSE(countdownDuringSecondScan);
  EXPECT_FALSE(aborted);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(window.Loaded());
  EXPECT_EQ(window.Countdown(), 2);

  // The picture pauses and resumes the countdown.
  window.Image1_Click();
  EXPECT_FALSE(window.PauseTimer->Enabled());
  EXPECT_EQ(window.cmdAbortScan->text().toStdString(), "Closing (2)");
  window.Image1_Click();
  EXPECT_TRUE(window.PauseTimer->Enabled());
  window.cmdAbortScan_Click();
  EXPECT_FALSE(window.Loaded());
}

// A page that never answers and one that keeps dripping bytes must both end promptly, whether the
// program sets Quitting or the user clicks Abort. The caller's list and count must stay as they
// were.
TEST_F(WebScanningTest, TheShowEndingOrAbortDuringTheFetchLeavesAtOnce) {
  HttpReply silent;
  silent.neverAnswer = true;
  server.Route("/silent.html", silent);
  // A page that drips one byte at a time: the transfer never falls silent.
  server.Route("/drip.html", HttpReply::Drip(std::string(100000, 'x'), 100));
  const std::function<void()> stops[] = {[] { Quitting = true; }, [this] { window.cmdAbortScan_Click(); }};
  for (const char* page : {"/silent.html", "/drip.html"}) {
    for (const auto& stop : stops) {
      SCOPED_TRACE(page);
      Quitting = false;
      StringList list;
      list.AddItem("IMAGE>kept");
      std::int64_t count = 3;
      bool aborted = false;
      // Once the request has reached the server.
      QTimer watch;
      QObject::connect(&watch, &QTimer::timeout, [&] {
        if (server.RequestCount() == 0) return;
        watch.stop();
        stop();
      });
      watch.start(10);
      // The watch cannot fire until RescanURL runs events, so clearing here makes it react only to
      // this page's request.
      server.ClearRequests();
      window.RescanURL(server.Url(page), false, true, true, list, count, aborted);
      EXPECT_TRUE(aborted);
      EXPECT_EQ(Lines(list), std::vector<std::string>{"IMAGE>kept"});
      EXPECT_EQ(count, 3);
      EXPECT_FALSE(window.Loaded());
      EXPECT_TRUE(caller.isEnabled());
    }
  }
}

// The scanners are reached through the ImageScanners base. Folder scans go to the supplied
// callback with the recurse flag, and web scans open the web window, which disables the caller
// until closed. A default-built ScanWindows has no folder callback, so its folder scan reports an
// abort.
TEST(ScanWindows, JoinsTheFolderScanAndOpensTheWebWindowOverTheCaller) {
  HttpTestServer server;
  server.Route("/p.html", HttpReply::Text("<img src=\"a.jpg\">"));
  QtHttpClient http;
  std::string folderAsked;
  ScanWindows scanners(
      [&](const std::string& folder, bool recurse, StringList& list, std::int64_t& count, bool& aborted) {
        folderAsked = folder + (recurse ? " +sub" : "");
        list.AddItem("IMAGE>/photos/a.jpg");
        count = 1;
        aborted = false;
      },
      &http);
  QWidget caller;
  scanners.SetCallingWindow(&caller);
  ImageScanners& asImageScanners = scanners;

  StringList list;
  std::int64_t count = 0;
  bool aborted = true;
  asImageScanners.RescanFolder("/photos/", true, list, count, aborted);
  EXPECT_EQ(folderAsked, "/photos/ +sub");
  EXPECT_FALSE(aborted);

  asImageScanners.RescanURL(server.Url("/p.html"), false, true, false, list, count, aborted);
  EXPECT_FALSE(aborted);
  EXPECT_EQ(Lines(list), std::vector<std::string>{"IMAGE>" + server.Url("/a.jpg")});
  EXPECT_FALSE(caller.isEnabled());
  scanners.WebScanning().cmdAbortScan_Click();
  EXPECT_TRUE(caller.isEnabled());

  ScanWindows noFolders;
  aborted = false;
  noFolders.RescanFolder("/photos/", false, list, count, aborted);
  EXPECT_TRUE(aborted);
}

}  // namespace
}  // namespace glim
