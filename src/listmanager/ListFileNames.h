#pragma once
// The file names the add dialogs give new image lists, and the texts they
// put into a list's header. A name is "<stem>_<n>.yil" in the Imagelists
// folder, n the first number from 1 that names neither an existing file nor
// a row of the table. The stem comes from the folder's own name or from the
// web address, made safe: no leading dot (a hidden list nothing would load),
// no separator, no character the web cache refuses, and short enough for the
// file system.
#include <functional>
#include <string>
#include <string_view>

namespace glim {

// Asks the table whether a row names this list file (compared exactly).
using InTableCheck = std::function<bool(const std::string& listFile)>;

// The stem of a local list: the name of the folder itself (the last segment
// of a path that ends in a separator), cut to kMaxFolderStemBytes at a
// character boundary; "list" when nothing usable is left.
std::string FolderListStem(const std::string& folderPath);
inline constexpr std::size_t kMaxFolderStemBytes = 200;

// The stem of a web or Flickr list: the address lower-cased, without its
// scheme ("https://", "http://", "ftp://") and without every ".", "/", "\",
// "%", "~", "@", "#", "$" and "*", nor any ":" or other character the cache
// refuses; its first 10 characters (not bytes). "web" when nothing is left.
std::string WebListStem(const std::string& address);

// The first free "<stem>_<n>.yil" of the install folder's Imagelists folder.
std::string FreeListFileName(const std::string& installPath, const std::string& stem, const InTableCheck& inTable);
// The list file of a new local list (the folder path ends in a separator).
std::string BuildImageListFileName(const std::string& installPath, const std::string& folderPath,
                                   const InTableCheck& inTable);
// The list file of a new web-page or Flickr list.
std::string BuildWebImageFileName(const std::string& installPath, const std::string& fURL, const InTableCheck& inTable);

// A folder as typed, made absolute: "~" and a leading "~/" stand for the
// home folder, any other relative text is taken from `currentFolder`; "."
// and ".." segments are resolved. An empty text stays empty.
std::string AbsoluteFolder(const std::string& text, const std::string& home, const std::string& currentFolder);
// The folder path a local list records: absolute, ending in "/" ("" stays "").
std::string FolderPathForList(const std::string& text, const std::string& home, const std::string& currentFolder);

// A header field as one line: every CR and LF becomes a blank, so that a
// title, path, option or NSID never splits the list file's lines.
std::string OneLine(std::string_view text);

}  // namespace glim
