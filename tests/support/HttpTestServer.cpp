/*
 * Serves HTTP on loopback for tests. The constructor binds a port the system picks and starts
 * AcceptLoop on its own thread, and AcceptLoop starts one worker thread per connection to run
 * Serve. Serve reads the request head, parses it and asks ReplyFor for a reply, which tries a
 * route by path, then the handler, then gives 404, and records each request. It then writes the
 * reply shaped by its length mode, delay and pacing. mutex_ guards the routes, the handler, the
 * recorded requests and the worker list, and every loop checks stop_ at least every 50 ms so the
 * destructor can join all threads.
 */
#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>

namespace glim::test {

namespace {

// Lengths must match first; then each byte is compared after tolower, so "content-type" equals
// "Content-Type".
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Each "%" followed by two hex digits becomes that byte, and any other "%" is copied unchanged.
// "+" is not turned into a space.
std::string PercentDecode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      // Two hex digits read in base 16 give 0 to 255, e.g. "2F" gives 47, which is '/'.
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Used only when reply.reason is empty. A code not listed gets "Status".
const char* ReasonOf(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// send may write only part of the data, so it loops over the rest. MSG_NOSIGNAL makes a closed
// peer give an error instead of raising SIGPIPE. An error or a zero write returns false.
bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Reads up to the end of the request head; false on a closed or silent peer.
bool ReadHead(int fd, std::string& head, const std::atomic<bool>& stop) {
  char buf[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    // The 64 KiB cap ends a head that never reaches its blank line, and stop_ lets the worker quit
    // when the server shuts down.
    if (stop || head.size() > 65536) return false;
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, 50);
    if (r < 0) return false;
    // A 50 ms timeout only loops again, so stop_ is checked often.
    if (r == 0) continue;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    head.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

// "GET /a?b=1 HTTP/1.1" gives method "GET", target "/a?b=1", path "/a" and query "b=1". A request
// line with no space leaves method and target empty. Header lines split at the first colon with
// the value's leading spaces dropped, and lines without a colon are skipped.
HttpRequest ParseHead(const std::string& head) {
  HttpRequest req;
  std::size_t lineEnd = head.find("\r\n");
  const std::string first = head.substr(0, lineEnd);
  const std::size_t sp1 = first.find(' ');
  const std::size_t sp2 = first.find(' ', sp1 == std::string::npos ? 0 : sp1 + 1);
  if (sp1 != std::string::npos) {
    req.method = first.substr(0, sp1);
    req.target = first.substr(sp1 + 1, sp2 == std::string::npos ? std::string::npos : sp2 - sp1 - 1);
  }
  const std::size_t q = req.target.find('?');
  req.path = req.target.substr(0, q);
  if (q != std::string::npos) req.query = req.target.substr(q + 1);
  std::size_t pos = lineEnd + 2;
  while (pos < head.size()) {
    const std::size_t end = head.find("\r\n", pos);
    // end == pos is the empty line that ends the head.
    if (end == std::string::npos || end == pos) break;
    const std::string line = head.substr(pos, end - pos);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::size_t v = colon + 1;
      while (v < line.size() && line[v] == ' ') ++v;
      req.headers.emplace_back(line.substr(0, colon), line.substr(v));
    }
    pos = end + 2;
  }
  return req;
}

}  // namespace

// The first header with a matching name wins. "" also comes back for a header that is present but
// empty.
std::string HttpRequest::Header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (EqualsNoCase(k, name)) return v;
  return "";
}

// Pairs are split at "&", and the first pair whose decoded name equals `name` wins. For example,
// query "a=1&b=x%20y" with name "b" gives "x y", and a pair without "=" gives "".
std::string HttpRequest::QueryValue(std::string_view name) const {
  std::string_view rest = query;
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const std::size_t eq = pair.find('=');
    if (PercentDecode(pair.substr(0, eq)) == name)
      return eq == std::string_view::npos ? "" : PercentDecode(pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return "";
}

HttpReply HttpReply::Text(std::string body, std::string contentType) {
  HttpReply r;
  r.body = std::move(body);
  r.headers.emplace_back("Content-Type", std::move(contentType));
  return r;
}

HttpReply HttpReply::Drip(std::string body, int intervalMs) {
  // One byte per piece, so the body is sent byte by byte, intervalMs apart.
  HttpReply r = Text(std::move(body));
  r.slowBytes = 1;
  r.slowIntervalMs = intervalMs;
  return r;
}

HttpReply HttpReply::Status(int status, std::string body) {
  HttpReply r = Text(std::move(body));
  r.status = status;
  return r;
}

// Port 0 lets the system choose, and getsockname reads the choice back. On any failure listenFd_
// is -1, so ok() is false and no thread starts.
HttpTestServer::HttpTestServer() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return;
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 64) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(listenFd_);
    listenFd_ = -1;
    return;
  }
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

