/*
 * Runs one Flickr scan in a window of its own. Scan loads and shows the window, fetches one
 * listing page into rtbFlickr and parses it into Photos, then fetches each photo's description,
 * and finally replaces the caller's list with three lines per photo. Each description fetch
 * overwrites rtbFlickr, so the listing must be parsed before the loop. A Stopping check follows
 * every step, and any stop returns through the abort lambda. A failed listing leaves the window up
 * with a red message until eTimer closes it.
 */
#include "scanning/frmScanFlickr.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/QtHttpClient.h"
#include "platform/Timer.h"
#include "services/Conventions.h"
#include "startup/ProcessState.h"

namespace glim {

// ownClient_ is declared before fInet, so it is built first and fInet can bind to it when no
// client is given; reordering those members would bind fInet to an empty pointer.
frmScanFlickr::frmScanFlickr(HttpClient* client)
    : QWidget(nullptr, Qt::Window),
      ownClient_(client ? nullptr : std::make_unique<QtHttpClient>()),
      fInet(client ? *client : *ownClient_) {
  setWindowTitle("Scanning Flickr");
  lblWhatType = new QLabel(this);
  lblWhatType->setTextFormat(Qt::PlainText);  // it names a user or group
  QFont heading = lblWhatType->font();
  heading.setBold(true);
  lblWhatType->setFont(heading);
  lblStat = new QLabel(this);
  lblxtraInfo = new QLabel(this);
  lblDescriptionCheck = new QLabel(this);
  lblDescriptionCheck->setWordWrap(true);
  lblDescriptionCheck->setMinimumWidth(360);
  cmdAbort = new QPushButton("Abort", this);
  Image1 = new QLabel(this);
  Image1->setPixmap(DrawScanPicture(48, false));
  Image2 = new QLabel(this);
  Image2->setPixmap(DrawScanPicture(48, true));
  // A 3000 ms timer that is only turned on after a failed listing, to close the window once the
  // error has been shown; Unload and each new Scan turn it off, so a stale close cannot end a
  // later scan.
  eTimer = new Timer(this, 3000, false);

  auto* grid = new QGridLayout;
  grid->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(lblWhatType, 0, 1);
  grid->addWidget(lblStat, 1, 1);
  grid->addWidget(Image2, 0, 2, 2, 1, Qt::AlignTop);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(lblxtraInfo);
  layout->addWidget(lblDescriptionCheck);
  layout->addWidget(cmdAbort, 0, Qt::AlignRight);

  connect(cmdAbort, &QPushButton::clicked, this, [this] { cmdAbort_Click(); });
  eTimer->OnTimer = [this] { eTimer_Timer(); };
  ResetControls();
}

frmScanFlickr::~frmScanFlickr() {
  // A window destroyed while loaded would otherwise leave its caller disabled.
  if (loaded_) HoldCaller(FlickrScanningFormParent, this, false);
}

void frmScanFlickr::ResetControls() {
  lblWhatType->setText("Scanning an area of Flickr");
  lblStat->setText("Contacting Flickr ... ");
  lblStat->setStyleSheet("");
  lblxtraInfo->clear();
  lblDescriptionCheck->clear();
}

void frmScanFlickr::Load() {
  // A second Load while the window is still up (during the error pause, for instance) only holds
  // the caller again, and the controls keep their current text.
  if (loaded_) {
    HoldCaller(FlickrScanningFormParent, this, true);
    return;
  }
  loaded_ = true;
  ResetControls();
  Form_Load();
}

void frmScanFlickr::Unload() {
  eTimer->SetEnabled(false);
  if (!loaded_) return;
  loaded_ = false;
  hide();
  Form_Unload();
}

void frmScanFlickr::Form_Load() {
  HoldCaller(FlickrScanningFormParent, this, true);
  adjustSize();
  CentreOnScreen(*this);
  AbortRequested = false;
}

void frmScanFlickr::Form_Unload() { HoldCaller(FlickrScanningFormParent, this, false); }

void frmScanFlickr::cmdAbort_Click() { AbortRequested = true; }

void frmScanFlickr::eTimer_Timer() {
  eTimer->SetEnabled(false);
  Unload();
}

void frmScanFlickr::closeEvent(QCloseEvent* event) {
  // Closing a running scan is asking for its abort.
  event->ignore();
  // The event is always ignored. A running scan sees AbortRequested at its next Stopping check and
  // unloads itself through its abort path, and an idle window is hidden by Unload rather than
  // destroyed.
  if (scanRunning_)
    AbortRequested = true;
  else
    Unload();
}

// Quitting is the process-wide flag. This test is also handed to each fetch as its stop check.
bool frmScanFlickr::Stopping() const { return AbortRequested || Quitting; }

bool frmScanFlickr::Fetch(const std::string& url) {
  // Cleared first so that a failed or stopped request never leaves the previous reply to be read
  // as this one's; an empty reply counts as a failure.
  rtbFlickr.clear();
  const HttpTextReply reply = fInet.OpenURL(url, [this] { return Stopping(); });
  if (reply.ok) rtbFlickr = reply.text;
  return !rtbFlickr.empty();
}

void frmScanFlickr::ParseRTBforPhotos() {
  Photos = glim::ParseRTBforPhotos(rtbFlickr, [this] { return Stopping(); });
}

std::string frmScanFlickr::GetDescription(const std::string& phID, const std::string& /*phSecret*/) {
  const std::string url = FlickrRequestURL(settings_, "flickr.photos.getinfo", {{"photo_id", phID}});
  // Only AbortRequested is checked here; Quitting is caught by Stopping in Scan's loop before the
  // next photo.
  if (AbortRequested) return "";
  const bool fetched = Fetch(url);
  if (AbortRequested || !fetched) return "";
  const std::optional<std::string> description = DescriptionFromReply(rtbFlickr);
  if (!description) return "";
  SetAndRepaint(lblDescriptionCheck, *description);
  return *description;
}

void frmScanFlickr::RefreshInteresting(StringList& TargetList, std::string& PerPage, bool& WasAborted) {
  Scan(Source::Interesting, TargetList, "", PerPage, "", nullptr, WasAborted);
}

void frmScanFlickr::GetPublicUserPhotos(StringList& TargetList, const std::string& theNSID, std::string& PerPage,
                                        const std::string& UName, std::int64_t& NumFound, bool& WasAborted) {
  Scan(Source::User, TargetList, theNSID, PerPage, UName, &NumFound, WasAborted);
}

void frmScanFlickr::GetGroupPhotos(StringList& TargetList, const std::string& groupNSID, std::string& PerPage,
                                   const std::string& gName, std::int64_t& NumFound, bool& WasAborted) {
  Scan(Source::Group, TargetList, groupNSID, PerPage, gName, &NumFound, WasAborted);
}

void frmScanFlickr::Scan(Source source, StringList& TargetList, const std::string& nsid, std::string& PerPage,
                         const std::string& name, std::int64_t* NumFound, bool& WasAborted) {
  // A close left pending by the scan before must not close this one, and an
  // abort pressed after that scan ended does not belong to this one.
  eTimer->SetEnabled(false);
  // Load runs before the clear, and the clear is needed here because a window that is still loaded
  // skips Form_Load, which would otherwise leave an abort from the last scan standing.
  Load();
  AbortRequested = false;
  scanRunning_ = true;
  show();
  raise();
  WasAborted = false;
  Photos.clear();

  // Every stop goes through here: the caller's list stays as it was, WasAborted reports the stop,
  // and the window closes at once with the caller enabled again.
  auto abort = [&] {
    WasAborted = true;
    scanRunning_ = false;
    Unload();
  };

  const bool interesting = source == Source::Interesting;
  if (interesting)
    lblWhatType->setText("Updating Interestingness Photos ... ");
  else
    lblWhatType->setText(QString::fromStdString(
        (source == Source::User ? "Scanning Public Photos Of " : "Scanning Group Photos Of ") + name));

  ClampPerPage(PerPage);
  // Settings are read again for every scan, so a key entered between scans is used.
  settings_ = LoadFlickrSettings();
  std::string url;
  switch (source) {
    case Source::Interesting:
      url = FlickrRequestURL(settings_, "flickr.interestingness.getList", {{"per_page", PerPage}, {"page", "1"}});
      break;
    case Source::User:
      url = FlickrRequestURL(settings_, "flickr.people.getPublicPhotos",
                             {{"user_id", nsid}, {"per_page", PerPage}, {"page", "1"}});
      break;
    case Source::Group:
      url = FlickrRequestURL(settings_, "flickr.groups.pools.getPhotos",
                             {{"group_id", nsid}, {"per_page", PerPage}, {"page", "1"}});
      break;
  }
  lblStat->setText("Contacting Flickr ... ");

  if (Stopping()) return abort();
  // Without an application key there is nothing to ask.
  const bool fetched = !settings_.ApiKey.empty() && Fetch(url);
  if (Stopping()) return abort();
  // An error reply (stat="fail") lists no photos; taking it as an empty
  // list would throw the list's images away.
  if (!fetched || !FlickrReplyOk(rtbFlickr)) {
    lblStat->setStyleSheet("color: rgb(255, 0, 0);");
    // No key sent nothing: the connection is not to blame.
    SetAndRepaint(lblStat, settings_.ApiKey.empty() ? FlickrKeyMissingText() : ">> Check internet connection");
    // The window stays loaded and the caller stays disabled while the red message shows; eTimer's
    // tick unloads the window three seconds later. TargetList is not touched.
    WasAborted = true;
    scanRunning_ = false;
    eTimer->SetEnabled(true);
    return;
  }

  SetAndRepaint(lblStat, "Received response ... ");
  if (Stopping()) return abort();
  ParseRTBforPhotos();
  if (Stopping()) return abort();

  const std::string count = std::to_string(Photos.size());
  SetAndRepaint(lblStat, "Found " + count + " photos ");
  if (interesting) SetAndRepaint(lblStat, "Writing list of " + count + " photos ... ");

  for (std::size_t i = 0; i < Photos.size(); ++i) {
    if (Stopping()) return abort();
    SetAndRepaint(lblStat, "Getting description for photo " + std::to_string(i + 1) + " of " + count);
    SetAndRepaint(lblxtraInfo, Photos[i].title);
    Photos[i].description = GetDescription(Photos[i].id, Photos[i].secret);
    // Only the interestingness list checks again right after each description; the other sources
    // notice a stop at the top of the next round.
    if (interesting && Stopping()) return abort();
  }
  if (Stopping()) return abort();

  if (interesting) lblxtraInfo->clear();
  StringList lines;
  for (const FlickrPhoto& p : Photos) {
    lines.AddItem("IMAGE>" + OrigPhotoURL(settings_.PhotoBase, p.id, p.owner, p.secret, p.server));
    lines.AddItem("TITLE>" + p.title);
    lines.AddItem("DESCR>" + p.description);
  }
  // The lines are built apart and swapped in only after every description is done, so the caller's
  // list changes only on success; its old items leave with lines.
  std::swap(TargetList, lines);
  // NumFound is null for the interestingness list, which reports no count.
  if (NumFound) *NumFound = static_cast<std::int64_t>(Photos.size());
  scanRunning_ = false;
  Unload();
}

}  // namespace glim
