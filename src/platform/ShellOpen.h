#pragma once
// Opens a file, folder or web address with the program the desktop associates
// with it. Only http and https addresses and existing local paths are opened;
// nothing is ever passed to a shell command line.
#include <cstdint>
#include <string>

namespace glim {

struct ShellError {
  std::int32_t number = 0;
  std::string message;
  std::string source;
};

// The failure that the shell's result code r (0 to 32) stands for.
ShellError ShellErrorFor(int r);

// True when the desktop accepted the request; otherwise False, with the
// failure kept for GShellLastError. The show command, parameters, working
// folder and owner have no meaning for the desktop's opener; the verb must be
// "open" (or empty).
bool GShell(const std::string& file, std::int32_t showCommand, const std::string& parameters,
            const std::string& directory, const std::string& verb, std::uint64_t ownerWindow);
const ShellError& GShellLastError();

}  // namespace glim
