#pragma once
// What the scanners and the web-image download need of an HTTP client: a
// one-call text fetch, and a request whose body is read in chunks. Only http
// and https addresses are fetched; any other address fails at once.
//
// A fetch succeeds only with a 2xx status. The implementation keeps window
// events running while it waits, so a caller tests Quitting (and its own
// abort flag) when a call returns.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace glim {

struct HttpTextReply {
  bool ok = false;    // the request ended with a 2xx status
  std::string text;   // the body as UTF-8 (empty unless ok)
  std::string error;  // why it failed; never holds the address
  // The address the body came from: the one asked for, or where the server
  // redirected the request to. Links in the body are read against it.
  std::string url;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Text fetch: returns once the request has ended. `stop` is asked while
  // the request waits; when it answers true the request is abandoned and the
  // fetch fails.
  virtual HttpTextReply OpenURL(const std::string& url, const std::function<bool()>& stop = {}) = 0;

  // Starts a request ("GET") and returns at once. False when it cannot be
  // started (then ResponseCode tells why and StillExecuting is false).
  virtual bool Execute(const std::string& url, const std::string& operation) = 0;
  // True until the running request has finished or failed.
  virtual bool StillExecuting() const = 0;
  // Lets window events run until the request makes progress, or at most
  // maxMs; the pause of a polling loop.
  virtual void WaitForActivity(int maxMs) = 0;
  // Abandons the running request.
  virtual void Cancel() = 0;
  // 0 when the last request ended with a 2xx status; otherwise the HTTP
  // status, or a non-zero code of the failure.
  virtual std::int32_t ResponseCode() const = 0;
  // A text describing ResponseCode ("404 Not Found", "Connection refused").
  virtual std::string ResponseInfo() const = 0;
  // A header of the last reply as text; "" when it was not sent.
  virtual std::string GetHeader(const std::string& name) const = 0;
  // The next bytes of the body, at most maxBytes; "" at its end.
  virtual std::string GetChunk(std::size_t maxBytes) = 0;
};

// True for an address whose scheme is http or https (any letter case).
bool IsWebAddress(const std::string& url);
// Percent-encodes every byte but the unreserved characters A-Z a-z 0-9 - . _ ~
// so that a value stays one value inside a query or one segment of a path.
std::string PercentEncode(const std::string& value);

}  // namespace glim
