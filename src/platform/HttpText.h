#pragma once
// What a text reply's bytes mean: the charset its Content-Type names, and
// the body turned into UTF-8 by it.
#include <string>
#include <string_view>

namespace glim {

// The charset parameter of a Content-Type header, lower-cased, or "".
std::string CharsetOf(const std::string& contentType);

// The body as UTF-8: converted from the charset the server names; without
// one, kept when it is valid UTF-8 and read as Latin-1 otherwise.
std::string BodyAsUtf8(std::string_view body, const std::string& contentType);

}  // namespace glim
