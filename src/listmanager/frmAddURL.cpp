/*
 * Builds and runs the window that turns a web page or feed address into a new image list. The
 * constructor lays out the numbered steps and wires each control to its handler, and Open resets
 * the page buffer, the scan flag and Ok before showing. Scan runs ScanURL, which may first swap a
 * direct file link for its folder; ScanPage then loads the address, fills the title choices and
 * splits the page into images found and links to images. Editing the address drops the loaded page
 * and both lists, while toggling the GIF/PNG exclusion rescans the page already held. Ok checks
 * the choices with AddURLProblem, and SaveURLList then hands the lines, options and file name to
 * the table.
 */
#include "listmanager/frmAddURL.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <exception>
#include <stdexcept>

#include "configdialog/ConfigWidgets.h"
#include "listmanager/AddListRules.h"
#include "listmanager/ImageListTable.h"
#include "listmanager/ListFileNames.h"
#include "scanning/HttpClient.h"
#include "scanning/ScanWindowParts.h"
#include "scanning/WebImageScanning.h"
#include "services/Common.h"
#include "services/Conventions.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

QRect R(int x, int y, int w, int h) { return QRect(x, y, w, h); }

// Replaces the widget's rows with each line's text, collected first so that addItems adds them all
// in one call.
void ShowLines(QListWidget* widget, const StringList& lines) {
  QStringList items;
  items.reserve(static_cast<qsizetype>(lines.ListCount()));
  for (const StringListItem& item : lines) items << QString::fromStdString(item.text);
  widget->clear();
  widget->addItems(items);
}

// Every box starts checked; ScanPage later sets the two use-boxes from what the scan found.
QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text, const QRect& r) {
  auto* box = new QCheckBox(QString::fromUtf8(text), parent);
  box->setObjectName(QString::fromUtf8(name));
  box->setGeometry(r);
  box->setChecked(true);
  return box;
}

QListWidget* MakeList(QWidget* parent, const char* name, const QRect& r) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromUtf8(name));
  list->setGeometry(r);
  list->setUniformItemSizes(true);
  return list;
}

}  // namespace

