#pragma once
// What the dialog's two outside links open: the source of the selected image
// list, and the help. List files come from anywhere, so a row's texts decide
// nothing by themselves: its kind says what may be opened, and anything else
// opens nothing.
#include <string>

namespace glim {

// The Flickr web site whose pages a Flickr list opens.
inline constexpr const char* kFlickrSite = "https://www.flickr.com";

// The source of a row: `target` to open, or, when it is empty, `refusal`
// (for the debug log) says why nothing opens.
struct SourceTarget {
  std::string target;
  std::string refusal;
};

// The row's kind (column 3), source (column 2) and second option (column 8):
// a "Local" row opens its folder when that folder exists; a "Web" row its
// address when it is an http or https address; a "Flickr" row the site's page
// of the interestingness list, or of the user or group whose id follows the
// first "==" of the second option (the id, trimmed, as one path segment).
SourceTarget ListSourceTarget(const std::string& kind, const std::string& source, const std::string& secondOption);

// The help address opened when the help file is missing: the registry-file
// value `HelpUrl` when it is an http or https address, otherwise "" (none).
std::string HelpWebTarget(const std::string& helpUrl);

}  // namespace glim
