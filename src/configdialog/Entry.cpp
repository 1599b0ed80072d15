#include "configdialog/Entry.h"

#include "configdialog/frmConfig.h"
#include "show/SlideShowLink.h"

namespace glim {

namespace {
// The program's one settings dialog; it lives until the program ends.
frmConfig* TheDialog() {
  static frmConfig* dialog = [] {
    RegisterSlideShow();
    return new frmConfig;
  }();
  return dialog;
}
}  // namespace

void RunConfig() { TheDialog()->RunConfig(); }

void RunSaver() { TheDialog()->RunSaver(); }

}  // namespace glim
