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

// An address (or a part of one) as a browser's address bar shows it: its
// percent-escapes decoded where they make valid UTF-8, so that
// "big%20five.jpg" reads "big five.jpg" and "caf%C3%A9.jpg" "café.jpg".
// An escape stays as it is written where its bytes are no valid UTF-8
// ("bad%FF.jpg"), and where it stands for "/" ("a%2Fb.jpg", which would read
// as a folder), a control character (a line break), or a character that
// cannot be seen or changes the lines or the direction of the text (Unicode's
// format characters and its line and paragraph separators: "%E2%80%AE"
// would turn the rest of the name around). Only for showing: the address is
// fetched and stored as written.
std::string AddressAsShown(std::string_view address);

}  // namespace glim
