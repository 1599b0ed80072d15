/*
 * Drives one rescan of a web address at a time. RescanURL loads the window and holds the caller
 * through HoldCaller, then fetches the page through Inet1 while watching an abort flag. It runs
 * ScanHTML, fills both lists and replaces the caller's list with the chosen lines. After every
 * outcome but an abort, StartCountdown arms PauseTimer, whose ticks count down on the button until
 * Unload hides the window and releases the caller. The flags loaded_, scanRunning_ and
 * fetchAborted_ let the button, picture, close and timer handlers decide whether a click aborts
 * the fetch, closes early, pauses the countdown or does nothing.
 */
#include "scanning/frmWebScanning.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "platform/QtHttpClient.h"
#include "platform/Timer.h"
#include "scanning/WebImageScanning.h"
#include "services/Conventions.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// White marks a list whose lines are handed back to the caller; grey marks a list that is still
// filled and shown but not used.
constexpr const char* kWhite = "QListWidget { background-color: rgb(255, 255, 255); }";
constexpr const char* kGrey = "QListWidget { background-color: rgb(192, 192, 192); }";

}  // namespace

// ownClient_ is declared before Inet1, so it is built first; without a client, Inet1 refers to the
// window's own QtHttpClient, which lives as long as the window.
frmWebScanning::frmWebScanning(HttpClient* client)
    : QWidget(nullptr, Qt::Window),
      ownClient_(client ? nullptr : std::make_unique<QtHttpClient>()),
      Inet1(client ? *client : *ownClient_) {
  setWindowTitle("Re-Scanning URL");
  lbl1 = new QLabel("Scanning specified web location for images...", this);
  Label3 = new QLabel("Re-Scanning URL", this);
  QFont heading = Label3->font();
  heading.setBold(true);
  Label3->setFont(heading);
  lblURL2scan = new QLabel(this);
  lblURL2scan->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblOptions = new QLabel(this);
  lblStatus = new QLabel(this);
  lblStatus->setWordWrap(true);
  // Keeps room for two lines of a wrapped status text.
  lblStatus->setMinimumHeight(lblStatus->fontMetrics().lineSpacing() * 2);
  Label1 = new QLabel("Found Images", this);
  Label2 = new QLabel("Found Links", this);
  lstFoundImages = new QListWidget(this);
  lstImageLinks = new QListWidget(this);
  for (QListWidget* list : {lstFoundImages, lstImageLinks}) list->setMinimumSize(280, 160);
  cmdAbortScan = new QPushButton(this);
  Image1 = new PictureLabel(this);
  Image1->setPixmap(DrawScanPicture(64, true));
  Image1->setToolTip("Click to pause or resume the closing");
  PauseTimer = new Timer(this, 1000, false);

  auto* top = new QGridLayout;
  top->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
  top->addWidget(Label3, 0, 1);
  top->addWidget(lbl1, 1, 1);
  top->addWidget(lblURL2scan, 2, 1);
  top->setColumnStretch(1, 1);
  auto* lists = new QGridLayout;
  lists->addWidget(Label1, 0, 0);
  lists->addWidget(Label2, 0, 1);
  lists->addWidget(lstFoundImages, 1, 0);
  lists->addWidget(lstImageLinks, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lblOptions);
  layout->addLayout(lists);
  layout->addWidget(lblStatus);
  layout->addWidget(cmdAbortScan, 0, Qt::AlignRight);

  connect(cmdAbortScan, &QPushButton::clicked, this, [this] { cmdAbortScan_Click(); });
  Image1->OnClick = [this] { Image1_Click(); };
  PauseTimer->OnTimer = [this] { PauseTimer_Timer(); };
  // Gives the window at construction the same texts as every later fresh Load.
  ResetControls();
}

frmWebScanning::~frmWebScanning() {
  // A window destroyed while still loaded releases its caller rather than leaving it held.
  if (loaded_) HoldCaller(WebScanningFormParent, this, false);
}

// The texts the window has each time it is loaded.
void frmWebScanning::ResetControls() {
  lblStatus->setText("Connecting to internet ...");
  lblOptions->setText("(options)");
  lblURL2scan->clear();
  cmdAbortScan->setText("Abort");
  lstFoundImages->clear();
  lstImageLinks->clear();
  countdown_ = 0;
}

void frmWebScanning::Load() {
  // Still loaded means the countdown of the scan before is pending; ResetControls is skipped, so
  // the old lists stay until this scan replaces them.
  if (loaded_) {
    // Still open from the scan before: its caller stays disabled.
    HoldCaller(WebScanningFormParent, this, true);
    return;
  }
  loaded_ = true;
  ResetControls();
  Form_Load();
}

void frmWebScanning::Unload() {
  // The timer is stopped even when the window is not loaded, so no countdown outlives it.
  PauseTimer->SetEnabled(false);
  if (!loaded_) return;
  loaded_ = false;
  hide();
  Form_Unload();
}

void frmWebScanning::Form_Load() {
  HoldCaller(WebScanningFormParent, this, true);
  adjustSize();
  CentreOnScreen(*this);
}

void frmWebScanning::Form_Unload() { HoldCaller(WebScanningFormParent, this, false); }

void frmWebScanning::SetStatus(const std::string& text) { SetAndRepaint(lblStatus, text); }

