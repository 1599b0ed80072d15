#pragma once
// Resolving the links of a page as a browser does (RFC 3986, section 5): a
// link is read against the address the page came from, so "pics/a.jpg" on
// http://host/album/index.html is http://host/album/pics/a.jpg, "../b.jpg"
// is http://host/b.jpg and "//cdn/c.jpg" is http://cdn/c.jpg.
#include <string>
#include <string_view>

namespace glim {

// The target address of `reference` read against the absolute address
// `base`. A reference with a scheme of its own stands as it is (its dot
// segments removed); letter case and percent-escapes are kept as written.
std::string ResolveReference(std::string_view base, std::string_view reference);

}  // namespace glim
