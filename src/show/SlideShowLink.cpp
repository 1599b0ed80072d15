#include "show/SlideShowLink.h"

#include "configdialog/ShowLink.h"
#include "show/ShowWiring.h"
#include "show/frmSlideShow.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

class DialogSlideShow : public SlideShow, public ShowHost {
 public:
  explicit DialogSlideShow(ShowOwner& owner)
      : owner_(owner), window_(new frmSlideShow(*this, ShowModulesFor(owner.ConfigPrefs()))) {}
  // The dialog unloads the show from its timer tick, after the show's own
  // handlers have returned; the window still goes at the next turn of the
  // event loop, in case one of its events is being delivered.
  ~DialogSlideShow() override {
    window_->hide();
    window_->deleteLater();
  }

  void StartShow() override { window_->StartShow(); }
  void RequestStop() override {
    Quitting = true;
    window_->Engine().StoptheShow();
  }
  void EnableStopShowTimer() override { owner_.EnableStopShowTimer(); }

 private:
  ShowOwner& owner_;
  frmSlideShow* window_;
};

}  // namespace

void RegisterSlideShow() {
  SetSlideShowFactory([](ShowOwner& owner) { return std::make_unique<DialogSlideShow>(owner); });
}

}  // namespace glim
