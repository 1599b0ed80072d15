#pragma once
// Character references in text from the web: "&amp;", "&#38;", "&#x26;",
// "&rsquo;". Pages and replies escape "&", quotes and other characters this
// way, so an address or a name read from them means what it says only once
// they are decoded. The decoders read numeric references alike and differ
// in the names they know.
//
// Each reference is decoded once: what a reference turns into is never read
// again, so "&amp;lt;" becomes "&lt;". A reference that is not valid stays as
// it is written: an unknown name, a numeric one without its ";", and in XML a
// code point that is zero, a surrogate or above U+10FFFF.
//
// Numbers 128-159 are read as pages and feeds written on Windows mean them,
// as browsers and feed readers read them: "&#146;" is "’", "&#150;" "–"; the
// five numbers that code page leaves out stand for themselves.
#include <string>
#include <string_view>

namespace glim {

// XML's own five names, amp, lt, gt, quot and apos, each with its ";".
std::string DecodeXmlReferences(std::string_view text);

// HTML text (a page's title, the HTML a feed or a reply carries): every name
// of HTML that browsers know ("&rsquo;", "&hellip;", "&NotEqualTilde;",
// which stands for two characters), letter case counting; the older names
// (those of XML and Latin-1) also without their ";", as a browser takes
// them: "&copy 2020" is "© 2020". A number that is zero, a surrogate or
// above U+10FFFF is U+FFFD, as in browsers.
std::string DecodeHtmlReferences(std::string_view text);

// An HTML attribute value (a link's address): the same, except that an older
// name written without ";" stays when "=", a letter or a digit follows it, so
// that a query's "&copy=1" or "&not2" is left alone, as browsers leave it.
std::string DecodeHtmlAttributeReferences(std::string_view value);

}  // namespace glim
