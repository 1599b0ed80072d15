#pragma once
// A small HTTP/1.1 server for tests, on 127.0.0.1 and a port the system
// chooses. It runs on threads of its own, so it answers while the test waits
// in an event loop or for another process. Every connection gets one reply
// and is closed ("Connection: close").
//
// Replies come from routes (by path, the query ignored) or from a handler
// asked when no route matches; without either the answer is 404. The
// handler runs on the server's threads.
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace glim::test {

struct HttpRequest {
  std::string method;
  std::string target;  // as sent: path and query
  std::string path;    // before "?"
  std::string query;   // after "?", still encoded
  std::vector<std::pair<std::string, std::string>> headers;

  // A header's value (name without regard to case), or "".
  std::string Header(std::string_view name) const;
  // A query value, percent-decoded ("+" stays "+"), or "".
  std::string QueryValue(std::string_view name) const;
};

struct HttpReply {
  int status = 200;
  std::string reason;  // "" gives the usual phrase of the status
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  enum class Length {
    Exact,    // Content-Length is sent (announcedLength when set)
    None,     // no Content-Length; the end of the body closes the connection
    Chunked,  // Transfer-Encoding: chunked
  };
  Length length = Length::Exact;
  // With Exact: the Content-Length sent when not negative. A value above the
  // body's size gives a short body: the connection closes early.
  long long announcedLength = -1;

  int delayMs = 0;           // pause before the status line
  bool neverAnswer = false;  // keeps the connection open without a byte
  // The body goes out slowly: slowBytes at a time, slowIntervalMs apart.
  std::size_t slowBytes = 0;
  int slowIntervalMs = 0;

  static HttpReply Text(std::string body, std::string contentType = "text/html");
  static HttpReply Status(int status, std::string body = "");
  // The page sent one byte every `intervalMs`: the transfer never falls
  // silent, yet takes as long as its bytes make it.
  static HttpReply Drip(std::string body, int intervalMs);
};

class HttpTestServer {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  HttpTestServer();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  bool ok() const { return listenFd_ >= 0; }
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by the path (and query).
  std::string Url(std::string_view pathAndQuery = "/") const;
  // "http://127.0.0.1:<port>", for settings that take a host.
  std::string Origin() const;

  void Route(const std::string& path, HttpReply reply);
  void SetHandler(Handler handler);

  std::vector<HttpRequest> Requests() const;
  std::size_t RequestCount() const;
  void ClearRequests();

 private:
  void AcceptLoop();
  void Serve(int fd);
  HttpReply ReplyFor(const HttpRequest& request);
  bool Sleep(int ms) const;  // false when the server stops meanwhile

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;

  mutable std::mutex mutex_;
  std::map<std::string, HttpReply> routes_;
  Handler handler_;
  std::vector<HttpRequest> requests_;
  std::vector<std::thread> workers_;
};

}  // namespace glim::test
