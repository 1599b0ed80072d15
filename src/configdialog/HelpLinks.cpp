/*
 * Wires the Help and list-source buttons to handlers that hand a path or address to the desktop
 * through the dialog's services. Open logs each failure and tells the user only when asked. Help
 * tries the installed help file first, then the web address built from the registry's HelpUrl.
 */
#include "configdialog/HelpLinks.h"

#include <QPushButton>

#include "configdialog/SourceLinks.h"
#include "configdialog/frmConfig.h"
#include "listmanager/ImageListTable.h"
#include "services/Common.h"
#include "services/Registry.h"
#include "startup/ProcessState.h"

namespace glim {

HelpLinks::HelpLinks(frmConfig& dialog) : OptionPage(dialog) {
  connect(d.cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  connect(d.cmdOpenURLinBrowser, &QPushButton::clicked, this, [this] { cmdOpenURLinBrowser_Click(); });
}

bool HelpLinks::Open(const std::string& target, bool tell) {
  if (d.DialogServices().shellOpen(target)) return true;
  d.DialogServices().log("Nothing could open " + target);
  if (tell) d.MsgBox("No program on this computer could open " + target);
  return false;
}

void HelpLinks::cmdHelp_Click() {
  const std::string target = JoinPath(InstallPath, "Help/index.html");
  if (FileExists(target)) {
    Open(target, true);
    return;
  }
  const std::string web = HelpWebTarget(GetRegString("HelpUrl", ""));
  // Without a help address there is no web to promise: the user learns
  // where the file belongs instead.
  if (web.empty()) {
    d.MsgBox("I can't find the help file on your computer.\r\nIt should be here:\r\n" + target);
    return;
  }
  d.MsgBox(
      "I can't find the help file on your computer.\r\nI'll try and open the Help files on the web.\r\n"
      "(please connect to the internet if you are not already connected)");
  Open(web, true);
}

void HelpLinks::cmdOpenURLinBrowser_Click() {
  ImageListTable* table = d.lvwFolderList;
  const int row = table->SelectedRow();
  // A selected row below 1 or past RowCount returns at once, because rows count from 1.
  if (row < 1 || row > table->RowCount()) return;
  const ImageListRecord& r = table->Row(row);
  const SourceTarget source = ListSourceTarget(r.Kind, r.Path, r.Options[1]);
  // An empty target means ListSourceTarget declined to open the source; its refusal text goes only
  // to the log, and the user sees no message.
  if (source.target.empty()) {
    d.DialogServices().log("The list's source is not opened. " + source.refusal);
    return;
  }
  // False for tell: a source that fails to open is logged without a message box.
  Open(source.target, false);
}

}  // namespace glim
