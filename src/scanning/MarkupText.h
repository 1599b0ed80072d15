#pragma once
// The text a reader sees of a piece of markup from the web: what a feed
// reader shows of an RSS title, what a browser shows of a page's title, what
// Flickr shows of a photo's description. Pages, feeds and replies wrap their
// text in layers (CDATA sections, character references, tags), and a caption
// that shows a layer shows markup.
#include <functional>
#include <string>
#include <string_view>

namespace glim {

// XML content with its CDATA sections unwrapped: the content of each section
// stands as it is written, and every stretch outside them is passed through
// `outside` (where its character references are decoded). A section that is
// never closed runs to the end of the content.
std::string UnwrapCdata(std::string_view content, const std::function<std::string(std::string_view)>& outside);

// A blank or a control character (a byte of ASCII below 0x21, or DEL).
inline bool IsSpaceOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }

// Whether a "<" followed by `next` opens a tag: a letter, "/", "!" or "?".
// A "<" before anything else is text ("1 < 2").
inline bool OpensTag(char next) {
  return (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '/' || next == '!' || next == '?';
}

// Runs of white space and control characters made one blank, and none at
// either end: a line break read from markup never splits a line of a list.
std::string FoldWhiteSpace(std::string_view text);

// The text of an HTML fragment: its tags left out (a "<" that OpensTag, up
// to the next ">", a comment up to its "-->" when it has one; a tag that is
// never closed is text), its character references decoded once, its white
// space folded.
std::string TextOfHtml(std::string_view html);

}  // namespace glim