// UseThisList and FoundImageCount are written only when the scan completes; WasAborted is true
// after an abort, an empty or failed page, or an exception.
void frmWebScanning::RescanURL(const std::string& URL2Scan, bool ExcludeGIFPNG, bool IncludeImages, bool IncludeLinks,
                               StringList& UseThisList, std::int64_t& FoundImageCount, bool& WasAborted) {
  // A countdown left from the scan before must not close this one.
  PauseTimer->SetEnabled(false);
  Load();
  scanRunning_ = true;
  cmdAbortScan->setText("Abort");
  SetAndRepaint(lblURL2scan, URL2Scan);
  WasAborted = false;

  std::string options = ExcludeGIFPNG ? "- excluding GIF and PNG" : "- GIF and PNG ok";
  lstFoundImages->setStyleSheet(IncludeImages ? kWhite : kGrey);
  if (IncludeImages) options += "\r- including images found directly on the page";
  lstImageLinks->setStyleSheet(IncludeLinks ? kWhite : kGrey);
  if (IncludeLinks) options += "\r- including links to images found on the page";
  // The label shows the system's CR line breaks as lines.
  lblOptions->setText(QString::fromStdString(ReplaceAll(options, "\r", "\n")));

  show();
  raise();
  SetStatus("Opening URL ... ");

  fetchAborted_ = false;
  // OpenURL is given a test of Quitting and fetchAborted_; cmdAbortScan_Click sets fetchAborted_
  // while scanRunning_ is true.
  const HttpTextReply reply = Inet1.OpenURL(URL2Scan, [this] { return Quitting || fetchAborted_; });
  if (Quitting || fetchAborted_) {
    // The show is ending, or Abort was pressed while the page was on its
    // way: leave at once and touch nothing of the caller.
    scanRunning_ = false;
    WasAborted = true;
    Unload();
    return;
  }
  // A failed reply is treated as an empty page, so both take the same "Could not load" path.
  rtbPageCode = reply.ok ? reply.text : std::string();
  if (rtbPageCode.empty()) {
    SetStatus("Could not load URL.  Check address or internet connection.");
    WasAborted = true;
    scanRunning_ = false;
    // Two ticks of 1000 ms: the window closes about two seconds after the message.
    StartCountdown(2, 1000);
    return;
  }

  try {
    // Links are resolved against reply.url when the client reports one, else against the address
    // asked for.
    ScanHTML(
        rtbPageCode, reply.url.empty() ? URL2Scan : reply.url, ExcludeGIFPNG,
        [this](const std::string& s) { SetStatus(s); }, foundImages_, imageLinks_);
    // Within this block the name show means this lambda, not QWidget::show.
    auto show = [](QListWidget* widget, const StringList& list) {
      QStringList items;
      items.reserve(static_cast<qsizetype>(list.ListCount()));
      for (const auto& item : list) items << QString::fromStdString(item.text);
      widget->clear();
      widget->addItems(items);
    };
    show(lstFoundImages, foundImages_);
    show(lstImageLinks, imageLinks_);
    lblStatus->setText(QString::fromStdString("Scan complete of " + URL2Scan));

    // Built aside and swapped in, so that a failure leaves the caller's list whole.
    StringList chosen;
    // Direct images come first in the chosen list, then links.
    if (IncludeImages)
      for (const auto& item : foundImages_) chosen.AddItem(item.text);
    if (IncludeLinks)
      for (const auto& item : imageLinks_) chosen.AddItem(item.text);
    std::swap(UseThisList, chosen);
    SetStatus("Found " + std::to_string(UseThisList.ListCount()) + " images.");
    // The count is of chosen lines only; for example 3 images and 2 links with only IncludeLinks
    // set gives 2.
    FoundImageCount = static_cast<std::int64_t>(UseThisList.ListCount());
  } catch (const std::exception&) {
    WasAborted = true;
    scanRunning_ = false;
    // Four ticks of 100 ms close the window after about 0.4 s; the status keeps the last text
    // ScanHTML set.
    StartCountdown(4, 100);
    return;
  }
  scanRunning_ = false;
  StartCountdown(2, 1000);
}

void frmWebScanning::StartCountdown(std::int16_t from, int intervalMs) {
  // The first value is shown at once, so the button reads "Closing (2)" before the first tick.
  countdown_ = from;
  ShowCountdown();
  PauseTimer->SetInterval(intervalMs);
  PauseTimer->SetEnabled(true);
}

void frmWebScanning::ShowCountdown() {
  cmdAbortScan->setText(QString("Closing (%1)").arg(countdown_));
  cmdAbortScan->repaint();
}

void frmWebScanning::PauseTimer_Timer() {
  // Starting from 2, the ticks show 1 and then 0, and at 0 the window unloads.
  --countdown_;
  ShowCountdown();
  if (countdown_ < 1) {
    PauseTimer->SetEnabled(false);
    Unload();
  }
}

void frmWebScanning::cmdAbortScan_Click() {
  // While the page is fetched Abort gives up on it; a slow server must not
  // keep the window (and the show under it) waiting.
  if (scanRunning_) {
    fetchAborted_ = true;
    return;
  }
  // A countdown paused through Image1 leaves the timer disabled, so the button does nothing until
  // it is resumed.
  if (!PauseTimer->Enabled()) return;
  PauseTimer->SetEnabled(false);
  Unload();
}

void frmWebScanning::Image1_Click() {
  // Before the countdown has started there is nothing to pause.
  if (scanRunning_ || !loaded_) return;
  // Toggling the timer pauses or resumes the countdown without changing countdown_.
  PauseTimer->SetEnabled(!PauseTimer->Enabled());
}

void frmWebScanning::closeEvent(QCloseEvent* event) {
  // A scan in progress finishes first; afterwards closing is the button's job.
  event->ignore();
  if (scanRunning_) return;
  Unload();
}

}  // namespace glim
