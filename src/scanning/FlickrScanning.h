#pragma once
// The Flickr REST requests of the scans and the reading of their replies.
// The application key and the two hosts are settings of the registry file;
// the hosts default to Flickr's own over https. The key travels only in the
// request address and is never written to a log.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glim {

inline constexpr const char* kDefaultFlickrRestHost = "api.flickr.com";
inline constexpr const char* kDefaultFlickrPhotoHost = "live.staticflickr.com";

struct FlickrSettings {
  std::string ApiKey;     // "" when none is set: scans then fail
  std::string RestBase;   // scheme and host of the REST endpoint
  std::string PhotoBase;  // scheme and host of the photo files
};

// Reads FlickrApiKey, FlickrRestHost and FlickrPhotoHost (GetRegString).
FlickrSettings LoadFlickrSettings();

// What the user is told when no application key is set, in place of a
// connection failure: no request was sent. It names the setting and the
// file it goes in.
std::string FlickrKeyMissingText();

// A host setting as scheme and host: "https://" is put before a bare host;
// a value that names http:// or https:// itself keeps it. Trailing "/" go.
std::string FlickrBase(std::string_view hostSetting, std::string_view defaultHost);

// The address of one REST call: "<RestBase>/services/rest/?method=" then
// "&api_key=" and every further parameter, each value percent-encoded.
std::string FlickrRequestURL(const FlickrSettings& settings, std::string_view method,
                             const std::vector<std::pair<std::string, std::string>>& params);

// Clamps the per-page text to a whole number from 1 to 500 (the number at
// its start, rounded), writes it back, and returns it.
std::string ClampPerPage(std::string& PerPage);

// A value read from a reply as it is shown and stored: its character
// references decoded once ("Cats &amp; Dogs" is "Cats & Dogs"), and control
// characters, a decoded line break among them, made blanks so that it stays
// on one line of a list file or a label.
std::string FlickrText(std::string_view raw);

// One photo element of a list reply.
struct FlickrPhoto {
  std::string id, owner, secret, server, title, description;
};

// Reads every "<photo " element of a reply: its id, owner, secret, server
// and title attributes, each by FlickrText. Stops early, keeping what it
// read, when `abortRequested` answers true.
std::vector<FlickrPhoto> ParseRTBforPhotos(std::string_view reply, const std::function<bool()>& abortRequested = {});

// True when the reply reports success (stat="ok").
bool FlickrReplyOk(std::string_view reply);

// The description of a photo-info reply, HTML escaped as XML, as Flickr
// shows it (TextOfEscapedHtml: "Tom &amp;amp; Jerry" is "Tom & Jerry"), cut
// to 500 characters; "" when its element is empty; nullopt when the reply
// holds no description element at all.
std::optional<std::string> DescriptionFromReply(std::string_view reply);

// The address of the photo's full-size file. Each part is percent-encoded,
// so a reply cannot move the address off the photo host or out of its
// segment. The owner is not used.
std::string OrigPhotoURL(const std::string& photoBase, const std::string& id, const std::string& owner,
                         const std::string& Secr, const std::string& Serv);

}  // namespace glim
