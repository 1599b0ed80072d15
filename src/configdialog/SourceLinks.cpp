/*
 * Turns an image-list row or the help setting into something the desktop may open, or into a
 * refusal reason for the log. Each kind of row has its own test, and any text that passes none of
 * them yields an empty target.
 */
#include "configdialog/SourceLinks.h"

#include <filesystem>
#include <system_error>

#include "scanning/HttpClient.h"
#include "services/Conventions.h"

namespace glim {

namespace {

// An address handed to the desktop: http or https, without blanks or control
// characters that could end it early or hide what follows.
bool IsOpenableAddress(const std::string& address) {
  if (!IsWebAddress(address)) return false;
  for (unsigned char c : address)
    if (c <= ' ' || c == 0x7F) return false;
  return true;
}

SourceTarget Refused(std::string why) { return {"", std::move(why)}; }

SourceTarget FlickrPage(const std::string& source, const std::string& secondOption) {
  if (source == "Flickr-Interestingness") return {std::string(kFlickrSite) + "/explore/interesting/", ""};
  const char* page = source == "Flickr-User-Public"    ? "/people/"
                     : source == "Flickr-Group-Public" ? "/groups/"
                                                       : nullptr;
  if (!page) return Refused("Not a Flickr source: " + source);
  // Only the first "==" counts: with the option "u==ab==c" the id is "ab==c" before encoding.
  const std::size_t eq = secondOption.find("==");
  if (eq == std::string::npos) return Refused("No Flickr id in the list's option: " + secondOption);
  const std::string id = Trim(secondOption.substr(eq + 2));
  if (id.empty()) return Refused("An empty Flickr id in the list's option: " + secondOption);
  return {std::string(kFlickrSite) + page + PercentEncode(id), ""};
}

}  // namespace

SourceTarget ListSourceTarget(const std::string& kind, const std::string& source, const std::string& secondOption) {
  const std::string k = Trim(kind);
  if (k == "Local") {
    std::error_code ec;
    // The error_code form keeps a missing or unreadable path from throwing; the source is checked
    // as written, untrimmed.
    if (!source.empty() && std::filesystem::is_directory(source, ec)) return {source, ""};
    return Refused("Not an existing folder: " + source);
  }
  if (k == "Web") {
    const std::string address = Trim(source);
    if (IsOpenableAddress(address)) return {address, ""};
    return Refused("Not a web address: " + source);
  }
  if (k == "Flickr") return FlickrPage(Trim(source), secondOption);
  return Refused("Unknown kind of image list: " + kind);
}

std::string HelpWebTarget(const std::string& helpUrl) {
  const std::string address = Trim(helpUrl);
  return IsOpenableAddress(address) ? address : "";
}

}  // namespace glim
