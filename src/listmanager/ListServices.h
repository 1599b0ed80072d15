#pragma once
// What the image-list windows use of the desktop and of the rest of the
// program. The settings dialog hands them on to the add windows; tests
// replace what would wait for a person or reach the network.
#include <functional>
#include <string>

class QWidget;

namespace glim {

class HttpClient;
class ImageScanners;

struct ListServices {
  // A question with OK and Cancel and the exclamation icon; True for OK.
  std::function<bool(const std::string& title, const std::string& text, QWidget* owner)> askOkCancel;
  // A Yes/No question; True for Yes.
  std::function<bool(const std::string& text, QWidget* owner)> askYesNo;
  // A message box with an OK button, no icon and the program's title.
  std::function<void(const std::string& text, QWidget* owner)> msgBox;
  // The folder chooser: the chosen folder, "" when cancelled.
  std::function<std::string(QWidget* owner, const std::string& title)> browseForFolder;
  // Opens a web address in the browser.
  std::function<void(const std::string& address)> openInBrowser;
  // The HTTP client of the windows' own fetches (a page, the Flickr lookups).
  std::function<HttpClient&()> http;
  // The scanners; their progress windows keep `caller` disabled while they run.
  std::function<ImageScanners&(QWidget* caller)> scanners;
};

// The desktop's: plain-text message boxes, the folder chooser, the browser,
// and an HTTP client and scan windows of their own, made on first use.
ListServices DesktopListServices();

// Fills in what `services` leaves empty from `fallback`.
void CompleteListServices(ListServices& services, const ListServices& fallback);

}  // namespace glim
