/*
 * Builds and runs the window that adds a Flickr list. Three radio buttons pick one of three kinds
 * (interestingness, a group's pool, a user's public photos), each with its own frame, per-page
 * field and Scan button. A scan fills that kind's slot of results_ and its hidden title label.
 * Save reads the checked kind's slot, builds the option columns and a free file name, and hands
 * them to the table, which writes the file. Open disables the parent window, and Form_Unload
 * enables it again.
 */
#include "listmanager/frmAddFlickr.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "imagelists/ImageSources.h"
#include "listmanager/AddListRules.h"
#include "listmanager/FlickrLookups.h"
#include "listmanager/ImageListTable.h"
#include "listmanager/ListFileNames.h"
#include "scanning/FlickrScanning.h"
#include "scanning/ScanWindowParts.h"
#include "services/Conventions.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

QRect R(int x, int y, int w, int h) { return QRect(x, y, w, h); }

// E.g. Name("optFlickr", 1) gives "optFlickr(1)", the object names of the control arrays.
std::string Name(const char* base, int k) { return std::string(base) + "(" + std::to_string(k) + ")"; }

// Reparenting makes the parent own and delete the widget; geometry is absolute within the parent.
template <class W>
W* In(QWidget* parent, W* w, const std::string& name, const QRect& r) {
  w->setParent(parent);
  w->setObjectName(QString::fromStdString(name));
  w->setGeometry(r);
  return w;
}

QLabel* Label(QWidget* parent, const std::string& name, const std::string& text, const QRect& r, bool wrap = false) {
  auto* label = In(parent, new QLabel, name, r);
  label->setWordWrap(wrap);
  // Wrapped labels hold status texts that may run to two lines, so the text starts at the top
  // left.
  if (wrap) label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetPlainText(label, text);
  return label;
}

QLineEdit* Edit(QWidget* parent, const std::string& name, const std::string& text, const QRect& r) {
  auto* edit = In(parent, new QLineEdit, name, r);
  edit->setText(QString::fromStdString(text));
  return edit;
}

QPushButton* Button(QWidget* parent, const std::string& name, const char* text, const QRect& r) {
  auto* button = In(parent, new QPushButton, name, r);
  button->setText(QString::fromUtf8(text));
  return button;
}

}  // namespace

