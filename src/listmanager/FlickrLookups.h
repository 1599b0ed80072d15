#pragma once
// The two requests of the add-Flickr dialog that talk to the Flickr REST API
// itself: a search for groups by name, and a user's NSID by user name. Both
// are built by the scanners' request builder (every value percent-encoded,
// the hosts and key from the settings); the key never reaches a status text
// or a log. A failed fetch counts as an empty reply.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scanning/FlickrScanning.h"

namespace glim {

class HttpClient;

// The result texts of a user lookup that are no NSID.
inline constexpr const char* kUserNotFound = "NOT FOUND";
inline constexpr const char* kLookupNoConnection = "ERROR:CONNECTION";

std::string GroupSearchURL(const FlickrSettings& settings, const std::string& searchString);
std::string UserLookupURL(const FlickrSettings& settings, const std::string& UserName);

// Appends the name and NSID of every group element of the reply, in reply
// order, each name at the same position as its NSID. Both are read inside
// the element itself by FlickrText; an element without either, or with an
// empty NSID, is skipped.
void ParseForGroups(std::string_view reply, std::vector<std::string>& theList, std::vector<std::string>& nList);

// The NSID a user-lookup reply names: kLookupNoConnection for an empty
// reply, kUserNotFound when it says "User not found" or names no NSID.
std::string NSIDFromReply(std::string_view reply);

// Searches the groups and appends what it finds. False when no reply came
// back (no key, a failed fetch, an empty body). `reply` receives the reply.
bool GetGroups(HttpClient& client, const FlickrSettings& settings, const std::string& searchString,
               std::vector<std::string>& targList, std::vector<std::string>& nsidList, std::string& reply,
               const std::function<bool()>& stop = {});

// Looks the user up: an NSID, kUserNotFound or kLookupNoConnection.
std::string GetNSIDFromUserName(HttpClient& client, const FlickrSettings& settings, const std::string& UserName,
                                std::string& reply, const std::function<bool()>& stop = {});

}  // namespace glim
