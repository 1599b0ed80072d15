/*
 * Reduces web markup to the text a reader sees: CDATA sections are unwrapped around a decoder the
 * caller supplies, HTML tags are dropped, character references are decoded and white space is
 * folded into single blanks.
 */
#include "scanning/MarkupText.h"

#include "scanning/CharacterReferences.h"

namespace glim {

namespace {

constexpr std::string_view kCdataOpen = "<![CDATA[";
constexpr std::string_view kCdataClose = "]]>";

}  // namespace

std::string UnwrapCdata(std::string_view content, const std::function<std::string(std::string_view)>& outside) {
  std::string out;
  out.reserve(content.size());
  // Each pass hands the stretch before the next section to outside, then copies the section as
  // written: "a<![CDATA[&b]]>c" gives outside("a") + "&b" + outside("c").
  while (!content.empty()) {
    const std::size_t open = content.find(kCdataOpen);
    out += outside(content.substr(0, open));
    if (open == std::string_view::npos) break;
    content.remove_prefix(open + kCdataOpen.size());
    const std::size_t close = content.find(kCdataClose);
    out.append(content.substr(0, close));
    if (close == std::string_view::npos) break;
    content.remove_prefix(close + kCdataClose.size());
  }
  return out;
}

std::string FoldWhiteSpace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool blank = false;
  for (char c : text) {
    if (IsSpaceOrControl(c)) {
      // A blank is remembered only after text and is written only before more text, so "  a \n b
      // " becomes "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::string TextOfHtml(std::string_view html) {
  std::string text;
  text.reserve(html.size());
  std::size_t copied = 0;
  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
    if (at + 1 >= html.size() || !OpensTag(html[at + 1])) continue;
    // A comment ends at its "-->", whatever ">" it holds.
    const std::size_t commentEnd =
        html.compare(at + 1, 3, "!--") == 0 ? html.find("-->", at + 2) : std::string_view::npos;
    const std::size_t end = commentEnd != std::string_view::npos ? commentEnd + 2 : html.find('>', at);
    if (end == std::string_view::npos) break;  // never closed: the rest is text
    text.append(html, copied, at - copied);
    copied = end + 1;
    at = end;
  }
  text.append(html, copied, std::string_view::npos);
  // References are decoded after the tags are gone, so "&lt;b&gt;" survives as the text "<b>"
  // rather than being taken for a tag.
  return FoldWhiteSpace(DecodeHtmlReferences(text));
}

}  // namespace glim
