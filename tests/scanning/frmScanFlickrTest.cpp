/*
 * These tests drive frmScanFlickr against a local HTTP test server that stands in for both the
 * REST host and the photo host. SetUp points the settings store at a temporary config folder and
 * writes the API key and host names there, so every scan reads them from it. Each scan call runs
 * Qt events until it finishes. The tests then check the caller's StringList, the aborted flag, the
 * requests the server recorded, and whether the window and its disabled caller closed or are still
 * waiting on eTimer.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <cstdlib>

#include "platform/QtHttpClient.h"
#include "platform/Timer.h"
#include "scanning/frmScanFlickr.h"
#include "services/DebugLog.h"
#include "services/Registry.h"
#include "startup/ProcessState.h"
#include "support/HttpTestServer.h"
#include "support/QtWait.h"
#include "support/TempDir.h"
#include "support/WholeText.h"

namespace glim {
namespace {

using test::HttpReply;
using test::HttpRequest;
using test::HttpTestServer;
using test::TempDir;

// The key only has to be easy to find: tests look for it verbatim in the api_key query and make
// sure it appears nowhere in the log or the labels.
const std::string kKey = "0123456789abcdef0123456789abcdef";

// Photo 102 has no title attribute and 103 has an escaped ampersand, so kNineLines expects
// "TITLE>" for 102 and the decoded "Fish & chips" for 103.
const char* kThreePhotos =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\">\n"
    "<photos page=\"1\" pages=\"1\" perpage=\"3\" total=\"3\">\n"
    "\t<photo id=\"101\" owner=\"11@N01\" secret=\"aaa1\" server=\"7\" farm=\"1\" title=\"Harbour\" ispublic=\"1\" />\n"
    "\t<photo id=\"102\" owner=\"12@N01\" secret=\"bbb2\" server=\"8\" farm=\"1\" ispublic=\"1\" />\n"
    "\t<photo id=\"103\" owner=\"13@N01\" secret=\"ccc3\" server=\"9\" farm=\"1\" title=\"Fish &amp; chips\" />\n"
    "</photos>\n</rsp>\n";

// The three description shapes come out as follows: escaped markup in 101 is stripped to "Boats at
// dusk", while the empty element for 102 and the missing element for 103 both give "DESCR>".
std::string InfoReply(const std::string& description) {
  return "<rsp stat=\"ok\"><photo id=\"x\"><title>t</title>" + description + "<comments>0</comments></photo></rsp>";
}

// Keeps every debug line in memory so the key test can search them; reported log errors are
// dropped.
struct LogLines : DebugLogSink {
  std::vector<std::string> lines;
  void AppendDebugLine(const std::string& line) override { lines.push_back(line); }
  void ReportDebugLogError(const std::string&) override {}
};

class ScanFlickrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Quitting = false;
    // This must run before the SaveRegString calls so the settings land in the temporary folder;
    // the "no key" message expects that folder's path.
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    SaveRegString("FlickrApiKey", kKey);
    SaveRegString("FlickrRestHost", server.Origin());
    SaveRegString("FlickrPhotoHost", "http://photos.test");
    // Leaves room for the 3000 ms getinfo delay used in the abort test.
    http.SetTransferTimeout(5000);
    // The window disables this caller while it is open, and the tests read caller.isEnabled() to
    // follow that.
    window.FlickrScanningFormParent = &caller;
    caller.show();
    server.SetHandler([this](const HttpRequest& r) { return Answer(r); });
  }
  void TearDown() override {
    Quitting = false;
    unsetenv("XDG_CONFIG_HOME");
  }

  // getinfo gets a reply chosen by photo_id. Every other method gets listReply, so the
  // interestingness, user and group scans all see the same three photos.
  HttpReply Answer(const HttpRequest& r) {
    const std::string method = r.QueryValue("method");
    if (method == "flickr.photos.getinfo") {
      HttpReply reply;
      const std::string id = r.QueryValue("photo_id");
      reply = HttpReply::Text(id == "101"   ? InfoReply("<description>Boats &lt;b&gt;at&lt;/b&gt; dusk</description>")
                              : id == "102" ? InfoReply("<description></description>")
                                            : InfoReply(""),
                              "text/xml");
      // The delay applies only to description requests. It is held in an atomic because the
      // handler reads it while the test body sets it.
      reply.delayMs = infoDelayMs;
      return reply;
    }
    return HttpReply::Text(listReply, "text/xml");
  }

  // Returns the recorded requests for one method, in the order they arrived.
  std::vector<HttpRequest> RequestsFor(const std::string& method) const {
    std::vector<HttpRequest> out;
    for (const auto& r : server.Requests())
      if (r.QueryValue("method") == method) out.push_back(r);
    return out;
  }

  TempDir config;
  HttpTestServer server;
  std::string listReply = kThreePhotos;
  std::atomic<int> infoDelayMs{0};
  QtHttpClient http;
  QWidget caller;
  // Members are built in declaration order, so http and caller exist before the window that uses
  // them and outlive it.
  frmScanFlickr window{&http};
};

std::vector<std::string> Lines(const StringList& list) {
  std::vector<std::string> out;
  for (const auto& item : list) out.push_back(item.text);
  return out;
}

const std::vector<std::string> kNineLines = {
    "IMAGE>http://photos.test/7/101_aaa1_o.jpg",
    "TITLE>Harbour",
    "DESCR>Boats at dusk",
    "IMAGE>http://photos.test/8/102_bbb2_o.jpg",
    "TITLE>",
    "DESCR>",
    "IMAGE>http://photos.test/9/103_ccc3_o.jpg",
    "TITLE>Fish & chips",
    "DESCR>",
};

TEST_F(ScanFlickrTest, ThreePhotosGiveNineLines) {
  StringList list;
  // This old line must be replaced, not kept, by a successful scan.
  list.AddItem("IMAGE>old");
  std::string perPage = "50";
  bool aborted = true;
  bool callerDisabled = false;
  // A zero-delay shot fires inside the scan's own event loop, so it sees the caller while the scan
  // is still running.
  QTimer::singleShot(0, [&] { callerDisabled = !caller.isEnabled(); });
  window.RefreshInteresting(list, perPage, aborted);
  EXPECT_FALSE(aborted);
  EXPECT_EQ(Lines(list), kNineLines);
  EXPECT_TRUE(callerDisabled);
  // A successful scan closes the window straight away, with no eTimer wait.
  EXPECT_FALSE(window.Loaded());
  EXPECT_TRUE(caller.isEnabled());

  const auto lists = RequestsFor("flickr.interestingness.getList");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].path, "/services/rest/");
  EXPECT_EQ(lists[0].QueryValue("api_key"), kKey);
  EXPECT_EQ(lists[0].QueryValue("per_page"), "50");
  EXPECT_EQ(lists[0].QueryValue("page"), "1");
  const auto infos = RequestsFor("flickr.photos.getinfo");
  ASSERT_EQ(infos.size(), 3u);
  EXPECT_EQ(infos[2].QueryValue("photo_id"), "103");
  EXPECT_EQ(infos[2].QueryValue("secret"), "");

  // The user and group scans use the same parser as the interestingness scan, so both must give
  // the same nine lines. They must also report the total as numFound and show their own label
  // text.
  for (bool group : {false, true}) {
    StringList found;
    std::int64_t numFound = -1;
    std::string pp = "25";
    // Clearing the label first stops a stale text from passing the check.
    window.lblWhatType->clear();
    QString whatType;
    QTimer::singleShot(0, [&] { whatType = window.lblWhatType->text(); });
    if (group)
      window.GetGroupPhotos(found, "34427469792@N01", pp, "Harbours", numFound, aborted);
    else
      window.GetPublicUserPhotos(found, "12037949754@N01", pp, "Ann & Bob", numFound, aborted);
    EXPECT_FALSE(aborted);
    EXPECT_EQ(numFound, 3);
    EXPECT_EQ(Lines(found), kNineLines);
    EXPECT_EQ(whatType.toStdString(),
              group ? "Scanning Group Photos Of Harbours" : "Scanning Public Photos Of Ann & Bob");
  }
  // QueryValue decodes the query, so the raw query is also checked for the percent-encoded form of
  // the at sign.
  EXPECT_EQ(RequestsFor("flickr.people.getPublicPhotos").at(0).QueryValue("user_id"), "12037949754@N01");
  EXPECT_NE(RequestsFor("flickr.people.getPublicPhotos").at(0).query.find("user_id=12037949754%40N01"),
            std::string::npos);
  EXPECT_EQ(RequestsFor("flickr.groups.pools.getPhotos").at(0).QueryValue("group_id"), "34427469792@N01");
}

// perPage is written back as well as sent. Examples: 600 is capped to 500; 0, an empty string and
// "abc" become 1; "40 photos" keeps its leading 40.
TEST_F(ScanFlickrTest, PerPageIsClampedAndSentAsAWholeNumber) {
  const std::pair<const char*, const char*> cases[] = {{"600", "500"}, {"0", "1"},     {"", "1"},
                                                       {"abc", "1"},   {"250", "250"}, {"40 photos", "40"}};
  for (const auto& [in, out] : cases) {
    server.ClearRequests();
    StringList list;
    std::string perPage = in;
    bool aborted = true;
    window.RefreshInteresting(list, perPage, aborted);
    EXPECT_EQ(perPage, out);
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_EQ(server.Requests()[0].QueryValue("per_page"), out) << in;
  }
}

// Each failure must leave the caller's list and numFound untouched and set aborted. The window
// stays open with the red status and eTimer armed at 3000 ms, and the caller stays disabled until
// that timer ticks.
TEST_F(ScanFlickrTest, EmptyFailedAndErrorRepliesKeepTheListAndReportAnAbort) {
  const std::string noKey = "No Flickr API key is set. Add the line FlickrApiKey=<your key> to\n" + config.path() +
                            "/Tallowmoor/Glimmerly.conf";
  struct Case {
    const char* name;
    std::string reply;
    bool key;
    std::string status;
  };
  const Case cases[] = {
      {"empty", "", true, ">> Check internet connection"},
      {"stat=fail", "<?xml version=\"1.0\"?><rsp stat=\"fail\"><err code=\"100\" msg=\"Invalid API Key\" /></rsp>",
       true, ">> Check internet connection"},
      {"no key", kThreePhotos, false, noKey},
  };
  for (const Case& c : cases) {
    server.ClearRequests();
    listReply = c.reply;
    // An empty key stops the scan before any request is sent, which is why RequestCount is 0 in
    // that case.
    SaveRegString("FlickrApiKey", c.key ? kKey : "");
    StringList list;
    list.AddItem("IMAGE>http://photos.test/1/kept_o.jpg");
    std::int64_t numFound = 42;
    std::string perPage = "50";
    bool aborted = false;
    window.GetPublicUserPhotos(list, "1@N01", perPage, "Ann", numFound, aborted);
    EXPECT_TRUE(aborted) << c.name;
    EXPECT_EQ(Lines(list), std::vector<std::string>{"IMAGE>http://photos.test/1/kept_o.jpg"}) << c.name;
    EXPECT_EQ(numFound, 42) << c.name;
    EXPECT_EQ(window.lblStat->text().toStdString(), c.status) << c.name;
    EXPECT_TRUE(window.isVisible()) << c.name;
    EXPECT_FALSE(caller.isEnabled()) << c.name;
    EXPECT_TRUE(window.eTimer->Enabled()) << c.name;
    EXPECT_EQ(window.eTimer->Interval(), 3000);
    EXPECT_EQ(server.RequestCount(), c.key ? 1u : 0u) << c.name;
    // The window grows to the text, a path included.
    EXPECT_TRUE(test::WaitUntil([&] { return test::ShowsWholeText(window.lblStat); })) << c.name;
    // Calling the tick handler directly closes the window without waiting the 3000 ms.
    window.eTimer_Timer();
    EXPECT_FALSE(window.Loaded()) << c.name;
    EXPECT_TRUE(caller.isEnabled()) << c.name;
  }
  // A page without photos is a valid, empty answer.
  listReply = "<rsp stat=\"ok\"><photos page=\"1\" pages=\"0\" total=\"0\"></photos></rsp>";
  // Success with zero photos must clear the old line and must not count as an abort.
  SaveRegString("FlickrApiKey", kKey);
  StringList list;
  list.AddItem("IMAGE>old");
  std::string perPage = "50";
  bool aborted = true;
  window.RefreshInteresting(list, perPage, aborted);
  EXPECT_FALSE(aborted);
  EXPECT_TRUE(list.empty());
}

// Description replies are held for 3000 ms. A 10 ms poll clicks Abort once the first getinfo has
// reached the server. The scan must then stop after that single request, add no lines, and close.
TEST_F(ScanFlickrTest, AbortDuringTheDescriptionsAddsNoLines) {
  infoDelayMs = 3000;
  StringList list;
  list.AddItem("IMAGE>old");
  std::string perPage = "50";
  bool aborted = false;
  // Abort as soon as the first description request waits.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!RequestsFor("flickr.photos.getinfo").empty()) {
      watch.stop();
      window.cmdAbort->click();
    }
  });
  watch.start(10);
  window.RefreshInteresting(list, perPage, aborted);
  EXPECT_TRUE(aborted);
  EXPECT_EQ(Lines(list), std::vector<std::string>{"IMAGE>old"});
  EXPECT_EQ(RequestsFor("flickr.photos.getinfo").size(), 1u);
  EXPECT_FALSE(window.Loaded());
  EXPECT_TRUE(caller.isEnabled());
}

// The first scan fails and leaves eTimer armed; Abort is then clicked during the message. The
// second scan must disarm that timer, or its tick would close the new scan partway through.
TEST_F(ScanFlickrTest, ANewScanIsNeverClosedByThePendingCloseBeforeIt) {
  listReply = "";
  StringList list;
  std::string perPage = "50";
  bool aborted = false;
  window.RefreshInteresting(list, perPage, aborted);
  ASSERT_TRUE(window.eTimer->Enabled());
  window.cmdAbort->click();  // pressed while the red message shows

  listReply = kThreePhotos;
  bool closeTimerDuringScan = true;
  // Sampled on the first event turn of the second scan.
  QTimer::singleShot(0, [&] { closeTimerDuringScan = window.eTimer->Enabled(); });
  window.RefreshInteresting(list, perPage, aborted);
  EXPECT_FALSE(closeTimerDuringScan);
  EXPECT_FALSE(aborted);
  EXPECT_EQ(Lines(list), kNineLines);
}

// The debug log writes both to the sink and to a file in the install folder. Three runs are
// logged: a successful one, one with an empty reply, and one against a port on loopback that
// nothing answers. Each failed run is closed through eTimer_Timer.
TEST_F(ScanFlickrTest, TheKeyNeverReachesTheLog) {
  TempDir install;
  InstallPath = install.path();
  LogLines sink;
  TheDebugLog().SetSink(&sink);
  TheDebugLog().OpenDebugLog();
  StringList list;
  std::string perPage = "3";
  bool aborted = false;
  window.RefreshInteresting(list, perPage, aborted);
  listReply = "";
  window.RefreshInteresting(list, perPage, aborted);
  window.eTimer_Timer();
  SaveRegString("FlickrRestHost", "http://127.0.0.1:1");
  window.RefreshInteresting(list, perPage, aborted);
  window.eTimer_Timer();
  TheDebugLog().CloseDebugLog();
  // The logger is global state, so it is turned off and detached here so later tests are not
  // affected.
  TheDebugLog().Logging = false;
  TheDebugLog().SetSink(nullptr);
  InstallPath.clear();

  for (const auto& line : sink.lines) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
  const std::string file = test::ReadFile(install.path() + "/Glimmerly_debug_log.txt");
  // A non-empty file shows that logging really happened, so the missing key below means something.
  EXPECT_FALSE(file.empty());
  EXPECT_EQ(file.find(kKey), std::string::npos);
  for (QLabel* label : {window.lblWhatType, window.lblStat, window.lblxtraInfo, window.lblDescriptionCheck})
    EXPECT_FALSE(label->text().contains(QString::fromStdString(kKey)));
}

}  // namespace
}  // namespace glim
