/*
 * Runs the two Flickr lookups. Each public lookup builds its request URL, gets the reply through
 * Fetch and hands the text to a parser. Fetch turns a missing API key and a failed request alike
 * into an empty string. ParseForGroups walks the reply one group element at a time, using
 * ElementEnd to bound each element and AttributeValue to read inside it, so an attribute of a
 * later element is never taken for the current one. NSIDFromReply instead searches the whole
 * reply. The `stop` callback goes to the HTTP client unchanged.
 */
#include "listmanager/FlickrLookups.h"

#include <cctype>

#include "scanning/HttpClient.h"
#include "services/Common.h"
#include "services/Conventions.h"

namespace glim {

namespace {

// Where the element that starts at `start` ends: its first ">" outside
// quotes, or the end of the reply.
std::size_t ElementEnd(std::string_view text, std::size_t start) {
  bool quoted = false;
  for (std::size_t i = start; i < text.size(); ++i) {
    // A quote flips the state, so a ">" inside a quoted value such as name="a>b" does not end the
    // element.
    if (text[i] == '"')
      quoted = !quoted;
    else if (text[i] == '>' && !quoted)
      return i;
  }
  // An unterminated element runs to the end of the reply, and ParseForGroups stops after it.
  return text.size();
}

// The quoted value of the attribute `name` (letter case ignored) inside one
// element; false when the element has no such attribute.
bool AttributeValue(std::string_view element, std::string_view name, std::string& value) {
  const std::string pattern = std::string(name) + "=";
  for (std::size_t at = FindNoCase(element, pattern); at != std::string_view::npos;
       at = FindNoCase(element, pattern, at + 1)) {
    // The match must follow whitespace, so searching for "name=" skips a longer attribute ending
    // in it, such as "xname=". A match at 0 cannot be an attribute.
    if (at == 0 || !std::isspace(static_cast<unsigned char>(element[at - 1]))) continue;
    const std::size_t open = at + pattern.size();
    // Only a double quote directly after "=" counts. Any other form fails this element rather than
    // trying a later match.
    if (open >= element.size() || element[open] != '"') return false;
    const std::size_t close = element.find('"', open + 1);
    if (close == std::string_view::npos) return false;
    value = FlickrText(element.substr(open + 1, close - open - 1));
    return true;
  }
  return false;
}

std::string Fetch(HttpClient& client, const FlickrSettings& settings, const std::string& url,
                  const std::function<bool()>& stop) {
  // Without an application key there is nothing to ask.
  if (settings.ApiKey.empty()) return "";
  // A reply that is not ok has its text dropped and counts as empty.
  const HttpTextReply r = client.OpenURL(url, stop);
  return r.ok ? r.text : std::string();
}

}  // namespace

std::string GroupSearchURL(const FlickrSettings& settings, const std::string& searchString) {
  return FlickrRequestURL(settings, "flickr.groups.search",
                          {{"text", searchString}, {"per_page", "100"}, {"page", "1"}});
}

std::string UserLookupURL(const FlickrSettings& settings, const std::string& UserName) {
  return FlickrRequestURL(settings, "flickr.people.findbyusername", {{"username", UserName}});
}

void ParseForGroups(std::string_view reply, std::vector<std::string>& theList, std::vector<std::string>& nList) {
  for (std::size_t g = FindNoCase(reply, "<group "); g != std::string_view::npos;) {
    const std::size_t end = ElementEnd(reply, g);
    // The element runs from "<group " up to, but not including, its closing ">".
    const std::string_view element = reply.substr(g, end - g);
    std::string nsid, name;
    // The name and the NSID are pushed only together, which keeps the two lists aligned by index.
    if (AttributeValue(element, "nsid", nsid) && AttributeValue(element, "name", name) && !nsid.empty()) {
      nList.push_back(nsid);
      theList.push_back(name);
    }
    if (end >= reply.size()) break;
    // Searching resumes after this element, so a "<group " inside one of its quoted values is
    // never taken as a new element.
    g = FindNoCase(reply, "<group ", end);
  }
}

std::string NSIDFromReply(std::string_view reply) {
  // Fetch gives an empty reply for a missing key or a failed fetch, so an empty reply is reported
  // as a connection error and not as "not found".
  if (reply.empty()) return kLookupNoConnection;
  if (FindNoCase(reply, "User not found") != std::string_view::npos) return kUserNotFound;
  // The first "nsid" anywhere in the reply is taken; it is not tied to a particular element.
  const std::size_t at = FindNoCase(reply, "nsid");
  if (at == std::string_view::npos) return kUserNotFound;
  const std::string nsid = FlickrText(GetQuotedValue(reply, static_cast<std::int64_t>(at) + 1));
  return nsid.empty() ? std::string(kUserNotFound) : nsid;
}

bool GetGroups(HttpClient& client, const FlickrSettings& settings, const std::string& searchString,
               std::vector<std::string>& targList, std::vector<std::string>& nsidList, std::string& reply,
               const std::function<bool()>& stop) {
  reply = Fetch(client, settings, GroupSearchURL(settings, searchString), stop);
  // A reply with no groups still returns true and appends nothing.
  if (reply.empty()) return false;
  ParseForGroups(reply, targList, nsidList);
  return true;
}

std::string GetNSIDFromUserName(HttpClient& client, const FlickrSettings& settings, const std::string& UserName,
                                std::string& reply, const std::function<bool()>& stop) {
  reply = Fetch(client, settings, UserLookupURL(settings, UserName), stop);
  return NSIDFromReply(reply);
}

}  // namespace glim
