/*
 * Exercises QtHttpClient against a local HttpTestServer through its two ways in: OpenURL, a
 * blocking fetch that returns text, error text and final address in an HttpTextReply, and the
 * Execute / StillExecuting / WaitForActivity / GetChunk sequence that a download polls. On the
 * polled path a request is started with Execute and polled until StillExecuting turns false; only
 * then are ResponseCode, ResponseInfo, GetHeader and GetChunk read. Each test sets routes on a
 * fresh server and checks status codes, the client's own error constants, body bytes, the limits
 * set through SetTransferTimeout, SetDeadline and SetMaxBodyBytes, and how redirects and other
 * schemes are handled.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>

#include "platform/QtHttpClient.h"
#include "support/HttpTestServer.h"

namespace glim {
namespace {

using test::HttpReply;
using test::HttpTestServer;

// Polls a started request to its end the way the download does.
void WaitForEnd(QtHttpClient& http) {
  // The 20000 ms cap keeps a request that never ends from hanging the test; each WaitForActivity
  // call is given 50 ms, so the end is noticed within about one such slice.
  QElapsedTimer t;
  t.start();
  while (http.StillExecuting() && t.elapsed() < 20000) http.WaitForActivity(50);
}

std::string ReadAllChunks(QtHttpClient& http) {
  std::string body;
  // An empty chunk ends the loop, so this reads until GetChunk has nothing left; each piece is
  // also checked against the 1024 bytes asked for.
  for (std::string chunk = http.GetChunk(1024); !chunk.empty(); chunk = http.GetChunk(1024)) {
    EXPECT_LE(chunk.size(), 1024u);
    body += chunk;
  }
  return body;
}

// A port on 127.0.0.1 where nobody listens.
int ClosedPort() {
  // Binding with port 0, as the zeroed address leaves it, lets the kernel pick a free port;
  // getsockname reads it back and close releases it, so a connection made right after finds nobody
  // listening.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

TEST(QtHttpClient, TextFetchReturnsTheWholeBodyAlsoWhenChunked) {
  HttpTestServer server;
  ASSERT_TRUE(server.ok());
  std::string big;
  // 20000 numbered lines make a body of about 200 KB, so the whole text only comes out right if
  // every read is joined in order.
  for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + "\n";
  server.Route("/page.html", HttpReply::Text(big));
  HttpReply chunked = HttpReply::Text(big);
  chunked.length = HttpReply::Length::Chunked;
  // The chunked route is also paced through the server's slowBytes and slowIntervalMs settings, so
  // the body arrives over time instead of in one piece.
  chunked.slowBytes = 4096;
  chunked.slowIntervalMs = 1;
  server.Route("/chunked.html", chunked);

  QtHttpClient http;
  // Both routes serve the same text, so one expectation covers a reply with a length and a chunked
  // one.
  for (const char* path : {"/page.html", "/chunked.html"}) {
    const HttpTextReply reply = http.OpenURL(server.Url(path));
    EXPECT_TRUE(reply.ok) << path << ": " << reply.error;
    EXPECT_EQ(reply.text, big) << path;
  }
}

TEST(QtHttpClient, ErrorStatusesRefusedConnectionsAndOtherSchemesFail) {
  HttpTestServer server;
  server.Route("/missing", HttpReply::Status(404, "<html>error page</html>"));
  server.Route("/broken", HttpReply::Status(500, "<html>error page</html>"));
  QtHttpClient http;

  // For an HTTP error status OpenURL fails with empty text, while the polled path keeps the status
  // itself in ResponseCode, begins ResponseInfo with the same three digits and hands out no body.
  for (const auto& [path, code] : std::vector<std::pair<std::string, int>>{{"/missing", 404}, {"/broken", 500}}) {
    const HttpTextReply text = http.OpenURL(server.Url(path));
    EXPECT_FALSE(text.ok) << path;
    EXPECT_EQ(text.text, "") << path;
    ASSERT_TRUE(http.Execute(server.Url(path), "GET"));
    WaitForEnd(http);
    EXPECT_EQ(http.ResponseCode(), code);
    EXPECT_EQ(http.ResponseInfo().substr(0, 3), std::to_string(code));
    EXPECT_EQ(http.GetChunk(1024), "") << "no error page is handed out as a body";
  }

  // Execute accepts an address whose port refuses connections; the failure only shows after
  // polling, as a non-zero ResponseCode, whereas OpenURL reports it directly.
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x.jpg";
  EXPECT_FALSE(http.OpenURL(refused).ok);
  ASSERT_TRUE(http.Execute(refused, "GET"));
  WaitForEnd(http);
  EXPECT_NE(http.ResponseCode(), 0);

  // Other schemes and a bare file name are turned down before any request starts: Execute returns
  // false, nothing is executing, and ResponseCode holds kErrNotWebAddress.
  for (const char* other : {"file:///etc/hostname", "ftp://127.0.0.1/x.jpg", "data:text/plain,hello", "x.jpg"}) {
    const HttpTextReply text = http.OpenURL(other);
    EXPECT_FALSE(text.ok) << other;
    EXPECT_FALSE(http.Execute(other, "GET")) << other;
    EXPECT_FALSE(http.StillExecuting());
    EXPECT_EQ(http.ResponseCode(), QtHttpClient::kErrNotWebAddress);
  }
}

TEST(QtHttpClient, ChunkedDownloadKeepsItsBytesAndHeaders) {
  HttpTestServer server;
  std::string bytes;
  // Since 7 and 256 share no factor, i * 7 as a char runs through every byte value, zero included,
  // so text handling or a cut at a null byte would change the body.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 7);
  HttpReply exact;
  exact.body = bytes;
  server.Route("/exact.bin", exact);
  HttpReply chunked = exact;
  chunked.length = HttpReply::Length::Chunked;
  server.Route("/chunked.bin", chunked);

  QtHttpClient http;
  ASSERT_TRUE(http.Execute(server.Url("/exact.bin"), "GET"));
  WaitForEnd(http);
  // On the polled path ResponseCode 0 marks a transfer that ended well, unlike the HTTP status
  // that an error reply leaves there.
  EXPECT_EQ(http.ResponseCode(), 0);
  // The header reports the 5000 bytes of the body; the chunked reply below sends no length, so the
  // same lookup gives an empty string there.
  EXPECT_EQ(http.GetHeader("content-length"), "5000");
  EXPECT_EQ(ReadAllChunks(http), bytes);
  // The request asks the server for the identity encoding, so the bytes handed out are the ones
  // the route holds.
  EXPECT_EQ(server.Requests().back().Header("Accept-Encoding"), "identity");

  ASSERT_TRUE(http.Execute(server.Url("/chunked.bin"), "GET"));
  WaitForEnd(http);
  EXPECT_EQ(http.ResponseCode(), 0);
  EXPECT_EQ(http.GetHeader("Content-Length"), "");
  EXPECT_EQ(ReadAllChunks(http), bytes);
}

TEST(QtHttpClient, CancelAndStopAbandonAWaitingRequest) {
  HttpTestServer server;
  HttpReply silent;
  silent.neverAnswer = true;
  server.Route("/silent", silent);
  QtHttpClient http;

  ASSERT_TRUE(http.Execute(server.Url("/silent"), "GET"));
  // Four 20 ms waits give the request time to reach a server that never answers, so it is still
  // executing when Cancel is called.
  for (int i = 0; i < 4; ++i) http.WaitForActivity(20);
  EXPECT_TRUE(http.StillExecuting());
  // Cancel ends the request at once: StillExecuting is false without further polling, ResponseCode
  // is kErrCancelled and there is no body to read.
  http.Cancel();
  EXPECT_FALSE(http.StillExecuting());
  EXPECT_EQ(http.ResponseCode(), QtHttpClient::kErrCancelled);
  EXPECT_EQ(http.GetChunk(1024), "");

  int asked = 0;
  // OpenURL asks the callback while it waits and gives up once it returns true; returning true on
  // the third call shows it is asked exactly three times.
  const HttpTextReply text = http.OpenURL(server.Url("/silent"), [&] { return ++asked >= 3; });
  EXPECT_FALSE(text.ok);
  EXPECT_EQ(asked, 3);
}

TEST(QtHttpClient, TheTransferTimeOutEndsASilentServer) {
  HttpTestServer server;
  HttpReply silent;
  silent.neverAnswer = true;
  server.Route("/silent", silent);
  QtHttpClient http;
  // A 300 ms transfer time-out ends the silent request for OpenURL and for the polled path alike,
  // leaving a non-zero ResponseCode.
  http.SetTransferTimeout(300);

  EXPECT_FALSE(http.OpenURL(server.Url("/silent")).ok);
  ASSERT_TRUE(http.Execute(server.Url("/silent"), "GET"));
  WaitForEnd(http);
  EXPECT_FALSE(http.StillExecuting());
  EXPECT_NE(http.ResponseCode(), 0);
}

TEST(QtHttpClient, TheDeadlineEndsAServerThatDrips) {
  HttpTestServer server;
  // A byte every 50 ms: never silent long enough for the transfer time-out.
  server.Route("/drip", HttpReply::Drip(std::string(100000, 'x'), 50));
  QtHttpClient http;
  http.SetTransferTimeout(2000);
  // The 600 ms deadline bounds the request as a whole; it ends the drip, as the error text "The
  // request took too long" for OpenURL and as kErrDeadline on the polled path.
  http.SetDeadline(600);

  QElapsedTimer waited;
  waited.start();
  // Without the deadline the drip would hold the fetch for over an hour:
  // give up long before, as a failure of its own.
  const HttpTextReply text = http.OpenURL(server.Url("/drip"), [&] { return waited.elapsed() > 20000; });
  EXPECT_FALSE(text.ok);
  EXPECT_EQ(text.error, "The request took too long");
  ASSERT_TRUE(http.Execute(server.Url("/drip"), "GET"));
  WaitForEnd(http);
  EXPECT_FALSE(http.StillExecuting());
  EXPECT_EQ(http.ResponseCode(), QtHttpClient::kErrDeadline);
  EXPECT_EQ(http.GetChunk(1024), "");

  // Requests that end in time are not touched by it.
  server.Route("/page", HttpReply::Text("whole"));
  EXPECT_EQ(http.OpenURL(server.Url("/page")).text, "whole");
}

TEST(QtHttpClient, RedirectsStayOnTheWebAndBodiesHaveACap) {
  HttpTestServer server;
  server.Route("/target", HttpReply::Text("arrived"));
  HttpReply toWeb = HttpReply::Status(302);
  toWeb.headers.emplace_back("Location", server.Url("/target"));
  server.Route("/to-web", toWeb);
  HttpReply toFile = HttpReply::Status(302);
  toFile.headers.emplace_back("Location", "file:///etc/hostname");
  server.Route("/to-file", toFile);
  server.Route("/big", HttpReply::Text(std::string(4000, 'x')));
  HttpReply bigChunked = HttpReply::Text(std::string(4000, 'x'));
  bigChunked.length = HttpReply::Length::Chunked;
  server.Route("/big-chunked", bigChunked);

  HttpReply moved = HttpReply::Status(301);
  moved.headers.emplace_back("Location", "../pages/target?page=2");
  server.Route("/album/index.html", moved);
  server.Route("/pages/target", HttpReply::Text("moved here"));

  QtHttpClient http;
  const HttpTextReply redirected = http.OpenURL(server.Url("/to-web"));
  EXPECT_EQ(redirected.text, "arrived");
  // The reply tells where its body came from: the links in it are read
  // against that address.
  EXPECT_EQ(redirected.url, server.Url("/target"));
  const HttpTextReply relative = http.OpenURL(server.Url("/album/index.html"));
  EXPECT_EQ(relative.text, "moved here");
  EXPECT_EQ(relative.url, server.Url("/pages/target?page=2"));
  // Blanks around the address are dropped before the request, and the reply's url holds the
  // trimmed address.
  EXPECT_EQ(http.OpenURL(" " + server.Url("/pages/target") + " ").url, server.Url("/pages/target"));
  // A redirect to a file: address fails the fetch instead of being followed.
  EXPECT_FALSE(http.OpenURL(server.Url("/to-file")).ok);

  // With a 1000-byte cap both 4000-byte bodies fail, whether the length is announced or the reply
  // is chunked, while the short /target reply still passes.
  http.SetMaxBodyBytes(1000);
  EXPECT_FALSE(http.OpenURL(server.Url("/big")).ok);
  EXPECT_FALSE(http.OpenURL(server.Url("/big-chunked")).ok);
  EXPECT_TRUE(http.OpenURL(server.Url("/target")).ok);
}

TEST(QtHttpClient, TextIsHandedOutAsUtf8) {
  HttpTestServer server;
  server.Route("/latin1", HttpReply::Text("caf\xE9", "text/html; charset=ISO-8859-1"));
  server.Route("/unlabelled", HttpReply::Text("caf\xE9", "text/html"));
  server.Route("/utf8", HttpReply::Text("caf\xC3\xA9", "text/html"));
  QtHttpClient http;
  // All three routes give the same UTF-8 bytes: the body labelled ISO-8859-1 and the unlabelled
  // one are converted, and the body already in UTF-8 stays as sent.
  for (const char* path : {"/latin1", "/unlabelled", "/utf8"})
    EXPECT_EQ(http.OpenURL(server.Url(path)).text, "caf\xC3\xA9") << path;
}

TEST(QtHttpClient, ErrorTextsNeverQuoteTheAddress) {
  HttpTestServer server;
  server.Route("/missing", HttpReply::Status(404));
  QtHttpClient http;
  const std::string secret = "0123456789abcdef0123456789abcdef";
  const HttpTextReply text = http.OpenURL(server.Url("/missing?api_key=" + secret));
  // The query carries a key-like value; neither the 404 error text nor the refused-connection text
  // may contain it.
  EXPECT_EQ(text.error.find(secret), std::string::npos) << text.error;
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/?api_key=" + secret;
  const HttpTextReply refusedText = http.OpenURL(refused);
  EXPECT_EQ(refusedText.error.find(secret), std::string::npos) << refusedText.error;
}

}  // namespace
}  // namespace glim
