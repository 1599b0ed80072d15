#pragma once
// Character references in text from the web: "&amp;", "&#38;", "&#x26;".
// Pages and replies escape "&", quotes and other characters this way, so an
// address or a name read from them means what it says only once they are
// decoded. Both decoders read numeric references alike and differ only in
// the names they know.
//
// Each reference is decoded once: what a reference turns into is never read
// again, so "&amp;lt;" becomes "&lt;". A reference that is not valid stays as
// it is written: an unknown name, a missing ";", a code point that is zero,
// a surrogate or above U+10FFFF.
#include <string>
#include <string_view>

namespace glim {

// XML's own five names: amp, lt, gt, quot and apos.
std::string DecodeXmlReferences(std::string_view text);

// HTML attribute values: the five names of XML, and the names of the Latin-1
// characters (nbsp, copy, eacute, uuml, ...).
std::string DecodeHtmlReferences(std::string_view text);

}  // namespace glim
