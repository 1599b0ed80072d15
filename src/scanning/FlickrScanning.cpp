/*
 * Builds Flickr REST request addresses from the registry settings, and reads the replies by plain
 * text search rather than an XML parser. ParseRTBforPhotos makes one pass over a reply. It records
 * attribute values as views found through a QuoteIndex, and copies them through FlickrText only at
 * the end. DescriptionFromReply takes the text of the description element, and OrigPhotoURL puts
 * the full-size file address together from the server, id and secret.
 */
#include "scanning/FlickrScanning.h"

#include <algorithm>
#include <cstdint>

#include "scanning/CharacterReferences.h"
#include "scanning/HttpClient.h"
#include "scanning/WebImageScanning.h"
#include "services/Conventions.h"
#include "services/Registry.h"

namespace glim {

namespace {

// The photo fields as views into the reply while it is read; copied out at
// the end, so that attribute names repeated inside a long value cost nothing.
struct PhotoViews {
  // These views point into the reply, so they are valid only while the reply lives. That is why
  // they are copied out at the end.
  std::string_view id, owner, secret, server, title;
};

// Finds quoted values fast: the positions of all double quotes, searched
// by halves.
class QuoteIndex {
 public:
  // Quote positions are stored as 32-bit values, so the caller must keep the reply below
  // UINT32_MAX bytes.
  explicit QuoteIndex(std::string_view text) : text_(text) {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '"') quotes_.push_back(static_cast<std::uint32_t>(i));
  }
  // The text between the first double quote at or after `from` and the next
  // one; empty when there are not two.
  std::string_view QuotedValue(std::size_t from) const {
    // For ` id="42"`, `from` is the position of the first quote, and the view returned is 42.
    auto open = std::lower_bound(quotes_.begin(), quotes_.end(), from);
    // A lone quote with no partner gives an empty value.
    if (open == quotes_.end() || open + 1 == quotes_.end()) return {};
    return text_.substr(*open + 1, *(open + 1) - *open - 1);
  }

 private:
  std::string_view text_;
  std::vector<std::uint32_t> quotes_;
};

// i is always below text.size() here, so the unsigned subtraction cannot wrap.
bool At(std::string_view text, std::size_t i, std::string_view pattern) {
  return text.size() - i >= pattern.size() && text.compare(i, pattern.size(), pattern) == 0;
}

}  // namespace

std::string FlickrBase(std::string_view hostSetting, std::string_view defaultHost) {
  std::string host = Trim(hostSetting);
  if (host.empty()) host = std::string(defaultHost);
  while (!host.empty() && host.back() == '/') host.pop_back();
  if (IsWebAddress(host)) return host;
  return "https://" + host;
}

FlickrSettings LoadFlickrSettings() {
  FlickrSettings s;
  s.ApiKey = GetRegString("FlickrApiKey", "");
  s.RestBase = FlickrBase(GetRegString("FlickrRestHost", kDefaultFlickrRestHost), kDefaultFlickrRestHost);
  s.PhotoBase = FlickrBase(GetRegString("FlickrPhotoHost", kDefaultFlickrPhotoHost), kDefaultFlickrPhotoHost);
  return s;
}

std::string FlickrKeyMissingText() {
  return "No Flickr API key is set. Add the line FlickrApiKey=<your key> to\n" + ProgramRegistryFilePath();
}

std::string FlickrRequestURL(const FlickrSettings& settings, std::string_view method,
                             const std::vector<std::pair<std::string, std::string>>& params) {
  // The method and key are encoded, but parameter names are appended as given, so they must need
  // no encoding.
  std::string url = settings.RestBase + "/services/rest/?method=" + PercentEncode(std::string(method)) +
                    "&api_key=" + PercentEncode(settings.ApiKey);
  for (const auto& [name, value] : params) url += "&" + name + "=" + PercentEncode(value);
  return url;
}

std::string ClampPerPage(std::string& PerPage) {
  const double n = Val(PerPage);
  // Over 500 becomes "500". Below 1, e.g. "0" or "0.4", becomes "1". The !(n >= 1) test also sends
  // NaN to "1".
  if (n > 500)
    PerPage = "500";
  else if (!(n >= 1))
    PerPage = "1";
  else
    PerPage = std::to_string(static_cast<long long>(RoundHalfEven(n)));
  return PerPage;
}

std::string FlickrText(std::string_view raw) {
  std::string text = DecodeXmlReferences(raw);
  // Only single bytes below 0x20 and 0x7F change. UTF-8 multibyte bytes are all 0x80 or above, so
  // they are untouched.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return text;
}

std::vector<FlickrPhoto> ParseRTBforPhotos(std::string_view reply, const std::function<bool()>& abortRequested) {
  std::vector<PhotoViews> views;
  // A reply too large for QuoteIndex's 32-bit positions yields no photos.
  if (reply.size() < UINT32_MAX) {
    const QuoteIndex quotes(reply);
    bool inside = false;
    for (std::size_t i = 0; i < reply.size(); ++i) {
      if (abortRequested && abortRequested()) break;
      if (inside) {
        PhotoViews& p = views.back();
        // The offsets 4, 7 and 8 are the lengths of the patterns, so each lands on the quote that
        // opens the value.
        if (At(reply, i, " id="))
          p.id = quotes.QuotedValue(i + 4);
        else if (At(reply, i, " owner="))
          p.owner = quotes.QuotedValue(i + 7);
        else if (At(reply, i, " secret="))
          p.secret = quotes.QuotedValue(i + 8);
        else if (At(reply, i, " server="))
          p.server = quotes.QuotedValue(i + 8);
        else if (At(reply, i, " title="))
          p.title = quotes.QuotedValue(i + 7);
        else if (reply[i] == '>')
          inside = false;
      }
      // Tested on every character, also inside a tag, so each "<photo " starts a fresh record even
      // without a '>' before it.
      if (At(reply, i, "<photo ")) {
        views.emplace_back();
        inside = true;
      }
    }
  }
  std::vector<FlickrPhoto> photos;
  photos.reserve(views.size());
  for (const PhotoViews& v : views) {
    // The description starts empty.
    photos.push_back(
        {FlickrText(v.id), FlickrText(v.owner), FlickrText(v.secret), FlickrText(v.server), FlickrText(v.title), ""});
  }
  return photos;
}

bool FlickrReplyOk(std::string_view reply) { return reply.find("stat=\"ok\"") != std::string_view::npos; }

std::optional<std::string> DescriptionFromReply(std::string_view reply) {
  // Uses the first closing tag and the first opening tag before it. Either one missing gives
  // nullopt.
  const std::size_t close = reply.find("</description>");
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view before = reply.substr(0, close);
  const std::size_t open = before.find("<description>");
  if (open == std::string_view::npos) return std::nullopt;
  // 13 is the length of "<description>".
  std::string_view inner = before.substr(open + 13);
  // Text after a second opening tag within the element is dropped.
  return ShortenText(TextOfEscapedHtml(inner.substr(0, inner.find("<description>"))), kRSSDescriptionLimit);
}

std::string OrigPhotoURL(const std::string& photoBase, const std::string& id, const std::string& /*owner*/,
                         const std::string& Secr, const std::string& Serv) {
  // The layout is photoBase/server/id_secret_o.jpg; e.g. server "7", id "1" and secret "ab" give
  // photoBase + "/7/1_ab_o.jpg".
  return photoBase + "/" + PercentEncode(Serv) + "/" + PercentEncode(id) + "_" + PercentEncode(Secr) + "_o.jpg";
}

}  // namespace glim