frmAddFlickr::frmAddFlickr(ImageListTable& table, ListServices services)
    : AddListWindow(nullptr, "Add Images From Flickr", 600, 610), table_(table), services_(std::move(services)) {
  setObjectName("frmAddFlickr");
  Label7 = MakeLabel("Label7", "Add Image Collection From", R(10, 8, 300, 16));
  // The group keeps the three radio buttons exclusive; each click also calls optFlickr_Click with
  // its index.
  auto* kinds = new QButtonGroup(this);
  for (int k = 0; k < 3; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // Buttons sit 190 pixels apart, at x 10, 200 and 390.
    optFlickr[i] = In(body, new QRadioButton, Name("optFlickr", k), R(10 + 190 * k, 28, 180, 18));
    optFlickr[i]->setText(QString::fromUtf8(kFlickrKinds[i].caption));
    kinds->addButton(optFlickr[i], k);
    connect(optFlickr[i], &QRadioButton::clicked, this, [this, k] { optFlickr_Click(k); });
  }
  // Must run before the connects below, which use cmdGroupSearch, cmdScan and txtUserName created
  // there.
  BuildKinds();
  Label8 =
      MakeLabel("Label8", "How often do you want to look for new images at this location ?", R(10, 510, 270, 28), true);
  cmbScanInterval = MakeChoices("cmbScanInterval", kWebIntervalChoices.data(),
                                static_cast<int>(kWebIntervalChoices.size()), 4, R(10, 540, 260, 22));
  Label9 = MakeLabel("Label9", "Collection Title (choose or change)", R(290, 522, 300, 16));
  txtTitle = MakeEdit("txtTitle", R(290, 540, 300, 22));
  cmdSave = MakeButton("cmdSave", "Save", R(396, 576, 94, 26));
  cmdCancel = MakeCancel(R(496, 576, 94, 26));

  connect(cmdGroupSearch, &QPushButton::clicked, this, [this] { cmdGroupSearch_Click(); });
  for (int k = 0; k < 3; ++k)
    connect(cmdScan[static_cast<std::size_t>(k)], &QPushButton::clicked, this, [this, k] { cmdScan_Click(k); });
  // An edit of the user name only marks the status; the NSID is looked up again by the next scan.
  connect(txtUserName, &QLineEdit::textChanged, this, [this] { txtUserName_Change(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
}

void frmAddFlickr::BuildKinds() {
  // Each frame ends in its status line, as wide as the frame and two lines
  // high: a status may name a path.
  const QRect frames[3] = {R(10, 52, 580, 98), R(10, 154, 580, 230), R(10, 388, 580, 118)};
  const char* const descriptions[3] = {
      "This collection returns a list of interesting photos for the most recent day.  This list is updated daily "
      "on Flickr.",
      "You can specify a collection of images based on what Flickr Group / Pool they are in.",
      "View the public photos of a specific user on Flickr. "};
  const char* const perPageLabels[3] = {
      "Number of images to get (1-500) =", "Max Number of Images (1-500) =", "Max Number of Images (1-500)"};
  const int rowTop[3] = {36, 150, 56};  // the per-page row of each frame
  for (int k = 0; k < 3; ++k) {
    const auto i = static_cast<std::size_t>(k);
    auto* frame = In(body, new QFrame, Name("optionsFrame", k), frames[k]);
    frame->setFrameShape(QFrame::StyledPanel);
    optionsFrame[i] = frame;
    // Only the third description is one line high; the first two get two lines.
    lblfDesc[i] = Label(frame, Name("lblfDesc", k), descriptions[k], R(6, 4, 568, k == 2 ? 18 : 30), true);
    Label2[i] = Label(frame, Name("Label2", k), perPageLabels[k], R(6, rowTop[k] + 2, 200, 18));
    txtPerPage[i] = Edit(frame, Name("txtPerPage", k), "50", R(210, rowTop[k], 50, 22));
    cmdScan[i] = Button(frame, Name("cmdScan", k), "Scan for photos", R(280, rowTop[k] - 2, 120, 26));
    // Each kind's title is kept in a hidden, zero-sized label, so switching kinds brings back the
    // title of that kind's last scan.
    lblTitle[i] = Label(body, Name("lblTitle", k), kFlickrKinds[i].startTitle, R(0, 0, 0, 0));
    lblTitle[i]->hide();
  }
  // The controls below are children of their frames, so disabling a frame in optFlickr_Click
  // disables them too.
  lblIntScanStat = Label(optionsFrame[0], "lblIntScanStat", "...", R(6, 64, 568, 30), true);
  Label1 = Label(optionsFrame[1], "Label1", "Search for a group:", R(6, 38, 130, 18));
  txtGroup = Edit(optionsFrame[1], "txtGroup", "", R(140, 36, 250, 22));
  cmdGroupSearch = Button(optionsFrame[1], "cmdGroupSearch", "Search", R(396, 34, 80, 26));
  lstGroups = In(optionsFrame[1], new QListWidget, "lstGroups", R(6, 64, 568, 80));
  lblGroupStat = Label(optionsFrame[1], "lblGroupStat", "...", R(6, 178, 568, 30), true);
  lblGroupNSID = Label(optionsFrame[1], "lblGroupNSID", "(group NSID)", R(6, 210, 400, 16));
  Label5 = Label(optionsFrame[2], "Label5", "Flickr User Name:", R(6, 28, 120, 18));
  txtUserName = Edit(optionsFrame[2], "txtUserName", "", R(130, 26, 200, 22));
  lblUserNSID = Label(optionsFrame[2], "lblUserNSID", "(NSID)", R(340, 28, 230, 18));
  lblUserScanStat = Label(optionsFrame[2], "lblUserScanStat", "...", R(6, 84, 568, 30), true);
}

frmAddFlickr::~frmAddFlickr() {
  // A window destroyed while still open re-enables its parent.
  if (loaded_) Form_Unload();
}

void frmAddFlickr::Open() {
  loaded_ = true;
  // The parent stays disabled until Form_Unload, so this window acts as modal over it.
  if (AddFlickrParentForm) AddFlickrParentForm->setEnabled(false);
  CentreOnScreen(*this);
  // setChecked emits no clicked signal, so optFlickr_Click is called directly to set up the first
  // kind.
  optFlickr[0]->setChecked(true);
  optFlickr_Click(0);
  cmbScanInterval->setCurrentIndex(4);
  show();
  raise();
  activateWindow();
}

void frmAddFlickr::Form_Unload() {
  loaded_ = false;
  if (AddFlickrParentForm) AddFlickrParentForm->setEnabled(true);
  AddFlickrParentForm = nullptr;
}

int frmAddFlickr::Kind() const {
  for (int k = 0; k < 3; ++k)
    if (optFlickr[static_cast<std::size_t>(k)]->isChecked()) return k;
  // With no button checked, the first kind is assumed.
  return 0;
}

bool frmAddFlickr::CanSave(int k) const {
  const ScanResults& r = results_[static_cast<std::size_t>(k)];
  // A kind needs scanned lines and, when it records an NSID option, a non-empty NSID.
  return !r.lines.empty() && (kFlickrKinds[static_cast<std::size_t>(k)].nsidOption == nullptr || !r.nsid.empty());
}

void frmAddFlickr::optFlickr_Click(int k) {
  for (int i = 0; i < 3; ++i) {
    const auto j = static_cast<std::size_t>(i);
    // Only the chosen kind's frame and controls stay enabled.
    for (QWidget* w : {static_cast<QWidget*>(optionsFrame[j]), static_cast<QWidget*>(lblfDesc[j]),
                       static_cast<QWidget*>(cmdScan[j]), static_cast<QWidget*>(Label2[j])})
      w->setEnabled(i == k);
  }
  lblIntScanStat->setEnabled(k == 0);
  for (QWidget* w :
       {static_cast<QWidget*>(lblUserScanStat), static_cast<QWidget*>(txtUserName), static_cast<QWidget*>(Label5)})
    w->setEnabled(k == 2);
  cmdSave->setEnabled(CanSave(k));
  // The title box takes the chosen kind's remembered title, replacing whatever was typed.
  txtTitle->setText(lblTitle[static_cast<std::size_t>(k)]->text());
}

// ---- Group search ------------------------------------------------------------------

void frmAddFlickr::cmdGroupSearch_Click() {
  if (txtGroup->text().isEmpty()) {
    services_.msgBox("Please enter a part of a group name", this);
    return;
  }
  RunWaiting([this] { SearchGroups(); });
}

void frmAddFlickr::SearchGroups() {
  rtbWorking.clear();
  const FlickrSettings settings = LoadFlickrSettings();
  // Without an API key nothing is requested and the status says why.
  if (settings.ApiKey.empty()) return SetAndRepaint(lblGroupStat, FlickrKeyMissingText());
  SetAndRepaint(lblGroupStat, "Looking for groups ... ");
  // Only names this search added are appended to the list box, counted from the size before it, so
  // list box rows keep matching GroupNames and GroupNSIDs by index, as ScanGroups needs.
  const std::size_t before = GroupNames.size();
  const bool replied = GetGroups(services_.http(), settings, txtGroup->text().toStdString(), GroupNames, GroupNSIDs,
                                 rtbWorking, [this] { return CloseRequested(); });
  // If a close was requested during the request, no control is touched afterwards.
  if (CloseRequested()) return;
  for (std::size_t i = before; i < GroupNames.size(); ++i) lstGroups->addItem(QString::fromStdString(GroupNames[i]));
  if (!replied)
    SetAndRepaint(lblGroupStat, "Could not get groups. Check connection.");
  else if (GroupNames.empty())
    SetAndRepaint(lblGroupStat, "Found no matching groups");
  else
    SetAndRepaint(lblGroupStat, "Please select the group you want, and press Scan");
}

// ---- Scans ---------------------------------------------------------------------------

void frmAddFlickr::cmdScan_Click(int k) {
  // After the scan, the title box takes kind k's title and Save is re-evaluated for the kind now
  // checked, which may differ from k.
  RunWaiting([this, k] {
    if (k == 0)
      ScanInterestingness();
    else if (k == 1)
      ScanGroups();
    else
      ScanUserPhotos();
    if (CloseRequested()) return;
    txtTitle->setText(lblTitle[static_cast<std::size_t>(k)]->text());
    cmdSave->setEnabled(CanSave(Kind()));
  });
}

void frmAddFlickr::ScanInterestingness() {
  if (LoadFlickrSettings().ApiKey.empty()) return SetAndRepaint(lblIntScanStat, FlickrKeyMissingText());
  std::string perPage = txtPerPage[0]->text().toStdString();
  SetAndRepaint(lblIntScanStat, "Getting latest list of photos ... ");
  // The previous result's lines are the scanner's starting list; results_[0] changes only once the
  // scan ends.
  StringList lines = results_[0].lines;
  bool aborted = false;
  // perPage goes by reference, and the value the scanner leaves is written back to the field.
  services_.scanners(this).RefreshInteresting(lines, perPage, aborted);
  if (CloseRequested()) return;
  if (aborted) {
    SetAndRepaint(lblIntScanStat, "Scan Aborted");
    // An aborted scan empties this kind's result, which disables Save for it.
    results_[0] = {};
    return;
  }
  txtPerPage[0]->setText(QString::fromStdString(perPage));
  SetAndRepaint(lblIntScanStat, "Returned " + std::to_string(FlickrPhotoCount(lines)) + " photo links.");
  // Fields in ScanResults order: lines, NSID, name, per-page value; interestingness has no NSID or
  // name.
  results_[0] = {std::move(lines), "", "", perPage};
  SetPlainText(lblTitle[0], FlickrTitleAfterScan(0, ""));
}

void frmAddFlickr::ScanGroups() {
  const int selected = lstGroups->currentRow();
  // currentRow can name a row while nothing is selected, and GroupNSIDs may be shorter than the
  // list box, so all three are checked before indexing.
  if (selected < 0 || lstGroups->selectedItems().isEmpty() || static_cast<std::size_t>(selected) >= GroupNSIDs.size()) {
    services_.msgBox(
        "Please select the group you would like by clicking on it in Groups Box.  Then press Scan again. Thanks.",
        this);
    return;
  }
  SetAndRepaint(lblGroupStat, "Looking for public photos ... ");
  const std::string nsid = GroupNSIDs[static_cast<std::size_t>(selected)];
  const std::string name = GroupNames[static_cast<std::size_t>(selected)];
  SetPlainText(lblGroupNSID, nsid);
  std::string perPage = txtPerPage[1]->text().toStdString();
  StringList lines = results_[1].lines;
  std::int64_t found = 0;
  bool aborted = false;
  services_.scanners(this).GetGroupPhotos(lines, nsid, perPage, name, found, aborted);
  if (CloseRequested()) return;
  // Here the per-page field is updated even when the scan was aborted.
  txtPerPage[1]->setText(QString::fromStdString(perPage));
  if (aborted) {
    SetAndRepaint(lblGroupStat, "Scan Aborted.");
    results_[1] = {};
    return;
  }
  SetAndRepaint(lblGroupStat, "Done.  Found " + std::to_string(found) + " photo links.");
  results_[1] = {std::move(lines), nsid, name, perPage};
  SetPlainText(lblTitle[1], FlickrTitleAfterScan(1, name));
}

void frmAddFlickr::ScanUserPhotos() {
  // The old NSID is cleared first, so a failed lookup never leaves a stale one shown.
  SetPlainText(lblUserNSID, "");
  const std::string user = txtUserName->text().toStdString();
  if (user.empty()) {
    services_.msgBox("Please enter a Flickr account user name.", this);
    return;
  }
  const FlickrSettings settings = LoadFlickrSettings();
  if (settings.ApiKey.empty()) return SetAndRepaint(lblUserScanStat, FlickrKeyMissingText());
  SetAndRepaint(lblUserScanStat, "Looking up user ... ");
  // The result is an NSID or one of two marker values checked below; the callback lets the lookup
  // stop when a close is requested.
  const std::string nsid =
      GetNSIDFromUserName(services_.http(), settings, user, rtbWorking, [this] { return CloseRequested(); });
  if (CloseRequested()) return;
  // The label shows the returned text even when it is a marker.
  SetPlainText(lblUserNSID, nsid);
  if (nsid == kUserNotFound) return SetAndRepaint(lblUserScanStat, "User not found.");
  if (nsid == kLookupNoConnection) return SetAndRepaint(lblUserScanStat, "Cannot connect. Check connection.");
  SetAndRepaint(lblUserScanStat, "Looking for public photos ... ");
  std::string perPage = txtPerPage[2]->text().toStdString();
  StringList lines = results_[2].lines;
  std::int64_t found = 0;
  bool aborted = false;
  services_.scanners(this).GetPublicUserPhotos(lines, nsid, perPage, user, found, aborted);
  if (CloseRequested()) return;
  if (aborted) {
    SetAndRepaint(lblUserScanStat, "Scan was aborted.");
    results_[2] = {};
    return;
  }
  txtPerPage[2]->setText(QString::fromStdString(perPage));
  SetAndRepaint(lblUserScanStat, "Done.  Found ~" + std::to_string(FlickrPhotoCount(lines)) + " photo links.");
  // The user name, not the NSID, is kept as the name the title is built from.
  results_[2] = {std::move(lines), nsid, user, perPage};
  SetPlainText(lblTitle[2], FlickrTitleAfterScan(2, user));
}

void frmAddFlickr::txtUserName_Change() { SetAndRepaint(lblUserScanStat, "(entering user name)"); }

// ---- Save ------------------------------------------------------------------------------

void frmAddFlickr::cmdSave_Click() {
  if (Busy()) return;
  if (txtTitle->text().isEmpty()) {
    // The CR LF breaks the message over two lines.
    services_.msgBox("Please create a name for this collection of images.\r\n(last text box on the screen)", this);
    return;
  }
  SaveFlickrFile();
}

void frmAddFlickr::SaveFlickrFile() {
  const int k = Kind();
  // Checked again, since Save's enabled state is refreshed only on kind changes and scans.
  if (!CanSave(k)) return;
  const FlickrSourceKind& kind = kFlickrKinds[static_cast<std::size_t>(k)];
  const ScanResults& r = results_[static_cast<std::size_t>(k)];
  // Five option columns, all "none" except the first, which holds the per-page value; an NSID,
  // when the kind records one, takes the second.
  ScanOptionTable options{
      {{"PERPAGE", r.perPage}, {"none", "none"}, {"none", "none"}, {"none", "none"}, {"none", "none"}}};
  if (kind.nsidOption) options[1] = {kind.nsidOption, r.nsid};
  // The name comes from kind.path and not from the user or group, so lists of one kind differ only
  // in their number.
  const std::string fileName =
      BuildWebImageFileName(InstallPath, kind.path, [this](const std::string& f) { return table_.InFolderList(f); });
  // The count is that of the scanned lines and the date is today's; the window closes only when
  // the table wrote the file, otherwise it stays open with its results.
  if (table_.AddNewImageFile(txtTitle->text().toStdString(), "Flickr", kind.path,
                             std::to_string(FlickrPhotoCount(r.lines)), fileName, FormatDate(LocalToday()),
                             ScanIntervalAt(cmbScanInterval->currentIndex()), options, r.lines))
    close();
}

}  // namespace glim