frmAddURL::frmAddURL(ImageListTable& table, ListServices services, std::function<void()> markChanged, QWidget* owner)
    : AddListWindow(owner, "Specify a web folder to scan and monitor ...", 560, 470),
      table_(table),
      services_(std::move(services)),
      markChanged_(std::move(markChanged)) {
  setObjectName("frmAddURL");
  setWindowModality(Qt::WindowModal);
  Label1 = MakeLabel("Label1", "1) Enter URL (or RSS feed address) where to look for images :", R(10, 10, 540, 16));
  txtNewURL = MakeEdit("txtNewURL", R(10, 30, 500, 22));
  cmdOpenURLinBrowser = MakeButton("cmdOpenURLinBrowser", "", R(516, 30, 34, 22));
  cmdOpenURLinBrowser->setIcon(BuiltinPixmap("btn_browser.png"));
  cmdOpenURLinBrowser->setToolTip("Open this address in your web browser.");
  Label2 = MakeLabel("Label2", "2)  Press this button to scan for images", R(10, 60, 300, 16));
  cmdScanURLForImages = MakeButton("cmdScanURLForImages", "Scan for images", R(10, 80, 140, 26));
  lblStatus = MakeLabel("lblStatus", "", R(160, 78, 390, 32), true);
  Label7 = MakeLabel("Label7", "3)  Choose which images to include", R(10, 116, 540, 16));
  chkUsePageImages = MakeCheck(body, "chkUsePageImages", kUsePageImagesCaption, R(10, 136, 260, 18));
  chkUseImageLinks = MakeCheck(body, "chkUseImageLinks", kUseImageLinksCaption, R(280, 136, 270, 18));
  chkExcludeGIFPNG = MakeCheck(body, "chkExcludeGIFPNG", "Exclude GIF and PNG", R(10, 158, 260, 18));
  Label3 = MakeLabel("Label3", "Images found on page:", R(10, 182, 265, 16));
  lstFoundImages = MakeList(body, "lstFoundImages", R(10, 200, 265, 120));
  Label4 = MakeLabel("Label4", "Links to images found on page:", R(285, 182, 265, 16));
  lstImageLinks = MakeList(body, "lstImageLinks", R(285, 200, 265, 120));
  Label8 =
      MakeLabel("Label8", "4)  How often do you want to look for new images at this location ?", R(10, 328, 540, 16));
  // Starts at choice 4, the same choice Open restores each time the window opens.
  cmbScanInterval = MakeChoices("cmbScanInterval", kWebIntervalChoices.data(),
                                static_cast<int>(kWebIntervalChoices.size()), 4, R(10, 348, 260, 22));
  Label9 = MakeLabel("Label9", "5)  Collection Title (choose or change)", R(10, 378, 540, 16));
  cmbTitle = new QComboBox(body);
  cmbTitle->setObjectName("cmbTitle");
  cmbTitle->setGeometry(10, 398, 540, 22);
  cmbTitle->setEditable(true);
  // A typed title stays as the current text without being added as a choice; SaveURLList reads
  // currentText.
  cmbTitle->setInsertPolicy(QComboBox::NoInsert);
  cmdOk = MakeButton("cmdOk", "Ok", R(356, 434, 94, 26));
  cmdCancel = MakeCancel(R(456, 434, 94, 26));

  // Set before textChanged is connected, so this starting text does not run txtNewURL_Change.
  txtNewURL->setText("http://");
  connect(txtNewURL, &QLineEdit::textChanged, this, [this] { txtNewURL_Change(); });
  connect(cmdOpenURLinBrowser, &QPushButton::clicked, this, [this] { cmdOpenURLinBrowser_Click(); });
  connect(cmdScanURLForImages, &QPushButton::clicked, this, [this] { cmdScanURLForImages_Click(); });
  connect(chkExcludeGIFPNG, &QCheckBox::clicked, this, [this] { chkExcludeGIFPNG_Click(); });
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

void frmAddURL::Open() {
  CentreOnScreen(*this);
  rtbPageCode.clear();
  ScanInProgress = false;
  // Ok stays off until ScanPage has loaded and scanned a page.
  cmdOk->setEnabled(false);
  cmbScanInterval->setCurrentIndex(4);
  txtNewURL->setToolTip(PlainToolTip(txtNewURL->text()));
  show();
  raise();
  activateWindow();
}

void frmAddURL::SetStatus(const std::string& text) { SetAndRepaint(lblStatus, text); }

void frmAddURL::ClearPage() {
  rtbPageCode.clear();
  found_.Clear();
  links_.Clear();
  ShowLists();
}

void frmAddURL::ShowLists() {
  ShowLines(lstFoundImages, found_);
  ShowLines(lstImageLinks, links_);
}

void frmAddURL::txtNewURL_Change() {
  txtNewURL->setToolTip(PlainToolTip(txtNewURL->text()));
  // While a scan runs, the lists and status are left alone; otherwise any edit drops the loaded
  // page, so Ok's check sees no page until the next scan.
  if (ScanInProgress) return;
  SetStatus("Entering new URL ... ");
  ClearPage();
}

void frmAddURL::cmdOpenURLinBrowser_Click() {
  // Only a web address goes to the browser: anything else the box holds
  // could name a local file or another program's scheme.
  const std::string address = txtNewURL->text().toStdString();
  if (IsWebAddress(address)) services_.openInBrowser(address);
}

void frmAddURL::cmdScanURLForImages_Click() {
  RunWaiting([this] { ScanURL(); });
}

void frmAddURL::ScanURL() {
  std::string address = txtNewURL->text().toStdString();
  // The address is asked about only when it might be a direct link; on yes the box gets the
  // folder, and the address is reread from the box so the page scanned is the one the box shows.
  if (URLmightBeADirectLink(address) && services_.askYesNo(DirectLinkQuestion(address), this)) {
    txtNewURL->setText(QString::fromStdString(DirectLinkFolder(address)));
    address = txtNewURL->text().toStdString();
  }
  // The question dialog may have outlasted a close request; nothing is loaded then.
  if (CloseRequested()) return;
  // The address box is locked (the window's inputs are) until the handler
  // ends, so the address saved is the page that was scanned.
  ScanInProgress = true;
  rtbPageCode = "Loading page ... ";
  SetStatus("Loading page ...");
  try {
    ScanPage(address);
  } catch (const std::exception&) {
    // Any std::exception from the load or the scan, including a failed request thrown in ScanPage,
    // ends in this one status; the flag below is cleared either way.
    SetStatus("Check the address is a web page and not a direct link to a file");
  }
  ScanInProgress = false;
}

void frmAddURL::ScanPage(const std::string& address) {
  // The callback lets the request stop early once the window is asked to close.
  const HttpTextReply reply = services_.http().OpenURL(address, [this] { return CloseRequested(); });
  if (CloseRequested()) return;  // the window closes: nothing more to show
  // A request that failed (refused, an error status, no answer in time) is
  // reported as the scan's failure; the page buffer keeps what the load put
  // there until the address changes.
  if (!reply.ok) throw std::runtime_error(reply.error);
  rtbPageCode = reply.text;
  // Falls back to the typed address when the reply names no final URL; ScanHTML gets this address,
  // so a redirected page is scanned with the address it came from.
  pageAddress_ = reply.url.empty() ? address : reply.url;
  // An empty page leaves the title choices and both lists as they were.
  if (rtbPageCode.empty()) {
    SetStatus("Could not load URL.  Check address or internet connection.");
    return;
  }
  cmbTitle->clear();
  // Two title choices, the page's title and then the address itself; index 0 selects the page
  // title.
  cmbTitle->addItem(QString::fromStdString(PageTitle(rtbPageCode, address)));
  cmbTitle->addItem(QString::fromStdString(address));
  cmbTitle->setCurrentIndex(0);
  ScanHTML(
      rtbPageCode, pageAddress_, chkExcludeGIFPNG->isChecked(), [this](const std::string& s) { SetStatus(s); }, found_,
      links_);
  ShowLists();
  // Each use-box follows whether its list has anything, so a kind with no images starts unchecked.
  chkUseImageLinks->setChecked(!links_.empty());
  chkUsePageImages->setChecked(!found_.empty());
  cmdOk->setEnabled(true);
}

void frmAddURL::chkExcludeGIFPNG_Click() {
  // With no page held there is nothing to rescan; otherwise the held page is scanned again with
  // the new filter, replacing both lists without reloading.
  if (rtbPageCode.empty()) return;
  ScanHTML(
      rtbPageCode, pageAddress_, chkExcludeGIFPNG->isChecked(), [this](const std::string& s) { SetStatus(s); }, found_,
      links_);
  ShowLists();
}

void frmAddURL::cmdOk_Click() {
  // Clicks while Busy() reports work under way are ignored.
  if (Busy()) return;
  // An empty problem text means the choices can be saved; any other text is shown and the window
  // stays open.
  const std::string problem = AddURLProblem(txtNewURL->text().toStdString(), !rtbPageCode.empty(), found_, links_,
                                            chkUsePageImages->isChecked(), chkUseImageLinks->isChecked());
  if (!problem.empty()) {
    services_.msgBox(problem, this);
    return;
  }
  // The window closes only once the table has accepted the list.
  if (SaveURLList()) close();
}

bool frmAddURL::SaveURLList() {
  const std::string address = txtNewURL->text().toStdString();
  // The callback lets the name builder test each candidate file name against the table's folder
  // list.
  const std::string fileName =
      BuildWebImageFileName(InstallPath, address, [this](const std::string& f) { return table_.InFolderList(f); });
  const StringList lines = SavedURLLines(found_, links_, chkUsePageImages->isChecked(), chkUseImageLinks->isChecked());
  // The table always has five rows; the unused ones hold "none" in both columns.
  const ScanOptionTable options{{{"EXCLUDEGIF", BoolText(chkExcludeGIFPNG->isChecked())},
                                 {"PAGEIMAGES", BoolText(chkUsePageImages->isChecked())},
                                 {"LINKIMAGES", BoolText(chkUseImageLinks->isChecked())},
                                 {"none", "none"},
                                 {"none", "none"}}};
  // The line count goes as text. When the table refuses the list, false keeps the window open and
  // skips markChanged_, so Apply is not enabled for a list that was not added.
  if (!table_.AddNewImageFile(cmbTitle->currentText().toStdString(), "Web", address, std::to_string(lines.ListCount()),
                              fileName, FormatDate(LocalToday()), ScanIntervalAt(cmbScanInterval->currentIndex()),
                              options, lines))
    return false;
  if (markChanged_) markChanged_();
  return true;
}

}  // namespace glim