// stop_ is set first so every loop ends within its 50 ms poll. The acceptor is joined before the
// swap, so no worker is added afterwards. Workers are joined outside the lock because ReplyFor
// takes the same mutex.
HttpTestServer::~HttpTestServer() {
  stop_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (auto& w : workers) w.join();
  if (listenFd_ >= 0) ::close(listenFd_);
}

std::string HttpTestServer::Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string HttpTestServer::Url(std::string_view pathAndQuery) const { return Origin() + std::string(pathAndQuery); }

// Replaces any earlier reply for the same path. Matching is on the exact path, so the query is
// never part of it.
void HttpTestServer::Route(const std::string& path, HttpReply reply) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(reply);
}

void HttpTestServer::SetHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

std::vector<HttpRequest> HttpTestServer::Requests() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can read it while workers keep appending.
  return requests_;
}

std::size_t HttpTestServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

void HttpTestServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

void HttpTestServer::AcceptLoop() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // A timeout or an error just retries, so stop_ is seen within 50 ms.
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Locked because the destructor swaps workers_ out under the same mutex.
    std::lock_guard lock(mutex_);
    workers_.emplace_back([this, fd] {
      Serve(fd);
      ::close(fd);
    });
  }
}

HttpReply HttpTestServer::ReplyFor(const HttpRequest& request) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the reply is chosen, so a 404 is counted too.
    requests_.push_back(request);
    if (auto it = routes_.find(request.path); it != routes_.end()) return it->second;
    // The handler is copied and called after the lock is released, so it can call Route or
    // Requests without blocking on the non-recursive mutex.
    handler = handler_;
  }
  if (handler) return handler(request);
  return HttpReply::Status(404, "<html><body>Not found</body></html>");
}

// Sleeps in 5 ms steps so a stop cuts the wait short.
bool HttpTestServer::Sleep(int ms) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (stop_) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return !stop_;
}

void HttpTestServer::Serve(int fd) {
  std::string head;
  if (!ReadHead(fd, head, stop_)) return;
  const HttpReply reply = ReplyFor(ParseHead(head));

  // Whatever the client sends is read and dropped, and the loop ends when the client closes, recv
  // fails or the server stops.
  if (reply.neverAnswer) {
    // Hold the connection until the client gives up or the server stops.
    char buf[256];
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      const int r = ::poll(&p, 1, 50);
      if (r < 0) return;
      if (r > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) return;
    }
    return;
  }
  // The delay comes before any byte, so the client sees nothing at all until it has passed.
  if (reply.delayMs > 0 && !Sleep(reply.delayMs)) return;

  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                    (reply.reason.empty() ? ReasonOf(reply.status) : reply.reason) + "\r\n";
  for (const auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
  // Length::None sends neither Content-Length nor Transfer-Encoding, so only the close marks the
  // end of the body.
  if (reply.length == HttpReply::Length::Exact)
    out +=
        "Content-Length: " +
        std::to_string(reply.announcedLength >= 0 ? reply.announcedLength : static_cast<long long>(reply.body.size())) +
        "\r\n";
  if (reply.length == HttpReply::Length::Chunked) out += "Transfer-Encoding: chunked\r\n";
  out += "Connection: close\r\n\r\n";
  if (!SendAll(fd, out)) return;

  // The body, in pieces: slowBytes at a time when slow, else at once.
  const std::size_t piece =
      reply.slowBytes > 0 ? reply.slowBytes : (reply.length == HttpReply::Length::Chunked ? 100 : 0);
  std::string_view body = reply.body;
  while (!body.empty()) {
    const std::size_t n = piece > 0 ? std::min(piece, body.size()) : body.size();
    std::string part(body.substr(0, n));
    if (reply.length == HttpReply::Length::Chunked) {
      char size[32];
      // Chunk sizes are hex, e.g. 256 bytes gives "100\r\n".
      std::snprintf(size, sizeof size, "%zx\r\n", n);
      part = size + part + "\r\n";
    }
    if (!SendAll(fd, part)) return;
    body.remove_prefix(n);
    // There is no pause after the last piece.
    if (!body.empty() && reply.slowIntervalMs > 0 && !Sleep(reply.slowIntervalMs)) return;
  }
  // The zero-size chunk ends a chunked body.
  if (reply.length == HttpReply::Length::Chunked) SendAll(fd, "0\r\n\r\n");
  ::shutdown(fd, SHUT_WR);
  // Let the client read everything before the socket closes.
  char buf[256];
  // Up to 40 polls of 50 ms (about 2 s) drain the input, ending early when the client closes.
  for (int i = 0; i < 40 && !stop_; ++i) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) != 0) {
      if (::recv(fd, buf, sizeof buf, 0) <= 0) break;
    }
  }
}

}  // namespace glim::test
