#pragma once
// Small shared path and text helpers. Paths and web addresses are split at
// either "\" or "/", so the same helpers serve both.
#include <cstdint>
#include <string>
#include <string_view>

namespace glim {

// "\" or "/": either separates the parts of a path or a web address.
bool IsPathSeparator(char c);

// A file or a folder of that name exists. Never throws: False for the empty
// path and wherever the file system cannot be asked.
bool FileExists(const std::string& path);

// The name after the last separator, or "" (also when the name would be
// longer than 249 characters).
std::string GetFileName(std::string_view path);
// The path up to and including its last separator, or the whole input.
std::string GetFolderPath(std::string_view path);
// The path up to and including its last separator, or "" (also for
// "(end of playlist)").
std::string GetFolderFromPath(std::string_view path);
// The name of the folder that holds the file.
std::string GetParentFolder(std::string_view path);

// The characters between the next two double quotes at or after `start`
// (counted from 1), or "" when there are not two, or `start` is below 1 or
// past the end.
std::string GetQuotedValue(std::string_view text, std::int64_t start);

// `folder` joined with `name` by one "/".
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace glim
