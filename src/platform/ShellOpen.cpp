/*
 * Opens a file or web address with the desktop's associated program, and turns shell result codes
 * into an error number, message and source. GShell refuses any verb other than "open", then treats
 * the target in one of two ways. An http or https address must parse strictly and name a host.
 * Anything else is taken as a local path that must exist. The resulting URL goes to
 * QDesktopServices. Every outcome overwrites the single process-wide LastError record, and
 * GShellLastError reads that record back.
 */
#include "platform/ShellOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "services/Common.h"
#include "services/Conventions.h"

namespace glim {

namespace {

// A function-local static, so the record exists before the first GShell call and keeps the last
// outcome between calls.
ShellError& LastError() {
  static ShellError e;
  return e;
}

// Codes with no fixed number are reported as this base plus the shell code, e.g. code 27 gives
// kShellErrBase + 27.
constexpr std::int32_t kShellErrBase = -2147220456;

// The shell's result codes for the cases the desktop opener can meet.
constexpr int kFileNotFound = 2;
constexpr int kNoAssociation = 31;

}  // namespace

// Several codes share a number: 0 and 8 give 7, 5 and 26 give 75, 29 and 30 give 285. Any code not
// listed, e.g. 40, gets kShellErrBase + 40 and the generic message.
ShellError ShellErrorFor(int r) {
  ShellError e;
  switch (r) {
    case 0: case 8: e = {7, "Out of memory"}; break;
    case 2: e = {53, "File not found"}; break;
    case 3: e = {76, "Path not found"}; break;
    case 5: e = {75, "Path/file access error"}; break;
    case 11: e = {kShellErrBase + 11, "The executable file is invalid or corrupt"}; break;
    case 26: e = {75, "A sharing violation occurred."}; break;
    case 27: e = {kShellErrBase + 27, "This file type does not have a valid file association."}; break;
    case 28: e = {286, "The file could not be opened due to time out. Please try again in a moment."}; break;
    case 29: e = {285, "The file could not be opened because the DDE transaction failed. Please try again in a moment."}; break;
    case 30: e = {285, "The file could not be opened because the target application is busy. Please try again in a moment."}; break;
    case 31: e = {kShellErrBase + 31, "No application is associated with this file type."}; break;
    case 32: e = {48, "The specified dynamic-link library was not found."}; break;
    default: e = {kShellErrBase + r, "An error occurred occurred whilst trying to open or print the selected file."};
  }
  // Set after the switch, so every code, the default included, carries the application's name
  // followed by ".GShell".
  e.source = QCoreApplication::applicationName().toStdString() + ".GShell";
  return e;
}

bool GShell(const std::string& file, std::int32_t, const std::string&, const std::string&, const std::string& verb,
            std::uint64_t) {
  // The verb is checked before the file, so "print" on a missing file still reports no association
  // (31), not file not found.
  if (!verb.empty() && !EqualsNoCase(verb, "open")) {
    LastError() = ShellErrorFor(kNoAssociation);
    return false;
  }
  QUrl url;
  if (StartsWithNoCase(file, "http://") || StartsWithNoCase(file, "https://")) {
    url = QUrl(QString::fromStdString(file), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
      LastError() = ShellErrorFor(kFileNotFound);
      return false;
    }
  } else {
    // Every other string, other schemes included, is handled as a local path and must exist.
    if (!FileExists(file)) {
      LastError() = ShellErrorFor(kFileNotFound);
      return false;
    }
    // Made absolute first, so a relative name resolves against the current directory at the time
    // of the call.
    url = QUrl::fromLocalFile(QFileInfo(QString::fromStdString(file)).absoluteFilePath());
  }
  if (!QDesktopServices::openUrl(url)) {
    LastError() = ShellErrorFor(kNoAssociation);
    return false;
  }
  // Cleared on success, so a failure from an earlier call is not read back afterwards.
  LastError() = {};
  return true;
}

const ShellError& GShellLastError() { return LastError(); }

}  // namespace glim
