#pragma once
// The program's own pictures, drawn at build time and compiled in.
#include <span>
#include <string_view>

namespace glim {

// The bytes of the built-in file `name` (for example "logo.png"); empty when
// there is no such file.
std::span<const unsigned char> BuiltinResource(std::string_view name);

}  // namespace glim
