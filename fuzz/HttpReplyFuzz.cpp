// HTTP replies as any server may send them: the Content-Type's charset and
// the body turned into UTF-8 for the page scanners, and the Content-Length
// and body of an image download, which counts only when the whole announced
// body arrived. The input is the Content-Type line, the Content-Length line,
// and the body.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "imagelists/WebCache.h"
#include "platform/HttpText.h"
#include "scanning/HttpClient.h"
#include "services/Common.h"
#include "services/Conventions.h"
#include "startup/ProcessState.h"

namespace {

using namespace glim;

// A finished reply with these headers and body, handed out in chunks of at
// most `piece` bytes.
class CannedReply : public HttpClient {
 public:
  CannedReply(std::string_view length, std::string_view body, std::size_t piece)
      : length_(length), body_(body), piece_(piece) {}
  HttpTextReply OpenURL(const std::string&, const std::function<bool()>&) override { return {}; }
  bool Execute(const std::string&, const std::string&) override { return true; }
  bool StillExecuting() const override { return false; }
  void WaitForActivity(int) override {}
  void Cancel() override {}
  std::int32_t ResponseCode() const override { return 0; }
  std::string ResponseInfo() const override { return "200 OK"; }
  std::string GetHeader(const std::string& name) const override {
    return EqualsNoCase(name, "Content-Length") ? std::string(length_) : std::string();
  }
  std::string GetChunk(std::size_t maxBytes) override {
    const std::size_t n = std::min({maxBytes, piece_, body_.size() - at_});
    const std::string chunk(body_.substr(at_, n));
    at_ += n;
    return chunk;
  }

 private:
  std::string_view length_, body_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view s) {
  auto at = [&s](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
  for (std::size_t i = 0; i < s.size();) {
    const unsigned c = at(i);
    unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
    std::size_t n;
    if (c < 0x80) {
      n = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (n > 1 && (at(i + 1) < lo || at(i + 1) > hi)) return false;
    for (std::size_t k = 2; k < n; ++k)
      if (at(i + k) < 0x80 || at(i + k) > 0xBF) return false;
    i += n;
  }
  return true;
}

// The announced length as a download takes it: digits only, at most 2^31 - 1.
bool AnnouncedLength(std::string_view header, std::size_t& length) {
  const std::string t = Trim(header);
  if (t.empty() || t.size() > 10 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const long long n = std::stoll(t);
  if (n > 0x7FFFFFFF) return false;
  length = static_cast<std::size_t>(n);
  return true;
}

std::string_view NextLine(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string contentType(NextLine(rest));
  const std::string_view length = NextLine(rest);
  const std::string_view body = rest;

  const std::string text = BodyAsUtf8(body, contentType);
  fuzz::Expect(IsValidUtf8(text), "a text reply is handed out as UTF-8");
  const std::string charset = CharsetOf(contentType);
  if ((charset.empty() || charset == "utf-8" || charset == "utf8") && IsValidUtf8(body))
    fuzz::Expect(text == body, "a UTF-8 body is kept as it came");

  Quitting = false;
  CannedReply reply(length, body, 1 + (size > 0 ? data[size - 1] : 0) * 37u);
  WebCache cache(reply);
  const std::string saved = fuzz::ScratchPath("download.jpg");
  fuzz::RemoveScratch("download.jpg");
  const bool ok = cache.DownloadFile("http://127.0.0.1/a.jpg", saved);
  std::size_t announced = 0;
  const bool whole = AnnouncedLength(length, announced) && body.size() >= announced;
  fuzz::Expect(ok == whole, "a download counts exactly when the whole announced body arrived");
  if (ok)
    fuzz::Expect(fuzz::ReadScratch(saved) == body.substr(0, announced), "the download holds the announced body");
  else
    fuzz::Expect(!FileExists(saved), "a failed download leaves no file");
  fuzz::Expect(!cache.DownloadInProgress, "the download has ended");
  return 0;
}
